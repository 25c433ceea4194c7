// The designer's start on fakes: the load sequence's order, the start-up flag across two starts,
// the printer check, the work files, the command-line form, the window clamp, the wizard and the
// repaint guard.
#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "designer/core/shell/start_up.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

class RecordingGeometry final : public MainWindowGeometry {
public:
    WindowPlacement placement() const override { return p; }
    void setPlacement(const WindowPlacement& placement) override { p = placement; }
    std::int32_t canvasFrameWidth() const override { return frameWidth; }
    void setCanvasFrameWidth(std::int32_t width) override { frameWidth = width; }
    std::int32_t canvasFrameHeight() const override { return 6000; }
    std::int32_t pagePanelHeight() const override { return pageHeight; }
    void setPagePanelHeight(std::int32_t height) override { pageHeight = height; }
    bool pagePanelVisible() const override { return true; }
    bool propertyPanelVisible() const override { return true; }
    WindowPlacement p{0, 0, 9000, 7000};
    std::int32_t frameWidth = 0, pageHeight = 0;
};

// Writes every window step to the shared log, so its order against the canvas and panel calls shows.
class StartUpRecordingWindow final : public StartUpWindow {
public:
    explicit StartUpRecordingWindow(CallLog& log) : log_(log) {}
    void setProgress(int step) override { log_.add("progress", {QString::number(step)}); }
    void hideForLoad() override { log_.add("hideForLoad"); }
    std::array<double, 2> drawingSurfaceSize() const override { return {8000.5, 6001.5}; }
    MainWindowGeometry* geometry() override { return &geometry_; }
    void applyDisplayFlags() override { log_.add("applyDisplayFlags"); }
    void showFormKind(bool pageForm) override { log_.add("showFormKind", {QString::number(pageForm)}); }
    void refreshView() override { log_.add("refreshView"); }
    void setOutOfPaperColor(std::int32_t color) override { log_.add("setOutOfPaperColor", {QString::number(color)}); }
    void showRulerFrames(bool shown) override { log_.add("showRulerFrames", {QString::number(shown)}); }
    bool openForm(const QString& path) override {
        log_.add("openForm", {path});
        if (failOpen) throw std::runtime_error("open");
        if (failWithNumber) throw std::system_error(std::make_error_code(std::errc::permission_denied), "open");
        return opens;
    }
    void setStatusPanels() override { log_.add("setStatusPanels"); }
    void showOptionsDialog() override { log_.add("showOptionsDialog"); }
    void setScaleTools(std::int32_t step) override { log_.add("setScaleTools", {QString::number(step)}); }
    void setGridAttachMode(std::int32_t index) override { log_.add("setGridAttachMode", {QString::number(index)}); }
    void loadToolbarLayout() override {
        log_.add("loadToolbarLayout");
        if (layoutThrows) throw std::runtime_error("layout");
    }
    void arrangeAndShow() override { log_.add("arrangeAndShow"); }
    void armFormWizard() override { log_.add("armFormWizard"); }
    void setStaticModeAndPageList() override { log_.add("setStaticModeAndPageList"); }

    RecordingGeometry geometry_;
    bool opens = true, failOpen = false, failWithNumber = false, layoutThrows = false;

private:
    CallLog& log_;
};

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() : window(fakes.log) {
        ports.screen.screen.width = 19200;
        ports.screen.screen.height = 14400;
        ports.printer.info = PrinterInfo{};
        ports.printer.info->name = QStringLiteral("Office Laser");
        engine.scriptResult("zevGetPrinterDC", 77);
        put(QStringLiteral("WorkDirectory"), work.path());
    }
    void put(const QString& key, const QString& value) { ports.settings.values[{kSectionStartup, key}] = value; }
    std::optional<QString> startUpFlag() const { return ports.settings.read(kSectionInit, kStartUpKey); }
    StartUpResult start(const QString& commandFile = {}) {
        fakes.log.calls.clear();
        s = DesignerState{};
        StartUpServices services;
        services.engine = &engine;
        services.settings = {&ports.settings, &fakes.panels, &ports.messages, &ports.printer, &ports.screen, nullptr,
                             &tools};
        services.defaults = {&ports.settings, &fakes.panels, &ports.printer, work.path(), work.path(), runtimeFolder};
        services.canvas = &fakes.canvas;
        services.cursor = &ports.cursor;
        services.window = &window;
        services.workFileLocks = &locks;
        return MainFormLoad(s, services, commandFile);
    }
    // The messages shown, in order.
    QStringList texts() const {
        QStringList t;
        for (const MessageRequest& m : ports.messages.shown) t << m.text;
        return t;
    }
    // The position of a call in the log (-1 when it is not there).
    qsizetype at(const QString& call) const { return fakes.log.calls.indexOf(call); }

    QTemporaryDir work;
    QString runtimeFolder;
    DesignerState s;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    FakePorts ports;
    ToolRegistry tools;
    StartUpRecordingWindow window;
    std::array<WorkFileLock, 2> locks;
};

}  // namespace

