// The bitmap readers behind the image XObjects: formats taken and refused, row order, the grey
// threshold of 1-bit pictures, RLE escapes, and bounds on every read.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "pdf/tbimage.h"

namespace rpt::pdf {
namespace {

// 40 is the header's own size and 1 its plane count. Compression 0 is plain rows, 1 RLE8, 2 RLE4
// and 3 bit fields; a colour count of 0 stands for the full palette, and a negative height for
// rows stored top down.
BitmapInfoHeader header(int width, int height, int bits, std::uint32_t compression = 0, std::uint32_t colours = 0) {
    return BitmapInfoHeader{40, width, height, 1, static_cast<std::uint16_t>(bits), compression, 0, 0, 0,
                            colours, 0};
}

// Palette entry i is (10 i, 20 i, 30 i) in red, green, blue, so an index can be read back.
std::vector<tagRGBQUAD> rampPalette() {
    // tagRGBQUAD stores blue first, so 30 i leads here. Products wrap at 256, entry 9 having blue
    // 270 - 256 = 14; rgbOf wraps the same way, so the two still agree.
    std::vector<tagRGBQUAD> p(256);
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<std::uint8_t>(30 * i), static_cast<std::uint8_t>(20 * i), static_cast<std::uint8_t>(10 * i), 0};
    return p;
}

// count is what the reader returned, and 0 means refused. samples keeps the whole buffer, so a
// test may have to look at its first count bytes only.
struct Decoded {
    std::size_t count = 0;
    std::vector<std::uint8_t> samples;
};

Decoded decode(const BitmapInfoHeader& h, const std::vector<std::uint8_t>& bits,
               const std::vector<tagRGBQUAD>& palette = rampPalette()) {
    Decoded d;
    d.samples.assign(dibSampleCapacity(h), 0);
    if (d.samples.empty()) return d;
    // The bits are copied to a buffer of exactly their size, so that an over-read is caught.
    std::vector<std::uint8_t> exact(bits);
    d.count = m_intfunReadDib(exact.data(), exact.size(), d.samples.data(), d.samples.size(), palette.data(), h);
    return d;
}

// Red, green, blue of palette index i in rampPalette.
std::vector<std::uint8_t> rgbOf(std::initializer_list<int> indexes) {
    std::vector<std::uint8_t> v;
    for (int i : indexes) {
        v.push_back(static_cast<std::uint8_t>(10 * i));
        v.push_back(static_cast<std::uint8_t>(20 * i));
        v.push_back(static_cast<std::uint8_t>(30 * i));
    }
    return v;
}

TEST(ImageDibTest, EachTakenFormatGivesBottomRowFirstUnpaddedSamples) {
    // 3 × 2 pictures; stored bottom-up, so stored row 0 is the picture's bottom row.
    struct Case {
        const char* what;
        BitmapInfoHeader h;
        std::vector<std::uint8_t> bits;
        std::vector<std::uint8_t> samples;
    };
    // Rows are padded to four bytes: three 24-bit pixels take 9 bytes and 3 zeros. Pixels of 24
    // and 32 bits are stored blue first, and the fourth byte 99 is dropped. In the RLE8 data 2, 1
    // is a run of two; 0, 0 ends the row; 0, 3 copies three indexes and skips a pad byte; 0, 1
    // ends the picture. An RLE4 run alternates its two nibbles, so 3, 0x12 gives 1, 2, 1.
    const Case cases[] = {
        {"4 bits", header(3, 2, 4), {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}, rgbOf({1, 2, 3, 4, 5, 6})},
        {"8 bits", header(3, 2, 8), {1, 2, 3, 0, 4, 5, 6, 0}, rgbOf({1, 2, 3, 4, 5, 6})},
        {"24 bits", header(3, 2, 24),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0},
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17}},
        {"32 bits", header(3, 2, 32),
         {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 11, 12, 13, 99, 14, 15, 16, 99, 17, 18, 19, 99},
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17}},
        {"RLE8", header(3, 2, 8, 1), {2, 1, 1, 3, 0, 0, 0, 3, 4, 5, 6, 0, 0, 1}, rgbOf({1, 1, 3, 4, 5, 6})},
        {"RLE4", header(3, 2, 4, 2), {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}, rgbOf({1, 2, 1, 4, 5, 6})},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.h, c.bits);
        EXPECT_EQ(d.count, c.samples.size()) << c.what;
        EXPECT_EQ(d.samples, c.samples) << c.what;
    }
}

