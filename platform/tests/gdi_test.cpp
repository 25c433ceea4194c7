// The device API against hand-worked pixel tables: handle rules, the pixel rules of lines and
// figures, mix modes, pen styles, hatches, blits and text conversion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/gdi.h"
#include "platform/services.h"
#include "platform/sjis.h"

using namespace rpt::platform::gdi;

namespace rpt::platform::gdi {
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace rpt::platform::gdi

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A white RGB32 canvas with a DC over it.
struct Canvas {
    QImage image;
    Handle dc = 0;
    Canvas(int w, int h) : image(w, h, QImage::Format_RGB32) {
        image.fill(kWhite);
        dc = createImageDC(&image);
    }
    ~Canvas() { deleteDC(dc); }
    const QImage& read() {
        flush(dc);
        return image;
    }
    // Inked pixels (not white) as a box {left, top, right, bottom}, inclusive; all -1 when none.
    Rect inkBox() {
        const QImage& im = read();
        Rect box{-1, -1, -1, -1};
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixel(x, y) != kWhite) {
                    if (box.left < 0 || x < box.left) box.left = x;
                    if (box.top < 0) box.top = y;
                    box.right = std::max(box.right, x);
                    box.bottom = y;
                }
        return box;
    }
};


QImage randomImage(int w, int h, unsigned seed) {
    QImage im(w, h, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.setPixel(x, y, 0xFF000000 | (rng() & 0xFFFFFF));
    return im;
}

class Gdi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "gdi_test";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
    }
};

}  // namespace

TEST_F(Gdi, HandlesAreCheckedAndFollowTheSelectAndDeleteRules) {
    // 0, values never given and wrong kinds are refused everywhere.
    for (Handle bad : {0, -1, 12345678, 0x7FFFFFFF}) {
        EXPECT_FALSE(lineTo(bad, 1, 1)) << bad;
        EXPECT_EQ(selectObject(bad, getStockObject(kBlackPen)), 0) << bad;
        EXPECT_FALSE(deleteObject(bad)) << bad;
        EXPECT_EQ(getDeviceCaps(bad, kLogPixelsX), 0) << bad;
        EXPECT_EQ(getObjectType(bad), 0) << bad;
    }
    Canvas c(8, 8);
    ASSERT_NE(c.dc, 0);
    const Handle pen = createPen(kPenSolid, 1, rgb(255, 0, 0));
    EXPECT_EQ(getObjectType(pen), kObjectPen);
    EXPECT_FALSE(lineTo(pen, 1, 1));  // a pen is not a DC
    EXPECT_EQ(selectObject(c.dc, c.dc), 0);

    // A selected object cannot be deleted; once replaced it can, and its handle is refused after.
    const Handle old = selectObject(c.dc, pen);
    EXPECT_EQ(old, getStockObject(kBlackPen));
    EXPECT_FALSE(deleteObject(pen));
    EXPECT_EQ(selectObject(c.dc, old), pen);
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_FALSE(deleteObject(pen));
    EXPECT_EQ(selectObject(c.dc, pen), 0);
    // The freed slot is reused with a new handle: the old one stays refused.
    const Handle brush = createSolidBrush(0);
    EXPECT_NE(brush, pen);
    EXPECT_EQ(getObjectType(pen), 0);
    EXPECT_TRUE(deleteObject(brush));

    // Stock objects survive deletion.
    EXPECT_TRUE(deleteObject(getStockObject(kWhiteBrush)));
    EXPECT_EQ(getObjectType(getStockObject(kWhiteBrush)), kObjectBrush);
    EXPECT_EQ(getStockObject(99), 0);

    // A bitmap lives in one memory DC at a time, and never in a DC over an image.
    const Handle m1 = createCompatibleDC(c.dc);
    const Handle m2 = createCompatibleDC(0);
    const Handle bmp = createBitmap(4, 4, 24);
    EXPECT_EQ(selectObject(m1, bmp), getStockObject(kDefaultBitmap));
    EXPECT_EQ(selectObject(m2, bmp), 0);
    EXPECT_EQ(selectObject(c.dc, bmp), 0);
    EXPECT_FALSE(deleteObject(bmp));
    EXPECT_TRUE(deleteDC(m1));  // frees the DC, not its objects
    EXPECT_TRUE(deleteObject(bmp));
    EXPECT_FALSE(deleteDC(m1));
    EXPECT_TRUE(deleteDC(m2));
}

TEST_F(Gdi, BitmapSizesAreBounded) {
    struct Case {
        int w, h, bits;
        bool made;
    } cases[] = {
        {1, 1, 24, true}, {32767, 1, 1, true}, {32768, 1, 24, false}, {0, 5, 24, false}, {-3, 5, 24, false},
        {8192, 8193, 24, false},  // just over 256 MiB of pixels
        {8192, 8192, 24, true}, {5, 5, 8, false},
    };
    for (const Case& k : cases) {
        const Handle b = createBitmap(k.w, k.h, k.bits);
        EXPECT_EQ(b != 0, k.made) << k.w << "x" << k.h << "x" << k.bits;
        if (b) { EXPECT_TRUE(deleteObject(b)); }
    }
}

TEST_F(Gdi, LinesAndFiguresLeaveOutTheirLastPixelAndRightBottomEdges) {
    struct Case {
        const char* what;
        std::function<void(Handle)> draw;
        Rect ink;
    } cases[] = {
        {"rectangle", [](Handle dc) { rectangle(dc, 2, 2, 6, 5); }, {2, 2, 5, 4}},
        {"rectangle given backwards", [](Handle dc) { rectangle(dc, 6, 5, 2, 2); }, {2, 2, 5, 4}},
        {"line to the right", [](Handle dc) { moveTo(dc, 0, 0); lineTo(dc, 5, 0); }, {0, 0, 4, 0}},
        {"line to the left", [](Handle dc) { moveTo(dc, 5, 3); lineTo(dc, 0, 3); }, {1, 3, 5, 3}},
        {"line down", [](Handle dc) { moveTo(dc, 4, 1); lineTo(dc, 4, 6); }, {4, 1, 4, 5}},
        {"diagonal", [](Handle dc) { moveTo(dc, 1, 1); lineTo(dc, 5, 5); }, {1, 1, 4, 4}},
        {"ellipse", [](Handle dc) { ellipse(dc, 1, 1, 9, 7); }, {1, 1, 8, 6}},
        {"rectangle without pen", [](Handle dc) {
             selectObject(dc, getStockObject(kNullPen));
             selectObject(dc, getStockObject(kBlackBrush));
             rectangle(dc, 2, 2, 6, 5);
         }, {2, 2, 4, 3}},
        {"fill rect", [](Handle dc) { fillRect(dc, {2, 2, 6, 5}, getStockObject(kBlackBrush)); }, {2, 2, 5, 4}},
        {"polygon", [](Handle dc) {
             const Point pts[] = {{1, 1}, {7, 1}, {7, 6}};
             polygon(dc, pts);
         }, {1, 1, 7, 6}},
    };
    for (const Case& k : cases) {
        Canvas c(12, 10);
        k.draw(c.dc);
        EXPECT_EQ(c.inkBox(), k.ink) << k.what;
    }
}

