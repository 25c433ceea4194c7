// The section view against the EngineApi fake: where rows stand, which sections the engine visits
// when a section is shown or the rulers are, and what a refused page change leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "designer/core/document/page_scroller.h"
#include "designer/core/sections/section_view.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

// The widgets as a log of what was made and destroyed, with the last place of every row.
class RecordingRows final : public SectionRowsPort {
public:
    // The view asks for the frame's size through these two, so a test sets width and height, in
    // twips, and calls pictSpltFrame_Resize to have the layout done again.
    std::int32_t frameWidth() const override { return width; }
    std::int32_t frameHeight() const override { return height; }
    void createRow(std::int32_t index) override { log.push_back("create " + std::to_string(index)); }
    void destroyRow(std::int32_t index) override { log.push_back("destroy " + std::to_string(index)); }
    // Overwrites the previous place, so a test that measures a move has to copy the row's place
    // before the step.
    void placeRow(std::int32_t index, const SectionRowPlace& place) override { rows[static_cast<std::size_t>(index)] = place; }
    void placeFrame(const SectionFramePlace& place) override { frame = place; }
    void refreshRuler(std::int32_t index) override { log.push_back("ruler " + std::to_string(index)); }
    void focusSurface(std::int32_t) override {}

    std::int32_t width = 12000, height = 9000;
    std::vector<std::string> log;
    std::array<SectionRowPlace, kViewSections> rows{};
    SectionFramePlace frame;
};

