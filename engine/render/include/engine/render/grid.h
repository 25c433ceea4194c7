// Grids: a box of columns and rows whose cells show the rows a program sets, described by the
// TAB-separated grid text of the record chain. This header holds what the two grid drawers share:
// the grid text read into bounded numbers, the rule-line kinds with their pens, the 3-D rule
// widths and the drawing of the frame and rules.
#pragma once

#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"
#include "model/records.h"

namespace rpt::engine::render {

// Rule-line kinds of the grid text: 0 none (dotted outside report printing), 1 to 5 solid of
// 1 to 5 design pixels, 6 to 10 solid 0.2 to 1.0 mm, 11 to 14 dashed, dotted, dash-dot and
// dash-dot-dot, 15 to 19 solid 0.1 to 0.9 mm; anything else the null pen.
enum GridLineKind : int {
    kGridLineNone = 0,
    kGridLineLastKind = 19,
};
// Pen style of a kind (the device's pen style codes, 5 = null).
int m_intfunGetGridPenStyle(int kind);
// Pen width in pixels of a kind; with threeD 1 the 3-D widths 0.3, 0.6 and 0.9 mm of kinds 0 to 2.
i32 getGridPenWidth(const EngineContext& ctx, int kind, int threeD);
// Pixels (fractional) of 0x10000 + w, w in 0.01 mm: at 144 dpi for a page bitmap, else at the
// target dpi; 0 without a dpi.
double m_dblfunGetLineWidth(const EngineContext& ctx, i32 width);

// The 3-D rule widths of an index: edge f and band e in pixels with s = e / 2 and t = e - s, and
// the same two widths in 0.01 mm (edge, band) for the cell insets; `green` the highlight-white,
// green-face colouring of indexes above 5.
struct Grid3dWidths {
    i32 f = 0, e = 0, s = 0, t = 0;
    i32 edgeMm = 0, bandMm = 0;
    bool green = false;
};
Grid3dWidths grid3dWidths(const EngineContext& ctx, int index);
inline constexpr ColorRef kGrid3dGreenFace = 0x278A09;  // RGB(9, 138, 39)

// Bits of the grid mode item (per-column layout).
inline constexpr i32 kGridModeDataRowsOnly = 1;
inline constexpr i32 kGridMode3d = 2;
// A grid's rows: the value table holds 100, the designer allows no more.
inline constexpr i32 kGridMaxRows = model::kGridRows;

struct GridColumnDef {
    std::string_view format;  // the edit format, shown outside report printing
    i32 width = 0;            // twips (a height in a vertical grid)
    i32 align = 0;            // 0 left, 1 right, 2 centre, 3 justify
    i32 fineX = 0, fineY = 0;  // 0.1 mm
    // Per-column layout only.
    i32 fontNumber = 0, fontSize = 0, widthRatio = 0, italic = 0, bold = 0;
    i32 placement = 0;  // 0 one line at the top, 1 several lines, 3 middle, 4 bottom
    i32 charPitch = 0, linePitch = 0;  // points + 128
    i32 key = 0;
    i32 margin = 0;  // 0.1 mm, 0 to 100
};

// The grid text read as numbers. Counts and items are bounded: the column count to the words the
// text holds, the row count to 100; a missing item reads 0 (empty for the formats).
struct GridDefinition {
    i32 columns = 0, rows = 0;  // 0 when either count is 0 or less
    i32 frameKind = 0, rowKind = 0, columnKind = 0;
    i32 mode = 0;  // kGridMode* bits
    bool vertical = false;
    std::vector<GridColumnDef> cols;
};
// `text` must outlive the definition (the formats point into it).
GridDefinition readGridDefinition(std::string_view text, bool perColumn);

// A box in twips, wide enough for sums of column widths.
struct GridBox {
    std::int64_t x = 0, y = 0, w = 0, h = 0;
};
// The text box of a cell of the per-column layout: column `column` starting at `columnStart`
// (x of a horizontal grid, y of a vertical one), row `row` (a vertical grid's row 0 at its right
// edge), narrowed by the column's margin and, with 3-D rules, by the edge and band widths in twips
// and moved across the column by its alignment.
GridBox gridCellBox(const GridDefinition& def, const GridBox& grid, std::int64_t columnStart, std::size_t column,
                    i32 row, i32 edge, i32 band);

// What the rule drawer needs of a grid: its box in twips, the record colour and the extent of the
// ruled rows (report printing with the data-rows-only bit: the last data row + 1).
struct GridRuleRequest {
    i32 x = 0, y = 0, w = 0, h = 0;
    ColorRef color = 0;
    bool perColumn = false;
    i32 ruledRows = 0;
};
// The frame and the rules between rows and columns of a grid whose cells are drawn, then the
// field-name and key-column overlays; `text` is the grid text for the field name.
void drawGridRules(EngineContext& ctx, const GridDefinition& def, const GridRuleRequest& req, std::string_view text);

// Makes a cell's fonts current (measuring and target font), remade only when the cached font key
// of the text environment differs; nothing for the image-only output kinds 5 and 7.
void CreateGridFont(EngineContext& ctx, const model::Text2Record& cell);

}  // namespace rpt::engine::render
