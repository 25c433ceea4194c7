// Enhanced metafiles written record by record here, played by the engine, and compared with
// emf2svg's reading of the same file rendered by rsvg-convert.
#include <QImage>
#include <algorithm>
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

// A metafile of 100 x 100 logical units on a 4-pixels-per-millimetre reference device.
class EmfWriter {
public:
    void record(std::uint32_t type, const std::vector<std::uint8_t>& payload) {
        put32(body_, type);
        put32(body_, static_cast<std::uint32_t>(8 + payload.size()));
        body_.insert(body_.end(), payload.begin(), payload.end());
    }
    template <typename... T>
    static std::vector<std::uint8_t> ints(T... v) {
        std::vector<std::uint8_t> out;
        (put32(out, static_cast<std::uint32_t>(v)), ...);
        return out;
    }
    static std::vector<std::uint8_t> shorts(std::initializer_list<int> v) {
        std::vector<std::uint8_t> out;
        for (int x : v) out.push_back(static_cast<std::uint8_t>(x)), out.push_back(static_cast<std::uint8_t>(x >> 8));
        return out;
    }
    static std::vector<std::uint8_t> floats(std::initializer_list<float> v) {
        std::vector<std::uint8_t> out;
        for (float f : v) {
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            put32(out, u);
        }
        return out;
    }
    static std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::vector<std::uint8_t> bytes(std::uint16_t handles = 8) const {
        std::vector<std::uint8_t> head;
        put32(head, 1);
        put32(head, 88);
        for (int v : {0, 0, 100, 100, 0, 0, 2500, 2500}) put32(head, static_cast<std::uint32_t>(v));
        put32(head, 0x464D4520);
        put32(head, 0x10000);
        put32(head, static_cast<std::uint32_t>(88 + body_.size() + 20));
        put32(head, 0);  // record count: not read
        head.push_back(static_cast<std::uint8_t>(handles));
        head.push_back(static_cast<std::uint8_t>(handles >> 8));
        head.push_back(0), head.push_back(0);
        for (int v : {0, 0, 0, 1000, 1000, 250, 250}) put32(head, static_cast<std::uint32_t>(v));
        std::vector<std::uint8_t> out = head;
        out.insert(out.end(), body_.begin(), body_.end());
        for (std::uint32_t v : {14u, 20u, 0u, 0u, 20u}) put32(out, v);  // end of file
        return out;
    }

private:
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> body_;
};

enum : std::uint32_t {
    kPolygon16 = 86, kPolyline = 4, kRectangle = 43, kEllipse = 42, kCreatePen = 38, kCreateBrush = 39, kSelect = 37,
    kDelete = 40, kMoveTo = 27, kLineTo = 54, kSaveDc = 33, kRestoreDc = 34, kSetWorld = 35, kStretchDib = 81,
    kTextOutW = 84, kSetTextColor = 24, kSetBkMode = 18, kPie = 47, kSetTextAlign = 22, kIntersectClip = 30,
    kRoundRect = 44, kSelectPalette = 48, kCreatePalette = 49, kRealizePalette = 52, kBeginPath = 59, kEndPath = 60,
    kCloseFigure = 61, kFillPath = 62, kStrokePath = 64, kSelectClipPath = 67, kSelectClipRgn = 75, kStretchBlt = 77,
    kSetDibToDevice = 80, kCreateFont = 82, kDibPatternBrush = 94, kExtCreatePen = 95, kCreateColourSpace = 99,
    kAlphaBlend = 114, kSetBkColor = 25, kExtTextOutA = 83, kSetPolyFillMode = 19, kExcludeClip = 29,
};

// A 2 x 2 24-bit DIB (bottom-up): yellow and cyan over magenta and black.
const std::vector<std::uint8_t> kDibInfo =
    EmfWriter::join({EmfWriter::ints(40, 2, 2), EmfWriter::shorts({1, 24}), EmfWriter::ints(0, 0, 0, 0, 0, 0)});
const std::vector<std::uint8_t> kDibBits = {0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0, 0,   // magenta, black
                                            0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0, 0};  // yellow, cyan

// The fixed fields of a record carrying the DIB, then the DIB; `fixed` holds the fields after the
// record's own type and size, and the offsets of the header and the bits are counted from the
// record's start.
template <typename MakeFixed>
std::vector<std::uint8_t> withDib(std::size_t fixedBytes, MakeFixed fixed) {
    const int offBmi = 8 + static_cast<int>(fixedBytes), offBits = offBmi + static_cast<int>(kDibInfo.size());
    auto out = fixed(offBmi, static_cast<int>(kDibInfo.size()), offBits, static_cast<int>(kDibBits.size()));
    out.insert(out.end(), kDibInfo.begin(), kDibInfo.end());
    out.insert(out.end(), kDibBits.begin(), kDibBits.end());
    return out;
}

std::vector<std::uint8_t> stretchDibRecord(int x, int y, int w, int h) {
    return withDib(72, [&](int offBmi, int cbBmi, int offBits, int cbBits) {
        return EmfWriter::ints(0, 0, 0, 0, x, y, 0, 0, 2, 2, offBmi, cbBmi, offBits, cbBits, 0, 0x00CC0020, w, h);
    });
}

