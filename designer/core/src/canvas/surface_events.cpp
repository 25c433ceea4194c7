/*
 * Routes mouse, key, double-click and drop events from the drawing canvas and from the split
 * section windows to the code that acts on them. A section window passes an event on only when it
 * is the current section, and then takes the same path as the canvas; a click on any other section
 * activates that one instead. Many of the decisions hang on the edit state in the shared
 * DesignerState, which a magnifier drop both reads and replaces. The services are optional, and
 * this code tests for one before calling it, so a missing service drops only its own step.
 */
#include "designer/core/state/ui_helpers.h"
#include "designer/core/canvas/surface_events.h"

#include <cmath>
#include <utility>

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kReportPrintMode = 1;
constexpr std::int32_t kPolygonBeingDrawn = 181;
constexpr std::int32_t kNewText = 192, kTextSelected = 195, kNewField = 202, kFieldSelected = 205;
constexpr std::int16_t kDataField = 1;
constexpr std::int32_t kMagnifierOffset = 2000;

// The selected objects whose double click opens their property dialog.
bool opensPropertyDialog(std::int32_t state) {
    // Object states come in pairs: a final 2 for an object just drawn, a final 5 for one picked
    // with the select tool. 192, 195, 202 and 205 are absent because the double click tests them
    // itself before it asks here.
    switch (state) {
    case 92: case 95: case 112: case 115: case 122: case 125: case 132: case 135: case 142: case 145: case 152:
    case 155: case 162: case 165: case 172: case 175: case 182: case 185:
        return true;
    default:
        return false;
    }
}

// A drop point in whole canvas twips, halves to even as the toolkit's rounding gives.
float rounded(float v) { return std::nearbyint(v); }

}  // namespace

SurfaceEvents::SurfaceEvents(DesignerState& state, EngineApi& engine, SurfaceEventServices services)
    : s_(state), engine_(engine), services_(std::move(services)) {}

bool SurfaceEvents::designing() const { return s_.g_lngReportPrintMode != kReportPrintMode; }

// Sections count from 0 and pages from 1: index 2 is current when the page is 3.
bool SurfaceEvents::currentSection(std::int32_t index) const { return index + 1 == s_.g_lngCurPage; }

void SurfaceEvents::setObjectKind(std::int32_t code) { SetObjectKind(services_.panels, s_, code); }

PolygonEditServices SurfaceEvents::polygonServices() const {
    return {services_.screen, services_.canvas, services_.panels};
}

void SurfaceEvents::PictureDraw_MouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
    // A panel text row being typed is stored before the press acts on the canvas.
    if (s_.g_intTextRowFocus == -1 && services_.panels) services_.panels->g_blnfuntxtPropTextLostFocus(s_.g_intTextRowEdit);
    // Unlike the key handlers, the mouse handlers do not ask designing(), so the callbacks get
    // these events in print mode too.
    if (services_.mouseDown) services_.mouseDown(button, shift, x, y);
}

void SurfaceEvents::PictureDraw_MouseMove(std::int16_t button, std::int16_t shift, float x, float y) {
    if (services_.mouseMove) services_.mouseMove(button, shift, x, y);
}

void SurfaceEvents::PictureDraw_MouseUp(std::int16_t button, std::int16_t shift, float x, float y) {
    if (services_.mouseUp) services_.mouseUp(button, shift, x, y);
}

void SurfaceEvents::PictureDraw_KeyDown(std::int16_t keyCode, std::int16_t /*shift*/) {
    if (!designing() || keyCode != kKeyDelete || !services_.canvas) return;
    services_.canvas->m_subCmdEditDelete();
}

void SurfaceEvents::PictureDraw_KeyPress(char16_t key) {
    if (!designing() || !services_.canvas) return;
    // Copy, cut and paste are recognised by character, whereas Delete is recognised by key code in
    // PictureDraw_KeyDown.
    switch (key) {
    case kCharCopy: services_.canvas->m_subCmdEditCopy(); break;
    case kCharCut: services_.canvas->m_subCmdEditCut(); break;
    case kCharPaste: services_.canvas->m_subCmdEditPaste(); break;
    default: break;
    }
}

void SurfaceEvents::PictureDraw_DblClick() {
    if (!designing()) return;
    const std::int32_t state = s_.g_lngEditState;
    // A polygon in progress is tested first: the double click ends it and opens nothing.
    if (state == kPolygonBeingDrawn) {
        FinishPolygon(s_, engine_, polygonServices());
    } else if (state == kNewText || state == kTextSelected ||
               ((state == kNewField || state == kFieldSelected) && s_.g_intFieldKind == kDataField)) {
        // Texts and fields of the data kind go to object entry. A field of another kind, such as a
        // select button, fails the test above and gets the property dialog below.
        if (services_.beginObjectEntry) services_.beginObjectEntry();
    } else if (state == kNewField || state == kFieldSelected || opensPropertyDialog(state)) {
        if (services_.panels) services_.panels->ShowPropertyDialog();
    }
}