// Each shown row takes its zoomed height plus a 345-twip title strip. At 100 % without rulers, row
// 2 starts at 2880 + 345 = 3225 and the stack ends at 3225 + 4320 + 345 = 7890; the 1440 twips of
// hidden section 1 add nothing.
TEST(SectionGeometry, RowsFollowEachOtherAndHiddenOnesTakeNoRoom) {
    std::array<bool, kViewSections> shown{};
    std::array<std::int32_t, kViewSections> heights{};
    heights[0] = 2880;
    heights[1] = 1440;
    heights[2] = 4320;
    shown[0] = shown[2] = true;
    struct Case {
        std::int32_t zoom, ruler;
        // The zoom applies to the heights but not to the strips or the ruler: at 50 % row 2 starts
        // at 1440 + 345.
        std::int32_t top0, top2, end;
    } cases[] = {
        {100, 0, 0, 2880 + 345, 2880 + 345 + 4320 + 345},
        {100, 276, 276, 276 + 2880 + 345, 276 + 2880 + 345 + 4320 + 345},
        {50, 0, 0, 1440 + 345, 1440 + 345 + 2160 + 345},
        {75, 0, 0, 2160 + 345, 2160 + 345 + 3240 + 345},
    };
    for (const Case& c : cases) {
        const RowStack stack = StackRows(shown, heights, c.zoom, c.ruler, 15);
        EXPECT_EQ(stack.top[0], c.top0) << c.zoom;
        EXPECT_EQ(stack.top[2], c.top2) << c.zoom;
        EXPECT_EQ(stack.end, c.end) << c.zoom;
    }
    // A height from a file that no widget could take is held to the largest widget side.
    heights[0] = 2'000'000'000;
    // At 400 % this height would be 8'000'000'000 twips, more than 32 bits hold, so the result is
    // compared in 64 bits. The limit holds for the surface alone; the strip's 345 twips still come
    // on top.
    const RowStack huge = StackRows(shown, heights, 400, 0, 15);
    EXPECT_EQ(huge.top[2], std::int64_t{kLargestWidgetPixels} * 15 + 345);
    // The 14-twip pad is not added beyond the limit.
    EXPECT_EQ(SurfaceHeight(2'000'000'000, 400, 15, 14), std::int64_t{kLargestWidgetPixels} * 15);
    // The surface is the pixel-rounded height, zoomed, plus the pad.
    EXPECT_EQ(SurfaceHeight(2887, 100, 15, 14), 2880 + 14);
    // Rounding to pixels comes before the zoom: 2888 / 15 = 192.5 becomes 193 pixels, 2895 twips,
    // and half of that, 1447.5, becomes 1448. Zooming first would give 1444.
    EXPECT_EQ(SurfaceHeight(2888, 50, 15, 14), 1448 + 14);
}

// From an overflow of 32767 the bar counts in tens of twips and from 327670 in hundreds, so its
// maximum stays within 32767. The maximum is rounded: 32767 / 10 gives 3277, and 327669 / 10 gives
// 32767.
TEST(SectionGeometry, LargeOverflowsScrollInTenthsAndHundredths) {
    const struct {
        std::int64_t overflow;
        std::int32_t factor, maximum;
    } cases[] = {{32766, 1, 32766}, {32767, 10, 3277}, {327669, 10, 32767}, {327670, 100, 3277}, {5, 1, 5}};
    for (const auto& c : cases) {
        const ScrollScale s = ScaleScroll(c.overflow);
        EXPECT_EQ(s.factor, c.factor) << c.overflow;
        EXPECT_EQ(s.maximum, c.maximum) << c.overflow;
    }
    // A tenth and a fiftieth of 5 would both round down to 0 and the bar would not move, so the
    // steps are held to at least 1; for 1000 they are 100 and 20.
    EXPECT_EQ(ScaleScroll(5).largeChange, 1);
    EXPECT_EQ(ScaleScroll(5).smallChange, 1);
    EXPECT_EQ(ScaleScroll(1000).largeChange, 100);
    EXPECT_EQ(ScaleScroll(1000).smallChange, 20);
}

// Runs the view against a fake engine, with table standing for the sections the engine holds. A
// page change asked for through the changePage service goes by the selector to pageSteps, which
// moves the engine, sets g_lngCurPage and shows the row from the table. Tests read the outcome
// from three logs: changes for requests to the service, engine.calls() for what reached the
// engine, and rows for where the widgets were placed.
class SectionViewTest : public ::testing::Test {
protected:
    struct Section {
        QString key;
        std::int32_t height;
    };
    void SetUp() override {
        s.g_lngStaticForm = 0;
        s.DispRuler = 0;
        s.g_lngDrawExtent = {11906, 16838};
        s.g_lngPaperAttr.DrawHeight = 16838;
        // The pad that appears in the expected surface heights, such as 2880 + 14.
        s.g_lngPixelAllowance = 14;
        setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}, {"D", 2000}, {"E", 1000}});
        // Connected after the table is filled, so that setting the selector's maximum in SetUp
        // cannot start a page change.
        selector.setChangeHandler([this] { pageSteps(selector.value()); });
    }
    // The engine's sections as the page changes read them back.
    void setSections(const std::vector<Section>& sections) {
        table = sections;
        s.g_lngPageCount = static_cast<std::int32_t>(table.size());
        // Comes after the table and the count are replaced, so that a page change set off by a
        // lower maximum already reads the new sections.
        selector.setMaximum(s.g_lngPageCount);
    }
    // The view gets one set of these when it is built, and the tests call it again to reach
    // changePage; the lambdas capture the fixture, so every set works on the same state.
    SectionViewServices services() {
        SectionViewServices sv;
        sv.rows = &rows;
        sv.messages = &messages;
        sv.screen = &screen;
        sv.pageSelector = &selector;
        sv.getFormFileInfo = [] { return 0; };
        sv.pushGlobalInfo = [this] { engine.putGlbInfo(GlobalInfo{}); };
        // Takes the height from s.LabelSize1 at the moment of the push. The view has to put the
        // section's height there first, and labelHeightsPushed shows whether it did.
        sv.pushFormInfo = [this] {
            labelHeightsPushed.push_back(s.LabelSize1);
            FormInfo f;
            f.labelHeight = s.LabelSize1;
            engine.putFormInfo(f);
        };
        // Both branches end in pageSteps, so a request for the section the selector already stands
        // on is also carried out and logged.
        sv.changePage = [this](std::int32_t n) {
            // Another number than the selector's moves the selector, whose handler makes the change.
            if (n != selector.value())
                selector.setValue(n);
            else
                pageSteps(n);
        };
        sv.refreshCanvas = [this] { ++refreshes; };
        return sv;
    }
    // The page change: the engine to section n, then its row shown with the engine's key and height.
    void pageSteps(std::int32_t n) {
        // Logged before the checks, so a refused or out-of-range request shows up in changes too.
        changes.push_back(n);
        // A number outside the table does not reach the engine, and after a refusal the current
        // page and the rows stay as they were.
        if (n < 1 || n > static_cast<std::int32_t>(table.size()) || engine.pageChange(n) < 0) return;
        s.g_lngCurPage = n;
        const Section& section = table[static_cast<std::size_t>(n - 1)];
        // Sections are numbered from 1 and rows from 0. The current page is set before this call,
        // and for a row that is already shown the call just refreshes caption and highlight.
        view.m_subSpltShow(section.key, n - 1, section.height);
    }
    // Sections 1..count shown through page changes from the last, as a form is loaded; then `current`.
    void showSections(std::int32_t count, std::int32_t current) {
        view.g_subSpltInit(0);
        // For three sections with the second as current, the changes run 3, 2, 1 and then 2.
        for (std::int32_t n = count; n >= 1; --n) services().changePage(n);
        services().changePage(current);
        // Leaves the test with its own calls alone in these two logs. labelHeightsPushed,
        // refreshes, messages and rows.log are not cleared here, so a test that needs them empty
        // clears them itself.
        changes.clear();
        engine.clearCalls();
    }
    // Unlike changes, this also shows the page changes that the view makes on the engine directly;
    // numbers[1] is the section asked for.
    std::vector<std::int32_t> pageChanges() const {
        std::vector<std::int32_t> out;
        for (const auto& call : engine.calls())
            if (call.name == "zevPageChange") out.push_back(call.numbers[1]);
        return out;
    }
    // The engine calls of the pushes, by name, in order.
    std::vector<std::string> pushes() const {
        // Other calls, such as the drawing of the rulers, are left out, so the order of page
        // change, global info and form info can be compared exactly.
        std::vector<std::string> out;
        for (const auto& call : engine.calls())
            if (call.name == "zevPageChange" || call.name == "zevPutGlbInfo" || call.name == "zevPutFormInfo")
                out.push_back(call.name + (call.name == "zevPageChange" ? " " + std::to_string(call.numbers[1]) : ""));
        return out;
    }
    // The captions of the shown rows by index, "-" for a hidden one.
    QStringList captions() const {
        QStringList out;
        // -1 is the shown flag. Captions carry a leading blank, which is trimmed; a row shown by
        // g_subSpltInit alone has no key and gives an empty string.
        for (std::int32_t i = 0; i < 6; ++i) out << (s.g_intSectionShown[static_cast<std::size_t>(i)] == -1 ? view.row(i).caption.trimmed() : QStringLiteral("-"));
        return out;
    }

    DesignerState s;
    FakeEngineApi engine;
    RecordingRows rows;
    RecordingMessages messages;
    FakeScreen screen;
    PageScroller selector;
    std::vector<Section> table;
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> labelHeightsPushed;
    int refreshes = 0;
    // Has to stay the last member: services() runs in its initialiser and takes the addresses of
    // members that must already exist.
    SectionView view{s, engine, services()};
};