TEST(ImageDibTest, TopDownAndBottomUpCopiesGiveOneSampleStream) {
    const std::vector<std::uint8_t> bottomUp = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    const std::vector<std::uint8_t> topDown = {7, 8, 9, 0, 4, 5, 6, 0, 1, 2, 3, 0};
    const Decoded a = decode(header(3, 3, 8), bottomUp);
    // The negative height marks rows stored top first; they are taken in reverse so that the
    // bottom row leads the samples again.
    const Decoded b = decode(header(3, -3, 8), topDown);
    EXPECT_EQ(a.count, 27u);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.samples, rgbOf({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ImageDibTest, OneBitPicturesAreGreyWithWhiteOnlyAboveHalf) {
    std::vector<tagRGBQUAD> palette(2);
    palette[0] = {0, 0, 0, 0};
    palette[1] = {129, 129, 129, 0};
    // 10 pixels wide: the second byte holds the last two pixels.
    const std::vector<std::uint8_t> bits = {0b10100000, 0b01000000, 0, 0};
    // The leftmost pixel is the highest bit, so pixels 0, 2 and, from the second byte, 9 use entry
    // 1. Its 129 is just above half and gives 255.
    Decoded d = decode(header(10, 1, 1), bits, palette);
    EXPECT_EQ(d.count, 10u) << "one byte per pixel";
    EXPECT_EQ(std::vector<std::uint8_t>(d.samples.begin(), d.samples.begin() + 10),
              (std::vector<std::uint8_t>{255, 0, 255, 0, 0, 0, 0, 0, 0, 255}));
    palette[1] = {255, 255, 128, 0};   // red 128 is not above half
    // The mean of 255, 255 and 128 would be 212, so the threshold is not applied to an average.
    d = decode(header(10, 1, 1), bits, palette);
    EXPECT_EQ(std::vector<std::uint8_t>(d.samples.begin(), d.samples.begin() + 10), std::vector<std::uint8_t>(10, 0));
}

TEST(ImageDibTest, BitmapsOutsideTheTakenFormatsOrTheirBytesAreRefused) {
    const std::vector<std::uint8_t> plenty(4096, 1);
    struct Case {
        const char* what;
        BitmapInfoHeader h;
        std::size_t bytes;
    };
    // Three 24-bit pixels need 12 bytes a row, 24 for two rows, so 23 is one short; five 1-bit
    // pixels are padded to 4 bytes a row, so 8 hold two rows of three. INT_MIN has no positive int
    // counterpart, so it cannot be negated like other top-down heights.
    const Case cases[] = {
        {"16 bits", header(2, 2, 16), 64},
        {"bit fields", header(2, 2, 32, 3), 64},
        {"RLE8 at 4 bits", header(2, 2, 4, 1), 64},
        {"RLE4 at 8 bits", header(2, 2, 8, 2), 64},
        {"zero width", header(0, 2, 8), 64},
        {"zero height", header(2, 0, 8), 64},
        {"negative width", header(-2, 2, 8), 64},
        {"height INT_MIN", header(2, INT_MIN, 8), 64},
        {"side past the limit", header(70000, 1, 24), 4096},
        {"area past the limit", header(60000, 60000, 1), 4096},
        {"palette count past 256", header(2, 2, 8, 0, 257), 64},
        {"one byte short of two rows", header(3, 2, 24), 23},
        {"last row missing", header(5, 3, 1), 8},
        {"RLE stream that sets nothing", header(2, 2, 8, 1), 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bits(plenty.begin(), plenty.begin() + static_cast<long>(c.bytes));
        // 0, 1 only ends the picture: a well-formed stream, yet without a pixel, and it counts as
        // refused.
        if (std::string(c.what) == "RLE stream that sets nothing") bits = {0, 1};
        EXPECT_EQ(decode(c.h, bits).count, 0u) << c.what;
    }
    // An indexed picture needs its palette.
    std::vector<std::uint8_t> samples(dibSampleCapacity(header(2, 2, 8)));
    EXPECT_EQ(m_intfunReadDib(plenty.data(), 64, samples.data(), samples.size(), nullptr, header(2, 2, 8)), 0u);
    // A sample buffer smaller than the picture is not written.
    EXPECT_EQ(m_intfunReadDib(plenty.data(), 64, samples.data(), 5, rampPalette().data(), header(2, 2, 8)), 0u);
}

TEST(ImageDibTest, IndexesPastThePaletteCountAreBlack) {
    // Only entries 0 and 1 count here, although the array passed has 256, so indexes 2 and 200
    // give black and not their ramp colours.
    const Decoded d = decode(header(3, 1, 8, 0, 2), {1, 2, 200, 0});
    EXPECT_EQ(d.count, 9u);
    EXPECT_EQ(d.samples, (std::vector<std::uint8_t>{10, 20, 30, 0, 0, 0, 0, 0, 0}));
}

TEST(ImageDibTest, RleEscapesPlacePixelsAndStayInsideThePicture) {
    struct Case {
        const char* what;
        BitmapInfoHeader h;
        std::vector<std::uint8_t> bits;
        std::vector<std::uint8_t> samples;
    };
    // In the delta case the first run ends at x = 1 in row 0; 0, 2, 1, 1 moves to x = 2 in row 1,
    // where 7 is set. In the RLE4 case five nibbles fill three bytes, so 0xFF pads them to an even
    // four before the next run.
    const Case cases[] = {
        {"a short row leaves the rest of it black",
         header(3, 2, 8, 1), {1, 5, 0, 0, 3, 6, 0, 1}, rgbOf({5, 0, 0, 6, 6, 6})},
        {"a delta moves right and up",
         header(3, 2, 8, 1), {1, 5, 0, 2, 1, 1, 1, 7, 0, 1}, rgbOf({5, 0, 0, 0, 0, 7})},
        {"a run past the width is cut at the edge",
         header(2, 2, 8, 1), {5, 3, 0, 0, 2, 4, 0, 1}, rgbOf({3, 3, 4, 4})},
        {"rows past the top are dropped",
         header(2, 1, 8, 1), {2, 3, 0, 0, 2, 4, 0, 0, 2, 5}, rgbOf({3, 3})},
        {"an absolute run cut by the end of data keeps what it read",
         header(4, 1, 8, 1), {0, 4, 1, 2}, rgbOf({1, 2, 0, 0})},
        {"an RLE4 absolute run reads nibbles and skips its pad byte",
         header(6, 1, 4, 2), {0, 5, 0x12, 0x34, 0x50, 0xFF, 1, 0x66, 0, 1}, rgbOf({1, 2, 3, 4, 5, 6})},
        {"a delta cut by the end of data stops",
         header(2, 1, 8, 1), {1, 3, 0, 2, 1}, rgbOf({3, 0})},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.h, c.bits);
        // The count is that of the full picture even where the stream stops early; pixels it did
        // not reach stay black.
        EXPECT_EQ(d.count, c.samples.size()) << c.what;
        EXPECT_EQ(d.samples, c.samples) << c.what;
    }
}

}  // namespace
}  // namespace rpt::pdf