TEST_F(StartUpTest, TheLoadRunsItsStepsInOrderAndEndsWithTheFlagCleared) {
    ASSERT_EQ(start(), StartUpResult::Started);
    // The progress fills in ten steps, and the main window's steps come in the order of the load.
    const QStringList order = {
        "LoadPropertyRows()", "InitPropertyPanel()", "progress(1)", "GetPrinterOffset(77)", "progress(2)",
        "hideForLoad()", "SetObjectKind(0)", "SetPageExtent()", "progress(3)", "progress(5)", "CalcPaperArea()",
        "progress(6)", "applyDisplayFlags()", "progress(7)", "m_subSpltSetWidth(" + QString::number(s.g_lngDrawExtent[0]) + ")",
        "showFormKind(1)", "SetZoomList()", "PutEngineInfo()", "refreshView()", "progress(8)", "RedrawCanvas()",
        "SetFontList()", "ShowDefaultProperties()", "progress(10)", "setOutOfPaperColor(" + QString::number(s.ColorOutofPaper) + ")",
        "showRulerFrames(1)", "setStatusPanels()", "SetWindowMode()", "SSPanelMainFrame_Resize()",
        "setScaleTools(" + QString::number(s.g_lngScaleIndex) + ")", "loadToolbarLayout()", "arrangeAndShow()",
        "armFormWizard()", "setStaticModeAndPageList()"};
    qsizetype previous = -1;
    for (const QString& call : order) {
        const qsizetype i = fakes.log.calls.indexOf(call, previous + 1);
        EXPECT_GT(i, previous) << call.toStdString() << " out of order in\n"
                               << fakes.log.calls.join('\n').toStdString();
        if (i > previous) previous = i;
    }
    EXPECT_EQ(startUpFlag(), QStringLiteral("0"));
    EXPECT_EQ(s.g_lngModified, 0);
    EXPECT_EQ(s.g_lngLoading, 0);
    EXPECT_EQ(s.g_lngCurPage, 1);
    EXPECT_EQ(s.g_lngPrinterDC, 77);
    EXPECT_EQ(s.g_strPrinterName, QStringLiteral("Office Laser"));
    // The surface size rounded half to even, the work files made and locked, and their folder
    // kept for the exit's save.
    EXPECT_EQ(s.g_lngSurfaceWidth, 8000);
    EXPECT_EQ(s.g_lngSurfaceHeight, 6002);
    EXPECT_FALSE(s.g_strWorkFiles[0].isEmpty());
    EXPECT_NE(s.g_strWorkFiles[0], s.g_strWorkFiles[1]);
    EXPECT_TRUE(locks[0].held() && locks[1].held());
    EXPECT_EQ(s.g_strPendingWorkDirectory, s.g_strWorkDirectory);
    // The printer context: landscape A4 on the default printer.
    const auto& calls = engine.calls();
    const auto dc = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.name == "zevGetPrinterDC"; });
    ASSERT_NE(dc, calls.end());
    EXPECT_EQ(dc->numbers, (std::vector<std::int32_t>{0, 2, 9, 0, 0}));
    // A page form: the engine gets the page version and the rulers are drawn.
    const std::vector<std::string> names = engine.callNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "zevDrawVruler"), names.end());
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
}

