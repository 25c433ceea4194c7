// The page tree's road through the designer: a two-page form opened in the main window, a click
// on the tree's node of page 2 makes it current, a text put there is saved with page 2, and the
// runtime prints it on page 2 only.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/page_views.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Writes the built form to disk for the window to open. The ASSERT returns from this function
// alone, so it has to return void, and the calling test runs on after a failure here. The file is
// closed when f leaves scope, so the bytes are complete before anyone reads them.
void writeFormBytes(const QString& path, const std::vector<rpt::model::u8>& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace

TEST(PageTreeRoad, AClickOnPageTwoPutsTheNextTextOnPageTwo) {
    const QString dir = testRoot() + QStringLiteral("/page_tree_road");
    ASSERT_TRUE(QDir().mkpath(dir));
    rpt::model::FormBuilder b(801);
    b.addFont("MS Gothic");
    b.addPage("FIRST");
    b.addPage("SECOND");
    const QString form = dir + QStringLiteral("/two_pages.tfm");
    writeFormBytes(form, b.bytes());

    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    DesignerState state;
    state.DispPage = 1;
    state.g_strWorkDirectory = dir;
    for (QString& f : state.g_strWorkFiles) f = MakeWorkFileName(dir, kDefaultWorkFileBase);
    GlobalInfo global;
    // The engine is given the first two work file names, so the loop above has to fill them before
    // they are copied here.
    global.workFile = state.g_strWorkFiles[0];
    global.tempFile = state.g_strWorkFiles[1];
    ASSERT_EQ(engine.putGlbInfo(global), 0);
    ResetV7Attributes(state);
    state.g_lngCurPage = 1;
    FakePorts fakes;
    ToolRegistry tools;
    tools.setState(QStringLiteral("ID_DispPage"), 1);  // the page panel's command is on
    {
        // The window works on the engine and state by reference. The inner block destroys it
        // before the engine is released below.
        ui::MainWindow window(engine, state, fakes.ports(), tools);
        window.resize(1024, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.openForm(form));
        ASSERT_EQ(state.g_lngPageCount, 2);
        // Page 1 is current before the click, so the 2 found afterwards can only come from the
        // tree.
        ASSERT_EQ(state.g_lngCurPage, 1);
        EXPECT_EQ(window.sidePanels().pagePanel().title()->text(), QStringLiteral(" ﾍﾟｰｼﾞ"));

        ui::PageTreeView& tree = *window.sidePanels().pagePanel().tree();
        const QModelIndex root = tree.model()->index(0, 0);
        ASSERT_EQ(tree.model()->rowCount(root), 2);
        // Pages are children of the single root and rows count from 0, so page 2 is row 1 while
        // its key is "P2".
        const QModelIndex second = tree.model()->index(1, 0, root);
        EXPECT_EQ(second.data().toString(), QStringLiteral("SECOND"));
        const QRect at = tree.visualRect(second);
        ASSERT_TRUE(at.isValid());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // tree widget itself.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at.center());
        EXPECT_EQ(state.g_lngCurPage, 2);
        EXPECT_EQ(state.g_strPageKey, QStringLiteral("SECOND"));
        EXPECT_EQ(window.pages().TreeView1().selectedKey(), QStringLiteral("P2"));
        EXPECT_TRUE(fakes.messages.shown.empty());

        // Left, top, width and height in twips: 1440 and 2880 put the text one inch in and two
        // inches down. GetTextInfo reads the state, so these values are set before it.
        state.g_lngSelX = {1440, 2880, 6000, 600};
        state.g_lngTextAttr.FontSize = 200;
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(state, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, state.g_udtEffectInfo, QStringLiteral("SecondPageText")), 0);
    }
    const QString saved = dir + QStringLiteral("/saved.tfm");
    ASSERT_EQ(engine.formFileWrite(saved), 0);
    engine.release();

    const std::string pdf = testRootStd() + "/page_tree_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, saved.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // Both pages are checked, since a text printed on every page would pass the second check
    // alone.
    EXPECT_EQ(print_road::pdfText(pdf, 1).find("SecondPageText"), std::string::npos);
    EXPECT_NE(print_road::pdfText(pdf, 2).find("SecondPageText"), std::string::npos) << print_road::pdfText(pdf, 2);
}
