// Auto-scroll directions by hit code, the view's edges on page and section forms, and the step.
#include <gtest/gtest.h>

#include "designer/core/canvas/auto_scroll.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_canvas_window.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

class View final : public CanvasScrollView {
public:
    double frameWidth() const override { return 9000; }
    double frameHeight() const override { return 6000; }
    double sectionWidth() const override { return 7000; }
    double sectionHeight() const override { return 3000; }
    ScrollBarValues scrollBar(ScrollAxis a) const override { return a == ScrollAxis::Vertical ? vertical : horizontal; }
    void setScrollValue(ScrollAxis a, std::int32_t v) override {
        last = {a == ScrollAxis::Vertical ? 1 : 0, v};
        ++sets;
    }
    ScrollBarValues horizontal{100, 300, 40}, vertical{100, 300, 40};
    std::pair<int, std::int32_t> last{-1, 0};
    int sets = 0;
};

// A page form at 100 % scrolled to (1000, 1000): the view runs from 1000 to 10000 across and from
// 1000 to 7000 down; margins 0; 15 twips per pixel (50 pixels = 750 twips).
DesignerState scrolled() {
    DesignerState s;
    s.g_lngZoom = 100;
    s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 0;
    s.g_lngViewLeft = s.g_lngViewTop = 1000;
    return s;
}

}  // namespace

TEST(AutoScroll, DirectionsByHitCode) {
    struct { const char* what; std::int32_t code, x1, y1, x2, y2; std::int16_t direction; } cases[] = {
        // A drawing band asks with the pointer as corner 1 and (0, 0): tested 500 twips back.
        {"pointer right", 1, 10600, 3000, 0, 0, kScrollRight},
        {"pointer just right, within 500", 1, 10400, 3000, 0, 0, kScrollNone},
        {"pointer below", 1, 3000, 7600, 0, 0, kScrollDown},
        {"pointer right and below: the later test wins", 1, 10600, 7600, 0, 0, kScrollDown},
        {"pointer left", 1, 1400, 3000, 0, 0, kScrollLeft},
        {"pointer inside", 1, 3000, 3000, 0, 0, kScrollNone},
        // Corners of a rectangle (x1 < x2: each end pulled in by 500).
        {"corner 2 below", 2, 2000, 2000, 5000, 7600, kScrollDown},
        {"corner 3 right", 3, 2000, 2000, 10600, 5000, kScrollRight},
        {"corner 4 above", 4, 2000, 400, 5000, 5000, kScrollUp},
        {"corner 1 looks at x1, y1 only", 1, 2000, 2000, 10600, 7600, kScrollNone},
        // Edges test their own side.
        {"top edge above", 9, 2000, 400, 5000, 5000, kScrollUp},
        {"bottom edge below", 10, 2000, 2000, 5000, 7600, kScrollDown},
        {"left edge left", 11, 400, 2000, 5000, 5000, kScrollLeft},
        {"right edge right", 12, 2000, 2000, 10600, 5000, kScrollRight},
        {"right edge inside", 12, 400, 2000, 5000, 5000, kScrollNone},
        // Line ends are not pulled in.
        {"line end just left", 21, 999, 3000, 3000, 3000, kScrollLeft},
        {"line end just below", 22, 3000, 3000, 3000, 7001, kScrollDown},
        {"line end just inside", 22, 3000, 3000, 10000, 7000, kScrollNone},
        // Whole moves scroll toward the side they pass, unless they pass both.
        {"move right", 13, 5000, 2000, 10600, 3000, kScrollRight},
        {"move below", 55, 2000, 5000, 3000, 7600, kScrollDown},
        {"move left and above: vertical wins", 23, 400, 400, 3000, 3000, kScrollUp},
        {"frame-wide move: 8000 after the pull, within 8250", 31, 2400, 2000, 11400, 3000, kScrollRight},
        {"wider than the frame less 50 px never scrolls across", 54, 2400, 2000, 11700, 3000, kScrollNone},
        {"across both edges", 13, 400, 2000, 10600, 3000, kScrollNone},
        // Codes that never scroll.
        {"arc start", 41, 0, 0, 20000, 20000, kScrollNone},
        {"arc end", 42, 20000, 20000, 0, 0, kScrollNone},
        {"polygon vertex", 51, 20000, 20000, 0, 0, kScrollNone},
        {"polygon middle vertex", 52, 20000, 20000, 0, 0, kScrollNone},
        {"polygon last vertex", 53, 20000, 20000, 0, 0, kScrollNone},
        {"grid border", 100, 20000, 20000, 20000, 20000, kScrollNone},
    };
    const View view;
    const FakeScreen screen(ScreenMetrics{28800, 17280, 15, 15});
    for (const auto& c : cases) {
        const DesignerState s = scrolled();
        EXPECT_EQ(AutoScroll(s, view, screen, c.code, c.x1, c.y1, c.x2, c.y2), c.direction) << c.what;
    }
}

