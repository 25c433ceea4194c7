// Grid drawing: the definition text, the cells as text objects of their own, and the rule lines.
#include "report/grid.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "device/device.h"
#include "pdf/pdffunc.h"
#include "report/drawtext.h"
#include "report/drawtext2w.h"
#include "report/fieldvalues.h"
#include "model/line_width.h"
#include "report/units.h"
#include "textlayout.h"

namespace rpt::report {

using model::GridRecord;
using model::Text2Record;
using model::TextRecord;
using units16::i64;

namespace {

// A value this low cannot be the second byte of a Shift_JIS character, so searching a row byte by
// byte does not split one. The same holds for the TAB in splitItems.
constexpr char16_t kCellSeparator = 0x07;

std::vector<std::string> splitItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        items.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return items;
        start = tab + 1;
    }
}

// Leading decimal integer with an optional sign; 0 when there is none, clamped to the int range.
int readNumber(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    i64 v = 0;
    // The cap one above INT_MAX keeps a long run of digits from overflowing v, yet still lets
    // "-2147483648" reach INT_MIN. Reading stops at the first other character, so "12mm" gives 12.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<i64>(v * 10 + (s[i] - '0'), i64{INT_MAX} + 1);
    if (negative) v = -v;
    return static_cast<int>(std::clamp<i64>(v, INT_MIN, INT_MAX));
}

// Pen of a rule-line type: style (0 solid, 1 to 4 broken, 5 none) and width in 0.01 mm, or device
// units for the thin types 1 to 5.
struct RulePen {
    // When false, the lines are left out altogether; when true with style 5, they still go through
    // the drawing calls, with the null pen.
    bool drawn = false;
    int style = 5;
    int widthMm100 = 0;
    int widthDevice = 0;
};

// Type 3 is solid and 3 device units wide. Type 7 is solid at (7 - 5) * 20 = 40, or 0.40 mm; type
// 12 is style 2 at 0.10 mm; type 17 is solid at 30 + 20 = 50, or 0.50 mm.
RulePen rulePenFor(int type) {
    RulePen p;
    if (type <= 0) return p;
    p.drawn = true;
    if (type <= 5) p.style = 0, p.widthDevice = type;
    else if (type <= 10) p.style = 0, p.widthMm100 = (type - 5) * 20;
    else if (type <= 14) p.style = type - 10, p.widthMm100 = 10;
    else if (type == 15) p.style = 0, p.widthMm100 = 10;
    else if (type <= 19) p.style = 0, p.widthMm100 = 30 + (type - 16) * 20;
    return p;  // 20 and above: the null pen
}

}  // namespace

// Reads TAB-separated items by position; a missing item counts as empty and so as 0. Item 1 is the
// column count n and item 2 the row count. Five items for each column follow from item 4, the rule
// types from 5n + 3 and, in the newer layout, ten items of font settings for each column from 5n +
// 10. With n = 2 the second column starts at item 9, the frame type is item 13 and the fonts start
// at items 20 and 30.
GridDefinition parseGridDefinition(const std::string& text, bool newer) {
    GridDefinition g;
    const std::vector<std::string> items = splitItems(text);
    auto item = [&](i64 i) -> const std::string& {
        static const std::string empty;
        return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)] : empty;
    };
    auto number = [&](i64 i) { return readNumber(item(i)); };
    g.columns = number(1);
    g.rows = number(2);
    // columnDefs is still empty on this return, so a caller has to test both counts before it
    // walks the columns.
    if (g.columns <= 0 || g.rows <= 0) return g;
    // n keeps the count as written, because the blocks after the columns are placed by it even
    // when g.columns is lowered below.
    const i64 n = g.columns;
    // Every column owns items in the text, so a count beyond the items reads empty columns; the
    // count is bounded by the items so that a damaged count does not allocate without end.
    if (static_cast<std::size_t>(n) > items.size()) g.columns = static_cast<int>(items.size());
    g.columnDefs.resize(static_cast<std::size_t>(g.columns));
    for (i64 k = 0; k < g.columns; ++k) {
        GridColumn& c = g.columnDefs[static_cast<std::size_t>(k)];
        c.width = number(4 + 5 * k);
        c.align = number(5 + 5 * k);
        c.marginX = number(6 + 5 * k);
        c.marginY = number(7 + 5 * k);
        if (!newer) continue;
        const i64 b = 5 * n + 10 + 10 * k;
        c.fontNumber = number(b);
        c.size = number(b + 1);
        c.widthRatio = number(b + 2);
        c.italic = number(b + 3);
        c.bold = number(b + 4);
        c.linesMode = number(b + 5);
        c.charPitch = number(b + 6);
        c.linePitch = number(b + 7);
    }
    // An empty item here leaves all three line types at their defaults; an empty row item leaves
    // the row and column types at theirs.
    if (!item(5 * n + 3).empty()) {
        g.frameType = number(5 * n + 3);
        if (!item(5 * n + 4).empty()) {
            g.rowLineType = number(5 * n + 4);
            g.columnLineType = number(5 * n + 5);
        }
    }
    if (newer) {
        g.filledRowsOnly = number(5 * n + 7);
        g.vertical = number(5 * n + 8) == 1;
    }
    return g;
}

