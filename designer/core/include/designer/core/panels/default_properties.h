// ShowDefaultProperties without widgets: the current attributes written into the property panel's
// value cells that the refresh leaves alone or writes differently (the colour cells, the line-width
// texts, the arc, polygon and outline rows) and the palette entries of the colour tools. The Qt
// panel is one set of cells; tests use an in-memory one.
#pragma once

#include <cstdint>

#include <QString>

#include "designer/core/panels/property_rows.h"

namespace rpt::designer {

struct DesignerState;

// The cells the default properties are written into.
class DefaultPropertyCells {
public:
    virtual ~DefaultPropertyCells() = default;
    // Entries of the font-name list (List row 0).
    virtual std::int32_t fontEntries() const = 0;
    // A List or Bool row: its drop-down list's selection and its value cell, as the refresh writes
    // them.
    virtual void writeRow(const PropertyRow& row, const RowValue& value) = 0;
    // Pup row 1 (fore colour) or 2 (back colour): the swatch's text colour and the colour text.
    virtual void writeColour(int row, std::int32_t colour, const QString& text) = 0;
    // The fill sample, painted with the current fill (DrawFillSampleBox).
    virtual void drawFillSample() = 0;
};

// The text of List row 5 for a line style: 0 "実線" .. 5 "なし"; empty outside 0..5.
QString LineStyleText(std::int32_t style);

// Writes the current attributes into the cells with g_intToolSuppress at -1, so that the rows'
// handlers take none of it for a user's choice. A FontNo that the font list lacks selects entry 0
// and becomes 0; palette entry 1 takes the fore colour and entry 0 the back colour. An alignment or
// arc kind that its row cannot show leaves the row as it was.
void ShowDefaultProperties(DesignerState& s, DefaultPropertyCells& cells);

}  // namespace rpt::designer
