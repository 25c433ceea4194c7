/*
 * Applies the view settings of a form: grid, snap mode, zoom, paper, rulers and panels. A change
 * typically sets the tool check marks, stores the value in DesignerState, and then has the canvas,
 * window and status bar follow from that stored value, so storing must come before redrawing.
 * ApplyDisplayFlags pushes the stored settings out together, while the other setters handle one
 * setting at a time. Zoom takes two paths: a section form changes at once, whereas a page form
 * only records the step and waits for EndMagnifier. The connected services may be absent and are
 * tested before use.
 */
#include "designer/core/shell/view_settings.h"

#include "designer/core/canvas/ruler_status.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/tool_scopes.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// The tools run from ID_Paper1 to ID_Paper9. PaperToolId takes 2 from the paper code, so code 9
// gives ID_Paper7; code 12 is treated as 11 and gives ID_Paper9.
constexpr std::int32_t kPaperTools = 9;
constexpr std::int32_t kAttachModes = 4;
// A section form offers no zoom above 200 %.
constexpr std::int32_t kSectionZoomSteps = 7;
constexpr std::int16_t kStepOf100Percent = 5;

QString numbered(const char* prefix, std::int64_t n) { return QLatin1String(prefix) + QString::number(n); }

}  // namespace

QString GridWidthToolId(std::int32_t step) { return numbered("ID_GridC", step); }
QString GridHeightToolId(std::int32_t step) { return numbered("ID_GridL", step); }
QString AttachModeToolId(std::int32_t mode) { return numbered("ID_EditGrid", mode); }
QString OrientToolId(std::int32_t orient) { return orient == 1 ? QStringLiteral("ID_Orient1") : QStringLiteral("ID_Orient2"); }
// In 64 bits: a damaged form may hold any paper code.
QString PaperToolId(std::int32_t code) { return numbered("ID_Paper", std::int64_t{code == 12 ? 11 : code} - 2); }

ViewSettings::ViewSettings(DesignerState& state, ToolRegistry& tools, const ViewSettingsServices& services)
    : s_(state), tools_(tools), services_(services) {}

bool ViewSettings::pageForm() const { return s_.g_lngStaticForm == 1; }

// Looked up through the zoom table, so that the loops over the steps leave the pixel allowance of
// the last step looked up, as every zoom lookup does.
QString ViewSettings::scaleToolId(std::int32_t step) { return numbered("ID_Scale", zoomPercent(step)); }

// Without a screen the lookup assumes 15 twips per pixel, which is 96 dpi. The lookup also touches
// the state, so the last step asked for matters, not just the returned value.
std::int32_t ViewSettings::zoomPercent(std::int32_t step) {
    const float t = services_.ports.screen ? static_cast<float>(services_.ports.screen->metrics().twipsPerPixelY) : 15.0f;
    return GetZoomPercent(s_, static_cast<std::int16_t>(step), t);
}

