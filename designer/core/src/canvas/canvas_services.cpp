/*
 * Routes canvas requests to the collaborator that carries them out: the view for layout, sizes and
 * redraws, the settings push for engine information, the window modes, the in-place entry for
 * text, and a delegate for section and edit commands. Paper area and pointer conversions bypass
 * these and call free functions on the shared designer state. A void call whose collaborator is
 * not set simply returns, so callers need no null checks of their own. Methods with a result
 * supply a fallback value instead.
 */
#include "designer/core/canvas/canvas_services.h"

#include "designer/core/canvas/canvas_view.h"
#include "designer/core/canvas/in_place_entry.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/window_modes.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

// The qualified name is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
void CanvasServicesRouter::CalcPaperArea() { rpt::designer::CalcPaperArea(s_); }
// Without the in-place entry there is nothing to commit.
bool CanvasServicesRouter::CommitTextInput() {
    // The in-place entry takes precedence and its result is final: a false from it is returned as
    // it is and the delegate is not asked as well.
    if (entry_) return entry_->CommitTextInput();
    // With neither collaborator set the answer is true, so a caller that goes on only after a
    // successful commit is not held up.
    return delegate_ ? delegate_->CommitTextInput() : true;
}
// The section and edit calls hand their arguments over unchanged. Without a delegate they do
// nothing, and the caller gets no sign of it.
void CanvasServicesRouter::g_subSpltClear() { if (delegate_) delegate_->g_subSpltClear(); }
void CanvasServicesRouter::g_subSpltInit(std::int32_t flag) { if (delegate_) delegate_->g_subSpltInit(flag); }
void CanvasServicesRouter::g_subSpltRefresh() { if (delegate_) delegate_->g_subSpltRefresh(); }
void CanvasServicesRouter::g_subSpltSetSectionHeight(std::int32_t index, std::int32_t height) {
    if (delegate_) delegate_->g_subSpltSetSectionHeight(index, height);
}
void CanvasServicesRouter::g_subSpltShowRuler(std::int16_t show) { if (delegate_) delegate_->g_subSpltShowRuler(show); }
// Uses the same settings push as PutEngineInfo, so both depend on that one pointer and not on the
// delegate.
void CanvasServicesRouter::GetPrinterDpi() {
    if (push_) push_->GetPrinterDpi();
}
// The view's layout also scrolls both axes and puts the engine information at its end, so a caller
// need not follow it with those calls.
void CanvasServicesRouter::LayoutMainWindow() {
    if (view_) view_->LayoutMainWindow();
}
void CanvasServicesRouter::m_subCmdEditUndo() { if (delegate_) delegate_->m_subCmdEditUndo(); }
void CanvasServicesRouter::m_subCmdEditRedo() { if (delegate_) delegate_->m_subCmdEditRedo(); }
void CanvasServicesRouter::m_subCmdEditCut() { if (delegate_) delegate_->m_subCmdEditCut(); }
void CanvasServicesRouter::m_subCmdEditCopy() { if (delegate_) delegate_->m_subCmdEditCopy(); }
void CanvasServicesRouter::m_subCmdEditPaste() { if (delegate_) delegate_->m_subCmdEditPaste(); }
void CanvasServicesRouter::m_subCmdEditDelete() { if (delegate_) delegate_->m_subCmdEditDelete(); }
void CanvasServicesRouter::m_subCmdEditSelectAll() { if (delegate_) delegate_->m_subCmdEditSelectAll(); }
void CanvasServicesRouter::m_subCmdEditUnselect() { if (delegate_) delegate_->m_subCmdEditUnselect(); }
void CanvasServicesRouter::m_subCmdEditFront() { if (delegate_) delegate_->m_subCmdEditFront(); }
void CanvasServicesRouter::m_subCmdEditBack() { if (delegate_) delegate_->m_subCmdEditBack(); }
void CanvasServicesRouter::m_subCmdEditGroup() { if (delegate_) delegate_->m_subCmdEditGroup(); }
void CanvasServicesRouter::m_subCmdEditUngroup() { if (delegate_) delegate_->m_subCmdEditUngroup(); }
void CanvasServicesRouter::m_subCmdEditAlign() { if (delegate_) delegate_->m_subCmdEditAlign(); }
void CanvasServicesRouter::m_subCmdEditLockAll() { if (delegate_) delegate_->m_subCmdEditLockAll(); }
void CanvasServicesRouter::m_subCmdEditLockSelect() { if (delegate_) delegate_->m_subCmdEditLockSelect(); }
void CanvasServicesRouter::m_subCmdEditUnlock() { if (delegate_) delegate_->m_subCmdEditUnlock(); }
void CanvasServicesRouter::m_subCmdEditGrid(std::int32_t mode) { if (delegate_) delegate_->m_subCmdEditGrid(mode); }
void CanvasServicesRouter::m_subSelectTool(const QString& toolId) { if (delegate_) delegate_->m_subSelectTool(toolId); }
void CanvasServicesRouter::m_subSpltActivate(std::int32_t index) { if (delegate_) delegate_->m_subSpltActivate(index); }
void CanvasServicesRouter::m_subSpltMoveDown(std::int32_t n, std::int32_t index) {
    if (delegate_) delegate_->m_subSpltMoveDown(n, index);
}
void CanvasServicesRouter::m_subSpltMoveUp(std::int32_t n) { if (delegate_) delegate_->m_subSpltMoveUp(n); }
// Only passes the zoom on; the zoom in the designer state is not written here.
void CanvasServicesRouter::m_subSpltSetScale(std::int32_t zoom) { if (delegate_) delegate_->m_subSpltSetScale(zoom); }
void CanvasServicesRouter::m_subSpltSetWidth(std::int32_t width) { if (delegate_) delegate_->m_subSpltSetWidth(width); }
void CanvasServicesRouter::m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) {
    if (delegate_) delegate_->m_subSpltShow(key, index, height);
}
void CanvasServicesRouter::SetSpltHeight(std::int32_t index, std::int32_t height) {
    if (delegate_) delegate_->SetSpltHeight(index, height);
}
void CanvasServicesRouter::PictureDraw_DragDrop() { if (delegate_) delegate_->PictureDraw_DragDrop(); }
void CanvasServicesRouter::VScrollPage_Change() { if (delegate_) delegate_->VScrollPage_Change(); }
void CanvasServicesRouter::PutEngineInfo() {
    if (push_) push_->PutEngineInfo();
}
void CanvasServicesRouter::RedrawCanvas() {
    if (view_) view_->RedrawCanvas();
}
// An empty result becomes 0, so a caller cannot tell a conversion that failed from a genuine
// position of 0.
std::int32_t CanvasServicesRouter::ScreenToFormY(float y) { return rpt::designer::ScreenToFormY(s_, y).value_or(0); }
std::int32_t CanvasServicesRouter::ScreenToFormYNoSnap(float y) {
    return rpt::designer::ScreenToFormYNoSnap(s_, y).value_or(0);
}
// The view does nothing here while the designer is loading, so a size wanted at that time has to
// be requested again afterwards.
void CanvasServicesRouter::SetCanvasSize() {
    if (view_) view_->SetCanvasSize();
}
void CanvasServicesRouter::SetScrollSteps() {
    if (view_) view_->SetScrollSteps();
}
void CanvasServicesRouter::SetWindowMode() {
    if (modes_) modes_->SetWindowMode();
}
// The view ignores this until the engine handle, the zoom and the current page are all nonzero.
void CanvasServicesRouter::SSPanelMain_Resize() {
    if (view_) view_->SSPanelMain_Resize();
}
void CanvasServicesRouter::SSPanelMainFrame_Resize() {
    if (view_) view_->SSPanelMainFrame_Resize();
}
void CanvasServicesRouter::pictSpltFrame_Resize() { if (delegate_) delegate_->pictSpltFrame_Resize(); }

}  // namespace rpt::designer
