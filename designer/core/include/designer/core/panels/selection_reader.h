// Reading what is selected on the canvas into the current attributes: the record and string of one
// selected object, or the box of a group or of several objects. The panel, the dialogs and the next
// new object work from those attributes, never from the engine's records. A getter the engine
// refuses leaves the attributes as they were; nothing is reported.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class SidePanelServices;
class StatusDisplay;

struct SelectionReaderServices {
    EngineApi* engine = nullptr;
    SidePanelServices* panels = nullptr;  // SetObjectKind, ShowDefaultProperties, SetTextFormValues
    StatusDisplay* status = nullptr;      // the status bar panel "formname"
    std::function<void(const QString&)> selectFieldInSpread;  // marks the field in the field panel
};

// Reads one selected object of the engine kind (1 group, 9 grid, 10 big object, 14..20 the drawn
// kinds), or the box of several objects (21). The caller sets the edit state afterwards. A grid
// whose record holds a font number of 0 or more is stored again once, outside report-print mode,
// with its rebuilt string and the font number -1 (one undo step).
void ShowObjectProperties(DesignerState& s, const SelectionReaderServices& services, std::int32_t kind);

// After paste, undo, redo and select-all: reads the selection in a reduced form and sets the edit
// state itself (count 1: by kind; 2 or more: several objects, 210; 0 or less: nothing). Nothing is
// stored back.
void SetStateFromObject(DesignerState& s, const SelectionReaderServices& services, std::int32_t count,
                        std::int32_t kind);

}  // namespace rpt::designer
