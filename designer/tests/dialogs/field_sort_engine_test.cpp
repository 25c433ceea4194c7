// The field-order dialog on the real engine: the order dragged in the dialog and sent by OK is the
// order the engine lists the page's fields in afterwards.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/field_names.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

class FieldOrderThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, but TearDown still runs and calls
        // release().
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
    }
    void TearDown() override { engine.release(); }

    // A data field on its own row; a calculation makes it a calculated field.
    void putField(const QString& name, const QString& calculation = QString()) {
        s.g_intFieldKind = 1;
        // The second value grows by 600 with each call, 1440, 2040, 2640 and so on, so no two
        // fields of a test are put in the same place.
        s.g_lngSelX = {1440, 1440 + 600 * rows++, 2880, 400};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(s, r), AttributeResult::Ok);
        // The calculation has its own place between the tabs. Left empty it still keeps the tab
        // count, so the 0 stays in the same position for both kinds of field.
        ASSERT_EQ(engine.dataPut(r, s.g_udtEffectInfo, name + QStringLiteral("\t\t") + calculation + "\t\t0\t"), 0);
    }
    // A failed read becomes a list holding "failed", so the comparison in the test reports it
    // instead of the test reading an empty optional.
    QStringList engineOrder() { return engine.fieldNamesSorted().value_or(QStringList{"failed"}); }
    // Opens the dialog as the Form menu does, runs the steps in it, presses OK.
    void orderInDialog(const std::function<void(ui::FieldSortView&)>& steps) {
        // Fills the order that the dialog lists, so it has to come before load().
        fields.ChangeFieldOrder(0);
        ui::FieldSortView view(s, {fields, ports.messages, nullptr, &fakes.panels}, ports.screen, nullptr);
        view.load();
        view.show();
        steps(view);
        view.findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    }
    // Press and release alone make the drag, with no move between them. The events go to the
    // viewport because visualItemRect gives its coordinates.
    static void drag(ui::FieldSortView& view, int from, int to) {
        QListWidget* list = view.list();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(from)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(to)).center());
    }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    FakeNeighbours fakes;
    // Declared after the members it is built from, because members are initialised in the order of
    // their declaration.
    FieldNames fields{s, engine, ports.ports(), fakes.neighbours()};
    int rows = 0;
};

}  // namespace

TEST_F(FieldOrderThroughEngine, DraggedOrdersAreTheEnginesOrder) {
    for (const char* name : {"F1", "F2", "F3", "F4"}) putField(QString::fromLatin1(name));
    orderInDialog([](ui::FieldSortView& view) { drag(view, 0, 2); });
    EXPECT_EQ(engineOrder(), (QStringList{"F2", "F3", "F1", "F4"}));
    EXPECT_EQ(s.g_lngModified, 1);
    // Starts from the order the first run left in the engine, F2 F3 F1 F4. Taking F4 out of row 3
    // and putting it in at row 1 gives F2 F4 F3 F1.
    orderInDialog([](ui::FieldSortView& view) { drag(view, 3, 1); });
    EXPECT_EQ(engineOrder(), (QStringList{"F2", "F4", "F3", "F1"}));
}

TEST_F(FieldOrderThroughEngine, ACalculatedFieldWithAFullLengthNameIsRenumberedToo) {
    // The last letter differs from the others so that a name cut by one byte can be told from the
    // whole one.
    const QString longName = QString(29, QLatin1Char('N')) + QLatin1Char('Z');  // 30 bytes
    putField(QStringLiteral("F1"));
    putField(QStringLiteral("F2"));
    putField(longName, QStringLiteral("1+1"));
    orderInDialog([](ui::FieldSortView& view) {
        EXPECT_TRUE(view.list()->item(2)->text().startsWith(QStringLiteral("*NNN")));
        drag(view, 2, 0);
    });
    // With the mark in front, this list has room for just 29 letters of the name and the Z is
    // lost. The whole name is therefore checked through kindedFieldNames, and its place at index 0
    // shows that the renumbering found the field.
    EXPECT_EQ(engineOrder().first(), QLatin1Char('*') + longName.left(29));
    const auto whole = engine.kindedFieldNames();
    ASSERT_TRUE(whole.has_value());
    ASSERT_EQ(whole->size(), 3);
    EXPECT_EQ(TrimAnsiBlanks((*whole)[0].name), longName.toLatin1());
}

TEST_F(FieldOrderThroughEngine, AnEmptyPageSaysSoAndOpensNothing) {
    fakes.log.calls.clear();
    fields.ChangeFieldOrder(1);
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("ﾌｨｰﾙﾄﾞがありません"));
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}
