// The layout on the platform's device with installed fonts at 144 dpi: character positions against
// the advances fontTools reads from the font files, every character's ink inside the cell the
// layout gives it, and the underline on its pixel row.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../../render/tests/recording_surface.h"
#include "engine/text/device_measurer.h"
#include "engine/text/multiline.h"

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;

constexpr int kDpi = 144;
// An em in pixels is points x dpi / 72: 10 x 23,040 / 72 = 3,200 here and 10 x 144 / 72 = 20 for
// the target, so 160 measuring pixels make one target pixel.
constexpr int kMeasureEm = 3200;  // 10 points on the measuring grid of 23,040 px an inch
constexpr int kTargetEm = 20;     // 10 points at 144 dpi

// Returns what the command printed, or an empty string if it cannot start or exits with an error,
// so the partial output of a failed command is not used.
std::string commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    return ::pclose(pipe) == 0 ? out : std::string();
}

// The advance of each character of `utf8` at the em, rounded, as fontTools reads the font.
std::vector<long> fontToolsAdvances(const char* family, const std::vector<std::string>& utf8Chars, int em) {
    const std::string file = commandOutput(std::string("fc-match '") + family + "' --format=%{file}");
    std::vector<long> out;
    for (const std::string& c : utf8Chars) {
        const std::string v = commandOutput(std::string("/usr/bin/python3 ") + RPT_SOURCE_DIR +
                                            "/platform/tests/glyph_outline.py advance '" + file + "' '" + c + "' " +
                                            std::to_string(em));
        // -1 stands for a failed call. The test demands advances above 0, so a missing tool fails
        // it instead of producing false positions.
        out.push_back(v.empty() ? -1 : std::stol(v));
    }
    return out;
}

gdi::Handle makeFont(const char* face, int em) {
    gdi::LogFont lf;
    // A negative height sets the em itself, without internal leading, which matches the em size
    // handed to the font script.
    lf.height = -em;
    std::strncpy(lf.faceName, face, sizeof lf.faceName - 1);
    return gdi::createFontIndirect(lf);
}

struct Placed {
    int x = 0, y = 0;
    std::string text;
};

class MultiLineDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object at a time, and it keeps referring to argc and argv
        // while it lives, hence the statics.
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "engine_text_device_tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }

    // The tests call this themselves because the face varies. The fonts stay selected in their
    // DCs, since the measurers are given a DC and no font.
    void setUpFonts(const char* face) {
        image = QImage(640, 320, QImage::Format_RGB32);
        image.fill(Qt::white);
        dc = gdi::createImageDC(&image, kDpi);
        measuringImage = QImage(4, 4, QImage::Format_RGB32);
        referenceDc = gdi::createImageDC(&measuringImage, kDpi);
        ASSERT_NE(dc, 0);
        ASSERT_NE(referenceDc, 0);
        targetFont = makeFont(face, kTargetEm);
        measureFont = makeFont(face, kMeasureEm);
        ASSERT_NE(targetFont, 0);
        ASSERT_NE(measureFont, 0);
        gdi::selectObject(dc, targetFont);
        gdi::selectObject(referenceDc, measureFont);
        gdi::setBkMode(dc, gdi::kTransparent);

        ctx = createContext();
        ctx->outputKind = 1;
        ctx->targetDc = dc;
        env.targetDc = dc;
        env.targetDpi = env.measureDpi = kDpi;
        // 144,000 / 144 = 1,000 units to a pixel, the divisor used for the expected positions
        // below.
        env.targetScale = env.measureScale = 144000 / kDpi;
        env.zoom = 100;
        env.outputKind = 1;
        env.targetFont = targetFont;
        env.measureFont = measureFont;
        record = {};
        record.fontSize = 100;
        record.widthRatio = 100;
        record.linePitch = record.charPitch = 128;
        record.columns = 1;
        record.lineDistance = 50;
        record.fill = 1;
        record.backMode = 1;
        // Positions and sizes are in twips, 1,440 to an inch: the box starts at pixel 144 both
        // ways and is 288 pixels wide and 144 high.
        record.x = record.y = 1440;
        record.width = 2880;
        record.height = 1440;
    }
    void TearDown() override {
        // The DCs go before the fonts, which are still selected into them. Handles of 0 are
        // skipped, so this may run again once a test has zeroed them.
        if (dc) gdi::deleteDC(dc);
        if (referenceDc) gdi::deleteDC(referenceDc);
        if (targetFont) gdi::deleteObject(targetFont);
        if (measureFont) gdi::deleteObject(measureFont);
    }

    // Lays the text out once on a recording device to learn the positions, then on the image.
    std::vector<Placed> layOut(const std::string& text) {
        DeviceCharMeasurer reference(referenceDc);
        SjisSetup setup;
        setup.target = setup.reference = &reference;
        std::vector<Placed> placed;
        {
            // While the override lives, drawing goes to the recorder. The block ends it, so that
            // the second call below reaches the image.
            render::testing::RecordingSurface recorder;
            render::SurfaceOverride use{recorder};
            EXPECT_EQ(DrawMultiLine2(*ctx, env, record, ext, text.c_str(), 0, setup), 0);
            // A recorded call reads as a word, a handle, x,y and the text. Extraction stops at
            // blanks, so a text passed to layOut should contain none.
            for (const std::string& c : recorder.named("text")) {
                std::istringstream in(c);
                std::string word;
                int handle = 0;
                char comma = 0;
                Placed p;
                in >> word >> handle >> p.x >> comma >> p.y >> p.text;
                placed.push_back(p);
            }
        }
        EXPECT_EQ(DrawMultiLine2(*ctx, env, record, ext, text.c_str(), 0, setup), 0);
        return placed;
    }

    bool ink(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }

    QImage image, measuringImage;
    gdi::Handle dc = 0, referenceDc = 0, targetFont = 0, measureFont = 0;
    std::unique_ptr<EngineContext> ctx;
    TextDrawEnv env;
    model::Text2Record record{};
    model::ExtAttrBlock ext{};
};

