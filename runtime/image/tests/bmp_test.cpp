/*
 * Checks readBmpDib against ImageMagick, which both makes the sample files and gives the reference
 * pixels. Depths, header versions, row orders and RLE streams must decode to the same RGB values,
 * while damaged or unsupported headers must be refused with an empty Dib. Variants that are
 * awkward to obtain ready-made are built by patching header fields at fixed offsets or by writing
 * the file byte by byte. The tests need ImageMagick to be available and keep their files in a
 * directory per fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "image/bmp.h"
#include "image/dispwin.h"
#include "support/fixtures.h"

namespace rpt::image {
namespace {

using namespace testing;

class BmpTest : public ::testing::Test {
protected:
    TempDir dir;

    // Decodes a BMP file and expects ImageMagick's pixels.
    void expectDecodesLikeMagick(const std::string& file, int bitCount, std::uint32_t compression,
                                 const std::string& reference = "") {
        Dib dib;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(readBmpDib(readFile(file), dib), 0);
        EXPECT_EQ(dib.header().biBitCount, bitCount);
        EXPECT_EQ(dib.header().biCompression, compression);
        const auto [w, h] = magickSize(reference.empty() ? file : reference);
        EXPECT_EQ(dib.header().biWidth, w);
        // The height is negative for top-down rows, while ImageMagick reports a plain size.
        EXPECT_EQ(std::abs(dib.header().biHeight), h);
        EXPECT_EQ(dibRgb(dib), magickRgb(reference.empty() ? file : reference));
    }
};

TEST_F(BmpTest, EveryDrawableDepthDecodesLikeImageMagick) {
    struct Case {
        const char* name;
        const char* options;
        int bits;
        std::uint32_t compression;
    } cases[] = {
        {"b1.bmp", "-colors 2 -type palette -compress none BMP3:", 1, kBiRgb},
        {"b4.bmp", "-colors 16 -type palette -compress none BMP3:", 4, kBiRgb},
        {"b8.bmp", "-colors 200 -type palette -compress none BMP3:", 8, kBiRgb},
        {"r8.bmp", "-colors 200 -type palette -compress RLE BMP3:", 8, kBiRle8},
        {"b24.bmp", "-type truecolor BMP3:", 24, kBiRgb},
        // Later header versions: the palette follows the longer header.
        {"v5.bmp", "-colors 200 -type palette -compress none BMP:", 8, kBiRgb},
    };
    // Width 13 forces row padding at each depth: 39 bytes become 40 at 24 bits, 13 become 16 at 8
    // bits. The fixed seed keeps the picture the same from run to run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each options string ends in the format prefix, so the path must follow it directly.
        convert("-seed 7 -size 13x7 plasma:fractal " + std::string(c.options) + dir.path(c.name));
        expectDecodesLikeMagick(dir.path(c.name), c.bits, c.compression);
    }
}

// Rewrites a 24-bit bottom-up BMP as the same picture with other row layouts.
Bytes withRows(const Bytes& bmp24, int bitCount, bool topDown) {
    // Offsets 18 and 22 hold width and height in a BMP with the 40-byte header.
    const std::int32_t w = loadLE<std::int32_t>(bmp24.data() + 18);
    const std::int32_t h = loadLE<std::int32_t>(bmp24.data() + 22);
    const std::size_t inStride = *dibRowStride(w, 24), outStride = *dibRowStride(w, bitCount);
    // Copies the 14-byte file header and the 40-byte info header; the source has no palette, so
    // its rows begin at 54.
    Bytes out(bmp24.begin(), bmp24.begin() + 54);
    for (std::int32_t r = 0; r < h; ++r) {
        // For top-down output the source rows are taken last to first, since the source stores the
        // bottom row first.
        const std::int32_t src = topDown ? h - 1 - r : r;
        const std::uint8_t* row = bmp24.data() + 54 + src * inStride;
        // Starting from zero fills the row padding and, at 32 bits, the fourth byte of each pixel.
        Bytes line(outStride, 0);
        for (std::int32_t x = 0; x < w; ++x)
            std::memcpy(&line[x * (bitCount / 8)], row + x * 3, 3);
        out.insert(out.end(), line.begin(), line.end());
    }
    // The file size, depth and height must match the new rows; a negative height is what marks
    // them as top-down.
    storeLE<std::uint32_t>(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    storeLE<std::uint16_t>(out.data() + 28, static_cast<std::uint16_t>(bitCount));
    storeLE<std::int32_t>(out.data() + 22, topDown ? -h : h);
    return out;
}

TEST_F(BmpTest, ThirtyTwoBitAndTopDownRowsDecodeToTheSamePicture) {
    convert("-seed 3 -size 13x7 plasma:fractal -type truecolor BMP3:" + dir.path("src.bmp"));
    const Bytes src = readFile(dir.path("src.bmp"));
    const Bytes expected = magickRgb(dir.path("src.bmp"));
    // The missing combination, 24 bits bottom-up, is the source file itself.
    for (auto [bits, topDown] : {std::pair{32, false}, std::pair{24, true}, std::pair{32, true}}) {
        SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
        Dib dib;
        ASSERT_EQ(readBmpDib(withRows(src, bits, topDown), dib), 0);
        // The reader keeps the sign of the height, and with it the row order, instead of flipping
        // the rows.
        EXPECT_EQ(dib.header().biHeight, topDown ? -7 : 7);
        EXPECT_EQ(dibRgb(dib), expected);
    }
}

// A 4-bit RLE bitmap 6 x 3: encoded runs, an absolute run with its padding, end of line and end
// of bitmap; ImageMagick's reading of the same file is the reference.
TEST_F(BmpTest, Rle4DecodesLikeImageMagick) {
    // Headers of 54 bytes and 16 palette entries of 4 bytes: the stream starts at 118, and its 22
    // bytes bring the file to 140.
    Bytes bmp(54 + 16 * 4, 0);
    const std::uint8_t stream[] = {
        0x06, 0x12, 0x00, 0x00,                    // row 0: 1 2 1 2 1 2
        0x00, 0x05, 0x34, 0x56, 0x70, 0x00,        // row 1: absolute 3 4 5 6 7, padded
        0x01, 0x0F, 0x00, 0x00,                    //        then one pixel of the high nibble: 0
        0x04, 0xAB, 0x02, 0xCC, 0x00, 0x00,        // row 2: A B A B C C
        0x00, 0x01,                                // end of bitmap
    };
    bmp.insert(bmp.end(), std::begin(stream), std::end(stream));
    bmp[0] = 'B', bmp[1] = 'M';
    // The fields in turn: file size, pixel offset, header size, width, height, planes, depth,
    // compression, image size and colours used.
    storeLE<std::uint32_t>(&bmp[2], static_cast<std::uint32_t>(bmp.size()));
    storeLE<std::uint32_t>(&bmp[10], 54 + 16 * 4);
    storeLE<std::uint32_t>(&bmp[14], 40);
    storeLE<std::int32_t>(&bmp[18], 6);
    storeLE<std::int32_t>(&bmp[22], 3);
    storeLE<std::uint16_t>(&bmp[26], 1);
    storeLE<std::uint16_t>(&bmp[28], 4);
    storeLE<std::uint32_t>(&bmp[30], kBiRle4);
    storeLE<std::uint32_t>(&bmp[34], sizeof stream);
    storeLE<std::uint32_t>(&bmp[46], 16);
    // Each index gets its own colour, so a swapped nibble or a run one pixel off shows in the
    // comparison.
    for (int i = 0; i < 16; ++i) {
        bmp[54 + i * 4] = static_cast<std::uint8_t>(i * 16);         // blue
        bmp[54 + i * 4 + 1] = static_cast<std::uint8_t>(255 - i * 9);  // green
        bmp[54 + i * 4 + 2] = static_cast<std::uint8_t>(i * 5 + 3);    // red
    }
    const std::string file = dir.path("rle4.bmp");
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        // Must be closed before decoding, or buffered bytes might not have reached the file that
        // ImageMagick reads.
        std::fclose(f);
    }
    expectDecodesLikeMagick(file, 4, kBiRle4);
}

TEST_F(BmpTest, RefusesBitmapsTheWriterCannotDrawAndBrokenSpans) {
    convert("-seed 3 -size 13x7 plasma:fractal -type truecolor BMP3:" + dir.path("ok.bmp"));
    const Bytes ok = readFile(dir.path("ok.bmp"));
    Dib dib;
    // The unpatched file has to be accepted first; only then does a refusal below prove that the
    // patched field caused it.
    ASSERT_EQ(readBmpDib(ok, dib), 0);

    // Each case overwrites one header field. The rows span bytes 54 to 334, 7 rows of 40, so a
    // declared file size of 100 ends inside the second one.
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width;  // bytes written: 2 or 4
    } cases[] = {
        {"16 bits per pixel", 28, 16, 2},
        {"bit-field compression", 30, 3, 4},
        {"RLE8 declared with 24 bits", 30, kBiRle8, 4},
        {"pixel offset past the data", 10, 100000, 4},
        {"pixel offset inside the headers", 10, 20, 4},
        {"file size ending inside the rows", 2, 100, 4},
        {"zero width", 18, 0, 4},
        {"zero height", 22, 0, 4},
        {"core header of 12 bytes", 14, 12, 4},
        {"width beyond the bounds", 18, 1u << 20, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that cases do not add up.
        Bytes bad = ok;
        if (c.width == 2)
            storeLE<std::uint16_t>(&bad[c.offset], static_cast<std::uint16_t>(c.value));
        else
            storeLE<std::uint32_t>(&bad[c.offset], c.value);
        EXPECT_EQ(readBmpDib(bad, dib), -1);
        // dib held a decoded picture before the loop, so this also shows that a refused read
        // clears the old result.
        EXPECT_TRUE(dib.bits.empty());
    }
    EXPECT_EQ(readBmpDib(Bytes(ok.begin(), ok.end() - 1), dib), -1) << "last row cut short";
    // One byte less than the two headers need.
    EXPECT_EQ(readBmpDib(Bytes(ok.begin(), ok.begin() + 53), dib), -1) << "header cut short";

    // An RLE8 stream declared at 4 bits per pixel.
    convert("-seed 7 -size 13x7 plasma:fractal -colors 200 -type palette -compress RLE BMP3:" + dir.path("r8.bmp"));
    Bytes rle = readFile(dir.path("r8.bmp"));
    // Only the depth changes; the compression field still says RLE8, and the two no longer agree.
    storeLE<std::uint16_t>(&rle[28], 4);
    EXPECT_EQ(readBmpDib(rle, dib), -1);
}

TEST_F(BmpTest, ZeroFileSizeMeansToTheEndAndShortPalettesStayInTheFile) {
    convert("-seed 7 -size 13x7 plasma:fractal -colors 20 -type palette -compress none BMP3:" + dir.path("p.bmp"));
    const Bytes full = readFile(dir.path("p.bmp"));
    // The patches below assume one byte per pixel and 4-byte palette entries, so the depth
    // ImageMagick chose is checked first.
    ASSERT_EQ(loadLE<std::uint16_t>(&full[28]), 8);
    const std::uint32_t offset = loadLE<std::uint32_t>(&full[10]);
    // Keep only the palette entries the pixels use: the pixels then follow a short palette.
    unsigned used = 0;
    // The highest index plus one. Row padding is scanned as well.
    for (std::size_t i = offset; i < full.size(); ++i) used = std::max<unsigned>(used, full[i] + 1u);
    // With all 256 entries in use there would be nothing to cut, and the test would prove nothing.
    ASSERT_LT(used, 256u);
    // Headers and used entries only, then the pixels. With 20 entries the pixels would start at 54
    // + 80 = 134.
    Bytes bmp(full.begin(), full.begin() + 54 + used * 4);
    bmp.insert(bmp.end(), full.begin() + offset, full.end());
    storeLE<std::uint32_t>(&bmp[10], 54 + used * 4);
    storeLE<std::uint32_t>(&bmp[46], used);
    storeLE<std::uint32_t>(&bmp[2], static_cast<std::uint32_t>(bmp.size()));
    // ImageMagick gets the file with its true size; the zero is patched afterwards, only into the
    // bytes given to readBmpDib.
    const std::string file = dir.path("short.bmp");
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        std::fclose(f);
    }
    storeLE<std::uint32_t>(&bmp[2], 0);
    Dib dib;
    ASSERT_EQ(readBmpDib(bmp, dib), 0);
    // With no declared size the rows must run to the end of the data, neither losing bytes nor
    // taking in the palette.
    EXPECT_EQ(dib.bits.size(), full.size() - offset);
    EXPECT_EQ(dibRgb(dib), magickRgb(file));
    // Entries beyond the declared ones must stay black. Other values would mean that pixel bytes
    // had been read as palette colours.
    for (unsigned i = used; i < 256; ++i)
        EXPECT_EQ(dib.palette()[i].rgbRed | dib.palette()[i].rgbGreen | dib.palette()[i].rgbBlue, 0);
}

}  // namespace
}  // namespace rpt::image
