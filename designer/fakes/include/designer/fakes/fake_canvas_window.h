// CanvasWindow for tests: keeps the geometry the canvas view gives its controls, with two real
// scroll-bar models, and records each control operation in order ("moveSurface(H, -300)").
#pragma once

#include <QStringList>

#include "designer/core/canvas/canvas_view.h"

namespace rpt::designer {

// Answers the canvas view's geometry queries from public fields that a test can set beforehand,
// and writes the view's moves and resizes back into the same fields, so a later query sees the
// earlier change. Apart from placing the main panel, the mutators also append one line to the log,
// which lets a test check the order of steps as well as the final geometry. Work on a scroll bar
// goes straight to its model and leaves no log line.
class FakeCanvasWindow final : public CanvasWindow {
public:
    TwipsRect frame{0, 0, 12030, 9030}, panel{15, 15, 12000, 9000}, view{276, 276, 11499, 8454};
    TwipsRect surfaceRect, hRuler{0, 0, 0, 276}, vRuler{0, 0, 276, 0};
    std::int32_t labelXY = 900, labelPageCount = 600;
    std::optional<CanvasLayout> layout;
    bool retained = true;
    QStringList log;

    TwipsRect mainFrame() const override { return frame; }
    TwipsRect mainPanel() const override { return panel; }
    void placeMainPanel(const TwipsRect& rect) override { panel = rect; }
    std::int32_t labelXYWidth() const override { return labelXY; }
    std::int32_t labelPageCountWidth() const override { return labelPageCount; }
    // Only the viewport becomes live geometry here; surface and rulers keep their values until the
    // move and resize calls arrive. The whole layout stays readable in `layout`, which is empty
    // until the first call.
    void applyLayout(const CanvasLayout& l) override {
        layout = l;
        view = l.viewport;
        log << QStringLiteral("applyLayout");
    }
    TwipsRect viewport() const override { return view; }
    TwipsRect surface() const override { return surfaceRect; }
    // The axis picks the one edge to write: (Horizontal, -300) sets surfaceRect.left to -300 and
    // leaves top and size alone.
    void moveSurface(CanvasAxis axis, std::int32_t position) override {
        (axis == CanvasAxis::Horizontal ? surfaceRect.left : surfaceRect.top) = position;
        log << QStringLiteral("moveSurface(%1, %2)").arg(name(axis)).arg(position);
    }
    void resizeSurface(CanvasAxis axis, std::int32_t length) override {
        (axis == CanvasAxis::Horizontal ? surfaceRect.width : surfaceRect.height) = length;
        log << QStringLiteral("resizeSurface(%1, %2)").arg(name(axis)).arg(length);
    }
    // Each ruler slides only along its own axis, so its thickness of 276 is kept.
    void moveRuler(CanvasAxis axis, std::int32_t position) override {
        (axis == CanvasAxis::Horizontal ? hRuler.left : vRuler.top) = position;
        log << QStringLiteral("moveRuler(%1, %2)").arg(name(axis)).arg(position);
    }
    void resizeRuler(CanvasAxis axis, std::int32_t length) override {
        (axis == CanvasAxis::Horizontal ? hRuler.width : vRuler.height) = length;
        log << QStringLiteral("resizeRuler(%1, %2)").arg(name(axis)).arg(length);
    }
    void setBackBufferRetained(bool on) override {
        retained = on;
        log << QStringLiteral("retained(%1)").arg(on ? 1 : 0);
    }
    void refreshSurface() override { log << QStringLiteral("refreshSurface"); }
    void focusSurface() override { log << QStringLiteral("focusSurface"); }
    CanvasScrollBar& scrollBar(CanvasAxis axis) override { return axis == CanvasAxis::Horizontal ? h : v; }

    CanvasScrollBar h, v;

private:
    static QString name(CanvasAxis axis) { return axis == CanvasAxis::Horizontal ? QStringLiteral("H") : QStringLiteral("V"); }
};

}  // namespace rpt::designer
