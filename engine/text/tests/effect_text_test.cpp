// Transformed texts: the warp's row maps and the layouts of spread, slanted and arc texts against
// values worked out by hand from their formulas, then whole texts drawn by the page walk on a
// 144-dpi canvas and read back pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "../../render/tests/canvas_fixture.h"
#include "engine/context_table.h"
#include "engine/page_reader.h"
#include "engine/render/printing.h"
#include "engine/zev_core.h"
#include "engine/zev_settings.h"
#include "platform/printer.h"
#include "tool_check.h"
#include "engine/render/page_walk.h"
#include "engine/render/render_cache.h"
#include "engine/services.h"
#include "engine/text/effect_text.h"
#include "platform/gdi.h"

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;

// ---- The warp ------------------------------------------------------------------------------------

TEST(WarpRows, RowsOfEachKindFamilyAsTheFormulasGiveThem) {
    struct Case {
        int kind, amount, width, height, x, y, row;
    };
    // Worked by hand: kind 1 at 100 has m = 0 and h = H x / W; kinds 4 and 1 at 50 have m = 5 and
    // h = 7.5 at x = 10 (rounded 5.25 against truncated 4.75); kind 16 at 100 has D = 10, c = 10,
    // F = 2.5, P = (x - 10)^2 / 10; kind 13 with W = 21 uses the exact half width 10.5.
    const Case cases[] = {
        {1, 100, 20, 10, 0, 0, 9},   {1, 100, 20, 10, 0, 5, 9},   {1, 100, 20, 10, 19, 0, 0},
        {1, 100, 20, 10, 19, 9, 9},  {1, 100, 20, 10, 10, 0, 5},  {4, 50, 20, 10, 0, 3, 3},
        {4, 50, 20, 10, 10, 3, 5},   {1, 50, 20, 10, 10, 3, 4},   {16, 100, 20, 10, 10, 0, 0},
        {16, 100, 20, 10, 10, 9, 9}, {16, 100, 20, 10, 0, 0, 9},  {16, 100, 20, 10, 15, 0, 2},
        {16, 100, 20, 10, 15, 9, 9}, {13, 100, 20, 10, 10, 0, 9}, {13, 100, 20, 10, 0, 4, 4},
        {13, 100, 21, 10, 0, 0, 0},  {13, 100, 21, 10, 0, 5, 4},  {2, 100, 20, 10, 10, 9, 4},
        {3, 100, 20, 10, 10, 0, 2},  {7, 100, 20, 10, 10, 4, 9},  {10, 100, 20, 10, 0, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " amount " << c.amount << " at " << c.x << ","
                                        << c.y);
        EXPECT_EQ(warpedRow(c.kind, c.amount, c.width, c.height, c.x, c.y), c.row);
    }
}

// An image with one black pixel per column at `row`, and the row it holds after the warp.
std::vector<std::uint8_t> columnMarks(int w, int h, const std::vector<int>& rows) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(stride * h), 255);
    for (int x = 0; x < w; ++x)
        if (rows[static_cast<std::size_t>(x)] >= 0)
            std::memset(&image[static_cast<std::size_t>(rows[static_cast<std::size_t>(x)] * stride + x * 3)], 0, 3);
    return image;
}
std::vector<int> inkRows(const std::vector<std::uint8_t>& image, int w, int h, int x) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<int> out;
    for (int y = 0; y < h; ++y)
        if (image[static_cast<std::size_t>(y * stride + x * 3)] == 0) out.push_back(y);
    return out;
}

