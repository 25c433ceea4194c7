/*
 * Writes the default properties into the panel's rows from the designer state.
 * ShowDefaultProperties works from a suppress flag held for its whole run, converts each stored
 * code to a row entry or text, and finally copies the two colours to the palette. Along the way a
 * font number outside the list is reset to 0 in the state.
 */
#include "designer/core/panels/default_properties.h"

#include "designer/core/common/held_flag.h"
#include "designer/core/common/numbers.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// Widths from this base up hold hundredths of a millimetre above it; smaller ones are plain
// numbers.
constexpr std::int32_t kMillimetreWidthBase = 65536;

// The row's fixed choice at `entry`; empty for an entry the row lacks.
QString choice(int listRow, std::int32_t entry) { return RowChoices(RowKind::List, listRow).value(entry); }

RowValue trueFalse(bool on) { return ShownText(on ? QStringLiteral("True") : QStringLiteral("False")); }

void writeList(DefaultPropertyCells& cells, int index, const RowValue& value) {
    cells.writeRow({RowKind::List, index}, value);
}

void writeFontRow(DesignerState& s, DefaultPropertyCells& cells) {
    const std::int32_t entries = cells.fontEntries();
    // With no entries there is nothing to select, and returning here keeps FontNo from being
    // reset.
    if (entries <= 0) return;
    std::int32_t& font = s.g_lngTextAttr.FontNo;
    if (font < 0 || font >= entries) font = 0;  // a number the list lacks would leave it unselected
    RowValue v;
    v.pick = RowValue::Pick::Index;
    v.index = font;
    v.caption = RowValue::Caption::FromSelection;
    writeList(cells, 0, v);
}

// Rows 6 and 7 are emptied, then the width goes to the row of its unit; then the style's name.
void writeLineRows(const DesignerState& s, DefaultPropertyCells& cells) {
    const std::int32_t width = PanelLineWidth(s);
    // Both rows are cleared first so that a change of unit leaves no old number in the other row.
    // A width of 65586 then shows 0.50 in row 7, and 3 shows 3 in row 6.
    writeList(cells, 6, ShownText(QString()));
    writeList(cells, 7, ShownText(QString()));
    if (width < kMillimetreWidthBase) writeList(cells, 6, ShownText(QString::number(width)));
    else writeList(cells, 7, ShownText(Format((width - kMillimetreWidthBase) / 100.0, u"0.00")));
    writeList(cells, 5, ShownText(LineStyleText(PanelLineStyle(s))));
}

}  // namespace

// The row's list holds the styles in code order with 0 and 5 swapped.
QString LineStyleText(std::int32_t style) {
    // Style 0 reads entry 5, 5 reads entry 0 and 3 reads entry 3. A code outside the range gives
    // empty text.
    if (style < 0 || style > 5) return {};
    return choice(5, style == 0 ? 5 : style == 5 ? 0 : style);
}

void ShowDefaultProperties(DesignerState& s, DefaultPropertyCells& cells) {
    // A local guard, so it spans all the cell writes below and ends with the function.
    const HeldFlag suppress(s.g_intToolSuppress);
    const TextAttributes& t = s.g_lngTextAttr;
    const ForeBackColors colours = s.g_lngForeColor;

    writeList(cells, 4, ShownText(choice(4, s.BackMode == 1 ? 0 : 1)));
    writeFontRow(s, cells);
    cells.writeColour(1, colours.ForeColor, ColorText(static_cast<std::uint32_t>(colours.ForeColor)));
    cells.writeColour(2, colours.BackColor, ColorText(static_cast<std::uint32_t>(colours.BackColor)));
    // A place outside 0 to 3 leaves the row as it was.
    if (t.TextPlace >= 0 && t.TextPlace <= 3) writeList(cells, 3, ShownText(choice(3, t.TextPlace)));
    cells.writeRow({RowKind::Bool, 0}, trueFalse(t.FontItalic == 1));
    cells.writeRow({RowKind::Bool, 1}, trueFalse(t.FontBold == 1));
    cells.writeRow({RowKind::Bool, 2}, trueFalse(s.g_strKeywordFlag != QLatin1String("0")));
    cells.drawFillSample();
    writeLineRows(s, cells);
    // Modes count from 1 and entries from 0, so mode 3 reads entry 2; other modes leave the row
    // alone.
    if (s.ArcMode >= 1 && s.ArcMode <= 3) writeList(cells, 8, ShownText(choice(8, s.ArcMode - 1)));
    writeList(cells, 9, ShownText(choice(9, s.g_lngPolygonKind == 1 ? 1 : 0)));
    writeList(cells, 10, ShownText(choice(10, s.g_lngPolygonClosed == 1 ? 1 : 0)));
    // The palette keeps the foreground at 1 and the background at 0.
    s.g_lngColorPalette[1] = colours.ForeColor;
    s.g_lngColorPalette[0] = colours.BackColor;
}

}  // namespace rpt::designer