TEST_F(Gdi, FigureOutlineAndFillTakeThePenAndBrush) {
    Canvas c(10, 10);
    const Handle pen = createPen(kPenSolid, 1, rgb(255, 0, 0));
    const Handle brush = createSolidBrush(rgb(0, 0, 255));
    selectObject(c.dc, pen);
    selectObject(c.dc, brush);
    rectangle(c.dc, 1, 1, 6, 6);
    const QImage& im = c.read();
    EXPECT_EQ(im.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(im.pixel(5, 3), 0xFFFF0000u);
    EXPECT_EQ(im.pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(im.pixel(6, 3), kWhite);
    selectObject(c.dc, getStockObject(kBlackPen));
    selectObject(c.dc, getStockObject(kWhiteBrush));
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteObject(brush));
}

// Each mix mode by its truth table: bit by bit, pen P and screen S give the code's bit for (P, S).
TEST_F(Gdi, MixModesFollowTheirTruthTables) {
    const QImage before = randomImage(16, 4, 7);
    const ColorRef penColor = rgb(0x3C, 0xA5, 0x0F);
    const QRgb penRgb = 0xFF3CA50F;
    for (int rop = kR2Black; rop <= kR2White; ++rop) {
        QImage im = before.copy();
        const Handle dc = createImageDC(&im);
        const Handle pen = createPen(kPenSolid, 1, penColor);
        selectObject(dc, pen);
        setROP2(dc, rop);
        moveTo(dc, 0, 1);
        lineTo(dc, 16, 1);
        flush(dc);
        // Code n (1..16) stands for the 4-bit table n - 1: bit (2P + S)... as the classic codes are
        // laid out, the output for (P, S) is bit (P ? 2 : 0) + (S ? 1 : 0) of (n - 1) read as
        // 0b(P1S1 P1S0 P0S1 P0S0).
        const unsigned table = static_cast<unsigned>(rop - 1);
        for (int x = 0; x < 16; ++x) {
            const QRgb s = before.pixel(x, 1) & 0xFFFFFF;
            const QRgb p = penRgb & 0xFFFFFF;
            QRgb expected = 0;
            for (int bit = 0; bit < 24; ++bit) {
                const unsigned pb = (p >> bit) & 1, sb = (s >> bit) & 1;
                expected |= static_cast<QRgb>((table >> (pb * 2 + sb)) & 1) << bit;
            }
            ASSERT_EQ(im.pixel(x, 1) & 0xFFFFFF, expected) << "rop " << rop << " x " << x;
            ASSERT_EQ(im.pixel(x, 2), before.pixel(x, 2));
        }
        deleteDC(dc);
        deleteObject(pen);
    }
}

TEST_F(Gdi, NotTwiceRestoresTheImage) {
    const QImage before = randomImage(40, 30, 11);
    QImage im = before.copy();
    const Handle dc = createImageDC(&im);
    setROP2(dc, kR2Not);
    selectObject(dc, getStockObject(kBlackBrush));
    for (int pass = 0; pass < 2; ++pass) {
        rectangle(dc, 3, 4, 30, 25);
        moveTo(dc, 0, 0);
        lineTo(dc, 39, 29);
    }
    flush(dc);
    EXPECT_EQ(im, before);
    flush(dc);
    const QImage once = [&] {
        QImage copy = before.copy();
        const Handle d = createImageDC(&copy);
        setROP2(d, kR2Not);
        rectangle(d, 3, 4, 30, 25);
        deleteDC(d);
        return copy;
    }();
    EXPECT_NE(once, before);
    deleteDC(dc);
}

TEST_F(Gdi, CosmeticPenStylesRunInPixels) {
    struct Case {
        int style;
        std::vector<int> runs;  // on, off, on, off ... from the line's start
    } cases[] = {
        {kPenDash, {18, 6, 18, 6}},
        {kPenDot, {3, 3, 3, 3}},
        {kPenDashDot, {9, 6, 3, 6, 9}},
        {kPenDashDotDot, {9, 3, 3, 3, 3, 3, 9}},
    };
    for (const Case& k : cases) {
        for (int mode : {kTransparent, kOpaque}) {
            Canvas c(80, 3);
            const Handle pen = createPen(k.style, 0, rgb(0, 0, 0));
            selectObject(c.dc, pen);
            setBkMode(c.dc, mode);
            setBkColor(c.dc, rgb(0, 255, 0));
            moveTo(c.dc, 0, 1);
            lineTo(c.dc, 70, 1);
            const QImage& im = c.read();
            const QRgb gap = mode == kOpaque ? 0xFF00FF00 : kWhite;
            int x = 0;
            for (std::size_t r = 0; r < k.runs.size(); ++r) {
                const QRgb want = r % 2 == 0 ? 0xFF000000 : gap;
                for (int i = 0; i < k.runs[r]; ++i, ++x)
                    ASSERT_EQ(im.pixel(x, 1), want) << "style " << k.style << " mode " << mode << " x " << x;
            }
            selectObject(c.dc, getStockObject(kBlackPen));
            deleteObject(pen);
        }
    }
}

// The dash pattern runs on across the corners of a polyline, down a vertical line and along a
// slanted one, under any mix mode.
TEST_F(Gdi, CosmeticDashesRunOnAcrossSegmentsInEveryDirection) {
    // 18 on, 6 off: the expected state of the n-th pixel of the whole polyline.
    const auto dashOn = [](int n) { return n % 24 < 18; };
    Canvas c(120, 120);
    const Handle pen = createPen(kPenDash, 0, rgb(0, 0, 0));
    selectObject(c.dc, pen);
    const Point corner[] = {{5, 5}, {55, 5}, {55, 100}, {5, 50}};  // across, down, then back up at 45 degrees
    ASSERT_TRUE(polyline(c.dc, corner));
    const QImage& im = c.read();
    int n = 0;
    for (int x = 5; x < 55; ++x, ++n) ASSERT_EQ(im.pixel(x, 5) != kWhite, dashOn(n)) << "across, x " << x;
    for (int y = 5; y < 100; ++y, ++n) ASSERT_EQ(im.pixel(55, y) != kWhite, dashOn(n)) << "down, y " << y;
    for (int i = 0; i < 50; ++i, ++n) ASSERT_EQ(im.pixel(55 - i, 100 - i) != kWhite, dashOn(n)) << "slant, step " << i;

    // Under R2_NOT the same dashes invert what is there: twice leaves the canvas white.
    Canvas d(120, 120);
    selectObject(d.dc, pen);
    setROP2(d.dc, kR2Not);
    for (int pass = 0; pass < 2; ++pass) {
        moveTo(d.dc, 100, 2);
        lineTo(d.dc, 100, 110);
        lineTo(d.dc, 10, 20);
    }
    const QImage& twice = d.read();
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(twice.pixel(x, y), kWhite) << x << "," << y;
    selectObject(c.dc, getStockObject(kBlackPen));
    selectObject(d.dc, getStockObject(kBlackPen));
    deleteObject(pen);
}

TEST_F(Gdi, HatchesRepeatEveryEightPixelsFromTheBrushOrigin) {
    for (int hatch = kHatchHorizontal; hatch <= kHatchDiagCross; ++hatch) {
        for (Point origin : {Point{0, 0}, Point{3, 5}}) {
            Canvas c(40, 40);
            const Handle brush = createHatchBrush(hatch, rgb(0, 0, 0));
            setBrushOrg(c.dc, origin.x, origin.y);
            fillRect(c.dc, {0, 0, 40, 40}, brush);
            const QImage& im = c.read();
            int inked = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    ASSERT_EQ(im.pixel(x, y), im.pixel(x + 8, y)) << hatch;
                    ASSERT_EQ(im.pixel(x, y), im.pixel(x, y + 8)) << hatch;
                    inked += im.pixel(x, y) != kWhite;
                }
            EXPECT_GT(inked, 0);
            EXPECT_LT(inked, 32 * 32 / 2);
            // Moving the origin moves the pattern with it.
            Canvas moved(40, 40);
            setBrushOrg(moved.dc, origin.x + 1, origin.y + 2);
            fillRect(moved.dc, {0, 0, 40, 40}, brush);
            const QImage& m = moved.read();
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) ASSERT_EQ(m.pixel(x + 1, y + 2), im.pixel(x, y)) << hatch;
            deleteObject(brush);
        }
    }
    // Horizontal and vertical hatches are one line per 8 pixels.
    Canvas c(16, 16);
    const Handle h = createHatchBrush(kHatchHorizontal, 0);
    fillRect(c.dc, {0, 0, 16, 16}, h);
    int rows = 0;
    for (int y = 0; y < 8; ++y) rows += c.read().pixel(0, y) != kWhite;
    EXPECT_EQ(rows, 1);
    deleteObject(h);
}

TEST_F(Gdi, BlitsCombineBytewise) {
    const QImage a = randomImage(20, 10, 1);
    const QImage b = randomImage(20, 10, 2);
    struct Case {
        std::uint32_t rop;
        QRgb (*op)(QRgb, QRgb);
    } cases[] = {
        {kSrcCopy, [](QRgb s, QRgb) { return s; }},
        {kSrcAnd, [](QRgb s, QRgb d) { return s & d; }},
        {kSrcPaint, [](QRgb s, QRgb d) { return s | d; }},
        {kSrcInvert, [](QRgb s, QRgb d) { return s ^ d; }},
        {kNotSrcCopy, [](QRgb s, QRgb) { return ~s; }},
    };
    for (const Case& k : cases) {
        QImage src = a.copy(), dst = b.copy();
        const Handle s = createImageDC(&src);
        const Handle d = createImageDC(&dst);
        ASSERT_TRUE(bitBlt(d, 2, 1, 10, 5, s, 4, 3, k.rop));
        flush(d);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= 2 && x < 12 && y >= 1 && y < 6;
                const QRgb want = inside ? (k.op(a.pixel(x + 2, y + 2), b.pixel(x, y)) & 0xFFFFFF) : b.pixel(x, y) & 0xFFFFFF;
                ASSERT_EQ(dst.pixel(x, y) & 0xFFFFFF, want) << std::hex << k.rop << " " << x << "," << y;
            }
        deleteDC(s);
        deleteDC(d);
    }
}

TEST_F(Gdi, PixelReadsAndWritesCopyTheRasterAsBlitsDo) {
    const QImage under = randomImage(20, 12, 3);
    // Reads: inside, across each edge (off the surface reads white) and wholly off it; an image
    // with alpha reads as a blit of it does.
    const QRect reads[] = {{2, 3, 9, 5}, {-3, -2, 8, 6}, {15, 8, 9, 7}, {30, 30, 4, 4}};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const QRect& r : reads) {
            QImage source = under.convertToFormat(format);
            if (format != QImage::Format_RGB32) source.setPixel(2 + 1, 3 + 1, qRgba(40, 80, 120, 128));
            const Handle dc = createImageDC(&source);
            std::vector<std::uint32_t> got(static_cast<std::size_t>(r.width() * r.height()), 0);
            ASSERT_TRUE(readPixels(dc, r.x(), r.y(), r.width(), r.height(), got));
            Canvas blit(r.width(), r.height());
            ASSERT_TRUE(bitBlt(blit.dc, 0, 0, r.width(), r.height(), dc, r.x(), r.y(), kSrcCopy));
            const QImage& want = blit.read();
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x)
                    ASSERT_EQ(got[static_cast<std::size_t>(y * r.width() + x)], want.pixel(x, y))
                        << format << " " << r.x() << "," << r.y() << " at " << x << "," << y;
            EXPECT_FALSE(readPixels(dc, r.x(), r.y(), r.width(), r.height(), std::span(got).first(got.size() - 1)));
            deleteDC(dc);
        }

    // Writes: the picture lands as stretchDIBits at its own size lands it, inside the clip.
    const QImage picture = randomImage(7, 5, 4);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) pixels.push_back(picture.pixel(x, y));
    std::vector<std::uint8_t> dib(40 + 24 * 5, 0);
    dib[0] = 40, dib[4] = 7, dib[8] = static_cast<std::uint8_t>(-5), dib[9] = dib[10] = dib[11] = 0xFF;
    dib[12] = 1, dib[14] = 24;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = &dib[40 + static_cast<std::size_t>(y * 24 + x * 3)];
            p[0] = static_cast<std::uint8_t>(qBlue(picture.pixel(x, y)));
            p[1] = static_cast<std::uint8_t>(qGreen(picture.pixel(x, y)));
            p[2] = static_cast<std::uint8_t>(qRed(picture.pixel(x, y)));
        }
    for (const QPoint at : {QPoint(3, 2), QPoint(-2, -1), QPoint(16, 9)}) {
        Canvas direct(20, 12), decoded(20, 12);
        for (Canvas* c : {&direct, &decoded}) {
            c->image = under.copy();
            const Handle clip = createRectRgn(1, 1, 18, 10);
            selectClipRgn(c->dc, clip);
            deleteObject(clip);
        }
        ASSERT_TRUE(drawPixels(direct.dc, at.x(), at.y(), 7, 5, pixels));
        ASSERT_EQ(stretchDIBits(decoded.dc, at.x(), at.y(), 7, 5, 0, 0, 7, 5, dib, kSrcCopy), 5);
        EXPECT_EQ(direct.read(), decoded.read()) << at.x() << "," << at.y();
        EXPECT_NE(direct.read(), under);
        EXPECT_FALSE(drawPixels(direct.dc, 0, 0, 7, 5, std::span(pixels).first(34)));
    }

    // A recording has no pixels to read and keeps pictures as DIBs only.
    const Handle rec = createRecordingDC(0);
    std::vector<std::uint32_t> out(4);
    EXPECT_FALSE(readPixels(rec, 0, 0, 2, 2, out));
    EXPECT_FALSE(drawPixels(rec, 0, 0, 7, 5, pixels));
    EXPECT_TRUE(recordedCalls(rec).empty());
    deleteDC(rec);
    EXPECT_FALSE(readPixels(0, 0, 0, 2, 2, out));
}

