// The built-in image fills: every table entry against Python's zlib and ImageMagick, packing and
// its failures, the palette colouring, tile sizes, the brushes painted on the platform's device,
// the sample export and the table source tools.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/fileio.h"
#include "engine/context_table.h"
#include "engine/render/backend.h"
#include "engine/render/colour.h"
#include "engine/render/fill.h"
#include "engine/render/texture.h"
#include "canvas_fixture.h"
#include "platform/gdi.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

namespace gdi = rpt::platform::gdi;
namespace fs = std::filesystem;

constexpr std::string_view kKey = "Q7mK2xR9vT4bW8";  // the table's key, to descramble for Python

// Lists the two-colour patterns first and the textures after them, both ranges with their last
// code included. The codes between the ranges have no entry and are left out.
std::vector<int> imageCodes() {
    std::vector<int> codes;
    for (int c = kFillFirstTwoColour; c <= kFillLastTwoColour; ++c) codes.push_back(c);
    for (int c = kFillFirstTexture; c <= kFillLastTexture; ++c) codes.push_back(c);
    return codes;
}

// Sizes the buffer by the length the table reports and expects the unpacker to return that same
// length. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value. Pass a code that has an entry, since the length is 0 for others.
std::vector<u8> unpacked(int fill) {
    const u8* data = nullptr;
    int packed = 0;
    const int length = m_intfunGetTextureData(fill, &data, &packed);
    std::vector<u8> out(static_cast<std::size_t>(length));
    EXPECT_EQ(m_intfunUnpackTexture(packed, data, length, out.data()), length) << fill;
    return out;
}

// The folder is named after the process id, so two of these alive at once in one process would
// share it, and the first to go would delete the other's files. Keep to one per test.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("render_texture_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // An empty name gives the folder itself with a trailing separator, which the tests use to hand
    // the folder to a command line.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and a tool
// started next reads it whole.
void writeFile(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Checks the unpacker against an independent one: for each code it writes the descrambled stream
// (.z) and our unpacked bytes (.ours), lets Python inflate the streams to .bmp and compares the
// two results byte for byte.
TEST(TextureTable, EveryEntryUnpacksAndIsTheBitmapPythonAndImageMagickRead) {
    TempDir dir;
    std::string files;
    for (int fill : imageCodes()) {
        const u8* data = nullptr;
        int packed = 0;
        const int length = m_intfunGetTextureData(fill, &data, &packed);
        // Codes below 300 are the 32 x 32 patterns and the rest the 80 x 80 textures, and each
        // group has one fixed file size.
        ASSERT_EQ(length, fill < 300 ? kPatternFileBytes : kTextureFileBytes) << fill;
        ASSERT_TRUE(data);
        ASSERT_GT(packed, 0);
        ASSERT_LT(packed, length) << fill;
        const std::vector<u8> image = unpacked(fill);
        ASSERT_EQ(image[0], 'B');
        ASSERT_EQ(image[1], 'M');
        // Descrambling keeps the length, so the packed length sizes this buffer too. What comes
        // out is a plain zlib stream that Python can open without knowing the key.
        std::vector<u8> stream(static_cast<std::size_t>(packed));
        ASSERT_EQ(m_intfunDescramble(data, stream.data(), packed, kKey), 0);
        writeFile(dir / (std::to_string(fill) + ".z"), stream);
        writeFile(dir / (std::to_string(fill) + ".ours"), image);
        // Gathers the codes as arguments, so that one Python run handles the whole table.
        files += " " + std::to_string(fill);
    }
    // Python inflates each descrambled stream to the same bytes.
    const std::string py = "import sys,zlib\n"
                           "for c in sys.argv[2:]:\n"
                           "    d = zlib.decompress(open(sys.argv[1]+'/'+c+'.z','rb').read())\n"
                           "    open(sys.argv[1]+'/'+c+'.bmp','wb').write(d)\n";
    writeFile(dir / "inflate.py", std::vector<u8>(py.begin(), py.end()));
    EXPECT_TOOL_OK("python3 " + (dir / "inflate.py") + " " + (dir / "") + files);
    for (int fill : imageCodes()) {
        const auto theirs = readWholeFile(dir / (std::to_string(fill) + ".bmp"), 1 << 20);
        ASSERT_TRUE(theirs) << fill;
        EXPECT_EQ(*theirs, *readWholeFile(dir / (std::to_string(fill) + ".ours"), 1 << 20)) << fill;
    }
    // ImageMagick reads them as 32 x 32 two-colour and 80 x 80 256-colour bitmaps.
    const std::string shapes = toolOutput("cd " + (dir / "") + " && identify -format '%m %w %h %z %k\\n' 201.bmp 248.bmp 301.bmp 340.bmp");
    std::istringstream lines(shapes);
    std::string line;
    // The last field, the number of colours found, is cut off before the comparison because it
    // depends on what a picture happens to use. It still shows in the failure message through the
    // full output.
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line.substr(0, line.rfind(' ')));
    EXPECT_EQ(got, (std::vector<std::string>{"BMP3 32 32 1", "BMP3 32 32 1", "BMP3 80 80 8", "BMP3 80 80 8"})) << shapes;
}

