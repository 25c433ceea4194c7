// The main window offscreen: it shows and closes, and a form that cannot be read is named in a
// message with the engine's result; the File tools reach their commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/main_window.h"

using namespace rpt::designer;

TEST(MainWindow, ShowsAndCloses) {
    FakeEngineApi engine;
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    window.show();
    // Showing a window is asynchronous, so the test waits; a timeout returns false and stops it
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), kMessageTitle);
    EXPECT_NE(window.toolbar().action(QStringLiteral("ID_Open")), nullptr);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(MainWindow, OpensThroughTheFormFilesAndRunsTheFileTools) {
    FakeEngineApi engine;
    engine.create();
    // 801 lets the open get past the version check, so the failure comes from the read, whose -4
    // must end the message.
    engine.scriptResult("zevCheckFormFileVersion", 801);
    engine.scriptResult("zevFormFileRead", -4);
    DesignerState state;
    FakePorts fakes;
    ToolRegistry tools;
    ui::MainWindow window(engine, state, fakes.ports(), tools);
    EXPECT_FALSE(window.openForm(QStringLiteral("/forms/壊れた.tfm")));
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("ファイルの読み込みに失敗しました。 /forms/壊れた.tfm -4"));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Critical);
    // A failed open must not leave its path behind as the current file.
    EXPECT_TRUE(state.g_strCurrentFile.isEmpty());

    // The version result alone is scripted again. The read is not, and the open succeeds, so the
    // earlier -4 served just the first open.
    engine.scriptResult("zevCheckFormFileVersion", 801);
    EXPECT_TRUE(window.openForm(QStringLiteral("/forms/good.tfm")));
    EXPECT_EQ(state.g_strCurrentFile, QStringLiteral("/forms/good.tfm"));
    EXPECT_EQ(state.g_lngCurPage, 1);
    // A successful open also puts its path on the first recent-file entry.
    EXPECT_EQ(tools.tool(QStringLiteral("ID_LastFile1")).caption, QStringLiteral("/forms/good.tfm"));
    ASSERT_NE(window.status().panel(kFormNamePanel), nullptr);
    EXPECT_EQ(window.status().panel(kFormNamePanel)->text(), FormNamePanelText(state));

    // A click on the save tool writes the open form.
    engine.clearCalls();
    // The calls were cleared after the open, so a write found below belongs to this click.
    tools.userClick(QStringLiteral("ID_Save"));
    bool written = false;
    // The name is tested first, so bytes[0] is read just for the write call; other calls may carry
    // no bytes.
    for (const auto& c : engine.calls()) written |= c.name == "zevFormFileWrite" && c.bytes[0] == "/forms/good.tfm";
    EXPECT_TRUE(written);
}
