/*
 * Tests JPEG decoding at three levels: jpegDataToBmp, which fills BMP headers and bits,
 * g_intfunJpegDataToDIB, which gives a DIB and its drawn size, and prepareImageData, which also
 * places the picture. The inputs are written by ImageMagick into a folder that lives as long as
 * the test, and its own decoding serves as the reference. Damaged streams are cut or patched from
 * a good file in memory.
 */
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "image/djpeg.h"
#include "image/dispwin.h"
#include "support/fixtures.h"

namespace rpt::image {
namespace {

using namespace testing;

class JpegTest : public ::testing::Test {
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

TEST_F(JpegTest, ColourAndGreyDecodeLikeImageMagick) {
    // The pixel offset is 14 + 40 = 54 bytes of headers for 24 bits. An 8-bit bitmap adds a
    // palette of 256 entries of 4 bytes, giving 54 + 1024 = 1078.
    struct Case {
        const char* name;
        const char* args;
        int bits;
        std::uint32_t pixelOffset;
    } cases[] = {
        {"rgb.jpg", "-seed 5 -size 37x21 plasma:fractal -quality 90", 24, 54},
        {"grey.jpg", "-seed 5 -size 37x21 plasma:fractal -colorspace Gray -quality 90", 8, 1078},
        {"progressive.jpg", "-seed 5 -size 37x21 plasma:fractal -interlace JPEG -quality 80", 24, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, c.args);
        JpegBmp bmp;
        ASSERT_EQ(jpegDataToBmp(readFile(file), bmp), 0);
        const std::uint8_t* fh = bmp.fileHeader.data();
        EXPECT_EQ(fh[0], 'B');
        EXPECT_EQ(fh[1], 'M');
        EXPECT_EQ(loadLE<std::uint32_t>(fh + 10), c.pixelOffset);
        EXPECT_EQ(loadLE<std::uint32_t>(fh + 2), c.pixelOffset + bmp.bits.size());
        const BitmapInfoHeader& h = bmp.info.bmiHeader;
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biWidth, 37);
        EXPECT_EQ(h.biHeight, 21);
        EXPECT_EQ(h.biClrUsed, c.bits == 8 ? 256u : 0u);
        // DIB rows are padded to four bytes: 37 pixels take 111 bytes, stored as 112, at 24 bits,
        // and 40 bytes at 8 bits.
        EXPECT_EQ(bmp.bits.size(), *dibImageBytes(37, 21, c.bits));
        if (c.bits == 8)
            for (int i = 0; i < 256; ++i) {
                const tagRGBQUAD& q = bmp.info.bmiColors[i];
                ASSERT_TRUE(q.rgbRed == i && q.rgbGreen == i && q.rgbBlue == i) << "grey ramp entry " << i;
            }

        Dib dib;
        int w = 0, hgt = 0;
        // An image dpi of 72 on the 144 dpi device doubles 37x21 to 74x42, and the 1x1 box has no
        // say.
        ASSERT_EQ(g_intfunJpegDataToDIB(readFile(file), 100, 144, 72, 1, 1, 0, w, hgt, dib), 0);
        EXPECT_EQ(w, 74);
        EXPECT_EQ(hgt, 42);
        // The same library underneath: at most rounding differences.
        EXPECT_LE(maxSampleDifference(dibRgb(dib), magickRgb(file)), 2);
    }
}

TEST_F(JpegTest, DensityInDotsPerCentimetreBecomesPixelsPerMetre) {
    const std::string cm = make("cm.jpg", "-size 8x8 xc:gray -units PixelsPerCentimeter -density 40");
    const std::string inch = make("in.jpg", "-size 8x8 xc:gray -units PixelsPerInch -density 300");
    JpegBmp bmp;
    ASSERT_EQ(jpegDataToBmp(readFile(cm), bmp), 0);
    EXPECT_EQ(bmp.info.bmiHeader.biXPelsPerMeter, 4000);
    EXPECT_EQ(bmp.info.bmiHeader.biYPelsPerMeter, 4000);
    ASSERT_EQ(jpegDataToBmp(readFile(inch), bmp), 0);
    // A density per inch is not converted. As bmp is reused, the zero also shows that the 4000
    // from the previous picture was overwritten.
    EXPECT_EQ(bmp.info.bmiHeader.biXPelsPerMeter, 0);
}

TEST_F(JpegTest, CmykAndBrokenStreamsFailWithoutEndingTheProcess) {
    const Bytes cmyk = readFile(make("cmyk.jpg", "-size 16x16 xc:red -colorspace CMYK"));
    JpegBmp bmp;
    EXPECT_EQ(jpegDataToBmp(cmyk, bmp), kJpegErrBadColorSpace);
    EXPECT_TRUE(bmp.bits.empty());

    const Bytes good = readFile(make("ok.jpg", "-seed 5 -size 64x64 plasma:fractal"));
    Bytes noFrame = good;
    // Starts after the two-byte start marker, and the i + 1 bound keeps the look-ahead inside the
    // data.
    for (std::size_t i = 2; i + 1 < noFrame.size(); ++i)
        if (noFrame[i] == 0xFF && noFrame[i + 1] == 0xC0) noFrame[i + 1] = 0xCF;  // an unknown frame type
    const Bytes inputs[] = {cmyk, Bytes(good.begin(), good.begin() + 2), Bytes{0xFF, 0xD8, 0xFF}, noFrame, Bytes{}};
    for (const Bytes& bad : inputs) {
        Dib dib;
        // The odd start value shows that a failed decode leaves the caller's width alone.
        int w = -7, h = -7;
        // Whatever the cause, this level reports -3, while jpegDataToBmp above gave a specific
        // code for the same CMYK data.
        EXPECT_EQ(g_intfunJpegDataToDIB(bad, 100, 144, 0, 10, 10, 1, w, h, dib), -3);
        EXPECT_TRUE(dib.bits.empty());
        EXPECT_EQ(w, -7);
    }
    // Data cut in the scans still decode: the decoder fills what is missing.
    Dib dib;
    int w = 0, h = 0;
    EXPECT_EQ(g_intfunJpegDataToDIB(Bytes(good.begin(), good.begin() + good.size() / 2), 100, 144, 0, 10, 10, 1, w,
                                    h, dib),
              0);
    // The bitmap has its full size, 64 rows of 192 bytes, although half of the file is gone.
    EXPECT_EQ(dib.bits.size(), *dibImageBytes(64, 64, 24));
}

TEST_F(JpegTest, DrawnAtTheBoxCornerWithoutCentring) {
    const Bytes jpg = readFile(make("sq.jpg", "-size 100x100 xc:blue"));
    ImageDraw draw;
    // A BMP of this size in the same box would be centred at x = 110, but a JPEG stays at 10.
    ASSERT_EQ(prepareImageData(jpg, "sq", 100, 144, 0, 10, 20, 300, 100, SRCCOPY, 0, draw), 0);
    EXPECT_EQ(draw.x, 10);
    EXPECT_EQ(draw.y, 20);
    EXPECT_EQ(draw.width, 100);
    EXPECT_EQ(draw.height, 100);
    ImageDraw cmyk;
    // The decoder's -3 comes through unchanged, unlike the -1 that unreadable BMP and TIFF data
    // give.
    EXPECT_EQ(prepareImageData(readFile(make("c.jpg", "-size 4x4 xc:red -colorspace CMYK")), "c", 100, 144, 0, 0, 0,
                               10, 10, SRCCOPY, 0, cmyk),
              -3);
}

}  // namespace
}  // namespace rpt::image
