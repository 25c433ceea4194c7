// The canvas area: control layout, surface size, two-level scrolling, scroll steps, scrolling to a
// form position, the redraw sequence and the resize handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "designer/core/canvas/canvas_view.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_canvas_window.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_status_display.h"

using namespace rpt::designer;

namespace {

// ---- Layout ------------------------------------------------------------------------------------

TEST(CanvasLayout, PlacesEveryControlOfA12000By9000Panel) {
    // The expected numbers chain together from the panel's edges. The scroll bars are 240 thick,
    // and the viewport ends at 276 + 11499 = 11775, one pixel of 15 twips past the vertical bar's
    // left edge at 11760. The status row starts where the viewport ends, at 276 + 8454 = 8730.
    CanvasLayoutInput in;
    in.panelWidth = 12000;
    in.panelHeight = 9000;
    in.twipsPerPixel = 15;
    in.labelXYWidth = 900;
    in.labelPageCountWidth = 600;
    const CanvasLayout on = LayoutCanvasArea(in);
    EXPECT_EQ(on.viewport, (TwipsRect{276, 276, 11499, 8454}));
    EXPECT_EQ(on.hRulerFrame, (TwipsRect{276, 0, 11499, 276}));
    EXPECT_EQ(on.vRulerFrame, (TwipsRect{0, 276, 276, 8454}));
    EXPECT_FALSE(on.sectionHRulerFrame);
    EXPECT_EQ(on.statusPanel, (TwipsRect{0, 8730, 3000, 255}));
    EXPECT_EQ(on.pageSelector, (TwipsRect{3000, 8730, 1000, 240}));
    EXPECT_EQ(on.vScroll, (TwipsRect{11760, 276, 240, 8354}));
    // The horizontal bar starts 90 past the page selector, 3000 + 1000 + 90 = 4090, and ends with
    // the viewport at 4090 + 7685 = 11775. A change to the selector's width or the viewport's
    // right edge moves this bar too.
    EXPECT_EQ(on.hScroll, (TwipsRect{4090, 8730, 7685, 240}));
    EXPECT_EQ(on.labelXY, (TwipsPoint{60, 60}));
    // The second label starts where the first ends, 60 + 900 = 960. The page count is placed from
    // the right instead: 2280 + 600 leaves 120 before the status panel's right edge at 3000.
    EXPECT_EQ(on.labelXY2, (TwipsPoint{960, 60}));
    EXPECT_EQ(on.labelPageCount, (TwipsPoint{2280, 60}));

    in.rulersShown = false;
    // The same input is laid out again, so the differences come from the rulers alone. The
    // viewport gains 276 each way, and the vertical bar follows its top to 0 and stays 100 shorter
    // than it, 8730 - 100 = 8630. The bottom row keeps its place.
    const CanvasLayout off = LayoutCanvasArea(in);
    // At 0, 0 and one ruler wider and higher; the ruler frames are left where they are.
    EXPECT_EQ(off.viewport, (TwipsRect{0, 0, 11775, 8730}));
    EXPECT_FALSE(off.hRulerFrame);
    EXPECT_FALSE(off.vRulerFrame);
    EXPECT_EQ(off.statusPanel, (TwipsRect{0, 8730, 3000, 255}));
    EXPECT_EQ(off.vScroll, (TwipsRect{11760, 0, 240, 8630}));
    EXPECT_EQ(off.hScroll, (TwipsRect{4090, 8730, 7685, 240}));
}

TEST(CanvasLayout, ReportPrintHidesThePageSelectorButKeepsTheScrollBarsPlace) {
    for (bool rulers : {true, false}) {
        CanvasLayoutInput in;
        in.panelWidth = 12000;
        in.panelHeight = 9000;
        in.rulersShown = rulers;
        in.reportPrintMode = 1;
        const CanvasLayout l = LayoutCanvasArea(in);
        EXPECT_FALSE(l.pageSelector);
        // The selector's place from 3000 to 4000 stays empty rather than being given to the bar.
        // The right edge is compared with the viewport's, so the check holds with and without
        // rulers.
        EXPECT_EQ(l.hScroll.left, 4090);
        EXPECT_EQ(l.hScroll.right(), l.viewport.right());
    }
}

TEST(CanvasLayout, SectionFormsPlaceTheSectionRulerOneRulerWider) {
    CanvasLayoutInput in;
    in.panelWidth = 12000;
    in.panelHeight = 9000;
    in.sectionForm = true;
    // The width is the viewport's 11499 plus one ruler of 276. As the frame also starts at 276, it
    // ends at 12051, past the panel's own right edge at 12000.
    EXPECT_EQ(LayoutCanvasArea(in).sectionHRulerFrame, (TwipsRect{276, 0, 11775, 276}));
    EXPECT_EQ(MainPanelInFrame(12030, 9030), (TwipsRect{15, 15, 12000, 9000}));
}

// ---- A canvas view over fakes ------------------------------------------------------------------

struct CanvasViewCanvas {
    // The members the view works on are declared before it, so they are destroyed after it. Tests
    // change this state directly between calls, and the view sees the change at its next call.
    DesignerState s;
    FakeEngineApi engine;
    ToolRegistry tools;
    FakeCanvasWindow window;
    RecordingStatusDisplay status;
    FakeScreen screen;
    RecordingCursor cursor;
    RecordingMessages messages;
    int pushes = 0;
    // An entry of 0 means the settings were pushed before the engine was called at all, and 1
    // means after one call. This is how the tests check the order of a callback that leaves no
    // entry in the engine's own log.
    std::vector<std::size_t> pushedAt;  // engine calls made before each PutEngineInfo
    std::optional<CanvasView> view;

