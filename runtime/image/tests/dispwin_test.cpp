/*
 * Checks how leading bytes are matched to an image format and how BMP and TIFF pictures are turned
 * into an ImageDraw with its pixels, place and size. Detection is tested on hand-written bytes
 * alone. The PrepareImageTest cases have ImageMagick write pictures into a temporary folder, pass
 * them on by path or as bytes, and compare the decoded pixels with ImageMagick's own reading of
 * the same file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/bytes.h"
#include "image/dispwin.h"
#include "support/fixtures.h"

namespace rpt::image {
namespace {

using namespace testing;

TEST(DetectImageFormat, ByTheFirstBytes) {
    // JFIF at offset 6 is enough for Jpeg even without the FF D8 start. The one-byte and empty
    // rows require detection to answer Unknown for input shorter than a signature.
    struct Case {
        Bytes data;
        ImageFormat format;
    } cases[] = {
        {{'B', 'M', 0}, ImageFormat::Bmp},
        {{'I', 'I', '*', 0}, ImageFormat::Tiff},
        {{'M', 'M', 0, '*'}, ImageFormat::Tiff},
        {{'M', 'M', 0, '+'}, ImageFormat::Tiff},
        {{'M', 'M', 'x', 'y'}, ImageFormat::Unknown},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A}, ImageFormat::Png},
        {{0xFF, 0xD8}, ImageFormat::Jpeg},
        {{0, 0, 0, 0, 0, 0, 'J', 'F', 'I', 'F'}, ImageFormat::Jpeg},
        {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Unknown},
        {{'B'}, ImageFormat::Unknown},
        {{}, ImageFormat::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(detectImageFormat(c.data), c.format) << ::testing::PrintToString(c.data);
}

class PrepareImageTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(PrepareImageTest, BmpIsCentredOnTheShortenedSideAndKeepsItsRows) {
    convert("-size 100x100 xc:red -type truecolor BMP3:" + dir.path("sq.bmp"));
    ImageDraw draw;
    // The 100x100 picture fills the height of the 300x100 box, which leaves 200 units of width, so
    // x is 10 + 200 / 2 = 110.
    ASSERT_EQ(prepareImageFile(dir.path("sq.bmp"), 100, 144, 0, 10, 20, 300, 100, SRCAND, 0, draw), 0);
    EXPECT_EQ(draw.name, dir.path("sq.bmp"));
    EXPECT_EQ(draw.x, 110);
    EXPECT_EQ(draw.y, 20);
    EXPECT_EQ(draw.width, 100);
    EXPECT_EQ(draw.height, 100);
    EXPECT_EQ(draw.rasterOp, SRCAND);
    EXPECT_EQ(dibRgb(draw.dib), magickRgb(dir.path("sq.bmp")));

    // At 72 dpi on the 144 dpi device the picture doubles whatever the box and stretch flag.
    convert("-size 100x50 xc:blue -type truecolor BMP3:" + dir.path("r.bmp"));
    for (int stretch : {0, 1}) {
        ASSERT_EQ(prepareImageFile(dir.path("r.bmp"), 100, 144, 72, 10, 20, 7, 7, SRCCOPY, stretch, draw), 0);
        EXPECT_EQ(draw.x, 10);
        EXPECT_EQ(draw.width, 200);
        EXPECT_EQ(draw.height, 100);
    }
}

TEST_F(PrepareImageTest, FailuresGiveMinusOneAndNothingToDraw) {
    convert("-size 4x4 xc:red -type truecolor BMP3:" + dir.path("ok.bmp"));
    Bytes sixteen = readFile(dir.path("ok.bmp"));
    // Offset 28 is the bit count: 14 bytes of file header plus 14 into the info header. The file
    // now claims 16 bits per pixel, which must be refused.
    storeLE<std::uint16_t>(&sixteen[28], 16);
    std::ofstream(dir.path("empty.bin"), std::ios::binary).flush();

    ImageDraw draw;
    EXPECT_EQ(prepareImageFile(dir.path("missing.bmp"), 100, 144, 0, 0, 0, 10, 10, SRCCOPY, 0, draw), -1);
    EXPECT_EQ(prepareImageFile(dir.path("empty.bin"), 100, 144, 0, 0, 0, 10, 10, SRCCOPY, 0, draw), -1);
    EXPECT_EQ(prepareImageFile(dir.path(""), 100, 144, 0, 0, 0, 10, 10, SRCCOPY, 0, draw), -1) << "a folder";
    EXPECT_EQ(prepareImageData(sixteen, "b", 100, 144, 0, 0, 0, 10, 10, SRCCOPY, 0, draw), -1);
    EXPECT_EQ(prepareImageData(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "g", 100, 144, 0, 0, 0, 10, 10,
                               SRCCOPY, 0, draw),
              -1);
    // One ImageDraw served all the calls above, so this shows that none of them left a bitmap or a
    // name behind.
    EXPECT_TRUE(draw.dib.bits.empty());
    EXPECT_TRUE(draw.name.empty());
}

TEST_F(PrepareImageTest, BigEndianTiffIsDrawn) {
    convert("-seed 1 -size 9x5 plasma:fractal -type truecolor -depth 8 -define tiff:endian=msb " + dir.path("mm.tif"));
    const Bytes tif = readFile(dir.path("mm.tif"));
    // Stops the test if convert wrote the other byte order, since the case would then prove
    // nothing about big-endian input.
    ASSERT_EQ(tif[0], 'M');
    ImageDraw draw;
    ASSERT_EQ(prepareImageData(tif, "mm", 100, 144, 0, 0, 0, 18, 10, SRCCOPY, 1, draw), 0);
    EXPECT_EQ(dibRgb(draw.dib), magickRgb(dir.path("mm.tif")));
}

}  // namespace
}  // namespace rpt::image