// Thin types scale with the zoom alone and lose the fraction: type 3 gives 6 at zoom 200 and 1 at
// zoom 50.
int getGridPenWidth(const RuntimeJob& job, int lineType) {
    const RulePen p = rulePenFor(lineType);
    const DrawState& s = job.draw;
    if (p.widthMm100 <= 0) return static_cast<int>(i64{p.widthDevice} * s.zoom / 100);
    // Millimetre widths to the nearest device unit, as a shape's.
    return model::millimetreLineUnits(p.widthMm100, s.resolutionX, s.zoom);
}

// The memo is filled in after the font is selected, so that later comparisons, such as the one in
// DrawGrid, see this font as the current one. The device's text colour changes as well, so a
// caller wanting another colour has to set it after this call.
std::int32_t CreateGridFont(RuntimeJob& job, const Text2Record& cell) {
    SetFont2(job, cell, job.draw.unitX, job.draw.zoom, nullptr);
    TextFontMemo& m = job.fontMemo;
    m.fontNumber = cell.fontNumber;
    m.size = cell.fontSize;
    m.widthRatio = cell.widthRatio;
    m.angle = 0;
    m.bold = cell.bold;
    m.italic = cell.italic;
    device::g_intfunSetTextColor(job.device, cell.textColor);
    return cell.textColor;
}

namespace {

const GridRecord* gridRecord(const RuntimeJob& job, std::int32_t index) {
    const auto& page = job.slot().page;
    if (index < 0 || index >= page.count(model::kKindGrid)) return nullptr;
    const std::size_t at = static_cast<std::size_t>(index) * sizeof(GridRecord);
    if (at + sizeof(GridRecord) > page.records[model::kKindGrid].size()) return nullptr;
    return reinterpret_cast<const GridRecord*>(page.records[model::kKindGrid].data() + at);
}

// Field k of a row split at 0x07.
template <typename String>
String cellOf(const String& row, int k) {
    // k counts from 0. For "A", 0x07, "B" field 1 is "B", and field 2 is empty because no second
    // separator is found.
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        const std::size_t sep = row.find(static_cast<typename String::value_type>(kCellSeparator), start);
        if (sep == String::npos) return {};
        start = sep + 1;
    }
    const std::size_t end = row.find(static_cast<typename String::value_type>(kCellSeparator), start);
    return row.substr(start, end == String::npos ? String::npos : end - start);
}

template <typename String>
bool onlySpacesAndSeparators(const String& row) {
    for (auto c : row)
        if (c != ' ' && c != static_cast<typename String::value_type>(kCellSeparator)) return false;
    return true;
}