// STRETCHBLT and ALPHABLEND share their layout: the destination, a raster operation (a blend
// function for ALPHABLEND), the source's corner, transform and colour, the DIB and the source size.
std::vector<std::uint8_t> bltRecord(int x, int y, int w, int h, std::uint32_t rop) {
    return withDib(100, [&](int offBmi, int cbBmi, int offBits, int cbBits) {
        return EmfWriter::join({EmfWriter::ints(0, 0, 0, 0, x, y, w, h, rop, 0, 0), EmfWriter::floats({1, 0, 0, 1, 0, 0}),
                                EmfWriter::ints(0, 0, offBmi, cbBmi, offBits, cbBits, 2, 2)});
    });
}

// LOGFONTW of a face at `height` (negative: the em).
std::vector<std::uint8_t> fontRecord(int index, int height, const char* face, std::uint8_t charSet = 0) {
    std::vector<std::uint8_t> font = EmfWriter::ints(index, height, 0, 0, 0, 400, charSet << 24, 0);
    std::vector<std::uint8_t> name(64, 0);
    for (int i = 0; face[i] && i < 31; ++i) name[2 * i] = static_cast<std::uint8_t>(face[i]);
    font.insert(font.end(), name.begin(), name.end());
    return font;
}

// The bounding box of the pixels of one colour; an empty QRect when there are none.
QRect boundsOf(const QImage& img, QRgb colour) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

// Lines, shapes, an unknown record, objects made, selected and deleted, and a world transform;
// with `full` also a bitmap and a shape after restoring the transform, which emf2svg draws
// differently (it smooths bitmaps and keeps a transform past its restore).
EmfWriter shapesMetafile(bool full = true) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kCreatePen, W::ints(1, 0, 1, 0, 0x0000FF));  // red, one pixel
    emf.record(kSelect, W::ints(1));
    emf.record(kCreateBrush, W::ints(2, 0, 0xFF0000, 0));  // blue
    emf.record(kSelect, W::ints(2));
    emf.record(kRectangle, W::ints(10, 10, 40, 30));
    emf.record(kEllipse, W::ints(50, 10, 90, 40));
    emf.record(kPolygon16, W::join({W::ints(0, 0, 0, 0, 3), W::shorts({10, 50, 40, 50, 25, 90})}));
    emf.record(200, W::ints(1, 2, 3, 4));  // a record nobody knows: passed over
    emf.record(kCreatePen, W::ints(3, 0, 1, 0, 0x008000));  // green
    emf.record(kSelect, W::ints(3));
    emf.record(kDelete, W::ints(1));
    emf.record(kPolyline, W::join({W::ints(0, 0, 0, 0, 3), W::ints(50, 95, 70, 55, 95, 95)}));
    emf.record(kMoveTo, W::ints(5, 97));
    emf.record(kLineTo, W::ints(45, 97));
    if (full) emf.record(kStretchDib, stretchDibRecord(60, 62, 20, 20));
    emf.record(kSaveDc, {});
    emf.record(kSelect, W::ints(0x80000008));  // the stock null pen: a turned outline scales apart
    emf.record(kSetWorld, W::floats({0.5f, 0, 0, 0.5f, 50, 50}));
    emf.record(kRectangle, W::ints(80, 0, 100, 20));  // 90..100, 50..60 on the page
    emf.record(kRestoreDc, W::ints(-1));
    if (full) emf.record(kRectangle, W::ints(44, 44, 48, 48));  // after the restore: untransformed again
    return emf;
}

// Pixels of `a` whose colour (within 64 per channel) no pixel of `b` within one pixel has; with
// `onlyPure`, only the pixels of `a` in one of the picture's own colours count (not the blends of
// antialiased edges).
int unmatched(const QImage& a, const QImage& b, bool onlyPure = false) {
    const QRgb pure[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0)};
    auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= 64 && std::abs(qGreen(p) - qGreen(q)) <= 64 && std::abs(qBlue(p) - qBlue(q)) <= 64;
    };
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (onlyPure && std::find(std::begin(pure), std::end(pure), a.pixel(x, y)) == std::end(pure)) continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && near(a.pixel(x, y), b.pixel(x + dx, y + dy));
            count += !found;
        }
    return count;
}

class EmfTest : public CanvasFixture {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    int drawData(const std::vector<std::uint8_t>& bytes, const QImage*& out) {
        const Handle dc = canvas(100, 100);
        const int rc = g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(bytes.size()), bytes.data(), 0, 0,
                                             0, 100, 100, kRopSrcCopy);
        platform::gdi::flush(dc);
        out = &images.back();
        return rc;
    }
    TempDir temp{"rpt_emf_"};
    const std::string& dir = temp.str();
};