TEST_F(Gdi, OneBitBitmapsTakeTextAndBackgroundColours) {
    Canvas c(10, 10);
    const Handle mono = createCompatibleDC(c.dc);
    const Handle mask = createBitmap(4, 4, 1);
    selectObject(mono, mask);
    EXPECT_EQ(getDeviceCaps(mono, kBitsPixel), 1);
    // Colours drawn on a 1-bit surface become black or white.
    selectObject(mono, getStockObject(kNullPen));
    const Handle red = createSolidBrush(rgb(200, 0, 0));
    selectObject(mono, red);
    rectangle(mono, 0, 0, 3, 5);  // no pen: columns 0..1
    // 1-bit into colour: 0 becomes the text colour, 1 the background colour.
    setTextColor(c.dc, rgb(255, 0, 0));
    setBkColor(c.dc, rgb(0, 0, 255));
    ASSERT_TRUE(bitBlt(c.dc, 0, 0, 4, 4, mono, 0, 0, kSrcCopy));
    const QImage& im = c.read();
    EXPECT_EQ(im.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(im.pixel(2, 0), 0xFF0000FFu);
    // Colour into 1-bit: the source's background colour becomes white, the rest black.
    setBkColor(c.dc, rgb(255, 0, 0));
    ASSERT_TRUE(bitBlt(mono, 0, 0, 4, 4, c.dc, 0, 0, kSrcCopy));
    const auto bits = getDIBits24(mask);
    ASSERT_EQ(bits.size(), 4u * 12u);
    EXPECT_EQ(bits[0], 0xFF);  // (0,0) was red: white
    EXPECT_EQ(bits[6], 0x00);  // (2,0) was blue: black
    selectObject(mono, getStockObject(kDefaultBitmap));
    selectObject(mono, getStockObject(kWhiteBrush));
    EXPECT_TRUE(deleteObject(mask));
    EXPECT_TRUE(deleteObject(red));
    deleteDC(mono);
}

TEST_F(Gdi, MemoryDcDrawsIntoItsBitmapAndReadsBackTopDown) {
    const Handle dc = createCompatibleDC(0);
    const Handle bmp = createBitmap(5, 3, 24);
    selectObject(dc, bmp);
    const Handle blue = createSolidBrush(rgb(0, 0, 255));
    fillRect(dc, {0, 0, 5, 1}, blue);
    const auto bits = getDIBits24(bmp);
    ASSERT_EQ(bits.size(), 3u * 16u);  // 15 bytes padded to 16
    EXPECT_EQ(bits[0], 0xFF);          // blue first
    EXPECT_EQ(bits[2], 0x00);
    EXPECT_EQ(bits[16], 0xFF);  // row 1 is white
    EXPECT_EQ(bits[18], 0xFF);
    deleteDC(dc);
    deleteObject(bmp);
    deleteObject(blue);
}

TEST_F(Gdi, ResolutionIsPerDcAndServedThroughTheServicesTable) {
    QImage im(4, 4, QImage::Format_RGB32);
    const Handle printer = createImageDC(&im, 600);
    EXPECT_EQ(getDeviceCaps(printer, kLogPixelsX), 600);
    EXPECT_EQ(rpt::platform::services().devicePixelsPerInch(printer), 600);
    const Handle mem = createCompatibleDC(printer);
    EXPECT_EQ(getDeviceCaps(mem, kLogPixelsY), 600);
    deleteDC(mem);
    deleteDC(printer);
    EXPECT_EQ(createImageDC(nullptr), 0);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    EXPECT_EQ(createImageDC(&indexed), 0);
}

// Code page 932 as glibc's iconv reads it, one character at a time.
TEST_F(Gdi, ShiftJisDecodesPerCharacterAsIconvDoes) {
    struct Case {
        std::string sjis;
        std::u16string want;
    } cases[] = {
        {"\x81\x5F", u"\uFF3C"},
        {"\x87\x40", u"\u2460"},
        {"\xF0\x40", u"\uE000"},
        {"\xF9\xFC", u"\uE757"},
        {"A\\~", u"A\\~"},
        {"\x85\x40" "B", std::u16string{rpt::platform::kNoCharacter, u'B'}},  // a code without a character
        {"C\x88", std::u16string{u'C', rpt::platform::kNoCharacter}},         // a lead byte at the end
    };
    for (const Case& k : cases) EXPECT_EQ(rpt::platform::sjisToUtf16PerCharacter(k.sjis), k.want) << k.sjis;
    // The same three codes through the iconv program.
    FILE* pipe = ::popen("printf '\\201\\137\\207\\100\\360\\100' | iconv -f CP932 -t UTF-16LE | od -An -tx2", "r");
    ASSERT_NE(pipe, nullptr);
    char buf[128] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_NE(std::string(buf, n).find("ff3c 2460 e000"), std::string::npos) << buf;
}

TEST_F(Gdi, TextOutDrawsFromTheCellTopLeftAndKeepsGoingPastMissingCodes) {
    LogFont lf;
    lf.height = -20;
    std::strcpy(lf.faceName, "Arial");
    const Handle font = createFontIndirect(lf);
    ASSERT_NE(font, 0);
    Size ext;
    TextMetrics tm;
    {
        Canvas c(200, 40);
        selectObject(c.dc, font);
        setBkMode(c.dc, kTransparent);
        ASSERT_TRUE(getTextMetrics(c.dc, &tm));
        EXPECT_EQ(tm.height, 20);  // a mapped face's cell is its em
        ASSERT_TRUE(textOutA(c.dc, 10, 5, "HH"));
        ASSERT_TRUE(getTextExtentA(c.dc, "HH", &ext));
        const Rect ink = c.inkBox();
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 10 + ext.cx);
        EXPECT_GE(ink.top, 5);
        EXPECT_EQ(ink.bottom, 5 + tm.ascent - 1);  // H sits on the baseline
        selectObject(c.dc, getStockObject(kSystemFont));
    }
    // A code without a character draws the face's missing glyph and the rest follows it.
    Size withMissing;
    Canvas c(200, 40);
    selectObject(c.dc, font);
    ASSERT_TRUE(getTextExtentA(c.dc, "H\x85\x40H", &withMissing));
    EXPECT_GT(withMissing.cx, ext.cx);
    ASSERT_TRUE(textOutA(c.dc, 0, 0, "H\x85\x40H"));
    const Rect ink = c.inkBox();
    EXPECT_GT(ink.right, withMissing.cx - ext.cx / 2 - 2);
    // Opaque mode paints the cell in the background colour.
    Canvas o(200, 40);
    selectObject(o.dc, font);
    setBkColor(o.dc, rgb(0, 255, 0));
    textOutA(o.dc, 0, 0, "H");
    EXPECT_EQ(o.read().pixel(0, 0), 0xFF00FF00u);
    selectObject(c.dc, getStockObject(kSystemFont));
    selectObject(o.dc, getStockObject(kSystemFont));
    EXPECT_TRUE(deleteObject(font));
}

TEST_F(Gdi, ArcsRunBetweenTheirRadialsInTheArcDirection) {
    // Circle box (0,0)-(41,41): centre (20,20). Right radial to top radial.
    const auto quarters = [](Canvas& c) {
        const QImage& im = c.read();
        int q[4] = {};  // upper right, upper left, lower left, lower right (ink away from the axes)
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x) {
                if (im.pixel(x, y) == kWhite || std::abs(x - 20) < 3 || std::abs(y - 20) < 3) continue;
                ++q[x > 20 ? (y < 20 ? 0 : 3) : (y < 20 ? 1 : 2)];
            }
        return std::vector<int>(q, q + 4);
    };
    {
        Canvas c(45, 45);
        ASSERT_TRUE(arc(c.dc, 0, 0, 41, 41, 40, 20, 20, 0));
        const auto q = quarters(c);
        EXPECT_GT(q[0], 20);
        EXPECT_EQ(q[1] + q[2] + q[3], 0);
    }
    {
        Canvas c(45, 45);
        setArcDirection(c.dc, kClockwise);
        ASSERT_TRUE(arc(c.dc, 0, 0, 41, 41, 40, 20, 20, 0));
        const auto q = quarters(c);
        EXPECT_EQ(q[0], 0);
        EXPECT_GT(q[1], 20);
        EXPECT_GT(q[2], 20);
        EXPECT_GT(q[3], 20);
    }
    {
        Canvas c(45, 45);  // equal radials: the whole ellipse
        ASSERT_TRUE(arc(c.dc, 0, 0, 41, 41, 40, 20, 40, 20));
        for (int n : quarters(c)) EXPECT_GT(n, 20);
    }
    {
        Canvas c(45, 45);  // a pie is filled; a chord leaves the centre out
        selectObject(c.dc, getStockObject(kBlackBrush));
        ASSERT_TRUE(pie(c.dc, 0, 0, 41, 41, 40, 20, 20, 0));
        EXPECT_NE(c.read().pixel(25, 15), kWhite);
        EXPECT_EQ(c.read().pixel(15, 25), kWhite);
        Canvas d(45, 45);
        selectObject(d.dc, getStockObject(kBlackBrush));
        ASSERT_TRUE(chord(d.dc, 0, 0, 41, 41, 40, 20, 20, 0));
        EXPECT_EQ(d.read().pixel(22, 18), kWhite);
        EXPECT_NE(d.read().pixel(33, 8), kWhite);
        selectObject(c.dc, getStockObject(kWhiteBrush));
        selectObject(d.dc, getStockObject(kWhiteBrush));
    }
    {
        Canvas c(45, 45);  // ArcTo draws from the current position and ends at the arc's end
        moveTo(c.dc, 0, 44);
        ASSERT_TRUE(arcTo(c.dc, 0, 0, 41, 41, 40, 20, 20, 0));
        EXPECT_NE(c.read().pixel(20, 32), kWhite);  // on the line from (0,44) to (40,20)
        lineTo(c.dc, 20, 10);
        EXPECT_NE(c.read().pixel(20, 5), kWhite);  // the line went on from the top of the circle
    }
}

