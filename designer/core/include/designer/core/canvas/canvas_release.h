// The release of the mouse button on the canvas: it ends the gesture that the press began and the
// movements dragged. A selection band selects the objects wholly inside it; a drawing band creates
// an object of the armed tool through the engine (or opens the dialog or the in-place entry that
// creates it); a click of the polygon tool adds a point; the end of a move or resize drag commits
// the change to the selected objects, as one undo step. Then the dirty rectangle is repainted and
// the property panel shows the new state.
//
// Pointer positions are canvas twips, as the press and the movements take them; the band, the
// selection box and the records are form twips.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/ports.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/panels/dialog_dispatch.h"  // the dialogs' names, kGridSizeMessage

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class SidePanelServices;
class DialogRegistry;

inline const QString kMouseUpError = QStringLiteral("MouseUpError ");

// The default size of a new text, data field, grid, barcode, image or chart before snapping.
inline constexpr std::int32_t kNewObjectWidth = 2880, kNewObjectHeight = 1440;

// What the release calls of the rest of the designer. A missing service skips its step.
struct CanvasReleaseServices {
    const ScreenPort* screen = nullptr;  // the dirty clip
    MessagesPort* messages = nullptr;    // the error box, the undo question, the grid-size message
    BeepPort* beep = nullptr;            // an object the engine refused
    // SetObjectKind, ShowDefaultProperties, g_subSetParamWindow, RefreshFieldList; without panels
    // the edit state is written by SetObjectKind alone.
    SidePanelServices* panels = nullptr;
    // The dialogs by name: "textForm", "checkBox", "gridForm", "barForm", "ImageForm", "graphForm";
    // barForm and graphForm are filled from the current string before they open.
    DialogRegistry* dialogs = nullptr;
    // RedrawCanvas: the engine draws the canvas (within the dirty clip) and the surface repaints.
    std::function<void()> redrawCanvas;
    // Reads the selected object of an engine type into the current attributes and the selection
    // box and sets its selected state (SetStateFromObject); false for a type that has none.
    std::function<bool(std::int32_t)> selectStateFromType;
    // The pointer over the part of the selection at a form position.
    std::function<void(std::int32_t, std::int32_t)> setHitPointer;
    // The in-place text entry of the current surface: both of its boxes emptied, and the entry
    // opened over a form rectangle (x1, y1, x2, y2); committing it creates the text.
    std::function<void()> clearTextInputBoxes;
    std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> showTextInputBox;
    // A unique default field name for a new object of the code (MakeNewFieldName), and its entry
    // in the field-name list (AddFieldNameItem).
    std::function<QString(std::int32_t)> makeNewFieldName;
    std::function<void(const QString&)> addFieldNameItem;
    // Moves the named dialog beside the last click on the canvas (g_lngClickX, g_lngClickY).
    std::function<void(const QString&)> placeDialogBesideCanvas;
    // Measures a barcode of the attributes drawn with its kind's sample data (100 %, 300 dpi).
    BarcodeMeasurer measureBarcode;
};

class CanvasRelease {
public:
    CanvasRelease(DesignerState& state, EngineApi& engine, CanvasReleaseServices services);

    // CanvasMouseUp: the release on the drawing surface (or the current section's surface).
    // button is not looked at; of the modifier mask only Shift alone (1) counts.
    void CanvasMouseUp(std::int16_t button, std::int16_t shift, float x, float y);

private:
    struct Point {
        std::int32_t x0, y0, xs, ys;  // unsnapped and snapped
    };

    void eraseBand();
    void dispatch(std::int16_t shift, const Point& p, float x, float y);
    void finish();
    void redrawDirty();
    void setObjectKind(std::int32_t code);
    bool rereadSelection(std::int32_t engineType);
    void refused(std::int32_t armedState);
    void takeDragRectangle(const Point& p);
    void placeNewFrame(const Point& p, bool defaultSize);
    void addSelectionToDirty();
    bool openDialog(const QString& name);

    // Creation (canvas_release.cpp).
    void selectionBand(const Point& p);
    void createShape(const Point& p);
    void pushPolygonPoint(const Point& p);
    void openTextOrField(const Point& p);
    void createGrid(const Point& p);
    void createBigObject(const Point& p, float x, float y);
    QString bigObjectInfo(std::int32_t kind);

    // Drag commits (drag_commit.cpp).
    void commitDrag(std::int16_t shift, const Point& p);
    void commitGroupOrArea(std::int16_t shift);
    void commitLine();
    void commitFrame();
    void commitBigObject();
    bool commitArc();
    void commitPolygon(const Point& p);
    void commitGrid();
    bool dragChanged() const;
    void takeBandAsSelection(bool normalise);
    void checkSingleChange(std::int32_t result);

    DesignerState& s_;
    EngineApi& engine_;
    CanvasReleaseServices services_;
};

}  // namespace rpt::designer
