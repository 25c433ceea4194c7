// The rows of the property panel without widgets: the catalogue of rows with their captions and
// fixed choices, which rows an edit state shows, where each row's cells go, and what each row shows
// for the current attributes. The Qt panel places and fills its controls from these answers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "designer/core/common/placement.h"

namespace rpt::designer {

struct DesignerState;

// The five row families, in the order the refresh visits them.
enum class RowKind : int { Pup, Text, List, Bool, Num };
inline constexpr std::array<RowKind, 5> kRowKindOrder{RowKind::Pup, RowKind::Text, RowKind::List, RowKind::Bool,
                                                      RowKind::Num};
// Rows of each family: List 0..10, Bool 0..2, Num 0..8, Text 0, Pup 0..4.
int RowCount(RowKind kind);

// The label caption of a row, with its leading blank; empty for a row that does not exist.
QString RowCaption(RowKind kind, int index);
// The fixed choices of a List or Bool row in their order; empty for rows the font list fills
// (List 0..2) and for every other kind.
QStringList RowChoices(RowKind kind, int index);

// The rows an edit state shows: one "0"/"1" character per row of the family, and the two switches.
struct RowMasks {
    std::string_view pup, text, list, flags, num;
    bool fieldState = false;      // the state has a field name, chosen in ComboFieldName
    bool bigObjectState = false;  // barcode, image or chart: no name while the contents are fixed
};
// fieldKind 2 is a select button; staticForm 0 a section form.
RowMasks RowMasksFor(std::int32_t editState, std::int16_t fieldKind, std::int32_t staticForm);

struct PropertyRow {
    RowKind kind;
    int index;
    bool operator==(const PropertyRow&) const = default;
};
// The shown rows from top to bottom.
std::vector<PropertyRow> ShownRows(const RowMasks& masks);

// The panel's geometry in twips (16-bit, as the panel keeps it).
struct PropertyGeometry {
    std::int16_t rowHeight = 285, buttonSize = 285, labelWidth = 1425, labelLeft = 0;
    std::int16_t valueWidth = 0;
    std::int16_t twipsPerPixel = 15;
};
// The geometry for a rows surface of the width: value cells take what the label and the one-pixel
// gap leave, never less than 0.
PropertyGeometry PropertyGeometryFor(std::int32_t surfaceWidth, std::int32_t twipsPerPixel);

// Where the cells of one row go when its top is `top`. A choice list takes its row's value cell, so
// that it leaves the next row uncovered.
struct RowCells {
    WindowRect label, value;
    std::optional<WindowRect> list, button, colourText;
};
RowCells PlaceRowCells(const PropertyRow& row, std::int32_t top, const PropertyGeometry& g);
// The distance from one shown row to the next.
inline std::int32_t RowStep(const PropertyGeometry& g) { return g.rowHeight + g.twipsPerPixel; }

// What the refresh writes into one row.
struct RowValue {
    enum class Pick { Keep, None, Index, Text };
    enum class Caption { Unchanged, Set, FromSelection };
    Pick pick = Pick::Keep;          // the choice list's selection
    int index = -1;                  // Pick::Index
    QString pickText;                // Pick::Text: the entry with this text; none for ""; kept without a match
    Caption caption = Caption::Unchanged;
    QString text;                    // Caption::Set: the value cell's caption or the text box's text
    bool redrawFillSample = false;
    bool operator==(const RowValue&) const = default;
};

// The value cell shows the text and the list selects the entry of that text: none for "", the
// selection kept when no entry has it.
RowValue ShownText(const QString& text);

// What the refresh needs besides the state.
struct RowValueContext {
    int fontEntries = 0;          // entries of the font-name list
    bool bigObjectState = false;  // from the state's masks
};

// The value of a shown row for the current attributes. A stored value that its list lacks selects no
// entry; List 0 then shows the stored font number.
RowValue PropertyRowValue(const DesignerState& s, const PropertyRow& row, const RowValueContext& context);

// The line style and width the panel shows: a line's own while a line tool or line is current.
std::int32_t PanelLineStyle(const DesignerState& s);
std::int32_t PanelLineWidth(const DesignerState& s);

// The entry of List 6 (pixels) or List 7 (0.05 mm steps) for a line width; nullopt where the list has
// none.
std::optional<int> PixelWidthEntry(std::int32_t width);
std::optional<int> MillimetreWidthEntry(std::int32_t width);

// The section height row: millimetres with one decimal ("##0.0").
QString SectionHeightText(std::int32_t heightTwips);

}  // namespace rpt::designer
