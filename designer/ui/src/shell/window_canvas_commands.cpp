/*
 * Passes the window's commands on to the parts that carry them out: tool choice, pages, editing
 * and sections. Each method first checks the part's pointer in parts_, so a command that arrives
 * while its part is not set is dropped, not kept for later.
 */
#include "designer/ui/shell/window_canvas_commands.h"

#include "designer/core/canvas/edit_commands.h"
#include "designer/core/canvas/tool_choice.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/sections/section_view.h"

namespace rpt::designer::ui {

void WindowCanvasCommands::m_subSelectTool(const QString& toolId) {
    if (parts_.toolChoice) parts_.toolChoice->m_subSelectTool(toolId);
}

// Hands on the position the page selector already has. The second argument is 1 here, whereas the
// section view's own page changes pass 0.
void WindowCanvasCommands::VScrollPage_Change() {
    if (parts_.pages) parts_.pages->ChangePage(parts_.pages->VScrollPage().value(), 1);
}

// Writes a forwarding method that calls the method of the same name on parts_.edit. It fits only
// commands without arguments or a result, which is why m_subCmdEditGrid is written out by hand.
#define RPT_EDIT_COMMAND(name) \
    void WindowCanvasCommands::name() {      \
        if (parts_.edit) parts_.edit->name(); \
    }
// A new command needs a line here, a declaration in the class and a method of exactly that name on
// the edit part.
RPT_EDIT_COMMAND(m_subCmdEditUndo)
RPT_EDIT_COMMAND(m_subCmdEditRedo)
RPT_EDIT_COMMAND(m_subCmdEditCut)
RPT_EDIT_COMMAND(m_subCmdEditCopy)
RPT_EDIT_COMMAND(m_subCmdEditPaste)
RPT_EDIT_COMMAND(m_subCmdEditDelete)
RPT_EDIT_COMMAND(m_subCmdEditSelectAll)
RPT_EDIT_COMMAND(m_subCmdEditUnselect)
RPT_EDIT_COMMAND(m_subCmdEditFront)
RPT_EDIT_COMMAND(m_subCmdEditBack)
RPT_EDIT_COMMAND(m_subCmdEditGroup)
RPT_EDIT_COMMAND(m_subCmdEditUngroup)
RPT_EDIT_COMMAND(m_subCmdEditAlign)
RPT_EDIT_COMMAND(m_subCmdEditLockAll)
RPT_EDIT_COMMAND(m_subCmdEditLockSelect)
RPT_EDIT_COMMAND(m_subCmdEditUnlock)
#undef RPT_EDIT_COMMAND

void WindowCanvasCommands::m_subCmdEditGrid(std::int32_t mode) {
    if (parts_.edit) parts_.edit->m_subCmdEditGrid(mode);
}

void WindowCanvasCommands::g_subSpltClear() {
    if (parts_.sections) parts_.sections->g_subSpltClear();
}
void WindowCanvasCommands::g_subSpltInit(std::int32_t flag) {
    // The section view takes a 16 bit flag, so the value must lie between -32768 and 32767 to
    // arrive unchanged.
    if (parts_.sections) parts_.sections->g_subSpltInit(static_cast<std::int16_t>(flag));
}
void WindowCanvasCommands::g_subSpltShowRuler(std::int16_t show) {
    if (parts_.sections) parts_.sections->g_subSpltShowRuler(show);
}
void WindowCanvasCommands::m_subSpltActivate(std::int32_t index) {
    if (parts_.sections) parts_.sections->m_subSpltActivate(index);
}
void WindowCanvasCommands::m_subSpltSetWidth(std::int32_t width) {
    if (parts_.sections) parts_.sections->m_subSpltSetWidth(width);
}
void WindowCanvasCommands::m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) {
    if (parts_.sections) parts_.sections->m_subSpltShow(key, index, height);
}
void WindowCanvasCommands::SetSpltHeight(std::int32_t index, std::int32_t height) {
    if (parts_.sections) parts_.sections->SetSpltHeight(index, height);
}
void WindowCanvasCommands::g_subSpltRefresh() {
    if (parts_.sections) parts_.sections->g_subSpltRefresh();
}
void WindowCanvasCommands::g_subSpltSetSectionHeight(std::int32_t index, std::int32_t height) {
    if (parts_.sections) parts_.sections->g_subSpltSetSectionHeight(index, height);
}
// The caller supplies both numbers here, unlike in m_subSpltMoveUp, where the second is worked
// out.
void WindowCanvasCommands::m_subSpltMoveDown(std::int32_t n, std::int32_t index) {
    if (parts_.sections) parts_.sections->m_subSpltMoveDown(n, index);
}
void WindowCanvasCommands::m_subSpltMoveUp(std::int32_t n) {
    // The second argument is always the index just before n: a call with 3 passes on 3 and 2. No
    // lower limit is checked here, so 0 would pass on -1.
    if (parts_.sections) parts_.sections->m_subSpltMoveUp(n, n - 1);
}
// The zoom goes through as given, with no range applied at this level.
void WindowCanvasCommands::m_subSpltSetScale(std::int32_t zoom) {
    if (parts_.sections) parts_.sections->m_subSpltSetScale(zoom);
}
void WindowCanvasCommands::pictSpltFrame_Resize() {
    if (parts_.sections) parts_.sections->pictSpltFrame_Resize();
}

}  // namespace rpt::designer::ui