TEST_F(StartUpTest, AStartThatFailsAfterTheSettingsLeavesTheFlagSoTheNextStartRunsOnDefaults) {
    // The saved settings turn the wizard off; they are read while the last start came to its end.
    put(QStringLiteral("DispFormWizard"), QStringLiteral("0"));
    window.failOpen = true;
    EXPECT_EQ(start(QStringLiteral("/forms/a.tfm")), StartUpResult::Failed);
    EXPECT_EQ(texts(), QStringList{kStartUpErrorText});
    EXPECT_EQ(startUpFlag(), QStringLiteral("1"));
    EXPECT_EQ(ports.cursor.pointer(), PointerShape::Default);
    EXPECT_EQ(at("armFormWizard()"), -1);
    // The next start skips the saved settings: the wizard is on by default.
    window.failOpen = false;
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_NE(at("armFormWizard()"), -1);
    EXPECT_EQ(startUpFlag(), QStringLiteral("0"));
    // And the one after that reads them again.
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_EQ(at("armFormWizard()"), -1);
}

TEST_F(StartUpTest, AMissingPrinterWorkFolderOrFormIsReportedAndTheStartGoesOn) {
    ports.printer.info.reset();
    put(QStringLiteral("WorkDirectory"), work.path() + QStringLiteral("/gone"));
    window.opens = false;
    ASSERT_EQ(start(QStringLiteral("-h")), StartUpResult::Started);
    EXPECT_EQ(texts(), QStringList({kNoPrinterText, kWorkFilesFailedText, QStringLiteral("ファイル -h オープンエラー")}));
    EXPECT_EQ(ports.messages.shown[2].icon, MessageIcon::Exclamation);
    EXPECT_EQ(s.g_lngPrinterDC, 0);
    EXPECT_TRUE(s.g_strPrinterName.isEmpty());
    EXPECT_EQ(at("GetPrinterOffset(0)"), -1);
    // The options dialog opens after the form, so that the user can correct the folder.
    EXPECT_GT(at("showOptionsDialog()"), at("openForm(-h)"));
    EXPECT_EQ(startUpFlag(), QStringLiteral("0"));

    // A printer without a device context is reported the same way.
    ports.messages.shown.clear();
    ports.printer.info = PrinterInfo{};
    engine.clearScriptedResults();
    put(QStringLiteral("WorkDirectory"), work.path());
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_EQ(texts(), QStringList{kNoPrinterText});
    EXPECT_EQ(at("showOptionsDialog()"), -1);
}

// The per-user work folder saved by an earlier session lies in the runtime folder, which a new
// session starts empty: the start makes it again and its work files go there. Any other missing
// folder is still the user's to correct.
TEST_F(StartUpTest, ThePerUserWorkFolderOfAnEarlierSessionIsMadeAgain) {
    runtimeFolder = work.path() + QStringLiteral("/session");
    ASSERT_TRUE(QDir().mkpath(runtimeFolder));
    const QString folder = runtimeFolder + QStringLiteral("/TamberReportRev20");
    put(QStringLiteral("WorkDirectory"), folder);
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
    for (const QString& file : s.g_strWorkFiles) {
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder);
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    EXPECT_EQ(at("showOptionsDialog()"), -1);
}

TEST_F(StartUpTest, AFailingToolbarLayoutIsIgnoredAndTheBandsSetTheirTools) {
    window.layoutThrows = true;
    tools.setBandVisible(QStringLiteral("帳票印刷"), false);
    tools.setState(QStringLiteral("ID_DispToolBarChohyo"), 1);
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_TRUE(texts().isEmpty());
    window.layoutThrows = false;
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarChohyo")).state, 0);
    EXPECT_EQ(tools.tool(QStringLiteral("ID_DispToolBarDraw")).state, tools.bandVisible(QStringLiteral("描画ツール")) ? 1 : 0);
}

// A failure that carries an error number gets the second box: OK only, title "エラー", the number
// with its leading blank, the source and the description on the next line.
TEST_F(StartUpTest, AFailureWithAnErrorNumberGetsTheSecondBox) {
    window.failWithNumber = true;
    EXPECT_EQ(start(QStringLiteral("/forms/a.tfm")), StartUpResult::Failed);
    ASSERT_EQ(ports.messages.shown.size(), 2u);
    EXPECT_EQ(ports.messages.shown[0].text, kStartUpErrorText);
    const MessageRequest& second = ports.messages.shown[1];
    const std::error_code code = std::make_error_code(std::errc::permission_denied);
    EXPECT_EQ(second.text, QStringLiteral("エラー番号  %1generic でエラーが発生しました。 \n").arg(code.value()) +
                               QString::fromLocal8Bit(std::system_error(code, "open").what()));
    EXPECT_EQ(second.title, QStringLiteral("エラー"));
    EXPECT_EQ(second.buttons, MessageButtons::Ok);
    EXPECT_EQ(startUpFlag(), QStringLiteral("1"));
    EXPECT_EQ(StartUpErrorNumberText(-5, QStringLiteral("src"), QStringLiteral("d")),
              QStringLiteral("エラー番号 -5src でエラーが発生しました。 \nd"));
}

