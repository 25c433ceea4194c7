// The grid info string: the TAB-terminated text that carries a grid's columns, rows, rule lines,
// direction and query, and the grid attributes it decodes into. Reading, writing, the string of a
// new grid and the column widths after a canvas resize or border drag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "designer/core/engine/engine_api.h"
#include "designer/core/state/drawing_attributes.h"

namespace rpt::designer {

struct DesignerState;
class MessagesPort;

// The grid dialog's column range; a stored count outside it is refused before anything is sized.
inline constexpr std::int32_t kGridMinColumns = 1;
inline constexpr std::int32_t kGridMaxColumns = 50;
// Line pitch of a column whose item is empty: 0 points, stored with +128.
inline constexpr std::int32_t kGridDefaultLinePitch = 128;
// Character pitch of a new grid's columns: 0 points, stored with +128.
inline constexpr std::int32_t kGridDefaultCharPitch = 128;
// Rule-line flag bits.
inline constexpr std::int32_t kGridRulesDataRowsOnly = 1;
inline constexpr std::int32_t kGridRules3d = 2;

// g_lngGridAttr: one grid's attributes. Every per-column vector holds ColCount entries.
struct GridAttributes {
    std::int32_t ColCount = 0, RowCount = 0, CurCol = 0;
    std::array<std::int32_t, 3> RuleKind{};  // frame, horizontal rules, vertical rules
    std::int32_t LineMode = 0;               // rule-line flag bits
    std::int32_t Vertical = 0;               // 1 vertical writing
    // Block 1: edit format, width (twips), alignment, text offsets (0.1 mm).
    std::vector<QString> ColFormat;
    std::vector<std::int32_t> ColWidth, ColAlign, ColOffsetX, ColOffsetY;
    // Block 2: name, font number, size (1/10 pt), width ratio, italic, bold, line layout, character
    // and line pitch (points + 128), keyword flag.
    std::vector<QString> ColName;
    std::vector<std::int32_t> ColFontNo, ColFontSize, ColYokoBai, ColItalic, ColBold, ColPlace;
    std::vector<std::int32_t> ColCharPitch, ColLinePitch, ColKeyword;
    // Block 3: line-break reduction (0.1 mm).
    std::vector<std::int32_t> ColLineFeed;

    // Sizes every per-column vector to n entries, all zero or empty.
    void resizeColumns(std::int32_t n);
    // The fourteen numeric per-column vectors, for what treats them all alike.
    std::array<std::vector<std::int32_t>*, 14> numberColumns() {
        return {&ColWidth, &ColAlign, &ColOffsetX, &ColOffsetY, &ColFontNo, &ColFontSize, &ColYokoBai,
                &ColItalic, &ColBold, &ColPlace, &ColCharPitch, &ColLinePitch, &ColKeyword, &ColLineFeed};
    }
    std::array<const std::vector<std::int32_t>*, 14> numberColumns() const {
        return {&ColWidth, &ColAlign, &ColOffsetX, &ColOffsetY, &ColFontNo, &ColFontSize, &ColYokoBai,
                &ColItalic, &ColBold, &ColPlace, &ColCharPitch, &ColLinePitch, &ColKeyword, &ColLineFeed};
    }
    // Keeps the first n entries of every per-column vector; entries added are zero or empty.
    void keepColumns(std::int32_t n);
    bool operator==(const GridAttributes&) const = default;
};

// What travels beside the attributes in the string.
struct GridInfo {
    QString g_strFieldName;
    QString g_strQueryText;
    GridAttributes g_lngGridAttr;
    bool operator==(const GridInfo&) const = default;
};

// The grid's box as the selection holds it: x, y, width, height in twips.
using GridBox = std::array<std::int32_t, 4>;

// Parses the string into `info`. The vertical flag is read first, so the last column takes the rest
// of the height for a vertical grid and of the width otherwise. Returns -1, the attributes partly
// filled, when the first part cannot be read: a column count outside 1..50, a number of the first
// part too large for 32 bits, or a last width that does not fit; later items that fail are skipped.
// Empty or missing items of block 2 take the current text attributes.
std::int32_t StringToGridInfo(const QString& text, const GridBox& box, const TextAttributes& current, GridInfo& info);

// Sets the last column's width to the total (height of a vertical grid, else width) minus the
// others and writes the string, every item followed by a TAB. nullopt, nothing changed, when the
// column count or a vector size is wrong, or when a text item holds a TAB (it would shift every
// later item).
std::optional<QString> GridInfoToString(const GridBox& box, GridInfo& info);

// The attributes and string of a grid just drawn in `box`: two columns of half the width each (the
// half rounded to even, the second taking the rest), two rows, right-aligned "###", the current
// font; the field name and query are kept. nullopt when the field name or query holds a TAB.
std::optional<QString> MakeDefaultGridInfo(const GridBox& box, const TextAttributes& current, GridInfo& info);

// A finished canvas drag of the selected grid: its hit code, the border after column `border`, the
// grid's size before, where the press and release were.
struct GridDrag {
    std::int32_t hitCode = 0, border = 0;
    std::int32_t oldWidth = 0, oldHeight = 0;
    std::int32_t downX = 0, downY = 0, releaseX = 0, releaseY = 0;
};

// The text shown when a grid's string cannot be updated.
inline constexpr char16_t kGridUpdateFailedMessage[] = u"グリッド情報の更新に失敗しました。";

// Parses `text`, moves the columns the drag changed (edges 9 to 12 by the size difference, a border
// by the drag, snapped to the grid unless the attach mode is 1, no column below 1 twip), sets the
// sizes before and after of `s` and writes the string; the last-column rule absorbs the rest, so a
// corner drag changes only the last column. nullopt when the string cannot be read or written.
std::optional<QString> UpdateGridColumns(DesignerState& s, const QString& text, const GridDrag& drag, GridInfo& info);

// The selected grid's box (g_lngSelX), text length, field number and current text attributes and
// colours as the grid change exports take them; the grid keeps the fonts of its columns.
GridValues SelectedGridValues(const DesignerState& s);

// UpdateGridInfo: UpdateGridColumns, then g_strGridInfo := the new string and the selected grid's
// record replaced with it in one undo step, its length (g_lngTextLength) that of the string's CP932
// form without surrounding blanks. A string that cannot be read or written shows
// kGridUpdateFailedMessage (error icon) and sends nothing; false then, and also when the string has
// no CP932 form (the engine is not asked). The engine's own result is not looked at.
bool UpdateGridInfo(DesignerState& s, EngineApi& engine, MessagesPort* messages, const QString& text,
                    const GridDrag& drag, GridInfo& info);

}  // namespace rpt::designer
