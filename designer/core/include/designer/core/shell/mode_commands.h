// The switch between form design and report printing, and the View menu's toggles (grid, rulers,
// status bar, zoom steps, parts window) with the fast-print, field-order and field-information
// commands. The toggles follow the state the toolbar gave their tool on the click.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;
class ViewSettings;
class ViewWindow;

inline const QString kUnsavedBeforeModeChange =
    QStringLiteral("修正分が保存されていません。保存してから再度実行して下さい。");
inline const QString kReportPrintOnly =
    QStringLiteral("帳票印刷モード専用のため、フォーム設計モードには切り替えられません。");
inline const QString kEditModeTimer = QStringLiteral("timEditMode");
inline const QString kReportWizardTimer = QStringLiteral("timChohyoWiz");
inline constexpr int kEditModeDelayMs = 200;

// The main window's operations the mode switch and the toggles call.
class ModeWindow {
public:
    virtual ~ModeWindow() = default;
    // The side panels' own show operations; in form design they also store the panel setting.
    virtual void m_subShowFieldPanel(bool show) = 0;
    virtual void m_subShowPropPanel(bool show) = 0;
    // Repaints the main window.
    virtual void repaint() = 0;
    // Lays the window's content out again at the splitter's current position.
    virtual void relayoutAtSplitter() = 0;
};

struct ModeCommandsServices {
    Ports ports;            // messages, cursor, timers
    Neighbours neighbours;  // canvas, panels, dialogs, tool windows
    ModeWindow* window = nullptr;
    ViewWindow* viewWindow = nullptr;
    std::function<void()> clearPageTree;     // TreeView1 emptied
    std::function<void()> setPageList;       // the page tree filled again
    std::function<void()> changeFieldOrder;  // the field-order dialog
    std::function<void()> getFieldInfo;
};

class ModeCommands {
public:
    ModeCommands(DesignerState& state, EngineApi& engine, ToolRegistry& tools, ViewSettings& view,
                 const ModeCommandsServices& services);

    void m_subCmdDispFormPrint();
    void mnuDispFormCreate_Click();
    void m_subCmdDispGrid();
    void m_subCmdDispParts();
    void m_subCmdDispRuler();
    void m_subCmdDispScale(std::int16_t index);
    void m_subCmdDispStatus();
    void m_subCmdFormPrintMode();
    void m_subCmdFormFieldOrder();
    void m_subCmdFormFieldInfo();
    // The text properties dialog, modal, filled from the current text attributes.
    void mnuDispTextProp_Click();

private:
    void refreshLayout();
    void startEditModeTimer();
    void pointer(PointerShape shape);
    void exclamation(const QString& text);
    bool pressed(const char* id) const;

    DesignerState& s_;
    EngineApi& engine_;
    ToolRegistry& tools_;
    ViewSettings& view_;
    ModeCommandsServices services_;
};

}  // namespace rpt::designer
