// The field panel and the field renaming in the joined main window on the real engine, offscreen:
// an opened form's fields and a new field appear in spsField and ComboFieldName; a name typed into
// a name cell reaches the engine, the saved form and the runtime; the name row's leave commits once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "designer/core/panels/property_rows.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "python_cp932.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

constexpr std::array<std::int32_t, 4> kFieldBox{1440, 1440, 4320, 400};
// Up to 16 characters of text.
const QString kTextFormat = QString(16, QLatin1Char('&'));

class FieldPanelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.DispPage = s.DispField = s.DispProp = 1;
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngDrawExtent = {11906, 16838};
        // TEXT1, saved and opened as the user would.
        putField(QStringLiteral("TEXT1"), 1, kFieldBox);
        form = testRoot() + QStringLiteral("/field_panel_window.tfm");
        ASSERT_EQ(engine.formFileWrite(form), 0);
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->openForm(form));
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }
    void putField(const QString& name, std::int32_t fieldNo, std::array<std::int32_t, 4> box) {
        s.g_lngSelX = box;
        s.g_lngFieldNo = fieldNo;
        s.g_intFieldKind = 1;
        DataInfo r{};
        GetDataInfo(s, r);
        ASSERT_EQ(engine.dataPut(r, s.g_udtEffectInfo, name + QLatin1Char('\t') + kTextFormat + QStringLiteral("\t\t\t0")), 0);
    }
    // What the selection reader leaves for the data field: its box, number and items.
    void readField(std::int32_t fieldNo) {
        s.g_lngSelX = kFieldBox;
        s.g_lngFieldNo = fieldNo;
        s.g_intFieldKind = 1;
        s.g_strObjectString = kTextFormat;
        s.g_strCalcExpression = s.g_strQuery = QString();
        s.g_strKeywordFlag = QStringLiteral("0");
    }
    QTableWidget& table() { return *window->sidePanels().fieldPanel().spread(); }
    QComboBox& names() { return *window->sidePanels().propertyPanel().fieldNames(); }
    QLineEdit* nameRow() {
        return qobject_cast<QLineEdit*>(window->sidePanels().propertyPanel().rowValue(RowKind::Text, 0));
    }
    QStringList listed() {
        QStringList rows;
        for (int r = 0; r < table().rowCount(); ++r)
            rows << QString::number(table().item(r, 0)->data(Qt::UserRole).toInt()) + QLatin1Char(' ') + table().item(r, 1)->text();
        return rows;
    }
    QStringList comboItems() {
        QStringList items;
        for (int i = 0; i < names().count(); ++i) items << names().itemText(i);
        return items;
    }
    QStringList engineNames() { return engine.fieldNamesSorted().value_or(QStringList{QStringLiteral("?")}); }

    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    QString form;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace

