// The environment options as the forms made afterwards use them, through the real engine and the
// runtime: a user paper size registered in the options dialog and chosen in the form information
// dialog prints at its size, and the default margins set for A4 are where a new A4 form prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include <QFile>

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/dialogs/new_file_dialog.h"
#include "designer/core/dialogs/options_dialog.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_dialog_hosts.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

class OptionsThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobalDefaults(s, {});
        s.g_lngEngineHandle = engine.create();
        ASSERT_GT(s.g_lngEngineHandle, 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/options_road.work");
        global.tempFile = testRoot() + QStringLiteral("/options_road.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        s.LabelDefineFile = testRoot() + QStringLiteral("/options_road_labels.txt");
        s.g_lngZoom = 100;
        s.g_lngStaticForm = 1;
        s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;
        s.g_lngPaperAttr.PaperSize = 5;
        s.g_lngPaperAttr.PaperOrient = 1;
    }
    void TearDown() override { engine.release(); }

    // A new page form through the new-form dialog, saved as `name`; returns the file's path.
    std::string newPageFormSaved(const std::string& name) {
        NewFileDialog dialog(s, engine, NewFileServices{});
        dialog.load();
        dialog.selectKind(NewFormKind::PageForm);
        dialog.ok({});
        EXPECT_EQ(s.g_intNewFileCancel, 0);
        return save(name);
    }
    std::string save(const std::string& name) {
        const QString file = testRoot() + QStringLiteral("/") + QString::fromStdString(name);
        QFile::remove(file);
        EXPECT_EQ(engine.formFileWrite(file), 0);
        return file.toStdString();
    }

    DesignerState s;
    LinkedEngineApi engine;
    FakePorts ports;
    NoOptionsHost host;
    OptionsDialog options{s, engine, host,
                          {&ports.messages, &ports.printer, &ports.colorDialog, &ports.fileDialog, &ports.cursor}};
};

// pdfinfo's size of the first page in points, {0, 0} when it gives none.
std::pair<double, double> pageSizePoints(const std::string& pdf) {
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    std::smatch m;
    if (!std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) return {0.0, 0.0};
    return {std::atof(m[1].str().c_str()), std::atof(m[2].str().c_str())};
}

// The runtime sizes a PDF page in whole points, the paper's twips cut toward zero: the page is the
// paper less under one point (0.36 mm).
void expectPageOfPaper(const std::string& pdf, const FormInfo& form, double widthMm, double heightMm) {
    const auto [width, height] = pageSizePoints(pdf);
    EXPECT_EQ(width, form.paperWidth / 20) << form.paperWidth;
    EXPECT_EQ(height, form.paperHeight / 20) << form.paperHeight;
    constexpr double kPointMm = 25.4 / 72.0;
    EXPECT_NEAR(width * kPointMm, widthMm - kPointMm / 2, kPointMm / 2);
    EXPECT_NEAR(height * kPointMm, heightMm - kPointMm / 2, kPointMm / 2);
}

}  // namespace

#ifdef RPT_RPTC_PATH
TEST_F(OptionsThroughEngine, AUserSizeRegisteredHereAndChosenForTheFormPrintsAtItsSize) {
    options.open();
    options.selectTab(kOptionsUserSizeTab);
    options.clickScale(0);
    options.clickOrient(0);
    options.editPaperSize(0, QStringLiteral("150"));
    options.editPaperSize(1, QStringLiteral("200"));
    for (int i = 0; i < 4; ++i) options.editMargin(i, QStringLiteral("10"));
    options.editFreeName(QStringLiteral("伝票"));
    ASSERT_TRUE(options.registerSize());
    ASSERT_TRUE(options.ok());
    ASSERT_EQ(s.NFreeSizeCount, 1);
    EXPECT_EQ(s.NFreeSize[0], (std::array<std::int32_t, 8>{1, 1, 15000, 20000, 1000, 1000, 13000, 18000}));

    RecordingMessages messages;
    NoFormInfoHost formHost;
    FormInfoDialog info(s, engine, messages, formHost);
    info.open(false);
    ASSERT_TRUE(info.controls().userSizeOptionEnabled);
    info.clickPaperSize(kUserSizeOption);
    info.clickFreeSize(0);
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(messages.shown.empty());

    const std::string form = save("user_size_road.tfm");
    const std::string pdf = testRootStd() + "/user_size_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    FormInfo paper;
    ASSERT_GE(engine.getFormInfo(paper), 0);
    EXPECT_EQ((std::array{paper.paperSize, paper.paperWidth, paper.paperHeight}), (std::array{11, 8504, 11339}));
    expectPageOfPaper(pdf, paper, 150.0, 200.0);
}

TEST_F(OptionsThroughEngine, DefaultMarginsSetHereAreWhereANewA4FormPrints) {
    options.open();
    options.selectTab(kOptionsMarginTab);
    options.editGridCell(2, 0, QStringLiteral("15"));  // A4 portrait left
    options.editGridCell(2, 1, QStringLiteral("15"));  // A4 portrait top
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(s.PrintAreaMargin[4][0][0], 850);
    EXPECT_EQ(s.PrintAreaMargin[4][1][0], 850);

    const std::string form = newPageFormSaved("a4_margin_road.tfm");
    const std::string pdf = testRootStd() + "/a4_margin_road.pdf";
    print_road::Options job;
    job.longs = {8, 9};  // the print offsets in tenths of a millimetre
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, testRootStd(), {}, job);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.longs.at(8), 149);
    EXPECT_EQ(printed.longs.at(9), 149);
    FormInfo paper;
    ASSERT_GE(engine.getFormInfo(paper), 0);
    EXPECT_EQ((std::array{paper.drawMarginX, paper.drawMarginY}), (std::array{850, 850}));
    expectPageOfPaper(pdf, paper, 210.0, 297.0);
}
#endif
