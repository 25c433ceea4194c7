// The toolbar state that belongs to no single command: the page or section tool set of the form
// kind, the clipboard tools greyed while a text box has the keyboard, and the toolbar events that
// are not commands (zoom combo, start-page box, a band closed or laid out again).
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class ToolRegistry;

inline const QString kPageUnitTitle = QStringLiteral(" ﾍﾟｰｼﾞ");
inline const QString kSectionUnitTitle = QStringLiteral(" ｾｸｼｮﾝ");
inline constexpr std::int32_t kFirstStartPage = 1;
inline constexpr std::int32_t kLastStartPage = 10000;

// The start page a text of the start-page box stands for: its leading number (blanks before it,
// a sign, digits, a fraction and an exponent as far as they parse; none gives 0), rounded with
// ties to even and clamped to 1..10000.
std::int32_t StartPageFromText(const QString& text);

// The main window's controls the toolbar state drives.
class ToolbarWindow {
public:
    virtual ~ToolbarWindow() = default;
    // The caption of lblPageTitle, the page panel's title.
    virtual void setPageTitle(const QString& caption) = 0;
    // lblFieldTitle back to the inactive title colour.
    virtual void resetFieldTitleColor() = 0;
    // Lays the window's content out again at the splitter's current position.
    virtual void relayoutAtSplitter() = 0;
};

struct ToolbarStateServices {
    ToolbarWindow* window = nullptr;
    // Back to form design (the window leaves report-print mode).
    std::function<void()> switchToFormDesign;
    // The zoom-step command with a step 1..9.
    std::function<void(std::int16_t)> zoomCommand;
};

class ToolbarState {
public:
    ToolbarState(DesignerState& state, ToolRegistry& tools, const ToolbarStateServices& services);

    void g_subSetStaticMode();
    void m_subActiveToolbarEnable(bool enable);
    void SSActiveToolBars1_ZoomChange(const QString& toolId);
    void SSActiveToolBars1_PageStartChange(const QString& toolId);
    // code 0: the user closed the band; 10: the bands were laid out again.
    void SSActiveToolBars1_ToolBarModified(int code, const QString& band);

private:
    DesignerState& s_;
    ToolRegistry& tools_;
    ToolbarStateServices services_;
};

}  // namespace rpt::designer
