// The grid info string, read item by item and written back.
#include "designer/core/object_dialogs/grid_info.h"

#include <algorithm>

#include "../common/info_items.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// The sum is kept in 64 bits so that adding 32-bit widths cannot overflow before the caller
// subtracts it from the total. With a single column the loop does not run and the result is 0,
// which gives that column the whole length.
std::int64_t widthOfAllButLast(const GridAttributes& a) {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i + 1 < a.ColCount; ++i) sum += a.ColWidth[static_cast<std::size_t>(i)];
    return sum;
}

// The box holds x, y, width and height in that order. With Vertical at 1 the columns share out the
// height, otherwise the width.
std::int32_t totalLength(const GridBox& box, const GridAttributes& a) { return a.Vertical == 1 ? box[3] : box[2]; }

// At least four digits after the sign: 3 is "0003", -3 is "-0003".
QString fontNumberText(std::int32_t n) {
    // Widened first, because negating the smallest 32-bit value would overflow in 32 bits.
    const std::int64_t v = n;
    return (v < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(v < 0 ? -v : v, 4, 10, QLatin1Char('0'));
}

// TAB separates the items of the string, so a TAB inside a text would shift the position of every
// item after it.
bool holdsTab(const QString& text) { return text.contains(u'\t'); }

// GridInfoToString walks the per-column vectors with one shared index, so each must hold exactly
// ColCount entries before any of them is read.
bool columnsConsistent(const GridAttributes& a) {
    if (a.ColCount < kGridMinColumns || a.ColCount > kGridMaxColumns) return false;
    const auto n = static_cast<std::size_t>(a.ColCount);
    for (const auto* v : a.numberColumns())
        if (v->size() != n) return false;
    return a.ColFormat.size() == n && a.ColName.size() == n;
}

}  // namespace

// Sets every column back to blank text and zeros, dropping what was there; a negative count is
// taken as 0. ColCount itself is not touched, so the caller has to set it to match.
void GridAttributes::resizeColumns(std::int32_t n) {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    for (auto* v : {&ColFormat, &ColName}) v->assign(size, QString());
    for (auto* v : numberColumns()) v->assign(size, 0);
}

// Unlike resizeColumns, this keeps the values of the columns that remain: cutting drops columns
// from the end, and growing adds blank or zero ones there. ColCount is again left to the caller.
void GridAttributes::keepColumns(std::int32_t n) {
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    for (auto* v : {&ColFormat, &ColName}) v->resize(size);
    for (auto* v : numberColumns()) v->resize(size, 0);
}

