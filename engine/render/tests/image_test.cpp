// Pictures drawn by the engine on a canvas, against ImageMagick's and djpeg's decoding of the same
// files, which the tests make with ImageMagick as they run.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "temp_dir.h"
#include "engine/render/images.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

// Reads the whole file in one pass. A file that can't be opened gives an empty vector rather than
// an error, so callers that index into the result first assert its size.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the engine opens the file. An existing file is replaced, which lets the
    // damaged-bitmap cases reuse one name.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pixels of a picture as 8-bit channels, as a decoder nobody here wrote sees them.
struct Raster {
    // Width and height stay 0 when a tool's output can't be parsed. Tests that loop over formats
    // assert a positive width for that reason, since an empty raster would match any canvas.
    int width = 0, height = 0, channels = 3;
    std::vector<std::uint8_t> pixels;
    // Rows are packed without padding: in a raster 13 wide with 3 channels, pixel (2, 1) starts at
    // byte (1 * 13 + 2) * 3 = 45. There is no range check, so x and y must lie inside the picture.
    const std::uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels; }
};

// ImageMagick's size and raw pixels (rgb or rgba).
Raster magickPixels(const std::string& file, int channels = 3) {
    Raster r;
    r.channels = channels;
    // "[0]" takes the first image only, here and in the conversion below, so the size and the
    // pixels describe the same one in a file holding several.
    const std::string size = toolOutput("identify -format '%w %h' '" + file + "[0]'");
    std::sscanf(size.c_str(), "%d %d", &r.width, &r.height);
    const std::string raw = toolOutput("convert '" + file + "[0]' -depth 8 " + (channels == 4 ? "rgba" : "rgb") + ":-");
    r.pixels.assign(raw.begin(), raw.end());
    return r;
}

// djpeg's decoding, read from its binary PPM or PGM output.
Raster djpegPixels(const std::string& file) {
    // JPEG decoders may round differently, so JPEGs are held against djpeg's output and not
    // ImageMagick's.
    const std::string pnm = toolOutput("djpeg -pnm '" + file + "'");
    Raster r;
    int maxval = 0, consumed = 0;
    char magic[3] = {};
    // %n stores how many characters the header took. For "P6", "13 7" and "255" on lines of their
    // own that is 3 + 5 + 3 = 11, the index of the line break after 255.
    std::sscanf(pnm.c_str(), "%2s %d %d %d%n", magic, &r.width, &r.height, &maxval, &consumed);
    const bool grey = std::string(magic) == "P5";
    // Exactly one whitespace byte separates the header from the pixels, so they start at 12 in
    // that example. Skipping whitespace in general would swallow leading pixels whose values
    // happen to be 10 or 32.
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    for (std::size_t i = start; i < pnm.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(pnm[i]);
        // A grey sample is written three times, so the raster keeps its default of 3 channels and
        // compares like a coloured one.
        for (int k = 0; k < (grey ? 3 : 1); ++k) r.pixels.push_back(v);
    }
    return r;
}

class ImageTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // The fixed seed gives the same picture on each run. A width of 13 makes 24-bit rows 39
        // bytes long, which a DIB pads to 40, so a padding mistake shows up as shifted pixels.
        EXPECT_TOOL_OK("convert -seed 4 -size 13x7 plasma:fractal -depth 8 " + path("src.png"));
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    // convert <input and options> <format>:<output>, "src.png" and the output in the test's folder.
    std::string magickAs(const std::string& args, const std::string& format, const std::string& out) {
        std::string input = args;
        // Only the first "src.png" is replaced, 7 being its length. Arguments that generate their
        // own picture, such as "xc:red", pass through unchanged. They reach a shell, so callers
        // quote parentheses, spaces and comparison signs themselves.
        if (const auto at = input.find("src.png"); at != std::string::npos) input.replace(at, 7, path("src.png"));
        // The format prefix decides the encoding, whatever the output's ending says. That is how a
        // bitmap can be written under a name with no ending.
        EXPECT_TOOL_OK("convert " + input + " " + format + ":" + path(out));
        return path(out);
    }

    // Draws the file 1:1 on a fresh canvas of its size and answers the canvas.
    const QImage& drawAtSize(const std::string& file, int w, int h, int expect = 0, QColor under = Qt::white,
                             std::uint32_t rop = kRopSrcCopy) {
        // The reference returned below is to the newest canvas, so callers finish with it before
        // they draw again. The resolution passed is 0, which makes the picture fill the w x h box
        // and keeps the drawing 1:1 whatever density the file records.
        const Handle dc = canvas(w, h, under);
        EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, file.c_str(), 0, 0, 0, w, h, rop), expect) << file;
        // The flush comes before anyone reads the image, so that pending drawing has reached its
        // pixels.
        platform::gdi::flush(dc);
        return images.back();
    }

    // Pixels that differ from the raster (alpha, when there is one, blended over the background as
    // the engine blends it).
    static int differences(const QImage& img, const Raster& ref, QRgb background = qRgb(255, 255, 255)) {
        // The loops run over the raster, so the canvas must be at least as large. Canvas pixels
        // outside the raster are not looked at.
        int diff = 0;
        for (int y = 0; y < ref.height; ++y)
            for (int x = 0; x < ref.width; ++x) {
                const std::uint8_t* p = ref.at(x, y);
                int want[3] = {p[0], p[1], p[2]};
                const unsigned bg[3] = {static_cast<unsigned>(qRed(background)), static_cast<unsigned>(qGreen(background)),
                                        static_cast<unsigned>(qBlue(background))};
                if (ref.channels == 4 && p[3] != 255) {
                    for (int k = 0; k < 3; ++k) {
                        // Division by 255 with rounding, done in integers. Black at alpha 128 over
                        // white: 0 * 128 + 255 * 127 + 128 = 32513, then (32513 + 127) / 256 =
                        // 127. The largest sum, 255 * 255 + 128 = 65153, fits in 16 bits, so the
                        // mask cuts nothing off. The match is exact, so another rounding here
                        // would report differences.
                        const unsigned t = (static_cast<unsigned>(want[k]) * p[3] + bg[k] * (255u - p[3]) + 128u) & 0xFFFF;
                        want[k] = static_cast<int>((t + t / 256) / 256);
                    }
                }
                const QRgb got = img.pixel(x, y);
                if (qRed(got) != want[0] || qGreen(got) != want[1] || qBlue(got) != want[2]) ++diff;
            }
        return diff;
    }

    // Must be declared before dir, which refers to a string inside it: members are initialised in
    // the order of declaration.
    TempDir temp{"rpt_image_"};
    const std::string& dir = temp.str();
};

TEST_F(ImageTest, DecodedPixelsEqualImageMagicksForEveryLayout) {
    struct Case {
        const char* name;
        const char* options;
        const char* format;
        int channels;
    };
    // The channel count chooses the comparison. With 4, the expected colour is blended over white
    // by the file's alpha; with 3, alpha is left out, so the fourth byte of b32.bmp must not
    // change the colours drawn.
    const Case cases[] = {
        {"b1.bmp", "-type Palette -colors 2", "BMP3", 3},
        {"b4.bmp", "-type Palette -colors 16", "BMP3", 3},
        {"b8.bmp", "-type Palette -colors 200 -compress None", "BMP3", 3},
        {"b24.bmp", "-type TrueColor", "BMP3", 3},
        {"b32.bmp", "-alpha on -define bmp3:alpha=true", "BMP3", 3},
        {"rle8.bmp", "-type Palette -colors 200 -compress RLE", "BMP3", 3},
        {"v5.bmp", "-type TrueColor", "BMP", 3},
        {"pal.png", "-colors 16", "PNG8", 4},
        {"rgba.png", "-alpha set -channel A -fx 'i/w' +channel", "PNG32", 4},
        {"deep.png", "-depth 16", "PNG48", 3},
        {"t1.tif", "-type Bilevel", "TIFF", 3},
        {"tpal.tif", "-type Palette -colors 16 -compress LZW", "TIFF", 3},
        {"tgrey.tif", "-colorspace Gray -depth 8", "TIFF", 3},
        {"trgb.tif", "-type TrueColor -compress LZW", "TIFF", 3},
    };
    for (const Case& c : cases) {
        const std::string file = magickAs("src.png " + std::string(c.options), c.format, c.name);
        const Raster ref = magickPixels(file, c.channels);
        ASSERT_GT(ref.width, 0) << c.name;
        const QImage& img = drawAtSize(file, ref.width, ref.height);
        EXPECT_EQ(differences(img, ref), 0) << c.name;
    }
}

