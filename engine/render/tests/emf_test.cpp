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
    kTextOutW = 84, kSetTextColor = 24, kSetBkMode = 18, kPie = 47,
};

// A 2 x 2 24-bit DIB (bottom-up): yellow and cyan over magenta and black.
std::vector<std::uint8_t> stretchDibRecord(int x, int y, int w, int h) {
    using W = EmfWriter;
    const auto info = W::join({W::ints(40, 2, 2), W::shorts({1, 24}), W::ints(0, 0, 0, 0, 0, 0)});
    const std::vector<std::uint8_t> bits = {0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0, 0,   // magenta, black
                                            0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0, 0};  // yellow, cyan
    const int offBmi = 80, offBits = offBmi + static_cast<int>(info.size());
    return W::join({W::ints(0, 0, 0, 0, x, y, 0, 0, 2, 2, offBmi, info.size(), offBits, bits.size(), 0, 0x00CC0020, w, h),
                    info, bits});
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

TEST_F(EmfTest, PieFromItsBoxAndRadials) {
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
}

TEST_F(EmfTest, TextIsDrawnInTheTextColour) {
    using W = EmfWriter;
    EmfWriter emf;
    emf.record(kSetTextColor, W::ints(0x0000FF));
    emf.record(kSetBkMode, W::ints(1));
    // LOGFONTW: height -40, face "Arial".
    std::vector<std::uint8_t> font = W::ints(1, -40, 0, 0, 0, 400, 0, 0);
    std::vector<std::uint8_t> face(64, 0);
    const char* arial = "Arial";
    for (int i = 0; arial[i]; ++i) face[2 * i] = static_cast<std::uint8_t>(arial[i]);
    font.insert(font.end(), face.begin(), face.end());
    emf.record(82, font);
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
