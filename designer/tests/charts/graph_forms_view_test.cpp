// The chart dialog and its data grid as widgets, offscreen: what the user does through the controls
// reaches the model, ｷｬﾝｾﾙ leaves the chart and the engine alone, and the grid's 更新 applies the
// typed values while the chart dialog stays open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "designer/core/common/ansi_text.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/charts/graph_forms.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Works the chart dialog through its own widgets over a fake engine, then compares the designer
// state, the chart string and the recorded calls. The dialog and the test share one state object,
// so an edit shows there as soon as it is made. The dialog is built while the members are
// initialised, before the constructor body stores the sample chart, so a test has to call load()
// before it looks at a control. The services point at the engine, messages and panels, which
// therefore stand ahead of the dialog in the member order.
struct ChartDialog {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeEngineApi engine;
    RecordingMessages messages;
    GraphFormView view{s, services(), nullptr, nullptr};

    ChartDialog() {
        GraphAttributes a;
        // The count is set first because the resizer sizes the series arrays from it. They hold
        // one entry more than the count, hence three names for two series.
        a.g_lngSeriesCount = 2;
        ResizeGraphSeries(a);
        a.g_strSeriesName = {QStringLiteral("売上"), QStringLiteral("原価"), QString()};
        a.g_lngItemCount = 3;
        ResizeGraphItems(a);
        a.g_strItemName = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QString()};
        // Values lie series by series: 1, 2, 3 belong to the first series and 4, 5, 6 to the
        // second. The last 0 is the spare entry.
        a.g_lngGraphData = {1, 2, 3, 4, 5, 6, 0};
        s.g_lngBigFixed = 1;
        s.g_strGraphInfo = GraphInfoToString(a, {QString(), 1, QString()}).value();
        s.g_lngGraphAttr = a;
    }
    GraphFormServices services() {
        GraphFormServices g;
        g.engine = &engine;
        g.messages = &messages;
        g.panels = &panels;
        g.makeNewFieldName = [](std::int32_t) { return QStringLiteral("GRAPH1"); };
        g.isFieldNameListed = [](const QString&) { return false; };
        g.addFieldNameItem = [](const QString&) {};
        return g;
    }
    template <typename T>
    T* find(const QString& name) const {
        // A missing widget is recorded as a failure but null still comes back, so a test that
        // keeps the pointer asserts it before use.
        T* w = view.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

TEST(GraphFormView, ChangesThenCancelLeaveTheChartAndTheEngineAlone) {
    ChartDialog d;
    const QString stored = d.s.g_strGraphInfo;
    ASSERT_TRUE(d.view.load());
    auto* seriesName = d.find<QLineEdit>(QStringLiteral("TextKeiretuName"));
    ASSERT_TRUE(seriesName);
    EXPECT_EQ(seriesName->text(), QStringLiteral("売上"));
    d.view.show();
    QTest::keyClicks(seriesName, QStringLiteral("X"));
    // The keystroke is already in the shared attributes, so cancelling has to put them back and
    // not merely close the window.
    EXPECT_EQ(d.s.g_lngGraphAttr.g_strSeriesName[0], QStringLiteral("売上X"));
    d.find<QScrollBar>(QStringLiteral("HScrollKoumoku"))->setValue(1);
    EXPECT_EQ(d.find<QLabel>(QStringLiteral("LabelKoumoku"))->text(), QStringLiteral("1"));
    d.find<QScrollBar>(QStringLiteral("HScrollKeiretu"))->setValue(4);
    EXPECT_EQ(d.find<QScrollBar>(QStringLiteral("HScrollKeiretuNo"))->maximum(), 4);
    d.find<QLineEdit>(QStringLiteral("TextSuuchiMax0"))->setText(QStringLiteral("500"));

    d.find<QPushButton>(QStringLiteral("CommandCancel"))->click();
    EXPECT_FALSE(d.view.isVisible());
    EXPECT_TRUE(d.engine.calls().empty());
    EXPECT_EQ(d.s.g_strGraphInfo, stored);
    // Rewriting the attributes checks the restored fields themselves; the stored string alone
    // could match while they still held the edits.
    EXPECT_EQ(GraphInfoToString(d.s.g_lngGraphAttr, {QString(), 1, QString()}), stored);
    EXPECT_TRUE(d.log.calls.isEmpty());
}

TEST(GraphFormView, TheDataGridUpdatesTheChartWhileTheDialogStaysOpen) {
    ChartDialog d;
    ASSERT_TRUE(d.view.load());
    d.view.show();
    auto* data = d.find<QPushButton>(QStringLiteral("CommandData"));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->isEnabled());
    // The grid is modal: it is worked on once it shows, then closed.
    QTimer::singleShot(0, &d.view, [&d] {
        GraphDataView* grid = d.view.dataView();
        QTableWidget* table = grid->grid();
        EXPECT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->columnCount(), 3);
        EXPECT_EQ(table->verticalHeaderItem(1)->text(), QStringLiteral("原価"));
        EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("3月"));
        // Row 1, column 0 is index 1 * 3 + 0 = 3 of the data, which holds 4.
        EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("4"));
        table->item(0, 0)->setText(QStringLiteral("2.5"));
        table->item(1, 2)->setText(QStringLiteral("1e3"));
        grid->findChild<QPushButton*>(QStringLiteral("CommandUpdate"))->click();
        EXPECT_TRUE(grid->isVisible());
        table->item(0, 1)->setText(QStringLiteral("77"));  // typed after the update, then closed
        grid->findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    });
    // The click returns once the grid has closed, so the timer must be queued beforehand; it fires
    // inside the grid's own event loop.
    data->click();
    EXPECT_FALSE(d.view.dataView()->isVisible());
    EXPECT_TRUE(d.view.isVisible());
    ASSERT_EQ(d.engine.calls().size(), 1u);
    EXPECT_EQ(d.engine.calls()[0].name, "zevBigChangeInfo2");
    // 2.5 is stored as the whole number 2 and 1e3 as 1000. Index 1 still holds 2, since the 77 was
    // typed after the update and closing does not apply it.
    EXPECT_EQ(d.s.g_lngGraphAttr.g_lngGraphData, (std::vector<std::int32_t>{2, 2, 3, 4, 5, 1000, 0}));
    // The string runs item by item, so the pairs are 2 and 4, 2 and 5, 3 and 1000.
    EXPECT_TRUE(d.s.g_strGraphInfo.endsWith(QStringLiteral("\t2\t4\t2\t5\t3\t1000\t")));
}

}  // namespace
