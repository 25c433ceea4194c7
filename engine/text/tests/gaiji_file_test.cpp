// The gaiji file: made from the user-character font through the platform's drawing, listed and
// drawn back by the readers, damaged files refused with their codes, failed writes leaving no file.
#include "engine/text/gaiji_file.h"

#include <QImage>
#include <cstring>

#include "base/bytes.h"
#include "model/gaiji_file.h"
#include "platform/gdi.h"
#include "resource_fixture.h"

namespace {

using namespace resource_test;
namespace gdi = rpt::platform::gdi;

constexpr const char* kMsMincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";

// An RGB32 picture with a DC drawing into it.
struct Canvas {
    // The DC draws into this image by address, so a Canvas has to stay where it was built; a copy
    // would also delete the same DC a second time.
    QImage image;
    gdi::Handle dc = 0;
    Canvas(int w, int h) : image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc = gdi::createImageDC(&image);
    }
    ~Canvas() { gdi::deleteDC(dc); }
    bool ink(int x, int y) {
        // Drawing may still be pending in the DC, so it is flushed before the pixel is read. A
        // grey below the middle of the 0 to 255 range then counts as ink.
        gdi::flush(dc);
        return qGray(image.pixel(x, y)) < 128;
    }
};

class GaijiFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixtureFontDir(); }
    void SetUp() override {
        dir = makeTempDir("rpt_gaiji_");
        rpt::platform::services().userCharacterFont = fixtureFontDir() + "/RptUserChars.ttf";
    }
    // The services are shared by the whole process, so the font path a test sets is reset here
    // before another test can see it.
    void TearDown() override {
        rpt::platform::resetServices();
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // The baseline of the face the user characters are drawn with, in the 100-pixel cell.
    static int baseline() {
        Canvas c(1, 1);
        gdi::LogFont lf{};
        // A positive height asks GDI for a cell 100 pixels high, where a negative one would ask
        // for an em of that size. The ascent read below is therefore the baseline row inside the
        // glyph's cell.
        lf.height = 100;
        lf.charSet = 128;
        std::memcpy(lf.faceName, kMsMincho, std::strlen(kMsMincho));
        const gdi::Handle font = gdi::createFontIndirect(lf);
        const gdi::Handle old = gdi::selectObject(c.dc, font);
        gdi::TextMetrics m;
        gdi::getTextMetrics(c.dc, &m);
        // The old font goes back first because a font still selected into a DC must not be
        // deleted.
        gdi::selectObject(c.dc, old);
        gdi::deleteObject(font);
        return m.ascent;
    }

    std::string dir;
};