TEST_F(ImageTest, PngAlphaBlendsOverItsBackgroundColourOrWhite) {
    // Half-transparent black over white gives 127 by the blend.
    const std::string half = magickAs("-size 1x1 xc:'rgba(0,0,0,0.50196)'", "PNG32", "half.png");
    EXPECT_EQ(qRed(drawAtSize(half, 1, 1).pixel(0, 0)), 127);

    // With a bKGD chunk the alpha blends over its colour; the canvas under it does not show.
    const std::string bg = magickAs("src.png -alpha set -channel A -fx 'i/w' +channel -background 'rgb(10,200,30)'",
                                    "PNG32", "bg.png");
    // Makes sure ImageMagick really wrote the chunk; otherwise a mismatch below would be blamed on
    // the engine.
    ASSERT_NE(toolOutput("identify -verbose " + bg).find("bKGD"), std::string::npos);
    const Raster ref = magickPixels(bg, 4);
    // The red canvas would show through wherever the engine blended with what lies beneath instead
    // of the file's own colour.
    EXPECT_EQ(differences(drawAtSize(bg, ref.width, ref.height, 0, Qt::red), ref, qRgb(10, 200, 30)), 0);

    // A 2-bit grey picture with a bKGD chunk.
    const std::string grey = magickAs("-size 8x3 gradient:black-white -depth 2 -background 'rgb(85,85,85)' "
                                      "-define png:bit-depth=2 -define png:color-type=0",
                                      "PNG", "grey2.png");
    // The encoder could store another depth than the one asked for, so both the chunk and the
    // 2-bit samples are confirmed before the comparison counts.
    const std::string verbose = toolOutput("identify -verbose " + grey);
    ASSERT_NE(verbose.find("bKGD"), std::string::npos);
    ASSERT_NE(verbose.find("bit-depth-orig: 2"), std::string::npos);
    const Raster g = magickPixels(grey);
    EXPECT_EQ(differences(drawAtSize(grey, g.width, g.height), g), 0);
}