    // A4 portrait at the zoom, a page form on page 1, rulers shown.
    explicit CanvasViewCanvas(std::int32_t zoom) {
        s.g_lngEngineHandle = 1;
        s.g_lngCurPage = 1;
        s.g_lngStaticForm = 1;
        s.g_lngZoom = zoom;
        s.g_lngPageExtent = {11905, 16837};
        s.g_lngPaperAttr.PaperOrient = 1;
        s.g_lngPaperAttr.DrawMarginX = s.g_lngPaperAttr.DrawMarginY = 283;
        s.PictureSize = 5;
        s.GridDraw = 1;
        tools.setState(QStringLiteral("ID_DispRuler"), 1);
        engine.create();
        // Creating the engine is itself logged, so the log is emptied here. Tests can then compare
        // whole call lists and positions from zero.
        engine.clearCalls();
        CanvasViewServices services;
        services.ports.screen = &screen;
        services.ports.cursor = &cursor;
        services.ports.messages = &messages;
        services.window = &window;
        services.status = &status;
        services.putEngineInfo = [this] {
            ++pushes;
            pushedAt.push_back(engine.calls().size());
        };
        // The view is built last, once the state, the tool states and the services are filled in.
        view.emplace(s, engine, tools, services);
    }
    // The origin of 276, 276 is the one the layout gives with rulers shown. Tests that don't call
    // this work with the fake window's own viewport of 11499 by 8454.
    void viewport(std::int32_t w, std::int32_t h) { window.view = {276, 276, w, h}; }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : engine.calls()) n += c.name == name ? 1 : 0;
        return n;
    }
    // Only the records are emptied. The state, the scroll bar values and the window's rectangles
    // stay, so a test can prepare a position, clear, and then count what a single action causes.
    void clear() {
        engine.clearCalls();
        window.log.clear();
        pushes = 0;
        pushedAt.clear();
        status.rulerRefreshes.clear();
    }
};

// ---- Surface size ------------------------------------------------------------------------------

TEST(CanvasSurface, FitsTheZoomedPageOrTakesThePreferredSizeButNeverLessThanTheViewport) {
    struct Case {
        std::int32_t zoom, pictureSize, viewportW, viewportH, surfaceW, surfaceH;
    };
    // The surface is the larger of the preferred size and the viewport, but no larger than the
    // zoomed page. At 25 % the page is 11905 x 0.25 = 2976 wide, so that is the surface even in a
    // viewport of 20000. At 400 % the page is 47620 wide and A4 gives 11905 x 1.2 = 14286, which a
    // viewport of 16000 then exceeds.
    const Case cases[] = {
        {25, 5, 20000, 20000, 2976, 4209},    // the zoomed page fits
        {400, 5, 11499, 8454, 14286, 20204},  // A4 x 1.2
        {400, 5, 16000, 22000, 16000, 22000}, // larger than A4 x 1.2, smaller than the page
        {400, 3, 11499, 8454, 20204, 28573},  // A3 x 1.2
        {400, 0, 11499, 8454, 11499, 8454},   // no such paper: the viewport
        {400, 12, 11499, 8454, 11499, 8454},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " % PictureSize " << c.pictureSize);
        CanvasViewCanvas t(c.zoom);
        t.s.PictureSize = c.pictureSize;
        t.viewport(c.viewportW, c.viewportH);
        t.view->SetCanvasSize();
        EXPECT_EQ(t.s.g_lngSurfaceWidth, c.surfaceW);
        EXPECT_EQ(t.s.g_lngSurfaceHeight, c.surfaceH);
        // The surface and the rulers take the size.
        EXPECT_EQ(t.window.surfaceRect.width, c.surfaceW);
        EXPECT_EQ(t.window.surfaceRect.height, c.surfaceH);
        EXPECT_EQ(t.window.hRuler.width, c.surfaceW);
        EXPECT_EQ(t.window.vRuler.height, c.surfaceH);
    }
}

