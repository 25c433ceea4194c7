// What the main window's canvas router hands on: the Edit commands, the drawing-tool choice and
// the page scroller's change, and the section view's services. The text commit answers that nothing
// was refused (the router asks the in-place entry first). The services the router answers itself (layout, redraw, paper
// geometry, engine push) never reach here.
#pragma once

#include <utility>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {
struct DesignerState;
class DocumentPages;
class EditCommands;
class SectionView;
class ToolChoice;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct WindowCanvasParts {
    EditCommands* edit = nullptr;
    ToolChoice* toolChoice = nullptr;
    DocumentPages* pages = nullptr;
    SectionView* sections = nullptr;
};

class WindowCanvasCommands final : public CanvasServices {
public:
    explicit WindowCanvasCommands(WindowCanvasParts parts) : parts_(std::move(parts)) {}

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
    // The section view.
    void g_subSpltClear() override;
    void g_subSpltInit(std::int32_t flag) override;
    void g_subSpltShowRuler(std::int16_t show) override;
    void m_subSpltActivate(std::int32_t index) override;
    void m_subSpltSetWidth(std::int32_t width) override;
    void m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) override;
    void SetSpltHeight(std::int32_t index, std::int32_t height) override;
    void pictSpltFrame_Resize() override;
    void g_subSpltRefresh() override;
    void g_subSpltSetSectionHeight(std::int32_t index, std::int32_t height) override;
    void m_subSpltMoveDown(std::int32_t n, std::int32_t index) override;
    // n: the removed section's number; its view index n - 1 becomes current.
    void m_subSpltMoveUp(std::int32_t n) override;
    void m_subSpltSetScale(std::int32_t zoom) override;
    // The surface's pick reaches the surface events with its point; no caller drops through here.
    void PictureDraw_DragDrop() override {}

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

    WindowCanvasParts parts_;
};

}  // namespace rpt::designer::ui