void SurfaceEvents::PictureDraw_DragDrop(float x, float y) {
    // The modes' hint gives way to the file name again.
    if (services_.status) services_.status->setStatusPanel(kFormNamePanel, FormNamePanelText(s_));
    // Cutting is refused in print mode, but the magnifier still works there because it changes
    // only the view.
    if (scissorsMode(s_.g_lngEditState)) {
        if (designing()) CutPolygonEdge(s_, engine_, polygonServices(), rounded(x), rounded(y));
    } else if (magnifierMode(s_.g_lngEditState)) {
        dropMagnifier(x, y);
    }
}

// Zooms around the dropped point: the point is converted to form twips, the zoom is changed, and
// the view is then scrolled to that same form point.
void SurfaceEvents::dropMagnifier(float x, float y) {
    s_.g_lngRefreshEnabled = 0;
    s_.g_lngLoading = 0;
    // The point under the pick, in form twips at the zoom it was picked at.
    const std::int32_t px = ScreenToFormXNoSnap(s_, x).value_or(0);
    // Both conversions must run before the zoom changes. With no scroll and no margin, 3000 means
    // form twip 3000 at 100 percent but 1500 at 200 percent. A point that cannot be converted
    // counts as 0.
    const std::int32_t py = ScreenToFormYNoSnap(s_, y).value_or(0);
    // Without a screen, 15 twips per pixel is assumed, the figure for 96 dots per inch (1440 /
    // 96).
    const float twipsPerPixelY = services_.screen ? static_cast<float>(services_.screen->metrics().twipsPerPixelY) : 15.0f;
    // Besides returning the percentage, the call updates the pixel allowance in the state for the
    // lower zoom steps.
    s_.g_lngZoom = GetZoomPercent(s_, static_cast<std::int16_t>(s_.g_lngScaleIndex), twipsPerPixelY);
    CanvasServices* canvas = services_.canvas;
    if (s_.g_lngStaticForm != 1 && canvas) canvas->m_subSpltSetScale(s_.g_lngZoom);
    if (services_.refreshView) services_.refreshView();
    s_.g_lngFullRedraw = 1;
    if (canvas) canvas->RedrawCanvas();
    if (services_.setMainCaption) services_.setMainCaption();
    if (canvas) canvas->SetScrollSteps();
    if (services_.scrollToPosition)
        services_.scrollToPosition(px, py, 0);
    else
        s_.g_lngRefreshEnabled = 1;
    if (canvas) canvas->RedrawCanvas();
    // While the magnifier is on, the edit state is the previous tool's code plus 2000, so 2140
    // goes back to 140, the line tool.
    setObjectKind(s_.g_lngEditState - kMagnifierOffset);
    // The flag is up only while the combo is set from code. The combo counts from 0 and the scale
    // index from 1, so scale 5 selects entry 4.
    s_.g_intToolSuppress = -1;
    if (services_.tools) services_.tools->setComboIndex(QStringLiteral("ID_Zoom"), s_.g_lngScaleIndex - 1);
    s_.g_intToolSuppress = 0;
}

void SurfaceEvents::pictSpltWin_Click(std::int32_t index) {
    if (currentSection(index)) return;
    // The selection is dropped and the canvas redrawn while the old section is still current; only
    // then is the clicked one activated.
    engine_.objectsUnselect();
    if (services_.canvas) {
        services_.canvas->RedrawCanvas();
        services_.canvas->m_subSpltActivate(index);
    }
}

void SurfaceEvents::pictSpltWin_MouseDown(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (currentSection(index)) PictureDraw_MouseDown(button, shift, x, y);
}

void SurfaceEvents::pictSpltWin_MouseMove(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (currentSection(index)) PictureDraw_MouseMove(button, shift, x, y);
}

void SurfaceEvents::pictSpltWin_MouseUp(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y) {
    if (currentSection(index)) PictureDraw_MouseUp(button, shift, x, y);
}

void SurfaceEvents::pictSpltWin_KeyDown(std::int32_t index, std::int16_t keyCode, std::int16_t shift) {
    if (currentSection(index)) PictureDraw_KeyDown(keyCode, shift);
}

void SurfaceEvents::pictSpltWin_KeyPress(std::int32_t index, char16_t key) {
    if (currentSection(index)) PictureDraw_KeyPress(key);
}

void SurfaceEvents::pictSpltWin_DblClick(std::int32_t index) {
    if (currentSection(index)) PictureDraw_DblClick();
}

void SurfaceEvents::pictSpltWin_DragDrop(std::int32_t index, float x, float y) {
    if (currentSection(index)) PictureDraw_DragDrop(x, y);
}

}  // namespace rpt::designer
