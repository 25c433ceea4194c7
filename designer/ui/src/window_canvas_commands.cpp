/*
 * Routes the commands of the window to the canvas, the drawing tools, the panels, the pages and
 * the edit commands. Choosing a tool maps its id to a numeric code, updates the shared designer
 * state, drops the selection and redraws. Each collaborator in parts_ may be null, and its step is
 * then skipped.
 */
#include "designer/ui/window_canvas_commands.h"

#include <exception>

#include "designer/core/designer_state.h"
#include "designer/core/dirty_rect.h"
#include "designer/core/document_pages.h"
#include "designer/core/drawing_tools.h"
#include "designer/core/edit_commands.h"
#include "designer/core/engine_api.h"

namespace rpt::designer::ui {

namespace {

struct ToolCode {
    const char* id;
    std::int32_t code;
};
// 0 is a valid code, so only a negative result means "not found". ID_TextField and ID_Check share
// 200 and are told apart by g_intFieldKind.
constexpr ToolCode kToolCodes[] = {
    {"ID_Select", 0},   {"ID_Line", 140},  {"ID_Rect", 150},      {"ID_Circle", 160}, {"ID_Arc", 170},
    {"ID_Polygon", 180}, {"ID_Text", 190}, {"ID_Image", 120},     {"ID_TextField", 200}, {"ID_Check", 200},
    {"ID_Grid", 90},    {"ID_Barcode", 110}, {"ID_Graph", 130},
};

}  // namespace

std::int32_t DrawToolCode(const QString& toolId) {
    for (const ToolCode& t : kToolCodes)
        if (toolId == QLatin1String(t.id)) return t.code;
    return -1;
}

void WindowCanvasCommands::m_subSelectTool(const QString& toolId) {
    if (parts_.cursor) parts_.cursor->setPointer(PointerShape::Default);
    // A failing step ends the choice without a message.
    try {
        selectTool(toolId);
    } catch (const std::exception&) {
    }
}

void WindowCanvasCommands::selectTool(const QString& toolId) {
    // If the open text input cannot be committed, the current tool and selection stay unchanged.
    if (parts_.canvas && !parts_.canvas->CommitTextInput()) return;
    s_.g_intParamBusy = 0;  // the refresh below must run
    const std::int32_t code = DrawToolCode(toolId);
    // An unknown id yields -1 and skips this block, yet the selection is still dropped and the
    // canvas redrawn.
    if (code >= 0) {
        // The kind is set before SelectDrawTool(), which receives the same 200 for both field
        // tools.
        if (toolId == QLatin1String("ID_TextField")) s_.g_intFieldKind = 1;
        if (toolId == QLatin1String("ID_Check")) s_.g_intFieldKind = 2;
        if (parts_.drawingTools) parts_.drawingTools->SelectDrawTool(code);
        if (toolId == QLatin1String("ID_Polygon")) s_.g_lngPolyCount = 0;
    }
    engine_.objectsUnselect();
    if (parts_.panels) {
        parts_.panels->g_subSetParamWindow();
        parts_.panels->ShowDefaultProperties();
    }
    // Both go before the redraw, so it does not start with a leftover dirty rectangle or clip.
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    if (parts_.canvas) parts_.canvas->RedrawCanvas();
}

void WindowCanvasCommands::VScrollPage_Change() {
    if (parts_.pages) parts_.pages->ChangePage(parts_.pages->VScrollPage().value(), 1);
}

// Defines a method that forwards to the same-named one of the edit commands and does nothing
// without them. It fits commands without arguments only, so the grid command is written out below.
#define RPT_EDIT_COMMAND(name) \
    void WindowCanvasCommands::name() {      \
        if (parts_.edit) parts_.edit->name(); \
    }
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

}  // namespace rpt::designer::ui