TEST_F(EmfTest, PlaybackMatchesEmf2svgRenderedByRsvg) {
    const std::string emf = write("shapes.emf", shapesMetafile(false).bytes());
    Handle dc = canvas(100, 100);
    ASSERT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, emf.c_str(), 0, 0, 0, 100, 100, kRopSrcCopy), 0);
    platform::gdi::flush(dc);
    ASSERT_TRUE(images.back().save(QString::fromStdString(dir + "/ours.png")));
    EXPECT_TOOL_OK("emf2svg-conv -i '" + emf + "' -o '" + dir + "/ref.svg'");
    // Device coordinates name pixel centres, SVG coordinates pixel corners: the reference moves by
    // half a pixel so that one-pixel lines fall on whole pixels.
    EXPECT_TOOL_OK("sed -i 's|<g transform=\"translate(-0.0000, -0.0000)\">|<g transform=\"translate(0.5,0.5)\">|' '" + dir +
                   "/ref.svg'");
    EXPECT_TOOL_OK("rsvg-convert -w 100 -h 100 -b white '" + dir + "/ref.svg' -o '" + dir + "/ref.png'");
    QImage ref(QString::fromStdString(dir + "/ref.png"));
    ASSERT_EQ(ref.size(), QSize(100, 100));
    // Tolerance: the reference is antialiased and ours is not, so a pixel matches when the other
    // picture has a colour within a quarter of the range at most one pixel away. Every pixel of
    // the reference in one of the picture's colours is matched; of ours at most 40 are not: a
    // rectangle under a null pen leaves out its last row and column (19 pixels here), and a few
    // pixels of curved and slanted edges meet only blends.
    EXPECT_LE(unmatched(images.front(), ref), 40);
    EXPECT_EQ(unmatched(ref, images.front(), true), 0);
    // Inside each shape the colours are exact, and the full picture has its bitmap and the shape
    // after the restore.
    const std::string full = write("full.emf", shapesMetafile().bytes());
    dc = canvas(100, 100);
    ASSERT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, full.c_str(), 0, 0, 0, 100, 100, kRopSrcCopy), 0);
    platform::gdi::flush(dc);
    const QImage& img = images.back();
    EXPECT_EQ(img.pixel(46, 46), qRgb(0, 0, 255));      // after the restore
    EXPECT_EQ(img.pixel(25, 20), qRgb(0, 0, 255));      // rectangle fill
    EXPECT_EQ(img.pixel(70, 25), qRgb(0, 0, 255));      // ellipse fill
    EXPECT_EQ(img.pixel(25, 60), qRgb(0, 0, 255));      // triangle fill
    EXPECT_EQ(img.pixel(10, 20), qRgb(255, 0, 0));      // red outline
    EXPECT_EQ(img.pixel(20, 97), qRgb(0, 128, 0));      // green line
    EXPECT_EQ(img.pixel(95, 55), qRgb(0, 0, 255));      // the transformed rectangle
    EXPECT_EQ(img.pixel(65, 66), qRgb(255, 255, 0));    // bitmap top left: yellow
    EXPECT_EQ(img.pixel(75, 78), qRgb(0, 0, 0));        // bottom right: black
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(EmfTest, MetafileFillsTheBoxFromItsFrame) {
    // The same picture in a box twice as wide and half as high, moved.
    const std::vector<std::uint8_t> bytes = shapesMetafile().bytes();
    const Handle dc = canvas(300, 100);
    ASSERT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(bytes.size()), bytes.data(), 0, 50, 0, 200,
                                    50, kRopSrcCopy),
              0);
    platform::gdi::flush(dc);
    const QImage& img = images.back();
    EXPECT_EQ(img.pixel(50 + 50, 10), qRgb(0, 0, 255));   // rectangle centre (25, 20) -> (100, 10)
    EXPECT_EQ(img.pixel(50 + 20, 5), qRgb(255, 0, 0));    // its left edge (10, 10..30) -> x 70
    EXPECT_EQ(img.pixel(40, 10), qRgb(255, 255, 255));    // left of the box
}

TEST_F(EmfTest, PieFromItsBoxAndRadialsUprightAndTurned) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kCreateBrush, W::ints(1, 0, 0xFF0000, 0));
    emf.record(kSelect, W::ints(1));
    // The quarter from the right radial counter-clockwise to the top one.
    emf.record(kPie, W::ints(10, 10, 90, 90, 90, 50, 50, 10));
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), 0);
    EXPECT_EQ(img->pixel(70, 30), qRgb(0, 0, 255));      // inside the quarter
    EXPECT_EQ(img->pixel(30, 70), qRgb(255, 255, 255));  // the opposite quarter stays empty
    EXPECT_EQ(img->pixel(30, 30), qRgb(255, 255, 255));

    // The same pie turned a quarter clockwise on the page, (x, y) to (100 - y, x): its quarter
    // lies bottom right, and its straight sides run from the centre right and down.
    EmfWriter turned;
    turned.record(kCreateBrush, W::ints(1, 0, 0xFF0000, 0));
    turned.record(kSelect, W::ints(1));
    turned.record(kSetWorld, W::floats({0, 1, -1, 0, 100, 0}));
    turned.record(kPie, W::ints(10, 10, 90, 90, 90, 50, 50, 10));
    ASSERT_EQ(drawData(turned.bytes(), img), 0);
    EXPECT_EQ(img->pixel(70, 70), qRgb(0, 0, 255));
    EXPECT_EQ(img->pixel(85, 52), qRgb(0, 0, 255));
    EXPECT_EQ(img->pixel(70, 30), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(30, 70), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(30, 30), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(50, 88), qRgb(0, 0, 0));        // the black outline on the arc
}