TEST(TextureTable, CodesWithoutAnEntryHaveNone) {
    // 200, 249, 300 and 341 lie directly outside the two ranges, 275 lies between them, and the
    // others are far from both.
    for (int fill : {0, 101, 200, 249, 275, 300, 341, -1, 32767}) {
        // Both outputs start with values other than null and 0, so the checks below prove that the
        // lookup resets them for an unknown code.
        const u8* data = reinterpret_cast<const u8*>(1);
        int packed = 9;
        EXPECT_EQ(m_intfunGetTextureData(fill, &data, &packed), 0) << fill;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(packed, 0);
    }
}

TEST(TexturePacking, RoundTripsAndRefusesBrokenInput) {
    // The fixed seed gives the same input on each run.
    std::mt19937 rng(7);
    std::vector<u8> input(3000);
    // Runs of 97 equal bytes make the input compressible, while a random byte at every 50th place
    // (60 in 3000) keeps it from being trivial.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<u8>(i % 50 == 0 ? rng() : i / 97);
    // The packed buffer needs no more than the input's size, because input that does not shrink is
    // refused.
    std::vector<u8> packed(input.size()), back(input.size());
    const int n = m_intfunPackTexture(static_cast<int>(input.size()), input.data(), packed.data());
    ASSERT_GT(n, 0);
    ASSERT_EQ(m_intfunUnpackTexture(n, packed.data(), static_cast<int>(back.size()), back.data()), 3000);
    EXPECT_EQ(back, input);
    // A caller's key round-trips too, and the keys differ in what they make.
    std::vector<u8> keyed(input.size());
    // The escape ends before the z, which is no hex digit, so the key is two bytes, the first
    // above 0x7F. The packed length must again be n, as the key changes the bytes and not their
    // number.
    ASSERT_EQ(m_intfunPackTextureKey(static_cast<int>(input.size()), input.data(), keyed.data(), "\xF0z"), n);
    EXPECT_NE(std::vector<u8>(keyed.begin(), keyed.begin() + n), std::vector<u8>(packed.begin(), packed.begin() + n));
    ASSERT_EQ(m_intfunUnpackTextureKey(n, keyed.data(), 3000, back.data(), "\xF0z"), 3000);
    EXPECT_EQ(back, input);

    // Room for less than the whole picture: nothing past it is written.
    std::vector<u8> small(2001, 0xEE);
    // The buffer has 2001 bytes but 2000 are announced, so the last one is a guard that must keep
    // its 0xEE.
    EXPECT_EQ(m_intfunUnpackTexture(n, packed.data(), 2000, small.data()), -17);
    EXPECT_EQ(small[2000], 0xEE);
    EXPECT_EQ(m_intfunUnpackTexture(n - 5, packed.data(), 3000, back.data()), -17);  // cut short
    std::vector<u8> flipped = packed;
    // One flipped bit in the middle of the stream must be reported with the same code as a stream
    // that is cut short.
    flipped[static_cast<std::size_t>(n / 2)] ^= 0x40;
    EXPECT_EQ(m_intfunUnpackTexture(n, flipped.data(), 3000, back.data()), -17);
    EXPECT_EQ(m_intfunUnpackTextureKey(n, packed.data(), 3000, back.data(), ""), -1);
    EXPECT_EQ(m_intfunDescramble(packed.data(), back.data(), 4, ""), -1);
    // Input that does not deflate into its own length is refused.
    std::vector<u8> noise(64);
    for (u8& b : noise) b = static_cast<u8>(rng());
    std::vector<u8> out(64);
    // 64 random bytes do not get smaller by deflating. The packer reports this as -2 and the bare
    // deflate step as -12, so callers of the two must not mix up the codes.
    EXPECT_EQ(m_intfunPackTexture(64, noise.data(), out.data()), -2);
    EXPECT_EQ(m_intfunDeflateData(64, noise.data(), out.data()), -12);
}

