#include "designer/core/shell/window_layout.h"

#include <algorithm>
#include <exception>

#include "designer/core/common/held_flag.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

WindowLayout::WindowLayout(DesignerState& state, LayoutWindowPort& window, WindowLayoutServices services)
    : s_(state), window_(window), services_(std::move(services)) {}

void WindowLayout::arm(const QString& timer, int milliseconds, std::function<void()> tick) {
    // A one-shot: a tick disarms its timer before it runs, and arming again restarts the wait.
    if (services_.ports.timers)
        services_.ports.timers->start(timer, milliseconds, std::move(tick));
    else if (tick)
        tick();
}

void WindowLayout::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

void WindowLayout::applyRatios(std::int32_t widthRatio, std::int32_t pageHeightRatio) {
    moveSplitter(Splitter::Vertical, window_.sizes().windowWidth * std::clamp(widthRatio, 0, 100) / 100);
    moveSplitter(Splitter::First, layout_.frame.height * std::clamp(pageHeightRatio, 0, 100) / 100);
    m_subArrangePanels();
    window_.place(layout_);
}

void WindowLayout::Form_Resize() {
    const WindowSizes sizes = window_.sizes();
    // No one-pixel nudge when a narrow window widens again: it only served a toolbar repaint this
    // platform does not need, and a window exactly at the least width cannot loop through the pass.
    narrowWindow_ = sizes.windowWidth < kLeastWindowWidth;
    arm(kFormResizeTimer, kFormResizeDelayMs, [this] { deferredPass(); });
}

void WindowLayout::sizeAtSplitters(bool withSecond) {
    const WindowSizes sizes = window_.sizes();
    const PanelFlags shown = EffectivePanelFlags(s_);
    layout_ = SizeControls(layout_, sizes, shown, layout_.bar.left).layout;
    layout_ = SizeControlsH(layout_, sizes, shown, layout_.barH.top).layout;
    if (withSecond) layout_ = SizeControlsH2(layout_, sizes, shown, layout_.barH2.top).layout;
}

void WindowLayout::layOutAll() {
    const WindowSizes sizes = window_.sizes();
    const PanelFlags shown = EffectivePanelFlags(s_);
    layout_ = SizeControls(layout_, sizes, shown, layout_.splitter.left).layout;
    layout_ = SizeControlsH(layout_, sizes, shown, layout_.barH.top).layout;
    layout_ = SizeControlsH2(layout_, sizes, shown, layout_.barH2.top).layout;
    window_.place(layout_);
}

void WindowLayout::deferredPass() {
    window_.showFormFrame(s_.g_lngStaticForm == 1);
    WindowSizes sizes = window_.sizes();
    if (sizes.windowWidth < kMinimisedWidth && sizes.windowHeight < kMinimisedHeight) {
        layoutSkipped_ = true;
        return;
    }
    // Hidden while they are placed, so that each repaints once when shown again.
    window_.setInnerControlsVisible(false);
    window_.setPanelsVisible({});
    try {
        if (sizes.windowWidth < kLeastWindowWidth) window_.resizeWindow(kLeastWindowWidth, sizes.windowHeight);
        layOutAll();
    } catch (const std::exception&) {
        // A failed pass leaves nothing hidden that it hid.
        window_.setInnerControlsVisible(true);
        window_.setPanelsVisible(EffectivePanelFlags(s_));
        return;
    }
    window_.setInnerControlsVisible(true);
    window_.setPanelsVisible(EffectivePanelFlags(s_));
    if (layoutSkipped_) {
        layoutSkipped_ = false;
        sizes = window_.sizes();
        window_.resizeWindow(sizes.windowWidth + kRestoreGrowth, sizes.windowHeight + kRestoreGrowth);
        arm(kToolbarTimer, 1, [this] {
            const WindowSizes now = window_.sizes();
            window_.resizeWindow(now.windowWidth - kRestoreGrowth, now.windowHeight - kRestoreGrowth);
        });
    }
    if (services_.neighbours.panels) services_.neighbours.panels->RefreshFieldList();
}

