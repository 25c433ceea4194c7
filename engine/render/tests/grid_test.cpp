// Grids on the recording device: the grid text read into bounded numbers, pens of the line kinds,
// 3-D widths and rectangles, which rules are drawn in and out of report printing, the rows the
// rules reach, cell boxes, and the damaged texts a form file may bring.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "engine/render/backend.h"
#include "platform/gdi.h"
#include "engine/render/grid.h"
#include "engine/render/page_walk.h"
#include "gui_app.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {


// Records the arguments of every pen made.
class PenRecordingSurface : public RecordingSurface {
public:
    struct Pen {
        int style, width;
        ColorRef color;
    };
    std::vector<Pen> pens;
    Handle createPen(int style, int width, ColorRef color) override {
        pens.push_back({style, width, color});
        return RecordingSurface::createPen(style, width, color);
    }
};

struct Column {
    std::string format = "X";
    int width = 1440, align = 0;
    int font = 0, size = 100, key = 0, margin = 0, placement = 0;
};
struct GridSpec {
    std::vector<Column> columns;
    int rows = 2;
    std::string frame = "1", rowKind = "1", columnKind = "1";
    int mode = 0, vertical = 0;
};
std::string gridText(const GridSpec& g) {
    const std::size_t n = g.columns.size();
    std::vector<std::string> w = {"G", std::to_string(n), std::to_string(g.rows)};
    for (const Column& c : g.columns)
        for (const std::string& s : {c.format, std::to_string(c.width), std::to_string(c.align), std::string("0"),
                                     std::string("0")})
            w.push_back(s);
    for (const std::string& s : {g.frame, g.rowKind, g.columnKind, std::string(""), std::to_string(g.mode),
                                 std::to_string(g.vertical)})
        w.push_back(s);
    for (const Column& c : g.columns)
        for (int v : {0, c.font, c.size, 100, 0, 0, c.placement, 128, 128, c.key}) w.push_back(std::to_string(v));
    w[w.size() - 10 * n] = "name";  // the first column name (not drawn)
    for (const Column& c : g.columns) w.push_back(std::to_string(c.margin));
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) out += (i ? "\t" : "") + w[i];
    return out;
}

class GridDraw : public PageFixture {
protected:
    void SetUp() override {
        ensureGuiApplication();
        PageFixture::SetUp();
        // The cells are measured on a device of the platform in its own font; the drawing calls
        // reach the recording surface, which shows the DC as 40.
        image = QImage(8, 8, QImage::Format_RGB32);
        mainDc = platform::gdi::createImageDC(&image, 144);
        ASSERT_NE(mainDc, 0);
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = mainDc;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 144;
        ctx->header.colorFlag = 1;
        ctx->textEnv.measureDc = ctx->textEnv.targetDc = mainDc;
        ctx->textEnv.measureDpi = ctx->textEnv.targetDpi = 144;
        ctx->textEnv.measureScale = ctx->textEnv.targetScale = 1000;
        ctx->textEnv.zoom = 100;
        ctx->textEnv.outputKind = kOutputScreen;
    }