TEST(TexturePalette, PatternsTakeTheColoursAndTexturesShiftInHueLightnessAndSaturation) {
    std::array<u8, 8> two{};
    // Palette entries are stored as blue, green, red and a reserved byte, while a colour value
    // holds red in its low byte. 0x0000FF therefore becomes 0, 0, 255, 0. The last three arguments
    // are far from the neutral 50 to show that they leave a pattern alone.
    m_subColorTexturePalette(two.data(), 201, 0x0000FF, 0xFFFFFF, 99, 0, 7);
    EXPECT_EQ(two, (std::array<u8, 8>{0, 0, 255, 0, 255, 255, 255, 0}));

    std::vector<u8> table(1024);
    // The reserved byte gets 0x5A so that a recolouring that overwrites it is noticed.
    for (int i = 0; i < 256; ++i) table[4 * i] = static_cast<u8>(i), table[4 * i + 1] = static_cast<u8>(255 - i), table[4 * i + 2] = static_cast<u8>(i * 7), table[4 * i + 3] = 0x5A;
    const std::vector<u8> original = table;
    m_subColorTexturePalette(table.data(), 305, 0, 0, 50, 50, 50);
    EXPECT_EQ(table, original);  // no offset keeps every colour exactly
    m_subColorTexturePalette(table.data(), 305, 0, 0, 50, 40, 50);
    EXPECT_NE(table, original);
    EXPECT_EQ(table[3], 0x5A);  // the reserved byte is left

    // Hue 200 shifted by +50 (127 on the scale) wraps to 72.
    std::array<u8, 1024> one{};
    // A colour of hue exactly 200.
    int h = 0, l = 0, s = 0, rr = 0, gg = 0, bb = 0;
    // Both loops stop as soon as a colour matches, before another conversion runs, so l and s
    // still belong to that colour when the expected result is computed from them.
    bool found = false;
    for (int r = 0; r < 256 && !found; r += 5)
        for (int b = 0; b < 256 && !found; b += 5) {
            RGBtoHLS(r, 30, b, h, l, s);
            if (h == 200) rr = r, gg = 30, bb = b, found = true;
        }
    ASSERT_TRUE(found);
    one[0] = static_cast<u8>(bb), one[1] = static_cast<u8>(gg), one[2] = static_cast<u8>(rr);
    // The expected hue is 200 + 127 = 327, less 255 for the wrap, which is 72. Lightness and
    // saturation stay at the neutral 50, so l and s carry over unchanged.
    m_subColorTexturePalette(one.data(), 320, 0, 0, 100, 50, 50);
    int wr = 0, wg = 0, wb = 0;
    HLStoRGB(72, l, s, wr, wg, wb);
    EXPECT_EQ(one[2], wr);
    EXPECT_EQ(one[1], wg);
    EXPECT_EQ(one[0], wb);
    // Offsets above 100 count as 100.
    std::array<u8, 1024> big = one, hundred = one;
    // Both copies start from the palette already shifted above. That does not matter here, as the
    // two results are compared with each other.
    m_subColorTexturePalette(big.data(), 320, 0, 0, 250, 50, 50);
    m_subColorTexturePalette(hundred.data(), 320, 0, 0, 100, 50, 50);
    EXPECT_EQ(big, hundred);
}