TEST_F(ImageTest, PaletteTransparencyGoesThroughTheMaskAndLeavesTheCanvas) {
    const std::string file = magickAs("src.png -alpha set -channel A -fx 'i<4?0:1' +channel -colors 8", "PNG8", "holes.png");
    const Raster ref = magickPixels(file, 4);
    ctx->platformId = kPlatformIdNt;
    const QImage& img = drawAtSize(file, ref.width, ref.height, 0, QColor(0, 0, 255));
    // Counted so that a file without transparent pixels can't pass: columns 0 to 3 are cleared,
    // which over 7 rows makes 28 holes.
    int holes = 0;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x) {
            const QRgb got = img.pixel(x, y);
            if (ref.at(x, y)[3] == 0) {
                ++holes;
                EXPECT_EQ(got, qRgb(0, 0, 255)) << x << "," << y;
            } else {
                EXPECT_EQ(got, qRgb(ref.at(x, y)[0], ref.at(x, y)[1], ref.at(x, y)[2])) << x << "," << y;
            }
        }
    EXPECT_EQ(holes, 4 * ref.height);
    // Without the mask (a system of the other family) the holes take the background, white.
    ctx->platformId = 1;
    // Pixel (0, 0) lies in the cleared columns, so it tells the two paths apart: blue with the
    // mask, white without it.
    const QImage& plain = drawAtSize(file, ref.width, ref.height, 0, QColor(0, 0, 255));
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(ImageTest, JpegsEqualDjpegAndCmykIsRefused) {
    struct Case {
        const char* name;
        const char* options;
    };
    // The densities use both units, per inch and per centimetre, and neither may change the drawn
    // size.
    const Case cases[] = {
        {"colour_dpi.jpg", "-quality 90 -density 150 -units PixelsPerInch"},
        {"colour_dpcm.jpg", "-quality 75 -density 118 -units PixelsPerCentimeter"},
        {"grey.jpg", "-colorspace Gray -quality 80"},
    };
    for (const Case& c : cases) {
        const std::string file = magickAs("src.png " + std::string(c.options), "JPEG", c.name);
        const Raster ref = djpegPixels(file);
        ASSERT_GT(ref.width, 0) << c.name;
        EXPECT_EQ(differences(drawAtSize(file, ref.width, ref.height), ref), 0) << c.name;
    }
    const std::string cmyk = magickAs("src.png -colorspace CMYK", "JPEG", "cmyk.jpg");
    drawAtSize(cmyk, 13, 7, kImageUndecodable);
}

TEST_F(ImageTest, KindByEndingThenSignature) {
    const std::string jpeg = magickAs("src.png", "JPEG", "photo.jpeg");
    // The upper-case ending checks that case does not matter; the bitmap below has no ending and
    // must be known by its first bytes.
    const std::string tif = magickAs("src.png -type TrueColor", "TIFF", "scan.TIF");
    const std::string bmp = magickAs("src.png -type TrueColor", "BMP3", "noending");
    for (const std::string& f : {jpeg, tif, bmp}) {
        const Raster ref = f == jpeg ? djpegPixels(f) : magickPixels(f);
        EXPECT_EQ(differences(drawAtSize(f, ref.width, ref.height), ref), 0) << f;
    }
    // Big-endian TIFF and a JPEG without "JFIF" are taken for metafiles, which they are not.
    const std::string mm = magickAs("src.png -define tiff:endian=msb", "TIFF", "bigendian");
    const std::string exif = magickAs("src.png", "JPEG", "nojfif");
    auto bytes = fileBytes(exif);
    ASSERT_GT(bytes.size(), 12u);
    // Byte 6 is the "J" of "JFIF", after the two markers and the segment length of 2 bytes each.
    bytes[6] = 'X';
    writeBytes(exif, bytes);
    writeBytes(path("short"), {'B', 'M', 0, 0});
    struct Case {
        std::string file;
        int code;
    };
    // An empty name and one of 257 characters answer with the same code as a file that does not
    // exist.
    for (const Case& c : {Case{mm, kImageUndecodable}, Case{exif, kImageUndecodable}, Case{path("short"), kImageUndecodable},
                          Case{path("missing.png"), kImageNoFile}, Case{"", kImageNoFile}, Case{std::string(257, 'a'), kImageNoFile}}) {
        const Handle dc = canvas(4, 4);
        EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, c.file.c_str(), 0, 0, 0, 4, 4, kRopSrcCopy), c.code) << c.file;
    }
    EXPECT_EQ(imageKindByEnding("a.jpeg"), ImageKind::Jpeg);
    // The last letters are compared without asking for a dot before them.
    EXPECT_EQ(imageKindByEnding("xdib"), ImageKind::Bmp);
    EXPECT_EQ(imageKindByEnding("a.tiff"), ImageKind::Tiff);
    EXPECT_EQ(imageKindByEnding("a.gif"), ImageKind::Unknown);
}