TEST_F(SectionViewTest, InitShowsExactlySectionOneAsTheCurrentSection) {
    view.g_subSpltInit(-1);
    EXPECT_EQ(pageChanges(), std::vector<std::int32_t>{1});
    EXPECT_EQ(s.g_lngCurPage, 1);
    EXPECT_EQ(s.g_objCanvas, 0);
    EXPECT_EQ(s.g_intSectionShown[0], -1);
    for (std::size_t i = 1; i < s.g_intSectionShown.size(); ++i) EXPECT_EQ(s.g_intSectionShown[i], 0) << i;
    EXPECT_EQ(s.g_lngSectionHeight[0], 2880);
    EXPECT_EQ(view.spltHeight(0), 2880);
    const SectionRowPlace& row = rows.rows[0];
    EXPECT_TRUE(row.shown);
    // The blank caption shows that the view made this row itself: through pageSteps it would carry
    // the key A.
    EXPECT_EQ(row.caption, QStringLiteral(" "));
    EXPECT_EQ(row.titleColor, kCurrentTitleColor);
    EXPECT_EQ(row.top, 0);
    EXPECT_EQ(row.surfaceTop, 345);
    EXPECT_EQ(row.surfaceHeight, 2880 + 14);
    // The splitter follows the section's height without the pad, so the surface reaches 14 twips
    // past the splitter's top.
    EXPECT_EQ(row.splitterTop, 345 + 2880);
    EXPECT_EQ(view.g_lngfunGetSpltWinHeight(), 2880);
    EXPECT_TRUE(messages.shown.empty());
    // No row widgets beyond row 0, which exists with the window.
    EXPECT_TRUE(rows.log.empty() || std::none_of(rows.log.begin(), rows.log.end(),
                                                 [](const std::string& e) { return e.rfind("create", 0) == 0; }));
}