// Rule lines of a grid: the frame and the lines between rows and between columns (device units).
struct RuleLines {
    RuntimeJob& job;
    int colour, join, cap;

    // Makes the pen that the following line calls draw with, so it has to run before them. On
    // false the type asks for no lines and the pen is left as it was.
    bool select(int type) {
        const RulePen p = rulePenFor(type);
        if (!p.drawn) return false;
        // The rule strokes the type's width on every device.
        const int width = device::penWidthForStroke(job.device, getGridPenWidth(job, type));
        device::g_intfunCreatePen(job.device, p.style, width, colour, join, cap);
        return true;
    }
    void line(i64 x1, i64 y1, i64 x2, i64 y2) {
        device::g_intfunDrawLine(job.device, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                 static_cast<int>(y2));
    }
};

// Edges are converted from their absolute page position, not summed from converted widths, so
// rounding does not build up from column to column.
i64 devX(const DrawState& s, i64 twips) { return units16::posXToMilli(s, twips) / 1000; }
i64 devY(const DrawState& s, i64 twips) { return units16::posYToMilli(s, twips) / 1000; }

// Draws the frame around the counted rows, the lines between them and the lines between columns.
void drawRules(RuntimeJob& job, const GridRecord& g, const GridDefinition& def, int countedRows, int join, int cap) {
    const DrawState& s = job.draw;
    const i64 x = g.x, y = g.y, w = g.width, h = g.height, rows = def.rows;
    i64 left = x, top = y, right = x + w, bottom = y + h;
    // Vertical rows run from right to left, so uncounted rows are cut off at the left. With 10
    // rows, 4 counted and w = 5000, left moves to x + 3000; a horizontal grid with h = 5000 ends
    // at y + 2000 instead. The division needs rows above 0, which both callers ensure by returning
    // early.
    if (def.vertical) left = x + (rows - countedRows) * w / rows;
    else bottom = y + countedRows * h / rows;
    const i64 l = devX(s, left), t = devY(s, top), r = devX(s, right), b = devY(s, bottom);
    RuleLines rules{job, g.textColor, join, cap};
    if (rules.select(def.frameType)) {
        rules.line(l, t, l, b);
        rules.line(l, b, r, b);
        rules.line(r, b, r, t);
        rules.line(r, t, l, t);
    }
    if (rules.select(def.rowLineType)) {
        for (i64 i = 1; i < countedRows; ++i) {
            if (def.vertical) {
                const i64 lx = devX(s, x + (rows - i) * w / rows);
                rules.line(lx, t, lx, b);
            } else {
                const i64 ly = devY(s, y + i * h / rows);
                rules.line(l, ly, r, ly);
            }
        }
    }
    if (rules.select(def.columnLineType)) {
        i64 boundary = def.vertical ? y : x;
        // The far edge of the last column is left to the frame. Adding 1 to k, not taking 1 from
        // the size, keeps an empty list from wrapping below 0.
        for (std::size_t k = 0; k + 1 < def.columnDefs.size(); ++k) {
            boundary += def.columnDefs[k].width;
            if (def.vertical) rules.line(l, devY(s, boundary), r, devY(s, boundary));
            else rules.line(devX(s, boundary), t, devX(s, boundary), b);
        }
    }
}

// The settings every grid leaves for the objects after it.
void finalSettings(RuntimeJob& job, const GridRecord& g) {
    device::g_intfunSetTextColor(job.device, job.draw.colorMode ? g.textColor : 0);
    device::g_intfunSetBkMode(job.device, 1);
}

// Holds the pen as plain values, so restore makes a new pen from them; save must have run first.
struct SavedPen {
    int style = 0, width = 0, colour = 0, join = 0, cap = 0;
    void save(RuntimeJob& job) { device::g_intfunGetPen(job.device, &style, &width, &colour, &join, &cap); }
    void restore(RuntimeJob& job) const { device::g_intfunCreatePen(job.device, style, width, colour, join, cap); }
};

