/*
 * Tests PNG decoding from the low-level reader up to a placed picture. The reader is driven in a
 * fixed order: readpng_init takes the header, then readpng_get_bgcolor or readpng_get_image is
 * asked for the rest. g_intfunPngDataToDIB gives a 24-bit DIB with transparency already blended,
 * and prepareImageData adds the drawing position. ImageMagick writes the inputs and supplies the
 * reference pixels. PNG bitmaps hold their top row first under a positive height, which is why
 * dibRgb is called with its second argument set here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "image/dispwin.h"
#include "image/readpng.h"
#include "support/fixtures.h"

namespace rpt::image {
namespace {

using namespace testing;

class PngTest : public ::testing::Test {
protected:
    TempDir dir;

    // Writes a picture with convert and returns its full path. The arguments must not be empty,
    // because their last character is inspected.
    std::string make(const std::string& name, const std::string& args) {
        // A format prefix ("PNG32:") joins the path.
        convert(args + (args.back() == ':' ? "" : " ") + dir.path(name));
        return dir.path(name);
    }
};

TEST_F(PngTest, LayoutsDecodeLikeImageMagick) {
    struct Case {
        const char* name;
        const char* args;
        const char* magickOptions;  // how ImageMagick shows the same pixels
        // Dropping the low byte of a 16-bit sample can land one below rounding: 0x12FF becomes
        // 0x12 when stripped but 0x13 when rounded.
        int tolerance;
    } cases[] = {
        {"grey2.png", "-size 8x4 gradient:black-white -define png:bit-depth=2 -define png:color-type=0", "", 0},
        {"rgb16.png", "-size 9x5 gradient:red-blue -depth 16 PNG48:", "", 1},  // stripped, not rounded
        {"palette.png", "-seed 2 -size 9x5 plasma:fractal -colors 6 PNG8:", "", 0},
        {"rgb.png", "-seed 2 -size 9x5 plasma:fractal PNG24:", "", 0},
        {"interlaced.png", "-seed 2 -size 9x5 plasma:fractal -interlace PNG PNG24:", "", 0},
        // Transparent pixels over the white background chunk ImageMagick writes.
        {"rgba.png", "-size 9x5 gradient:red-blue -alpha set -channel A -fx 'i/8' -background white PNG32:",
         "-background white -alpha remove", 1},
        {"trns.png", "-size 9x5 gradient:white-black -colors 4 -transparent white -background white PNG8:",
         "-background white -alpha remove", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, c.args);
        Dib dib;
        int w = 0, h = 0;
        // With stretch 1 and no image dpi the drawn size is the 90x50 box itself, whatever the
        // proportions of the picture.
        ASSERT_EQ(g_intfunPngDataToDIB(readFile(file), 100, 144, 0, 90, 50, 1, w, h, dib), 0);
        EXPECT_EQ(dib.header().biBitCount, 24);
        // The height stays positive although the rows run from the top, so the header alone does
        // not reveal the row order.
        EXPECT_GT(dib.header().biHeight, 0);
        // For the two transparent pictures the options make ImageMagick flatten over white as
        // well, so both sides show blended pixels.
        EXPECT_LE(maxSampleDifference(dibRgb(dib, true), magickRgb(file, c.magickOptions)), c.tolerance);
        EXPECT_EQ(w, 90);
        EXPECT_EQ(h, 50);
    }
}

TEST_F(PngTest, BackgroundChunkIsReportedScaledToEightBits) {
    // A 2-bit grey has levels 0 to 3 in steps of 85, so level 2 is reported as 170. A 16-bit
    // background keeps its high bytes: 1234, 5678, abcd give 12, 56, ab. Without the chunk the
    // result is 1 and the colours keep the values they had before the call.
    struct Case {
        const char* name;
        const char* args;
        int rc;
        std::uint8_t red, green, blue;
    } cases[] = {
        {"g2.png", "-size 8x4 gradient:black-white -background 'gray(170)' -define png:bit-depth=2 "
                   "-define png:color-type=0", 0, 170, 170, 170},
        {"c16.png", "-size 8x4 gradient:red-blue -depth 16 -background '#12345678abcd' PNG48:", 0, 0x12, 0x56, 0xab},
        {"c8.png", "-size 8x4 gradient:red-blue -background '#102030' PNG24:", 0, 0x10, 0x20, 0x30},
        {"none.png", "-size 8x4 gradient:red-blue -define png:exclude-chunks=bKGD PNG24:", 1, 7, 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = readFile(make(c.name, c.args));
        PngReader reader;
        std::uint32_t w = 0, h = 0;
        // A null file makes the reader take its input from the bytes.
        ASSERT_EQ(readpng_init(reader, nullptr, png, w, h), 0);
        EXPECT_EQ(w, 8u);
        EXPECT_EQ(h, 4u);
        // These values must match the none.png row, which expects them back untouched.
        std::uint8_t r = 7, g = 8, b = 9;
        EXPECT_EQ(readpng_get_bgcolor(reader, r, g, b), c.rc);
        EXPECT_EQ(r, c.red);
        EXPECT_EQ(g, c.green);
        EXPECT_EQ(b, c.blue);
    }
}

TEST_F(PngTest, DecodedChannelsByLayout) {
    // Grey is widened to three channels, and a palette with a transparent entry becomes four, just
    // like true RGBA.
    struct Case {
        const char* name;
        const char* args;
        int channels;
    } cases[] = {
        {"p.png", "-size 8x4 gradient:white-black -colors 4 -transparent white PNG8:", 4},
        {"g16.png", "-size 8x4 gradient:white-black -depth 16 -define png:color-type=0", 3},
        {"rgba.png", "-size 8x4 xc:'rgba(1,2,3,0.5)' PNG32:", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = readFile(make(c.name, c.args));
        PngReader reader;
        std::uint32_t w = 0, h = 0;
        ASSERT_EQ(readpng_init(reader, nullptr, png, w, h), 0);
        int channels = 0;
        std::size_t rowBytes = 0;
        ASSERT_NE(readpng_get_image(reader, 2.2, channels, rowBytes), nullptr);
        EXPECT_EQ(channels, c.channels);
        // One byte per sample and no padding: 8 pixels make rows of 24 or 32 bytes, even from the
        // 16-bit source.
        EXPECT_EQ(rowBytes, 8u * c.channels);
    }
}

TEST_F(PngTest, ReadsFromAnOpenFileAsFromMemory) {
    const std::string file = make("f.png", "-seed 3 -size 7x3 plasma:fractal PNG24:");
    const Bytes png = readFile(file);
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(f);
    PngReader fromFile, fromMemory;
    std::uint32_t w = 0, h = 0, mw = 0, mh = 0;
    // Here the open file is the source and the byte argument is left empty.
    ASSERT_EQ(readpng_init(fromFile, f, {}, w, h), 0);
    ASSERT_EQ(readpng_init(fromMemory, nullptr, png, mw, mh), 0);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 3u);
    int channels = 0, memoryChannels = 0;
    std::size_t rowBytes = 0, memoryRowBytes = 0;
    const std::uint8_t* rows = readpng_get_image(fromFile, 2.2, channels, rowBytes);
    const std::uint8_t* memoryRows = readpng_get_image(fromMemory, 2.2, memoryChannels, memoryRowBytes);
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(memoryRows, nullptr);
    // Seven RGB pixels take 21 bytes, with no padding to four as in a DIB. The check is fatal
    // because the comparisons below read rowBytes * h = 63 bytes from both buffers.
    ASSERT_EQ(rowBytes, 21u);
    EXPECT_EQ(Bytes(rows, rows + rowBytes * h), magickRgb(file));
    EXPECT_EQ(Bytes(memoryRows, memoryRows + rowBytes * h), magickRgb(file));
    // The rows are raw pointers obtained from the reader, so they are compared before its cleanup.
    // The file is still the test's own to close afterwards.
    readpng_cleanup(fromFile, true);
    std::fclose(f);
}

TEST_F(PngTest, AlphaBlendsOverTheBackgroundWithRounding) {
    // Black at alpha 128: over white 255·127/255 rounds to 127; without a background chunk the
    // background is black.
    const Bytes withWhite = readFile(make("w.png", "-size 2x1 xc:'rgba(0,0,0,0.50196)' -background white PNG32:"));
    const Bytes noChunk = readFile(
        make("n.png", "-size 2x1 xc:'rgba(255,255,255,0)' -define png:exclude-chunks=bKGD PNG32:"));
    Dib dib;
    int w = 0, h = 0;
    ASSERT_EQ(g_intfunPngDataToDIB(withWhite, 100, 144, 0, 10, 10, 1, w, h, dib), 0);
    // Two pixels of three samples make the six bytes.
    EXPECT_EQ(dibRgb(dib, true), Bytes(6, 127));
    ASSERT_EQ(g_intfunPngDataToDIB(noChunk, 100, 144, 0, 10, 10, 1, w, h, dib), 0);
    // White at alpha 0 contributes nothing, so the black background is left. The same dib is
    // reused, so the second decode must replace the first result.
    EXPECT_EQ(dibRgb(dib, true), Bytes(6, 0));
}

TEST_F(PngTest, BrokenDataFailsWithoutABitmap) {
    const Bytes png = readFile(make("ok.png", "-seed 1 -size 40x30 plasma:fractal PNG24:"));
    std::uint32_t w = 0, h = 0;
    {
        PngReader reader;
        // Twenty bytes hold the 8-byte signature, the chunk length and type and the width, but end
        // before the height. That gives 2, while a wrong signature gives 1.
        EXPECT_EQ(readpng_init(reader, nullptr, Bytes(png.begin(), png.begin() + 20), w, h), 2) << "cut in the header";
        const Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0};
        EXPECT_EQ(readpng_init(reader, nullptr, notPng, w, h), 1);
    }
    {
        const Bytes cut(png.begin(), png.end() - 200);
        PngReader reader;
        // The header is intact, so opening succeeds and the loss shows up first when the pixels
        // are read.
        ASSERT_EQ(readpng_init(reader, nullptr, cut, w, h), 0);
        int channels = 0;
        std::size_t rowBytes = 0;
        EXPECT_EQ(readpng_get_image(reader, 2.2, channels, rowBytes), nullptr) << "cut in the pixels";
    }
    Bytes corrupt = png;
    corrupt[corrupt.size() / 2] ^= 0x55;  // the IDAT check sum no longer matches
    // The last input is the bare 8-byte signature, so the list covers failures both while opening
    // and while reading pixels.
    for (const Bytes& bad : {Bytes(png.begin(), png.end() - 200), corrupt, Bytes(png.begin(), png.begin() + 8)}) {
        Dib dib;
        int ow = -7, oh = -7;
        // The reader's separate results, 1, 2 or a null image, all become -3 at this level.
        EXPECT_EQ(g_intfunPngDataToDIB(bad, 100, 144, 0, 10, 10, 1, ow, oh, dib), -3);
        EXPECT_TRUE(dib.bits.empty());
        EXPECT_EQ(ow, -7);
    }
}

TEST_F(PngTest, DrawnFromTheTopOfTheBoxWithTheHeightNegated) {
    const Bytes png = readFile(make("sq.png", "-size 100x100 xc:red PNG24:"));
    ImageDraw draw;
    // The picture is drawn 100x100 at (10, 20). As its rows run from the top under a positive
    // height, plain drawing would turn it upside down, so y moves to the lower edge, 20 + 100 =
    // 120, and the height becomes -100.
    ASSERT_EQ(prepareImageData(png, "sq", 100, 144, 0, 10, 20, 300, 100, SRCAND, 0, draw), 0);
    EXPECT_EQ(draw.x, 10) << "PNG keeps the box corner";
    EXPECT_EQ(draw.y, 120);
    EXPECT_EQ(draw.width, 100);
    EXPECT_EQ(draw.height, -100);
    EXPECT_EQ(draw.rasterOp, SRCAND);
    EXPECT_EQ(draw.name, "sq");
}

TEST_F(PngTest, TwoThreadsDecodeAtOnce) {
    const std::string a = make("a.png", "-seed 4 -size 64x48 plasma:fractal PNG24:");
    const std::string b = make("b.png", "-size 48x64 gradient:green-yellow -alpha set -channel A -fx 'j/63' PNG32:");
    const Bytes dataA = readFile(a), dataB = readFile(b);
    // Decodes once, then up to 40 times more, and compares the bits with the first result. The
    // loop condition ends it at the first failure or difference.
    auto decodeMany = [](const Bytes& png, bool& allEqual) {
        Dib first;
        int w, h;
        allEqual = g_intfunPngDataToDIB(png, 100, 144, 0, 10, 10, 1, w, h, first) == 0;
        for (int i = 0; i < 40 && allEqual; ++i) {
            Dib again;
            allEqual = g_intfunPngDataToDIB(png, 100, 144, 0, 10, 10, 1, w, h, again) == 0 && again.bits == first.bits;
        }
    };
    bool okA = false, okB = false;
    // std::thread copies its arguments, so the wrappers are needed for the flag to reach this
    // function. Each thread writes a flag of its own, so no lock is needed.
    std::thread ta(decodeMany, std::cref(dataA), std::ref(okA));
    std::thread tb(decodeMany, std::cref(dataB), std::ref(okB));
    // The flags may be read only after both joins, and the shared inputs must live until then.
    ta.join();
    tb.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    Dib dib;
    int w, h;
    // Equal repeats prove consistency, not correctness, so one more decode is compared with
    // ImageMagick.
    ASSERT_EQ(g_intfunPngDataToDIB(dataA, 100, 144, 0, 10, 10, 1, w, h, dib), 0);
    EXPECT_EQ(dibRgb(dib, true), magickRgb(a));
}

}  // namespace
}  // namespace rpt::image
