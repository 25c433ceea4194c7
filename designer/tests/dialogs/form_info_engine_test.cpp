// The form information dialog's OK through the real engine: the values it sends are saved with the
// form and come back from the engine after the form is read again.
#include <gtest/gtest.h>

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_dialog_hosts.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Returns void because the ASSERT macros need it; a failure here leaves this function but not the
// calling test. The name goes into the work and temporary files, so two contexts with different
// names do not share them.
void startContext(LinkedEngineApi& engine, const QString& name) {
    ASSERT_GT(engine.create(), 0);
    GlobalInfo global;
    global.workFile = testRoot() + QStringLiteral("/") + name + QStringLiteral(".work");
    global.tempFile = testRoot() + QStringLiteral("/") + name + QStringLiteral(".temp");
    ASSERT_EQ(engine.putGlbInfo(global), 0);
}

TEST(FormInfoThroughEngine, OkSendsWhatTheSavedFormGivesBack) {
    LinkedEngineApi engine;
    startContext(engine, QStringLiteral("form_info_a"));
    DesignerState s;
    for (std::size_t c = 0; c < PaperSizeTable().size(); ++c) {
        const std::array<std::int32_t, 2> portrait{PaperSizeTable()[c].width, PaperSizeTable()[c].height};
        for (std::size_t i = 0; i < 2; ++i) {
            s.PrintAreaMargin[c][i] = {576, 576};
            s.PrintAreaSize[c][i] = {portrait[i] - 1152, portrait[1 - i] - 1152};
        }
    }
    s.LabelDefineFile = testRoot() + QStringLiteral("/form_info_engine_labels.txt");
    s.g_lngZoom = 100;
    // Begins with another paper, upright, so that the landscape values read back must have come
    // through the dialog.
    s.g_lngPaperAttr = {3, 1, 16837, 23811, 15685, 22659, 576, 576};
    s.g_strPageKey = QStringLiteral("P1");
    s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;
    s.g_strFormInfoText = QStringLiteral("SELECT *\r\nFROM 売上");
    RecordingMessages messages;
    NoFormInfoHost host;
    FormInfoDialog dialog(s, engine, messages, host);
    dialog.open(false);
    dialog.clickPaperSize(5);
    dialog.clickOrient(2);
    dialog.clickLabelCheck(true);
    // Two columns of 120 mm with a gap of 5 take 245 of the 277 mm, and three rows of 60 take 180
    // of the 190. Everything fits, so the sizes are not shrunk.
    dialog.changeLabelNo(0, 2);
    dialog.changeLabelNo(1, 3);
    dialog.editLabelSize(0, "120");
    dialog.editLabelSize(1, "60");
    dialog.editLabelGap(0, "5");
    ASSERT_TRUE(dialog.ok());
    ASSERT_TRUE(messages.shown.empty());

    const QString form = testRoot() + QStringLiteral("/form_info.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    // The first context is given up before a second engine reads the file, so the values below can
    // come from the saved form alone.
    engine.release();

    LinkedEngineApi reread;
    startContext(reread, QStringLiteral("form_info_b"));
    std::int32_t readOnly = 0;
    ASSERT_GE(reread.formFileRead(form, &readOnly), 0);
    FormInfo got;
    ASSERT_GE(reread.getFormInfo(got), 0);
    const PaperAttributes& p = s.g_lngPaperAttr;
    // 297 mm are 16838 twips, 277 mm are 15704 and 10 mm are 567, with width and height exchanged
    // by the turn.
    EXPECT_EQ((std::array{got.paperSize, got.paperOrient, got.paperWidth, got.paperHeight, got.drawWidth,
                          got.drawHeight, got.drawMarginX, got.drawMarginY}),
              (std::array{5, 2, 16838, 11906, 15704, 10772, 567, 567}));
    EXPECT_EQ((std::array{p.PaperWidth, p.PaperHeight}), (std::array{16838, 11906}));
    // Label printing is on as -1, with 2 columns and 3 rows. 120 mm are 6803 twips, 60 mm are 3402
    // and 5 mm are 283; the row gap was not edited and is 0.
    EXPECT_EQ((std::array{got.labelLayout, got.labelColumns, got.labelRows, got.labelWidth, got.labelHeight,
                          got.labelColumnGap, got.labelRowGap}),
              (std::array{-1, 2, 3, 6803, 3402, 283, 0}));
    EXPECT_EQ(got.queryText, QStringLiteral("SELECT *  FROM 売上"));
    reread.release();
}

}  // namespace