TEST(CanvasSurface, LandscapeTurnsThePreferredSizeAndASameSizeTouchesNothing) {
    CanvasViewCanvas t(400);
    // The page extent stays upright here, 47620 by 67348 at 400 %, and is larger than the surface
    // both ways. The swap to 20204 by 14286 therefore comes from the orientation alone.
    t.s.g_lngPaperAttr.PaperOrient = 2;
    t.view->SetCanvasSize();
    EXPECT_EQ(t.s.g_lngSurfaceWidth, 20204);
    EXPECT_EQ(t.s.g_lngSurfaceHeight, 14286);
    t.window.log.clear();
    // A second call with nothing changed must leave the window alone. Resize and scroll paths can
    // then ask for the size again without disturbing a surface that is already right.
    t.view->SetCanvasSize();
    EXPECT_TRUE(t.window.log.isEmpty()) << t.window.log.join(u' ').toStdString();
}

TEST(CanvasSurface, NegativeOrEmptyPagesKeepTheScrollAtZero) {
    for (std::int32_t extent : {0, -5000}) {
        CanvasViewCanvas t(100);
        t.s.g_lngPageExtent = {extent, extent};
        t.view->SetCanvasSize();
        EXPECT_EQ(t.s.g_lngSurfaceWidth, 0);
        t.view->SetScrollSteps();
        // A page without a length gives nothing to divide by, so the bar keeps the step it was
        // created with.
        EXPECT_EQ(t.window.h.largeChange(), CanvasScrollBar::kInitialLargeChange);
        // Without a floor the view would turn negative: half of the range 0 - 11499 is about
        // -5750. Both the view and the surface origin have to stop at 0 instead.
        t.window.h.setValue(5000);
        t.window.v.setValue(5000);
        EXPECT_EQ(t.s.g_lngViewLeft, 0);
        EXPECT_EQ(t.s.g_lngViewTop, 0);
        EXPECT_EQ(t.s.g_lngScrollX, 0);
        EXPECT_EQ(t.s.g_lngScrollY, 0);
    }
}

// ---- Scrolling ---------------------------------------------------------------------------------

TEST(CanvasScroll, APageThatFitsMovesNothing) {
    CanvasViewCanvas t(25);
    t.viewport(20000, 20000);
    t.view->SetCanvasSize();
    t.clear();
    // At 25 % the page is 2976 by 4209 in a viewport of 20000 by 20000, so there is no range to
    // scroll. Even the bar's end value of 10000 must leave the view, the origin and the controls
    // where they are.
    for (std::int32_t v : {100, 5000, 10000}) {
        t.window.h.setValue(v);
        t.window.v.setValue(v);
    }
    EXPECT_EQ(t.s.g_lngViewLeft, 0);
    EXPECT_EQ(t.s.g_lngViewTop, 0);
    EXPECT_EQ(t.s.g_lngScrollX, 0);
    EXPECT_EQ(t.s.g_lngScrollY, 0);
    EXPECT_EQ(t.count("zevClearPicture"), 0);
    EXPECT_FALSE(t.window.log.join(u' ').contains(QStringLiteral("move"))) << t.window.log.join(u' ').toStdString();
}

