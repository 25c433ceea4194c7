// Cost of the multi-line layout: a 2,000-character Japanese paragraph and a 2,000-character English
// one laid out and drawn at 96 dpi in a box of A4 width on the platform's device, against QPainter
// drawing the same characters at the same positions. Prints both times and their ratio and fails
// when the layout costs more than twice the plain drawing.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../render/tests/recording_surface.h"
#include "engine/text/device_measurer.h"
#include "engine/text/multiline.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

using namespace rpt::engine;
using namespace rpt::engine::text;
namespace gdi = rpt::platform::gdi;

namespace {

constexpr int kDpi = 96;
constexpr int kRounds = 20;

gdi::Handle makeFont(const char* face, int em) {
    gdi::LogFont lf;
    lf.height = -em;
    std::strncpy(lf.faceName, face, sizeof lf.faceName - 1);
    return gdi::createFontIndirect(lf);
}

struct Placed {
    int x = 0, y = 0;
    std::string sjis;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Minimum time of a round over kRounds rounds.
template <class F>
double best(F&& round) {
    double out = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        round();
        out = std::min(out, seconds(std::chrono::steady_clock::now() - t0));
    }
    return out;
}

bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 128) return false;
    }
    return true;
}

// Times the layout and QPainter on one paragraph; the ratio.
double run(const char* name, const char* face, const std::string& text, bool wordWrap) {
    QImage page(794, 1123, QImage::Format_RGB32);  // A4 at 96 dpi
    page.fill(Qt::white);
    QImage measuring(4, 4, QImage::Format_RGB32);
    const gdi::Handle dc = gdi::createImageDC(&page, kDpi), reference = gdi::createImageDC(&measuring, kDpi);
    const int targetEm = 100 * 200 / (144000 / kDpi);  // 10 points
    const gdi::Handle target = makeFont(face, targetEm), measure = makeFont(face, 3200);
    gdi::selectObject(dc, target);
    gdi::selectObject(reference, measure);
    gdi::setBkMode(dc, gdi::kTransparent);

    auto ctx = createContext();
    ctx->outputKind = 1;
    ctx->targetDc = dc;
    TextDrawEnv env;
    env.targetDc = dc;
    env.targetDpi = env.measureDpi = kDpi;
    env.targetScale = env.measureScale = 144000 / kDpi;
    env.zoom = 100;
    env.outputKind = 1;
    env.targetFont = target;
    env.measureFont = measure;
    rpt::model::Text2Record record{};
    record.fontSize = 100;
    record.widthRatio = 100;
    record.linePitch = record.charPitch = 128;
    record.columns = 1;
    record.lineDistance = 50;
    record.fill = 1;
    record.backMode = 1;
    record.wordWrap = wordWrap;
    record.kinsoku = !wordWrap;
    record.x = record.y = 0;
    record.width = 11906;
    record.height = 16838;
    rpt::model::ExtAttrBlock ext{};
    DeviceCharMeasurer referenceMeasurer(reference);
    SjisSetup setup;
    setup.target = setup.reference = &referenceMeasurer;

    // The positions the layout gives, for QPainter.
    std::vector<Placed> placed;
    {
        render::testing::RecordingSurface recorder;
        render::SurfaceOverride use{recorder};
        DrawMultiLine2(*ctx, env, record, ext, text.c_str(), 0, setup);
        for (const std::string& c : recorder.named("text")) {
            std::istringstream in(c);
            std::string word;
            int handle = 0;
            char comma = 0;
            Placed p;
            in >> word >> handle >> p.x >> comma >> p.y >> p.sjis;
            placed.push_back(p);
        }
    }
    std::vector<std::pair<QPoint, QString>> glyphs;
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(targetEm);
    font.setStyleStrategy(QFont::NoAntialias);
    const int ascent = QFontMetrics(font).ascent();
    for (const Placed& p : placed)
        glyphs.emplace_back(QPoint(p.x, p.y + ascent), QString::fromStdU16String(
                                                           rpt::platform::sjisToUtf16PerCharacter(p.sjis)));

    const double layout = best([&] { DrawMultiLine2(*ctx, env, record, ext, text.c_str(), 0, setup); });
    // The device keeps its own painter open on `page` for its lifetime, so QPainter draws on a
    // page of its own of the same size and format.
    QImage painterPage(page.size(), page.format());
    painterPage.fill(Qt::white);
    const double painter = best([&] {
        QPainter qp(&painterPage);
        qp.setFont(font);
        qp.setPen(Qt::black);
        for (const auto& [at, s] : glyphs) qp.drawText(at, s);
    });
    // A reference that painted nothing would make any ratio look good.
    if (isBlank(painterPage)) {
        std::fprintf(stderr, "%s: the QPainter reference drew no ink\n", name);
        return 1e9;
    }
    const double ratio = layout / painter;
    std::printf("%-9s %5zu characters: layout %.3f ms, QPainter %.3f ms, ratio %.2f (target at most 2)\n", name,
                placed.size(), layout * 1e3, painter * 1e3, ratio);
    gdi::deleteDC(dc);
    gdi::deleteDC(reference);
    gdi::deleteObject(target);
    gdi::deleteObject(measure);
    return ratio;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string japanese, english;
    const char* kana = "\x82\xA0\x82\xA2\x82\xA4\x8A\xBF\x8E\x9A\x81\x42\x83\x41\x83\x43\x81\x69\x82\xA6";
    while (japanese.size() < 4000) japanese += kana;
    japanese.resize(4000);
    const char* words[] = {"report ", "forms ", "designer ", "prints ", "the ", "invoice ", "layout, ", "lines. "};
    for (int i = 0; english.size() < 2000; ++i) english += words[i % 8];
    english.resize(2000);
    const double a = run("Japanese", "IPAGothic", japanese, false);
    const double b = run("English", "Liberation Serif", english, true);
    return a <= 2.0 && b <= 2.0 ? 0 : 1;
}