TEST_F(GaijiFile, TheUserFontsSquareBecomesTheOnlyGlyph) {
    Canvas model(10, 10);
    const std::string file = path("gaiji.dat");
    ASSERT_EQ(zevMakeGaijiFile(model.dc, file.c_str()), 1) << "the blank glyph at U+E001 is not collected";
    const auto bytes = readBytes(file);
    // 1,608 bytes are 6 of header, 2 for the one code and 100 rows of 16: a row's 100 bits need 13
    // bytes, padded to a multiple of 4.
    ASSERT_EQ(bytes.size(), 1608u);
    EXPECT_EQ(rpt::loadLE<std::uint16_t>(bytes.data()), 1);
    EXPECT_EQ(rpt::loadLE<std::int16_t>(bytes.data() + 2), 1);
    EXPECT_EQ(rpt::loadLE<std::int16_t>(bytes.data() + 4), 100);
    EXPECT_EQ(bytes[6], 0x40);
    EXPECT_EQ(bytes[7], 0xF0);

    // The ink is the square scaled to the cell, within a pixel, and solid.
    const auto inkAt = [&](int x, int y) { return !((bytes[8 + y * 16 + x / 8] >> (7 - x % 8)) & 1); };
    // In the bitmap a 0 bit is ink and a byte's highest bit is its leftmost pixel: column 10 is
    // bit 5 of the row's byte 1. The limits start outside the cell, so the first ink pixel
    // replaces all four, and a glyph without ink fails the checks below.
    int left = 100, right = -1, top = 100, bottom = -1, ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            if (inkAt(x, y)) {
                ++ink;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        for (int x = 100; x < 128; ++x) EXPECT_TRUE(inkAt(x, y)) << "pad bits are 0";
    }
    const int baselineRow = baseline();
    EXPECT_NEAR(left, 10, 1);
    EXPECT_NEAR(right + 1, 70, 1);
    EXPECT_NEAR(top, baselineRow - 50, 1);
    EXPECT_NEAR(bottom + 1, baselineRow + 10, 1);
    // A count equal to the area of the bounding box means there is no hole in it; the nominal 60
    // by 60 square would give 3,600.
    EXPECT_EQ(ink, (right - left + 1) * (bottom - top + 1));

    EXPECT_EQ(zevGetGaijiNum(file.c_str()), 1);
    std::uint16_t codes[2] = {0, 0xAAAA};
    // Success is 0 here, not the number of codes; that number comes from zevGetGaijiNum, which a
    // caller needs to size the array.
    EXPECT_EQ(zevGetGaijiList(file.c_str(), codes), 0);
    EXPECT_EQ(codes[0], 0xF040);
    EXPECT_EQ(codes[1], 0xAAAA) << "no more than n codes are written";

    // Drawn unscaled: at (0, 0) in a box smaller than the glyph, centred in a larger one.
    struct Box {
        // The origin is the pixel where the glyph's top left corner lands: (200 - 100) / 2 = 50 in
        // the larger box, but 0 in the 60-pixel one, where centring would have given -20.
        int size, origin;
    };
    for (const Box b : {Box{60, 0}, Box{200, 50}}) {
        SCOPED_TRACE(b.size);
        Canvas target(b.size, b.size);
        ASSERT_EQ(zevDrawGaiji(target.dc, b.size, b.size, file.c_str(), 0xF040), 0);
        int mismatches = 0;
        for (int y = 0; y < b.size; ++y)
            for (int x = 0; x < b.size; ++x) {
                // Target pixels are taken back to glyph coordinates. Those outside the 100 by 100
                // cell must stay white, so a stray mark around the glyph counts as a mismatch too.
                const int gx = x - b.origin, gy = y - b.origin;
                const bool inGlyph = gx >= 0 && gy >= 0 && gx < 100 && gy < 100;
                const bool expectedInk = inGlyph && !((bytes[8 + gy * 16 + gx / 8] >> (7 - gx % 8)) & 1);
                if (target.ink(x, y) != expectedInk) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
    Canvas target(10, 10);
    EXPECT_EQ(zevDrawGaiji(target.dc, 10, 10, file.c_str(), 0xF041), -7);
    EXPECT_EQ(zevDrawGaiji(0, 10, 10, file.c_str(), 0xF040), -9) << "a device that refuses to draw";
}

TEST_F(GaijiFile, WithoutUserCharactersNothingIsWritten) {
    Canvas model(10, 10);
    const std::string file = path("none.dat");
    rpt::platform::services().userCharacterFont.clear();
    EXPECT_EQ(zevMakeGaijiFile(model.dc, file.c_str()), 0);
    // A user font that cannot be read is no user font.
    rpt::platform::services().userCharacterFont = path("missing.ttf");
    EXPECT_EQ(zevMakeGaijiFile(model.dc, file.c_str()), 0);
    EXPECT_EQ(filesIn(dir), 0u);
    // Without a model DC the screen's colour bitmap serves.
    rpt::platform::services().userCharacterFont = fixtureFontDir() + "/RptUserChars.ttf";
    EXPECT_EQ(zevMakeGaijiFile(0, file.c_str()), 1);
}

TEST_F(GaijiFile, AWriteThatComesShortLeavesNoFileAndNamesItsStep) {
    Canvas model(10, 10);
    const std::string file = path("short.dat");
    struct Case {
        // The most bytes the file may hold. The fields end at bytes 2, 4, 6 and 8, so the limits
        // 1, 3, 5 and 7 each cut one of them in half, and 100 stops inside the glyph.
        rlim_t limit;
        int code;
    };
    // The format, n, N, the code list and the glyphs in turn.
    for (const Case c : {Case{1, -12}, Case{3, -13}, Case{5, -14}, Case{7, -15}, Case{100, -16}}) {
        {
            FileSizeLimit full(c.limit);
            EXPECT_EQ(zevMakeGaijiFile(model.dc, file.c_str()), c.code) << c.limit;
        }
        EXPECT_EQ(filesIn(dir), 0u) << c.limit;
    }
    EXPECT_EQ(zevMakeGaijiFile(model.dc, (dir + "/missing/g.dat").c_str()), -11);
    EXPECT_EQ(zevMakeGaijiFile(model.dc, (dir + "/\x82").c_str()), -11) << "a path that does not convert";
    EXPECT_EQ(filesIn(dir), 0u);
}

TEST_F(GaijiFile, DamagedFilesAreRefusedByEachReader) {
    const auto header = [](int n, int size) {
        std::vector<std::uint8_t> b(6);
        rpt::storeLE<std::uint16_t>(b.data(), 1);
        rpt::storeLE<std::int16_t>(b.data() + 2, static_cast<std::int16_t>(n));
        rpt::storeLE<std::int16_t>(b.data() + 4, static_cast<std::int16_t>(size));
        return b;
    };
    // The count n and the code list are passed separately so that a file can claim more codes than
    // it holds.
    const auto withCodes = [&](int n, int size, std::vector<std::uint16_t> codes, std::size_t glyphBytes) {
        auto b = header(n, size);
        for (std::uint16_t c : codes) {
            b.push_back(static_cast<std::uint8_t>(c & 0xFF));
            b.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        b.resize(b.size() + glyphBytes, 0xFF);
        return b;
    };
    const std::size_t glyph8 = static_cast<std::size_t>(rpt::model::gaijiGlyphBytes(8));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // The count reader has no error codes and answers 0 for a bad header; the list reader
        // answers -3 for a bad header or a cut list; drawing tells the damaged field by its code.
        // Cut glyphs fail the drawing alone, since the other two succeed without them.
        int num, list, draw;
    };
    const Case cases[] = {
        {"empty file", {}, 0, -3, -3},
        {"format cut", {1}, 0, -3, -3},
        {"count cut (3 bytes)", {1, 0, 1}, 0, -3, -4},
        {"size cut", {1, 0, 1, 0, 8}, 0, -3, -5},
        {"count above 1,920", header(1921, 8), 0, -3, -4},
        {"negative count", header(-1, 8), 0, -3, -4},
        {"size 0", withCodes(1, 0, {0xF040}, 0), 0, -3, -5},
        {"size above 400", withCodes(1, 401, {0xF040}, 0), 0, -3, -5},
        {"code list cut", withCodes(2, 8, {0xF040}, 0), 2, -3, -6},
        {"code not listed", withCodes(1, 8, {0xF041}, glyph8), 1, 0, -7},
        {"no glyphs at all", withCodes(0, 8, {}, 0), 0, 0, -7},
        {"glyph cut", withCodes(1, 8, {0xF040}, glyph8 - 1), 1, 0, -8},
        {"second glyph cut", withCodes(2, 8, {0xF041, 0xF040}, 2 * glyph8 - 1), 2, 0, -8},
        {"whole", withCodes(2, 8, {0xF041, 0xF040}, 2 * glyph8), 2, 0, 0},
    };
    Canvas target(20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("damaged.dat");
        // The stream is a temporary, closed and flushed at the end of this statement, so the
        // readers find the bytes on disk. Opening it truncates what the previous case left.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(zevGetGaijiNum(file.c_str()), c.num);
        std::vector<std::uint16_t> codes(4);
        EXPECT_EQ(zevGetGaijiList(file.c_str(), codes.data()), c.list);
        EXPECT_EQ(zevDrawGaiji(target.dc, 20, 20, file.c_str(), 0xF040), c.draw);
    }
    // Paths that lead to no file.
    for (const std::string& p : {std::string(), path("absent.dat"), dir}) {
        SCOPED_TRACE(p);
        // An empty path gives -1, while an absent file and a directory both give -2.
        const int opened = p.empty() ? -1 : -2;
        EXPECT_EQ(zevGetGaijiNum(p.c_str()), 0);
        std::uint16_t code = 0;
        EXPECT_EQ(zevGetGaijiList(p.c_str(), &code), opened);
        EXPECT_EQ(zevDrawGaiji(target.dc, 20, 20, p.c_str(), 0xF040), opened);
    }
    EXPECT_EQ(zevGetGaijiNum(nullptr), 0);
}

}  // namespace
