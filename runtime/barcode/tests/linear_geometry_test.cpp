// Widths, totals and placement of the linear symbols, measured on the rectangles they draw.
#include <gtest/gtest.h>

#include <barcode/barcode.h>
#include <barcode/linear.h>

#include "support/page_render.h"
#include "support/test_job.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace rpt::barcode {
namespace {

using page_testing::Rect;
using page_testing::TestJob;

struct Drawn {
    int result;
    std::string text;
    std::vector<Rect> rects;
};

Drawn draw(int type, const char* data, int rotation = 0, const char* options = "", int checkDigit = 0,
           std::int32_t dpi = 144, std::int32_t charGap = 0, std::int32_t x = 1000, std::int32_t y = 2000,
           std::int32_t height = 988) {
    TestJob job(dpi);
    Drawn d;
    d.result = zevDrawBarcode(&job.ctx, x, y, height, options, charGap, type, checkDigit, rotation, data, &d.text,
                              nullptr, 1);
    d.rects = job.canvas.rects;
    return d;
}

// Extent of the bars along the reading direction of rotation 0.
std::int32_t barSpan(const std::vector<Rect>& rects) {
    std::int32_t low = INT32_MAX, high = INT32_MIN;
    for (const Rect& r : rects) low = std::min(low, r.x), high = std::max(high, r.x + r.width);
    return high - low;
}

std::set<std::int32_t> barWidths(const std::vector<Rect>& rects) {
    std::set<std::int32_t> widths;
    for (const Rect& r : rects) widths.insert(r.width);
    return widths;
}

std::set<std::int32_t> spaceWidths(const std::vector<Rect>& rects) {
    std::set<std::int32_t> widths;
    for (std::size_t i = 1; i < rects.size(); ++i) widths.insert(rects[i].x - (rects[i - 1].x + rects[i - 1].width));
    return widths;
}

TEST(EanUpcGeometry, Ean13PlacedInEveryRotation) {
    // Module 2 at 144 dpi; (1000, 2000) in 0.01 mm is device (56, 113); height 988 is 56 units.
    Drawn r0 = draw(kEan13, "490123456789", 0);
    ASSERT_EQ(r0.result, 190);
    EXPECT_EQ(r0.text, "4901234567894");
    ASSERT_EQ(r0.rects.size(), 30u);
    EXPECT_EQ(r0.rects.front(), (Rect{56, 113, 2, 56}));
    EXPECT_EQ(r0.rects.back(), (Rect{56 + 188, 113, 2, 56}));

    // Rotation 1 reads top to bottom, 2 right to left, 3 bottom to top, all in the same box.
    EXPECT_EQ(draw(kEan13, "490123456789", 1).rects.front(), (Rect{56, 113, 56, 2}));
    EXPECT_EQ(draw(kEan13, "490123456789", 2).rects.front(), (Rect{56 + 188, 113, 2, 56}));
    EXPECT_EQ(draw(kEan13, "490123456789", 3).rects.front(), (Rect{56, 113 + 188, 56, 2}));
    // A half turn draws the mirror image of the upright symbol within the same box.
    std::vector<Rect> turned = draw(kEan13, "490123456789", 2).rects;
    ASSERT_EQ(turned.size(), r0.rects.size());
    for (std::size_t i = 0; i < turned.size(); ++i)
        EXPECT_EQ(turned[i].x, 56 + 190 - (r0.rects[i].x - 56) - r0.rects[i].width);
}

TEST(EanUpcGeometry, GivenWidthsCountGuardsAsOneModuleBars) {
    const char* widths = "10,20,30,40,11,21,31,41";
    Drawn r0 = draw(kEan13, "490123456789", 0, widths, 0, 2540, 0, 0, 0, 1000);
    EXPECT_EQ(r0.result, 974);
    EXPECT_EQ(barSpan(r0.rects), 979);
    // Rotation 2 starts at x plus the reported total.
    Drawn r2 = draw(kEan13, "490123456789", 2, widths, 0, 2540, 0, 0, 0, 1000);
    EXPECT_EQ(r2.rects.front().x + r2.rects.front().width, 974);

    Drawn zero = draw(kEan13, "490123456789", 0, "0");
    EXPECT_EQ(zero.result, 11);
    EXPECT_EQ(zero.rects.size(), 30u);
    EXPECT_EQ(barWidths(zero.rects), std::set<std::int32_t>{0});
}

TEST(EanUpcGeometry, BarCountsAndTotals) {
    struct Case {
        int type;
        const char* data;
        const char* text;
        std::size_t bars;
        int modules;
    };
    const Case cases[] = {
        {kEan8, "9638507", "96385074", 22, 67},
        {kUpc, "03600029145", "036000291452", 30, 95},
        {kUpc, "0123456", "01234565", 17, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Drawn d = draw(c.type, c.data);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.rects.size(), c.bars);
        EXPECT_EQ(d.result, 2 * c.modules);
        EXPECT_EQ(barSpan(d.rects), 2 * c.modules - 2 * 0);   // every symbol ends in a bar
    }
}

// The drawn modules of a symbol as '1' (bar) and '0' (space), from its first bar, for a module
// of `module` device units.
std::string moduleString(const std::vector<Rect>& rects, std::int32_t module) {
    std::string bits;
    if (rects.empty()) return bits;
    const std::int32_t first = rects.front().x;
    for (const Rect& r : rects) {
        const std::size_t from = std::size_t((r.x - first) / module), count = std::size_t(r.width / module);
        if (bits.size() < from) bits.resize(from, '0');
        bits.append(count, '1');
    }
    return bits;
}

// zint's module dump of a symbol ("A4 DE ...", hexadecimal, first module in the top bit) as
// '1' and '0', cut to `modules`.
std::string zintModules(int zintType, const std::string& data, std::size_t modules) {
    const std::string dump = page_testing::runCommand("zint -b " + std::to_string(zintType) + " -d '" + data +
                                                      "' --dump 2>/dev/null");
    std::string bits;
    for (char c : dump) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::stoi(std::string(1, c), nullptr, 16);
        for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
    }
    if (bits.size() > modules) bits.resize(modules);
    return bits;
}