// The painted rectangle on a blue canvas.
QRect paintedArea(const QImage& img) {
    // Starts as a null rectangle, which the union ignores, and stays null if nothing was painted.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0, 0, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(ImageTest, FitRuleNaturalSizeFromTheCornerOrTheWholeBox) {
    const std::string red = magickAs("-size 300x150 xc:red -type TrueColor", "BMP3", "red.bmp");
    Handle dc = canvas(700, 400, QColor(0, 0, 255));
    // 300 x 150 pixels at 300 dpi on a 600-dpi device: 600 x 300 from the box corner, whatever the box.
    EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 600, red.c_str(), 300, 10, 20, 50, 50, kRopSrcCopy), 0);
    platform::gdi::flush(dc);
    EXPECT_EQ(paintedArea(images.back()), QRect(10, 20, 600, 300));
    // Resolution 0: the box.
    dc = canvas(700, 400, QColor(0, 0, 255));
    // The box is not in the picture's 2:1 proportion, so the exact 41 x 17 result shows that the
    // picture is stretched and its proportion not kept.
    EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 600, red.c_str(), 0, 5, 6, 41, 17, kRopSrcCopy), 0);
    platform::gdi::flush(dc);
    EXPECT_EQ(paintedArea(images.back()), QRect(5, 6, 41, 17));
    // 300 pixels * 600 / 300 dpi, at 50 percent, is 300 again; the 1 x 1 box plays no part.
    EXPECT_EQ(fitImage(300, 150, 50, 600, 300, 1, 1)->width, 300);
}

TEST_F(ImageTest, SrcAndLeavesTheFormUnderWhite) {
    const std::string file = magickAs("-size 4x1 xc:white -fill black -draw 'point 1,0'", "BMP3", "and.bmp");
    // The operation ANDs each channel with the canvas: white (255) keeps the 200 of green, black
    // clears it.
    const QImage& img = drawAtSize(file, 4, 1, 0, QColor(0, 200, 0), kRopSrcAnd);
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
}

TEST_F(ImageTest, DamagedBitmapsAndTiffsGiveTheirCodes) {
    const auto good = fileBytes(magickAs("src.png -type Palette -colors 200 -compress None", "BMP3", "good.bmp"));
    // 14 bytes of file header, 40 of info header and 256 colours of 4 bytes. The cuts below count
    // on this layout, and their iterators stay in range because of it.
    ASSERT_GT(good.size(), 54u + 1024u);
    // Works on a copy, so each case differs from the good file by its one change.
    auto with = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { storeLE<std::uint32_t>(b.data() + at, v); };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int code;
    };
    // The patched offsets are header fields: 2 the file size, 10 where the rows start, 18 the
    // width, 30 the compression. The first three cuts end just inside the file header, the info
    // header and the colour table.
    const Case cases[] = {
        {"file header short", {good.begin(), good.begin() + 13}, kImageUndecodable},
        {"info header short", {good.begin(), good.begin() + 50}, kImageBadInfoHeader},
        {"colour table short", {good.begin(), good.begin() + 54 + 1000}, kImageBadInfoHeader},
        {"rows offset beyond", with([&](auto& b) { put32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }), kImageBadOffset},
        {"size below offset", with([&](auto& b) { put32(b, 2, 20); }), kImageRowsUnreadable},
        {"rows cut", {good.begin(), good.end() - 8}, kImageRowsUnreadable},
        {"huge picture", with([&](auto& b) { put32(b, 18, 1u << 20); }), kImageNoMemory},
        {"bit fields", with([&](auto& b) { storeLE<std::uint32_t>(b.data() + 30, 3); }), kImageNotDrawn},
    };
    for (const Case& c : cases) {
        writeBytes(path("bad.bmp"), c.bytes);
        const Handle dc = canvas(13, 7);
        EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, path("bad.bmp").c_str(), 0, 0, 0, 13, 7, kRopSrcCopy), c.code)
            << c.what;
        if (c.bytes.size() >= 12) {
            // The same bytes from memory must give the same code as from the file.
            EXPECT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(c.bytes.size()), c.bytes.data(), 0,
                                            0, 0, 13, 7, kRopSrcCopy),
                      c.code)
                << c.what;
        }
    }
    // TIFF layouts that do not fit a DIB row are refused, from files and from memory.
    const std::string deep = magickAs("-size 13x7 gradient:red-blue -depth 16", "TIFF", "deep.tif");
    ASSERT_NE(toolOutput("identify -verbose " + deep).find("Depth: 16-bit"), std::string::npos);
    drawAtSize(deep, 13, 7, kImageUndecodable);
    const auto deepBytes = fileBytes(deep);
    const Handle dc = canvas(13, 7);
    EXPECT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(deepBytes.size()), deepBytes.data(), 0, 0,
                                    0, 13, 7, kRopSrcCopy),
              kImageUndecodable);
    auto cut = fileBytes(magickAs("src.png -type TrueColor -compress None", "TIFF", "cut.tif"));
    cut.resize(cut.size() / 2);
    EXPECT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(cut.size()), cut.data(), 0, 0, 0, 13, 7,
                                    kRopSrcCopy),
              kImageUndecodable);
}

