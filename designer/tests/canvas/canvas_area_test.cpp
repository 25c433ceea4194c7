// The canvas area on offscreen widgets at 15 twips per pixel (96 dpi): the main window places the
// viewport where the layout says, the surface's image follows its size, and dragging a scroll
// bar's thumb slides the surface without drawing until the rendered part is left.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_area.h"
#include "designer/ui/shell/main_window.h"

using namespace rpt::designer;

namespace {

int pixels(std::int32_t twips) { return static_cast<int>(std::lround(twips / 15.0)); }

QRect pixels(const TwipsRect& r) { return {pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height)}; }

int count(const FakeEngineApi& engine, const std::string& name) {
    int n = 0;
    for (const auto& c : engine.calls()) n += c.name == name ? 1 : 0;
    return n;
}

void a4Portrait(DesignerState& s, std::int32_t zoom) {
    s.g_lngEngineHandle = 1;
    s.g_lngCurPage = 1;
    s.g_lngZoom = zoom;
    s.g_lngPageExtent = {11905, 16837};
    s.g_lngPaperAttr.PaperOrient = 1;
    s.PictureSize = 5;
}

// The main window over the recording engine, A4 at 100 % on page 1, rulers on.
struct Window {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    std::optional<ui::MainWindow> window;

    Window() {
        engine.create();
        a4Portrait(state, 100);
        tools.setState(QStringLiteral("ID_DispRuler"), 1);
        window.emplace(engine, state, fakes.ports(), tools);
    }
};

TEST(CanvasArea, TheMainWindowPlacesTheViewportWhereTheLayoutSays) {
    Window w;
    FakeEngineApi& engine = w.engine;
    DesignerState& state = w.state;
    ui::MainWindow& window = *w.window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::CanvasArea& area = window.canvasArea();
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1200)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QCoreApplication::processEvents();
        // The panel one pixel inside its frame, the controls where the layout of that panel puts them.
        const QWidget* panel = area.mainPanelWidget();
        EXPECT_EQ(panel->geometry(), QRect(1, 1, area.width() - 2, area.height() - 2));
        CanvasLayoutInput in;
        in.panelWidth = panel->width() * 15;
        in.panelHeight = panel->height() * 15;
        in.labelXYWidth = area.labelXYWidth();
        in.labelPageCountWidth = area.labelPageCountWidth();
        const CanvasLayout layout = LayoutCanvasArea(in);
        EXPECT_EQ(area.viewportWidget()->geometry(), pixels(layout.viewport));
        EXPECT_EQ(area.horizontalScrollBar()->geometry(), pixels(layout.hScroll));
        EXPECT_EQ(area.verticalScrollBar()->geometry(), pixels(layout.vScroll));
        EXPECT_EQ(area.horizontalRulerFrame()->geometry(), pixels(*layout.hRulerFrame));
        // The surface fits the page or holds the preferred size, and its image matches it.
        const ui::DrawingSurface* surface = area.drawingSurface();
        EXPECT_EQ(surface->width(), pixels(state.g_lngSurfaceWidth));
        EXPECT_EQ(surface->image().size(), surface->size());
        EXPECT_NE(surface->dc(), 0);
        // The last push told the engine that context and the surface's size.
        const FakeEngineApi::Call* vb = nullptr;
        for (const auto& c : engine.calls())
            if (c.name == "zevPutVbInfo") vb = &c;
        ASSERT_NE(vb, nullptr);
        EXPECT_EQ(vb->numbers[3], surface->dc());
        EXPECT_EQ(vb->numbers[8], state.g_lngSurfaceWidth);
        EXPECT_EQ(vb->numbers[9], state.g_lngSurfaceHeight);
    }
}

TEST(CanvasArea, TheRulerCommandLaysTheCanvasOutThroughTheCanvasServices) {
    Window w;
    DesignerState& state = w.state;
    ToolRegistry& tools = w.tools;
    ui::MainWindow& window = *w.window;
    window.resize(1024, 768);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui::CanvasArea& area = window.canvasArea();
    EXPECT_EQ(area.viewportWidget()->pos(), QPoint(pixels(276), pixels(276)));
    // The user's click releases the ruler tool; the command hides the rulers and lays out again.
    tools.userClick(QStringLiteral("ID_DispRuler"));
    EXPECT_EQ(state.DispRuler, 0);
    EXPECT_EQ(area.viewportWidget()->pos(), QPoint(0, 0));
    EXPECT_TRUE(area.horizontalRulerFrame()->isHidden());
    tools.userClick(QStringLiteral("ID_DispRuler"));
    EXPECT_EQ(area.viewportWidget()->pos(), QPoint(pixels(276), pixels(276)));
}