TEST_F(EmfTest, TextIsDrawnInTheTextColour) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kSetTextColor, W::ints(0x0000FF));
    emf.record(kSetBkMode, W::ints(1));
    emf.record(kCreateFont, fontRecord(1, -40, "Arial"));
    emf.record(kSelect, W::ints(1));
    const std::vector<std::uint8_t> text = W::join(
        {W::ints(0, 0, 100, 100, 1), W::floats({1, 1}), W::ints(10, 20, 2, 76, 0, 0, 0, 100, 100, 0), W::shorts({'H', 'I'})});
    emf.record(kTextOutW, text);
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), 0);
    int red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (img->pixel(x, y) == qRgb(255, 0, 0)) {
                ++red;
                EXPECT_GE(x, 10);
                EXPECT_GE(y, 20);
            }
    EXPECT_GT(red, 40);
}

TEST_F(EmfTest, ObjectsOfEveryKindAreMadeSelectedAndDeleted) {
    using W = EmfWriter;
    EmfWriter emf;
    // A palette and a colour space: kept as objects, selected, realised and deleted, never drawn.
    emf.record(kCreatePalette, W::join({W::ints(3), W::shorts({0x300, 2}), W::ints(0x0000FF, 0x00FF00)}));
    emf.record(kSelectPalette, W::ints(3));
    emf.record(kRealizePalette, {});
    emf.record(kSelectPalette, W::ints(0x8000000F));  // the default palette
    emf.record(kDelete, W::ints(3));
    emf.record(kCreateColourSpace, W::join({W::ints(4), std::vector<std::uint8_t>(328, 0)}));
    emf.record(kSelect, W::ints(4));
    emf.record(kDelete, W::ints(4));
    // A geometric pen 6 wide with flat ends: a thick red bar.
    emf.record(kExtCreatePen, W::ints(1, 0, 0, 0, 0, 0x10000 | 0x200, 6, 0, 0x0000FF, 0, 0));
    emf.record(kSelect, W::ints(1));
    emf.record(kPolyline, W::join({W::ints(0, 0, 0, 0, 2), W::ints(10, 10, 90, 10)}));
    // A user-styled cosmetic pen draws dashes: some pixels of its line are left white.
    emf.record(kExtCreatePen, W::ints(5, 0, 0, 0, 0, 7, 1, 0, 0x008000, 0, 2, 4, 4));
    emf.record(kSelect, W::ints(5));
    emf.record(kPolyline, W::join({W::ints(0, 0, 0, 0, 2), W::ints(10, 25, 90, 25)}));
    emf.record(kSelect, W::ints(0x80000008));  // the null pen
    // A DIB pattern brush repeats the 2 x 2 picture.
    emf.record(kDibPatternBrush, withDib(24, [](int offBmi, int cbBmi, int offBits, int cbBits) {
                   return W::ints(2, 0, offBmi, cbBmi, offBits, cbBits);
               }));
    emf.record(kSelect, W::ints(2));
    emf.record(kRectangle, W::ints(10, 40, 41, 71));
    // A hatched brush: horizontal blue lines 8 pixels apart over white.
    emf.record(kCreateBrush, W::ints(6, 2, 0xFF0000, 0));
    emf.record(kSelect, W::ints(6));
    emf.record(kDelete, W::ints(2));
    emf.record(kRectangle, W::ints(50, 40, 91, 71));
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn);
    for (int y : {8, 10, 12}) EXPECT_EQ(img->pixel(50, y), qRgb(255, 0, 0)) << y;
    EXPECT_EQ(img->pixel(50, 15), qRgb(255, 255, 255));
    int green = 0;
    for (int x = 10; x < 90; ++x) green += img->pixel(x, 25) == qRgb(0, 128, 0);
    EXPECT_GT(green, 20);
    EXPECT_LT(green, 70);
    // The pattern: every 2 x 2 block holds the picture's four colours, the same block repeating.
    const QRgb block[4] = {img->pixel(20, 50), img->pixel(21, 50), img->pixel(20, 51), img->pixel(21, 51)};
    std::vector<QRgb> sorted(std::begin(block), std::end(block));
    std::sort(sorted.begin(), sorted.end());
    std::vector<QRgb> want = {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 0)};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
    EXPECT_EQ(img->pixel(24, 54), block[0]);
    EXPECT_EQ(img->pixel(27, 57), block[3]);
    int blueRows = 0, whiteRows = 0;
    for (int y = 41; y < 70; ++y) {
        const QRgb p = img->pixel(70, y);
        blueRows += p == qRgb(0, 0, 255);
        whiteRows += p == qRgb(255, 255, 255);
    }
    EXPECT_GE(blueRows, 3);
    EXPECT_LE(blueRows, 5);
    EXPECT_EQ(blueRows + whiteRows, 29);
}