// UPC-E takes the parity of its number system: system 1 the complement of system 0. zint, which
// draws both systems by the standard, is the reference.
TEST(EanUpcGeometry, UpcEMatchesTheReferenceInBothNumberSystems) {
    for (const char* data : {"0123456", "0654321", "1234567", "1000015", "1999999"}) {
        SCOPED_TRACE(data);
        Drawn d = draw(kUpc, data);
        ASSERT_EQ(d.result, 2 * 51);
        const std::string drawn = moduleString(d.rects, 2);
        EXPECT_EQ(drawn + std::string(51 - std::min<std::size_t>(drawn.size(), 51), '0'),
                  zintModules(37, data, 51));
    }
}

TEST(TwoWidthGeometry, DefaultsAt144Dpi) {
    // Narrow 2; Code39 wide 5 with gap 8 (four narrow); NW7 wide 5; ITF wide bar 5, wide space 6.
    Drawn code39 = draw(kCode39, "A");
    EXPECT_EQ(barWidths(code39.rects), (std::set<std::int32_t>{2, 5}));
    EXPECT_EQ(spaceWidths(code39.rects), (std::set<std::int32_t>{2, 5, 8}));
    Drawn nw7 = draw(kNw7, "A1B");
    EXPECT_EQ(barWidths(nw7.rects), (std::set<std::int32_t>{2, 5}));
    EXPECT_EQ(spaceWidths(nw7.rects), (std::set<std::int32_t>{2, 5, 8}));
    Drawn itf = draw(kItf, "1234");
    EXPECT_EQ(barWidths(itf.rects), (std::set<std::int32_t>{2, 5}));
    EXPECT_EQ(spaceWidths(itf.rects), (std::set<std::int32_t>{2, 6}));
    for (const Drawn* d : {&code39, &nw7, &itf}) EXPECT_EQ(d->result, barSpan(d->rects));
}

TEST(TwoWidthGeometry, Code39ModuleAndGapAt2540Dpi) {
    // Module 44: each character 6 narrow and 3 wide elements, 585 wide; gaps 132.
    Drawn d = draw(kCode39, "A1", 0, "", 0, 2540);
    EXPECT_EQ(d.text, "*A1*");
    EXPECT_EQ(d.result, 2736);
    EXPECT_EQ(barSpan(d.rects), 2736);
    EXPECT_EQ(draw(kCode39, "A1", 0, "", 1, 2540).text, "*A1B*");
    // A given gap of 7 (0.01 mm at 2540 dpi is one unit).
    Drawn gapped = draw(kCode39, "A1", 0, "", 0, 2540, 7);
    EXPECT_EQ(gapped.result, 4 * 585 + 3 * 7);
    EXPECT_EQ(barSpan(gapped.rects), gapped.result);
}

