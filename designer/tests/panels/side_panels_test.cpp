// The page and field panels offscreen: the page tree's clicks and double clicks in each mode, the
// pictures of shown and hidden sections, the panels' layout for their heights, and the titles as
// the keyboard moves between the panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "designer/core/document/page_scroller.h"
#include "designer/core/panels/page_tree_model.h"
#include "designer/core/shell/exit_sequence.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/page_views.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/side_panels.h"
#include "designer/ui/panels/twips_geometry.h"
#include "designer/ui/shell/ini_settings.h"
#include "designer/ui/shell/main_window.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// A shown page panel over three pages, with a scroller that answers a page change as the program
// would. A click travels from the tree to the scroller, whose handler records the page and moves
// the key and the selection along. The panel is declared last because it is built from the other
// members and must be destroyed before them.
class PagePanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        state.DispPage = 1;
        state.g_strPageKey = QStringLiteral("K1");
        // The third page has a key of 32 bytes, while the handler below will put the short K3 into
        // the state for the same page. That lets a test tell the two sources apart.
        model.setPages(QStringLiteral("請求書"), {{"K1"}, {"K2"}, {QByteArray(32, 'k')}});
        model.selectKey(QStringLiteral("P1"));
        scroller.setMaximum(3);
        scroller.setEnabled(true);
        // The handler is set after the range and the enabling, so those two steps cannot leave
        // entries in the list of changes.
        scroller.setChangeHandler([this] {
            // As the page change does: the key of the new page and its node.
            changes.push_back(scroller.value());
            state.g_strPageKey = QStringLiteral("K%1").arg(scroller.value());
            model.selectKey(QStringLiteral("P%1").arg(scroller.value()));
        });
        panel.resize(200, 300);
        panel.show();
        // A failed assertion in SetUp makes the test body be skipped, so no clicks are sent to a
        // window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // R is the root, and P with a number is the child one row lower than that number: P3 gives 3 -
    // 1 = row 2.
    QModelIndex node(const QString& key) const {
        PageTreeView* tree = panel.tree();
        if (key == QLatin1String("R")) return tree->model()->index(0, 0);
        return tree->model()->index(key.mid(1).toInt() - 1, 0, tree->model()->index(0, 0));
    }
    // The point is in viewport coordinates, as visualRect returns them, so the mouse events below
    // go to the viewport and not to the tree itself.
    QPoint at(const QString& key) const { return panel.tree()->visualRect(node(key)).center(); }
    void click(const QString& key) { QTest::mouseClick(panel.tree()->viewport(), Qt::LeftButton, {}, at(key)); }
    // A user's double click starts with a plain click. Sending that first lets the page change
    // happen before the double click asks for the key dialog.
    void doubleClick(const QString& key) {
        click(key);
        QTest::mouseDClick(panel.tree()->viewport(), Qt::LeftButton, {}, at(key));
    }

    DesignerState state;
    FakeScreen screen;
    FakeNeighbours fakes;
    PageTreeModel model;
    PageScroller scroller;
    std::vector<std::int32_t> changes;
    PanelTitles titles{state};
    PagePanel panel{state, screen, model, scroller, &fakes.textDialogs, titles};
};

}  // namespace

// The root is not a page, so neither a click nor a double click on it reaches the scroller or the
// dialog.
TEST_F(PagePanelFixture, AClickChangesThePageAndADoubleClickEditsItsKey) {
    click(QStringLiteral("R"));
    doubleClick(QStringLiteral("R"));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(fakes.log.calls.isEmpty());

    click(QStringLiteral("P2"));
    EXPECT_EQ(changes, std::vector<std::int32_t>{2});
    click(QStringLiteral("P2"));  // the current page: nothing
    EXPECT_EQ(changes, std::vector<std::int32_t>{2});
    doubleClick(QStringLiteral("P3"));
    EXPECT_EQ(changes, (std::vector<std::int32_t>{2, 3}));
    // The dialog gets K3, the key the page change left in the state, and not the 32 letters the
    // tree shows for that page. This holds because the click has already changed the page when the
    // dialog opens. There is a single call, so the plain clicks before it opened nothing.
    EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("showPageKeyForm(K3)")});
    // A key of 32 bytes is shown whole.
    EXPECT_EQ(node(QStringLiteral("P3")).data().toString(), QString(32, u'k'));
}