TEST_F(EmfTest, RoundedBoxesAndPathsAreFilledStrokedAndClosed) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kCreatePen, W::ints(1, 0, 1, 0, 0x0000FF));  // red
    emf.record(kSelect, W::ints(1));
    emf.record(kCreateBrush, W::ints(2, 0, 0xFF0000, 0));  // blue
    emf.record(kSelect, W::ints(2));
    emf.record(kRoundRect, W::ints(10, 10, 50, 50, 20, 20));
    // A closed figure of lines as a path, then painted by `paint`.
    auto closedPath = [&](std::initializer_list<std::pair<int, int>> points, std::uint32_t paint) {
        emf.record(kBeginPath, {});
        for (auto it = points.begin(); it != points.end(); ++it)
            emf.record(it == points.begin() ? kMoveTo : kLineTo, W::ints(it->first, it->second));
        emf.record(kCloseFigure, {});
        emf.record(kEndPath, {});
        emf.record(paint, W::ints(0, 0, 0, 0));
    };
    closedPath({{60, 10}, {90, 10}, {90, 40}, {60, 40}}, kFillPath);  // a filled path has no outline
    // A stroked path is not filled; its closed figure is outlined back to the start.
    closedPath({{10, 60}, {50, 60}, {10, 95}}, kStrokePath);
    // A path selected as the clip bounds what follows.
    emf.record(kBeginPath, {});
    emf.record(kRectangle, W::ints(60, 60, 80, 80));
    emf.record(kEndPath, {});
    emf.record(kSelectClipPath, W::ints(5));
    emf.record(kSelect, W::ints(0x80000008));
    emf.record(kRectangle, W::ints(55, 55, 100, 100));
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn);
    EXPECT_EQ(img->pixel(30, 30), qRgb(0, 0, 255));     // inside the rounded box
    EXPECT_EQ(img->pixel(30, 10), qRgb(255, 0, 0));     // its straight top edge
    EXPECT_EQ(img->pixel(12, 12), qRgb(255, 255, 255)); // a corner left out
    EXPECT_EQ(img->pixel(75, 25), qRgb(0, 0, 255));     // the filled path
    EXPECT_EQ(boundsOf(*img, qRgb(255, 0, 0)).right(), 50);  // no red but the box's outline and the stroke
    EXPECT_EQ(img->pixel(30, 60), qRgb(255, 0, 0));     // the stroked path
    EXPECT_EQ(img->pixel(10, 80), qRgb(255, 0, 0));     // its closing side
    EXPECT_EQ(img->pixel(18, 70), qRgb(255, 255, 255)); // not filled
    EXPECT_EQ(boundsOf(*img, qRgb(0, 0, 255)).bottom(), 79);  // the clipped rectangle stops at the clip
    EXPECT_EQ(img->pixel(70, 70), qRgb(0, 0, 255));
    EXPECT_EQ(img->pixel(90, 90), qRgb(255, 255, 255));
}

TEST_F(EmfTest, TheFillModeDecidesWhereAnOutlineOverlapsItself) {
    using W = EmfWriter;
    // A five-pointed star drawn in one stroke: its middle is inside twice.
    const auto star = W::join({W::ints(0, 0, 0, 0, 5), W::shorts({50, 5, 76, 85, 8, 35, 92, 35, 24, 85})});
    for (const int mode : {1, 2}) {
        EmfWriter emf;
        emf.record(kCreateBrush, W::ints(1, 0, 0xFF0000, 0));
        emf.record(kSelect, W::ints(1));
        emf.record(kSetPolyFillMode, W::ints(mode));
        emf.record(kPolygon16, star);
        // The same star as a path, at half the size in the lower half.
        emf.record(kSetWorld, W::floats({0.5f, 0, 0, 0.5f, 25, 55}));
        emf.record(kBeginPath, {});
        emf.record(kPolygon16, star);
        emf.record(kEndPath, {});
        emf.record(kFillPath, W::ints(0, 0, 0, 0));
        const QImage* img = nullptr;
        ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn);
        const QRgb middle = mode == 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
        EXPECT_EQ(img->pixel(50, 50), middle) << "polygon, mode " << mode;
        EXPECT_EQ(img->pixel(50, 80), middle) << "path, mode " << mode;
        EXPECT_EQ(img->pixel(50, 15), qRgb(0, 0, 255)) << "a point of the star, mode " << mode;
    }
}