TEST(TextureTiles, ScaleWithDpiAndZoom) {
    // The size is tile * dpi / 96 * zoom / 100: 80 at 600 dpi and 150 percent gives 80 * 6.25 *
    // 1.5 = 750. A zoom of 1 percent turns 32 into 0.32 and so 0, a negative dpi gives -1, and 80
    // * 12.5 * 100 = 100000 is reported as one above the largest tile.
    struct Case {
        int tile, dpi, zoom, want;
    } cases[] = {{32, 96, 100, 32}, {80, 96, 100, 80}, {32, 144, 100, 48}, {80, 144, 100, 120}, {80, 600, 150, 750},
                 {32, 96, 1, 0}, {32, -96, 100, -1}, {80, 1200, 10000, kMaxImageTile + 1}};
    for (const Case& c : cases) EXPECT_EQ(imageTileSize(c.tile, c.dpi, c.zoom), c.want) << c.dpi << " " << c.zoom;
}

class TextureDeviceTest : public CanvasFixture {
protected:
    // Paints a fill over a fresh green canvas, so pixels the brush misses stand out. Callers keep
    // the returned references across further calls and compare the pictures, so an earlier canvas
    // has to outlive later ones.
    const QImage& paintFill(int fill, int w, int h, int dpi, ColorRef fore, ColorRef back, u8 hue = 50, u8 light = 50, u8 sat = 50) {
        const Handle dc = canvas(w, h, Qt::green);
        std::array<u8, kExtBlockBytes> ext{};
        // 50 is the neutral setting for all three, so the defaults leave a texture's colours as
        // stored.
        ext[kExtTextureHue] = hue, ext[kExtTextureLightness] = light, ext[kExtTextureSaturation] = sat;
        return paint(dc, m_intfunCreateFillBrush(*ctx, dc, ext.data(), fill, fore, back, 0, 0, w - 1, h - 1, 0, dpi, 100),
                     0, 0, w - 1, h - 1);
    }
};

// The pixel of a bitmap file image (bottom-up rows) as an RGB value.
QRgb filePixel(const std::vector<u8>& file, int x, int y, ColorRef fore = 0, ColorRef back = 0) {
    // The header fields are read at their places in a bitmap file: width at 18, height at 22, bits
    // per pixel at 28 and, below, the start of the pixels at 10.
    const int w = loadLE<i32>(file.data() + 18), h = loadLE<i32>(file.data() + 22), bits = loadLE<i16>(file.data() + 28);
    // Rows are padded to a multiple of four bytes: 32 pixels of 1 bit take 4 bytes, 80 pixels of 8
    // bits take 80.
    const std::size_t stride = static_cast<std::size_t>((w * bits + 31) / 32 * 4);
    const u8* row = file.data() + loadLE<i32>(file.data() + 10) + stride * static_cast<std::size_t>(h - 1 - y);
    if (bits == 1) {
        // The leftmost pixel is the highest bit of its byte. The file's own palette is ignored
        // here and the caller's two colours are used instead.
        const ColorRef c = (row[x / 8] >> (7 - x % 8)) & 1 ? back : fore;
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, c >> 16);
    }
    // The palette follows the 14 and 40 bytes of headers, with four bytes an entry in the order
    // blue, green, red, reserved.
    const u8* e = file.data() + 54 + 4 * row[x];
    return qRgb(e[2], e[1], e[0]);
}

