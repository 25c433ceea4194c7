/*
 * Turns the designer into an empty page form or section form once a new document is confirmed.
 * load() takes the form kind from the state and presumes cancellation. ok() then resets the engine
 * and the document state and hands over to afterPause(), through a timer if there is one, which
 * refreshes panels, canvas and caption. The unload callback runs last, or straight away when an
 * engine call fails.
 */
#include "designer/core/dialogs/new_file_dialog.h"

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

NewFileDialog::NewFileDialog(DesignerState& state, EngineApi& engine, const NewFileServices& services)
    : s_(state), engine_(engine), services_(services) {}

// The result starts as cancelled and only ok() changes it to confirmed, so a dialog closed in some
// other way still counts as a cancel.
void NewFileDialog::load() {
    s_.g_intNewFileCancel = kNewFileCancelled;
    kind_ = s_.g_lngStaticForm == 1 ? NewFormKind::PageForm : NewFormKind::SectionForm;
}

void NewFileDialog::cancel() { s_.g_intNewFileCancel = kNewFileCancelled; }

// A negative result is a failure: the pointer is restored, the message shown, and false returned
// so that the caller gives up its remaining steps.
bool NewFileDialog::engineStep(std::int32_t result) {
    if (result >= 0) return true;
    setPointer(PointerShape::Default);
    if (MessagesPort* m = services_.ports.messages)
        m->show({kNewFileOutOfMemory, kNewFileCaption, MessageIcon::Critical, MessageButtons::Ok});
    return false;
}

// Stops at the first engine call that fails. State written before that point stays as it is;
// nothing is rolled back.
bool NewFileDialog::resetEngine() {
    CanvasServices* canvas = services_.neighbours.canvas;
    if (kind_ == NewFormKind::PageForm) {
        s_.g_lngStaticForm = 1;
        s_.g_objCanvas = kCanvasPageForm;
        // One label across and down: label printing is off, and a later label fit divides by them.
        s_.LabelPrint = 0;
        s_.LabelNo0 = 1;
        s_.LabelNo1 = 1;
        // Needs the label fields set above and must come before PushedFormInfo(), which builds the
        // engine's form info from the same state.
        CalcPaperArea(s_);
        if (!engineStep(engine_.setVersion(kPageFormVersion))) return false;
        if (!engineStep(engine_.freeAllMemory())) return false;
        if (!engineStep(engine_.putFormInfo(PushedFormInfo(s_)))) return false;
        if (canvas) canvas->SetCanvasSize();
        engine_.drawVruler(kNewFileRulerColor);
        engine_.drawHruler(kNewFileRulerColor);
        return true;
    }
    s_.g_lngStaticForm = 0;
    if (services_.host) services_.host->ShowSectionBase();
    if (!engineStep(engine_.setVersion(kSectionVersion))) return false;
    s_.LabelPrint = 0;
    s_.LabelNo0 = s_.LabelNo1 = 1;
    // LabelSize1 stays 0 through the paper calculation and the push to the engine; it receives the
    // first section's height only afterwards.
    s_.LabelSize0 = s_.LabelSize1 = 0;
    s_.LabelGap0 = s_.LabelGap1 = 0;
    CalcPaperArea(s_);
    if (!engineStep(engine_.putFormInfo(PushedFormInfo(s_)))) return false;
    s_.g_objCanvas = 0;
    // The section view starts again with one section of the first height.
    s_.LabelSize1 = kFirstSectionHeight;
    s_.g_lngSectionHeight[0] = kFirstSectionHeight;
    if (canvas) {
        canvas->g_subSpltInit(-1);
        canvas->g_subSpltShowRuler(s_.DispRuler == 1 ? -1 : 0);
        canvas->SetCanvasSize();
    }
    return true;
}

void NewFileDialog::ok(std::function<void()> unload) {
    // Kept in a member because the callback may be needed after ok() has returned, when the timer
    // fires.
    unload_ = std::move(unload);
    s_.g_intNewFileCancel = kNewFileConfirmed;
    s_.g_lngZoom = 100;
    if (!resetEngine()) {
        // The New command goes on and leaves the document untitled and empty.
        if (unload_) unload_();
        return;
    }
    s_.g_lngReadOnly = 0;
    s_.g_lngPasswordSet = 0;
    s_.g_blnPasswordPending = false;
    if (TextDialogServices* dialogs = services_.neighbours.textDialogs) dialogs->unloadTextDialogs();
    s_.g_strCurrentFile.clear();
    // The current data field's calculation and query belong to the old document.
    s_.g_strCalcExpression.clear();
    s_.g_strQuery.clear();
    s_.g_lngCurPage = 1;
    s_.g_lngPageCount = 1;
    if (services_.shell) services_.shell->Form_Resize();
    // The timer callback captures this, so the dialog object must live until it has fired. Without
    // a timer port the second half runs at once.
    if (TimerPort* timers = services_.ports.timers)
        timers->start(kNewFileWaitTimer, kNewFileWaitMs, [this] { afterPause(); });
    else
        afterPause();
}

void NewFileDialog::afterPause() {
    const Neighbours& nb = services_.neighbours;
    if (nb.panels) nb.panels->SetZoomList();
    // A page form starts without a page key, a section form with the name of its first section. It
    // is set before PutEngineInfo() is called.
    s_.g_strPageKey = kind_ == NewFormKind::PageForm ? QString() : kFirstSectionName;
    if (nb.canvas) nb.canvas->PutEngineInfo();
    s_.g_strFormName.clear();
    s_.g_strFormCreator.clear();
    s_.g_strFormDescription.clear();
    if (nb.panels) {
        nb.panels->ClearFieldNameCombo();
        nb.panels->RefreshFieldList();
    }
    // The leftover dirty rectangle and engine clip go first, so that neither restricts the full
    // redraw requested next.
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (nb.canvas) nb.canvas->RedrawCanvas();
    if (services_.shell && services_.shell->pagePanelVisible() && services_.pages) services_.pages->SetPageList();
    if (services_.host) services_.host->SetMainCaption();
    if (services_.status) SetStatusPanels(s_, *services_.status);
    if (nb.panels) nb.panels->g_subSetParamWindow();
    if (services_.shell) services_.shell->g_subSetStaticMode();
    if (services_.host) services_.host->RefreshCanvas();
    setPointer(PointerShape::Default);
    if (unload_) unload_();
}

void NewFileDialog::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

}  // namespace rpt::designer