TEST_F(StartUpTest, ASectionFormOrReportPrintingStartsWithoutTheFormWizard) {
    put(QStringLiteral("StaticForm"), QStringLiteral("0"));
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_EQ(s.g_strPageKey, kFirstSectionKey);
    EXPECT_EQ(s.g_objCanvas, 0);
    EXPECT_NE(at("g_subSpltInit(-1)"), -1);
    EXPECT_GT(at("m_subSpltShow(" + kFirstSectionKey + ", 0, " + QString::number(s.LabelSize1) + ")"),
              at("g_subSpltInit(-1)"));
    EXPECT_NE(at("showFormKind(0)"), -1);
    EXPECT_NE(at("armFormWizard()"), -1);
    put(QStringLiteral("StaticForm"), QStringLiteral("1"));
    put(QStringLiteral("PrintSenyouMode"), QStringLiteral("1"));
    ASSERT_EQ(start(), StartUpResult::Started);
    EXPECT_EQ(s.g_lngReportPrintMode, 1);
    EXPECT_EQ(at("armFormWizard()"), -1);
}

TEST(StartUpPlacement, TheWindowIsKeptOnTheScreenAndAtLeast5000TwipsEachWay) {
    const struct {
        WindowPlacement saved;
        ScreenMetrics screen;
        WindowPlacement placed;
    } cases[] = {
        {{100, 200, 20000, 3000}, {19200, 14400}, {100, 200, 19200, 5000}},
        {{-300, -15, 9000, 20000}, {19200, 14400}, {0, 0, 9000, 14400}},
        // A screen smaller than the minimum: the window ends larger than the screen.
        {{0, 0, 9000, 9000}, {4000, 3000}, {0, 0, 5000, 5000}},
        {{0, 0, 6000, 7000}, {19200, 14400}, {0, 0, 6000, 7000}},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampStartPlacement(c.saved, c.screen), c.placed);
}

TEST(StartUpEngine, NoEngineContextSaysSoAndEndsTheStart) {
    for (std::int32_t answer : {0, -1}) {
        FakeEngineApi engine;
        engine.scriptResult("zevInitMemAlloc", answer);
        RecordingMessages messages;
        DesignerState s;
        EXPECT_FALSE(CreateEngineContext(s, engine, &messages));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, kNoMemoryText);
        EXPECT_EQ(messages.shown[0].title, kMessageTitle);
    }
    FakeEngineApi engine;
    engine.scriptResult("zevInitMemAlloc", 12);
    DesignerState s;
    EXPECT_TRUE(CreateEngineContext(s, engine, nullptr));
    EXPECT_EQ(s.g_lngEngineHandle, 12);
}

TEST(StartUpRepaint, OneRefreshPerClockValueAndAPaintDuringTheRefreshIsAbsorbed) {
    RepaintGuard guard;
    int refreshes = 0, pumps = 0;
    std::function<void()> refresh = [&] { ++refreshes; };
    const auto pump = [&] { ++pumps; };
    guard.Form_Paint(10.5f, refresh, pump);
    guard.Form_Paint(10.5f, refresh, pump);
    EXPECT_EQ(refreshes, 1);
    guard.Form_Paint(11.0f, refresh, pump);
    EXPECT_EQ(refreshes, 2);
    // A paint that the refresh itself causes only clears the busy flag.
    refresh = [&] {
        ++refreshes;
        guard.Form_Paint(12.25f, refresh, pump);
    };
    guard.Form_Paint(12.0f, refresh, pump);
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(pumps, 3);
    // The time stored by the absorbed paint counts as the last one.
    guard.Form_Paint(12.25f, refresh, pump);
    EXPECT_EQ(refreshes, 3);
}