TEST(WarpImage, AFullColumnCollapsesIntoTheBottomRowAtTheLeftOfKindOne) {
    const int w = 20, h = 10, stride = 60;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(stride * h), 255);
    for (int y = 0; y < h; ++y) {
        std::memset(&image[static_cast<std::size_t>(y * stride)], 0, 3);               // column 0
        std::memset(&image[static_cast<std::size_t>(y * stride + 19 * 3)], 0, 3);      // column 19
    }
    m_subWarpTextImage(static_cast<std::int64_t>(image.size()), image, w, h, 1, 100);
    EXPECT_EQ(inkRows(image, w, h, 0), std::vector<int>({9}));
    // h = 9.5 at the right edge: rows trunc(y x 0.95 + 0.5) keep all ten rows.
    EXPECT_EQ(inkRows(image, w, h, 19), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(WarpImage, WhiteNeverCoversInkAndUnreachedRowsStayWhite) {
    // Kind 16 at 100 in the middle keeps rows; at x = 0 every row lands on row 9, the only black
    // pixel (row 0) among nine white ones must survive there.
    const int w = 20, h = 10;
    std::vector<int> rows(w, -1);
    rows[0] = 0;
    rows[10] = 3;
    std::vector<std::uint8_t> image = columnMarks(w, h, rows);
    m_subWarpTextImage(static_cast<std::int64_t>(image.size()), image, w, h, 16, 100);
    EXPECT_EQ(inkRows(image, w, h, 0), std::vector<int>({9}));
    EXPECT_EQ(inkRows(image, w, h, 10), std::vector<int>({3}));
    EXPECT_TRUE(inkRows(image, w, h, 5).empty());
}

TEST(WarpImage, AmountOneKeepsNinetyNinePercentOfEveryColumnForKindsOneToTwelve) {
    const int w = 50, h = 100;
    for (int kind = 1; kind <= 12; ++kind)
        for (int x = 0; x < w; ++x) {
            const int top = warpedRow(kind, 1, w, h, x, 0), bottom = warpedRow(kind, 1, w, h, x, h - 1);
            EXPECT_GE(bottom - top + 1, 99) << "kind " << kind << " column " << x;
        }
}

TEST(WarpImage, KindsOutsideTheWarpAndDegenerateBoxesKeepEveryRow) {
    struct Case {
        int kind, amount, width, height;
    };
    // Kinds 0 and above 18, a width below 2, D = trunc(A H / 100) = 0.
    const Case cases[] = {{0, 50, 20, 10}, {27, 50, 20, 10}, {255, 100, 20, 10}, {1, 100, 1, 10}, {16, 5, 20, 10}};
    for (const Case& c : cases) {
        std::vector<int> rows(static_cast<std::size_t>(c.width));
        for (int x = 0; x < c.width; ++x) rows[static_cast<std::size_t>(x)] = x % c.height;
        std::vector<std::uint8_t> image = columnMarks(c.width, c.height, rows);
        const std::vector<std::uint8_t> before = image;
        m_subWarpTextImage(static_cast<std::int64_t>(image.size()), image, c.width, c.height, c.kind, c.amount);
        EXPECT_EQ(image, before) << "kind " << c.kind;
        EXPECT_EQ(warpedRow(c.kind, c.amount, c.width, c.height, 0, 0), -1);
    }
}

TEST(WarpImage, ConvexAndConcaveAtFullAmount) {
    const int w = 40, h = 20;
    // Kind 16: full height in the middle, nothing but the bottom row at both edges; kind 13 the reverse.
    EXPECT_EQ(warpedRow(16, 100, w, h, 20, 0), 0);
    EXPECT_EQ(warpedRow(16, 100, w, h, 20, 19), 19);
    EXPECT_EQ(warpedRow(16, 100, w, h, 0, 0), 19);
    EXPECT_EQ(warpedRow(13, 100, w, h, 20, 0), 19);
    EXPECT_EQ(warpedRow(13, 100, w, h, 0, 0), 0);
    EXPECT_EQ(warpedRow(13, 100, w, h, 0, 19), 19);
}

// ---- Layouts -------------------------------------------------------------------------------------

TEST(SpreadLayout, OneCharacterIsCentredAndSeveralRunFromMarginToMargin) {
    // U = 200 - 16 / 4 = 196, margin 16 / 8 = 2, gap (196 - 60) / 2 = 68.
    const std::vector<i32> widths{10, 20, 30};
    const SpreadLayout top = spreadLayout(2, 200, 50, widths, 60, 16);
    EXPECT_EQ(top.xs, std::vector<i32>({2, 80, 168}));
    EXPECT_EQ(top.xs.back() + widths.back(), 200 - 2);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(spreadLayout(1, 200, 50, widths, 60, 16).y, 30);  // 50 - 4 - 16
    EXPECT_EQ(spreadLayout(3, 200, 50, widths, 60, 16).y, 15);
    const SpreadLayout one = spreadLayout(2, 200, 50, std::vector<i32>{10}, 10, 16);
    EXPECT_EQ(one.xs, std::vector<i32>({97}));  // (200 - 10) / 2 + 2
}

TEST(SlantLayout, RisingAndFallingLinesAndTheirSlope) {
    // w 400, h 100, cy 20, "W" 15: U = 395, V = 95, run 380, rise 75, gap (395 - 60 - 15) / 2 = 160.
    const std::vector<i32> widths{20, 20, 20};
    const SlantLayout rising = slantLayout(19, 400, 100, 20, 15, widths);
    EXPECT_EQ(rising.slope, 11);  // atan(75 / 380) = 11.16 degrees
    ASSERT_EQ(rising.chars.size(), 3u);
    const i32 expectRising[3][2] = {{2, 77}, {182, 42}, {362, 6}};
    const i32 expectFalling[3][2] = {{2, 2}, {182, 37}, {362, 73}};
    const SlantLayout falling = slantLayout(22, 400, 100, 20, 15, widths);
    EXPECT_EQ(falling.slope, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rising.chars[static_cast<std::size_t>(i)].x, expectRising[i][0]);
        EXPECT_EQ(rising.chars[static_cast<std::size_t>(i)].y, expectRising[i][1]);
        EXPECT_EQ(falling.chars[static_cast<std::size_t>(i)].x, expectFalling[i][0]);
        EXPECT_EQ(falling.chars[static_cast<std::size_t>(i)].y, expectFalling[i][1]);
    }
    // A box no taller than the text keeps the text's own angle.
    EXPECT_EQ(slantLayout(19, 400, 24, 20, 15, widths).slope, 0);
    // One character of kind 21 sits centred at the bottom: ((400 - 30) / 2 + 2, 75 + 2).
    const SlantLayout one = slantLayout(21, 400, 100, 20, 15, std::vector<i32>{30});
    ASSERT_EQ(one.chars.size(), 1u);
    EXPECT_EQ(one.chars[0].x, 187);
    EXPECT_EQ(one.chars[0].y, 77);
}