TEST_F(TextureDeviceTest, PatternsDrawTheirZerosInTheForeAndOnesInTheBackColour) {
    for (int fill : {201, 228, 246}) {
        const std::vector<u8> file = unpacked(fill);
        // 70 x 40 is larger than the 32 x 32 tile in both directions, so the comparison also
        // covers the seams and shows that the tiling starts at the canvas corner.
        const QImage& img = paintFill(fill, 70, 40, 96, 0x0000FF, 0xFFFFFF);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(img.pixel(x, y), filePixel(file, x % 32, y % 32, 0x0000FF, 0xFFFFFF)) << fill << " " << x << "," << y;
    }
}

TEST_F(TextureDeviceTest, TexturesKeepTheirColoursAndRepeatAtTheScaledTile) {
    const std::vector<u8> file = unpacked(317);
    const QImage& same = paintFill(317, 100, 90, 96, 0, 0);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(same.pixel(x, y), filePixel(file, x % 80, y % 80)) << x << "," << y;
    // At 144 dpi the tiles are 48 and 120 pixels.
    const QImage& pattern = paintFill(207, 100, 100, 144, 0, 0xFFFFFF);
    const QImage& texture = paintFill(303, 250, 130, 144, 0, 0);
    // The 40 pixel limit keeps the shifted positions inside the pictures: 39 + 48 = 87 of 100 and
    // 39 + 120 = 159 of 250.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(pattern.pixel(x, y), pattern.pixel(x + 48, y + 48)) << x << "," << y;
            ASSERT_EQ(texture.pixel(x, y), texture.pixel(x + 120, y)) << x << "," << y;
        }
    // A lighter texture: every pixel at least as light.
    const QImage& lighter = paintFill(317, 100, 90, 96, 0, 0, 50, 80, 50);
    // Every seventh pixel is sampled, and one grey level of slack allows for rounding in the
    // colour conversion.
    for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < 100; x += 7) EXPECT_GE(qGray(lighter.pixel(x, y)), qGray(same.pixel(x, y)) - 1);
}

TEST_F(TextureDeviceTest, TheSampleExportDrawsImageFillsAndRefusesCodesWithoutABrush) {
    const Handle dc = canvas(40, 30, Qt::green);
    gdi::selectObject(dc, gdi::getStockObject(gdi::kNullPen));
    // The context moves into the handle table here, so the rest of the test reaches it through
    // findContext and must take it out again at the end.
    const i32 handle = registerContext(std::move(ctx));
    ASSERT_GT(handle, 0);
    findContext(handle)->zoom = 100;
    EXPECT_EQ(drawPattern(handle, 0x0000FF, 0xFFFFFF, 0, 0, 0, dc, 201, 0, 0, 40, 30), 0);
    gdi::flush(dc);
    const std::vector<u8> file = unpacked(201);
    EXPECT_EQ(images.back().pixel(5, 5), filePixel(file, 5, 5, 0x0000FF, 0xFFFFFF));
    EXPECT_EQ(images.back().pixel(39, 29), qRgb(0, 255, 0));  // the null pen leaves the edge out
    // With a valid dpi, a code for which no brush can be made is an error, whether it lies below,
    // between or above the image ranges.
    for (int fill : {40, 100, 108, 260, 341}) EXPECT_EQ(drawPattern(handle, 0, 0, 0, 0, 0, dc, fill, 0, 0, 40, 30), -1) << fill;
    EXPECT_EQ(drawPattern(handle, 0, 0, 0, 0, 0, dc, 1, 0, 0, 40, 30), 0);
    // Code 40 was refused above but now returns 0: with a dpi of 0 the export gives up before the
    // missing brush counts as an error.
    findContext(handle)->dpi = 0;
    EXPECT_EQ(drawPattern(handle, 0, 0, 0, 0, 0, dc, 40, 0, 0, 40, 30), 0);  // nothing drawn
    EXPECT_EQ(drawPattern(-3, 0, 0, 0, 0, 0, dc, 1, 0, 0, 40, 30), -1);
    // Unregistering runs first, as the argument of the release, so the handle is out of the table
    // before the context is released.
    releaseContext(*unregisterContext(handle));
}