TEST_F(SectionViewTest, ShowingBetweenShownRowsMovesOnlyTheLaterOnesAndHidingClosesTheGap) {
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("C"), 2, 4320);
    const SectionRowPlace first = rows.rows[0], third = rows.rows[2];
    EXPECT_EQ(third.top, 2880 + 345);
    EXPECT_EQ(first.titleColor, kOtherTitleColor);
    EXPECT_EQ(third.titleColor, kCurrentTitleColor);

    view.m_subSpltShow(QStringLiteral("B"), 1, 1440);
    // The whole place is compared, colour included: row 0 lost its highlight when C was shown,
    // before the copy was made.
    EXPECT_EQ(rows.rows[0], first);
    EXPECT_EQ(rows.rows[1].top, 2880 + 345);
    // The later row gives way by the new section's height and strip, 1440 + 345 = 1785 twips.
    EXPECT_EQ(rows.rows[2].top - third.top, 1440 + 345);
    EXPECT_EQ(rows.rows[2].surfaceTop - third.surfaceTop, 1440 + 345);
    EXPECT_EQ(rows.rows[2].splitterTop - third.splitterTop, 1440 + 345);
    const std::int32_t base = rows.frame.baseHeight;
    // 8640 twips of sections, 1035 of strips and 1845 below them make 11520; hiding section 2
    // takes 1785 off again.
    EXPECT_EQ(base, 2880 + 1440 + 4320 + 3 * 345 + 1500 + 345);

    view.m_subSpltHide(1);
    EXPECT_EQ(rows.rows[2].top, third.top);
    EXPECT_EQ(rows.frame.baseHeight, base - 1440 - 345);
    EXPECT_EQ(rows.log.back(), "destroy 1");
    // Hiding every row leaves the base at its empty height, never below it.
    view.m_subSpltHide(2);
    view.m_subSpltHide(0);
    EXPECT_EQ(rows.frame.baseHeight, 1500);
    EXPECT_FALSE(rows.rows[0].shown);
}

TEST_F(SectionViewTest, ShowingAShownSectionOnlyHighlightsIt) {
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("B"), 1, 1440);
    engine.clearCalls();
    // The 9999 is ignored: a shown row keeps its height, and the engine is not visited. pageSteps
    // relies on this, as it calls m_subSpltShow after the engine has already changed page.
    view.m_subSpltShow(QStringLiteral("A"), 0, 9999);
    EXPECT_TRUE(engine.calls().empty());
    EXPECT_EQ(s.g_objCanvas, 0);
    EXPECT_EQ(rows.rows[0].caption, QStringLiteral(" A"));
    EXPECT_EQ(rows.rows[0].titleColor, kCurrentTitleColor);
    EXPECT_EQ(rows.rows[1].titleColor, kOtherTitleColor);
    EXPECT_EQ(s.g_lngSectionHeight[0], 2880);
}

TEST_F(SectionViewTest, ActivatingGoesThroughThePageSelectorWithinTheCount) {
    view.g_subSpltInit(-1);
    view.m_subSpltActivate(2);
    EXPECT_EQ(changes, std::vector<std::int32_t>{3});
    EXPECT_EQ(s.g_lngCurPage, 3);
    // With five sections the highest index is 4. Index 5 would be section 6 and -1 section 0, so
    // no request reaches the selector.
    for (std::int32_t beyond : {5, 6, -1}) view.m_subSpltActivate(beyond);
    EXPECT_EQ(changes, std::vector<std::int32_t>{3});
}

TEST_F(SectionViewTest, ARefusedPageChangeLeavesTheSectionUnshownAndTheCurrentPageAsItWas) {
    view.g_subSpltInit(-1);
    // The scripted result serves one call: the same show succeeds at the end of the test.
    engine.scriptResult("zevPageChange", -3);
    rows.log.clear();
    view.m_subSpltShow(QStringLiteral("B"), 1, 1440);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("改ページに失敗しました。 -3"));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("TamberReportRev20"));
    EXPECT_EQ(s.g_intSectionShown[1], 0);
    EXPECT_EQ(s.g_lngCurPage, 1);
    EXPECT_EQ(s.g_objCanvas, 0);
    // The row's widgets are made before the engine is asked, so a refusal has to destroy them
    // again, or the next show would meet a leftover row.
    EXPECT_EQ(rows.log, (std::vector<std::string>{"create 1", "destroy 1"}));
    EXPECT_EQ(rows.rows[0].titleColor, kCurrentTitleColor);
    // A later show makes the row afresh.
    view.m_subSpltShow(QStringLiteral("B"), 1, 1440);
    EXPECT_EQ(s.g_intSectionShown[1], -1);
    EXPECT_EQ(s.g_lngCurPage, 2);
}

TEST_F(SectionViewTest, IndexesBeyondTheViewAreRefusedWithOneMessage) {
    // The form has more sections than the view's 20 rows, so index 21 is within the page count and
    // still has no row.
    s.g_lngPageCount = 22;
    view.g_subSpltInit(-1);
    engine.clearCalls();
    view.m_subSpltShow(QStringLiteral("U"), 21, 1440);
    view.m_subSpltShow(QStringLiteral("T"), 20, 1440);
    view.m_subSpltShow(QStringLiteral("T"), -1, 1440);
    EXPECT_TRUE(engine.calls().empty());
    // Three refused shows, but a single message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("22"))) << messages.shown[0].text.toStdString();
    // Hiding beyond the view does nothing, and the search for a shown row before such an index
    // answers 0.
    view.m_subSpltHide(25);
    EXPECT_EQ(view.m_lngfunSpltPrevShown(25), 0);
}

