// The view settings (zoom, grid steps and snap mode, grid display, rulers, status bar, side
// panels, paper size and orientation): applied at start-up, changed by the view commands, and shown
// as the checked tools of their families. Each change refreshes the window and the engine.
//
// While the code changes tool states g_intToolSuppress is -1, so that the clicks the registry's
// views may raise do not run the commands again.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class ToolRegistry;
class StatusDisplay;

// Tool ids of the families, by value.
QString GridWidthToolId(std::int32_t step);    // "ID_GridC" + step
QString GridHeightToolId(std::int32_t step);   // "ID_GridL" + step
QString AttachModeToolId(std::int32_t mode);   // "ID_EditGrid" + mode (1..4)
QString OrientToolId(std::int32_t orient);     // 1 "ID_Orient1", anything else "ID_Orient2"
QString PaperToolId(std::int32_t code);        // "ID_Paper" + (code - 2), code 12 taken as 11

// The edit state is raised by this while the magnifier waits for its click on the canvas.
inline constexpr std::int32_t kMagnifierStateOffset = 2000;
// Edit states from this one up are temporary modes that a zoom ends first.
inline constexpr std::int32_t kTemporaryEditState = 1000;
// The error number of a tool id the registry does not know.
inline constexpr std::int32_t kUnknownToolError = 35601;

inline const QString kMagnifierPrompt = QStringLiteral("編集画面をクリックして下さい。");
inline const QString kGridSettingError = QStringLiteral("グリッド設定エラー");
inline const QString kZoomError = QStringLiteral("拡大縮小エラー");
inline const QString kPaperToolsErrorSuffix = QStringLiteral(" MA1");

// The main window's controls that the view settings show, hide or drive.
class ViewWindow {
public:
    enum class Panel { Page, Field, Property };  // SSPanelPage, SSPanelField, SSPanelProp
    virtual ~ViewWindow() = default;
    // PictureVrulerFrame and PictureHrulerFrame.
    virtual void setRulersVisible(bool visible) = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    virtual void setPanelVisible(Panel panel, bool visible) = 0;
    // The canvas scroll bars HScroll and VScroll.
    virtual void resetCanvasScroll() = 0;
    // The page form's canvas takes the magnifier's drag pointer and starts a manual drag, so that
    // the next click on the canvas drops on it.
    virtual void beginMagnifierDrag() = 0;
    // Chooses the drawing tool of that code (0: the selection pointer).
    virtual void SelectDrawTool(std::int32_t code) = 0;
};

struct ViewSettingsServices {
    Ports ports;  // messages, screen
    Neighbours neighbours;  // canvas, panels
    ViewWindow* window = nullptr;
    StatusDisplay* status = nullptr;
    // Makes every section current once (after the paper of a section form changed).
    std::function<void()> reloadAllSections;
    // Handed to the toolbar's operation after a section-form zoom.
    std::intptr_t mainWindowHandle = 0;
};

class ViewSettings {
public:
    ViewSettings(DesignerState& state, ToolRegistry& tools, const ViewSettingsServices& services);

    void ApplyDisplayFlags();
    void RefreshView();
    void SetGridDraw(std::int32_t value);
    void SetGridAttachMode(std::int16_t index);
    void ChangeGridPitchX(std::int16_t step);
    void ChangeGridPitchY(std::int16_t step);
    // False, changing nothing, for a step outside 1..14.
    bool SetGridIndexX(std::int32_t step);
    bool SetGridIndexY(std::int32_t step);
    void ChangeZoom(std::int16_t step);
    void SetScaleTools(std::int32_t step);
    // The click that ends the page form's magnifier: the zoom of ScaleIndex applies, the file path
    // returns to the "formname" panel and the edit state drops by 2000. The caller scrolls to the
    // clicked point.
    void EndMagnifier();
    void ChangePaperOrient(std::int16_t orient);
    void SetOrientTools(std::int32_t orient);
    void ChangePaperSize(std::int16_t code);
    // False, after the message, for a code that names no paper tool.
    bool SetPaperTools(std::int32_t code);

private:
    bool setGridIndex(int axis, std::int32_t step);
    void changeGridPitch(int axis, std::int16_t step);
    void checkOnly(const QString& family, std::int32_t first, std::int32_t last, const QString& checked);
    void redrawAfterChange();
    void changePaper(const std::function<void()>& setTools, bool pushFormInfo);
    void applyDisplaySwitch(std::int32_t value, std::initializer_list<const char*> toolIds,
                            const std::function<void(bool)>& show);
    std::int32_t zoomPercent(std::int32_t step);
    QString scaleToolId(std::int32_t step);
    void critical(const QString& text);
    void setObjectKind(std::int32_t code);
    bool pageForm() const;

    DesignerState& s_;
    ToolRegistry& tools_;
    ViewSettingsServices services_;
};

}  // namespace rpt::designer