// Writes a table entry out as a bitmap, has the tools turn it into C source, then parses that
// source back and unpacks it, so the text form is proven to lose nothing.
TEST(TextureSource, ToolsWriteTheTableSourceOrNothing) {
    TempDir dir;
    const std::vector<u8> file = unpacked(305);
    writeFile(dir / "in.bmp", file);
    const std::string out = dir / "table.inc";
    ASSERT_EQ(makeBitmap(305, (dir / "in.bmp").c_str(), out.c_str()), 1);
    ASSERT_EQ(makeBitmapOld(9, (dir / "in.bmp").c_str(), out.c_str()), 1);  // appended
    std::ifstream in(out);
    std::string l1, l2, l3;
    std::getline(in, l1), std::getline(in, l2), std::getline(in, l3);
    // 7478 is the whole bitmap file: 54 bytes of headers, 1024 of palette and 80 * 80 = 6400
    // pixels.
    EXPECT_EQ(l2, "#define TEXTURELEN305\t7478");
    EXPECT_EQ(l3, "unsigned char texture305[]={");
    ASSERT_EQ(l1.rfind("#define TEXCMPLEN305\t", 0), 0u);
    // The packed length follows the tab in the first line and is checked below against the number
    // of bytes actually listed.
    const int packedLength = std::stoi(l1.substr(l1.find('\t') + 1));
    // The bytes read back unpack to the file.
    std::vector<u8> bytes;
    std::string line;
    // The blank line after the first table ends the loop and leaves the stream at the start of the
    // appended one. Lines without 0x, such as a closing brace, add no bytes.
    while (std::getline(in, line) && !line.empty()) {
        // At most 16 bytes stand on a line, five characters each for 0x, two digits and a comma,
        // with one character to spare.
        EXPECT_LE(line.size(), 16u * 5 + 1);
        for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
            bytes.push_back(static_cast<u8>(std::stoi(line.substr(at + 2, 2), nullptr, 16)));
    }
    ASSERT_EQ(static_cast<int>(bytes.size()), packedLength);
    std::vector<u8> back(file.size());
    // Unpacking without naming a key works because the tool scrambles with the same default key
    // that the built-in table uses.
    EXPECT_EQ(m_intfunUnpackTexture(packedLength, bytes.data(), static_cast<int>(back.size()), back.data()), 7478);
    EXPECT_EQ(back, file);
    std::getline(in, line);
    // The older tool's section opens directly with the unpacked length, where the newer one writes
    // the packed length first.
    EXPECT_EQ(line, "#define TEXTURELEN9\t7478");

    // Files that cannot be read or written: -1 and no file left.
    EXPECT_EQ(makeBitmap(1, (dir / "missing.bmp").c_str(), (dir / "x.inc").c_str()), -1);
    EXPECT_EQ(makeBitmapOld(1, (dir / "missing.bmp").c_str(), (dir / "x.inc").c_str()), -1);
    EXPECT_FALSE(fs::exists(dir / "x.inc"));
    // Here the input is readable but the output's folder does not exist, so the failure comes from
    // the writing side.
    EXPECT_EQ(makeBitmap(1, (dir / "in.bmp").c_str(), (dir / "no/such/folder.inc").c_str()), -1);
    EXPECT_EQ(makeBitmap(1, nullptr, out.c_str()), -1);
}

}  // namespace
}  // namespace rpt::engine::render::testing