TEST(CanvasScroll, SmallStepsInsideTheRenderedPartOnlySlideTheSurface) {
    CanvasViewCanvas t(400);
    t.view->SetCanvasSize();  // 14286 wide in a viewport of 11499
    t.clear();
    t.window.h.setValue(50);  // view = 50 x (47620 - 11499) / 10000
    // 50 x 36121 / 10000 = 180.6, rounded to 181. The view then ends at 181 + 11499 = 11680, still
    // inside the 14286 already rendered, so the origin stays at 0 and sliding the surface by
    // origin - view = -181 is enough.
    EXPECT_EQ(t.s.g_lngViewLeft, 181);
    EXPECT_EQ(t.s.g_lngScrollX, 0);
    EXPECT_EQ(t.window.surfaceRect.left, -181);
    EXPECT_EQ(t.window.hRuler.left, -181);
    EXPECT_EQ(t.count("zevClearPicture"), 0);
    EXPECT_EQ(t.pushes, 0);
    // The engine hears of the new view frame; the keyboard goes to the surface; the pointer returns.
    ASSERT_EQ(t.count("zevPutFramePoint"), 1);
    // The numbers are the engine handle, the view's left and top, and the viewport's size. Being
    // the last entry also shows that no drawing call follows.
    EXPECT_EQ(t.engine.calls().back().numbers, (std::vector<std::int32_t>{1, 181, 0, 11499, 8454}));
    EXPECT_TRUE(t.window.log.contains(QStringLiteral("focusSurface")));
    EXPECT_EQ(t.cursor.pointer(), PointerShape::Default);
}

TEST(CanvasScroll, LeavingTheRenderedPartMovesTheOriginAndRedrawsOnce) {
    struct Case {
        const char* what;
        std::int32_t viewportW, startOrigin, value, view, origin;
    };
    // The origin first moves by two viewports and is then corrected so that the view lies inside
    // the rendered 14286. In the second case 6000 + 6000 would render up to 26286, short of the
    // view's right edge at 47620, so the origin becomes 47620 - 14286 = 33334. In the last case
    // 20000 - 22998 is cut to 0, which is too far left for a view ending at 30499, so it becomes
    // 30499 - 14286 = 16213.
    const Case cases[] = {
        // A narrow viewport (3000): the origin moves by two viewports.
        {"right by two viewports", 3000, 0, 3125, 13944, 6000},
        {"right, still past: the view's right edge at the surface's", 3000, 6000, 10000, 44620, 33334},
        {"right, clamped by the page end", 3000, 30000, 9256, 41300, 33334},
        {"left by two viewports", 3000, 6000, 1000, 4462, 0},
        {"left, clamped by the view's left", 3000, 33334, 5000, 22310, 22310},
        // A wide viewport (11499): a jump of two viewports would pass the view's left edge.
        {"right, clamped by the view's left", 11499, 0, 772, 2789, 2789},
        {"left, the view's right edge kept inside", 11499, 20000, 5260, 19000, 16213},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasViewCanvas t(400);
        t.viewport(c.viewportW, 8454);
        t.view->SetCanvasSize();
        // The start position is written straight into the state, with view and origin equal, so
        // the surface stands at 0. Going there through the scroll bar would run the very code
        // under test.
        t.s.g_lngScrollX = c.startOrigin;
        t.s.g_lngViewLeft = c.startOrigin;
        t.window.surfaceRect.left = 0;
        t.clear();
        t.window.h.setValue(c.value);
        EXPECT_EQ(t.s.g_lngViewLeft, c.view);
        EXPECT_EQ(t.s.g_lngScrollX, c.origin);
        // The rendered window keeps the view inside it and stays on the page.
        EXPECT_LE(t.s.g_lngScrollX, t.s.g_lngViewLeft);
        EXPECT_GE(t.s.g_lngScrollX + t.s.g_lngSurfaceWidth, t.s.g_lngViewLeft + c.viewportW);
        EXPECT_EQ(t.count("zevClearPicture"), 1);
        // Moving the origin makes the rendered picture stale, so it asks for a full redraw. That
        // redraw pushes the settings once and takes the request back, which is why the flag is 0
        // again.
        EXPECT_EQ(t.pushes, 1);
        EXPECT_EQ(t.s.g_lngFullRedraw, 0);
        EXPECT_EQ(t.window.surfaceRect.left, c.origin - c.view);
        EXPECT_EQ(t.window.hRuler.left, c.origin - c.view);
    }
}