TEST_F(Gdi, BezierCountsAreChecked) {
    Canvas c(20, 20);
    const Point four[] = {{0, 0}, {5, 10}, {10, 10}, {15, 0}};
    EXPECT_TRUE(polyBezier(c.dc, four));
    EXPECT_FALSE(polyBezier(c.dc, std::span<const Point>(four, 3)));
    EXPECT_FALSE(polyBezier(c.dc, {}));
    EXPECT_TRUE(polyBezierTo(c.dc, std::span<const Point>(four + 1, 3)));
    EXPECT_FALSE(polyBezierTo(c.dc, std::span<const Point>(four, 2)));
    EXPECT_NE(c.inkBox().right, -1);
}

TEST_F(Gdi, PathsFillAndStrokeWhatWasAddedToThem) {
    Canvas a(20, 20), b(20, 20);
    for (Canvas* c : {&a, &b}) selectObject(c->dc, getStockObject(kGrayBrush));
    rectangle(a.dc, 2, 3, 15, 12);
    ASSERT_TRUE(beginPath(b.dc));
    rectangle(b.dc, 2, 3, 15, 12);
    EXPECT_EQ(b.inkBox().right, -1);  // nothing drawn while the path is open
    ASSERT_TRUE(endPath(b.dc));
    ASSERT_TRUE(strokeAndFillPath(b.dc));
    EXPECT_EQ(a.read(), b.read());
    EXPECT_FALSE(strokeAndFillPath(b.dc));  // the path is gone
    EXPECT_FALSE(endPath(b.dc));
    for (Canvas* c : {&a, &b}) selectObject(c->dc, getStockObject(kWhiteBrush));
}

// A figure built of a line, an arc continued from it and a line back is one closed outline: the
// half disc is filled to its straight edge, with nothing filled above it.
TEST_F(Gdi, ArcToInAPathContinuesTheFigure) {
    Canvas c(60, 60);
    selectObject(c.dc, getStockObject(kBlackBrush));
    ASSERT_TRUE(beginPath(c.dc));
    moveTo(c.dc, 50, 30);
    lineTo(c.dc, 10, 30);
    setArcDirection(c.dc, kCounterClockwise);  // from nine o'clock down through six to three
    ASSERT_TRUE(arcTo(c.dc, 10, 10, 51, 51, 10, 30, 50, 30));
    ASSERT_TRUE(endPath(c.dc));
    ASSERT_TRUE(strokeAndFillPath(c.dc));
    const QImage& im = c.read();
    EXPECT_EQ(im.pixel(30, 40), qRgb(0, 0, 0));
    EXPECT_EQ(im.pixel(30, 20), kWhite);
    EXPECT_EQ(c.inkBox().top, 30);
    selectObject(c.dc, getStockObject(kWhiteBrush));
}

// Text drawn after a hatched figure in opaque mode stands where it is put.
TEST_F(Gdi, TextAfterAHatchedFigureStandsWhereItIsPut) {
    LogFont lf;
    lf.height = -20;
    std::strcpy(lf.faceName, "Arial");
    const Handle font = createFontIndirect(lf);
    const Handle hatch = createHatchBrush(kHatchHorizontal, 0x0000FF);
    Canvas c(200, 60);
    selectObject(c.dc, font);
    selectObject(c.dc, hatch);
    setBkMode(c.dc, kOpaque);
    rectangle(c.dc, 150, 5, 190, 50);
    setBkMode(c.dc, kTransparent);
    ASSERT_TRUE(textOutA(c.dc, 40, 20, "HH"));
    const QImage& im = c.read();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(im.pixel(x, y), kWhite) << x << "," << y;
    bool ink = false;
    for (int y = 20; y < 45; ++y)
        for (int x = 40; x < 100; ++x) ink = ink || im.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(ink);
    selectObject(c.dc, getStockObject(kWhiteBrush));
    selectObject(c.dc, getStockObject(kSystemFont));
    deleteObject(hatch);
    deleteObject(font);
}

namespace {

std::string commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    return ::pclose(pipe) == 0 ? out : std::string();
}

std::string fontFile(const char* family) {
    std::string f = commandOutput(std::string("fc-match '") + family + "' --format=%{file}");
    return f;
}

std::string glyphTool() { return std::string("/usr/bin/python3 ") + RPT_SOURCE_DIR + "/platform/tests/glyph_outline.py"; }

Handle makeFont(const char* face, int height, int escapement = 0) {
    LogFont lf;
    lf.height = height;
    lf.escapement = escapement;
    std::strncpy(lf.faceName, face, sizeof lf.faceName - 1);
    return createFontIndirect(lf);
}

}  // namespace

// Unhinted outlines: the path's on-curve points against fontTools' own reading of the glyph.
TEST_F(Gdi, TextInAPathIsTheGlyphOutline) {
    struct Case {
        const char* face;
        const char* family;
        const char* sjis;
        const char* utf8;
    } cases[] = {
        {"Arial", "Liberation Sans", "A", "A"},
        {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "IPAGothic", "\x8A\xBF", "\xE6\xBC\xA2"},
    };
    for (const Case& k : cases) {
        const Handle font = makeFont(k.face, -100);
        ASSERT_NE(font, 0);
        Canvas c(160, 140);
        selectObject(c.dc, font);
        TextMetrics tm;
        ASSERT_TRUE(getTextMetrics(c.dc, &tm));
        ASSERT_TRUE(beginPath(c.dc));
        ASSERT_TRUE(textOutA(c.dc, 10, 20, k.sjis));
        ASSERT_TRUE(endPath(c.dc));
        std::vector<std::pair<double, double>> ours;
        const auto path = getPath(c.dc);
        // Curve elements come in threes (control, control, end); Qt marks the two after the first
        // as data, so an end is every third element of a run that starts after a move or line.
        int run = 0;
        for (const auto& pt : path) {
            if (pt.type == PathPoint::Curve) {
                if (++run % 3 == 0) ours.emplace_back(pt.x - 10, pt.y - 20);
            } else {
                run = 0;
                ours.emplace_back(pt.x - 10, pt.y - 20);
            }
        }
        const std::string theirsText = commandOutput(glyphTool() + " outline '" + fontFile(k.family) + "' '" + k.utf8 + "' 100 " + std::to_string(tm.ascent));
        ASSERT_FALSE(theirsText.empty()) << k.family;
        std::vector<std::pair<double, double>> theirs;
        std::istringstream in(theirsText);
        double x, y;
        while (in >> x >> y) theirs.emplace_back(x, y);
        ASSERT_GT(theirs.size(), 3u);
        const auto near = [](const std::vector<std::pair<double, double>>& set, std::pair<double, double> p) {
            for (const auto& q : set)
                if (std::abs(q.first - p.first) <= 1.0 / 64 && std::abs(q.second - p.second) <= 1.0 / 64) return true;
            return false;
        };
        for (const auto& p : theirs) EXPECT_TRUE(near(ours, p)) << k.family << " fontTools point " << p.first << "," << p.second;
        for (const auto& p : ours) EXPECT_TRUE(near(theirs, p)) << k.family << " our point " << p.first << "," << p.second;

        // Filled, the outline inks what TextOut inks, up to edge pixels.
        selectObject(c.dc, getStockObject(kNullPen));
        selectObject(c.dc, getStockObject(kBlackBrush));
        ASSERT_TRUE(strokeAndFillPath(c.dc));
        Canvas plain(160, 140);
        selectObject(plain.dc, font);
        setBkMode(plain.dc, kTransparent);
        textOutA(plain.dc, 10, 20, k.sjis);
        const QImage& filled = c.read();
        const QImage& drawn = plain.read();
        int inked = 0, differ = 0;
        for (int yy = 1; yy < 139; ++yy)
            for (int xx = 1; xx < 159; ++xx) {
                const bool f = filled.pixel(xx, yy) != kWhite, d = drawn.pixel(xx, yy) != kWhite;
                inked += d;
                if (f == d) continue;
                ++differ;
                // A differing pixel must lie on an edge of the drawn glyph.
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) edge |= (drawn.pixel(xx + dx, yy + dy) != kWhite) != d;
                EXPECT_TRUE(edge) << k.family << " " << xx << "," << yy;
            }
        EXPECT_GT(inked, 200) << k.family;
        EXPECT_LT(differ, inked / 5) << k.family;
        selectObject(c.dc, getStockObject(kSystemFont));
        selectObject(c.dc, getStockObject(kBlackPen));
        selectObject(c.dc, getStockObject(kWhiteBrush));
        selectObject(plain.dc, getStockObject(kSystemFont));
        EXPECT_TRUE(deleteObject(font));
    }
}

TEST_F(Gdi, EscapementTurnsTheStringAboutItsReferencePoint) {
    const Handle flat = makeFont("Arial", -30);
    const Handle turned = makeFont("Arial", -30, 900);
    Canvas a(300, 300), b(300, 300);
    selectObject(a.dc, flat);
    selectObject(b.dc, turned);
    for (Canvas* c : {&a, &b}) setBkMode(c->dc, kTransparent);
    textOutA(a.dc, 150, 150, "Escape");
    textOutA(b.dc, 150, 150, "Escape");
    const Rect r = a.inkBox(), t = b.inkBox();
    // Turned 90 degrees counter-clockwise about (150,150): (x, y) goes to (150 + (y - 150), 150 - (x - 150)).
    EXPECT_NEAR(t.left, 150 + (r.top - 150), 1);
    EXPECT_NEAR(t.right, 150 + (r.bottom - 150), 1);
    EXPECT_NEAR(t.top, 150 - (r.right - 150), 1);
    EXPECT_NEAR(t.bottom, 150 - (r.left - 150), 1);
    selectObject(a.dc, getStockObject(kSystemFont));
    selectObject(b.dc, getStockObject(kSystemFont));
    deleteObject(flat);
    deleteObject(turned);
}

