// Changing one attribute of the selection. The caller has stored the new value in the current
// attributes; a group or an area of several objects then gets the single attribute code through
// the engine's change-all, one selected object gets its whole record sent again from the current
// attributes (when the code means something for its kind), and the changed area is redrawn.
#pragma once

#include <cstdint>

#include <QString>

#include "model/attr_codes.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class ScreenPort;
class CanvasServices;

// Edit-state classes (the tens of the state times ten) of one selected object.
inline constexpr std::int32_t kClassGrid = 90, kClassBarcode = 110, kClassImage = 120, kClassChart = 130;
inline constexpr std::int32_t kClassLine = 140, kClassBox = 150, kClassCircle = 160, kClassArc = 170;
inline constexpr std::int32_t kClassPolygon = 180, kClassText = 190, kClassData = 200;
// The edit states of a selected group and of several selected objects.
inline constexpr std::int32_t kStateGroup = 15, kStateArea = 210;

// The class of an edit state in which one object is selected (phase 2, just created, or 5,
// selected), from the grid to the data field; 0 for any other state.
std::int32_t SelectedObjectClass(std::int32_t editState);

// 0 when the attribute code applies to one selected object of the class, -1 otherwise.
std::int32_t IsAttrOfKind(std::int32_t objectClass, std::int32_t code);

// The info string a data field is sent with: for a select button (g_intFieldKind 2) the trimmed
// field name and "&" with three empty items, as the select-button dialog writes it; otherwise the
// trimmed name, edit format, calculation, query and keyword flag. No TAB after the last item.
QString DataFieldInfoString(const DesignerState& s);

// Sends the one selected object of the class again, its record built from the current attributes
// and the selection box: the kind's change export's answer; EngineApi::kNotSent for a class
// without one.
std::int32_t ChangeSelectedObject(DesignerState& s, EngineApi& engine, std::int32_t objectClass);

struct AttributeSetterServices {
    MessagesPort* messages = nullptr;    // the undo question
    const ScreenPort* screen = nullptr;  // with the canvas: the redraw
    CanvasServices* canvas = nullptr;
};

void ChangeSelectedAttributes(DesignerState& s, EngineApi& engine, const AttributeSetterServices& services,
                              std::int32_t code, std::int32_t value);

// Redraws the selection box (grown for a shadow when the code is the effects code), clipped.
void RedrawSelectionBox(DesignerState& s, EngineApi& engine, const ScreenPort* screen, CanvasServices* canvas,
                        std::int32_t code = 0);

}  // namespace rpt::designer