TEST_F(EmfTest, ClipsComeBackWithTheSavedStateAndTheCallersClipStays) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kCreateBrush, W::ints(1, 0, 0xFF0000, 0));  // blue
    emf.record(kSelect, W::ints(1));
    emf.record(kSelect, W::ints(0x80000008));
    emf.record(kSaveDc, {});
    emf.record(kIntersectClip, W::ints(20, 20, 40, 40));
    emf.record(kRectangle, W::ints(0, 0, 101, 50));
    emf.record(kRestoreDc, W::ints(-1));
    // A region of one rectangle, in the reference device's pixels (here the box's).
    emf.record(kSelectClipRgn, W::ints(48, 5, 32, 1, 1, 16, 0, 60, 30, 80, 0, 60, 30, 80));
    emf.record(kRectangle, W::ints(0, 55, 101, 85));
    emf.record(kSelectClipRgn, W::ints(0, 5));  // no clip again
    emf.record(kExcludeClip, W::ints(-10, -10, 20, 110));  // a strip down the left of the box left out
    emf.record(kRectangle, W::ints(0, 90, 101, 101));
    const std::vector<std::uint8_t> bytes = emf.bytes();
    const Handle dc = canvas(100, 100);
    const Rect callers{0, 0, 70, 100};
    g_intfunSelectClipRect(*ctx, dc, &callers);
    ASSERT_EQ(g_intfunDrawImageData(*ctx, dc, 100, 96, static_cast<std::int64_t>(bytes.size()), bytes.data(), 0, 0, 0,
                                    100, 100, kRopSrcCopy),
              kImageDrawn);
    platform::gdi::Rect after;
    ASSERT_TRUE(platform::gdi::getClipRect(dc, &after));
    EXPECT_EQ(after.right, 70);
    platform::gdi::flush(dc);
    const QImage& img = images.back();
    EXPECT_EQ(boundsOf(img.copy(0, 0, 100, 50), qRgb(0, 0, 255)), QRect(20, 20, 20, 20));
    EXPECT_EQ(boundsOf(img.copy(0, 50, 100, 38), qRgb(0, 0, 255)), QRect(0, 10, 30, 20));
    EXPECT_EQ(boundsOf(img.copy(0, 88, 100, 12), qRgb(0, 0, 255)), QRect(20, 2, 50, 10));  // within the caller's clip
}

TEST_F(EmfTest, TextIsPlacedByItsAlignmentAndSpacing) {
    using W = EmfWriter;
    // "HH" in a 30-pixel em at the reference point (x, 50). An H stands about 2 pixels inside its
    // advance on either side and 22 pixels high on the baseline, which lies 27 pixels below the
    // cell's top and 6 above its bottom. Spaced, the second H stands 30 units after the first, so
    // the pair advances 60.
    struct Case {
        const char* what;
        std::uint32_t align;
        bool spaced;
        int x;
        int left, right, top, bottom;  // the ink's edges (right and bottom past the last pixel), within 2 pixels
    };
    const Case cases[] = {
        // A top-aligned line's baseline lies em x ascent / (ascent + descent) below its top: 24.3 px for
        // Liberation Sans at an em of 30.
        {"top left", 0, false, 50, 52, -1, 55, 74},
        {"baseline centre", 24 | 6, false, 50, -1, -1, 28, 50},
        {"bottom right", 8 | 2, false, 50, -1, 48, 22, 44},
        {"baseline right, spaced", 24 | 2, true, 90, 32, 80, 28, 50},
    };
    for (const Case& c : cases) {
        EmfWriter emf;
        emf.record(kSetTextColor, W::ints(0x0000FF));
        emf.record(kSetBkMode, W::ints(1));
        emf.record(kSetTextAlign, W::ints(c.align));
        emf.record(kCreateFont, fontRecord(1, -30, "Liberation Sans"));
        emf.record(kSelect, W::ints(1));
        const int offDx = c.spaced ? 76 + 4 : 0;  // after the string
        emf.record(kTextOutW, W::join({W::ints(0, 0, 100, 100, 1), W::floats({1, 1}),
                                       W::ints(c.x, 50, 2, 76, 0, 0, 0, 100, 100, offDx), W::shorts({'H', 'H'}),
                                       c.spaced ? W::ints(30, 30) : std::vector<std::uint8_t>{}}));
        const QImage* img = nullptr;
        ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn) << c.what;
        const QRect ink = boundsOf(*img, qRgb(255, 0, 0));
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        if (c.left >= 0) {
            EXPECT_NEAR(ink.left(), c.left, 2) << c.what;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(ink.right() + 1, c.right, 2) << c.what;
        }
        EXPECT_NEAR(ink.top(), c.top, 2) << c.what;
        EXPECT_NEAR(ink.bottom() + 1, c.bottom, 2) << c.what;
        if (c.align == (24 | 6)) {
            EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, 50, 1.5) << c.what;
        }
        if (c.spaced) {
            int gap = 0;  // the empty columns between the two letters
            for (int x = ink.left(); x <= ink.right(); ++x) {
                bool any = false;
                for (int y = ink.top(); y <= ink.bottom() && !any; ++y) any = img->pixel(x, y) == qRgb(255, 0, 0);
                gap += !any;
            }
            EXPECT_GE(gap, 8) << c.what;
        }
    }
}