// The size is the em for every face, in the face map or not and whatever the height's sign: the
// cell is the em, split between ascent and descent as the face's hhea line splits, and the
// advances are the font's own. A width of half the em is the natural width; other widths scale it.
// A font that names no face (a font number outside a form's table) draws in IPA Gothic, the face
// the printed page defaults to.
TEST_F(Gdi, ExtentsAreTheFontsAdvancesScaledAndRounded) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"}, {"Liberation Sans", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"}, {"IPAPGothic", "IPAPGothic"}, {"", "IPAGothic"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        const std::string file = fontFile(k.family);
        const std::string expected = commandOutput(glyphTool() + " advance '" + file + "' 'Hello, World' 16000");
        const std::string line = commandOutput(glyphTool() + " line '" + file + "'");
        ASSERT_FALSE(expected.empty());
        const double ascent = std::stod(line), descent = std::stod(line.substr(line.find(' ')));
        for (int height : {-16000, 16000}) {
            for (int width : {0, 8000, 4000}) {
                LogFont lf;
                lf.height = height;
                lf.width = width;
                std::strncpy(lf.faceName, k.face, sizeof lf.faceName - 1);
                const Handle font = createFontIndirect(lf);
                ASSERT_NE(font, 0);
                Canvas c(4, 4);
                selectObject(c.dc, font);
                Size size;
                ASSERT_TRUE(getTextExtentA(c.dc, "Hello, World", &size));
                if (width == 4000) {
                    EXPECT_NEAR(size.cx, std::stoi(expected) / 2, 12) << height;  // each of 12 glyphs rounded
                } else {
                    EXPECT_EQ(size.cx, std::stoi(expected)) << height << " " << width;
                }
                EXPECT_EQ(size.cy, 16000) << height;
                TextMetrics tm;
                ASSERT_TRUE(getTextMetrics(c.dc, &tm));
                EXPECT_EQ(tm.ascent, std::lround(16000 * ascent / (ascent + descent))) << height;
                EXPECT_EQ(tm.ascent + tm.descent, 16000);
                selectObject(c.dc, getStockObject(kSystemFont));
                deleteObject(font);
            }
        }
    }
}

// One entry of the face map replaced by name through the services table: fonts made after the
// change take the new family, fonts made before keep theirs, and the other entries stay.
TEST_F(Gdi, AFaceMapEntryIsReplacedByName) {
    using rpt::platform::defaultFaceMap, rpt::platform::mappedFamily, rpt::platform::services, rpt::platform::setFaceMapping;
    const auto widthOf = [](Handle font) {
        Canvas c(4, 4);
        selectObject(c.dc, font);
        Size size;
        EXPECT_TRUE(getTextExtentA(c.dc, "Hello, World", &size));
        selectObject(c.dc, getStockObject(kSystemFont));
        return size.cx;
    };
    const std::string sans = commandOutput(glyphTool() + " advance '" + fontFile("Liberation Sans") + "' 'Hello, World' 1000");
    const std::string serif = commandOutput(glyphTool() + " advance '" + fontFile("Liberation Serif") + "' 'Hello, World' 1000");
    ASSERT_FALSE(sans.empty());
    ASSERT_FALSE(serif.empty());
    ASSERT_NE(sans, serif);

    const Handle before = makeFont("Arial", -1000);
    // Looked up as a font would be: without case for an ASCII name.
    EXPECT_EQ(setFaceMapping("ARIAL", "Liberation Serif"), std::optional<std::string>("Liberation Sans"));
    EXPECT_EQ(mappedFamily("Arial"), std::optional<std::string>("Liberation Serif"));
    const Handle after = makeFont("Arial", -1000);
    EXPECT_EQ(widthOf(before), std::stoi(sans));
    EXPECT_EQ(widthOf(after), std::stoi(serif));
    // The other entries are untouched, and the map keeps one entry for the face.
    EXPECT_EQ(mappedFamily("Courier New"), std::optional<std::string>("Liberation Mono"));
    EXPECT_EQ(services().faceMap.size(), defaultFaceMap().size());

    // A face the map did not name is added; an empty family removes an entry.
    EXPECT_EQ(setFaceMapping("Form Face", "Liberation Serif"), std::nullopt);
    const Handle added = makeFont("Form Face", -1000);
    EXPECT_EQ(widthOf(added), std::stoi(serif));
    EXPECT_EQ(setFaceMapping("Form Face", ""), std::optional<std::string>("Liberation Serif"));
    EXPECT_EQ(mappedFamily("Form Face"), std::nullopt);
    EXPECT_EQ(setFaceMapping("Arial", "Liberation Sans"), std::optional<std::string>("Liberation Serif"));
    EXPECT_EQ(services().faceMap.size(), defaultFaceMap().size());
    for (Handle f : {before, after, added}) deleteObject(f);
}

TEST_F(Gdi, FaceNamesAreCutAtACharacterBoundary) {
    LogFont lf;
    lf.height = -12;
    // 30 ASCII bytes and a double-byte character would pass the 31-byte limit: it is left out.
    std::memset(lf.faceName, 'a', 30);
    lf.faceName[30] = '\x82';
    lf.faceName[31] = '\xA0';  // no terminator at all
    EXPECT_NE(createFontIndirect(lf), 0);
}

namespace {

// A packed DIB: header, colour table and rows (bottom-up unless topDown), from an image and a
// depth; 1, 4 and 8 bits use a grey table.
std::vector<std::uint8_t> makeDib(const QImage& im, int bits, bool topDown = false) {
    const int w = im.width(), h = im.height();
    const int entries = bits <= 8 ? 1 << bits : 0;
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    std::vector<std::uint8_t> d(40 + entries * 4 + rowBytes * h);
    const auto put32 = [&](std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) d[at + i] = static_cast<std::uint8_t>(v >> (8 * i)); };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(w));
    put32(8, static_cast<std::uint32_t>(topDown ? -h : h));
    d[12] = 1;
    d[14] = static_cast<std::uint8_t>(bits);
    for (int i = 0; i < entries; ++i) {
        const int g = entries == 1 ? 0 : i * 255 / (entries - 1);
        d[40 + 4 * i] = d[41 + 4 * i] = d[42 + 4 * i] = static_cast<std::uint8_t>(g);
    }
    std::uint8_t* rows = d.data() + 40 + entries * 4;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rows + rowBytes * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = im.pixel(x, y);
            const int level = entries ? qGray(c) * (entries - 1) / 255 : 0;
            switch (bits) {
                case 1: row[x / 8] |= static_cast<std::uint8_t>(level << (7 - x % 8)); break;
                case 4: row[x / 2] |= static_cast<std::uint8_t>(level << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = static_cast<std::uint8_t>(level); break;
                case 16: {
                    const unsigned v = (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
                    row[2 * x] = static_cast<std::uint8_t>(v);
                    row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                    break;
                }
                case 24: row[3 * x] = qBlue(c), row[3 * x + 1] = qGreen(c), row[3 * x + 2] = qRed(c); break;
                default: row[4 * x] = qBlue(c), row[4 * x + 1] = qGreen(c), row[4 * x + 2] = qRed(c); break;
            }
        }
    }
    return d;
}

}  // namespace

TEST_F(Gdi, StretchDIBitsReadsEveryDepthBothWaysUp) {
    // A picture of exact levels for every depth: black, white and greys of the 4-bit table.
    QImage pic(9, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) pic.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (bool topDown : {false, true}) {
            const auto dib = makeDib(pic, bits, topDown);
            Canvas c(12, 8);
            ASSERT_EQ(stretchDIBits(c.dc, 1, 2, 9, 5, 0, 0, 9, 5, dib, kSrcCopy), 5) << bits;
            const QImage& im = c.read();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 9; ++x) ASSERT_EQ(im.pixel(x + 1, y + 2), pic.pixel(x, y)) << bits << " " << x << "," << y;
            EXPECT_EQ(im.pixel(0, 0), kWhite);
            // A DIB one byte short, or with a header that lies, draws nothing.
            Canvas s(12, 8);
            auto shortDib = dib;
            shortDib.pop_back();
            EXPECT_EQ(stretchDIBits(s.dc, 0, 0, 9, 5, 0, 0, 9, 5, shortDib, kSrcCopy), 0) << bits;
            EXPECT_EQ(s.inkBox().right, -1);
        }
    auto bad = makeDib(pic, 24);
    const struct {
        std::size_t at;
        std::uint8_t value;
    } faults[] = {{14, 7}, {16, 1}, {0, 12}, {4, 0}, {11, 0x7F}};
    for (const auto& f : faults) {
        auto d = bad;
        d[f.at] = f.value;
        Canvas c(12, 8);
        EXPECT_EQ(stretchDIBits(c.dc, 0, 0, 9, 5, 0, 0, 9, 5, d, kSrcCopy), 0) << f.at;
    }
    Canvas c(12, 8);
    EXPECT_EQ(stretchDIBits(c.dc, 0, 0, 9, 5, 0, 0, 10, 5, bad, kSrcCopy), 0);  // source past the picture
    EXPECT_EQ(stretchDIBits(c.dc, 0, 0, 9, 5, 0, 0, 9, 5, std::span<const std::uint8_t>(bad.data(), 39), kSrcCopy), 0);
}

TEST_F(Gdi, StretchModesShrinkAsTheirRulesSay) {
    // HALFTONE 4:1 is ImageMagick's box filter at 25 %.
    const QImage pic = randomImage(64, 48, 5);
    // Names of this process alone: other builds of the suite may run the same test at the same time.
    const std::string dir = ::testing::TempDir() + "gdi_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string in = dir + "/gdi_halftone_in.png", ours = dir + "/gdi_halftone_ours.png", theirs = dir + "/gdi_halftone_im.png";
    ASSERT_TRUE(pic.save(QString::fromStdString(in)));
    Canvas c(16, 12);
    setStretchBltMode(c.dc, kHalftone);
    ASSERT_EQ(stretchDIBits(c.dc, 0, 0, 16, 12, 0, 0, 64, 48, makeDib(pic, 24), kSrcCopy), 48);
    ASSERT_TRUE(c.read().save(QString::fromStdString(ours)));
    ASSERT_FALSE(commandOutput("convert '" + in + "' -filter Box -resize 25% '" + theirs + "' && echo ok").empty());
    // Count pixels that differ by more than 1 of 255 (fuzz 1/255 = 0.393 %).
    const std::string ae = commandOutput("compare -metric AE -fuzz 0.4% '" + ours + "' '" + theirs + "' null: 2>&1; true");
    EXPECT_EQ(std::stoi(ae), 0) << ae;

    // A one-pixel black line in white, shrunk 4:1: BLACKONWHITE keeps it, COLORONCOLOR drops it.
    QImage lined(40, 40, QImage::Format_RGB32);
    lined.fill(kWhite);
    for (int x = 0; x < 40; ++x) lined.setPixel(x, 9, 0xFF000000);
    for (int mode : {kBlackOnWhite, kColorOnColor}) {
        Canvas s(10, 10);
        setStretchBltMode(s.dc, mode);
        stretchDIBits(s.dc, 0, 0, 10, 10, 0, 0, 40, 40, makeDib(lined, 24), kSrcCopy);
        int black = 0;
        for (int y = 0; y < 10; ++y) black += s.read().pixel(5, y) == 0xFF000000;
        EXPECT_EQ(black, mode == kBlackOnWhite ? 1 : 0) << mode;
    }
}