TEST_F(PagePanelFixture, ReadOnlyAndReportPrintFormsOpenNoKeyDialog) {
    state.g_lngReadOnly = 1;
    doubleClick(QStringLiteral("P2"));
    EXPECT_EQ(changes, std::vector<std::int32_t>{2});  // the click still changes the page
    // Read-only is taken back first, so that the second half shows the report-print mode blocking
    // the dialog by itself.
    state.g_lngReadOnly = 0;
    state.g_lngReportPrintMode = 1;
    doubleClick(QStringLiteral("P3"));
    EXPECT_EQ(changes, (std::vector<std::int32_t>{2, 3}));
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}

TEST_F(PagePanelFixture, ShownAndHiddenSectionsCarryDifferentPictures) {
    // This replaces the three pages of the fixture: P1 now carries the plain page pictures and P2
    // those of a shown section.
    model.setPages(QStringLiteral("S"), {{"A", PageTreeModel::kPageImage, PageTreeModel::kPageSelectedImage},
                                         {"B", PageTreeModel::kShownSectionImage, PageTreeModel::kShownSectionSelectedImage}});
    // Icons have no comparison of their own, so they are drawn at 16 pixels and compared as
    // images. The mode picks the normal or the selected picture.
    const auto picture = [&](const QString& key, QIcon::Mode mode) {
        return qvariant_cast<QIcon>(node(key).data(Qt::DecorationRole)).pixmap(16, mode).toImage();
    };
    EXPECT_NE(picture("P1", QIcon::Normal), picture("P2", QIcon::Normal));
    EXPECT_NE(picture("P1", QIcon::Selected), picture("P2", QIcon::Selected));
    EXPECT_NE(picture("P2", QIcon::Normal), picture("P2", QIcon::Selected));
    const QIcon root = qvariant_cast<QIcon>(node("R").data(Qt::DecorationRole));
    // Item views draw an open node with the On state of its icon and a closed one with Off, so the
    // root needs two different pictures.
    EXPECT_NE(root.pixmap(16, QIcon::Normal, QIcon::Off).toImage(), root.pixmap(16, QIcon::Normal, QIcon::On).toImage());
}

// Sizes are in pixels here and in twips in the expectations, at 15 twips a pixel. A panel too low
// for its contents still lays out the title and the button but leaves the tree as it was, and a
// panel whose flag is 0 lays out nothing.
TEST_F(PagePanelFixture, LowPanelsKeepTheirContentsAndHiddenOnesDoNoLayout) {
    panel.resize(200, 300);  // 3000 x 4500 twips
    EXPECT_EQ(twipsOf(*panel.tree(), 15), (WindowRect{15, 315, 3000, 4500 - 315}));
    EXPECT_EQ(twipsOf(*panel.closeButton(), 15), (WindowRect{3000 - 240 - 15, 15, 240, 210}));
    // 33 pixels are 495 twips, just under the 500 the tree needs. The new width of 220 pixels
    // shows in the title as 3300, while the tree keeps its old 3000.
    panel.resize(220, 33);  // 495 twips high: title and button only
    EXPECT_EQ(twipsOf(*panel.tree(), 15), (WindowRect{15, 315, 3000, 4500 - 315}));
    EXPECT_EQ(twipsOf(*panel.title(), 15).width, 3300);
    state.DispPage = 0;
    // The panel is now 1500 twips wide, yet the title stays at 3300, because with DispPage at 0
    // the resize is ignored.
    panel.resize(100, 300);
    EXPECT_EQ(twipsOf(*panel.title(), 15).width, 3300);

    FieldPanel field(state, screen, titles);
    int refreshes = 0;
    field.setRefreshHandler([&] { ++refreshes; });
    // The flag is set before the panel is resized and shown, since a panel counted as hidden does
    // no layout.
    state.DispField = 1;
    field.resize(200, 300);
    field.show();
    EXPECT_EQ(twipsOf(*field.spread(), 15), (WindowRect{15, 315, 2970, 4500 - 315 - 30}));
    // The list's width less the first column and 45 twips, brought back to pixels. The first
    // column is read from the widget because its width is not fixed by this test.
    EXPECT_EQ(field.spread()->columnWidth(1), (2970 - field.spread()->columnWidth(0) * 15 - 45) / 15);
    EXPECT_EQ(refreshes, 1);
    // 30 pixels are 450 twips, too low for the list. It keeps its height, and the refresh handler
    // does not run a second time.
    field.resize(200, 30);
    EXPECT_EQ(twipsOf(*field.spread(), 15).height, 4500 - 315 - 30);
    EXPECT_EQ(refreshes, 1);
}

