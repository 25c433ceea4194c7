/*
 * Carries out the commands that switch between form design and report printing and those that
 * change the view. The two switches set g_lngReportPrintMode, bring tools, panels, canvas and
 * engine in line with it, and disable the toolbar until a timer enables it again. The view
 * commands read the wanted setting from the pressed state of their tool and pass it on to state,
 * windows and canvas. The ports and neighbours in services_ are optional, so calls to them are
 * guarded by null checks.
 */
#include "designer/core/shell/mode_commands.h"

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/document/form_files.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

QString id(const char* name) { return QLatin1String(name); }

}  // namespace

ModeCommands::ModeCommands(DesignerState& state, EngineApi& engine, ToolRegistry& tools, ViewSettings& view,
                           const ModeCommandsServices& services)
    : s_(state), engine_(engine), tools_(tools), view_(view), services_(services) {}

// State 1 means pressed; any other value counts as not pressed.
bool ModeCommands::pressed(const char* name) const { return tools_.tool(id(name)).state == 1; }

void ModeCommands::pointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

void ModeCommands::exclamation(const QString& text) {
    if (services_.ports.messages)
        services_.ports.messages->show({text, kMessageTitle, MessageIcon::Exclamation, MessageButtons::Ok});
}

// The callback holds this object, which must therefore still exist when the timer fires.
void ModeCommands::startEditModeTimer() {
    // The toolbar comes back a moment after the switch, so that clicks queued during it are lost.
    if (services_.ports.timers)
        services_.ports.timers->start(kEditModeTimer, kEditModeDelayMs, [this] { tools_.setControlEnabled(true); });
}

// Both switches call this after the new mode is in the state. The canvas size is set again after
// the window layout, which may have changed the room for it.
void ModeCommands::refreshLayout() {
    if (CanvasServices* canvas = services_.neighbours.canvas) {
        canvas->SetCanvasSize();
        canvas->LayoutMainWindow();
        canvas->SetCanvasSize();
        canvas->PutEngineInfo();
        canvas->SetWindowMode();
    }
}

void ModeCommands::m_subCmdDispFormPrint() {
    // Kept because the mode is overwritten below, while the field memory still depends on where
    // the switch came from.
    const std::int32_t wasMode = s_.g_lngReportPrintMode;
    // Unsaved changes block the switch out of form design. The tools are put back to form design,
    // and the suppress flag is cleared again before the message appears.
    if (wasMode == 0 && s_.g_lngModified == 1) {
        s_.g_intToolSuppress = -1;
        tools_.setState(id("ID_DispFormCreate"), 1);
        tools_.setState(id("ID_DispFormPrint"), 0);
        s_.g_intToolSuppress = 0;
        exclamation(kUnsavedBeforeModeChange);
        return;
    }
    s_.g_lngReportPrintMode = 1;
    s_.g_intToolSuppress = -1;
    tools_.setControlEnabled(false);
    tools_.setEditText(id("ID_ChohyoPageStart"), QStringLiteral("1"));
    tools_.setState(id("ID_ChohyoMode"), 0);

    SidePanelServices* panels = services_.neighbours.panels;
    if (panels) panels->SetPageExtent();
    refreshLayout();
    if (services_.clearPageTree) services_.clearPageTree();
    // Field values exist only from the switch out of form design; a repeated switch keeps them.
    if (wasMode == 0) engine_.allocFieldMemory();
    tools_.setEditText(id("ID_ChohyoPage"), QString());
    tools_.setEditText(id("ID_ChohyoPageCount"), QString());
    // The mode is already 1, so hiding the panels leaves their settings.
    if (pressed("ID_DispField")) {
        tools_.setState(id("ID_DispField"), 0);
        if (services_.window) services_.window->m_subShowFieldPanel(false);
    }
    if (pressed("ID_DispProp")) {
        tools_.setState(id("ID_DispProp"), 0);
        if (services_.window) services_.window->m_subShowPropPanel(false);
    }
    if (services_.neighbours.toolWindows) services_.neighbours.toolWindows->unloadParts();
    if (panels) panels->LoadChohyoList();

    CanvasServices* canvas = services_.neighbours.canvas;
    // With a file open, the old dirty area and the engine's clip are cleared first, so that they
    // do not limit the full redraw.
    if (!s_.g_strCurrentFile.isEmpty()) {
        ClearDirtyRect(s_);
        ClearEngineClip(engine_);
        s_.g_lngFullRedraw = 1;
        if (canvas) canvas->RedrawCanvas();
    } else {
        s_.g_lngFullRedraw = 1;
        if (canvas) canvas->RedrawCanvas();
        // The wizard can start only without an open file. Its timer gets an empty callback, so the
        // start is not carried out by code passed here.
        if (s_.DispChohyoWizard != 0 && services_.ports.timers)
            services_.ports.timers->start(kReportWizardTimer, 1, {});
    }
    s_.g_intToolSuppress = 0;
    startEditModeTimer();
}