TEST(ArcLayout, OddCountOnAFullArcAndTwoCharactersAroundTheBottom) {
    // w 400, h 200, "XX" 40 x 20: K = 390, rx = 175, ry = 90, left margin 6.
    // Kind 23 at 100 with three characters: step 179.5; the middle one at the top, the others at
    // 179.5 degrees, where the line through (0.972, 0) and the circle point crosses the ellipse at
    // u = 1.2576, v = -89.998; their turn atan(u ry^2 / (rx^2 v)) + 180 = 179.79.
    const std::vector<PlacedEffectChar> three = arcLayout(23, 100, 400, 200, 40, 20, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].number, 2);
    EXPECT_EQ(three[0].x, 181);
    EXPECT_EQ(three[0].y, 0);
    EXPECT_DOUBLE_EQ(three[0].angle, 0);
    EXPECT_EQ(three[1].number, 1);
    EXPECT_EQ(three[1].x, 180);
    EXPECT_EQ(three[1].y, 179);
    EXPECT_NEAR(three[1].angle, 179.79, 0.01);
    EXPECT_EQ(three[2].number, 3);
    EXPECT_EQ(three[2].x, 182);
    EXPECT_EQ(three[2].y, 179);
    EXPECT_NEAR(three[2].angle, 360 - 179.79, 0.01);
    // Kind 26 at 10 with two characters: step 35.9, both at 180 - 17.95 degrees, crossing at
    // u = 44.85, v = -86.99: left and right of the bottom point (181) by 44, not turned.
    const std::vector<PlacedEffectChar> two = arcLayout(26, 10, 400, 200, 40, 20, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].number, 1);
    EXPECT_EQ(two[0].x, 137);
    EXPECT_EQ(two[0].y, 176);
    EXPECT_EQ(two[1].number, 2);
    EXPECT_EQ(two[1].x, 225);
    EXPECT_EQ(two[1].y, 176);
    EXPECT_DOUBLE_EQ(two[0].angle, 0);
}