// The cell record of column k (newer layout), before the box and the overrides are set.
Text2Record columnCell(const GridRecord& g, const GridColumn& c, bool vertical) {
    Text2Record cell;
    // Zeroing matters for the fields not set here: DrawGrid_Ver5 fills in position, size and
    // length for each cell, while underline, strike-out and line distance stay 0 unless
    // overridden.
    std::memset(&cell, 0, sizeof cell);
    cell.fill = 1;
    cell.align = static_cast<model::i16>(c.align);
    cell.fineX = static_cast<model::i16>(c.marginX);
    cell.fineY = static_cast<model::i16>(c.marginY);
    cell.lineFeed = static_cast<model::u8>(c.linesMode);
    cell.outline = 1;
    cell.textColor = g.textColor;
    cell.backColor = g.backColor;
    cell.fontNumber = static_cast<model::i16>(c.fontNumber);
    cell.fontSize = static_cast<model::i16>(c.size);
    cell.widthRatio = static_cast<model::i16>(c.widthRatio);
    cell.bold = static_cast<model::u8>(c.bold);
    cell.italic = static_cast<model::u8>(c.italic);
    cell.charPitch = static_cast<model::u8>(c.charPitch);
    cell.linePitch = static_cast<model::u8>(c.linePitch);
    cell.rotation = static_cast<model::i16>(vertical ? 270 : 0);
    cell.direction = static_cast<model::i16>(vertical ? 1 : 0);
    return cell;
}

int trueTypeOf(const RuntimeJob& job, int fontNumber) { return fontIsTrueType(job, fontNumber) ? 1 : 0; }

}  // namespace