TEST_F(Gdi, ParallelogramBlitsTurnAndMask) {
    Canvas src(4, 2);
    fillRect(src.dc, {0, 0, 1, 1}, getStockObject(kBlackBrush));  // top-left pixel black
    Canvas dst(10, 10);
    fillRect(dst.dc, {0, 0, 10, 10}, getStockObject(kGrayBrush));
    // Turned 90 degrees clockwise: the top edge runs down from (6,1), the left edge to the left.
    const Point turn[3] = {{6, 1}, {6, 5}, {4, 1}};
    ASSERT_TRUE(plgBlt(dst.dc, turn, src.dc, 0, 0, 4, 2, 0, 0, 0));
    const QImage& im = dst.read();
    EXPECT_EQ(im.pixel(5, 1), 0xFF000000u);  // the black corner
    EXPECT_EQ(im.pixel(5, 4), kWhite);
    EXPECT_EQ(im.pixel(4, 4), kWhite);
    EXPECT_EQ(im.pixel(7, 1), 0xFF808080u);
    // With a mask only its white pixels are copied.
    const Handle maskDc = createCompatibleDC(0);
    const Handle mask = createBitmap(4, 2, 1);
    selectObject(maskDc, mask);
    fillRect(maskDc, {0, 0, 2, 2}, getStockObject(kBlackBrush));  // left half masked out
    Canvas m(10, 10);
    fillRect(m.dc, {0, 0, 10, 10}, getStockObject(kGrayBrush));
    const Point straight[3] = {{2, 2}, {6, 2}, {2, 4}};
    ASSERT_TRUE(plgBlt(m.dc, straight, src.dc, 0, 0, 4, 2, mask, 0, 0));
    EXPECT_EQ(m.read().pixel(2, 2), 0xFF808080u);
    EXPECT_EQ(m.read().pixel(4, 2), kWhite);
    EXPECT_FALSE(plgBlt(m.dc, straight, src.dc, 0, 0, 4, 2, mask, 1, 0));  // mask too small
    EXPECT_FALSE(plgBlt(m.dc, straight, src.dc, 0, 0, 5, 2, 0, 0, 0));     // source too small
    selectObject(maskDc, getStockObject(kDefaultBitmap));
    deleteObject(mask);
    deleteDC(maskDc);
}

TEST_F(Gdi, PatternBrushesRepeatTheirPicture) {
    // An 8 x 8 monochrome pattern takes the DC's text and background colours.
    const Handle bmp = createBitmap(8, 8, 1);
    const Handle mdc = createCompatibleDC(0);
    selectObject(mdc, bmp);
    fillRect(mdc, {0, 0, 1, 8}, getStockObject(kBlackBrush));
    const Handle brush = createPatternBrush(bmp);
    Canvas c(24, 4);
    setTextColor(c.dc, rgb(255, 0, 0));
    setBkColor(c.dc, rgb(0, 0, 255));
    fillRect(c.dc, {0, 0, 24, 4}, brush);
    for (int x = 0; x < 24; ++x) EXPECT_EQ(c.read().pixel(x, 1), x % 8 == 0 ? 0xFFFF0000u : 0xFF0000FFu) << x;
    // A DIB pattern keeps its colours; a short one is refused.
    QImage two(2, 2, QImage::Format_RGB32);
    two.fill(0xFF00FF00);
    two.setPixel(0, 0, 0xFF000000);
    const auto dib = makeDib(two, 24);
    const Handle dibBrush = createDIBPatternBrush(dib);
    ASSERT_NE(dibBrush, 0);
    fillRect(c.dc, {0, 0, 24, 4}, dibBrush);
    EXPECT_EQ(c.read().pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(c.read().pixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(createDIBPatternBrush(std::span<const std::uint8_t>(dib.data(), dib.size() - 1)), 0);
    EXPECT_EQ(createDIBPatternBrush(makeDib(two, 32)), 0);
    // Pictures a pixel across or down (a gradient's column or row) repeat exactly as well, past the
    // width of any tile they are drawn with and from a shifted brush origin.
    QImage column(1, 3, QImage::Format_RGB32), row(5, 1, QImage::Format_RGB32);
    const QRgb colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFF00};
    for (int i = 0; i < 3; ++i) column.setPixel(0, i, colours[i]);
    for (int i = 0; i < 5; ++i) row.setPixel(i, 0, colours[i]);
    const Handle columnBrush = createDIBPatternBrush(makeDib(column, 24)), rowBrush = createDIBPatternBrush(makeDib(row, 24));
    ASSERT_NE(columnBrush, 0);
    ASSERT_NE(rowBrush, 0);
    Canvas wide(300, 150);
    selectObject(wide.dc, getStockObject(kNullPen));
    setBrushOrg(wide.dc, 0, 1);
    selectObject(wide.dc, columnBrush);
    rectangle(wide.dc, 0, 0, 301, 151);
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 300; x += 13) ASSERT_EQ(wide.read().pixel(x, y), colours[(y + 2) % 3]) << x << "," << y;
    setBrushOrg(wide.dc, 2, 0);
    selectObject(wide.dc, rowBrush);
    rectangle(wide.dc, 0, 0, 301, 151);
    selectObject(wide.dc, getStockObject(kWhiteBrush));
    selectObject(wide.dc, getStockObject(kBlackPen));
    for (int y = 0; y < 150; y += 11)
        for (int x = 0; x < 300; x += 3) ASSERT_EQ(wide.read().pixel(x, y), colours[(x + 3) % 5]) << x << "," << y;
    selectObject(mdc, getStockObject(kDefaultBitmap));
    for (Handle h : {bmp, brush, dibBrush, columnBrush, rowBrush}) EXPECT_TRUE(deleteObject(h));
    deleteDC(mdc);
}

// A computed picture read from an image; counts the whole pictures asked of it and notes any row
// piece asked outside the picture.
class ImageSource final : public rpt::platform::PatternSource {
public:
    explicit ImageSource(const QImage& image)
        : PatternSource(image.width(), image.height()), image_(image.convertToFormat(QImage::Format_RGB32)) {}
    void writeRow(int y, int x, int count, std::uint32_t* out) const override {
        if (y < 0 || y >= height() || x < 0 || count < 1 || x + count > width()) {
            badPiece = true;
            return;
        }
        std::memcpy(out, image_.constScanLine(y) + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(count) * 4);
    }
    std::shared_ptr<const std::uint32_t[]> picture() const override {
        ++wholePictures;
        std::shared_ptr<std::uint32_t[]> pixels(new std::uint32_t[static_cast<std::size_t>(width()) * height()]);
        for (int y = 0; y < height(); ++y) writeRow(y, 0, width(), pixels.get() + static_cast<std::size_t>(width()) * y);
        return pixels;
    }
    mutable std::atomic<int> wholePictures{0};
    mutable std::atomic<bool> badPiece{false};

private:
    QImage image_;
};

TEST_F(Gdi, PatternRectanglesAreFilledAsQtTilesThePicture) {
    // Rectangles filled with pattern brushes (written straight into the image) against Qt's own
    // tiled fill of the same picture, brush origin, clip and outline: every pixel equal. A computed
    // picture writes the rows itself and is asked for whole only where a row of the rectangle
    // takes more than one repeat of it.
    const QImage pictures[] = {randomImage(37, 23, 1), randomImage(1, 9, 2), randomImage(5, 1, 3),
                               randomImage(300, 200, 4), randomImage(70, 90, 5)};
    struct Case {
        int left, top, right, bottom, orgX, orgY;
        std::optional<Rect> clip;
        bool pen;
        int canvasWidth = 120, canvasHeight = 90;  // past 700 x 400 the rows are shared among threads
    } cases[] = {
        {0, 0, 121, 91, 0, 0, {}, false},          {11, 7, 60, 50, 11, 7, {}, false},
        {-10, -20, 50, 40, 5, -7, {}, false},      {100, 80, 30, 10, -13, 40, {}, false},
        {20, 5, 22, 70, 1000, 3, {}, false},       {3, 4, 110, 85, -999, -77, Rect{10, 12, 61, 40}, false},
        {3, 4, 110, 85, 7, 9, {}, true},           {90, 0, 200, 300, 2, 1, Rect{0, 30, 100, 89}, true},
        {-5, 3, 800, 460, 3, -11, {}, false, 720, 450}, {1, 2, 700, 449, 0, 0, Rect{0, 1, 719, 448}, true, 720, 450},
    };
    for (const QImage& picture : pictures)
        for (const Case& k : cases)
            for (const bool computed : {false, true}) {
                const QImage base = randomImage(k.canvasWidth, k.canvasHeight, 9);
                QImage ours = base, theirs = base;
                const Handle dc = createImageDC(&ours);
                const auto source = std::make_shared<ImageSource>(picture);
                const Handle brush = computed ? createSourcePatternBrush(source) : createDIBPatternBrush(makeDib(picture, 24));
                const Handle pen = k.pen ? createPen(kPenSolid, 1, rgb(200, 10, 30)) : getStockObject(kNullPen);
                const Handle region = k.clip ? createRectRgn(k.clip->left, k.clip->top, k.clip->right, k.clip->bottom) : 0;
                ASSERT_NE(brush, 0);
                selectObject(dc, brush);
                selectObject(dc, pen);
                setBrushOrg(dc, k.orgX, k.orgY);
                if (region) selectClipRgn(dc, region);
                ASSERT_TRUE(rectangle(dc, k.left, k.top, k.right, k.bottom));
                flush(dc);
                {
                    QPainter p(&theirs);
                    p.setBrush(QBrush(picture));
                    p.setBrushOrigin(k.orgX, k.orgY);
                    QPen outline(QColor(200, 10, 30));
                    outline.setWidth(0);
                    outline.setCapStyle(Qt::SquareCap);
                    outline.setJoinStyle(Qt::MiterJoin);
                    p.setPen(k.pen ? outline : QPen(Qt::NoPen));
                    if (k.clip) p.setClipRect(QRect(QPoint(k.clip->left, k.clip->top), QPoint(k.clip->right - 1, k.clip->bottom - 1)));
                    const int l = std::min(k.left, k.right), r = std::max(k.left, k.right);
                    const int t = std::min(k.top, k.bottom), b = std::max(k.top, k.bottom);
                    p.drawRect(QRectF(l, t, r - l - 1, b - t - 1));
                }
                for (int y = 0; y < base.height(); ++y)
                    for (int x = 0; x < base.width(); ++x)
                        ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y))
                            << picture.width() << "x" << picture.height() << " box " << k.left << "," << k.top << " at " << x
                            << "," << y << (computed ? " computed" : "");
                ASSERT_TRUE(ours != base) << "nothing drawn";
                if (computed) {
                    // The columns filled (the right edge is the outline's), clipped to the canvas and the clip.
                    int l = std::max(std::min(k.left, k.right), 0), r = std::min(std::max(k.left, k.right) - 2, k.canvasWidth - 1);
                    if (k.clip) l = std::max(l, k.clip->left), r = std::min(r, k.clip->right - 1);
                    const bool oneRepeat = picture.width() == 1 || r + 1 - l <= picture.width();
                    EXPECT_EQ(source->wholePictures, oneRepeat ? 0 : 1) << picture.width() << "x" << picture.height() << " box "
                                                                       << k.left << "," << k.top;
                    EXPECT_FALSE(source->badPiece);
                }
                deleteDC(dc);
                for (Handle h : {brush, k.pen ? pen : 0, region})
                    if (h) { EXPECT_TRUE(deleteObject(h)); }
            }
}