    // A grid record whose chain holds the text; its index.
    i32 grid(const std::string& text, i16 fontNumber, i32 x = 1440, i32 y = 1440, i32 w = 2880, i32 h = 1440) {
        const int records = static_cast<int>((text.size() + kGridTextBytesPerRecord - 1) / kGridTextBytesPerRecord);
        const i32 first = record(kKindGrid);
        for (int i = 1; i < records; ++i) record(kKindGrid);
        u8* r = at(kKindGrid, first);
        storeLE<i16>(r + offsetof(GridRecord, textLength), static_cast<i16>(text.size()));
        storeLE<i32>(r + offsetof(GridRecord, x), x);
        storeLE<i32>(r + offsetof(GridRecord, y), y);
        storeLE<i32>(r + offsetof(GridRecord, width), w);
        storeLE<i32>(r + offsetof(GridRecord, height), h);
        storeLE<i16>(r + offsetof(GridRecord, fontNumber), fontNumber);
        storeLE<i16>(r + offsetof(GridRecord, fontSize), 100);
        storeLE<i16>(r + offsetof(GridRecord, widthRatio), 100);
        storeLE<i32>(r + offsetof(GridRecord, textColor), 0x0000FF);
        for (std::size_t i = 0; i < text.size(); ++i)
            at(kKindGrid, first + static_cast<i32>(i / kGridTextBytesPerRecord))[offsetof(GridRecord, text) +
                                                                              i % kGridTextBytesPerRecord] =
                static_cast<u8>(text[i]);
        ctx->slots[0].fieldValues.grids.resize(page().records[kKindGrid].size() / sizeof(GridRecord));
        return first;
    }
    void setRow(i32 g, int row, const std::string& sjis) {
        ctx->slots[0].fieldValues.grids[static_cast<std::size_t>(g)].rows[static_cast<std::size_t>(row)] =
            std::make_unique<std::string>(sjis);
    }
    void setRow16(i32 g, int row, const std::u16string& text) {
        ctx->slots[0].fieldValues.grids[static_cast<std::size_t>(g)].rows16[static_cast<std::size_t>(row)] =
            std::make_unique<std::u16string>(text);
    }

    void TearDown() override {
        if (mainDc) platform::gdi::deleteDC(mainDc);
    }
    std::string shown(std::string c) const {
        const std::string tag = " " + std::to_string(mainDc) + " ";
        if (const std::size_t at = c.find(tag); at != std::string::npos) c.replace(at, tag.size(), " 40 ");
        return c;
    }
    std::vector<std::string> named(const std::string& word) const {
        std::vector<std::string> out;
        for (const std::string& c : device.named(word)) out.push_back(shown(c));
        return out;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& c : device.calls)
            if (c.rfind("moveto ", 0) == 0 || c.rfind("lineto ", 0) == 0) out.push_back(shown(c));
        return out;
    }
    // The text calls' positions.
    std::vector<std::pair<int, int>> textAt(const char* word = "text") const {
        std::vector<std::pair<int, int>> out;
        for (const std::string& c : device.named(word)) {
            std::istringstream in(c);
            std::string w;
            int dc = 0, x = 0, y = 0;
            char comma = 0;
            in >> w >> dc >> x >> comma >> y;
            out.emplace_back(x, y);
        }
        return out;
    }

    QImage image;
    Handle mainDc = 0;
    PenRecordingSurface device;
    SurfaceOverride use{device};
};