TEST(TurnAndCharacters, RotationOffsetsAndDoubleByteCounting) {
    i32 dx = 0, dy = 0;
    m_subRotateOffset(10, 5, 0, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // With pi read as 3.14159, cos 90 is 1.3e-6 and sin 180 is 2.7e-6: at 90 degrees
    // dx = trunc(-4.99999) and dy = -trunc(14.99999); at 180, dx = trunc(-19.99999), dy = -trunc(10.00003).
    m_subRotateOffset(10, 5, 90, dx, dy);
    EXPECT_EQ(dx, -4);
    EXPECT_EQ(dy, -14);
    m_subRotateOffset(10, 5, 180, dx, dy);
    EXPECT_EQ(dx, -19);
    EXPECT_EQ(dy, -10);
    const char sjis[] = "A\x82\xA0" "B";  // A, あ, B
    EXPECT_EQ(m_intfunCountChars(sjis), 3);
    std::string c;
    EXPECT_EQ(m_intfunGetNthChar(sjis, 2, c), 2);
    EXPECT_EQ(c, "\x82\xA0");
    EXPECT_EQ(m_intfunGetNthChar(sjis, 4, c), 0);
    const char16_t wide[] = u"A\u3042\U0001F600";
    EXPECT_EQ(m_intfunCountCharsW(wide), 3);
    std::u16string w;
    EXPECT_EQ(m_intfunGetNthCharW(wide, 3, w), 2);
    EXPECT_EQ(transformAmount(model::ExtAttrBlock{}), 1);
}

// ---- Whole texts on the device ----------------------------------------------------------------

using render::testing::CanvasFixture;
using namespace rpt::model;

constexpr int kDpi = 144;  // ten twips a pixel
constexpr int kBoxX = 100, kBoxY = 50, kBoxW = 360, kBoxH = 150;  // pixels
constexpr i16 kSize = 240;                                          // 24 points: an em of 48 pixels
constexpr i16 kTrueType = 0, kPlainFace = 1;                        // font numbers

class EffectTextDevice : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = kDpi;
        for (i16 trueType : {1, 0}) {
            FontEntry f{};
            f.trueType = trueType;
            std::strcpy(f.faceName, "IPAGothic");
            f.nameLength = 9;
            f.charSet = 128;
            ctx->fonts.push_back(f);
        }
        canvas144();
    }
    Handle canvas144() {
        images.emplace_back(600, 300, QImage::Format_RGB32);
        images.back().fill(Qt::white);
        const Handle dc = gdi::createImageDC(&images.back(), kDpi);
        dcs.push_back(dc);
        ctx->targetDc = ctx->canvasDc = dc;
        return dc;
    }
    Text2Record& rec(i32 i) { return *reinterpret_cast<Text2Record*>(at(kKindText2, i)); }
    // A static text over the box with the transform; Shift-JIS bytes, or UTF-16 with `wide`.
    i32 text(int kind, int amount, const std::string& bytes, i16 font = kTrueType, bool wide = false) {
        const i32 i = record(kKindText2);
        Text2Record& r = rec(i);
        r.x = kBoxX * 10, r.y = kBoxY * 10, r.width = kBoxW * 10, r.height = kBoxH * 10;
        r.fontNumber = font;
        r.fontSize = kSize;
        r.widthRatio = 100;
        r.linePitch = r.charPitch = 128;
        r.columns = 1;
        r.lineDistance = 50;
        r.fill = 1;
        r.backMode = 1;
        r.utf16 = wide ? 1 : 0;
        r.textLength = static_cast<i16>(bytes.size());
        std::memcpy(r.text, bytes.data(), std::min(bytes.size(), sizeof r.text));
        r.ext.textTransform = static_cast<u8>(kind);
        r.ext.transformDegree = static_cast<u8>(amount);
        seq(kKindText2, i);
        return i;
    }
    const QImage& draw() {
        render::drawAllObjects(*ctx);
        gdi::flush(ctx->targetDc);
        return images.back();
    }
    void clearPage() {
        page().records[kKindText2].clear();
        page().records[kKindSeq].clear();
        RenderCacheFreePage(*ctx);
    }
    static QRect ink(const QImage& image, QRgb* only = nullptr) {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) & 0xFFFFFF;
                if (c != 0xFFFFFF && (!only || c == *only)) r |= QRect(x, y, 1, 1);
            }
        return r;
    }
    // The device font a transformed text of kSize draws with: em 48, width 24 (a Shift-JIS face).
    static Handle deviceFont(int escapement) {
        gdi::LogFont lf;
        lf.height = -48;
        lf.width = 24;
        lf.escapement = escapement;
        lf.weight = 400;
        lf.charSet = 1;
        lf.pitchAndFamily = 0;
        std::strcpy(lf.faceName, "IPAGothic");
        return gdi::createFontIndirect(lf);
    }
    static gdi::Size extent(Handle font, const char* t) {
        QImage scratch(4, 4, QImage::Format_RGB32);
        const Handle dc = gdi::createImageDC(&scratch, kDpi);
        gdi::selectObject(dc, font);
        gdi::Size s;
        gdi::getTextExtentA(dc, t, &s);
        gdi::deleteDC(dc);
        return s;
    }
    // The text drawn plainly with the font at (x, y) on a canvas of its own.
    QImage reference(Handle font, int x, int y, const char* t) {
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        const Handle dc = gdi::createImageDC(&image, kDpi);
        gdi::selectObject(dc, font);
        gdi::setBkMode(dc, gdi::kTransparent);
        gdi::textOutA(dc, x, y, t);
        gdi::deleteDC(dc);
        return image;
    }
};