TEST_F(Gdi, AComputedPictureFillsOtherFiguresAsItsWholePicture) {
    // A rectangle under a mix mode Qt applies, then an ellipse, take the whole computed picture
    // once and draw what a brush of the same picture as a DIB draws.
    const QImage picture = randomImage(23, 17, 6);
    const auto drawAll = [](Handle brush) {
        QImage image = randomImage(90, 70, 8);
        const Handle dc = createImageDC(&image);
        selectObject(dc, brush);
        setBrushOrg(dc, 3, 5);
        setROP2(dc, kR2XorPen);
        rectangle(dc, 30, 20, 88, 69);
        setROP2(dc, kR2CopyPen);
        ellipse(dc, 2, 4, 60, 50);
        flush(dc);
        deleteDC(dc);
        return image;
    };
    const auto source = std::make_shared<ImageSource>(picture);
    const Handle computed = createSourcePatternBrush(source), dib = createDIBPatternBrush(makeDib(picture, 24));
    ASSERT_NE(computed, 0);
    const QImage ours = drawAll(computed), theirs = drawAll(dib);
    EXPECT_EQ(source->wholePictures, 1);
    EXPECT_TRUE(ours == theirs);
    EXPECT_FALSE(ours == randomImage(90, 70, 8)) << "nothing drawn";
    for (Handle h : {computed, dib}) EXPECT_TRUE(deleteObject(h));
    // Pictures past the size limits make no brush.
    EXPECT_EQ(createSourcePatternBrush(std::make_shared<ImageSource>(QImage(40000, 1, QImage::Format_RGB32))), 0);
    EXPECT_EQ(createSourcePatternBrush(nullptr), 0);
}

TEST_F(Gdi, GeometricPensHaveTheirOwnEndsAndJoins) {
    struct Case {
        int flags;
        Rect ink;
    } ends[] = {
        {kPenEndFlat, {10, 7, 29, 12}},    // the line's own length, 6 px thick
        {kPenEndSquare, {7, 7, 32, 12}},   // half the width beyond each end
        {kPenEndRound, {7, 7, 32, 12}},
    };
    for (const Case& k : ends) {
        Canvas c(40, 20);
        const Handle pen = extCreatePen(kPenGeometric | int{kPenSolid} | k.flags, 6, 0);
        ASSERT_NE(pen, 0);
        selectObject(c.dc, pen);
        moveTo(c.dc, 10, 10);
        lineTo(c.dc, 30, 10);
        EXPECT_EQ(c.inkBox(), k.ink) << k.flags;
        selectObject(c.dc, getStockObject(kBlackPen));
        deleteObject(pen);
    }
    // A sharp corner: the mitre reaches past the bevel.
    int reach[2] = {};
    for (int i = 0; i < 2; ++i) {
        Canvas c(60, 60);
        const Handle pen = extCreatePen(kPenGeometric | kPenEndFlat | (i ? kPenJoinMiter : kPenJoinBevel), 8, 0);
        selectObject(c.dc, pen);
        const Point corner[] = {{10, 50}, {30, 20}, {50, 50}};
        polyline(c.dc, corner);
        reach[i] = c.inkBox().top;
        selectObject(c.dc, getStockObject(kBlackPen));
        deleteObject(pen);
    }
    EXPECT_LT(reach[1], reach[0]);
    EXPECT_EQ(extCreatePen(kPenGeometric | 0x300, 3, 0), 0);  // no such end
    EXPECT_EQ(extCreatePen(kPenGeometric | 9, 3, 0), 0);      // no such line style
}

// The pixel rules against pictures ImageMagick draws and combines on its own: figures and lines
// without antialiasing (its rectangles and lines include both ends, ours leave out the last pixel,
// so the references name one pixel less), and the mix and raster operations against its negate
// and its bitwise And, Or and Xor of whole images.
TEST_F(Gdi, FiguresAndBlitsMatchImageMagicksOwnDrawing) {
    // Names of this process alone: other builds of the suite may run the same test at the same time.
    const std::string dir = ::testing::TempDir() + "gdi_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const auto aeAgainst = [&](const QImage& ours, const std::string& name, const std::string& magick) {
        const std::string mine = dir + "/gdi_im_" + name + "_ours.png", theirs = dir + "/gdi_im_" + name + "_im.png";
        EXPECT_TRUE(ours.save(QString::fromStdString(mine)));
        EXPECT_FALSE(commandOutput(magick + " '" + theirs + "' && echo ok").empty()) << magick;
        return commandOutput("compare -metric AE '" + mine + "' '" + theirs + "' null: 2>&1; true");
    };

    Canvas c(40, 30);
    selectObject(c.dc, getStockObject(kBlackBrush));
    rectangle(c.dc, 2, 2, 6, 5);
    moveTo(c.dc, 0, 0);
    lineTo(c.dc, 5, 0);
    moveTo(c.dc, 8, 25);
    lineTo(c.dc, 30, 25);
    moveTo(c.dc, 35, 2);
    lineTo(c.dc, 35, 20);
    const Handle red = createSolidBrush(rgb(255, 0, 0));
    fillRect(c.dc, {10, 10, 30, 20}, red);
    selectObject(c.dc, getStockObject(kWhiteBrush));
    deleteObject(red);
    EXPECT_EQ(aeAgainst(c.read(), "figures",
                        "convert -size 40x30 xc:white +antialias -stroke none -fill black -draw 'rectangle 2,2 5,4'"
                        " -fill red -draw 'rectangle 10,10 29,19' -fill none -stroke black -strokewidth 1"
                        " -draw 'line 0,0 4,0' -draw 'line 8,25 29,25' -draw 'line 35,2 35,19'"),
              "0");

    const QImage a = randomImage(24, 16, 11), b = randomImage(24, 16, 12);
    const std::string aPng = dir + "/gdi_im_a.png", bPng = dir + "/gdi_im_b.png";
    ASSERT_TRUE(a.save(QString::fromStdString(aPng)));
    ASSERT_TRUE(b.save(QString::fromStdString(bPng)));
    {
        QImage inverted = a.copy();
        const Handle dc = createImageDC(&inverted);
        selectObject(dc, getStockObject(kNullPen));
        setROP2(dc, kR2Not);
        rectangle(dc, 0, 0, 25, 17);  // no pen: the fill covers 24 x 16
        flush(dc);
        deleteDC(dc);
        EXPECT_EQ(aeAgainst(inverted, "not", "convert '" + aPng + "' -negate"), "0");
    }
    const struct {
        std::uint32_t rop;
        const char* op;
    } blits[] = {{kSrcAnd, "And"}, {kSrcPaint, "Or"}, {kSrcInvert, "Xor"}};
    for (const auto& k : blits) {
        QImage src = a.copy(), dst = b.copy();
        const Handle s = createImageDC(&src), d = createImageDC(&dst);
        ASSERT_TRUE(bitBlt(d, 0, 0, 24, 16, s, 0, 0, k.rop));
        flush(d);
        deleteDC(s);
        deleteDC(d);
        EXPECT_EQ(aeAgainst(dst, k.op, "convert '" + bPng + "' '" + aPng + "' -evaluate-sequence " + k.op), "0") << k.op;
    }
}