TEST(CanvasScroll, AVerticalJumpPushesTheSettingsBeforeItsRedraw) {
    CanvasViewCanvas t(400);
    t.view->SetCanvasSize();
    t.clear();
    // The bar's end value puts the view at the page's end, so both expected values are the zoomed
    // page height 67348 less a length: the viewport's 8454 for the view, the surface's 20204 for
    // the origin.
    t.window.v.setValue(10000);
    EXPECT_EQ(t.s.g_lngViewTop, 67348 - 8454);
    EXPECT_EQ(t.s.g_lngScrollY, 67348 - 20204);
    EXPECT_EQ(t.count("zevClearPicture"), 1);
    // The vertical handler pushes once by itself and the full redraw pushes again, where a
    // horizontal jump pushes once in all.
    ASSERT_EQ(t.pushes, 2);
    EXPECT_EQ(t.pushedAt[0], 1u);  // after zevPutFramePoint, before the clear
}

TEST(CanvasScroll, StepsFollowThePageAndTheZoomWithinOneTo32767) {
    struct Case {
        std::int32_t width, height, zoom, largeH, smallH, largeV, smallV;
    };
    // The large change shrinks as the zoomed page grows: 2829 x 11905 is about 2000 x 16837. The
    // small change is about a fifteenth of it, 2829 / 15 = 188.6, rounded to 189. A page of 50
    // twips would need far more than 32767 and is cut there, and neither step may fall to 0, or
    // the bar would stop moving.
    const Case cases[] = {
        {11905, 16837, 100, 2829, 189, 2000, 133},
        {500, 500, 10, 32767, 2184, 32767, 2184},
        // A very large paper at 400 %: the small change would round to 0.
        {2000000, 2000000, 400, 4, 1, 4, 1},
        {40000000, 40000000, 400, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CanvasViewCanvas t(c.zoom);
        t.s.g_lngPageExtent = {c.width, c.height};
        t.view->SetScrollSteps();
        EXPECT_EQ(t.window.h.largeChange(), c.largeH) << c.width;
        EXPECT_EQ(t.window.h.smallChange(), c.smallH) << c.width;
        EXPECT_EQ(t.window.v.largeChange(), c.largeV) << c.height;
        EXPECT_EQ(t.window.v.smallChange(), c.smallV) << c.height;
    }
}

TEST(CanvasScroll, ScrollToPositionCentresTheFormPointWhereThePageAllows) {
    // The viewport is smaller than the page at each zoom tried, so both axes have a range to
    // scroll, from 1952 twips across at 50 % to 43620 at 400 %.
    const std::int32_t x = 6000, y = 9000, frameW = 4000, frameH = 3000;
    for (std::int32_t zoom : {50, 100, 400}) {
        SCOPED_TRACE(zoom);
        CanvasViewCanvas t(zoom);
        t.viewport(frameW, frameH);
        t.view->SetCanvasSize();
        t.view->SetScrollSteps();
        t.view->ScrollToPosition(x, y, 1);
        struct Axis {
            std::int32_t position, extent, frame, view, smallChange;
        };
        const Axis axes[] = {{x, 11905, frameW, t.s.g_lngViewLeft, t.window.h.smallChange()},
                             {y, 16837, frameH, t.s.g_lngViewTop, t.window.v.smallChange()}};
        for (const Axis& a : axes) {
            // The point on the zoomed page and where the middle of the viewport can go.
            const double zoomed = (a.position + 283) * zoom / 100.0;
            // Across at 100 % the point lies at 6000 + 283 = 6283, so the view should start at
            // 6283 - 2000 = 4283, well inside the range of 11905 - 4000 = 7905. The 283 is the
            // drawing margin set by the fixture.
            const double range = a.extent * zoom / 100.0 - a.frame;
            const double wanted = std::clamp(zoomed - a.frame / 2.0, 0.0, std::max(range, 0.0));
            const double oneStep = a.smallChange * std::max(range, 0.0) / CanvasScrollBar::kMaximum;
            // The bar holds whole steps, so the view may miss the exact centre by one small
            // change. For 189 steps of 10000 over a range of 7905 that is about 149 twips, plus
            // one for rounding.
            EXPECT_LE(std::abs(a.view - wanted), oneStep + 1) << a.position;
        }
        // The scroll bars ran their handlers: the surface stands at origin - view; the request was
        // consumed by a redraw; refreshes are on again.
        EXPECT_EQ(t.window.surfaceRect.left, t.s.g_lngScrollX - t.s.g_lngViewLeft);
        EXPECT_EQ(t.window.surfaceRect.top, t.s.g_lngScrollY - t.s.g_lngViewTop);
        EXPECT_EQ(t.s.g_lngFullRedraw, 0);
        EXPECT_EQ(t.s.g_lngRefreshEnabled, 1);
    }
}

TEST(CanvasScroll, ScrollToPositionHoldsRefreshesDuringTheHorizontalPass) {
    CanvasViewCanvas t(400);
    t.view->SetCanvasSize();
    std::vector<std::int32_t> refreshWhileH;
    // The callback runs while the horizontal bar is being moved and notes the flag at that moment.
    // One entry of 0 shows a single pass with repainting held back, so the half-scrolled position
    // is not shown before the vertical pass.
    t.window.h.setViewUpdate([&] { refreshWhileH.push_back(t.s.g_lngRefreshEnabled); });
    t.view->ScrollToPosition(8000, 0, 0);
    EXPECT_EQ(refreshWhileH, std::vector<std::int32_t>{0});
    EXPECT_EQ(t.s.g_lngRefreshEnabled, 1);
}

// ---- Redraw ------------------------------------------------------------------------------------

TEST(CanvasRedraw, DrawsByTheWindowModeAndConsumesTheFullRedrawOnce) {
    using Names = std::vector<std::string>;
    struct Case {
        std::int32_t mode;
        Names full, next;
    };
    // Mode 1 leaves out the objects, and mode 2 draws them without the selection boxes. The rulers
    // are drawn in the full pass alone, and the engine's order matters because the clear comes
    // first and later calls draw over earlier ones.
    const Case cases[] = {
        {0,
         {"zevClearPicture", "zevDrawVruler", "zevDrawHruler", "zevDrawGrid", "zevDrawAllObj", "zevObjectsDrawSelectBox"},
         {"zevClearPicture", "zevDrawGrid", "zevDrawAllObj", "zevObjectsDrawSelectBox"}},
        {1, {"zevClearPicture", "zevDrawVruler", "zevDrawHruler", "zevDrawGrid"}, {"zevClearPicture", "zevDrawGrid"}},
        {2,
         {"zevClearPicture", "zevDrawVruler", "zevDrawHruler", "zevDrawGrid", "zevDrawAllObj"},
         {"zevClearPicture", "zevDrawGrid", "zevDrawAllObj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CanvasViewCanvas t(100);
        t.s.g_lngReportPrintMode = c.mode;
        // The origin and the view differ so that the redraw also has to place the surface: 500 -
        // 800 = -300.
        t.s.g_lngScrollX = 500;
        t.s.g_lngViewLeft = 800;
        t.s.g_lngFullRedraw = 1;
        t.view->RedrawCanvas();
        EXPECT_EQ(t.engine.callNames(), c.full);
        EXPECT_EQ(t.pushedAt, std::vector<std::size_t>{0});  // before the clear, which uses the settings
        EXPECT_EQ(t.status.rulerRefreshes, QStringList{QStringLiteral("rulers")});
        EXPECT_EQ(t.window.surfaceRect.left, -300);
        EXPECT_EQ(t.window.hRuler.left, -300);
        EXPECT_EQ(t.window.log.count(QStringLiteral("refreshSurface")), 2);
        EXPECT_EQ(t.s.g_lngFullRedraw, 0);
        t.clear();
        // With the request consumed, the next redraw needs neither the settings nor the rulers, so
        // it costs fewer engine calls.
        t.view->RedrawCanvas();
        EXPECT_EQ(t.engine.callNames(), c.next);
        EXPECT_EQ(t.pushes, 0);
        EXPECT_TRUE(t.status.rulerRefreshes.isEmpty());
    }
}

TEST(CanvasRedraw, RulersOffDrawNoRulersAndTheMarkFollowsTheRulers) {
    CanvasViewCanvas off(100);
    off.tools.setState(QStringLiteral("ID_DispRuler"), 0);
    off.s.g_lngFullRedraw = 1;
    off.s.g_lngRulerMarkX = 100;
    off.view->RedrawCanvas();
    EXPECT_EQ(off.count("zevDrawHruler") + off.count("zevDrawVruler") + off.count("zevDrawRulerLine"), 0);
    EXPECT_TRUE(off.status.rulerRefreshes.isEmpty());
    // The settings are still pushed with rulers off: the push belongs to the full redraw and not
    // to the rulers.
    EXPECT_EQ(off.pushes, 1);

    CanvasViewCanvas on(100);
    on.s.g_lngFullRedraw = 1;
    on.s.g_lngRulerMarkX = 100;
    on.s.g_lngRulerMarkY = 200;
    on.s.GridDraw = 0;
    on.view->RedrawCanvas();
    EXPECT_EQ(on.engine.callNames(), (std::vector<std::string>{"zevClearPicture", "zevDrawVruler", "zevDrawHruler",
                                                                "zevDrawRulerLine", "zevDrawAllObj",
                                                                "zevObjectsDrawSelectBox"}));
    // Index 3 is the ruler line in the list above. Its first number is the engine handle, so the
    // mark's position starts at index 1.
    EXPECT_EQ(on.engine.calls()[3].numbers[1], 100);
    EXPECT_EQ(on.engine.calls()[3].numbers[2], 200);
}

TEST(CanvasRedraw, NothingWhileLoadingOrWithoutAZoomAndNoRepaintWhileRefreshesAreOff) {
    CanvasViewCanvas loading(100);
    loading.s.g_lngLoading = 1;
    loading.s.g_lngFullRedraw = 1;
    loading.view->RedrawCanvas();
    loading.view->LayoutMainWindow();
    loading.view->ScrollCanvasH();
    EXPECT_TRUE(loading.engine.calls().empty());
    EXPECT_TRUE(loading.window.log.isEmpty());
    // The request outlives the skipped redraw, so the first redraw after loading is still a full
    // one.
    EXPECT_EQ(loading.s.g_lngFullRedraw, 1);

    CanvasViewCanvas noZoom(0);
    noZoom.view->RedrawCanvas();
    EXPECT_TRUE(noZoom.engine.calls().empty());

    CanvasViewCanvas held(100);
    held.s.g_lngRefreshEnabled = 0;
    held.view->RedrawCanvas();
    // Holding refreshes stops the repaint on screen but not the drawing, so the engine's picture
    // is current when refreshes come back.
    EXPECT_EQ(held.count("zevDrawAllObj"), 1);
    EXPECT_FALSE(held.window.log.contains(QStringLiteral("refreshSurface")));
}

// ---- Section forms -----------------------------------------------------------------------------

class RecordingSections final : public SectionCanvas {
public:
    // The section is narrower than the default viewport of 11499, so it has nothing to scroll
    // across. The other overrides write to the log so that tests can compare exact calls.
    std::int32_t g_lngfunGetSpltWinWidth() override { return 9000; }
    std::int32_t g_lngfunGetSpltWinHeight() override { return 3000; }
    void setSectionRulerWidth(std::int32_t width) override { log << QStringLiteral("rulerWidth(%1)").arg(width); }
    void moveSectionRuler(std::int32_t left) override { log << QStringLiteral("rulerLeft(%1)").arg(left); }
    void setSectionScrollValue(std::int32_t value) override { log << QStringLiteral("scroll(%1)").arg(value); }
    QStringList log;
};

TEST(CanvasSections, TheSectionViewSizesTheSurfaceAndTakesTheHorizontalScroll) {
    CanvasViewCanvas t(100);
    RecordingSections sections;
    CanvasViewServices services;
    services.window = &t.window;
    services.sections = &sections;
    CanvasView view(t.s, t.engine, t.tools, services);
    // A value of 0 switches the view to the section path. This view has its own services, with the
    // section canvas added and without ports or a settings callback.
    t.s.g_lngStaticForm = 0;
    view.SetCanvasSize();
    EXPECT_EQ(t.s.g_lngSurfaceWidth, 9000);
    EXPECT_EQ(t.s.g_lngSurfaceHeight, 3000);
    EXPECT_EQ(t.window.hRuler.width, 9000);
    EXPECT_EQ(sections.log, QStringList{QStringLiteral("rulerWidth(9000)")});
    // A section narrower than the viewport scrolls back to 0 by its ruler, not by the page surface.
    sections.log.clear();
    // This offset could not arise from scrolling a section this narrow. It stands for one left
    // from a wider state, which the handler has to take back to 0.
    t.s.g_lngScrollX = 400;
    t.window.surfaceRect = {0, 0, 9000, 3000};
    t.window.log.clear();
    view.ScrollCanvasH();
    EXPECT_EQ(t.s.g_lngScrollX, 0);
    EXPECT_EQ(sections.log, QStringList{QStringLiteral("rulerLeft(0)")});
    EXPECT_FALSE(t.window.log.join(u' ').contains(QStringLiteral("moveSurface")));
    // Scrolling to a position passes the horizontal value on to the section view.
    sections.log.clear();
    view.ScrollToPosition(0, 0, 0);
    EXPECT_EQ(sections.log, QStringList{QStringLiteral("scroll(0)")});
}

// ---- Layout pass and resize handlers -----------------------------------------------------------

TEST(CanvasResize, TheMainPanelLaysOutSizesAndRedrawsUnclipped) {
    CanvasViewCanvas t(400);
    t.window.frame = {0, 0, 12030, 9030};
    // The frame's handler runs first because it sets the panel size, 12030 - 30 = 12000, from
    // which the panel's own handler lays out the controls.
    t.view->SSPanelMainFrame_Resize();
    EXPECT_EQ(t.window.panel, (TwipsRect{15, 15, 12000, 9000}));
    t.s.g_lngFullRedraw = 1;
    t.view->SSPanelMain_Resize();
    ASSERT_TRUE(t.window.layout);
    EXPECT_EQ(t.window.view, (TwipsRect{276, 276, 11499, 8454}));
    // The bitmap is off while the controls move and comes back at the new size.
    const qsizetype off = t.window.log.indexOf(QStringLiteral("retained(0)"));
    EXPECT_LT(off, t.window.log.indexOf(QStringLiteral("applyLayout")));
    EXPECT_LT(t.window.log.indexOf(QStringLiteral("applyLayout")), t.window.log.indexOf(QStringLiteral("retained(1)")));
    EXPECT_TRUE(t.window.retained);
    EXPECT_EQ(t.s.g_lngSurfaceWidth, 14286);
    EXPECT_FALSE(t.status.sizeLabel.isEmpty());
    // The clip is cleared before the redraw.
    const auto names = t.engine.callNames();
    const auto clip = std::find(names.begin(), names.end(), "zevPutClipInfo");
    ASSERT_NE(clip, names.end());
    // After the handle come four zeros, which remove the clip. With an old clip still set, the
    // redraw would reach just a part of the resized surface.
    EXPECT_EQ(t.engine.calls()[static_cast<std::size_t>(clip - names.begin())].numbers,
              (std::vector<std::int32_t>{1, 0, 0, 0, 0}));
    EXPECT_NE(std::find(clip, names.end(), "zevClearPicture"), names.end());
    EXPECT_EQ(t.cursor.shapes, (std::vector<PointerShape>{PointerShape::Hourglass, PointerShape::Default}));
}

TEST(CanvasResize, DoesNothingWithoutEngineZoomOrPage) {
    // Each pass zeroes one of the three fields and leaves the other two valid, so each condition
    // is shown to stop the handler by itself. The pointer is checked as well: the test for them
    // comes before the hourglass.
    for (int which = 0; which < 3; ++which) {
        CanvasViewCanvas t(100);
        (which == 0 ? t.s.g_lngEngineHandle : which == 1 ? t.s.g_lngZoom : t.s.g_lngCurPage) = 0;
        t.view->SSPanelMain_Resize();
        EXPECT_TRUE(t.window.log.isEmpty());
        EXPECT_TRUE(t.engine.calls().empty());
        EXPECT_TRUE(t.cursor.shapes.empty());
    }
}

TEST(CanvasResize, AFailureIsReportedAndThePointerComesBack) {
    CanvasViewCanvas t(100);
    CanvasViewServices services;
    services.ports.cursor = &t.cursor;
    services.ports.messages = &t.messages;
    services.window = &t.window;
    // The exception is thrown in the middle of the resize, when the hourglass is already set. The
    // handler has to catch it, show its text and restore the pointer, as nothing after it would.
    services.putEngineInfo = [] { throw std::runtime_error("no room"); };
    CanvasView failing(t.s, t.engine, t.tools, services);
    failing.SSPanelMain_Resize();
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text, QStringLiteral("SSPanelPage_Resize Error no room"));
    EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(t.messages.shown[0].title, QStringLiteral("TamberReportRev20"));
    EXPECT_EQ(t.cursor.current, PointerShape::Default);
}

}  // namespace
