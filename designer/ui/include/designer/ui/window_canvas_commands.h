// What the main window's canvas router hands on: the Edit commands, the drawing-tool choice and
// the page scroller's change. The in-place text entry, the section view and the drop on the
// canvas have no owner in the window yet; their services go to named stand-ins that do nothing,
// and the text commit answers that nothing was refused. The services the router answers itself
// (layout, redraw, paper geometry, engine push) never reach here.
#pragma once

#include "designer/core/neighbours.h"
#include "designer/core/ports.h"

namespace rpt::designer {
struct DesignerState;
class DocumentPages;
class DrawingTools;
class EditCommands;
class EngineApi;
}  // namespace rpt::designer

namespace rpt::designer::ui {

// The edit-state code a drawing tool arms; -1 for an id that arms none ("ID_Option", "ID_List").
std::int32_t DrawToolCode(const QString& toolId);

struct WindowCanvasParts {
    EditCommands* edit = nullptr;
    DrawingTools* drawingTools = nullptr;
    DocumentPages* pages = nullptr;
    CanvasServices* canvas = nullptr;     // the router: the commit before a tool choice, the redraw
    SidePanelServices* panels = nullptr;  // the property panel's refresh
    CursorPort* cursor = nullptr;
};

class WindowCanvasCommands final : public CanvasServices {
public:
    WindowCanvasCommands(DesignerState& state, EngineApi& engine, WindowCanvasParts parts)
        : s_(state), engine_(engine), parts_(parts) {}

    // The drawing tool of the id: the open text entry is committed first (a refused commit keeps
    // the old tool); then nothing stays selected and the panel and canvas show the tool's state.
    void m_subSelectTool(const QString& toolId) override;
    void VScrollPage_Change() override;

    void m_subCmdEditUndo() override;
    void m_subCmdEditRedo() override;
    void m_subCmdEditCut() override;
    void m_subCmdEditCopy() override;
    void m_subCmdEditPaste() override;
    void m_subCmdEditDelete() override;
    void m_subCmdEditSelectAll() override;
    void m_subCmdEditUnselect() override;
    void m_subCmdEditFront() override;
    void m_subCmdEditBack() override;
    void m_subCmdEditGroup() override;
    void m_subCmdEditUngroup() override;
    void m_subCmdEditAlign() override;
    void m_subCmdEditLockAll() override;
    void m_subCmdEditLockSelect() override;
    void m_subCmdEditUnlock() override;
    void m_subCmdEditGrid(std::int32_t mode) override;

    // The in-place text entry is not joined: there is no entry, so nothing is refused.
    bool CommitTextInput() override { return inPlaceEntryNotJoined(); }
    // The section view is not joined.
    void g_subSpltClear() override { sectionViewNotJoined(); }
    void g_subSpltInit(std::int32_t) override { sectionViewNotJoined(); }
    void g_subSpltRefresh() override { sectionViewNotJoined(); }
    void g_subSpltSetSectionHeight(std::int32_t, std::int32_t) override { sectionViewNotJoined(); }
    void g_subSpltShowRuler(std::int16_t) override { sectionViewNotJoined(); }
    void m_subSpltActivate(std::int32_t) override { sectionViewNotJoined(); }
    void m_subSpltMoveDown(std::int32_t, std::int32_t) override { sectionViewNotJoined(); }
    void m_subSpltMoveUp(std::int32_t) override { sectionViewNotJoined(); }
    void m_subSpltSetScale(std::int32_t) override { sectionViewNotJoined(); }
    void m_subSpltSetWidth(std::int32_t) override { sectionViewNotJoined(); }
    void m_subSpltShow(const QString&, std::int32_t, std::int32_t) override { sectionViewNotJoined(); }
    void SetSpltHeight(std::int32_t, std::int32_t) override { sectionViewNotJoined(); }
    void pictSpltFrame_Resize() override { sectionViewNotJoined(); }
    // The drop on the canvas (the scissors' cut) is not joined.
    void PictureDraw_DragDrop() override { canvasDropNotJoined(); }

    // Answered by the router itself: never handed on.
    void CalcPaperArea() override {}
    void GetPrinterDpi() override {}
    void LayoutMainWindow() override {}
    void PutEngineInfo() override {}
    void RedrawCanvas() override {}
    std::int32_t ScreenToFormY(float) override { return 0; }
    std::int32_t ScreenToFormYNoSnap(float) override { return 0; }
    void SetCanvasSize() override {}
    void SetScrollSteps() override {}
    void SetWindowMode() override {}
    void SSPanelMain_Resize() override {}
    void SSPanelMainFrame_Resize() override {}

private:
    static bool inPlaceEntryNotJoined() { return true; }
    static void sectionViewNotJoined() {}
    static void canvasDropNotJoined() {}
    void selectTool(const QString& toolId);

    DesignerState& s_;
    EngineApi& engine_;
    WindowCanvasParts parts_;
};

}  // namespace rpt::designer::ui
