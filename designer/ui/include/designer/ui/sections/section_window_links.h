// What joins the section view to the rest of the main window: the page operations' direct
// controls, and the canvas window as the canvas code drives it, whose surface refresh and focus
// reach the current section's surface while a section form is open.
#pragma once

#include <functional>

#include "designer/core/canvas/canvas_view.h"
#include "designer/core/document/document_pages.h"

namespace rpt::designer {
struct DesignerState;
class CursorPort;
class SectionView;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class SectionFrame;

// The section view's controls as the page operations set them; made before the view exists and
// joined to it once it does.
class SectionPageViews final : public PageViewControls {
public:
    void join(DesignerState* state, SectionView* view, SectionFrame* frame, CursorPort* cursor);

    void setCanvasPointer(PointerShape shape) override;
    void resetSectionScroll() override;
    void setSectionBaseVisible(bool visible) override;
    void alignSectionRuler() override;
    void setSectionTitle(std::int32_t index, const QString& title) override;
    void repaintSurface() override;

private:
    DesignerState* s_ = nullptr;
    SectionView* view_ = nullptr;
    SectionFrame* frame_ = nullptr;
    CursorPort* cursor_ = nullptr;
};

// The canvas area as the canvas code sees it; in a section form the surface it refreshes and
// focuses is the current section's.
class SectionCanvasWindow final : public CanvasWindow {
public:
    SectionCanvasWindow(CanvasWindow& area, const DesignerState& state, SectionFrame& frame)
        : area_(area), s_(state), frame_(frame) {}

    TwipsRect mainFrame() const override { return area_.mainFrame(); }
    TwipsRect mainPanel() const override { return area_.mainPanel(); }
    void placeMainPanel(const TwipsRect& rect) override { area_.placeMainPanel(rect); }
    std::int32_t labelXYWidth() const override { return area_.labelXYWidth(); }
    std::int32_t labelPageCountWidth() const override { return area_.labelPageCountWidth(); }
    void applyLayout(const CanvasLayout& layout) override { area_.applyLayout(layout); }
    TwipsRect viewport() const override { return area_.viewport(); }
    TwipsRect surface() const override { return area_.surface(); }
    void moveSurface(CanvasAxis axis, std::int32_t position) override { area_.moveSurface(axis, position); }
    void resizeSurface(CanvasAxis axis, std::int32_t length) override { area_.resizeSurface(axis, length); }
    void moveRuler(CanvasAxis axis, std::int32_t position) override { area_.moveRuler(axis, position); }
    void resizeRuler(CanvasAxis axis, std::int32_t length) override { area_.resizeRuler(axis, length); }
    void setBackBufferRetained(bool retained) override { area_.setBackBufferRetained(retained); }
    void refreshSurface() override;
    void focusSurface() override;
    CanvasScrollBar& scrollBar(CanvasAxis axis) override { return area_.scrollBar(axis); }

private:
    bool sectionForm() const;

    CanvasWindow& area_;
    const DesignerState& s_;
    SectionFrame& frame_;
};

}  // namespace rpt::designer::ui