TEST_F(FieldPanelWindow, ANewFieldIsListedAndANameCellRenameReachesTheSavedForm) {
    EXPECT_EQ(listed(), QStringList{QStringLiteral("1 TEXT1")});
    EXPECT_EQ(comboItems(), QStringList{QStringLiteral("TEXT1")});
    EXPECT_EQ(table().rowHeight(0), 20);

    // A field made on the canvas is appended to the drop-down and listed at the next refresh.
    putField(QStringLiteral("TEXT2"), 2, {1440, 4320, 2880, 400});
    s.g_strFieldName = QStringLiteral("TEXT2");
    window->panelServices().StoreLastFieldName(20);
    static_cast<ui::WindowPanelServices&>(window->panelServices()).AddFieldNameItem(QStringLiteral("TEXT2"));
    window->panelServices().RefreshFieldList();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1 TEXT1"), QStringLiteral("1 TEXT2")}));
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("TEXT1"), QStringLiteral("TEXT2")}));
    EXPECT_EQ(names().currentIndex(), -1) << "appending selects nothing";
    EXPECT_EQ(s.g_strLastFieldNames[20], QStringLiteral("TEXT2"));

    // A click on TEXT1's name cell selects it.
    readField(1);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, table().visualItemRect(table().item(0, 1)).center());
    EXPECT_EQ(s.g_lngEditState, 205);
    EXPECT_EQ(s.g_strFieldName, QStringLiteral("TEXT1"));
    EXPECT_EQ(names().currentText(), QStringLiteral("TEXT1"));
    EXPECT_TRUE(table().isEnabled());

    // Its name cell edits with the toolbar off; Enter stores the name.
    table().editItem(table().item(0, 1));
    auto* editor = qobject_cast<QLineEdit*>(table().indexWidget(table().model()->index(0, 1)));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(tools.controlEnabled());
    EXPECT_EQ(s.g_intSpreadNameEdit, -1);
    editor->setText(QStringLiteral("顧客名"));
    s.g_lngModified = 0;
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate closes its editor from the event loop
    EXPECT_TRUE(tools.controlEnabled());
    EXPECT_EQ(s.g_intSpreadNameEdit, 0);
    EXPECT_EQ(engineNames(), (QStringList{QStringLiteral("顧客名"), QStringLiteral("TEXT2")}));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1 顧客名"), QStringLiteral("1 TEXT2")}));
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("顧客名"), QStringLiteral("TEXT2")}));
    EXPECT_EQ(names().currentText(), QStringLiteral("顧客名"));
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_TRUE(ports.messages.shown.empty());

    // A duplicate typed into the cell is refused and the cell shows the name again.
    table().editItem(table().item(0, 1));
    editor = qobject_cast<QLineEdit*>(table().indexWidget(table().model()->index(0, 1)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("TEXT2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate closes its editor from the event loop
    ASSERT_EQ(ports.messages.shown.size(), 1u);
    EXPECT_EQ(ports.messages.shown[0].text, QStringLiteral("ﾌｨｰﾙﾄﾞ名称が重複しています。"));
    EXPECT_EQ(table().item(0, 1)->text(), QStringLiteral("顧客名"));
    EXPECT_EQ(table().currentRow(), 0);
    EXPECT_EQ(engineNames(), (QStringList{QStringLiteral("顧客名"), QStringLiteral("TEXT2")}));
    s.g_intNameRefused = 0;

    // Saved and printed: the runtime fills the field by its new name and knows the old one no more.
    const QString saved = testRoot() + QStringLiteral("/field_panel_renamed.tfm");
    ASSERT_EQ(engine.formFileWrite(saved), 0);
    const QByteArray file = [&] {
        QFile f(saved);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(file.contains(pythonCp932(QStringLiteral("顧客名\t"))));
#ifdef RPT_RPTC_PATH
    const std::string pdf = testRootStd() + "/field_panel_renamed.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, saved.toStdString(), pdf, testRootStd(),
                                                              {{{"顧客名", "株式会社テスト"}}});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const QString text = QString::fromStdString(print_road::pdfText(pdf, 1));
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("株式会社テスト"))) << text.toStdString();
    const print_road::Printed old =
        print_road::printForm(RPT_RPTC_PATH, saved.toStdString(), pdf, testRootStd(), {{{"TEXT1", "x"}}});
    EXPECT_EQ(old.error, "tbSetFieldText TEXT1 -70");
#endif
}

// The name row commits when it loses the keyboard; the canvas press and the toolbar command that
// follow find nothing pending.
TEST_F(FieldPanelWindow, TheNameRowsLeaveCommitsOnce) {
    readField(1);
    names().setCurrentIndex(0);
    ASSERT_EQ(s.g_lngEditState, 205);
    QLineEdit* row = nameRow();
    ASSERT_NE(row, nullptr);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(row, &in);
    EXPECT_EQ(s.g_intTextRowFocus, -1);
    row->setText(QStringLiteral("  NEWNAME "));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(row, &out);
    EXPECT_EQ(s.g_intTextRowFocus, 0);
    EXPECT_EQ(s.g_intTextRowEdit, -1);
    EXPECT_EQ(engineNames(), QStringList{QStringLiteral("NEWNAME")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("1 NEWNAME")});
    EXPECT_EQ(names().currentText(), QStringLiteral("NEWNAME")) << "the name box at the panel's top";

    // Whatever the row shows now is no pending entry: the press and the command store nothing.
    row->setText(QStringLiteral("LATER"));
    QTest::mouseClick(window->canvasArea().drawingSurface(), Qt::LeftButton, {}, QPoint(5, 5));
    tools.userClick(QStringLiteral("ID_Rect"));
    EXPECT_EQ(engineNames(), QStringList{QStringLiteral("NEWNAME")});
    EXPECT_EQ(s.g_lngEditState, 150) << "the command ran";

    // A name typed and left pending is committed by the toolbar command before it runs.
    readField(1);
    names().setCurrentIndex(-1);
    names().setCurrentIndex(0);
    ASSERT_EQ(s.g_lngEditState, 205);
    QApplication::sendEvent(row, &in);
    row->setText(QStringLiteral("BYCOMMAND"));
    tools.userClick(QStringLiteral("ID_Rect"));
    EXPECT_EQ(engineNames(), QStringList{QStringLiteral("BYCOMMAND")});
    EXPECT_EQ(s.g_intTextRowFocus, 0);
}