TEST_F(EmfTest, TextFillsAndClipsToItsBoxReadsShiftJisUnderAJapaneseFontAndOutlinesInAPath) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kSetTextColor, W::ints(0x0000FF));
    emf.record(kSetBkColor, W::ints(0x00FF00));
    emf.record(kSetBkMode, W::ints(1));
    emf.record(kCreateFont, fontRecord(1, -30, "Liberation Sans"));
    emf.record(kSelect, W::ints(1));
    // Opaque and clipped to the box (10, 10)-(40, 40): the box green, the H's cut at its edge.
    emf.record(kTextOutW, W::join({W::ints(0, 0, 100, 100, 1), W::floats({1, 1}),
                                   W::ints(10, 10, 4, 76, 2 | 4, 10, 10, 40, 40, 0), W::shorts({'H', 'H', 'H', 'H'})}));
    // Shift-JIS "日本" under a Japanese font: two characters an em wide each.
    emf.record(kCreateFont, fontRecord(2, -30, "IPAGothic", 128));
    emf.record(kSelect, W::ints(2));
    emf.record(kExtTextOutA, W::join({W::ints(0, 0, 100, 100, 1), W::floats({1, 1}),
                                      W::ints(10, 60, 4, 76, 0, 0, 0, 0, 0, 0), {0x93, 0xFA, 0x96, 0x7B}}));
    // An escapement of many turns is taken within one turn (and must not overflow on the way).
    std::vector<std::uint8_t> spun = fontRecord(4, -10, "Liberation Sans");
    storeLE<std::int32_t>(spun.data() + 12, INT32_MIN);
    emf.record(kCreateFont, spun);
    emf.record(kSelect, W::ints(4));
    emf.record(kSetTextColor, W::ints(0x808080));  // apart from the red checked below
    emf.record(kTextOutW, W::join({W::ints(0, 0, 100, 100, 1), W::floats({1, 1}),
                                   W::ints(5, 95, 1, 76, 0, 0, 0, 0, 0, 0), W::shorts({'x', 0})}));
    // Text inside a path is its outlines, filled with the brush.
    emf.record(kSelect, W::ints(1));
    emf.record(kCreateBrush, W::ints(3, 0, 0xFF0000, 0));
    emf.record(kSelect, W::ints(3));
    emf.record(kBeginPath, {});
    emf.record(kTextOutW, W::join({W::ints(0, 0, 100, 100, 1), W::floats({1, 1}),
                                   W::ints(60, 10, 1, 76, 0, 0, 0, 0, 0, 0), W::shorts({'H', 0})}));
    emf.record(kEndPath, {});
    emf.record(kFillPath, W::ints(0, 0, 0, 0));
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn);
    const QImage outlined = img->copy(50, 0, 50, 50);
    EXPECT_GT(boundsOf(outlined, qRgb(0, 0, 255)).height(), 18);
    EXPECT_TRUE(boundsOf(outlined, qRgb(255, 0, 0)).isEmpty());
    EXPECT_EQ(img->pixel(11, 38), qRgb(0, 255, 0));
    EXPECT_EQ(img->pixel(41, 38), qRgb(255, 255, 255));
    const QRect clipped = boundsOf(img->copy(0, 0, 100, 50), qRgb(255, 0, 0));
    EXPECT_EQ(clipped.right(), 39);
    const QRect japanese = boundsOf(img->copy(0, 50, 100, 50), qRgb(255, 0, 0));
    EXPECT_GE(japanese.width(), 48);
    EXPECT_LE(japanese.width(), 62);
    EXPECT_GE(japanese.height(), 20);
}