void ViewSettings::critical(const QString& text) {
    if (services_.ports.messages)
        services_.ports.messages->show({text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

void ViewSettings::setObjectKind(std::int32_t code) {
    if (services_.neighbours.panels) services_.neighbours.panels->SetObjectKind(code);
}

// Clears the whole family before setting one tool, so the order must stay. With redraw on, views
// would see the marks go off and on one by one.
void ViewSettings::checkOnly(const QString& family, std::int32_t first, std::int32_t last, const QString& checked) {
    for (std::int32_t i = first; i <= last; ++i) tools_.setState(family + QString::number(i), 0);
    tools_.setState(checked, 1);
}

// Only the value 1 means on; anything else unchecks the tools. An empty show function is allowed,
// for a switch that has only a check mark.
void ViewSettings::applyDisplaySwitch(std::int32_t value, std::initializer_list<const char*> toolIds,
                                      const std::function<void(bool)>& show) {
    const bool on = value == 1;
    for (const char* id : toolIds) tools_.setState(QLatin1String(id), on ? 1 : 0);
    if (show) show(on);
}

// Brings tools and window in line with the stored settings without redrawing the canvas. The paper
// and grid setters also store what they are given, so the grid pitches are worked out again from
// their steps here.
void ViewSettings::ApplyDisplayFlags() {
    ToolSuppressScope suppress(s_);
    s_.g_lngZoom = zoomPercent(s_.g_lngScaleIndex);
    SetPaperTools(s_.g_lngPaperAttr.PaperSize);
    SetOrientTools(s_.g_lngPaperAttr.PaperOrient);
    SetGridIndexX(s_.g_lngGridWidthIndex[0]);
    SetGridIndexY(s_.g_lngGridWidthIndex[1]);

    ViewWindow* window = services_.window;
    applyDisplaySwitch(s_.GridDraw, {"ID_DispGrid"}, {});
    // In a section form the canvas is told about the rulers as well, with -1 for shown and 0 for
    // hidden.
    if (!pageForm() && services_.neighbours.canvas)
        services_.neighbours.canvas->g_subSpltShowRuler(s_.DispRuler == 1 ? -1 : 0);
    applyDisplaySwitch(s_.DispRuler, {"ID_DispRuler"}, [window](bool on) {
        if (window) window->setRulersVisible(on);
    });
    applyDisplaySwitch(s_.DispStatus, {"ID_DispStatus"}, [window](bool on) {
        if (window) window->setStatusBarVisible(on);
    });
    // Both tools stand for the same panel: page forms show ID_DispPage and section forms show
    // ID_DispSection, so they are kept equal.
    applyDisplaySwitch(s_.DispPage, {"ID_DispPage", "ID_DispSection"}, [window](bool on) {
        if (window) window->setPanelVisible(ViewWindow::Panel::Page, on);
    });
    applyDisplaySwitch(s_.DispField, {"ID_DispField"}, [window](bool on) {
        if (window) window->setPanelVisible(ViewWindow::Panel::Field, on);
    });
    applyDisplaySwitch(s_.DispProp, {"ID_DispProp"}, [window](bool on) {
        if (window) window->setPanelVisible(ViewWindow::Panel::Property, on);
    });
}

void ViewSettings::RefreshView() {
    // While a form is loading nothing is resized or sent to the engine. redrawAfterChange still
    // sets the full-redraw flag and redraws in that case.
    if (s_.g_lngLoading == 1) return;
    CanvasServices* canvas = services_.neighbours.canvas;
    if (canvas) {
        canvas->SetCanvasSize();
        canvas->LayoutMainWindow();
        canvas->SetCanvasSize();
    }
    if (services_.status) SetStatusSize(s_, *services_.status);
    if (canvas) canvas->PutEngineInfo();
}

void ViewSettings::redrawAfterChange() {
    RefreshView();
    // The flag has to be set before RedrawCanvas is called, so that this redraw is a full one.
    s_.g_lngFullRedraw = 1;
    if (services_.neighbours.canvas) services_.neighbours.canvas->RedrawCanvas();
}

// Any value but 1 is stored as 0. The ID_DispGrid check mark is not touched here.
void ViewSettings::SetGridDraw(std::int32_t value) {
    s_.GridDraw = value == 1 ? 1 : 0;
    if (pageForm())
        redrawAfterChange();
    else if (services_.neighbours.canvas)
        services_.neighbours.canvas->g_subSpltRefresh();
}

void ViewSettings::SetGridAttachMode(std::int16_t index) {
    // The index counts from 0 and the modes from 1, so indexes 0 to 3 give modes 1 to 4.
    const std::int32_t mode = index + 1;
    if (mode < 1 || mode > kAttachModes) return;  // no such snap mode: nothing to store
    ToolSuppressScope suppress(s_);
    checkOnly(QStringLiteral("ID_EditGrid"), 1, kAttachModes, AttachModeToolId(mode));
    s_.g_lngGridAttachMode = mode;
    if (services_.neighbours.canvas) services_.neighbours.canvas->PutEngineInfo();
}

// Axis 0 is the grid width (X), the other the height (Y). A step out of range returns false before
// anything changes, so marks, step and pitch stay in agreement.
bool ViewSettings::setGridIndex(int axis, std::int32_t step) {
    if (step < 1 || step > kGridSteps) return false;
    ToolSuppressScope suppress(s_);
    {
        RedrawOffScope redrawOff(tools_);
        checkOnly(axis == 0 ? QStringLiteral("ID_GridC") : QStringLiteral("ID_GridL"), 1, kGridSteps,
                  axis == 0 ? GridWidthToolId(step) : GridHeightToolId(step));
    }
    // The step and the pitch derived from it are written together; code that sets one alone would
    // make them disagree.
    s_.g_lngGridWidthIndex[static_cast<std::size_t>(axis)] = step;
    (axis == 0 ? s_.g_lngGridPitchX : s_.g_lngGridPitchY) = GetGridPitch(step);
    return true;
}

bool ViewSettings::SetGridIndexX(std::int32_t step) { return setGridIndex(0, step); }
bool ViewSettings::SetGridIndexY(std::int32_t step) { return setGridIndex(1, step); }

void ViewSettings::changeGridPitch(int axis, std::int16_t step) {
    if (!setGridIndex(axis, step)) {
        critical(kGridSettingError);
        return;
    }
    if (pageForm()) {
        redrawAfterChange();
    } else if (CanvasServices* canvas = services_.neighbours.canvas) {
        // A section form does not go through RefreshView here, so the engine is given the new
        // pitch directly before the refresh.
        canvas->PutEngineInfo();
        canvas->g_subSpltRefresh();
    }
    if (services_.status) SetStatusPanels(s_, *services_.status);
}

void ViewSettings::ChangeGridPitchX(std::int16_t step) { changeGridPitch(0, step); }
void ViewSettings::ChangeGridPitchY(std::int16_t step) { changeGridPitch(1, step); }

// Sets the marks only; the stored step and zoom stay as they are. A step outside the table leaves
// every zoom tool unchecked.
void ViewSettings::SetScaleTools(std::int32_t step) {
    ToolSuppressScope suppress(s_);
    for (std::int32_t i = 1; i <= kZoomSteps; ++i) tools_.setState(scaleToolId(i), i == step ? 1 : 0);
}

void ViewSettings::ChangeZoom(std::int16_t step) {
    ToolSuppressScope suppress(s_);
    // A step without a zoom would leave the view at 0 %.
    if (step < 1 || step > kZoomSteps) {
        critical(kZoomError);
        return;
    }
    s_.g_lngFullRedraw = 0;
    const std::int32_t lastTool = pageForm() ? kZoomSteps : kSectionZoomSteps;
    for (std::int32_t i = 1; i <= lastTool; ++i) tools_.setState(scaleToolId(i), i == step ? 1 : 0);
    // The step is stored now but g_lngZoom follows later: further down for a section form, in
    // EndMagnifier for a page form. Until then the two may differ.
    s_.g_lngScaleIndex = step;

    ViewWindow* window = services_.window;
    CanvasServices* canvas = services_.neighbours.canvas;
    if (pageForm()) {
        // The magnifier: the zoom applies at the next click on the canvas (EndMagnifier).
        if (services_.status) services_.status->setStatusPanel(kFormNamePanel, kMagnifierPrompt);
        // A temporary state is dropped first, because the edit state is read again below to add
        // the magnifier offset.
        if (s_.g_lngEditState >= kTemporaryEditState) {
            setObjectKind(0);
            if (window) window->SelectDrawTool(0);
        }
        setObjectKind(s_.g_lngEditState + kMagnifierStateOffset);
        if (window) window->beginMagnifierDrag();
        return;
    }

    setObjectKind(0);
    if (window) window->SelectDrawTool(0);
    // Looked up after the loop above, which ended on another step, so that the pixel allowance
    // belongs to the zoom in use.
    s_.g_lngZoom = zoomPercent(s_.g_lngScaleIndex);
    if (canvas) canvas->m_subSpltSetScale(s_.g_lngZoom);
    redrawAfterChange();
    if (services_.status) SetStatusPanels(s_, *services_.status);
    if (canvas) {
        canvas->SetScrollSteps();
        canvas->RedrawCanvas();
    }
    setObjectKind(s_.g_lngEditState - kMagnifierStateOffset);
    // The reverse of the zoom box's conversion: step 5 selects index 4. setComboIndex informs the
    // views but raises no comboChange, so this does not start another zoom command.
    tools_.setComboIndex(QStringLiteral("ID_Zoom"), s_.g_lngScaleIndex - 1);
    int shown = 0;
    for (std::int16_t flag : s_.g_intSectionShown) shown += flag == -1 ? 1 : 0;
    // Sent when at least two sections are shown, -1 being the mark for shown. ToolRegistry accepts
    // the call and does nothing further.
    if (shown >= 2) tools_.invoke(ToolRegistry::kSectionZoomed, services_.mainWindowHandle);
}

// Second half of a page form's zoom: turns the step stored by ChangeZoom into the percentage,
// replaces the prompt with the form name and takes the magnifier offset off the edit state. It
// does not redraw.
void ViewSettings::EndMagnifier() {
    s_.g_lngZoom = zoomPercent(s_.g_lngScaleIndex);
    if (services_.status) services_.status->setStatusPanel(kFormNamePanel, FormNamePanelText(s_));
    setObjectKind(s_.g_lngEditState - kMagnifierStateOffset);
}

// Every value but 1 counts as 2, both in the marks and in the stored orientation, so exactly one
// of the two tools is checked.
void ViewSettings::SetOrientTools(std::int32_t orient) {
    ToolSuppressScope suppress(s_);
    const bool portrait = orient == 1;
    tools_.setState(QStringLiteral("ID_Orient1"), portrait ? 1 : 0);
    tools_.setState(QStringLiteral("ID_Orient2"), portrait ? 0 : 1);
    s_.g_lngPaperAttr.PaperOrient = portrait ? 1 : 2;
}

bool ViewSettings::SetPaperTools(std::int32_t code) {
    ToolSuppressScope suppress(s_);
    const QString id = PaperToolId(code);
    {
        RedrawOffScope redrawOff(tools_);
        for (std::int32_t i = 1; i <= kPaperTools; ++i) tools_.setState(numbered("ID_Paper", i), 0);
        // For a code without a tool the marks are already cleared, but PaperSize keeps its former
        // value and the caller gets false.
        if (!tools_.has(id)) {
            critical(QString::number(kUnknownToolError) + kPaperToolsErrorSuffix);
            return false;
        }
        tools_.setState(id, 1);
    }
    s_.g_lngPaperAttr.PaperSize = code;
    return true;
}

// Shared steps for a new paper size or orientation. pushFormInfo matters only for a page form,
// since a section form sends its data to the engine in either case.
void ViewSettings::changePaper(const std::function<void()>& setTools, bool pushFormInfo) {
    // A section form changes its paper at 100 % only.
    if (!pageForm() && s_.g_lngZoom != 100) ChangeZoom(kStepOf100Percent);
    // Must run before CalcPaperArea, because it stores the paper attributes the following steps
    // work with. For a section form the zoom has already been set by then, as ChangeZoom applies
    // it at once.
    setTools();
    CanvasServices* canvas = services_.neighbours.canvas;
    if (canvas) canvas->CalcPaperArea();
    if (services_.window) services_.window->resetCanvasScroll();
    if (!pageForm()) {
        if (canvas) {
            canvas->PutEngineInfo();
            canvas->g_subSpltClear();
            canvas->SetCanvasSize();
        }
        if (services_.reloadAllSections) services_.reloadAllSections();
    } else if (pushFormInfo && canvas) {
        canvas->PutEngineInfo();
    }
    redrawAfterChange();
    if (services_.status) SetStatusPanels(s_, *services_.status);
    if (canvas) {
        canvas->SetScrollSteps();
        canvas->GetPrinterDpi();
    }
}

void ViewSettings::ChangePaperOrient(std::int16_t orient) {
    changePaper([this, orient] { SetOrientTools(orient); }, false);
}

// The result of SetPaperTools is not used: after an unknown code the remaining steps run with the
// former size.
void ViewSettings::ChangePaperSize(std::int16_t code) {
    changePaper([this, code] { SetPaperTools(code); }, true);
}

}  // namespace rpt::designer
