// The canvas services of this program behind one CanvasServices: the canvas area's layout,
// surface size, scrolling and redraw (CanvasView), the window modes, the paper geometry and the engine
// push answer here; CommitTextInput goes to the in-place entry once it is set; every other service
// (edit commands, the section view, the drawing tools) goes to a delegate once its owner provides
// one. Without them those do nothing, and CommitTextInput answers true: there is no entry to commit.
#pragma once

#include "designer/core/common/neighbours.h"

namespace rpt::designer {

struct DesignerState;
class CanvasView;
class WindowModes;
class EngineSettingsPush;
class InPlaceEntry;

class CanvasServicesRouter final : public CanvasServices {
public:
    explicit CanvasServicesRouter(DesignerState& state) : s_(state) {}
    // The parts that answer here, once the window has made them; calls before that do nothing.
    void attach(CanvasView* view, WindowModes* modes, EngineSettingsPush* push) {
        view_ = view;
        modes_ = modes;
        push_ = push;
    }
    void setDelegate(CanvasServices* delegate) { delegate_ = delegate; }
    // The in-place text entry, which then answers CommitTextInput.
    void setTextEntry(InPlaceEntry* entry) { entry_ = entry; }

    void CalcPaperArea() override;
    bool CommitTextInput() override;
    void g_subSpltClear() override;
    void g_subSpltInit(std::int32_t flag) override;
    void g_subSpltRefresh() override;
    void g_subSpltSetSectionHeight(std::int32_t index, std::int32_t height) override;
    void g_subSpltShowRuler(std::int16_t show) override;
    void GetPrinterDpi() override;
    void LayoutMainWindow() override;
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
    void m_subSelectTool(const QString& toolId) override;
    void m_subSpltActivate(std::int32_t index) override;
    void m_subSpltMoveDown(std::int32_t n, std::int32_t index) override;
    void m_subSpltMoveUp(std::int32_t n) override;
    void m_subSpltSetScale(std::int32_t zoom) override;
    void m_subSpltSetWidth(std::int32_t width) override;
    void m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) override;
    void SetSpltHeight(std::int32_t index, std::int32_t height) override;
    void PictureDraw_DragDrop() override;
    void VScrollPage_Change() override;
    void PutEngineInfo() override;
    void RedrawCanvas() override;
    std::int32_t ScreenToFormY(float y) override;
    std::int32_t ScreenToFormYNoSnap(float y) override;
    void SetCanvasSize() override;
    void SetScrollSteps() override;
    void SetWindowMode() override;
    void SSPanelMain_Resize() override;
    void SSPanelMainFrame_Resize() override;
    void pictSpltFrame_Resize() override;

private:
    DesignerState& s_;
    CanvasView* view_ = nullptr;
    WindowModes* modes_ = nullptr;
    EngineSettingsPush* push_ = nullptr;
    CanvasServices* delegate_ = nullptr;
    InPlaceEntry* entry_ = nullptr;
};

}  // namespace rpt::designer
