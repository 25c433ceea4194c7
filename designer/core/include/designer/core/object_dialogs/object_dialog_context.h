// What the object dialogs (barcode, image) share: the neighbours they reach and the steps of their
// applies that are the same for every big object.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;

// The engine, the ports (messages, help, screen, file dialog) and the neighbours (the canvas for
// the redraw, the panels for the field lists and the rows).
struct ObjectDialogContext {
    EngineApi& engine;
    Ports ports;
    Neighbours neighbours;
    // Appends a new field's name to the main window's field-name combo.
    std::function<void(const QString&)> addFieldNameItem;
};

// The object becomes variable (its data from a field). A fixed object turned variable needs a name
// of its own: an empty one, or one another field of the form has, is replaced by a new name for
// the big-object type, which the field lists then show. The query is emptied.
void MakeBigObjectVariable(DesignerState& s, const ObjectDialogContext& x, std::int32_t bigType);

// After a replacement: the dirty rectangle redrawn, the field-name combo, the field list and the
// property panel refreshed.
void RefreshAfterBigChange(DesignerState& s, const ObjectDialogContext& x);

// After a replacement the engine refused: the message (error icon) and the globals read again from
// the object the engine still holds.
void ReportRefusedBigChange(DesignerState& s, const ObjectDialogContext& x, const QString& text, const QString& title);

}  // namespace rpt::designer