// Draws the newer layout, where fonts belong to columns. Columns are therefore the outer loop: a
// column's font is selected once, its cells are drawn row by row, and a cell with overrides
// changes the settings just for itself. The rules come last, because with filledRowsOnly their
// extent depends on the last filled row found on the way.
int DrawGrid_Ver5(RuntimeJob& job, std::int32_t index) {
    const GridRecord* g = gridRecord(job, index);
    if (!g || static_cast<std::size_t>(index) >= job.slot().fields.grids.size()) return 0;
    SavedPen pen;
    pen.save(job);
    const GridDefinition def = parseGridDefinition(definitionText(job, model::kKindGrid, index), true);
    DrawState& s = job.draw;
    const int gridTextColour = s.colorMode ? g->textColor : 0;
    device::g_intfunSetBkMode(job.device, 1);
    device::g_intfunSetTextColor(job.device, gridTextColour);
    // No pen has been made yet at this point, so this return has none to put back.
    if (def.columns <= 0 || def.rows <= 0) {
        finalSettings(job, *g);
        return 0;
    }

    device::g_intfunPatternSet(job.device, 12, g->textColor, 0xFFFFFF);
    device::g_intfunCreatePen(job.device, 5, 0, g->textColor, 2, 2);
    if (job.device.deviceKind == device::kDevicePdf && job.device.writer && job.device.docOpen) {
        pdf::PdfLib_set_OutLine(job.device.writer, 0);
        job.fontMemo.outline = -1;
    }

    const i64 x = g->x, y = g->y, w = g->width, h = g->height, rows = def.rows;
    int lastFilled = 0;
    i64 boundary = def.vertical ? y : x;
    for (int k = 0; k < def.columns; ++k) {
        const GridColumn& column = def.columnDefs[static_cast<std::size_t>(k)];
        const Text2Record base = columnCell(*g, column, def.vertical);
        CreateGridFont(job, base);
        for (int r = 1; r <= def.rows; ++r) {
            const GridRowValue row = readGridRow(job, index, r);  // rows past 100 have no value
            // UTF-16 wins when a row has both forms.
            const bool wide = row.utf16 != nullptr;
            if (!wide && !row.sjis) continue;
            if (wide ? onlySpacesAndSeparators(*row.utf16) : onlySpacesAndSeparators(*row.sjis)) continue;
            lastFilled = std::max(lastFilled, r);
            const std::u16string wideCell = wide ? cellOf(*row.utf16, k) : std::u16string();
            const std::string narrowCell = wide ? std::string() : cellOf(*row.sjis, k);

            Text2Record cell = base;
            if (def.vertical) {
                // Row 1 is the rightmost: with rows = 5 and w = 1000 it starts at x + 800, and row
                // 5 at x. Multiplying before dividing keeps the lost fraction below one unit,
                // however many rows there are.
                cell.x = static_cast<model::i32>(x + (rows - r) * w / rows);
                cell.y = static_cast<model::i32>(boundary);
                cell.width = static_cast<model::i32>(w / rows);
                cell.height = column.width;
            } else {
                cell.x = static_cast<model::i32>(boundary);
                cell.y = static_cast<model::i32>(y + (r - 1) * h / rows);
                cell.width = column.width;
                cell.height = static_cast<model::i32>(h / rows);
            }
            cell.textLength = static_cast<model::i16>(
                std::min<std::size_t>(wide ? wideCell.size() : narrowCell.size(), INT16_MAX));

            // Overrides of this cell.
            std::int32_t v = 0;
            bool fontChanged = false;
            // Overrides count columns from 1, as r counts rows. v is shared by the calls and keeps
            // its earlier value when nothing is found.
            auto over = [&](int item) { return g_intfunGetFieldLongValue(job, model::kKindGrid, item, index, k + 1, r, &v) == 0; };
            // Size, bold and italic change the font itself, so it must be selected again;
            // alignment, underline, strike-out and distance travel in the cell record.
            if (over(kFieldLongSize)) cell.fontSize = static_cast<model::i16>(v), fontChanged = true;
            if (over(kFieldLongBold)) cell.bold = static_cast<model::u8>(v), fontChanged = true;
            if (over(kFieldLongItalic)) cell.italic = static_cast<model::u8>(v), fontChanged = true;
            if (over(kFieldLongAlign)) cell.align = static_cast<model::i16>(v);
            if (over(kFieldLongUnderline)) cell.underline = static_cast<model::u8>(v);
            if (over(kFieldLongStrike)) cell.strikeOut = static_cast<model::u8>(v);
            if (over(kFieldLongDistance)) cell.lineDistance = static_cast<model::i16>(v);
            // This has to stay the last lookup, since v must still hold the colour when gaijiColor
            // is set below.
            const bool colourChanged = over(kFieldLongColor);
            if (colourChanged) {
                // The colour also goes into the record, because CreateGridFont below sets the
                // device colour from there.
                cell.textColor = v;
                device::g_intfunSetTextColor(job.device, v);
            }
            if (fontChanged) CreateGridFont(job, cell);
            job.gaijiColor = colourChanged ? v : g->textColor;

            if (cell.textLength > 0) {
                const int tt = trueTypeOf(job, cell.fontNumber);
                if (wide) DrawMultiLine2W(job, s, cell, tt, wideCell.c_str(), cell.align);
                else DrawMultiLine2(job, s, cell, tt, narrowCell.c_str(), textCallFor(job, cell.fontNumber, cell.align));
            }
            job.gaijiColor = -1;
            if (colourChanged) device::g_intfunSetTextColor(job.device, gridTextColour);
            if (fontChanged) CreateGridFont(job, base);
        }
        boundary += column.width;
    }

    // Rows are counted up to the last filled one, blank rows in between included: values in rows 1
    // and 4 of 10 give 4.
    const int counted = def.filledRowsOnly != 0 ? lastFilled : def.rows;
    // With filledRowsOnly at 1 and nothing filled, no rules are drawn, not even the frame.
    if (!(def.filledRowsOnly == 1 && lastFilled == 0)) drawRules(job, *g, def, counted, 2, 2);
    pen.restore(job);
    finalSettings(job, *g);
    return 0;
}

