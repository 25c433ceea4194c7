// Image XObjects as readers see them: pictures made by ImageMagick in every bit depth come back
// out of the document pixel for pixel, white is transparent exactly for SRCAND, and an image is
// written once per document and name.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "pdf/pdffunc.h"
#include "pdf/tbpdflib.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

constexpr int kSrcAnd = 0x8800C6;
constexpr int kSrcCopy = 0xCC0020;

// A BMP file split into its header, palette and pixel bits.
struct Bmp {
    BitmapInfoHeader h{};
    std::vector<tagRGBQUAD> palette;
    std::vector<unsigned char> bits;
};

// EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns a
// value. A file too short for both headers records a failure and gives an empty Bmp, so the caller
// carries on with zero sizes.
Bmp loadBmp(const std::string& path) {
    const std::string d = test::readFile(path);
    Bmp b;
    EXPECT_GT(d.size(), 54u) << path;
    if (d.size() <= 54) return b;
    std::uint32_t offBits, headerSize;
    std::memcpy(&offBits, d.data() + 10, 4);
    std::memcpy(&headerSize, d.data() + 14, 4);
    std::memcpy(&b.h, d.data() + 14, sizeof b.h);
    // Everything between the info header and the pixel bits counts as palette. A 16-colour file
    // has its bits at 118, so (118 - 14 - 40) / 4 = 16 entries; a 24-bit file has them at 54,
    // which gives 0.
    const std::size_t entries = (offBits - 14 - headerSize) / 4;
    b.palette.resize(entries);
    if (entries) std::memcpy(b.palette.data(), d.data() + 14 + headerSize, entries * 4);
    b.bits.assign(d.begin() + offBits, d.end());
    return b;
}

// Writes a BMP file of the given header, palette and bits.
void saveBmp(const std::string& path, const BitmapInfoHeader& h, const std::vector<tagRGBQUAD>& palette,
             const std::vector<unsigned char>& bits) {
    // File header, info header, palette, then bits: 16 palette entries put the bits at 14 + 40 +
    // 64 = 118, the offset from which loadBmp works the 16 back out.
    const std::uint32_t offBits = 14 + 40 + static_cast<std::uint32_t>(palette.size() * 4);
    const std::uint32_t size = offBits + static_cast<std::uint32_t>(bits.size());
    std::string d = "BM";
    d.append(reinterpret_cast<const char*>(&size), 4);
    // The reserved field has to be there: 2 + 4 + 4 bytes place the next field at byte 10, where
    // loadBmp reads it.
    d.append(4, '\0');
    d.append(reinterpret_cast<const char*>(&offBits), 4);
    d.append(reinterpret_cast<const char*>(&h), 40);
    d.append(reinterpret_cast<const char*>(palette.data()), palette.size() * 4);
    d.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    test::writeFile(path, d);
}

// The arguments join the command line as they are, so callers quote their own paths. A failed
// conversion is recorded with its log but does not stop the test.
std::string convert(const std::string& args) {
    std::string log;
    EXPECT_EQ(test::run("convert " + args, &log), 0) << args << "\n" << log;
    return log;
}

// The pixel difference count of a picture and an image extracted from a document, as
// ImageMagick's compare reports it. Image samples run from the picture's bottom row up (the
// placement flips them upright), so the extracted image is turned over first.
std::string differingPixels(const std::string& picture, const std::string& extracted) {
    std::string out;
    convert("'" + extracted + "' -flip '" + extracted + ".upright.png'");
    // The exit status is ignored on purpose, since compare also returns non-zero for pictures that
    // merely differ. The caller checks the text instead: anything but "0", an error message
    // included, fails there.
    test::run("compare -metric AE '" + picture + "' '" + extracted + ".upright.png' null:", &out);
    return out;
}