TEST(TwoWidthGeometry, ItfPairsDigits) {
    Drawn odd = draw(kItf, "123");
    EXPECT_EQ(odd.text, "1236");
    EXPECT_EQ(odd.rects.size(), 2u + 2 * 5 + 2);   // start, two pairs, stop
    EXPECT_EQ(draw(kItf, "1234", 0, "", 1).text, "1234");
}

TEST(Code128Geometry, ModulesChecksAndEmptyFields) {
    struct Case {
        const char* data;
        int checkDigit;
        const char* text;
        int modules;
    };
    const Case cases[] = {
        {"104,33,34,35", 0, "", 57},      {"104,33,34,35", 1, "1", 68}, {"104,,33", 0, "", 24},
        {",33", 0, "", 13},               {"104, 33", 0, "", 35},       {"104,33,", 0, "", 35},
        {"104,000000033,34", 0, "", 46},   // an over-long field: its first 8 characters count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Drawn d = draw(kCode128, c.data, 0, "", c.checkDigit);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.result, 2 * c.modules);
        EXPECT_EQ(barSpan(d.rects), d.result);
    }
    // "104, 33" reads the same symbols as "104,33".
    EXPECT_EQ(draw(kCode128, "104, 33").rects, draw(kCode128, "104,33").rects);

    // Given widths: k modules take the k-th width; the stop's final bar takes the two-module width.
    Drawn given = draw(kCode128, "104,33,34", 0, "10,20,30,40,10,20,30,40", 0, 2540);
    EXPECT_EQ(given.result, 460);
    EXPECT_EQ(barSpan(given.rects), 460);
}

TEST(LinearRefusals, LengthsAndCharacters) {
    const std::string fifty(50, 'A'), fiftyOne(51, 'A'), digits51(51, '1');
    std::string values101 = "104";
    for (int i = 0; i < 100; ++i) values101 += ",1";
    struct Case {
        int type;
        std::string data;
        int expected;
    };
    const Case cases[] = {
        {kEan13, "49012345678", kBarcodeTooLong},     {kEan13, "49012345678901", kBarcodeTooLong},
        {kEan13, "4901234567A9", kBarcodeBadCharacter}, {kEan8, "123456", kBarcodeTooLong},
        {kEan8, "123456A", kBarcodeBadCharacter},     {kUpc, "123456789", kBarcodeTooLong},
        {kUpc, "1234567890", kBarcodeTooLong},        {kUpc, "12345 7", kBarcodeBadCharacter},
        {kCode39, "AB*C", kBarcodeBadCharacter},      {kCode39, "abc", kBarcodeBadCharacter},
        {kCode39, fiftyOne, kBarcodeTooLong},         {kNw7, "A1E", kBarcodeBadCharacter},
        {kNw7, fiftyOne, kBarcodeTooLong},            {kItf, "12a4", kBarcodeBadCharacter},
        {kItf, digits51, kBarcodeTooLong},            {kCode128, "104,106", kBarcodeBadCharacter},
        {kCode128, "104,-1", kBarcodeBadCharacter},   {kCode128, values101, kBarcodeTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Drawn d = draw(c.type, c.data.c_str());
        EXPECT_EQ(d.result, c.expected);
        EXPECT_TRUE(d.rects.empty());
        EXPECT_EQ(d.text, "");
    }
    EXPECT_GT(draw(kCode39, fifty.c_str()).result, 0);
    EXPECT_GT(draw(kCode128, values101.substr(0, values101.size() - 2).c_str()).result, 0);
}

TEST(CheckCharacters, PublishedExamples) {
    EXPECT_EQ(modulus10("490123456789"), '4');
    EXPECT_EQ(modulus10("03600029145"), '2');
    EXPECT_EQ(modulus10(UpcEtoA("0123456")), '5');
    EXPECT_EQ(modulus43("A1"), 'B');
    EXPECT_EQ(modulus16("A12B"), ':');
    EXPECT_EQ(code128CheckValue({104, 33, 34, 35}), 1);
    // The UPC-E expansions by the last digit.
    EXPECT_EQ(UpcEtoA("0123450"), "01200000345");
    EXPECT_EQ(UpcEtoA("0123453"), "01230000045");
    EXPECT_EQ(UpcEtoA("0123454"), "01234000005");
    EXPECT_EQ(UpcEtoA("0123456"), "01234500006");
}

}  // namespace
}  // namespace rpt::barcode