// Draws the older layout, where one font from the record serves all cells, so the walk can go row
// by row. Column settings are limited to width, alignment and margins, and no cell overrides are
// looked up.
int DrawGrid(RuntimeJob& job, std::int32_t index) {
    const GridRecord* g = gridRecord(job, index);
    if (!g || static_cast<std::size_t>(index) >= job.slot().fields.grids.size()) return 0;
    SavedPen pen;
    pen.save(job);
    GridDefinition def = parseGridDefinition(definitionText(job, model::kKindGrid, index), false);
    DrawState& s = job.draw;
    device::g_intfunSetBkMode(job.device, 1);
    device::g_intfunSetTextColor(job.device, s.colorMode ? g->textColor : 0);
    if (def.columns <= 0 || def.rows <= 0) {
        finalSettings(job, *g);
        return 0;
    }

    // One font for the whole grid, selected unless it is the last text font already.
    TextRecord cell;
    std::memset(&cell, 0, sizeof cell);
    cell.fill = 1;
    cell.lineFeed = 2;
    cell.outline = 1;
    cell.textColor = g->textColor;
    cell.backColor = g->backColor;
    cell.fontNumber = g->fontNumber;
    cell.fontSize = g->fontSize;
    cell.widthRatio = g->widthRatio;
    cell.bold = g->bold;
    cell.italic = g->italic;
    cell.charPitch = g->charPitch;
    const TextFontMemo& memo = job.fontMemo;
    const bool kept = memo.fontNumber == g->fontNumber && memo.size == g->fontSize &&
                      memo.widthRatio == g->widthRatio && memo.angle == 0 && memo.bold == g->bold &&
                      memo.italic == g->italic;
    if (!kept) SetFont(job, cell, s.unitX, s.zoom, nullptr);

    const i64 x = g->x, y = g->y, h = g->height, rows = def.rows;
    for (int r = 1; r <= def.rows; ++r) {
        const GridRowValue row = readGridRow(job, index, r);
        if (!row.sjis) continue;  // UTF-16 rows are not drawn in this layout
        i64 boundary = x;
        for (int k = 0; k < def.columns; ++k) {
            const GridColumn& column = def.columnDefs[static_cast<std::size_t>(k)];
            const std::string text = cellOf(*row.sjis, k);
            // A cell of spaces alone is still drawn here; only an empty one is skipped.
            if (!text.empty()) {
                TextRecord c = cell;
                c.x = static_cast<model::i32>(boundary);
                c.y = static_cast<model::i32>(y + h * (r - 1) / rows);
                c.width = column.width;
                c.height = static_cast<model::i32>(h / rows);
                c.align = static_cast<model::i16>(column.align);
                c.fineX = static_cast<model::i16>(column.marginX);
                c.fineY = static_cast<model::i16>(column.marginY);
                c.textLength = static_cast<model::i16>(std::min<std::size_t>(text.size(), INT16_MAX));
                DrawMultiLine(job, s, c, trueTypeOf(job, g->fontNumber), text.c_str(),
                              textCallFor(job, g->fontNumber, c.align));
            }
            boundary += column.width;
        }
    }
    if (!kept) {
        TextFontMemo& m = job.fontMemo;
        m.fontNumber = g->fontNumber;
        m.size = g->fontSize;
        m.widthRatio = g->widthRatio;
        m.angle = 0;
        m.bold = g->bold;
        m.italic = g->italic;
    }
    // This layout has horizontal rows and rules around all of them, so both settings are fixed
    // before the definition goes to drawRules.
    def.filledRowsOnly = 0;
    def.vertical = false;
    drawRules(job, *g, def, def.rows, 1, 1);
    pen.restore(job);
    finalSettings(job, *g);
    return 0;
}

// A negative font number in the record selects the newer layout, whose fonts come from the
// definition text; otherwise the record's own font is used.
int drawGridObject(RuntimeJob& job, std::int32_t index) {
    const GridRecord* g = gridRecord(job, index);
    if (!g) return 0;
    return g->fontNumber < 0 ? DrawGrid_Ver5(job, index) : DrawGrid(job, index);
}

}  // namespace rpt::report