TEST_F(SectionViewTest, RulersPushEveryShownSectionTheCurrentOneLast) {
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("C"), 2, 4320);
    ASSERT_EQ(s.g_lngCurPage, 3);
    const SectionRowPlace first = rows.rows[0], third = rows.rows[2];
    engine.clearCalls();
    view.g_subSpltShowRuler(-1);
    // Form info goes to the section the engine stands on, so a page change leads each push.
    // Section 3 comes last, which leaves the engine on the current section without a further
    // change.
    EXPECT_EQ(pushes(), (std::vector<std::string>{"zevPageChange 1", "zevPutGlbInfo", "zevPutFormInfo", "zevPageChange 3",
                                                  "zevPutGlbInfo", "zevPutFormInfo"}));
    EXPECT_EQ(labelHeightsPushed, (std::vector<std::int32_t>{2880, 4320}));
    EXPECT_EQ(s.g_lngCurPage, 3);
    // The ruler is drawn after the pushes, when the engine is back on the current section.
    EXPECT_EQ(engine.callNames().back(), "zevDrawHruler");
    for (std::size_t i : {0u, 2u}) {
        const SectionRowPlace& before = i == 0 ? first : third;
        EXPECT_EQ(rows.rows[i].top - before.top, 276) << i;
        EXPECT_EQ(rows.rows[i].surfaceTop - before.surfaceTop, 276) << i;
        EXPECT_EQ(rows.rows[i].splitterTop - before.splitterTop, 276) << i;
        // The vertical ruler takes 276 twips at the left just as the horizontal one does at the
        // top, so surfaces move both right and down.
        EXPECT_EQ(rows.rows[i].surfaceLeft - before.surfaceLeft, 276) << i;
        EXPECT_TRUE(rows.rows[i].rulerShown) << i;
    }
    EXPECT_TRUE(rows.frame.rulersShown);

    // Again: nothing moves and the engine is not visited.
    const auto placed = rows.rows;
    engine.clearCalls();
    view.g_subSpltShowRuler(-1);
    EXPECT_EQ(rows.rows, placed);
    EXPECT_TRUE(pushes().empty());

    view.g_subSpltShowRuler(0);
    EXPECT_EQ(rows.rows[0].top, first.top);
    EXPECT_EQ(rows.rows[2].surfaceLeft, third.surfaceLeft);
    EXPECT_FALSE(rows.rows[2].rulerShown);
    EXPECT_FALSE(rows.frame.rulersShown);
}

TEST_F(SectionViewTest, ARefusedPageChangeInTheRulerPushPushesNothingForThatSection) {
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("C"), 2, 4320);
    engine.clearCalls();
    engine.scriptResult("zevPageChange", -2);
    view.g_subSpltShowRuler(-1);
    // The engine still stands on section 3 after the refusal. Pushing regardless would write
    // section 1's height, 2880, into section 3, so both pushes are skipped and the loop goes on.
    EXPECT_EQ(pushes(), (std::vector<std::string>{"zevPageChange 1", "zevPageChange 3", "zevPutGlbInfo", "zevPutFormInfo"}));
    EXPECT_EQ(labelHeightsPushed, std::vector<std::int32_t>{4320});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("改ページに失敗しました。 -2"));
    EXPECT_EQ(s.g_lngCurPage, 3);
    // The row still moves with the others.
    EXPECT_EQ(rows.rows[0].top, 276);
}