// "@" faces: double-byte characters take the forms HarfBuzz's vertical features give and turn a
// quarter to the left in their cells; single-byte characters stay as they are.
TEST_F(Gdi, VerticalFacesTakeVerticalFormsAndTurnDoubleByteCharacters) {
    const char* mincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";  // the mapped Mincho face
    const std::string verticalFace = std::string("@") + mincho;
    const Handle plain = makeFont(mincho, -60), vertical = makeFont(verticalFace.c_str(), -60);
    const Handle downwards = makeFont(verticalFace.c_str(), -60, 2700);
    ASSERT_NE(plain, 0);
    ASSERT_NE(vertical, 0);
    ASSERT_NE(downwards, 0);

    // The glyphs: those hb-shape names with the vertical forms on, for every character.
    const char* utf8 = "\xEF\xBC\x88\xE3\x83\xBC\xE3\x80\x82\xE4\xB8\x80\xE3\x81\x82" "A";  // （ー。一あA
    const std::u16string text = u"\uFF08\u30FC\u3002\u4E00\u3042A";
    const std::string shaped = commandOutput("hb-shape --features=vert --no-glyph-names --no-positions --no-clusters '" +
                                             fontFile("IPAMincho") + "' '" + utf8 + "'");
    ASSERT_FALSE(shaped.empty()) << "hb-shape (libharfbuzz-bin) must be installed";
    std::vector<std::uint32_t> theirs;
    for (const char* p = shaped.c_str(); *p;) {
        if (*p >= '0' && *p <= '9') {
            char* end = nullptr;
            theirs.push_back(static_cast<std::uint32_t>(std::strtoul(p, &end, 10)));
            p = end;
        } else {
            ++p;
        }
    }
    Canvas c(400, 200);
    selectObject(c.dc, vertical);
    EXPECT_EQ(glyphIndexesW(c.dc, text), theirs) << shaped;
    selectObject(c.dc, plain);
    const auto upright = glyphIndexesW(c.dc, text);
    ASSERT_EQ(upright.size(), theirs.size());
    EXPECT_NE(upright[0], theirs[0]);  // the bracket and the long vowel mark have vertical forms
    EXPECT_NE(upright[1], theirs[1]);
    EXPECT_EQ(upright[3], theirs[3]);  // a kanji has none
    selectObject(c.dc, getStockObject(kSystemFont));

    // The drawing: "一" is a horizontal stroke upright, a vertical one in the "@" face, and upright
    // again when the "@" face's line runs downwards; the hyphen, single-byte, is never turned.
    struct Case {
        Handle font;
        const char16_t* text;
        bool tallerThanWide;
    } cases[] = {
        {plain, u"\u4E00", false}, {vertical, u"\u4E00", true}, {downwards, u"\u4E00", false},
        {vertical, u"-", false},   {downwards, u"-", true},
    };
    for (const Case& k : cases) {
        Canvas d(200, 200);
        selectObject(d.dc, k.font);
        setBkMode(d.dc, kTransparent);
        ASSERT_TRUE(textOutW(d.dc, 80, 80, k.text));
        const Rect ink = d.inkBox();
        ASSERT_NE(ink.right, -1);
        const int w = ink.right - ink.left + 1, h = ink.bottom - ink.top + 1;
        EXPECT_EQ(h > w, k.tallerThanWide) << "case " << (&k - cases) << ": " << w << " x " << h;
        selectObject(d.dc, getStockObject(kSystemFont));
    }
    // Turned in its cell: the turned kanji stays inside the cell of the upright one.
    Canvas a(200, 200), b(200, 200);
    selectObject(a.dc, plain);
    selectObject(b.dc, vertical);
    textOutW(a.dc, 80, 80, u"\u3042");
    textOutW(b.dc, 80, 80, u"\u3042");
    const Rect r = a.inkBox(), t = b.inkBox();
    EXPECT_GE(t.left, 80 - 1);
    EXPECT_LE(t.right, 80 + 60 + 1);
    EXPECT_GE(t.top, 80 - 1);
    EXPECT_LE(t.bottom, 80 + 60 + 1);
    EXPECT_NEAR((r.right - r.left), (t.bottom - t.top), 2);
    selectObject(a.dc, getStockObject(kSystemFont));
    selectObject(b.dc, getStockObject(kSystemFont));
    for (Handle f : {plain, vertical, downwards}) EXPECT_TRUE(deleteObject(f));
}

// A line laid out character by character goes out in one call; it must look exactly as the
// characters drawn one after another, whatever the font and mode, and overlapping cells keep
// their order.
TEST_F(Gdi, PolyTextOutDrawsAsTheTextCallsOneAfterAnother) {
    const char* mincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
    const std::string verticalFace = std::string("@") + mincho;
    LogFont wide;
    wide.height = -24;
    wide.width = 20;
    std::strcpy(wide.faceName, "Arial");
    struct Case {
        const char* name;
        Handle font;
        bool opaque;
    } cases[] = {
        {"upright", makeFont("Arial", -24), false},
        {"opaque cells", makeFont("Arial", -24), true},
        {"slanted", makeFont("Arial", -24, 450), false},
        {"widened", createFontIndirect(wide), false},
        {"vertical face", makeFont(verticalFace.c_str(), -24), false},
    };
    // Single-byte, double-byte (a kana Arial lacks, from the fallback face), a missing code and a
    // character drawn over the one before.
    const std::vector<PolyTextA> sjis = {
        {10, 10, "A"}, {25, 10, "\x82\xA0"}, {50, 12, "\x85\x40"}, {56, 12, "W"}, {66, 14, "g"}, {70, 14, "."}};
    const std::u16string lower = u"\u4E00", dash = u"-";
    const std::vector<PolyTextW> utf16 = {{10, 60, u"x"}, {22, 60, lower}, {40, 60, dash}, {44, 62, u"\u3042"}};
    for (const Case& k : cases) {
        ASSERT_NE(k.font, 0) << k.name;
        Canvas one(160, 120), all(160, 120);
        for (Canvas* c : {&one, &all}) {
            selectObject(c->dc, k.font);
            setBkMode(c->dc, k.opaque ? kOpaque : kTransparent);
            setBkColor(c->dc, rgb(200, 230, 255));
            setTextColor(c->dc, rgb(120, 0, 40));
        }
        for (const PolyTextA& t : sjis) ASSERT_TRUE(textOutA(one.dc, t.x, t.y, t.sjis));
        for (const PolyTextW& t : utf16) ASSERT_TRUE(textOutW(one.dc, t.x, t.y, t.text));
        ASSERT_TRUE(polyTextOutA(all.dc, sjis));
        ASSERT_TRUE(polyTextOutW(all.dc, utf16));
        ASSERT_NE(one.inkBox().right, -1) << k.name;
        EXPECT_TRUE(one.read() == all.read()) << k.name;
        for (Canvas* c : {&one, &all}) selectObject(c->dc, getStockObject(kSystemFont));
        EXPECT_TRUE(deleteObject(k.font));
    }
    // A widened or narrowed face joins the run of its line; its glyphs land where a text drawn cell by
    // cell puts them (an opaque text on a background of the canvas's own white goes cell by cell;
    // its cells must not overlap, or each would paint over the one before).
    const std::vector<PolyTextA> apart = {{10, 10, "A"}, {40, 10, "\x82\xA0"}, {80, 12, "W"},
                                          {120, 14, "g"}, {10, 60, "."},       {40, 60, "Q"}};
    for (const int width : {7, 9, 13, 20}) {
        LogFont lf;
        lf.height = -24;
        lf.width = width;
        std::strcpy(lf.faceName, "Arial");
        const Handle font = createFontIndirect(lf);
        Canvas joined(160, 120), cells(160, 120);
        for (Canvas* c : {&joined, &cells}) {
            selectObject(c->dc, font);
            setBkColor(c->dc, rgb(255, 255, 255));
            setTextColor(c->dc, rgb(120, 0, 40));
        }
        setBkMode(joined.dc, kTransparent);
        setBkMode(cells.dc, kOpaque);
        ASSERT_TRUE(polyTextOutA(joined.dc, apart));
        ASSERT_TRUE(polyTextOutA(cells.dc, apart));
        ASSERT_NE(joined.inkBox().right, -1) << width;
        EXPECT_TRUE(joined.read() == cells.read()) << "width " << width;
        for (Canvas* c : {&joined, &cells}) selectObject(c->dc, getStockObject(kSystemFont));
        EXPECT_TRUE(deleteObject(font));
    }
    // A recording keeps the texts as the separate calls would have left them.
    const Handle one = createRecordingDC(0), all = createRecordingDC(0);
    for (const PolyTextA& t : sjis) textOutA(one, t.x, t.y, t.sjis);
    for (const PolyTextW& t : utf16) textOutW(one, t.x, t.y, t.text);
    ASSERT_TRUE(polyTextOutA(all, sjis));
    ASSERT_TRUE(polyTextOutW(all, utf16));
    EXPECT_EQ(recordedCalls(all), recordedCalls(one));
    EXPECT_EQ(recordedCalls(all).size(), sjis.size() + utf16.size());
    deleteDC(one);
    deleteDC(all);
}

// A stretch onto a small raster (or inside a clip) stretches only the part that lands there, each
// pixel as the whole stretch gives it: shrinking and growing, in every mode, mirrored or not.
TEST_F(Gdi, AStretchOntoPartOfItsTargetDrawsThePixelsTheWholeStretchGivesThere) {
    const QImage pic = randomImage(23, 17, 5);
    const auto dib = makeDib(pic, 24);
    struct Case {
        int w, h;
    };
    for (const Case size : {Case{61, 43}, Case{9, 7}, Case{-61, 43}, Case{61, -43}})
        for (int mode : {kHalftone, kBlackOnWhite, kWhiteOnBlack, kColorOnColor}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " mode " + std::to_string(mode));
            // The whole stretch at (3, 4) of a canvas that holds it all.
            Canvas whole(80, 60);
            setStretchBltMode(whole.dc, mode);
            ASSERT_EQ(stretchDIBits(whole.dc, size.w < 0 ? 63 : 3, size.h < 0 ? 46 : 4, size.w, size.h, 0, 0, 23, 17,
                                    dib, kSrcCopy),
                      17);
            const QImage& all = whole.read();
            // The same stretch moved left and up onto a canvas of 12 x 9, clipped to 2..10 x 1..7.
            const int dx = size.w > 20 || size.w < -20 ? 20 : 0, dy = size.h > 20 || size.h < -20 ? 15 : 2;
            Canvas part(12, 9);
            setStretchBltMode(part.dc, mode);
            const Handle clip = createRectRgn(2, 1, 10, 7);
            selectClipRgn(part.dc, clip);
            deleteObject(clip);
            ASSERT_EQ(stretchDIBits(part.dc, (size.w < 0 ? 63 : 3) - dx, (size.h < 0 ? 46 : 4) - dy, size.w, size.h, 0, 0,
                                    23, 17, dib, kSrcCopy),
                      17);
            const QImage& some = part.read();
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 12; ++x) {
                    const bool inside = x >= 2 && x < 10 && y >= 1 && y < 7;
                    ASSERT_EQ(some.pixel(x, y), inside ? all.pixel(x + dx, y + dy) : kWhite) << x << "," << y;
                }
        }
}