// One PanelTitles object is shared by the three panels, which is how an event in one panel can
// clear the title of another. The panels are not shown: the focus events are sent straight to the
// widgets, so the result does not depend on which window is active.
TEST(PanelTitles, TheTitleOfThePanelWithTheKeyboardIsHighlighted) {
    DesignerState state;
    FakeScreen screen;
    PageTreeModel model;
    PageScroller scroller;
    PanelTitles titles(state);
    PagePanel page(state, screen, model, scroller, nullptr, titles);
    FieldPanel field(state, screen, titles);
    PropertyPanel prop(state, screen, {});
    // The page and field panels take the titles in their constructors, while the property panel is
    // joined to them afterwards.
    prop.attachTitles(titles);
    const auto focus = [](QWidget* w, bool in) {
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(w, &event);
    };
    using T = PanelTitle;
    // The three flags are the titles expected to be lit after the step. The steps build on each
    // other, so their order matters.
    struct Step {
        std::function<void()> event;
        bool page, field, prop;
    };
    // In the second step both titles are lit, because the list's gain of focus leaves the page
    // title to the tree's own loss in the third. The page panel's close button counts as part of
    // that panel: it lights the page title and clears the field title, but the property title
    // stays lit beside it. In the last step read-only keeps the property title dark.
    const Step steps[] = {
        {[&] { focus(page.tree(), true); }, true, false, false},
        {[&] { focus(field.spread(), true); }, true, true, false},
        {[&] { focus(page.tree(), false); }, false, true, false},
        {[&] { focus(prop.fieldNames(), true); }, false, false, true},
        {[&] { focus(page.closeButton(), true); }, true, false, true},
        {[&] { focus(page.closeButton(), false); focus(prop.fieldNames(), false); }, false, false, false},
        {[&] { Q_EMIT field.spread()->cellClicked(0, 1); }, false, true, false},
        {[&] { focus(field.spread(), false); }, false, false, false},
        {[&] { state.g_lngReadOnly = 1; focus(prop.fieldNames(), true); }, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].event();
        EXPECT_EQ(titles.highlighted(T::Page), steps[i].page) << i;
        EXPECT_EQ(titles.highlighted(T::Field), steps[i].field) << i;
        EXPECT_EQ(titles.highlighted(T::Property), steps[i].prop) << i;
    }
    // The field title is not highlighted after the last step, so these are the colour roles of an
    // unlit title.
    EXPECT_EQ(field.title()->foregroundRole(), QPalette::HighlightedText);
    EXPECT_EQ(field.title()->backgroundRole(), QPalette::Dark);
}

// The main window's close buttons: the field panel's leaves DispField=0 in the settings file
// after the exit, read back with Python's configparser; the page panel's unchecks both its tools.
TEST(SidePanelWindow, ClosedPanelsStayClosedInTheSettingsFile) {
    FakeEngineApi engine;
    engine.create();
    DesignerState state;
    // The flags and the tool checks further down are both set, as if the three panels had been
    // opened by the user.
    state.DispPage = state.DispField = state.DispProp = 1;
    state.g_strWorkDirectory = testRoot() + QStringLiteral("/panels_work");
    FakePorts fakes;
    const QString path = testRoot() + QStringLiteral("/panels/TamberReportRev20.ini");
    IniSettings settings(path);
    Ports ports = fakes.ports();
    // The real settings file takes the place of the fake one, so the exit writes something another
    // program can read.
    ports.settings = &settings;
    ToolRegistry tools;
    for (const char* id : {"ID_DispPage", "ID_DispSection", "ID_DispField", "ID_DispProp"}) tools.setState(QLatin1String(id), 1);
    {
        ui::MainWindow window(engine, state, ports, tools);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        SidePanelColumn& column = window.sidePanels();
        ASSERT_TRUE(column.fieldPanel().isVisible());
        QTest::mouseClick(column.fieldPanel().closeButton(), Qt::LeftButton);
        EXPECT_FALSE(column.fieldPanel().isVisible());
        // The click has to go all the way from the button to the tool check. The page tool and the
        // other two panels must not be touched by it.
        EXPECT_EQ(tools.tool("ID_DispField").state, 0);
        EXPECT_EQ(tools.tool("ID_DispPage").state, 1);
        EXPECT_TRUE(column.pagePanel().isVisible());
        EXPECT_TRUE(column.propertyPanel().isVisible());
        QTest::mouseClick(column.pagePanel().closeButton(), Qt::LeftButton);
        EXPECT_FALSE(column.pagePanel().isVisible());
        EXPECT_EQ(tools.tool("ID_DispPage").state, 0);
        EXPECT_EQ(tools.tool("ID_DispSection").state, 0);
        EXPECT_EQ(tools.tool("ID_DispProp").state, 1);
    }
    // The window is already destroyed here, so the exit works from the state and the registry
    // alone, and the flags in the state have to carry the closed panels.
    ExitServices exit;
    exit.engine = &engine;
    exit.settings = SettingsServices{&settings, nullptr, &fakes.messages, &fakes.printer, &fakes.screen, nullptr, &tools};
    std::int32_t cancel = 0;
    FormUnload(state, exit, cancel);
    // A cancel still at 0 means the exit went through; otherwise the file read below would prove
    // nothing.
    ASSERT_EQ(cancel, 0);
    // The optionxform setting keeps the letter case of the keys, which configparser would
    // otherwise turn to lower case. The keys are looked up in every section, so the check does not
    // depend on the section's name.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); "
        "print(*[c[s][k] for k in ('DispField', 'DispPage', 'DispProp') for s in c.sections() if k in c[s]])\" '" +
        path.toStdString() + "'");
    // Field and page were closed, and the property panel was left open, so its 1 has to survive
    // the exit.
    EXPECT_EQ(out, "0 0 1\n");
}

