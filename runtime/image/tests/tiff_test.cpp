/*
 * Tests TIFF decoding over many storage layouts, the placing of the result, and unreadable input.
 * ImageMagick writes the pictures, and g_intfunTiffDataToDIB must turn each layout into a 24-bit
 * bottom-up DIB that matches ImageMagick's own decoding. A failed decode is signalled by an empty
 * bitmap rather than by the return code, and prepareImageData turns that into -1.
 */
#include <gtest/gtest.h>

#include "image/dispwin.h"
#include "image/tiffdib.h"
#include "support/fixtures.h"

namespace rpt::image {
namespace {

using namespace testing;

class TiffTest : public ::testing::Test {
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

TEST_F(TiffTest, CommonLayoutsBecomeTwentyFourBitBitmapsLikeImageMagicks) {
    // The fixed seed makes the random plasma repeatable, and the trailing space separates it from
    // the options added below.
    const std::string picture = "-seed 9 -size 23x11 plasma:fractal ";
    struct Case {
        const char* name;
        std::string args;
        // Rows with 16-bit samples may differ by 1, because two ways of reducing them to eight
        // bits can round differently.
        int tolerance;
    } cases[] = {
        {"bilevel.tif", picture + "-type bilevel -compress none", 0},
        {"miniswhite.tif", picture + "-type bilevel -define tiff:photometric=min-is-white -compress none", 0},
        {"pal4.tif", picture + "-colors 12 -type palette -depth 4", 0},
        {"pal8.tif", picture + "-colors 200 -type palette -compress lzw", 0},
        {"grey4.tif", picture + "-type grayscale -depth 4", 0},
        {"grey8.tif", picture + "-type grayscale -depth 8 -compress zip", 0},
        {"grey16.tif", picture + "-type grayscale -depth 16", 1},
        {"rgb.tif", picture + "-type truecolor -depth 8", 0},
        {"rgb16.tif", picture + "-type truecolor -depth 16", 1},
        {"rgba.tif", picture + "-alpha set -channel A -fx 'i/22' +channel -type truecoloralpha -depth 8", 0},
        {"rgb-msb.tif", picture + "-type truecolor -depth 16 -define tiff:endian=msb", 1},
        {"grey-msb.tif", picture + "-type grayscale -depth 8 -define tiff:endian=msb", 0},
        {"tiled16.tif", picture + "-type truecolor -define tiff:tile-geometry=16x16", 1},
        {"planar.tif", picture + "-type truecolor -depth 8 -interlace plane", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, c.args);
        Dib dib;
        int w = 0, h = 0;
        // The 23x11 picture is fitted into a 46x46 box: the full width of 46, and 11 · 46 / 23 =
        // 22 for the height.
        ASSERT_EQ(g_intfunTiffDataToDIB(readFile(file), 100, 144, 0, 46, 46, 0, w, h, dib), 0);
        ASSERT_FALSE(dib.bits.empty());
        const BitmapInfoHeader& hd = dib.header();
        EXPECT_EQ(hd.biBitCount, 24);
        EXPECT_EQ(hd.biWidth, 23);
        EXPECT_EQ(hd.biHeight, 11);
        // A row of 23 pixels takes 69 bytes, padded to 72, so eleven rows make 792.
        EXPECT_EQ(hd.biSizeImage, dib.bits.size());
        EXPECT_LE(maxSampleDifference(dibRgb(dib), magickRgb(file)), c.tolerance);
        EXPECT_EQ(w, 46);
        EXPECT_EQ(h, 22);
    }
}

TEST_F(TiffTest, FittedIntoTheBoxAtItsCorner) {
    const Bytes tif = readFile(make("wide.tif", "-size 100x50 xc:green -type truecolor"));
    ImageDraw draw;
    // The fitted picture is 200x100 and leaves 100 units of height. Centring would put y at 6 + 50
    // = 56, but a TIFF stays at the box corner.
    ASSERT_EQ(prepareImageData(tif, "t", 100, 144, 0, 5, 6, 200, 200, SRCCOPY, 0, draw), 0);
    EXPECT_EQ(draw.x, 5);
    EXPECT_EQ(draw.y, 6);
    EXPECT_EQ(draw.width, 200);
    EXPECT_EQ(draw.height, 100);
}

TEST_F(TiffTest, UnreadableTiffsGiveNoBitmap) {
    const Bytes good = readFile(make("ok.tif", "-seed 9 -size 64x64 plasma:fractal -type truecolor -compress lzw"));
    Bytes badOffset = good;
    // Bytes 4 to 7 hold the offset of the first directory, which becomes 0x7FFFFFFF when read
    // little-endian.
    badOffset[4] = 0xFF, badOffset[5] = 0xFF, badOffset[6] = 0xFF, badOffset[7] = 0x7F;  // directory past the end
    // The inputs are a bare 8-byte header, the bad offset, the first third of the file, and a
    // signature with nothing after it.
    const Bytes inputs[] = {Bytes(good.begin(), good.begin() + 8), badOffset, Bytes(good.begin(), good.begin() + good.size() / 3),
                            Bytes{'I', 'I', '*', 0}};
    for (const Bytes& bad : inputs) {
        Dib dib;
        int w = -7, h = -7;
        // The return code is 0 even here, so a caller has to look at the bits to notice the
        // failure.
        EXPECT_EQ(g_intfunTiffDataToDIB(bad, 100, 144, 0, 10, 10, 1, w, h, dib), 0);
        EXPECT_TRUE(dib.bits.empty());
        // The start value survives, so no drawn size is reported without a bitmap.
        EXPECT_EQ(w, -7);
        ImageDraw draw;
        EXPECT_EQ(prepareImageData(bad, "t", 100, 144, 0, 0, 0, 10, 10, SRCCOPY, 1, draw), -1);
    }
}

}  // namespace
}  // namespace rpt::image