TEST_F(MultiLineDevice, PositionsFollowTheFontsAdvances) {
    struct Case {
        const char* face;
        // The same characters in two encodings, matched by index: Shift-JIS goes to the layout,
        // UTF-8 to the font script.
        std::vector<std::string> sjis, utf8;
    };
    const Case cases[] = {
        {"IPAGothic",
         {"\x8A\xBF", "\x8E\x9A", "\x82\xA0", "A", "b", "\x81\x42", "(", "1"},
         {"\xE6\xBC\xA2", "\xE5\xAD\x97", "\xE3\x81\x82", "A", "b", "\xE3\x80\x82", "(", "1"}},
        {"Liberation Serif",
         {"H", "e", "l", "l", "o", ",", "W", "o", "r", "l", "d"},
         {"H", "e", "l", "l", "o", ",", "W", "o", "r", "l", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        setUpFonts(c.face);
        const std::vector<long> advances = fontToolsAdvances(c.face, c.utf8, kMeasureEm);
        std::string text;
        for (const std::string& s : c.sjis) text += s;
        const std::vector<Placed> placed = layOut(text);
        ASSERT_EQ(placed.size(), c.sjis.size());
        // An advance of 3,200 gives 3,200 x 1000 / 100 = 32,000, then x 144 / 23,040 = 200 tenths
        // of a pixel, then x 100 = 20,000, so the next character stands at (144,000 + 20,000) /
        // 1,000 = 164. Summing the advances before these integer divisions keeps the cuts from
        // adding up along the line.
        i64 along = 0;  // measuring pixels before the character
        for (std::size_t i = 0; i < placed.size(); ++i) {
            ASSERT_GT(advances[i], 0);
            EXPECT_EQ(placed[i].text, c.sjis[i]);
            // x = box left (144 px) + the LU before it on the target grid, cut to pixels.
            const i64 expected = (144000 + along * 1000 / 100 * kDpi / 23040 * 100) / 1000;
            EXPECT_EQ(placed[i].x, expected) << i;
            EXPECT_EQ(placed[i].y, 144);
            along += advances[i];
        }
        // The next face sets up new handles, so the old ones are released here. They are then
        // zeroed, or the TearDown that follows the test would delete the last set twice.
        TearDown();
        dc = referenceDc = targetFont = measureFont = 0;
    }
}

TEST_F(MultiLineDevice, InkStaysInTheCellsAndTheUnderlineOnItsRow) {
    setUpFonts("IPAGothic");
    record.underline = 5;
    record.width = 1440;  // two lines
    const std::string text = "\x8A\xBF\x8E\x9A\x82\xA0\x82\xA2\x82\xA4" "ABCabc" "\x83\x41\x83\x43\x83\x45";  // 漢字あいうABCabcアイウ
    const std::vector<Placed> placed = layOut(text);
    ASSERT_EQ(placed.size(), 14u);
    ASSERT_EQ(placed.back().y, 164) << "the text takes two lines";

    // The layout's cell of each character: its advance on the target grid, one line high.
    DeviceCharMeasurer target(dc);
    struct Cell {
        int left, top, right, bottom;
    };
    std::vector<Cell> cells;
    for (const Placed& p : placed) {
        const CharExtent e = target.measure(p.text.c_str(), static_cast<int>(p.text.size()));
        cells.push_back({p.x, p.y, p.x + e.cx, p.y + kTargetEm});
    }
    // One pixel of slack on each side allows for rounded positions and smoothed edges.
    auto inSomeCell = [&](int x, int y) {
        for (const Cell& c : cells)
            if (x >= c.left - 1 && x < c.right + 1 && y >= c.top - 1 && y < c.bottom + 1) return true;
        return false;
    };
    // Underlines sit on the row under each line's measured cell (the font's ascent and descent at
    // the measuring size; LineDistance 50 adds no offset).
    DeviceCharMeasurer reference(referenceDc);
    // This brings the measured height to target pixels, a division by 160: a cy of 3,200 would
    // give 20. Anything less than the em would put the underline inside the cells, where the stray
    // count could not tell it from text.
    const int below = static_cast<int>(i64{kDpi} * reference.measure("\x8A\xBF", 2).cy * 100 / 2304000);
    ASSERT_GE(below, kTargetEm);
    const int underline1 = 144 + below, underline2 = 164 + below;
    auto underlineRow = [&](int y) { return y == underline1 || y == underline2; };
    int strays = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(x, y) && !inSomeCell(x, y) && !underlineRow(y)) ++strays;
    EXPECT_EQ(strays, 0);
    // A blank image would pass the stray count, so each cell must also hold more than 4 dark
    // pixels.
    for (const Cell& c : cells) {
        int dark = 0;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) dark += ink(x, y);
        EXPECT_GT(dark, 4) << "no ink in the cell at " << c.left << "," << c.top;
    }
    // The underline of the first line runs under its characters from the first to the last.
    const Cell& lastOfFirstLine = cells[static_cast<std::size_t>(std::count_if(
        placed.begin(), placed.end(), [](const Placed& p) { return p.y == 144; }) - 1)];
    // The check starts at the box's left edge and stops one pixel short of the last cell's right
    // edge; two pixels left of the box the row must be clear.
    for (int x = 144; x < lastOfFirstLine.right - 1; ++x) EXPECT_TRUE(ink(x, underline1)) << x;
    EXPECT_FALSE(ink(142, underline1));
}

}  // namespace
}  // namespace rpt::engine::text