TEST(FieldPanelList, TheRefreshMarksTheCurrentFieldOrNone) {
    DesignerState state;
    FakeScreen screen;
    PanelTitles titles(state);
    FieldPanel field(state, screen, titles);
    QTableWidget& spread = *field.spread();
    // The names stand in column 1, the column that markField makes current. The table widget takes
    // ownership of the items.
    spread.setRowCount(2);
    spread.setItem(0, 1, new QTableWidgetItem(QStringLiteral("NAME")));
    spread.setItem(1, 1, new QTableWidgetItem(QStringLiteral("AMOUNT")));
    // The property panel does not know the field list. It reports the current field through this
    // hook, which is the only link between the two panels here.
    PropertyPanel prop(state, screen, PropertyPanelHooks{[&](const QString& name) { field.markField(name); }, {}});
    prop.LoadPropertyRows();
    prop.InitPropertyPanel();
    prop.fieldNames()->addItems({"NAME", "AMOUNT"});
    state.g_strFieldName = QStringLiteral("AMOUNT");
    state.g_lngEditState = 205;
    // The refresh calls the hook with AMOUNT, which stands in the second row, so row 1 becomes
    // current.
    prop.g_subSetParamWindow();
    EXPECT_EQ(spread.currentRow(), 1);
    EXPECT_EQ(spread.currentColumn(), 1);
    field.markField(QStringLiteral("OTHER"));  // not in the list: unchanged
    EXPECT_EQ(spread.currentRow(), 1);
    state.g_lngEditState = 155;  // a box: no field marked
    prop.g_subSetParamWindow();
    // With no field to mark, both the list and the combo box lose their current entry. The old
    // mark on AMOUNT must not remain.
    EXPECT_EQ(spread.currentRow(), -1);
    EXPECT_EQ(prop.fieldNames()->currentIndex(), -1);
    // The refresh changes the combo box from code, so the suppress counter has to come back to
    // zero afterwards for the user's own choices to count.
    EXPECT_EQ(state.g_intComboSuppress, 0);
}

// Report printing empties the page tree; form design fills it again.
TEST(SidePanelWindow, ReportPrintingEmptiesThePageTree) {
    // Both the switch to report printing and a later rebuild of the page list must leave the tree
    // without even its root.
    FakeEngineApi engine;
    engine.create();
    DesignerState state;
    state.DispPage = 1;
    state.g_lngCurPage = state.g_lngPageCount = 1;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.pages().SetPageList();
    // The reference is kept across the mode change, so the later row counts are read from this
    // same model.
    QAbstractItemModel& tree = *window.sidePanels().pagePanel().tree()->model();
    ASSERT_EQ(tree.rowCount(), 1);
    // One root and, for the single page, one child below it.
    EXPECT_EQ(tree.rowCount(tree.index(0, 0)), 1);

    state.g_strCurrentFile = QStringLiteral("/forms/saved.tfm");
    tools.setState(QStringLiteral("ID_DispFormCreate"), 1);
    window.toolbar().action(QStringLiteral("ID_DispFormPrint"))->trigger();
    // The mode itself is asserted first, since an empty tree would mean little if the tool had not
    // switched.
    ASSERT_EQ(state.g_lngReportPrintMode, 1);
    EXPECT_EQ(tree.rowCount(), 0);
    window.pages().SetPageList();  // nothing is built in report-print mode
    EXPECT_EQ(tree.rowCount(), 0);
    // A double click on the empty tree does nothing.
    QTest::mouseDClick(window.sidePanels().pagePanel().tree()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(fakes.messages.shown.empty());
}
