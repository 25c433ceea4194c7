// The paper's road through the main window: the form information dialog opened from its menu tools,
// the paper menu, saved and printed by the runtime, which reports the page and label values the
// designer set.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/form_info_form.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"
#include "typed_keys.h"
#include "widget_lookup.h"

using namespace rpt::designer;

namespace {

class PaperRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testRoot() + QStringLiteral("/paper_road");
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
        InitGlobalDefaults(s, {});
        ResetV7Attributes(s);
        s.g_strWorkDirectory = dir;
        for (QString& f : s.g_strWorkFiles) f = MakeWorkFileName(dir, kDefaultWorkFileBase);
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = s.g_strWorkFiles[0];
        global.tempFile = s.g_strWorkFiles[1];
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        ASSERT_EQ(engine.putFormInfo(a4FormInfo(QStringLiteral("P1"))), 0);
        s.g_lngStaticForm = 1;
        s.g_lngZoom = 100;
        s.g_lngScaleIndex = 5;
        s.g_strPageKey = QStringLiteral("P1");
        s.g_lngCurPage = 1;
        s.g_lngEngineHandle = engine.handle();
        s.LabelDefineFile = dir + QStringLiteral("/labels.txt");
        window = std::make_unique<ui::MainWindow>(engine, s, ports.ports(), tools);
        window->resize(1024, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }

    // Clicks the tool and runs `user` on the form information dialog it shows; false when none showed.
    bool onFormInfo(const QString& tool, const std::function<void(ui::FormInfoForm&)>& user) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<ui::FormInfoForm*>(QApplication::activeModalWidget());
            if (!form) return;
            shown = true;
            user(*form);
            if (form->isVisible()) form->reject();
        });
        tools.userClick(tool);
        return shown;
    }

    // Saves the form, releases the engine and prints the form with the runtime.
    print_road::Printed saveAndPrint(const QString& name, std::vector<int> longs) {
        const QString form = dir + QLatin1Char('/') + name + QStringLiteral(".tfm");
        EXPECT_EQ(engine.formFileWrite(form), 0);
        window.reset();
        engine.release();
        pdf = (dir + QLatin1Char('/') + name + QStringLiteral(".pdf")).toStdString();
        print_road::Options options;
        options.longs = std::move(longs);
        return print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, dir.toStdString(), {}, options);
    }

    QString dir;
    std::string pdf;
    LinkedEngineApi engine;
    DesignerState s;
    FakePorts ports;
    ToolRegistry tools;
    std::unique_ptr<ui::MainWindow> window;
};

}  // namespace

// ﾌｫｰﾑ情報: A4 landscape with 15-mm margins set in the dialog; the runtime prints an A4 landscape page
// and gives the left margin as 14.9 mm (850 twips).
TEST_F(PaperRoad, FormInformationSetsALandscapeA4WithFifteenMillimetreMargins) {
    ASSERT_TRUE(onFormInfo(QStringLiteral("ID_Paper"), [](ui::FormInfoForm& form) {
        EXPECT_EQ(child<QTabWidget>(&form, QStringLiteral("tabPaper"))->currentIndex(), 0);
        child<QRadioButton>(&form, QStringLiteral("OptionPaperSize5"))->click();
        child<QRadioButton>(&form, QStringLiteral("OptionPaperOrient2"))->click();
        for (int i = 0; i < 4; ++i)
            retype(child<QLineEdit>(&form, QStringLiteral("TextMargin%1").arg(i)), QStringLiteral("15"));
        child<QPushButton>(&form, QStringLiteral("CommandOk"))->click();
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.g_lngDialogResult, 0);
    EXPECT_EQ(s.g_lngModified, 1);
    // The window's paper tools follow the dialog.
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Paper3")).state, 1);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Orient2")).state, 1);
    EXPECT_EQ((std::array{s.g_lngPaperAttr.DrawMarginX, s.g_lngPaperAttr.DrawMarginY}), (std::array{850, 850}));

    const print_road::Printed printed = saveAndPrint(QStringLiteral("a4_landscape"), {8});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // The page's box is written in whole points: 841.9 x 595.3 pt cut to 841 x 595.
    EXPECT_EQ(pdfPageSizePoints(pdf), (std::pair{841.0, 595.0}));
    EXPECT_EQ(printed.longs.at(8), 149);
}

// ﾗﾍﾞﾙ印刷: the dialog opens on its label tab; label printing turned on and the sheet "A4 12面" chosen
// and OK'd make the printed form a label form of 2 x 6 labels of 100 x 47.8 mm.
TEST_F(PaperRoad, TheLabelToolAppliesASheetThatTheRuntimeLaysOut) {
    {
        QFile labels(s.LabelDefineFile);
        ASSERT_TRUE(labels.open(QIODevice::WriteOnly));
        labels.write("A4 12\x96\xca,5,0,1,0,11906,16838,11339,16271,283,283,5669,2710,0,0,2,6,-1\r\n");
    }
    ASSERT_TRUE(onFormInfo(QStringLiteral("ID_Label"), [](ui::FormInfoForm& form) {
        EXPECT_EQ(child<QTabWidget>(&form, QStringLiteral("tabPaper"))->currentIndex(), 1);
        auto* labelCheck = child<QCheckBox>(&form, QStringLiteral("chkLabel"));
        ASSERT_FALSE(labelCheck->isChecked());
        labelCheck->click();
        auto* names = child<QComboBox>(&form, QStringLiteral("cmbLabelName"));
        ASSERT_EQ(names->count(), 1);
        EXPECT_EQ(names->itemText(0), QStringLiteral("A4 12面"));
        names->setCurrentIndex(0);
        Q_EMIT names->activated(0);
        EXPECT_EQ(child<QLineEdit>(&form, QStringLiteral("txtLabelSize1"))->text(), QStringLiteral("47.8"));
        child<QPushButton>(&form, QStringLiteral("CommandOk"))->click();
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.LabelPrint, -1);

    const print_road::Printed printed = saveAndPrint(QStringLiteral("labels"), {12, 13, 14, 15, 16});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_EQ(printed.longs, (std::map<int, int>{{12, 1}, {13, 1000}, {14, 478}, {15, 2}, {16, 6}}));
}

// The paper menu on a new landscape form: A3 chosen, saved and printed on an A3 landscape page.
TEST_F(PaperRoad, ThePaperMenuPrintsTheNewSizeInTheFormsOrientation) {
    tools.userClick(QStringLiteral("ID_Orient2"));
    s.g_lngModified = 0;
    tools.userClick(QStringLiteral("ID_Paper1"));
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_EQ((std::array{s.g_lngPaperAttr.PaperSize, s.g_lngPaperAttr.PaperOrient}), (std::array{3, 2}));
    EXPECT_EQ(tools.tool(QStringLiteral("ID_Paper1")).state, 1);
    EXPECT_TRUE(ports.messages.shown.empty());

    const print_road::Printed printed = saveAndPrint(QStringLiteral("a3"), {});
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // 1190.6 x 841.9 pt in whole points.
    EXPECT_EQ(pdfPageSizePoints(pdf), (std::pair{1190.0, 841.0}));
}