TEST(GridPens, KindsGiveTheirStylesAndWidths) {
    auto ctx = createContext();
    ctx->outputKind = kOutputScreen;
    ctx->dpi = 300;
    ctx->lineWidthDpi = 300;
    ctx->zoom = 100;
    struct Case {
        int kind, style, width;
    };
    const Case cases[] = {
        {0, 2, 0},   {1, 0, 1},  {5, 0, 5},   {6, 0, 2},  {7, 0, 5},  {10, 0, 12}, {11, 1, 0}, {12, 2, 0},
        {13, 3, 0},  {14, 4, 0}, {15, 0, 1},  {16, 0, 4}, {19, 0, 11}, {20, 5, 0}, {-1, 5, 0}, {1000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(m_intfunGetGridPenStyle(c.kind), c.style);
        EXPECT_EQ(getGridPenWidth(*ctx, c.kind, 0), c.width);
    }
    // Every millimetre kind within half a pixel of its width, at any resolution and zoom.
    const std::pair<int, double> metric[] = {{6, 0.2},  {7, 0.4},  {8, 0.6},  {9, 0.8},  {10, 1.0},
                                             {15, 0.1}, {16, 0.3}, {17, 0.5}, {18, 0.7}, {19, 0.9}};
    for (const int dpi : {144, 300, 600})
        for (const int zoom : {100, 150}) {
            ctx->dpi = dpi;
            ctx->zoom = zoom;
            for (const auto& [kind, mm] : metric) {
                const double exact = mm * dpi / 25.4 * zoom / 100;
                EXPECT_LE(std::abs(getGridPenWidth(*ctx, kind, 0) - exact), 0.5) << kind << " at " << dpi << " dpi";
            }
        }
    ctx->dpi = 300;
    ctx->zoom = 100;
    // The 3-D widths of kinds 0 to 2: 0.3, 0.6 and 0.9 mm, to the nearest pixel (3.54 and 10.63).
    EXPECT_EQ(getGridPenWidth(*ctx, 0, 1), 4);
    EXPECT_EQ(getGridPenWidth(*ctx, 2, 1), 11);
    EXPECT_EQ(getGridPenWidth(*ctx, 3, 1), 0);
}

TEST(GridPens, ThreeDWidthsByIndexOutputKindAndZoom) {
    auto ctx = createContext();
    ctx->outputKind = kOutputPageBitmap;
    ctx->dpi = 300;  // a page bitmap's 3-D rules are at 144 dpi whatever its resolution
    ctx->zoom = 200;
    Grid3dWidths w = grid3dWidths(*ctx, 1);
    EXPECT_EQ(w.f, 2);
    EXPECT_EQ(w.e, 3);
    EXPECT_EQ(w.s, 1);
    EXPECT_EQ(w.t, 2);
    EXPECT_EQ(w.edgeMm, 30);
    EXPECT_EQ(w.bandMm, 60);
    EXPECT_FALSE(w.green);
    // On the screen the zoom widens them: u = 1.70 at 144 dpi.
    ctx->outputKind = kOutputScreen;
    ctx->dpi = 144;
    w = grid3dWidths(*ctx, 11);  // 3u and 4u, doubled: 10.2 and 13.6
    EXPECT_EQ(w.f, 10);
    EXPECT_EQ(w.e, 14);
    EXPECT_EQ(w.s, 7);
    EXPECT_TRUE(w.green);
    // Unknown indexes: u and u, no band; tiny widths are raised to one pixel.
    ctx->zoom = 10;
    w = grid3dWidths(*ctx, 40);
    EXPECT_EQ(w.f, 1);
    EXPECT_EQ(w.e, 1);
    EXPECT_EQ(w.bandMm, 0);
    EXPECT_TRUE(w.green);
    EXPECT_FALSE(grid3dWidths(*ctx, -3).green);
}

TEST(GridDefinitionText, CountsItemsAndChainsAreBounded) {
    // 999 columns claimed: the count is held to the words the text holds.
    GridDefinition d = readGridDefinition("G\t999\t3\tfmt\t500\t1\t2\t3", false);
    EXPECT_EQ(d.columns, 8);
    ASSERT_EQ(d.cols.size(), 8u);
    EXPECT_EQ(d.cols[0].format, "fmt");
    EXPECT_EQ(d.cols[0].width, 500);
    EXPECT_EQ(d.cols[0].fineY, 3);
    EXPECT_EQ(d.cols[1].width, 0);  // missing items read 0
    // Rows are held to what a grid's values hold.
    EXPECT_EQ(readGridDefinition("G\t1\t250", false).rows, kGridMaxRows);
    for (const char* bad : {"G\t0\t3", "G\t2\t0", "G\t-1\t3", "G\tx\t3", "", "G"}) {
        SCOPED_TRACE(bad);
        const GridDefinition e = readGridDefinition(bad, true);
        EXPECT_EQ(e.columns, 0);
        EXPECT_EQ(e.rows, 0);
        EXPECT_TRUE(e.cols.empty());
    }
    // An empty kind item leaves the chain: the kinds after it stay 0.
    d = readGridDefinition("G\t1\t1\tf\t1\t0\t0\t0\t3\t\t7", false);
    EXPECT_EQ(d.frameKind, 3);
    EXPECT_EQ(d.rowKind, 0);
    EXPECT_EQ(d.columnKind, 0);
    // Margins are 0 to 100 (0.1 mm).
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    spec.columns[0].margin = 500;
    spec.columns[1].margin = -4;
    spec.columns[1].key = 1;
    spec.mode = 3;
    spec.vertical = 1;
    const std::string text = gridText(spec);
    d = readGridDefinition(text, true);
    EXPECT_EQ(d.cols[0].margin, 100);
    EXPECT_EQ(d.cols[1].margin, 0);
    EXPECT_EQ(d.cols[1].key, 1);
    EXPECT_EQ(d.mode, 3);
    EXPECT_TRUE(d.vertical);
    EXPECT_FALSE(readGridDefinition(text, false).vertical);  // the single-font layout reads no mode
}

TEST(GridCells, MarginsInsetsAndAlignmentPlaceTheCellBox) {
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    spec.columns[0].margin = 20;  // 2.0 mm: 113 twips
    spec.columns[0].align = 1;
    spec.columns[1].margin = 20;
    spec.rows = 4;
    const std::string text = gridText(spec);
    const GridDefinition d = readGridDefinition(text, true);
    const GridBox g{1000, 2000, 2880, 1440};
    const GridBox right = gridCellBox(d, g, 1000, 0, 1, 0, 0);
    EXPECT_EQ(right.x, 1000 + 113);
    EXPECT_EQ(right.w, 1440 - 113);
    EXPECT_EQ(right.y, 2000 + 360);
    EXPECT_EQ(right.h, 360);
    const GridBox left = gridCellBox(d, g, 2440, 1, 0, 0, 0);
    EXPECT_EQ(left.x, 2440);
    EXPECT_EQ(left.w, 1440 - 113);
    // 3-D insets: edge I and band H (G = H - H / 2) move and narrow the box on both axes.
    const GridBox inset = gridCellBox(d, g, 2440, 1, 0, 17, 34);
    EXPECT_EQ(inset.x, 2440 + 17 + 17);
    EXPECT_EQ(inset.y, 2000 + 17 + 17);
    EXPECT_EQ(inset.w, 1440 - 113 - 34 - 34);
    EXPECT_EQ(inset.h, 360 - 34 - 34);

    // A vertical grid: rows from right to left, columns from the top.
    spec.vertical = 1;
    const std::string vtext = gridText(spec);
    const GridDefinition v = readGridDefinition(vtext, true);
    const GridBox row0 = gridCellBox(v, g, 2000, 1, 0, 0, 0);
    EXPECT_EQ(row0.x, 1000 + 2880 * 3 / 4);
    EXPECT_EQ(row0.w, 720);
    EXPECT_EQ(row0.y, 2000);
    EXPECT_EQ(row0.h, 1440 - 113);
    EXPECT_EQ(gridCellBox(v, g, 2000, 1, 3, 0, 0).x, 1000);
}

TEST_F(GridDraw, KindZeroRulesAreDottedOutsideReportPrintingAndAbsentInside) {
    GridSpec spec;
    spec.columns = {Column{}, Column{}, Column{}};
    spec.columns[0].width = spec.columns[1].width = spec.columns[2].width = 960;
    spec.rows = 3;
    spec.frame = spec.rowKind = spec.columnKind = "0";
    const i32 single = grid(gridText(spec), 0);
    ASSERT_EQ(DrawGrid(*ctx, single), 0);
    // Frame 1 move and 4 lines; 2 row rules and 2 column rules of a move and a line each.
    const std::vector<std::string> drawn = lines();
    ASSERT_EQ(drawn.size(), 5u + 4u + 4u);
    ASSERT_EQ(device.pens.size(), 1u);  // one pen for the three groups of one kind
    EXPECT_EQ(device.pens[0].style, 2);
    EXPECT_EQ(device.pens[0].width, 0);
    EXPECT_EQ(device.pens[0].color, 0x0000FFu);
    const std::vector<std::string> frame(drawn.begin(), drawn.begin() + 5);
    EXPECT_EQ(frame, (std::vector<std::string>{"moveto 40 144,144", "lineto 40 144,288", "lineto 40 432,288",
                                               "lineto 40 432,144", "lineto 40 144,144"}));
    // Row rules at a third and two thirds, column rules at the column boundaries.
    EXPECT_EQ(drawn[5], "moveto 40 144,192");
    EXPECT_EQ(drawn[9], "moveto 40 240,144");

    device.calls.clear();
    ctx->printing = 1;
    setRow(single, 0, "a\x07" "b");
    ASSERT_EQ(DrawGrid(*ctx, single), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(textAt().empty());  // the cells are still drawn
}

TEST_F(GridDraw, DesignViewShowsEachColumnsFormatInTheFirstRowWithGroupsOfPens) {
    GridSpec spec;
    spec.columns = {Column{"A"}, Column{"B"}};
    spec.frame = "7";
    spec.rowKind = "7";
    spec.columnKind = "12";
    const i32 g = grid(gridText(spec), 0);
    ASSERT_EQ(DrawGrid(*ctx, g), 0);
    const auto texts = textAt();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, 144);
    EXPECT_EQ(texts[1].first, 288);
    EXPECT_LT(texts[0].second, 216);  // both in the first row
    EXPECT_LT(texts[1].second, 216);
    // Frame and rows share their pen; the column rules make a second one.
    ASSERT_EQ(device.pens.size(), 2u);
    EXPECT_EQ(device.pens[0].style, 0);
    EXPECT_EQ(device.pens[0].width, 2);  // 0.4 mm at 144 dpi
    EXPECT_EQ(device.pens[1].style, 2);
    // The grid leaves the text colour and a transparent background in the cache.
    EXPECT_EQ(ctx->attrs.textColor, 0x0000FF);
    EXPECT_EQ(ctx->attrs.bkMode, kTransparent);
    // With field names shown, the grid's name follows the rules at its corner.
    ctx->fieldNameDisplay = 1;
    device.calls.clear();
    ASSERT_EQ(DrawGrid(*ctx, g), 0);
    ASSERT_EQ(named("text").size(), 3u);
    EXPECT_EQ(named("text").back(), "text 40 144,144 G");
}

TEST_F(GridDraw, DataRowsOnlyEndTheRulesAtTheLastDataRow) {
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    spec.rows = 10;
    spec.mode = kGridModeDataRowsOnly;
    const i32 g = grid(gridText(spec), -1, 1440, 1440, 2880, 2880);
    ctx->printing = 1;
    setRow(g, 0, "1\x07" "2");
    setRow(g, 1, "3");
    setRow(g, 2, "4\x07" "5");
    setRow(g, 4, "\x07 \x07");  // only separators and blanks: no data row
    ASSERT_EQ(DrawGrid_Ver5(*ctx, g), 0);
    // Row 3 ends at 1440 + 2880 x 3 / 10 twips = 230 px.
    const std::vector<std::string> expected = {
        "moveto 40 144,144", "lineto 40 144,230", "lineto 40 432,230", "lineto 40 432,144", "lineto 40 144,144",
        "moveto 40 144,172", "lineto 40 432,172", "moveto 40 144,201", "lineto 40 432,201",
        "moveto 40 288,144", "lineto 40 288,230"};
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(textAt().size(), 5u);  // five non-empty cells

    // Without data rows neither frame nor rules, but the key-column marks.
    auto& rows = ctx->slots[0].fieldValues.grids[static_cast<std::size_t>(g)].rows;
    for (auto& r : rows) r.reset();
    setRow(g, 3, "  ");
    GridSpec keyed = spec;
    keyed.columns[1].key = 1;
    const i32 k = grid(gridText(keyed), -1, 1440, 1440, 2880, 2880);
    ctx->keyFieldDisplay = 1;
    device.calls.clear();
    ASSERT_EQ(DrawGrid_Ver5(*ctx, g), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(named("rect").empty());
    ASSERT_EQ(DrawGrid_Ver5(*ctx, k), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(named("rect"), (std::vector<std::string>{"rect 40 288,144,432,144"}));
}

TEST_F(GridDraw, ThreeDFrameAndRulesRectangleByRectangle) {
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    spec.rows = 2;
    spec.mode = kGridMode3d;
    spec.frame = "1";  // f 2, e 3, s 1, t 2 at 144 dpi
    const i32 g = grid(gridText(spec), -1);
    ASSERT_EQ(DrawGrid_Ver5(*ctx, g), 0);
    const std::vector<std::string> expected = {
        // frame: face, shadow, highlight
        "rect 40 143,143,147,290", "rect 40 143,143,434,147", "rect 40 143,286,434,290", "rect 40 430,143,434,290",
        "rect 40 146,146,149,285", "rect 40 146,146,429,149", "rect 40 143,289,436,292", "rect 40 433,143,436,290",
        "rect 40 141,141,144,292", "rect 40 141,141,436,144", "rect 40 146,284,431,287", "rect 40 428,146,431,285",
        // the row rule at 216
        "rect 40 146,213,431,216", "rect 40 146,215,431,219", "rect 40 146,218,431,221",
        // the column rule at 288 in two pieces between the row bands
        "rect 40 285,146,288,215", "rect 40 287,146,291,216", "rect 40 290,146,293,214",
        "rect 40 285,218,288,287", "rect 40 287,218,291,288", "rect 40 290,218,293,286"};
    EXPECT_EQ(named("rect"), expected);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(device.pens.size(), 0u);  // the stock null pen

    // Row rules off: the column rule is one band from top to bottom.
    device.calls.clear();
    spec.rowKind = "0";
    const i32 h = grid(gridText(spec), -1);
    ASSERT_EQ(DrawGrid_Ver5(*ctx, h), 0);
    const auto rects = named("rect");
    ASSERT_EQ(rects.size(), 15u);
    EXPECT_EQ(rects[12], "rect 40 285,146,288,287");
    EXPECT_EQ(rects[14], "rect 40 290,146,293,285");
}

TEST_F(GridDraw, VerticalGridsRunRowsFromTheRightWithTurnedFonts) {
    GridSpec spec;
    spec.columns = {Column{"A"}, Column{"B"}};
    spec.columns[0].width = spec.columns[1].width = 720;
    spec.rows = 2;
    spec.vertical = 1;
    spec.mode = kGridModeDataRowsOnly;
    const i32 g = grid(gridText(spec), -1);
    ASSERT_EQ(DrawGrid_Ver5(*ctx, g), 0);
    EXPECT_EQ(ctx->textEnv.fontAngle, 270);  // the fonts were made turned
    const auto design = textAt();
    ASSERT_EQ(design.size(), 2u);
    EXPECT_GE(design[0].first, 288);  // row 0 is the right half

    // Report printing with data in row 0 only: the frame covers the right half alone.
    ctx->printing = 1;
    setRow(g, 0, "a\x07" "b");
    device.calls.clear();
    ASSERT_EQ(DrawGrid_Ver5(*ctx, g), 0);
    const auto l = lines();
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0], "moveto 40 288,144");
    EXPECT_EQ(l[2], "lineto 40 432,288");
    // The column rule runs across at y = 144 + 72.
    EXPECT_EQ(l[l.size() - 2], "moveto 40 288,216");
    for (const auto& [x, y] : textAt()) EXPECT_GE(x, 288);
}

TEST_F(GridDraw, AUtf16RowIsDrawnInsteadOfItsShiftJisText) {
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    const i32 g = grid(gridText(spec), 0);
    const i32 v5 = grid(gridText(spec), -1);
    ctx->printing = 1;
    for (i32 i : {g, v5}) {
        SCOPED_TRACE(i);
        setRow(i, 0, "s\x07t");
        setRow16(i, 0, u"w\u0007x");
        setRow(i, 1, "p");
        device.calls.clear();
        ASSERT_EQ(i == g ? DrawGrid(*ctx, i) : DrawGrid_Ver5(*ctx, i), 0);
        EXPECT_EQ(named("textw").size(), 2u);
        ASSERT_EQ(named("text").size(), 1u);
        EXPECT_EQ(named("text")[0].substr(named("text")[0].size() - 1), "p");
    }
}

TEST_F(GridDraw, TheBarcodeFaceDrawsEachCellInOneCall) {
    FontEntry face{};
    std::strcpy(face.faceName, "CN-EAN128S");
    face.nameLength = 10;
    ctx->fonts = {face};
    GridSpec spec;
    spec.columns = {Column{}, Column{}};
    const i32 g = grid(gridText(spec), 0);
    ctx->printing = 1;
    setRow(g, 0, "ABC\x07" "D");
    ASSERT_EQ(DrawGrid(*ctx, g), 0);
    EXPECT_EQ(named("text"), (std::vector<std::string>{"text 40 144,144 ABC", "text 40 288,144 D"}));
}

TEST_F(GridDraw, EmptyCountsDamagedChainsAndCulling) {
    // No columns: nothing drawn, but the text colour and mode are set and cached.
    const i32 empty = grid("G\t0\t5\tx", -1);
    ctx->attrs.bkMode = kOpaque;
    ASSERT_EQ(DrawGrid_Ver5(*ctx, empty), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(named("textcolor"), (std::vector<std::string>{"textcolor 40 255"}));
    EXPECT_EQ(named("bkmode"), (std::vector<std::string>{"bkmode 40 1"}));
    EXPECT_EQ(ctx->attrs.textColor, 0xFF);
    EXPECT_EQ(ctx->attrs.bkMode, kTransparent);
    // Black on white: the cached colour is black, the rules keep the record's colour.
    ctx->header.colorFlag = 0;
    GridSpec spec;
    spec.columns = {Column{}};
    const i32 g = grid(gridText(spec), 0);
    device.calls.clear();
    ASSERT_EQ(DrawGrid(*ctx, g), 0);
    EXPECT_EQ(ctx->attrs.textColor, 0);
    ASSERT_FALSE(device.pens.empty());
    EXPECT_EQ(device.pens.back().color, 0x0000FFu);

    // A text whose stored length runs past the array.
    storeLE<i16>(at(kKindGrid, g) + offsetof(GridRecord, textLength), 30000);
    device.calls.clear();
    EXPECT_EQ(DrawGrid(*ctx, g), -1);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(DrawGrid(*ctx, 999), 0);

    // Outside the clip rectangle nothing is drawn.
    const i32 far = grid(gridText(spec), 0, 100000, 100000);
    ctx->clip = {0, 0, 2000, 2000};
    device.calls.clear();
    EXPECT_EQ(DrawGrid(*ctx, far), 0);
    EXPECT_TRUE(device.calls.empty());

    // Report printing without a value table for grids draws nothing.
    ctx->clip = {};
    ctx->printing = 1;
    ctx->slots[0].fieldValues.grids.clear();
    EXPECT_EQ(DrawGrid(*ctx, g), 0);
    EXPECT_TRUE(device.calls.empty());
    // The field area is drawn before that test.
    ctx->dataDisplay = 1;
    EXPECT_EQ(DrawGrid(*ctx, g), 0);
    EXPECT_EQ(named("rect").size(), 1u);
    EXPECT_TRUE(lines().empty());
}

TEST_F(GridDraw, TheWalkChoosesTheDrawerByTheFontNumber) {
    GridSpec spec;
    spec.columns = {Column{}};
    spec.rows = 1;
    spec.mode = kGridMode3d;
    seq(kKindGrid, grid(gridText(spec), 0));
    ASSERT_EQ(drawAllObjects(*ctx), 0);
    EXPECT_TRUE(named("rect").empty());  // the single-font layout has no 3-D rules
    const i32 v5 = grid(gridText(spec), -1);
    ctx->slots[0].page.records[kKindSeq].clear();
    seq(kKindGrid, v5);
    device.calls.clear();
    ASSERT_EQ(drawAllObjects(*ctx), 0);
    EXPECT_EQ(named("rect").size(), 12u);
}

}  // namespace
}  // namespace rpt::engine::render::testing