TEST_F(EmfTest, StretchedDeviceAndOpaqueBlendedPicturesAreDrawn) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kStretchBlt, bltRecord(0, 0, 20, 20, 0x00CC0020));
    emf.record(kSetDibToDevice, withDib(68, [](int offBmi, int cbBmi, int offBits, int cbBits) {
                   return W::ints(0, 0, 0, 0, 30, 0, 0, 0, 2, 2, offBmi, cbBmi, offBits, cbBits, 0, 0, 2);
               }));
    emf.record(kAlphaBlend, bltRecord(40, 0, 20, 20, 0x00FF0000));  // constant alpha 255
    emf.record(kAlphaBlend, bltRecord(70, 0, 20, 20, 0x01FF0000));  // per-pixel alpha of a 24-bit picture: none
    // A 32-bit picture with its own premultiplied alpha, top-down: opaque red and clear over
    // green at 200 and blue at 50. The pixels at least half opaque are drawn in full colour.
    const auto info32 = W::join({W::ints(40, 2, -2), W::shorts({1, 32}), W::ints(0, 0, 0, 0, 0, 0)});
    const std::vector<std::uint8_t> bits32 = {0, 0, 255, 255, 0, 0, 0, 0, 0, 200, 0, 200, 50, 0, 0, 50};
    const int offBits32 = 108 + static_cast<int>(info32.size());
    emf.record(kAlphaBlend, W::join({W::ints(0, 0, 0, 0, 0, 40, 20, 20, 0x01FF0000, 0, 0), W::floats({1, 0, 0, 1, 0, 0}),
                                     W::ints(0, 0, 108, info32.size(), offBits32, bits32.size(), 2, 2), info32, bits32}));
    const QImage* img = nullptr;
    ASSERT_EQ(drawData(emf.bytes(), img), kImageDrawn);
    EXPECT_EQ(img->pixel(5, 5), qRgb(255, 255, 0));
    EXPECT_EQ(img->pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(img->pixel(30, 0), qRgb(255, 255, 0));
    EXPECT_EQ(img->pixel(31, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img->pixel(32, 2), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(45, 5), qRgb(255, 255, 0));
    EXPECT_EQ(img->pixel(75, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(5, 45), qRgb(255, 0, 0));
    EXPECT_EQ(img->pixel(15, 45), qRgb(255, 255, 255));
    EXPECT_EQ(img->pixel(5, 55), qRgb(0, 255, 0));
    EXPECT_EQ(img->pixel(15, 55), qRgb(255, 255, 255));
}

TEST_F(EmfTest, CheckImageFileAnswersTheFrameSize) {
    const std::string good = write("frame.emf", shapesMetafile().bytes());
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(zevCheckImageFile(good.c_str(), &w, &h), 0);
    EXPECT_EQ(w, 94);  // 25 mm at 96 dpi
    EXPECT_EQ(h, 94);
    auto bytes = shapesMetafile().bytes();
    storeLE<std::int32_t>(bytes.data() + 32, 5080);  // the frame's right edge at 2 inches
    const std::string wide = write("wide.emf", bytes);
    EXPECT_EQ(zevCheckImageFile(wide.c_str(), &w, &h), 0);
    EXPECT_EQ(w, 192);
    storeLE<std::uint32_t>(bytes.data() + 40, 0);  // no signature
    const std::string bad = write("bad.emf", bytes);
    EXPECT_EQ(zevCheckImageFile(bad.c_str(), &w, &h), -3);
    EXPECT_EQ(w, 0);
}

TEST_F(EmfTest, DamagedMetafilesAreRefusedAndDrawNothing) {
    using W = EmfWriter;
    const std::vector<std::uint8_t> good = shapesMetafile().bytes();
    auto with = [&](std::size_t at, std::uint32_t v) {
        auto b = good;
        storeLE<std::uint32_t>(b.data() + at, v);
        return b;
    };
    auto after = [&](std::uint32_t type, const std::vector<std::uint8_t>& payload) {
        EmfWriter emf = shapesMetafile();
        emf.record(type, payload);
        return emf.bytes();
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"no signature", with(40, 0x12345678)},
        {"header cut", {good.begin(), good.begin() + 60}},
        {"first record no header", with(0, 2)},
        {"record size beyond the data", with(88 + 4, 0x10000)},
        {"record size not a multiple of 4", with(88 + 4, 30)},
        {"record size below 8", with(88 + 4, 4)},
        {"no object handles", with(56, 0)},
        {"point count beyond the record", after(kPolygon16, W::join({W::ints(0, 0, 0, 0, 1000), W::shorts({1, 2})}))},
        {"object index beyond the table", after(kCreatePen, W::ints(9, 0, 1, 0, 0))},
        {"selecting an object never made", after(kSelect, W::ints(5))},
        {"bitmap bits beyond the record", [&] {
             auto rec = stretchDibRecord(0, 0, 10, 10);
             storeLE<std::uint32_t>(rec.data() + 52, 4000);  // the bits' length (record offset 60)
             return after(kStretchDib, rec);
         }()},
        {"pen style entries beyond the record", after(kExtCreatePen, W::ints(5, 0, 0, 0, 0, 7, 1, 0, 0, 0, 1000, 4))},
        {"pattern brush bits beyond the record", after(kDibPatternBrush, W::join({W::ints(5, 0, 32, 40, 72, 4000), kDibInfo}))},
        {"palette entries beyond the record", after(kCreatePalette, W::join({W::ints(5), W::shorts({0x300, 50}), W::ints(0)}))},
        {"region rectangles beyond the data", after(kSelectClipRgn, W::ints(48, 5, 32, 1, 9, 144, 0, 0, 9, 9, 0, 0, 9, 9))},
        {"a pen selected as a palette", after(kSelectPalette, W::ints(3))},
        {"text beyond the record", after(kTextOutW, W::join({W::ints(0, 0, 0, 0, 1), W::floats({1, 1}),
                                                             W::ints(0, 0, 500, 76, 0, 0, 0, 0, 0, 0)}))},
    };
    for (const Case& c : cases) {
        const QImage* img = nullptr;
        EXPECT_EQ(drawData(c.bytes, img), kImageNoFile) << c.what;
        int ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) ink += img->pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(ink, 0) << c.what;
        const std::string file = write("bad.emf", c.bytes);
        const Handle dc = canvas(10, 10);
        EXPECT_EQ(g_intfunDrawImageFile(*ctx, dc, 100, 96, file.c_str(), 0, 0, 0, 10, 10, kRopSrcCopy), kImageUndecodable)
            << c.what;
    }
}

}  // namespace
}  // namespace rpt::engine::render::testing