TEST(ImagePdfTest, PicturesOfEveryDepthComeBackPixelForPixel) {
    for (const char* tool : {"convert", "compare", "pdfimages", "qpdf"}) test::requireTool(tool);
    const std::string dir = test::scratchDir();
    // Seven pixels wide, so that every depth pads its rows.
    convert("-size 7x5 xc:white -fill red -draw 'point 1,1' -fill blue -draw 'rectangle 3,0 5,2' "
            "-fill '#00ff00' -draw 'point 6,4' -fill black -draw 'point 0,4' '" + dir + "/few.png'");
    convert("-size 5x21 gradient:red-blue -rotate 90 '" + dir + "/many.png'");   // 21 colours
    convert("'" + dir + "/few.png' -monochrome -compress None BMP3:'" + dir + "/d1.bmp'");
    // The five colours of few.png fit a 16-entry palette, while the 21 of many.png need 8 bits.
    // BMP3 asks for the 40-byte header, and the loop below checks that the expected depth and
    // compression really came out.
    convert("'" + dir + "/few.png' -type palette -compress None BMP3:'" + dir + "/d4.bmp'");
    convert("'" + dir + "/many.png' -type palette -compress None BMP3:'" + dir + "/d8.bmp'");
    convert("'" + dir + "/few.png' -type truecolor BMP3:'" + dir + "/d24.bmp'");
    convert("'" + dir + "/many.png' -type palette -compress RLE BMP3:'" + dir + "/rle8.bmp'");

    // 32 bits: the 24-bit picture with a fourth, ignored byte per pixel.
    Bmp b24 = loadBmp(dir + "/d24.bmp");
    Bmp b32 = b24;
    b32.h.biBitCount = 32;
    b32.bits.clear();
    // Rows are padded to whole 4-byte units: 7 pixels are 168 bits, (168 + 31) / 32 = 6 units, so
    // 24 bytes of which 21 hold samples.
    const int stride24 = (b24.h.biWidth * 24 + 31) / 32 * 4;
    for (int row = 0; row < b24.h.biHeight; ++row)
        for (int col = 0; col < b24.h.biWidth; ++col) {
            // Stepping by the stride skips the 3 pad bytes of each 24-bit row. The 32-bit rows
            // need none, as 7 * 4 = 28 is already a multiple of 4.
            const unsigned char* p = b24.bits.data() + row * stride24 + col * 3;
            // The fourth byte is not zero, so reading it as a colour sample would show up in the
            // comparison with d24.
            b32.bits.insert(b32.bits.end(), {p[0], p[1], p[2], 0x5A});
        }
    saveBmp(dir + "/d32.bmp", b32.h, {}, b32.bits);

    // RLE4, which ImageMagick reads but does not write: runs, ends of line and an absolute run
    // with its pad byte, over a 16-colour palette.
    std::vector<tagRGBQUAD> palette16(16);
    // The blue value i * 16 differs in each entry, so a wrongly decoded index changes the picture.
    // The order is blue, green, red, reserved.
    for (int i = 0; i < 16; ++i)
        palette16[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                        static_cast<std::uint8_t>(i % 2 ? 255 : 0), 0};
    // A non-zero count repeats the two half-bytes of the next byte in turn, so 4, 0x12 gives 1 2 1
    // 2. After a zero, 0 ends the line, 1 ends the bitmap, and a number from 3 up announces that
    // many literal pixels. Literal data fills an even number of bytes: five pixels take three,
    // hence the pad.
    const std::vector<unsigned char> rle4 = {4, 0x12, 1, 0x33, 0, 0,          // row 0: 1 2 1 2 3, end of line
                                             0, 5, 0x45, 0x67, 0x80, 0x00,    // row 1: 4 5 6 7 8, pad byte
                                             0, 0,                            // end of line
                                             5, 0x9A, 0, 1};                  // row 2: 9 A 9 A 9
    // Compression 2 is RLE4, and the size field holds the 18 encoded bytes, which cannot be worked
    // out from width and height. The 16 near the end is the number of palette entries.
    saveBmp(dir + "/rle4.bmp", BitmapInfoHeader{40, 5, 3, 1, 4, 2, static_cast<std::uint32_t>(rle4.size()), 0, 0, 16, 0}, palette16, rle4);

    struct Case {
        const char* file;
        int bits;
        std::uint32_t compression;
        const char* colour;      // pdfimages' colour column
        const char* reference;   // the picture as ImageMagick reads it
    };
    // Each picture is compared with its own BMP, except d32, which must look like the d24 it was
    // made from. Compression 0 is none, 1 is RLE8 and 2 is RLE4.
    const Case cases[] = {{"d1", 1, 0, "gray", "d1"},      {"d4", 4, 0, "rgb", "d4"},
                          {"d8", 8, 0, "rgb", "d8"},       {"d24", 24, 0, "rgb", "d24"},
                          {"d32", 32, 0, "rgb", "d24"},    {"rle8", 8, 1, "rgb", "rle8"},
                          {"rle4", 4, 2, "rgb", "rle4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bmp = dir + "/" + c.file + ".bmp";
        const Bmp b = loadBmp(bmp);
        // Guards the test data: had ImageMagick chosen another depth or compression, the case
        // would pass without testing what it names.
        ASSERT_EQ(b.h.biBitCount, c.bits);
        ASSERT_EQ(b.h.biCompression, c.compression);
        CTbPdfLib w;
        test::startOnePage(w);
        ASSERT_EQ(PdfLib_g_intfunDibToPdf(&w, c.file, 10, 10, b.h.biWidth * 20, b.h.biHeight * 20, &b.h,
                                          b.palette.empty() ? nullptr : b.palette.data(),
                                          static_cast<int>(b.bits.size()), b.bits.data(), kSrcCopy),
                  1);
        test::finish(w);
        const std::string pdf = dir + "/" + c.file + ".pdf";
        test::writeFile(pdf, test::documentBytes(w));
        std::string log;
        EXPECT_EQ(test::qpdfCheck(pdf, &log), 0) << log;
        log.clear();
        ASSERT_EQ(test::run("pdfimages -list '" + pdf + "'", &log), 0) << log;
        // Whatever the bitmap's depth, the listing must show 8 bits per component. The width and
        // height are in samples, so the 20-fold scale of the placement does not enter.
        EXPECT_TRUE(std::regex_search(log, std::regex("image +" + std::to_string(b.h.biWidth) + " +" +
                                                      std::to_string(b.h.biHeight) + " +" + c.colour + " +\\d +8 ")))
            << log;
        log.clear();
        ASSERT_EQ(test::run("pdfimages -png '" + pdf + "' '" + dir + "/" + c.file + "'", &log), 0) << log;
        // pdfimages numbers its output from 000, and each document here holds a single image.
        EXPECT_EQ(differingPixels(dir + "/" + c.reference + ".bmp", dir + "/" + c.file + "-000.png"), "0");
    }
}

TEST(ImagePdfTest, SrcAndLetsExactlyPureWhiteShowTheBackground) {
    // Bottom row: white, red; top row: near white, blue.
    const BitmapInfoHeader h{40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0};
    // Samples are stored blue, green, red, and each 6-byte row is padded to 8. The near-white
    // pixel FF FF FE therefore has red 0xFE and is probed below as 0xFEFFFF.
    const std::vector<unsigned char> bits = {0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0,
                                             0xFF, 0xFF, 0xFE, 0xFF, 0, 0, 0, 0};
    // One-bit picture: set bits black, clear bits white.
    const BitmapInfoHeader h1{40, 2, 1, 1, 1, 0, 0, 0, 0, 2, 0};
    const tagRGBQUAD bw[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    // The highest bit is the leftmost pixel, so the row is clear then set: white, black. One byte
    // would hold it, but rows fill 4.
    const std::vector<unsigned char> bits1 = {0b01000000, 0, 0, 0};

    CTbPdfLib w;
    test::startOnePage(w);
    // Colours go in with red in the lowest byte, so 0x00FFFF is red plus green; the probes read
    // the same yellow back as 0xFFFF00.
    w.set_ForeColor(0x00FFFF);   // yellow
    w.set_FillPattern(1);
    w.set_LineStyle(5);
    w.DrawBox(0, 0, 600, 400, 0, 0);
    // One name is used with both raster operations. If images were found by name alone, the second
    // call would place the masked image again and the SRCCOPY white probe would see yellow.
    ASSERT_EQ(w.g_intfunDibToPdf("pic", 100, 100, 80, 80, &h, nullptr, 16, bits.data(), kSrcAnd), 1);
    ASSERT_EQ(w.g_intfunDibToPdf("pic", 300, 100, 80, 80, &h, nullptr, 16, bits.data(), kSrcCopy), 1);
    ASSERT_EQ(w.g_intfunDibToPdf("bar", 100, 250, 80, 40, &h1, bw, 4, bits1.data(), kSrcAnd), 1);
    test::finish(w);
    const std::string path = test::scratchDir() + "/mask.pdf";
    test::writeFile(path, test::documentBytes(w));
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
    const test::Raster r = test::renderPage(path);
    struct Probe {
        int x, y;
        unsigned rgb;
        const char* what;
    };
    // Each sample covers 40 by 40 units and is probed near its middle, away from blended edges.
    // The left column of "pic" spans x 100 to 140 and its bottom row y 140 to 180, so (120, 160)
    // hits the first stored pixel.
    const Probe probes[] = {
        {120, 160, 0xFFFF00, "SRCAND: white shows the yellow background"},
        {160, 160, 0xFF0000, "SRCAND: red stays"},
        {120, 120, 0xFEFFFF, "SRCAND: near white is opaque"},
        {160, 120, 0x0000FF, "SRCAND: blue stays"},
        {320, 160, 0xFFFFFF, "SRCCOPY: white is opaque"},
        {360, 160, 0xFF0000, "SRCCOPY: red"},
        {120, 270, 0xFFFF00, "one bit SRCAND: white is transparent"},
        {160, 270, 0x000000, "one bit SRCAND: black stays"},
    };
    for (const Probe& p : probes) EXPECT_EQ(r.pixel(p.x, p.y), p.rgb) << p.what;
}

TEST(ImagePdfTest, OneXObjectPerNameAndRasterOperation) {
    const BitmapInfoHeader h{40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> bits(16, 0x40);
    CTbPdfLib w;
    test::startOnePage(w);
    const int before = w.objectCount();
    ASSERT_EQ(w.g_intfunDibToPdf("logo", 0, 0, 40, 40, &h, nullptr, 16, bits.data(), kSrcAnd), 1);
    const int logo = w.currentImage();
    EXPECT_EQ(logo, before + 1);
    // The same name again is placed without reading the bitmap: no bits are given at all.
    ASSERT_EQ(w.g_intfunDibToPdf("logo", 50, 0, 80, 80, &h, nullptr, 0, nullptr, kSrcAnd), 1);
    ASSERT_EQ(w.g_intfunDibToPdfData("logo", 0, nullptr, 150, 0, 20, 20, &h, nullptr, 16, bits.data(), kSrcAnd), 1);
    EXPECT_EQ(w.objectCount(), before + 1);
    // The lookup gives the object number, or 0 when that exact name and raster operation have not
    // been written yet.
    EXPECT_EQ(w.CheckImage("logo", kSrcAnd), logo);
    EXPECT_EQ(w.CheckImage("logo", kSrcCopy), 0);
    EXPECT_EQ(w.CheckImage("Logo", kSrcAnd), 0) << "names compare byte for byte";
    ASSERT_EQ(w.g_intfunDibToPdf("logo", 200, 0, 40, 40, &h, nullptr, 16, bits.data(), kSrcCopy), 1);
    const int opaque = w.currentImage();
    EXPECT_EQ(opaque, before + 2);
    const std::string doS = "/Im" + std::to_string(logo) + " Do\r\n";
    const std::string& content = w.content();
    std::size_t placements = 0;
    // The closing " Do" keeps a longer object number from matching, and the opaque image has its
    // own number, so just the three SRCAND placements are counted.
    for (std::size_t at = content.find(doS); at != std::string::npos; at = content.find(doS, at + 1)) ++placements;
    EXPECT_EQ(placements, 3u);
    // This is the second placement: 80 units at 144 dpi are 40 points, x 50 becomes 25, and y 0 is
    // the page top at 200 points. The negative height turns the image over, which sets samples
    // stored from the bottom row up upright.
    EXPECT_NE(content.find("q\r\n40 0 0 -40 25 200 cm\r\n" + doS + "Q\r\n"), std::string::npos) << content;

    // A second page lists the image in its own resources and reuses the object.
    w.EndDrawObj();
    ASSERT_EQ(w.EndPage(), 0);
    ASSERT_EQ(w.StartPage(), 0);
    ASSERT_EQ(w.StartDrawObj(), 0);
    ASSERT_EQ(w.g_intfunDibToPdf("logo", 0, 0, 40, 40, &h, nullptr, 16, bits.data(), kSrcAnd), 1);
    // The opaque image was current before this call, so getting the first number back shows that
    // the lookup reached across the page break.
    EXPECT_EQ(w.currentImage(), logo);
    test::finish(w);
    const std::string bytes = test::documentBytes(w);
    const std::string path = test::scratchDir() + "/reuse.pdf";
    test::writeFile(path, bytes);
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
    const std::string resource = "/Im" + std::to_string(logo) + " " + std::to_string(logo) + " 0 R\r\n";
    // A first and a last occurrence at different places mean that the entry is there at least
    // twice.
    EXPECT_NE(bytes.find(resource), bytes.rfind(resource)) << "both pages list the image";
    // A colour key mask gives a lowest and highest value per component. 255 to 255 three times
    // hides pure white alone, which is why 0xFEFFFF stays opaque in the test above.
    const std::string mask = "/Mask [255 255 255 255 255 255]\r\n";
    EXPECT_NE(bytes.find(mask), std::string::npos);
    EXPECT_EQ(bytes.find(mask), bytes.rfind(mask)) << "only the SRCAND image has a mask";
}

TEST(ImagePdfTest, TinyStreamsAreAscii85AndOthersFlate) {
    const BitmapInfoHeader tiny{40, 1, 3, 1, 24, 0, 0, 0, 0, 0, 0};   // 9 sample bytes
    const std::vector<unsigned char> tinyBits = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    const BitmapInfoHeader small{40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0};   // 12 sample bytes
    const std::vector<unsigned char> smallBits = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    CTbPdfLib w;
    test::startOnePage(w);
    ASSERT_EQ(w.g_intfunDibToPdf("tiny", 0, 0, 10, 30, &tiny, nullptr, 12, tinyBits.data(), kSrcCopy), 1);
    const int tinyObj = w.currentImage();
    ASSERT_EQ(w.g_intfunDibToPdf("small", 20, 0, 20, 20, &small, nullptr, 16, smallBits.data(), kSrcCopy), 1);
    const int smallObj = w.currentImage();
    // The document is not streamed, so finished image objects can still be read from memory. The
    // two sizes, 9 and 12 bytes, lie on either side of the switch between filters.
    EXPECT_NE(w.object(tinyObj)->bytes().find("/Filter /ASCII85Decode\r\n"), std::string::npos);
    EXPECT_NE(w.object(smallObj)->bytes().find("/Filter /FlateDecode\r\n"), std::string::npos);
    test::finish(w);
    const std::string path = test::scratchDir() + "/filters.pdf";
    test::writeFile(path, test::documentBytes(w));
    // The decoded samples are red, green, blue without row padding, in the bitmap's row order: 1 2
    // 3 0 becomes 3 2 1. The escapes are octal, so \11\10\7 is 9 8 7.
    EXPECT_EQ(test::streamOf(path, tinyObj), std::string("\3\2\1\6\5\4\11\10\7", 9));
    EXPECT_EQ(test::streamOf(path, smallObj), std::string("\3\2\1\6\5\4\11\10\7\14\13\12", 12));
}

TEST(ImagePdfTest, RefusedBitmapsWriteAndDrawNothing) {
    const BitmapInfoHeader rgb16{40, 2, 2, 1, 16, 0, 0, 0, 0, 0, 0};
    const BitmapInfoHeader rgb24{40, 4, 4, 1, 24, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> bits(64, 0);
    CTbPdfLib w;
    test::startOnePage(w);
    const int objects = w.objectCount();
    const std::string content = w.content();
    EXPECT_EQ(w.g_intfunDibToPdf("a", 0, 0, 9, 9, &rgb16, nullptr, 64, bits.data(), kSrcCopy), CTbPdfLib::kDibRefused);
    // A row of four 24-bit pixels is 12 bytes with no padding, so four rows need 48.
    EXPECT_EQ(w.g_intfunDibToPdf("b", 0, 0, 9, 9, &rgb24, nullptr, 47, bits.data(), kSrcCopy), CTbPdfLib::kDibRefused)
        << "one byte short of four rows";
    EXPECT_EQ(w.g_intfunDibToPdf("c", 0, 0, 9, 9, nullptr, nullptr, 64, bits.data(), kSrcCopy), CTbPdfLib::kDibRefused);
    EXPECT_EQ(PdfLib_g_intfunDibToPdfData(&w, "d", 0, nullptr, 0, 0, 9, 9, &rgb24, nullptr, -1, bits.data(), kSrcCopy),
              CTbPdfLib::kDibRefused);
    // Checked after all four refusals together: no object number used, no drawing operator added,
    // no name remembered.
    EXPECT_EQ(w.objectCount(), objects);
    EXPECT_EQ(w.content(), content);
    EXPECT_EQ(w.imageCount(), 0);
    // The facade's direct calls: samples written as an image and placed.
    const unsigned char samples[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    const int n = PdfLib_AddImage(&w, "direct", 2, 2, 24, 12, samples, kSrcCopy);
    EXPECT_EQ(n, objects + 1);
    EXPECT_EQ(PdfLib_CheckImage(&w, "direct", kSrcCopy), n);
    EXPECT_EQ(PdfLib_AddImage(&w, "bad", 2, 2, 16, 12, samples, kSrcCopy), 0) << "only 8 or 24 bits";
    EXPECT_EQ(PdfLib_DrawImage(&w, n, 0, 0, 10, 10), 0);
    // A null writer gives -1, which keeps it apart from the 0 of an image that was not found.
    EXPECT_EQ(PdfLib_CheckImage(nullptr, "direct", kSrcCopy), -1);
    test::finish(w);
    const std::string path = test::scratchDir() + "/direct.pdf";
    test::writeFile(path, test::documentBytes(w));
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
}

}  // namespace
}  // namespace rpt::pdf