TEST_F(SectionViewTest, TheLayoutScrollsWhatTheFrameCannotHold) {
    rows.height = 4000;
    rows.width = 6000;
    view.g_subSpltInit(-1);
    view.m_subSpltShow(QStringLiteral("B"), 1, 4320);
    const SectionFramePlace& f = rows.frame;
    ASSERT_TRUE(f.vertical.shown);
    // The vertical bar and its margin take 300 twips, which leaves a base of 5700. The horizontal
    // bar is therefore measured against the narrowed base: 11906 - 5760 = 6146.
    EXPECT_EQ(f.baseWidth, 6000 - 300);
    EXPECT_EQ(f.vertical.maximum, f.baseHeight - 4000 + 60);
    // The surfaces are wider than the base: the horizontal bar takes the difference.
    ASSERT_TRUE(f.horizontal.shown);
    EXPECT_EQ(f.horizontal.maximum, 11906 - (f.baseWidth + 60));
    // The bar stops short of the frame's bottom, leaving 240 twips for the horizontal bar and 60
    // for the margin.
    EXPECT_EQ(f.vertical.length, 4000 - 60 - 240);
    view.scrSpltHolz_Change(500);
    // Sideways the surfaces and the horizontal ruler move while the base stays; the vertical bar
    // moves the base with the rows on it.
    EXPECT_EQ(rows.rows[1].surfaceLeft, -500);
    EXPECT_EQ(rows.frame.hRulerLeft, -500);
    view.scrSpltVert_Change(100);
    EXPECT_EQ(rows.frame.baseTop, -100);

    // A wide frame needs neither bar, and the scroll goes back to 0.
    rows.height = 40000;
    rows.width = 20000;
    view.pictSpltFrame_Resize();
    EXPECT_FALSE(rows.frame.vertical.shown);
    EXPECT_FALSE(rows.frame.horizontal.shown);
    // The resize itself has to undo the old scroll of 100 and 500, since without bars the user
    // could not scroll back.
    EXPECT_EQ(rows.frame.baseTop, 0);
    EXPECT_EQ(rows.rows[1].surfaceLeft, 0);
    // In a frame wider than the page the row fills the frame's 20000 twips, not the page's 11906.
    EXPECT_EQ(rows.rows[1].width, 20000);
}


// ---- Operations over many rows ---------------------------------------------------------------

TEST_F(SectionViewTest, AZoomRebuildsTheOtherRowsThenTheCurrentOne) {
    showSections(3, 2);
    view.m_subSpltSetScale(50);
    // The other sections come first in rising order and the current one last, so section 2 is
    // current again both in the engine and in the state.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(s.g_lngCurPage, 2);
    EXPECT_EQ(pageChanges().back(), 2);
    EXPECT_EQ(captions(), (QStringList{"A", "B", "C", "-", "-", "-"}));
    EXPECT_EQ(view.row(1).top, 1440 + 345);
    // 2880 and 1440 at half size are 1440 and 720, plus two strips of 345 that do not shrink:
    // 2850.
    EXPECT_EQ(view.row(2).top, 1440 + 720 + 2 * 345);
    EXPECT_EQ(view.row(1).titleColor, kCurrentTitleColor);
    EXPECT_EQ(view.g_lngfunGetSpltWinWidth(), 5953);
    EXPECT_TRUE(rows.frame.baseShown);
    // One canvas refresh for each of the three page changes.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(SectionViewTest, ARefreshVisitsEveryShownSectionTheCurrentOneLast) {
    showSections(3, 2);
    view.g_subSpltRefresh();
    EXPECT_EQ(changes, (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(s.g_lngCurPage, 2);
    // Without a current section there is none to return to, so the refresh visits nothing.
    s.g_lngCurPage = 0;
    changes.clear();
    view.g_subSpltRefresh();
    EXPECT_TRUE(changes.empty());
}

TEST_F(SectionViewTest, AnInsertShowsTheLaterRowsOneIndexFurtherAndTheNewSectionCurrent) {
    setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}});
    showSections(3, 2);
    // The engine inserted a section after section 2.
    table.insert(table.begin() + 2, Section{"NEW", 1000});
    // Passing the table to its own setter leaves the vector as it is; the call is there to bring
    // the page count and the selector's maximum in line with it.
    setSections(table);
    // Takes the new section's number and its row index, 3 and 2. The changes show the new section
    // 3, then C as section 4, and go back to 3 to make it current.
    view.m_subSpltMoveDown(3, 2);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{3, 4, 3}));
    EXPECT_EQ(captions(), (QStringList{"A", "B", "NEW", "C", "-", "-"}));
    EXPECT_EQ(s.g_lngCurPage, 3);
    EXPECT_EQ(view.row(2).titleColor, kCurrentTitleColor);
    EXPECT_EQ(view.row(3).top, view.row(2).top + 1000 + 345);
}

TEST_F(SectionViewTest, ARemovalShowsTheLaterRowsOneIndexHigher) {
    setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}, {"D", 2000}});
    showSections(4, 2);
    table.erase(table.begin() + 1);
    setSections(table);
    view.m_subSpltMoveUp(2, 1);
    // After the removal C is section 2 and D section 3; both are shown anew, and then section 2 is
    // made current.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{2, 3, 2}));
    EXPECT_EQ(captions(), (QStringList{"A", "C", "D", "-", "-", "-"}));
    EXPECT_EQ(s.g_lngCurPage, 2);

    // Removing the last section: the selector's lower maximum has made the one before it current.
    services().changePage(3);
    // Cleared before the table shrinks, so a change made by the selector would count too: lowering
    // the maximum and moving the rows make a single change between them.
    changes.clear();
    table.pop_back();
    setSections(table);
    view.m_subSpltMoveUp(3, 2);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(captions(), (QStringList{"A", "C", "-", "-", "-", "-"}));
    EXPECT_EQ(s.g_lngCurPage, 2);
}

