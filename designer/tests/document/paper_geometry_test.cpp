// The page geometry of the current form from the paper tables or a user paper size, and the
// printer's paper codes.
#include <gtest/gtest.h>

#include <sstream>

#include "designer/core/document/paper_geometry.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

using Geometry = std::array<std::int32_t, 8>;  // size, orientation, paper w h, area w h, margins x y

Geometry geometry(const PaperAttributes& p) {
    return {p.PaperSize, p.PaperOrient, p.PaperWidth, p.PaperHeight, p.DrawWidth, p.DrawHeight, p.DrawMarginX, p.DrawMarginY};
}

struct PaperGeometryTest : ::testing::Test {
    DesignerState s;
    void SetUp() override { InitGlobalDefaults(s, {}); }
    void calc() { CalcPaperArea(s); }
    // The page extent follows the paper (no label printing here).
    bool extentUpdated() const {
        const PaperAttributes& p = s.g_lngPaperAttr;
        return s.g_lngPageExtent == std::array{p.PaperWidth, p.PaperHeight} &&
               s.g_lngDrawExtent == std::array{p.DrawWidth, p.DrawHeight};
    }
};

}  // namespace

// The metric rows are the integer part of the paper's millimetres in twips, as Python computes it,
// and the inch rows whole inches.
TEST(PaperSizeTable, RowsAreThePapersInTwips) {
    const std::string out = toolOutput(
        "/usr/bin/python3 -c \"print(*[int(w*1440/25.4) for p in ((297,420),(257,364),(210,297),(182,257),"
        "(148,210),(100,148)) for w in p], *[int(i*1440) for i in (15,11,10,11)])\"");
    std::istringstream values(out);
    for (std::size_t row = 2; row < 10; ++row) {
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(values >> w >> h) << out;
        EXPECT_EQ(PaperSizeTable()[row].width, w) << "code " << row + 1;
        EXPECT_EQ(PaperSizeTable()[row].height, h) << "code " << row + 1;
    }
}

TEST_F(PaperGeometryTest, TableCodesTakeTheOrientedPaperAndItsPrintArea) {
    const struct {
        std::int32_t code, orient;
        Geometry expected;
    } cases[] = {
        {5, 2, {5, 2, 16837, 11905, 15685, 10753, 576, 576}},  // A4 landscape
        {5, 1, {5, 1, 11905, 16837, 10753, 15685, 576, 576}},
        {9, 1, {9, 1, 21600, 15840, 20448, 14688, 576, 576}},  // 15 x 11 in is wider than high
        {9, 2, {9, 2, 15840, 21600, 14688, 20448, 576, 576}},
        {3, 0, {3, 0, 23811, 16837, 22659, 15685, 576, 576}},  // any orientation but 1 is landscape
    };
    for (const auto& c : cases) {
        s.g_lngPaperAttr.PaperSize = c.code;
        s.g_lngPaperAttr.PaperOrient = c.orient;
        calc();
        EXPECT_EQ(geometry(s.g_lngPaperAttr), c.expected) << c.code << "/" << c.orient;
    }
    // The print-area table's own values, by orientation.
    s.PrintAreaSize[6][0] = {7000, 11000};
    s.PrintAreaSize[6][1] = {10000, 6000};
    s.PrintAreaMargin[6][0] = {300, 400};
    s.PrintAreaMargin[6][1] = {500, 600};
    s.g_lngPaperAttr.PaperSize = 7;
    s.g_lngPaperAttr.PaperOrient = 2;
    calc();
    EXPECT_EQ(geometry(s.g_lngPaperAttr), (Geometry{7, 2, 11905, 8390, 11000, 6000, 400, 600}));
}

TEST_F(PaperGeometryTest, UserSizesInInchesAndMillimetresKeepTheirWidthAndHeight) {
    s.NFreeSizeCount = 2;
    s.NFreeSize[0] = {2, 2, 1000, 1100, 50, 75, 900, 950};      // inches, landscape, not swapped
    s.NFreeSize[1] = {1, 1, 21000, 29700, 1000, 1002, 19000, 27700};  // millimetres, portrait
    s.g_lngPaperAttr.PaperSize = 11;
    s.g_lngPaperAttr.PaperOrient = 1;
    s.g_lngFreeSizeIndex = 0;
    calc();
    EXPECT_EQ(geometry(s.g_lngPaperAttr), (Geometry{11, 2, 14400, 15840, 12960, 13680, 720, 1080}));
    EXPECT_TRUE(extentUpdated());

    s.g_lngPaperAttr.PaperSize = 12;
    s.g_lngFreeSizeIndex = 1;
    calc();
    // To whole twips: 10.00 mm is 566.93 twips, 10.02 mm 568.06.
    EXPECT_EQ(geometry(s.g_lngPaperAttr), (Geometry{12, 1, 11906, 16838, 10772, 15704, 567, 568}));
}

// Without a user size that holds a paper nothing changes, the page extent included.
TEST_F(PaperGeometryTest, AMissingOrEmptyUserSizeChangesNothing) {
    const PaperAttributes before{11, 1, 1, 2, 3, 4, 5, 6};
    const struct {
        const char* what;
        std::int32_t count, index, width;
    } cases[] = {
        {"no user sizes", 0, 0, 1000},   {"none chosen", 3, -1, 1000},     {"index 30", 3, 30, 1000},
        {"index beyond the count", 3, 3, 1000}, {"index -2", 3, -2, 1000}, {"zero width", 3, 0, 0},
        {"negative width", 3, 0, -100},
    };
    for (const auto& c : cases) {
        s.g_lngPaperAttr = before;
        s.g_lngPageExtent = s.g_lngDrawExtent = {0, 0};
        s.NFreeSizeCount = c.count;
        s.NFreeSize[0] = {2, 2, c.width, 1100, 50, 75, 900, 950};
        s.NFreeSize[3] = {2, 2, 1000, 1100, 50, 75, 900, 950};
        s.g_lngFreeSizeIndex = c.index;
        calc();
        EXPECT_EQ(geometry(s.g_lngPaperAttr), geometry(before)) << c.what;
        EXPECT_FALSE(extentUpdated()) << c.what;
    }
}

// A code outside the table leaves the paper as it was; the extent still follows.
TEST_F(PaperGeometryTest, ACodeOutsideTheTableKeepsThePaper) {
    for (const std::int32_t code : {0, -1, 13, 99}) {
        s.g_lngPageExtent = s.g_lngDrawExtent = {0, 0};
        const PaperAttributes before{code, 1, 1, 2, 3, 4, 5, 6};
        s.g_lngPaperAttr = before;
        calc();
        EXPECT_EQ(geometry(s.g_lngPaperAttr), geometry(before)) << code;
        EXPECT_TRUE(extentUpdated()) << code;
    }
}

TEST(PrinterPaperCode, PaperCodesMapToThePrintersCodes) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {3, 8}, {4, 12}, {5, 9}, {6, 13}, {7, 11}, {8, 43}, {9, 46}, {10, 45}, {11, 256}, {12, 256},
        {1, 0}, {2, 0}, {13, 0}, {0, 0}, {-5, 0},
    };
    for (const auto& [code, printer] : cases) EXPECT_EQ(PrinterPaperCode(code), printer) << code;
}