// Returns 0 on success and -1 on failure. Positions depend on the column count c: three head
// items, five per column, six for the whole grid, ten per column, then one per column. With c = 2
// the whole-grid items start at 13, the blocks of ten at 19 and the closing items at 39. After -1,
// info may already be partly overwritten, so its contents should not be used.
std::int32_t StringToGridInfo(const QString& text, const GridBox& box, const TextAttributes& current, GridInfo& info) {
    const InfoItems items(text);
    GridAttributes& a = info.g_lngGridAttr;

    // First part: any failure ends the parse with -1.
    info.g_strFieldName = items.at(0).toString();
    // The count is checked before anything is sized by it, and all later positions are computed
    // from it.
    const auto columns = items.number(1);
    if (!columns || *columns < kGridMinColumns || *columns > kGridMaxColumns) return -1;
    // Held in 64 bits so that the position arithmetic below is done in that width.
    const std::int64_t c = *columns;
    const auto rows = items.number(2);
    if (!rows) return -1;
    a.ColCount = *columns;
    a.RowCount = *rows;
    a.resizeColumns(a.ColCount);
    // The direction decides which side the last column fills, so it is read before block 1 ends.
    items.numberOr(5 * c + 8, 0, a.Vertical);
    for (std::int64_t i = 0; i < c; ++i) {
        const auto k = static_cast<std::size_t>(i);
        a.ColFormat[k] = TrimBlanks(items.at(3 + 5 * i).toString());
        for (auto [pos, target] : {std::pair{4 + 5 * i, &a.ColWidth[k]}, std::pair{5 + 5 * i, &a.ColAlign[k]},
                                   std::pair{6 + 5 * i, &a.ColOffsetX[k]}, std::pair{7 + 5 * i, &a.ColOffsetY[k]}}) {
            const auto v = items.number(pos);
            if (!v) return -1;
            *target = *v;
        }
    }
    // The last column's width is derived, not taken from the text: whatever was read for it is
    // replaced by what the other columns leave over. With a total of 1000 and widths 300, 300 and
    // 250, the last becomes 400. This is how the columns follow a box whose size has changed since
    // the text was written.
    const std::int64_t last = static_cast<std::int64_t>(totalLength(box, a)) - widthOfAllButLast(a);
    const auto lastWidth = roundHalfEven(static_cast<double>(last));
    if (!lastWidth) return -1;
    a.ColWidth.back() = *lastWidth;

    // From here on a failing item is skipped.
    for (std::int64_t r = 0; r < 3; ++r) items.numberOr(5 * c + 3 + r, 0, a.RuleKind[static_cast<std::size_t>(r)]);
    info.g_strQueryText = items.at(5 * c + 6).toString();
    items.numberOr(5 * c + 7, 0, a.LineMode);
    for (std::int64_t i = 0; i < c; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Start of this column's ten items. With c = 2 the blocks begin at 19 and 29, and the
        // second ends at 38, just before the line feed items at 15 * 2 + 9 = 39.
        const std::int64_t b = 5 * c + 9 + 10 * i;
        a.ColName[k] = TrimBlanks(items.at(b).toString());
        items.numberOr(b + 1, current.FontNo, a.ColFontNo[k]);
        items.numberOr(b + 2, current.FontSize, a.ColFontSize[k]);
        items.numberOr(b + 3, current.YokoBai, a.ColYokoBai[k]);
        items.numberOr(b + 4, current.FontItalic, a.ColItalic[k]);
        items.numberOr(b + 5, current.FontBold, a.ColBold[k]);
        items.numberOr(b + 6, 0, a.ColPlace[k]);
        items.numberOr(b + 7, current.CharPitch, a.ColCharPitch[k]);
        items.numberOr(b + 8, kGridDefaultLinePitch, a.ColLinePitch[k]);
        items.numberOr(b + 9, 0, a.ColKeyword[k]);
    }
    for (std::int64_t i = 0; i < c; ++i) items.numberOr(15 * c + 9 + i, 0, a.ColLineFeed[static_cast<std::size_t>(i)]);
    return 0;
}

// Writes the items in the order StringToGridInfo reads them, so a change to one needs the same
// change to the other. All checks come before the first write, so a nullopt leaves info as it was.
// On success the last column's width in info is updated too, not only in the string.
std::optional<QString> GridInfoToString(const GridBox& box, GridInfo& info) {
    GridAttributes& a = info.g_lngGridAttr;
    if (!columnsConsistent(a)) return std::nullopt;
    if (holdsTab(info.g_strFieldName) || holdsTab(info.g_strQueryText)) return std::nullopt;
    for (std::int32_t i = 0; i < a.ColCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (holdsTab(a.ColFormat[k]) || holdsTab(a.ColName[k])) return std::nullopt;
    }
    // Same last-column rule as in the parse, but a result outside 32 bits is clamped here instead
    // of ending in failure.
    a.ColWidth.back() = clampToInt32(static_cast<std::int64_t>(totalLength(box, a)) - widthOfAllButLast(a));

    QString out;
    // The TAB follows each item, the last one included, so the finished string ends in a TAB.
    const auto item = [&out](const QString& t) { out += t; out += u'\t'; };
    const auto num = [&item](std::int32_t v) { item(QString::number(v)); };
    item(info.g_strFieldName);
    num(a.ColCount);
    num(a.RowCount);
    for (std::size_t k = 0; k < a.ColFormat.size(); ++k) {
        item(a.ColFormat[k]);
        num(a.ColWidth[k]);
        num(a.ColAlign[k]);
        num(a.ColOffsetX[k]);
        num(a.ColOffsetY[k]);
    }
    for (const std::int32_t r : a.RuleKind) num(r);
    item(info.g_strQueryText);
    num(a.LineMode);
    num(a.Vertical);
    for (std::size_t k = 0; k < a.ColName.size(); ++k) {
        item(a.ColName[k]);
        // Font numbers are written with at least four digits.
        item(fontNumberText(a.ColFontNo[k]));
        // The order of this list is the format: it must match offsets b + 2 to b + 9 in
        // StringToGridInfo.
        for (const auto* v : {&a.ColFontSize, &a.ColYokoBai, &a.ColItalic, &a.ColBold, &a.ColPlace, &a.ColCharPitch,
                              &a.ColLinePitch, &a.ColKeyword})
            num((*v)[k]);
    }
    for (const std::int32_t r : a.ColLineFeed) num(r);
    return out;
}