void WindowLayout::relayoutAtSplitter() {
    const PanelFlags shown = EffectivePanelFlags(s_);
    layout_ = SizeControls(layout_, window_.sizes(), shown, layout_.bar.left).layout;
    window_.place(layout_);
}

void WindowLayout::moveSplitter(Splitter which, double position) {
    const WindowSizes sizes = window_.sizes();
    const PanelFlags shown = EffectivePanelFlags(s_);
    switch (which) {
    case Splitter::Vertical: layout_ = SizeControls(layout_, sizes, shown, position).layout; break;
    case Splitter::First: layout_ = SizeControlsH(layout_, sizes, shown, position).layout; break;
    case Splitter::Second: layout_ = SizeControlsH2(layout_, sizes, shown, position).layout; break;
    }
    window_.place(layout_);
}

PanelFlags WindowLayout::shownPanels() const { return EffectivePanelFlags(s_); }

void WindowLayout::m_subArrangePanels() { layout_ = ArrangePanels(layout_, s_); }

void WindowLayout::m_subShowPagePanel() {
    setPointer(PointerShape::Hourglass);
    const bool pageForm = s_.g_lngStaticForm == 1;
    const QString lead = pageForm ? QStringLiteral("ID_DispPage") : QStringLiteral("ID_DispSection");
    const QString follow = pageForm ? QStringLiteral("ID_DispSection") : QStringLiteral("ID_DispPage");
    if (services_.tools) {
        // The program's change of the other display tool must not run its command.
        const HeldFlag suppress(s_.g_intToolSuppress);
        const bool checked = services_.tools->tool(lead).state == 1;
        s_.DispPage = checked ? 1 : 0;
        services_.tools->setState(follow, checked ? 1 : 0);
    }
    m_subArrangePanels();
    sizeAtSplitters(false);
    window_.place(layout_);
    if (services_.setPageList) services_.setPageList();
    setPointer(PointerShape::Default);
    arm(kFormResizeTimer, kPanelCommandDelayMs, [this] { deferredPass(); });
}

void WindowLayout::m_subShowFieldPanel(bool checked) {
    setPointer(PointerShape::Hourglass);
    SidePanelServices* panels = services_.neighbours.panels;
    if (checked && panels) panels->RefreshFieldList();
    // Report printing keeps the setting, so that form design brings the panel back.
    if (s_.g_lngReportPrintMode == 0) s_.DispField = checked ? 1 : 0;
    m_subArrangePanels();
    sizeAtSplitters(false);
    window_.place(layout_);
    if (panels) panels->RefreshFieldList();
    if (services_.setPageList) services_.setPageList();
    setPointer(PointerShape::Default);
    arm(kFormResizeTimer, kPanelCommandDelayMs, [this] { deferredPass(); });
}

void WindowLayout::m_subShowPropPanel(bool checked) {
    setPointer(PointerShape::Hourglass);
    if (s_.g_lngReportPrintMode == 0) s_.DispProp = checked ? 1 : 0;
    m_subArrangePanels();
    sizeAtSplitters(true);
    window_.place(layout_);
    arm(kFormResizeTimer, kPanelCommandDelayMs, [this] { deferredPass(); });
    setPointer(PointerShape::Default);
}

void WindowLayout::armFormCreate() {
    arm(kFormCreateTimer, 1, [this] {
        // A wizard that cannot open ends the tick silently.
        try {
            if (services_.neighbours.toolWindows) services_.neighbours.toolWindows->showWizFormCreate();
        } catch (const std::exception&) {
        }
    });
}

void WindowLayout::splitterPressed(Splitter which) {
    layout_ = drags_.press(layout_, which);
    window_.place(layout_);
}

void WindowLayout::splitterMoved(Splitter which, double along) {
    if (!drags_.dragging(which)) return;
    layout_ = drags_.move(layout_, window_.sizes(), SettingPanelFlags(s_), which, along);
    window_.place(layout_);
}

void WindowLayout::splitterReleased(Splitter which) {
    if (!drags_.dragging(which)) return;
    layout_ = drags_.release(layout_, window_.sizes(), EffectivePanelFlags(s_), which);
    window_.place(layout_);
}

}  // namespace rpt::designer
