// Per-character extents on a device context against the advances fontTools reads from the fonts.
#include "engine/text/device_measurer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <string>

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;

// Compares character widths measured on an image device context with advances computed
// independently by a Python script. The expected value comes from shell commands: one finds the
// font file, the next sums the advances at a given em. The measured value comes from selecting a
// font into the context and passing a DeviceCharMeasurer over it to the text functions. A second
// test changes the font beneath a live measurer, then measures on a deleted context.
std::string commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // A failing command loses its partial output, so callers have a single failure value to test:
    // the empty string.
    return ::pclose(pipe) == 0 ? out : std::string();
}

// The sum of the text's advances at an em of `em` pixels, each scaled and rounded, as fontTools reads them.
long fontToolsAdvance(const char* family, const char* utf8, int em) {
    const std::string file = commandOutput(std::string("fc-match '") + family + "' --format=%{file}");
    const std::string out = commandOutput(std::string("/usr/bin/python3 ") + RPT_SOURCE_DIR +
                                          "/platform/tests/glyph_outline.py advance '" + file + "' '" + utf8 + "' " +
                                          std::to_string(em));
    // -1 cannot be a real advance, and the caller's check for a positive value stops the test on
    // it.
    return out.empty() ? -1 : std::stol(out);
}

gdi::Handle makeFont(const char* face, int height) {
    gdi::LogFont lf;
    lf.height = height;
    std::strncpy(lf.faceName, face, sizeof lf.faceName - 1);
    return gdi::createFontIndirect(lf);
}

// Fonts need the application object the designer makes.
class DeviceMeasurer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            // QGuiApplication keeps references to argc and argv for as long as it lives, so these
            // must outlast this function.
            static int argc = 1;
            static char name[] = "engine_text_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};

TEST_F(DeviceMeasurer, ExtentsAreTheFontsAdvancesInLayoutUnits) {
    struct Case {
        const char* face;
        const char* sjis;
        const char* utf8;
    } cases[] = {
        {"IPAGothic", "Ab\x8A\xBF\x82\xA0 (\x81\x42", "Ab\xE6\xBC\xA2\xE3\x81\x82 (\xE3\x80\x82"},
        {"IPAMincho", "Ab\x8A\xBF\x82\xA0 (\x81\x42", "Ab\xE6\xBC\xA2\xE3\x81\x82 (\xE3\x80\x82"},
        {"Liberation Serif", "Hello, World", "Hello, World"},
    };
    constexpr int kEm = 1000;
    QImage image(4, 4, QImage::Format_RGB32);
    const gdi::Handle dc = gdi::createImageDC(&image);
    ASSERT_NE(dc, 0);
    for (const Case& c : cases) {
        const long expected = fontToolsAdvance(c.face, c.utf8, kEm);
        ASSERT_GT(expected, 0) << c.face;
        // A negative height asks for the em size rather than the cell height, matching the em
        // given to the script.
        const gdi::Handle font = makeFont(c.face, -kEm);
        ASSERT_NE(font, 0) << c.face;
        const gdi::Handle old = gdi::selectObject(dc, font);
        DeviceCharMeasurer m(dc);
        const int bytes = static_cast<int>(std::strlen(c.sjis));
        // Extents are in thousandths of a pixel here: an advance of 6000 pixels must come back as
        // 6,000,000.
        EXPECT_EQ(GetTextPixels(m, c.sjis, bytes, false, {}), i64{expected} * 1000) << c.face;
        // Measured again from the cache, the same.
        EXPECT_EQ(GetTextPixels(m, c.sjis, bytes, false, {}), i64{expected} * 1000) << c.face;
        // Broken at the whole text's advance, the text is one line; a unit less and it is not.
        EXPECT_EQ(GetByteByWidth(m, c.sjis, i64{expected} * 1000, 0, false, {}), bytes) << c.face;
        EXPECT_LT(GetByteByWidth(m, c.sjis, i64{expected} * 1000 - 1, 0, false, {}), bytes) << c.face;
        // The old font goes back first, so that the font being deleted is no longer selected in
        // the context.
        gdi::selectObject(dc, old);
        gdi::deleteObject(font);
    }
    gdi::deleteDC(dc);
}

TEST_F(DeviceMeasurer, AnotherFontDropsTheCachedAdvances) {
    QImage image(4, 4, QImage::Format_RGB32);
    const gdi::Handle dc = gdi::createImageDC(&image);
    const gdi::Handle small = makeFont("IPAGothic", -100), large = makeFont("IPAGothic", -200);
    ASSERT_NE(small, 0);
    ASSERT_NE(large, 0);
    const gdi::Handle old = gdi::selectObject(dc, small);
    DeviceCharMeasurer m(dc);
    // These two bytes are one full-width Shift-JIS character, whose advance equals the em: 100
    // pixels.
    const CharExtent a = m.measure("\x82\xA0", 2);
    EXPECT_EQ(a.cx, 100);
    // The measurer stays the same while its context's font changes; a kept advance would give 100
    // again instead of 200.
    gdi::selectObject(dc, large);
    EXPECT_EQ(m.measure("\x82\xA0", 2).cx, 2 * a.cx);
    gdi::selectObject(dc, old);
    gdi::deleteObject(small);
    gdi::deleteObject(large);
    gdi::deleteDC(dc);
    DeviceCharMeasurer gone(dc);
    EXPECT_EQ(gone.measure("A", 1).cx, 0) << "a freed DC measures nothing";
}

}  // namespace
}  // namespace rpt::engine::text