// Resets the attributes but keeps the field name and query text already in info, so a TAB in
// either still makes the result nullopt. Fonts come from the current text attributes, while both
// pitches are the grid's own defaults.
std::optional<QString> MakeDefaultGridInfo(const GridBox& box, const TextAttributes& current, GridInfo& info) {
    GridAttributes& a = info.g_lngGridAttr;
    a = GridAttributes{};
    a.ColCount = 2;
    a.RowCount = 2;
    a.resizeColumns(a.ColCount);
    // Halves are rounded to even, so a width of 101 gives 50. GridInfoToString then recomputes the
    // last column, which picks up the odd unit as 51 when the columns run across the width.
    const std::int32_t half = roundHalfEvenOr(box[2] / 2.0, 0);
    for (std::size_t k = 0; k < 2; ++k) {
        a.ColFormat[k] = QStringLiteral("###");
        a.ColWidth[k] = half;
        a.ColAlign[k] = 1;
        a.ColFontNo[k] = current.FontNo;
        a.ColFontSize[k] = current.FontSize;
        a.ColYokoBai[k] = current.YokoBai;
        a.ColItalic[k] = current.FontItalic;
        a.ColBold[k] = current.FontBold;
        a.ColCharPitch[k] = kGridDefaultCharPitch;
        a.ColLinePitch[k] = kGridDefaultLinePitch;
    }
    return GridInfoToString(box, info);
}

// Expects g_lngSelX to hold the box as it is after the drag, with the old size supplied in drag.
// The text is parsed against the new box, the dragged columns are adjusted, and the string is
// rebuilt. info is changed along the way, even when the result is nullopt.
std::optional<QString> UpdateGridColumns(DesignerState& s, const QString& text, const GridDrag& drag, GridInfo& info) {
    const GridBox box = s.g_lngSelX;
    if (StringToGridInfo(text, box, s.g_lngTextAttr, info) != 0) return std::nullopt;
    GridAttributes& a = info.g_lngGridAttr;
    std::vector<std::int32_t>& w = a.ColWidth;
    const bool vertical = a.Vertical == 1;
    // The addition runs in 64 bits and is clamped, so a large drag cannot wrap a width round.
    const auto grow = [](std::int32_t& width, std::int64_t by) { width = clampToInt32(width + by); };
    // The sizes before and after report the widths as written: the parse has already given the
    // last column the new total, so the last-column rule, not the growth, decides its width.
    std::int32_t* sizeBefore = nullptr;
    // A pointer left null means that this size is not reported, and the state keeps its earlier
    // value.
    std::int32_t* sizeAfter = nullptr;
    std::size_t beforeColumn = 0, afterColumn = 0;
    switch (drag.hitCode) {
    case 9:
    case 10:
    case 11:
    case 12: {
        // Codes 9 and 10 are the height edges, 11 and 12 the width edges; the lower of each pair
        // acts on the first column, the higher on the last.
        const bool heightEdge = drag.hitCode <= 10;
        if (heightEdge != vertical) break;  // the other direction's edges leave the columns alone
        const std::int64_t change = heightEdge ? static_cast<std::int64_t>(box[3]) - drag.oldHeight
                                               : static_cast<std::int64_t>(box[2]) - drag.oldWidth;
        const bool first = drag.hitCode == 9 || drag.hitCode == 11;
        const std::size_t column = first ? 0 : w.size() - 1;
        // For the first column this keeps the last one steady. Take widths 300 and 400 with the
        // length going from 700 to 750: the parse gives 300 and 450, the growth makes the first
        // 350, and the rebuild returns the last to 400.
        grow(w[column], change);
        if (first) {
            sizeAfter = heightEdge ? &s.g_lngGridSizeAfterV : &s.g_lngGridSizeAfter;
            afterColumn = column;
        } else {
            sizeBefore = heightEdge ? &s.g_lngGridSizeBeforeV : &s.g_lngGridSizeBefore;
            beforeColumn = column;
        }
        break;
    }
    case 100: {
        const std::int32_t k = drag.border;
        if (k < 0 || k + 1 >= a.ColCount) break;  // a border lies between two columns
        // Positive when the pointer moved towards the start of the grid: pressed at 500 and
        // released at 480 gives 20, which the column before the border loses and the one after it
        // gains.
        std::int64_t d = vertical ? static_cast<std::int64_t>(drag.downY) - drag.releaseY
                                  : static_cast<std::int64_t>(drag.downX) - drag.releaseX;
        // Unless the attach mode is 1, the border itself is snapped, not the pointer. p is where
        // the border would land: with the box at 100, a first width of 300 and d = 20 it is 380.
        // If that snaps to 375, d becomes 25 and the first width 275, which puts the border
        // exactly on 375.
        if (s.g_lngGridAttachMode != 1) {
            std::int64_t p = (vertical ? box[1] : box[0]) - d;
            for (std::int32_t i = 0; i <= k; ++i) p += w[static_cast<std::size_t>(i)];
            const std::int32_t place = clampToInt32(p);
            d += p - (vertical ? SnapGridY(s, place) : SnapGridX(s, place));
        }
        beforeColumn = static_cast<std::size_t>(k);
        afterColumn = beforeColumn + 1;
        grow(w[beforeColumn], -d);
        grow(w[afterColumn], d);
        // Neither neighbour may vanish, so each is held at 1 or more. Any length this adds is
        // taken up by the last column when the string is rebuilt.
        w[beforeColumn] = std::max(w[beforeColumn], 1);
        w[afterColumn] = std::max(w[afterColumn], 1);
        sizeBefore = vertical ? &s.g_lngGridSizeBeforeV : &s.g_lngGridSizeBefore;
        sizeAfter = vertical ? &s.g_lngGridSizeAfterV : &s.g_lngGridSizeAfter;
        break;
    }
    default:
        break;  // corners: the last-column rule takes the whole change
    }
    // The sizes are copied only after the rebuild, since that is the step that settles the last
    // column, and only if it succeeded.
    auto out = GridInfoToString(box, info);
    if (out && sizeBefore) *sizeBefore = w[beforeColumn];
    if (out && sizeAfter) *sizeAfter = w[afterColumn];
    return out;
}