void ModeCommands::mnuDispFormCreate_Click() {
    if (s_.PrintSenyouMode == 1) {
        exclamation(kReportPrintOnly);
        return;
    }
    // A repeated switch to form design ends here, whereas a repeated switch to printing runs
    // through and refreshes.
    if (s_.g_lngReportPrintMode == 0) return;
    SidePanelServices* panels = services_.neighbours.panels;
    if (s_.g_blnPasswordPending && s_.g_lngPasswordSet != 0) {
        pointer(PointerShape::Default);
        if (services_.neighbours.documentDialogs) services_.neighbours.documentDialogs->showPassword();
        // Nothing has been switched yet: printing stays on and the password stays pending, so the
        // next try asks again. Answer 1 goes on with editing, answer 2 goes on read-only.
        if (s_.g_intPasswordAnswer != 1 && s_.g_intPasswordAnswer != 2) return;  // cancelled
        s_.g_blnPasswordPending = false;
        if (s_.g_intPasswordAnswer == 2) {
            s_.g_lngReadOnly = 1;
            EnableFileWriteTools(tools_, false);
            if (panels) panels->EnableEditTools(0);
        }
    }
    // Form design starts unmodified, so switching straight back is not blocked by the test for
    // unsaved changes.
    s_.g_lngModified = 0;
    s_.g_intToolSuppress = -1;
    tools_.setControlEnabled(false);
    // Brings back the panels that the switch to printing hid, going by the settings it left alone.
    // This runs before the mode becomes 0, so panels are hidden and shown under the same mode
    // value.
    if (!pressed("ID_DispField") && s_.DispField == 1) {
        tools_.setState(id("ID_DispField"), 1);
        if (services_.window) services_.window->m_subShowFieldPanel(true);
    }
    if (!pressed("ID_DispProp") && s_.DispProp == 1) {
        tools_.setState(id("ID_DispProp"), 1);
        if (services_.window) services_.window->m_subShowPropPanel(true);
    }
    // From here on the state says form design; the page extent, the layout and the redraw below
    // must come after it.
    s_.g_lngReportPrintMode = 0;

    if (panels) panels->SetPageExtent();
    engine_.initFieldObjInfo();
    refreshLayout();
    if (services_.setPageList) services_.setPageList();
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (services_.neighbours.canvas) services_.neighbours.canvas->RedrawCanvas();
    s_.g_intToolSuppress = 0;
    startEditModeTimer();
}

void ModeCommands::m_subCmdDispGrid() {
    pointer(PointerShape::Hourglass);
    s_.g_intToolSuppress = -1;
    view_.SetGridDraw(pressed("ID_DispGrid") ? 1 : 0);
    pointer(PointerShape::Default);
    s_.g_intToolSuppress = 0;
}

void ModeCommands::m_subCmdDispParts() {
    pointer(PointerShape::Hourglass);
    if (services_.neighbours.toolWindows) services_.neighbours.toolWindows->showParts();
    pointer(PointerShape::Default);
}

void ModeCommands::m_subCmdDispRuler() {
    pointer(PointerShape::Hourglass);
    s_.g_intToolSuppress = -1;
    const bool pageForm = s_.g_lngStaticForm == 1;
    CanvasServices* canvas = services_.neighbours.canvas;
    if (pressed("ID_DispRuler")) {
        s_.DispRuler = 1;
        // A form with g_lngStaticForm at 1 has its rulers in the view window, drawn by the engine;
        // otherwise the canvas shows its own.
        if (pageForm) {
            if (services_.viewWindow) services_.viewWindow->setRulersVisible(true);
            engine_.drawVruler(kRulerBackgroundColor);
            engine_.drawHruler(kRulerBackgroundColor);
        } else if (canvas) {
            canvas->g_subSpltShowRuler(-1);
        }
    } else {
        // The view window's rulers are hidden for both kinds of form, unlike when they are shown.
        if (services_.viewWindow) services_.viewWindow->setRulersVisible(false);
        s_.DispRuler = 0;
        if (!pageForm && canvas) canvas->g_subSpltShowRuler(0);
    }
    if (services_.window) services_.window->repaint();
    // Laid out after the rulers have changed, so that the layout meets their new state.
    if (canvas) canvas->LayoutMainWindow();
    pointer(PointerShape::Default);
    s_.g_intToolSuppress = 0;
}

void ModeCommands::m_subCmdDispScale(std::int16_t index) {
    pointer(PointerShape::Hourglass);
    view_.ChangeZoom(index);
    pointer(PointerShape::Default);
}

void ModeCommands::m_subCmdDispStatus() {
    s_.g_intToolSuppress = -1;
    pointer(PointerShape::Hourglass);
    const bool shown = pressed("ID_DispStatus");
    if (services_.viewWindow) services_.viewWindow->setStatusBarVisible(shown);
    s_.DispStatus = shown ? 1 : 0;
    s_.g_intToolSuppress = 0;
    // The relayout comes after the status bar has been shown or hidden, since the room left for
    // the frame depends on it.
    if (services_.window) services_.window->relayoutAtSplitter();
    pointer(PointerShape::Default);
}

void ModeCommands::m_subCmdFormPrintMode() {
    s_.PrintMode = pressed("ID_PrintMode") ? 1 : 0;
    CanvasServices* canvas = services_.neighbours.canvas;
    if (canvas) canvas->PutEngineInfo();
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (canvas) canvas->RedrawCanvas();
    // Counts as a change to the form, so in form design a switch to printing is refused while this
    // flag remains 1.
    s_.g_lngModified = 1;
}

void ModeCommands::m_subCmdFormFieldOrder() {
    if (services_.changeFieldOrder) services_.changeFieldOrder();
}

void ModeCommands::m_subCmdFormFieldInfo() {
    if (services_.getFieldInfo) services_.getFieldInfo();
}

void ModeCommands::mnuDispTextProp_Click() {
    SidePanelServices* panels = services_.neighbours.panels;
    // Must be read before SetTextFormValues, which creates the dialog; read afterwards, it could
    // no longer tell the first opening, when the default properties are shown.
    const bool loadedBefore = s_.g_lngTextFormLoaded == 1;
    if (panels) panels->SetTextFormValues();  // creates the dialog the first time
    if (!loadedBefore && panels) panels->ShowDefaultProperties();
    if (services_.neighbours.textDialogs) services_.neighbours.textDialogs->showTextForm();
    pointer(PointerShape::Default);
}

}  // namespace rpt::designer
