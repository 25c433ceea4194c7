// Grids: tables of cells whose rows a program fills page by page. Each cell with a value is drawn
// as a text object of its own through the text layouts, then the rule lines: the frame, the lines
// between rows and the lines between columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "report/job.h"

namespace rpt::report {

// The items of a grid's definition text that drawing reads. Numbers are decimal with an optional
// sign; anything else reads 0.
struct GridColumn {
    int width = 0;  // twips; the column's height in a vertical grid
    int align = 0;
    int marginX = 0, marginY = 0;  // 0.1 mm
    // Newer layout only.
    int fontNumber = 0, size = 0, widthRatio = 0, italic = 0, bold = 0, linesMode = 0;
    int charPitch = 128, linePitch = 128;  // stored plus 128
};
struct GridDefinition {
    int columns = 0, rows = 0;
    int frameType = 0, rowLineType = 0, columnLineType = 0;
    int filledRowsOnly = 0;
    bool vertical = false;
    std::vector<GridColumn> columnDefs;  // empty when columns or rows are not positive
};
// Reads a definition text; `newer` also reads the per-column fonts, the filled-rows flag and the
// orientation.
GridDefinition parseGridDefinition(const std::string& text, bool newer);

// Stroke width in device units of a rule-line type, millimetre widths rounded to the nearest unit
// (0 for 0 and above 19).
int getGridPenWidth(const RuntimeJob& job, int lineType);

// Selects a cell record's font, remembers it as the last text font and returns its text colour.
std::int32_t CreateGridFont(RuntimeJob& job, const model::Text2Record& cell);

// Draws grid `index` of the current slot: the newer layout (font per column, UTF-16 cells,
// overrides, vertical grids) and the older one (one font, Shift-JIS cells). Both return 0.
int DrawGrid_Ver5(RuntimeJob& job, std::int32_t index);
int DrawGrid(RuntimeJob& job, std::int32_t index);
// Chooses the layout by the record's value at 34: negative for the newer one.
int drawGridObject(RuntimeJob& job, std::int32_t index);

}  // namespace rpt::report