TEST_F(ImageTest, ThreePixelRgbTiffRowsArePadded) {
    // Three RGB pixels take 9 bytes, while a DIB row takes 12. The green point ends the first row
    // and the blue one starts the last, so rows copied without padding would move them.
    const std::string file = magickAs("-size 3x4 xc:red -fill lime -draw 'point 2,0' -fill blue -draw 'point 0,3' -type TrueColor -depth 8",
                                      "TIFF", "three.tif");
    const Raster ref = magickPixels(file);
    EXPECT_EQ(differences(drawAtSize(file, 3, 4), ref), 0);
}

TEST_F(ImageTest, CheckImageFileSizesAndCodes) {
    struct Made {
        const char* name;
        const char* format;
    };
    for (const Made& m : {Made{"c.jpg", "JPEG"}, Made{"c.png", "PNG"}, Made{"c.tif", "TIFF"}, Made{"c.bmp", "BMP3"}}) {
        // The "!" forces 31 x 17 without keeping the proportion.
        const std::string f = magickAs("src.png -resize 31x17!", m.format, m.name);
        std::int32_t w = -1, h = -1;
        EXPECT_EQ(zevCheckImageFile(f.c_str(), &w, &h), 0) << m.name;
        int iw = 0, ih = 0;
        std::sscanf(toolOutput("identify -format '%w %h' " + f).c_str(), "%d %d", &iw, &ih);
        EXPECT_EQ(w, iw) << m.name;
        EXPECT_EQ(h, ih) << m.name;
    }
    writeBytes(path("text.bmp"), std::vector<std::uint8_t>(20, 'x'));
    writeBytes(path("tiny.bmp"), std::vector<std::uint8_t>(9, 'x'));
    writeBytes(path("fake.png"), std::vector<std::uint8_t>(20, 'x'));
    writeBytes(path("text.emf"), std::vector<std::uint8_t>(200, 'x'));
    struct Case {
        std::string file;
        int code;
    };
    // The code depends on the ending as well as the fault: a missing file is -1 as .bmp, -2 as
    // .jpg and -3 as .tif. The bitmap with the newer header is refused here with -5, although the
    // drawing test above paints one.
    const Case cases[] = {
        {path("nothing.emf"), -2},
        {path("text.emf"), -3},
        {magickAs("src.png -type TrueColor", "BMP", "v5.bmp"), -5},
        {path("text.bmp"), -3},
        {path("tiny.bmp"), -2},
        {path("missing.bmp"), -1},
        {path("missing.jpg"), -2},
        {path("fake.png"), -3},
        {path("missing.tif"), -3},
    };
    for (const Case& c : cases) {
        // Starting from 5 shows that a failed check sets both sizes to 0 and does not leave them
        // untouched.
        std::int32_t w = 5, h = 5;
        EXPECT_EQ(zevCheckImageFile(c.file.c_str(), &w, &h), c.code) << c.file;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    EXPECT_EQ(zevCheckImageFile(nullptr, nullptr, nullptr), -2);
}

}  // namespace
}  // namespace rpt::engine::render::testing