// A canvas area with its view over the recording engine, A4 at 400 %.
struct Area {
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    FakePorts fakes;
    ui::CanvasArea area{15, nullptr, nullptr};
    std::optional<CanvasView> view;

    Area() {
        engine.create();
        a4Portrait(s, 400);
        tools.setState(QStringLiteral("ID_DispRuler"), 1);
        CanvasViewServices services;
        services.ports = fakes.ports();
        services.window = &area;
        view.emplace(s, engine, tools, services);
        area.setResizeHandlers([this] { view->SSPanelMainFrame_Resize(); }, [this] { view->SSPanelMain_Resize(); });
        area.resize(800, 600);
        area.show();
    }
};

// Drags the thumb of the bar by dx pixels in steps of one pixel, as a hand does.
void dragThumb(QScrollBar* bar, int dx) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    QPoint at = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    for (int i = 0; i < std::abs(dx); ++i) {
        at.rx() += dx > 0 ? 1 : -1;
        QTest::mouseMove(bar, at);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

TEST(CanvasArea, DraggingTheThumbSlidesTheSurfaceAndDrawsOnlyAtTheJump) {
    Area t;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.area));
    QScrollBar* bar = t.area.horizontalScrollBar();
    ASSERT_GT(t.area.drawingSurface()->width(), t.area.viewportWidget()->width());
    t.engine.clearCalls();

    dragThumb(bar, 2);
    ASSERT_GT(bar->value(), 0);
    EXPECT_EQ(t.area.scrollBar(CanvasAxis::Horizontal).value(), bar->value());
    EXPECT_LT(t.area.drawingSurface()->x(), 0);
    EXPECT_EQ(t.area.drawingSurface()->x(), t.area.horizontalRuler()->x());
    EXPECT_EQ(count(t.engine, "zevClearPicture"), 0);
    EXPECT_EQ(count(t.engine, "zevDrawAllObj"), 0);
    EXPECT_GT(count(t.engine, "zevPutFramePoint"), 0);

    // On to the far end: the rendered window moves and the page is drawn.
    dragThumb(bar, bar->width());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GE(count(t.engine, "zevClearPicture"), 1);
    EXPECT_GT(t.s.g_lngScrollX, 0);
    EXPECT_EQ(t.area.drawingSurface()->x(), pixels(t.s.g_lngScrollX - t.s.g_lngViewLeft));
}

TEST(CanvasArea, SettingAValueFromCodeRunsTheHandlerBeforeTheSetterReturns) {
    Area t;
    t.area.scrollBar(CanvasAxis::Vertical).setValue(40);
    EXPECT_EQ(t.area.verticalScrollBar()->value(), 40);
    EXPECT_GT(t.s.g_lngViewTop, 0);
    EXPECT_EQ(t.area.drawingSurface()->y(), pixels(t.s.g_lngScrollY - t.s.g_lngViewTop));
    // Steps reach the bar.
    t.view->SetScrollSteps();
    EXPECT_EQ(t.area.verticalScrollBar()->pageStep(), t.area.scrollBar(CanvasAxis::Vertical).largeChange());
    EXPECT_EQ(t.area.verticalScrollBar()->singleStep(), t.area.scrollBar(CanvasAxis::Vertical).smallChange());
}

}  // namespace

// A damaged form can make a surface or ruler millions of pixels long: the retained image stays
// within its bounds, whatever the widget's size, and is still bound to its drawing context.
TEST(RetainedImage, AHugeWidgetKeepsABoundedImageBoundToItsContext) {
    const struct {
        QSize widget, image;
    } cases[] = {
        {{800, 600}, {800, 600}},
        {{16777215, 133}, {32767, 133}},
        {{133, 16777215}, {133, 32767}},
        {{16777215, 16777215}, {32767, int((qint64{1} << 27) / 32767)}},
        {{0, 100}, {0, 100}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::retainedImageSize(c.widget), c.image) << c.widget.width() << " x " << c.widget.height();

    // As in the window: the surface lies in a small viewport that clips it.
    QWidget viewport;
    viewport.resize(200, 150);
    auto* surface = new ui::RetainedImageWidget(&viewport);
    std::vector<QSize> bound;
    surface->setBinder([&bound](QImage* image) {
        if (image) bound.push_back(image->size());
        return image ? 7 : 0;
    });
    viewport.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
    surface->resize(16777215, 200);
    EXPECT_EQ(surface->image().size(), QSize(32767, 200));
    ASSERT_FALSE(bound.empty());
    EXPECT_EQ(bound.back(), QSize(32767, 200));
    EXPECT_EQ(surface->dc(), 7);
    const std::size_t bindings = bound.size();
    surface->resize(16777000, 200);  // the same kept image: no new one, no new context
    EXPECT_EQ(bound.size(), bindings);
    viewport.repaint();
    EXPECT_GT(surface->paintCount(), 0);
}