TEST_F(EffectTextDevice, EveryKindInksInsideItsBox) {
    const QRect box(kBoxX, kBoxY, kBoxW, kBoxH);
    for (int kind = 1; kind <= 26; ++kind) {
        SCOPED_TRACE(kind);
        clearPage();
        canvas144();
        text(kind, 60, "ABCDEF");
        const QRect r = ink(draw());
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(box.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

TEST_F(EffectTextDevice, ASecondDrawOfAWarpedTextComesFromTheCacheWithTheSamePixels) {
    text(5, 80, "WARP");
    const QImage first = draw();
    EXPECT_EQ(ctx->effectRenders, 1);
    images.back().fill(Qt::white);  // the cache draws on the DC it was made for
    const QImage second = draw();
    EXPECT_EQ(ctx->effectRenders, 1);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(ink(second).isEmpty());
}

TEST_F(EffectTextDevice, OneCharacterOfKindTwentyOneSitsCentredAtTheBottom) {
    text(21, 50, "W", kPlainFace);
    const QImage drawn = draw();
    const Handle font = deviceFont(0);
    const gdi::Size s = extent(font, "W");
    // x = (w - B) / 2 + cy / 8, y = (h - cy / 4 - cy) + cy / 8 from the box.
    const int x = kBoxX + (kBoxW - s.cx) / 2 + s.cy / 8, y = kBoxY + (kBoxH - s.cy / 4 - s.cy) + s.cy / 8;
    const QImage expected = reference(font, x, y, "W");
    gdi::deleteObject(font);
    EXPECT_FALSE(ink(expected).isEmpty());
    EXPECT_EQ(drawn, expected);
}

TEST_F(EffectTextDevice, AnUnturnedCharacterKeepsTheTextsAngleAndTurnsAboutItsCentre) {
    const i32 i = text(21, 50, "W", kPlainFace);
    rec(i).rotation = 90;
    const QImage drawn = draw();
    const Handle upright = deviceFont(0);
    const gdi::Size s = extent(upright, "W");
    gdi::deleteObject(upright);
    // The offset of a cell turned by 90 degrees about its centre, with pi read as 3.14159:
    // dx = trunc(a cos t + b sin t - a), dy = -trunc(a sin t - b cos t + b), a = B / 2, b = cy / 2.
    const double t = 90 * 3.14159 / 180, a = s.cx / 2, b = s.cy / 2;
    const int dx = static_cast<int>(a * std::cos(t) + b * std::sin(t) - a);
    const int dy = -static_cast<int>(a * std::sin(t) - b * std::cos(t) + b);
    const int x = kBoxX + (kBoxW - s.cx) / 2 + s.cy / 8, y = kBoxY + (kBoxH - s.cy / 4 - s.cy) + s.cy / 8;
    const Handle turned = deviceFont(900);
    const QImage expected = reference(turned, x - dx, y - dy, "W");
    gdi::deleteObject(turned);
    EXPECT_FALSE(ink(expected).isEmpty());
    EXPECT_EQ(drawn, expected);
}

TEST_F(EffectTextDevice, TheMiddleCharacterOfAFullArcStandsUprightAtTheTop) {
    text(23, 100, "AIA", kPlainFace);
    const QImage drawn = draw();
    const Handle font = deviceFont(1);  // upright, nudged by a tenth of a degree
    const gdi::Size xx = extent(font, "XX"), i = extent(font, "I");
    const int K = kBoxW - xx.cx / 4, rx = (K - xx.cx) / 2;
    const int x = kBoxX + rx + xx.cx / 6, y = kBoxY;
    const QImage expected = reference(font, x, y, "I");
    gdi::deleteObject(font);
    const QRect cell(x, y, i.cx, i.cy);
    ASSERT_FALSE(ink(expected).isEmpty());
    EXPECT_EQ(drawn.copy(cell), expected.copy(cell));
    // The other two close the circle at the bottom: no ink in the upper half outside the cell.
    for (int py = kBoxY; py < kBoxY + kBoxH / 2; ++py)
        for (int px = kBoxX; px < kBoxX + kBoxW; ++px)
            if (!cell.contains(px, py)) {
                ASSERT_EQ(drawn.pixel(px, py) & 0xFFFFFF, 0xFFFFFFu) << px << "," << py;
            }
}

TEST_F(EffectTextDevice, AUtf16TextOnAnArcLandsWhereTheShiftJisOneDoes) {
    text(24, 70, "\x82\xA0\x82\xA2\x82\xA4\x82\xA6");  // あいうえ
    const QImage sjis = draw();
    clearPage();
    canvas144();
    const std::u16string wide = u"\u3042\u3044\u3046\u3048";
    text(24, 70, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2), kTrueType, true);
    const QImage utf16 = draw();
    EXPECT_FALSE(ink(sjis).isEmpty());
    EXPECT_EQ(sjis, utf16);
}

TEST_F(EffectTextDevice, OnlyATrueTypeFaceIsOutlined) {
    QRgb red = 0xFF0000, blue = 0x0000FF;
    for (i16 font : {kTrueType, kPlainFace}) {
        SCOPED_TRACE(font);
        clearPage();
        canvas144();
        const i32 i = text(19, 50, "AB", font);
        rec(i).outline = 1;
        rec(i).outlinePenStyle = 0;
        rec(i).outlineWidth = 20;  // 0.2 mm: one pixel
        rec(i).outlineColor = 0x0000FF;  // red
        rec(i).textColor = 0xFF0000;     // blue
        const QImage& image = draw();
        EXPECT_EQ(ink(image, &red).isEmpty(), font == kPlainFace);
        EXPECT_FALSE(ink(image, &blue).isEmpty());
    }
}

TEST_F(EffectTextDevice, AWarpedTextWithAnInnerShadowIsDrawnOnlyThroughTheShadow) {
    const i32 i = text(3, 60, "SHADE");
    rec(i).ext.shadowOn = 1;
    rec(i).ext.shadowType = 7;
    rec(i).ext.shadowSize = 100;
    rec(i).ext.shadowColor = 0x0000FF;
    rec(i).ext.shadowOffsetX = rec(i).ext.shadowOffsetY = 106;
    const QImage& image = draw();
    EXPECT_FALSE(ink(image).isEmpty());
    bool inner = false, text = false;
    for (const RenderCacheEntry& e : ctx->renderCache) {
        inner |= e.renderKind == render::kRenderInnerShadow;
        text |= e.renderKind == render::kRenderEffectText;
    }
    EXPECT_TRUE(inner);
    EXPECT_FALSE(text);
}

TEST_F(EffectTextDevice, AFieldValueLongerThanTheRecordsTextIsDrawnWhole) {
    const i32 i = record(kKindData2);
    Text2Record& r = *reinterpret_cast<Text2Record*>(at(kKindData2, i));
    r = rec(text(21, 50, "f\tx", kPlainFace));
    page().records[kKindText2].clear();
    page().records[kKindSeq].clear();
    seq(kKindData2, i);
    ctx->printing = 1;
    ctx->slots[0].fieldValues.allocate(0, 0, 0, 1);
    // Far beyond the record's 40 text bytes: only the last of 300 characters inks.
    const std::u16string value = std::u16string(299, u' ') + u"W";
    FieldDataRecord& v = (*ctx->slots[0].fieldValues.dataTable(kKindData2))[0];
    v.length = static_cast<i16>(value.size());
    v.utf16 = std::make_unique<std::u16string>(value);
    const QRect r2 = ink(draw());
    ASSERT_FALSE(r2.isEmpty());
    EXPECT_GT(r2.left(), kBoxX + kBoxW / 2);
}

TEST_F(EffectTextDevice, EachCharacterOfASlantedTextCastsItsShadow) {
    const i32 i = text(22, 50, "AB");
    rec(i).ext.shadowOn = 1;
    rec(i).ext.shadowType = 4;  // down and right
    rec(i).ext.shadowSize = 100;
    rec(i).ext.shadowColor = 0x0000FF;
    rec(i).ext.shadowOffsetX = rec(i).ext.shadowOffsetY = 106;  // 1.06 mm: 6 pixels
    const QImage& image = draw();
    EXPECT_EQ(ctx->effectRenders, 2);  // one shadow image per character
    QRgb black = 0x000000, red = 0xFF0000;
    const QRect glyphs = ink(image, &black), shadows = ink(image, &red);
    ASSERT_FALSE(glyphs.isEmpty());
    ASSERT_FALSE(shadows.isEmpty());
    EXPECT_NEAR(shadows.right() - glyphs.right(), 6, 1);
    EXPECT_NEAR(shadows.bottom() - glyphs.bottom(), 6, 1);
}

TEST_F(EffectTextDevice, AWarpedTextCastsItsShadowAndAnArcTextItsExtrusion) {
    QRgb black = 0x000000, red = 0xFF0000, green = 0x00FF00;
    const i32 i = text(16, 80, "WARP");
    rec(i).ext.shadowOn = 1;
    rec(i).ext.shadowType = 4;  // down and right
    rec(i).ext.shadowSize = 100;
    rec(i).ext.shadowColor = 0x0000FF;
    rec(i).ext.shadowOffsetX = rec(i).ext.shadowOffsetY = 106;  // 6 pixels
    const QImage& warped = draw();
    const QRect glyphs = ink(warped, &black), shadow = ink(warped, &red);
    ASSERT_FALSE(glyphs.isEmpty());
    ASSERT_FALSE(shadow.isEmpty());
    EXPECT_NEAR(shadow.right() - glyphs.right(), 6, 1);
    EXPECT_NEAR(shadow.bottom() - glyphs.bottom(), 6, 1);

    clearPage();
    canvas144();
    const i32 j = text(25, 80, "ABC");
    rec(j).ext.effect3dOn = 1;
    rec(j).ext.mode3d = 24;
    rec(j).ext.colorCount3d = 1;
    rec(j).ext.color3d1 = 0x00FF00;
    rec(j).ext.offset3dX = rec(j).ext.offset3dY = 106;
    const QImage& arc = draw();
    EXPECT_FALSE(ink(arc, &black).isEmpty());
    EXPECT_FALSE(ink(arc, &green).isEmpty());
    EXPECT_GE(ctx->effectRenders, 3);  // one extrusion per character
}

TEST_F(EffectTextDevice, BevelledCharactersOfAnArcLandWhereThePlainOnesDoAndAreCachedOneByOne) {
    text(25, 80, "ABC");
    const QRect plain = ink(draw());
    clearPage();
    canvas144();
    const i32 j = text(25, 80, "ABC");
    rec(j).ext.frameStyle = 1;
    rec(j).ext.frameSize1 = 50;
    rec(j).ext.depth3d = 10;
    const QRect bevelled = ink(draw());
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(bevelled.isEmpty());
    EXPECT_NEAR(bevelled.left(), plain.left(), 2);
    EXPECT_NEAR(bevelled.top(), plain.top(), 2);
    EXPECT_NEAR(bevelled.right(), plain.right(), 2);
    EXPECT_NEAR(bevelled.bottom(), plain.bottom(), 2);
    std::vector<i16> keys;
    for (const RenderCacheEntry& e : ctx->renderCache)
        if (e.renderKind == render::kRenderMasked) keys.push_back(e.subKey);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, std::vector<i16>({1, 2, 3}));
}

// ---- Printed --------------------------------------------------------------------------------------

// A page of transformed texts printed through a PDF printer (banded at 144 dpi): the PDF passes
// qpdf, and poppler's rendering at 144 dpi has each text's ink inside its own box and nowhere else.
TEST(EffectTextPrint, EachKindPrintsItsInkInsideItsBox) {
    render::testing::ensureGuiApplication();
    namespace printing = platform::printing;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("effect_text_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "out.pdf").string();
    printing::useSystemPrinters(false);
    ASSERT_TRUE(printing::registerPdfPrinter("PdfD41", pdf, 144));
    const std::int32_t handle = zevInitMemAlloc();
    ASSERT_GT(handle, 0);
    EngineContext& ctx = *findContext(handle);
    constexpr int kPaperW = 11905, kPaperH = 16837;  // A4, twips
    const std::string work = (dir / "w.work").string(), temp = (dir / "t.temp").string();
    ASSERT_EQ(zevPutGlbInfo(handle, 0, 0, 0, 276, 1, 96, 0, work.c_str(), temp.c_str(), "Print", "tests", "texts", "",
                            "", nullptr), 0);
    ASSERT_EQ(zevPutFormInfo(handle, 9, 1, kPaperW, kPaperH, kPaperW, kPaperH, 0, 0, 14400, 14400, 0, 0, "P1", "", 0,
                             0, 0, 0, 0, 0, 0, ""), 0);
    FontEntry f{};
    f.trueType = 1;
    std::strcpy(f.faceName, "IPAGothic");
    f.nameLength = 9;
    f.charSet = 128;
    ctx.fonts.push_back(f);
    // Kinds 1 to 26 in a grid of 3 x 9 boxes of 3,000 x 1,500 twips, 300 twips apart: each box
    // crosses band edges (256 rows at 144 dpi) somewhere on the page.
    PageData& page = *currentPageData(ctx);
    std::vector<QRect> boxes;
    for (int kind = 1; kind <= 26; ++kind) {
        const int col = (kind - 1) % 3, row = (kind - 1) / 3;
        Text2Record r{};
        r.head.valid = 1;
        r.x = 600 + col * 3600, r.y = 600 + row * 1800, r.width = 3000, r.height = 1500;
        r.fontSize = 200;
        r.widthRatio = 100;
        r.linePitch = r.charPitch = 128;
        r.columns = 1;
        r.fill = 1;
        r.backMode = 1;
        r.textLength = 5;
        std::memcpy(r.text, "KINDS", 5);
        r.ext.textTransform = static_cast<u8>(kind);
        r.ext.transformDegree = 70;
        auto& bytes = page.records[kKindText2];
        const auto* p = reinterpret_cast<const u8*>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
        const SeqEntry e{1, kKindText2, 0, 0, 0, kind - 1};
        const auto* q = reinterpret_cast<const u8*>(&e);
        page.records[kKindSeq].insert(page.records[kKindSeq].end(), q, q + sizeof e);
        boxes.emplace_back(r.x / 10, r.y / 10, r.width / 10, r.height / 10);  // pixels at 144 dpi
    }
    ctx.slots[static_cast<std::size_t>(ctx.currentSlot)].seqLength = 26;

    const gdi::Handle printer = zevGetPrinterDC(handle, "PdfD41", 1, 9, 0, 0);
    ASSERT_NE(printer, 0);
    EXPECT_GT(zevStartDoc(printer, "texts"), 0);
    ASSERT_EQ(zevPutVbInfo(handle, render::kOutputPrinter, 0, 0, printer, 0, 100, 1, kPaperW, kPaperH, 0, 0, 0, 0, 0,
                           0, 1, 0xC0C0C0, 0xFFFFFF, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(zevStartPage(handle), 1);
    EXPECT_TRUE(ctx.print.banded);
    EXPECT_EQ(zevDrawAllObj(handle), 0);
    ASSERT_EQ(zevEndPage(handle, 0), 1);
    EXPECT_EQ(printing::endDoc(printer), 1);
    gdi::deleteDC(printer);
    zevTermMemFree(handle);
    printing::unregisterPdfPrinter("PdfD41");
    printing::useSystemPrinters(true);

    EXPECT_TOOL_OK("qpdf --check '" + pdf + "'");
    const std::string png = (dir / "page").string();
    EXPECT_TOOL_OK("pdftoppm -r 144 -png -singlefile '" + pdf + "' '" + png + "'");
    QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    std::vector<int> inked(boxes.size(), 0);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 128) continue;
            bool inside = false;
            for (std::size_t b = 0; b < boxes.size(); ++b)
                if (boxes[b].contains(x, y)) ++inked[b], inside = true;
            if (!inside) ++outside;
        }
    EXPECT_EQ(outside, 0);
    for (std::size_t b = 0; b < boxes.size(); ++b) EXPECT_GT(inked[b], 50) << "kind " << b + 1;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rpt::engine::text
