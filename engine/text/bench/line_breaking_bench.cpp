// Speed of line breaking: 1 MB of mixed Japanese and English text broken into lines at three box
// widths, with kinsoku and word wrap, once on fixed advances and once measured on the platform's
// device in IPA Gothic (advances cached per font). Prints MB/s for each and fails when breaking on
// the device runs below 5 MB/s.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/context.h"
#include "engine/text/device_measurer.h"
#include "engine/text/line_breaking.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::text;
namespace gdi = rpt::platform::gdi;

namespace {

constexpr std::size_t kTextBytes = 1 << 20;

// Sentences of kana, kanji and punctuation, English words, and numbers, without line breaks.
std::string mixedText() {
    const char* pieces[] = {
        "\x90\xBF\x8B\x81\x8F\x91\x82\xF0\x82\xA8\x91\x97\x82\xE8\x82\xB5\x82\xDC\x82\xB7\x81\x42",  // a sentence
        "Invoice total ", "1,234,567 ", "\x81\x69\x90\xC5\x8D\x9E\x81\x6A",                        // （税込）
        "delivered to the customer's warehouse. ", "\x83\x41\x83\x43\x83\x65\x83\x80\x81\x41",    // katakana、
        "\x8E\x78\x95\xA5\x8A\xFA\x93\xFA\x82\xCD\x97\x82\x8C\x8E\x96\x96\x93\xFA\x82\xC5\x82\xB7\x81\x42",
        "Terms: net 30 days. ",
    };
    std::string out;
    out.reserve(kTextBytes + 64);
    for (std::size_t i = 0; out.size() < kTextBytes; ++i) out += pieces[i % (sizeof pieces / sizeof *pieces)];
    out.resize(kTextBytes);
    // Never end inside a double-byte character.
    while (!out.empty() && CheckLeadByte(out.c_str(), static_cast<int>(out.size()) - 1)) out.pop_back();
    return out;
}

TextDrawEnv kinsokuEnv() {
    TextDrawEnv env{};
    const char head[] = "\x81\x41\x81\x42\x81\x6A\x81\x5B";  // 、。）ー may not start a line
    const char tail[] = "\x81\x69";                          // （ may not end one
    std::memcpy(env.lineStartList.data(), head, sizeof head - 1);
    env.lineStartLength = sizeof head - 1;
    std::memcpy(env.lineEndList.data(), tail, sizeof tail - 1);
    env.lineEndLength = sizeof tail - 1;
    return env;
}

// Seconds to break the whole text at one width; *lines counts the lines.
double breakAll(CharMeasurer& m, const TextDrawEnv& env, const std::string& text, i64 width, long* lines) {
    const TextLayoutStyle style;
    const auto t0 = std::chrono::steady_clock::now();
    const char* p = text.c_str();
    const char* const end = p + text.size();
    long n = 0;
    while (p < end) {
        const int bytes = GetOneLineByte(m, env, width, 1 << 30, 0, style, true, true, p);
        p += std::max(bytes, 1);
        ++n;
    }
    *lines = n;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string text = mixedText();
    const TextDrawEnv env = kinsokuEnv();
    const double mb = text.size() / 1048576.0;

    FixedAdvanceMeasurer fixed(500, 1000, 1000);
    QImage surface(4, 4, QImage::Format_RGB32);
    const gdi::Handle dc = gdi::createImageDC(&surface, 96);
    gdi::LogFont lf;
    lf.height = -100;
    std::strncpy(lf.faceName, "IPAGothic", sizeof lf.faceName - 1);
    const gdi::Handle font = gdi::createFontIndirect(lf);
    gdi::selectObject(dc, font);
    DeviceCharMeasurer device(dc);

    bool ok = true;
    std::printf("line breaking, %.2f MB of mixed text, kinsoku and word wrap\n", mb);
    // Widths in full-width characters; lengths are layout units, 1000 to a pixel, and a full-width
    // character is 1,000 pixels on the fixed advances and 100 (the em) on the device.
    for (const i64 ems : {20, 60, 200}) {
        const i64 fixedWidth = ems * 1000 * 1000, deviceWidth = ems * 100 * 1000;
        long fixedLines = 0, deviceLines = 0;
        // The first device pass fills the advance cache; the best of three is reported.
        double fixedBest = 1e9, deviceBest = 1e9;
        for (int round = 0; round < 3; ++round) {
            fixedBest = std::min(fixedBest, breakAll(fixed, env, text, fixedWidth, &fixedLines));
            deviceBest = std::min(deviceBest, breakAll(device, env, text, deviceWidth, &deviceLines));
        }
        const double fixedRate = mb / fixedBest, deviceRate = mb / deviceBest;
        std::printf("  %3lld characters wide: fixed advances %6.1f MB/s (%ld lines), IPA Gothic on the device %6.1f "
                    "MB/s (%ld lines)\n",
                    static_cast<long long>(ems), fixedRate, fixedLines, deviceRate, deviceLines);
        ok = ok && deviceRate >= 5.0;
    }
    std::printf("target: at least 5 MB/s with the device's measurer: %s\n", ok ? "yes" : "NO");
    gdi::selectObject(dc, gdi::getStockObject(gdi::kSystemFont));
    gdi::deleteObject(font);
    gdi::deleteDC(dc);
    return ok ? 0 : 1;
}