TEST_F(SectionViewTest, AHiddenSectionStaysHiddenAtItsNewIndex) {
    setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}, {"D", 2000}});
    showSections(4, 2);
    view.btnSpltEnd_Click(2);
    ASSERT_EQ(captions(), (QStringList{"A", "B", "-", "D", "-", "-"}));
    table.insert(table.begin() + 2, Section{"NEW", 1000});
    setSections(table);
    services().changePage(2);
    view.m_subSpltMoveDown(3, 2);
    // The hidden flag travels with C from index 2 to 3. Left at its index, it would let C reappear
    // there.
    EXPECT_EQ(captions(), (QStringList{"A", "B", "NEW", "-", "D", "-"}));
    // Section 2 removed: the hidden one moves up hidden.
    table.erase(table.begin() + 1);
    setSections(table);
    view.m_subSpltMoveUp(2, 1);
    EXPECT_EQ(captions(), (QStringList{"A", "NEW", "-", "D", "-", "-"}));
    EXPECT_EQ(s.g_lngCurPage, 2);
}

TEST_F(SectionViewTest, CloseLeavesAtLeastOneRowAndMakesANeighbourCurrent) {
    setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}});
    view.g_subSpltInit(-1);
    view.btnSpltEnd_Click(0);
    // The sole shown row refuses to close, and no page change is made.
    EXPECT_EQ(captions(), (QStringList{"", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(changes.empty());

    showSections(3, 1);
    view.btnSpltEnd_Click(0);
    EXPECT_EQ(captions(), (QStringList{"-", "B", "C", "-", "-", "-"}));
    // Closing the current section's row makes the next shown one, B, current.
    EXPECT_EQ(s.g_lngCurPage, 2);
    // The last shown row: the one before it becomes current.
    view.btnSpltEnd_Click(2);
    EXPECT_EQ(s.g_lngCurPage, 2);
    view.btnSpltEnd_Click(1);
    EXPECT_EQ(captions(), (QStringList{"-", "B", "-", "-", "-", "-"}));
}

// ---- Heights -----------------------------------------------------------------------------------

TEST_F(SectionViewTest, DraggingASplitterSetsTheHeightAtTheZoom) {
    const struct {
        std::int32_t zoom;
        float move;
        std::int32_t barBelowSurface;  // -1: the bar follows the mouse
        // The mouse moves in screen twips and the height is kept at 100 %, so 30 twips at 50 % are
        // 60 in the section. The least height of 300 is likewise a true height, seen as 150 at
        // half size.
        std::int32_t height;
    } cases[] = {
        {50, 30, -1, 1440 + 60},        // 30 screen twips at 50 %
        {100, -5000, 300, 300},         // far up: the least height
        {50, -5000, 150, 300},          // the least height at half the size
        {100, 0, -1, 1440},             // a press and release sends the height again
    };
    for (const auto& c : cases) {
        // Puts back the 1440 that the previous case dragged away.
        setSections({{"A", 2880}, {"B", 1440}, {"C", 4320}});
        showSections(3, 1);
        view.m_subSpltSetScale(c.zoom);
        // Whatever the set-up and the zoom pushed is dropped, so the comparison after the release
        // proves that the drag sends the height exactly once.
        labelHeightsPushed.clear();
        const std::int32_t thirdTop = view.row(2).top, firstTop = view.row(0).top;
        view.imgSplt_MouseDown(1, 1, 0, 100, 0);
        // The press alone makes the dragged section current.
        EXPECT_EQ(s.g_lngCurPage, 2) << c.zoom;
        ASSERT_TRUE(rows.frame.dragBarShown);
        view.imgSplt_MouseMove(1, 1, 0, 100, c.move);
        if (c.barBelowSurface >= 0)
            EXPECT_EQ(rows.frame.dragBarTop, view.row(1).surfaceTop + c.barBelowSurface) << c.zoom;
        else
            EXPECT_EQ(rows.frame.dragBarTop, view.row(1).splitterTop + static_cast<std::int32_t>(c.move)) << c.zoom;
        view.imgSplt_MouseUp(1, 1, 0, 100, c.move);
        EXPECT_EQ(s.g_lngSectionHeight[1], c.height) << c.zoom;
        EXPECT_EQ(view.spltHeight(1), c.height) << c.zoom;
        EXPECT_EQ(labelHeightsPushed, std::vector<std::int32_t>{c.height}) << c.zoom;
        EXPECT_FALSE(rows.frame.dragBarShown);
        EXPECT_FALSE(view.dragging());
        // Only the later rows move.
        EXPECT_EQ(view.row(0).top, firstTop);
        // The difference is taken between zoomed heights because each is rounded to pixels by
        // itself. At 50 % it is 750 - 720 = 30, the same distance as the mouse moved.
        EXPECT_EQ(view.row(2).top - thirdTop,
                  ZoomedTwips(c.height, c.zoom, 15) - ZoomedTwips(1440, c.zoom, 15)) << c.zoom;
        EXPECT_EQ(s.g_lngCurPage, 2);
        EXPECT_EQ(changes.back(), 2);
    }
}

TEST_F(SectionViewTest, WithSnappingTheBarMovesInWholePitchesAndTheHeightSnaps) {
    s.g_lngGridAttachMode = 2;
    // Kept in hundredths of a twip: one pitch is 283.46 twips.
    s.g_lngGridPitchY = 28346;  // 5 mm
    showSections(3, 1);
    view.imgSplt_MouseDown(0, 1, 0, 0, 0);
    const std::int32_t splitter = view.row(0).splitterTop;
    const struct {
        // The bar goes to the nearest whole pitch: 400 is 1.41 pitches and gives one, 283; 500 is
        // 1.76 and gives two, 567. Upward moves round the same way.
        float y;
        std::int32_t bar;
    } moves[] = {{100, 0}, {400, 283}, {500, 567}, {-100, 0}, {-400, -283}, {0, 0}};
    for (const auto& m : moves) {
        view.imgSplt_MouseMove(0, 1, 0, 0, m.y);
        EXPECT_EQ(rows.frame.dragBarTop - splitter, m.bar) << m.y;
    }
    view.imgSplt_MouseDown(0, 1, 0, 0, 0);
    view.imgSplt_MouseUp(0, 1, 0, 0, 0);
    // Even without a move the height itself snaps: 2880 is 10.16 pitches, so it becomes ten, 2835
    // twips.
    EXPECT_EQ(s.g_lngSectionHeight[0], 2835);
    // A release is limited to the drawing height.
    view.imgSplt_MouseDown(0, 1, 0, 0, 0);
    view.imgSplt_MouseMove(0, 1, 0, 0, 30000);
    view.imgSplt_MouseUp(0, 1, 0, 0, 30000);
    // The limit wins over the grid: 16838 is not a whole number of pitches.
    EXPECT_EQ(s.g_lngSectionHeight[0], 16838);
}

TEST_F(SectionViewTest, TheStripDragsTheNearestShownSectionAbove) {
    showSections(3, 1);
    view.btnSpltEnd_Click(1);
    ASSERT_EQ(captions(), (QStringList{"A", "-", "C", "-", "-", "-"}));
    // Row 1 is hidden, so the strip of row 2 stands directly below section 1 and drags that one's
    // height.
    view.pictLblSpltWin_MouseDown(2, 1, 0, 0, 0);
    view.pictLblSpltWin_MouseMove(2, 1, 0, 0, 30);
    view.pictLblSpltWin_MouseUp(2, 1, 0, 0, 30);
    EXPECT_EQ(s.g_lngSectionHeight[0], 2880 + 30);
    EXPECT_EQ(s.g_lngSectionHeight[2], 4320);
    // The first shown section's strip has nothing above it.
    engine.clearCalls();
    view.pictLblSpltWin_MouseDown(0, 1, 0, 0, 0);
    view.pictLblSpltWin_MouseUp(0, 1, 0, 0, 0);
    EXPECT_TRUE(engine.calls().empty());
    // No drag begins, so the release finds nothing to send.
    EXPECT_FALSE(view.dragging());
}

TEST_F(SectionViewTest, ARefusedPageChangeKeepsTheNewRowAndPushesNothing) {
    showSections(3, 2);
    view.imgSplt_MouseDown(1, 1, 0, 0, 0);
    view.imgSplt_MouseMove(1, 1, 0, 0, 150);
    engine.clearCalls();
    labelHeightsPushed.clear();
    changes.clear();
    // Scripted after the press and the move, so that the refusal meets the page change made by the
    // release.
    engine.scriptResult("zevPageChange", -2);
    view.imgSplt_MouseUp(1, 1, 0, 0, 150);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("改ページに失敗しました。 -2"));
    EXPECT_TRUE(labelHeightsPushed.empty());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(pushes(), std::vector<std::string>{"zevPageChange 2"});
    // The view keeps the dragged height, 1440 + 150 = 1590, and places the row below at 5160,
    // while the engine was sent nothing.
    EXPECT_EQ(view.row(2).top, 2880 + 1590 + 2 * 345);
}

}  // namespace