GridValues SelectedGridValues(const DesignerState& s) {
    const auto& box = s.g_lngSelX;
    const TextAttributes& t = s.g_lngTextAttr;
    GridValues g;
    g.x = box[0];
    g.y = box[1];
    g.width = box[2];
    g.height = box[3];
    g.textLength = s.g_lngTextLength;
    g.fieldNumber = s.g_lngFieldNo;
    g.charPitch = t.CharPitch;
    g.bold = t.FontBold;
    g.italic = t.FontItalic;
    g.fontNumber = -1;  // the grid keeps the fonts of its columns
    g.fontSize = t.FontSize;
    g.widthRatio = t.YokoBai;
    g.textColor = s.g_lngForeColor.ForeColor;
    g.backColor = s.g_lngForeColor.BackColor;
    return g;
}

// Returns false when the string cannot be rebuilt, with a message if there is a port for it, or
// when the engine reports kNotSent. The new string is stored in the state before the call, while
// the text length is taken from values afterwards and only if the call was sent.
bool UpdateGridInfo(DesignerState& s, EngineApi& engine, MessagesPort* messages, const QString& text,
                    const GridDrag& drag, GridInfo& info) {
    const std::optional<QString> updated = UpdateGridColumns(s, text, drag, info);
    if (!updated) {
        if (messages)
            messages->show({QString::fromUtf16(kGridUpdateFailedMessage), kMessageTitle, MessageIcon::Critical,
                            MessageButtons::Ok});
        return false;
    }
    s.g_strGridInfo = *updated;
    // Blanks only: the TAB that ends the last item belongs to the string. The length sent is the
    // byte count of the CP932 form that goes with it.
    GridValues values = SelectedGridValues(s);
    const std::int32_t result = engine.gridChange2(values, TrimBlanks(*updated));
    if (result == EngineApi::kNotSent) return false;
    s.g_lngTextLength = values.textLength;
    return true;
}

}  // namespace rpt::designer