TEST(AutoScroll, EdgesFollowTheZoomTheMarginsAndTheFormKind) {
    const View view;
    const FakeScreen screen(ScreenMetrics{28800, 17280, 15, 15});
    DesignerState s = scrolled();
    s.g_lngZoom = 200;
    s.g_lngPaperAttr.DrawMarginX = 500;
    // (x + 500) × 2: 4500 → 10000 is the edge; 4800 → 10600, less 500, is past it.
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 4500, 3000, 4500, 3000), kScrollNone);
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 4501, 3000, 4501, 3000), kScrollRight);
    // Section forms: the surface from 0 to its width, the margin added all the same.
    s.g_lngStaticForm = 0;
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 3000, 1000, 3000, 1000), kScrollNone);  // 7000: on the edge
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 3001, 1000, 3001, 1000), kScrollRight);
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 2999, 500, 2999, 500), kScrollNone);
    EXPECT_EQ(FormToCanvas(s, 1.25f, ScrollAxis::Horizontal), 1002);  // (1.25 + 500) × 2 = 1002.5, to even
    EXPECT_EQ(FormToCanvas(s, 3.0e38f, ScrollAxis::Horizontal), std::nullopt);
    EXPECT_EQ(AutoScroll(s, view, screen, 21, 2147483647, 0, 0, 0), kScrollNone);
}

TEST(AutoScroll, ScrollStepMovesThreeSmallChangesWithinTheBar) {
    struct { std::int16_t direction; int axis; std::int32_t value, expected; } cases[] = {
        {kScrollUp, 1, 100, 0},      // 100 - 120, not below 0
        {kScrollUp, 1, 200, 80},
        {kScrollDown, 1, 100, 220},
        {kScrollDown, 1, 250, 300},  // not above the maximum
        {kScrollLeft, 0, 130, 10},
        {kScrollRight, 0, 100, 220},
    };
    for (const auto& c : cases) {
        View view;
        view.horizontal.value = view.vertical.value = c.value;
        ScrollStep(view, c.direction);
        EXPECT_EQ(view.last, (std::pair<int, std::int32_t>{c.axis, c.expected})) << c.direction << " " << c.value;
    }
    View view;
    ScrollStep(view, kScrollNone);
    EXPECT_EQ(view.sets, 0);
}

TEST(AutoScroll, TheCanvasAreaServesItsViewportAndScrollBarModels) {
    FakeCanvasWindow window;
    window.view = {276, 276, 9000, 6000};
    window.v.setSteps(3000, 200);
    int changes = 0;
    window.v.setChangeHandler([&] { ++changes; });
    CanvasAreaScrollView view(window);
    EXPECT_EQ(view.frameWidth(), 9000);
    EXPECT_EQ(view.frameHeight(), 6000);
    EXPECT_EQ(view.sectionWidth(), 0);  // no section view on a page form
    ScrollStep(view, kScrollDown);
    EXPECT_EQ(window.v.value(), 600);
    EXPECT_EQ(changes, 1);
    ScrollStep(view, kScrollUp);
    ScrollStep(view, kScrollUp);  // not below 0
    EXPECT_EQ(window.v.value(), 0);
    EXPECT_EQ(window.h.value(), 0);
    const ScrollBarValues bar = view.scrollBar(ScrollAxis::Vertical);
    EXPECT_EQ(bar.maximum, CanvasScrollBar::kMaximum);
    EXPECT_EQ(bar.smallChange, 200);
}
