// Where the pointer is and what the page is: the mark that follows the pointer on both rulers, the
// labels under the canvas (drawing-area size, pointer grid position, page) and the status panels
// "paper" (paper, grid steps, zoom) and "formname" (the form file's path).
//
// The texts are made here from DesignerState; StatusDisplay only shows them.
#pragma once

#include <cstdint>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ToolRegistry;

inline const QString kPaperPanel = QStringLiteral("paper");
inline const QString kFormNamePanel = QStringLiteral("formname");

// The controls of the main window that show the texts, and the rulers that are repainted after
// the engine has drawn into them.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    virtual void setSizeLabel(const QString& text) = 0;      // LabelXY: the drawing area's size
    virtual void setPositionLabel(const QString& text) = 0;  // LabelXY2: the pointer's grid position
    virtual void setPageLabel(const QString& text) = 0;      // LabelPageCount
    // A status-bar panel by its key ("paper", "formname").
    virtual void setStatusPanel(const QString& key, const QString& text) = 0;
    // Repaints the page form's rulers (PictureHruler, PictureVruler).
    virtual void refreshRulers() = 0;
    // Repaints the section view's horizontal ruler and the vertical ruler of the section of that
    // 0-based index; an index with no section is ignored.
    virtual void refreshSectionRulers(std::int32_t section) = 0;
};

// The system colour index of the rulers' background (the button face).
inline constexpr std::int32_t kRulerBackgroundColor = 15;

// The mark lines at a form position on both rulers, drawn by inverting the ruler: drawing the same
// mark twice restores the ruler.
void DrawRulerMark(EngineApi& engine, std::int32_t x, std::int32_t y);

// The ruler mark that follows the pointer. It remembers where it drew last, so that each move first
// removes the old mark; while the rulers are hidden only the position follows.
class RulerCursor {
public:
    // rawX, rawY: the pointer's form position unsnapped; snapX, snapY: snapped. The mark goes to the
    // snapped position, the position label shows the unsnapped one rounded to the nearest grid line.
    void TrackRulerCursor(DesignerState& s, EngineApi& engine, const ToolRegistry& tools, StatusDisplay& display,
                          std::int32_t rawX, std::int32_t rawY, std::int32_t snapX, std::int32_t snapY);

private:
    std::int32_t lastX_ = 0, lastY_ = 0;
    bool drawn_ = false;  // never reset: the canvas redraw draws the mark again after the rulers
};

// LabelXY ("287 x 200": millimetres, or characters and lines for character pitches) and
// LabelPageCount.
void SetStatusSize(const DesignerState& s, StatusDisplay& display);
// The panels "paper" and "formname".
void SetStatusPanels(const DesignerState& s, StatusDisplay& display);

// The texts of the two panels, for the other writers of the panels.
QString PaperPanelText(const DesignerState& s);
QString FormNamePanelText(const DesignerState& s);

}  // namespace rpt::designer
