// rptdesign: the report-form designer. The application object exists before any engine call; the
// splash shows while the main window loads, and closing the main window runs the exit.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include "base/clock.h"
#include "designer/core/command_line.h"
#include "designer/core/designer_state.h"
#include "designer/core/exit_sequence.h"
#include "designer/core/placement.h"
#include "designer/core/ruler_status.h"
#include "designer/core/start_up.h"
#include "designer/ui/exit_on_close.h"
#include "designer/ui/ini_settings.h"
#include "designer/ui/main_window.h"
#include "designer/ui/platform_bridge.h"
#include "designer/ui/qt_ports.h"
#include "designer/ui/splash_window.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"

using namespace rpt::designer;

namespace {

// The main window as the load sequence runs on it; the splash, when shown, follows the progress.
class WindowStartUp final : public StartUpWindow {
public:
    WindowStartUp(ui::MainWindow& window, DesignerState& state, ToolRegistry& tools, ui::SplashWindow* splash)
        : window_(window), state_(state), tools_(tools), splash_(splash) {}

    void setProgress(int step) override {
        if (splash_) splash_->setStep(step);
    }
    void hideForLoad() override {
        window_.status().hide();
        window_.hide();
    }
    std::array<double, 2> drawingSurfaceSize() const override {
        const QWidget* surface = window_.canvasArea().drawingSurface();
        const double tpp = window_.canvasArea().twipsPerPixel();
        return {surface->width() * tpp, surface->height() * tpp};
    }
    MainWindowGeometry* geometry() override { return &window_.settingsGeometry(); }
    void applyDisplayFlags() override { window_.viewSettings().ApplyDisplayFlags(); }
    // The canvas frame for a page form, the section view's frame for a section form.
    void showFormKind(bool pageForm) override { window_.layoutView().showFormFrame(pageForm); }
    void refreshView() override { window_.viewSettings().RefreshView(); }
    void setOutOfPaperColor(std::int32_t color) override { window_.setOutOfPaperColor(color); }
    void showRulerFrames(bool shown) override { window_.controls().setRulersVisible(shown); }
    bool openForm(const QString& path) override { return window_.openForm(path); }
    void setStatusPanels() override { SetStatusPanels(state_, window_.status()); }
    void showOptionsDialog() override { window_.commands().toolClick(QStringLiteral("ID_File6")); }
    void setScaleTools(std::int32_t step) override { window_.viewSettings().SetScaleTools(step); }
    void setGridAttachMode(std::int32_t index) override {
        window_.viewSettings().SetGridAttachMode(static_cast<std::int16_t>(index));
    }
    // The user's layout, else the installation's; a missing or bad file leaves the built-in one.
    void loadToolbarLayout() override {
        if (!tools_.loadLayoutFile(ui::toolbarLayoutPath()))
            tools_.loadLayoutFile(ui::installedToolbarLayoutPath(state_.g_strInstallDir));
    }
    void arrangeAndShow() override {
        window_.shell().m_subActiveToolbarEnable(true);
        window_.windowLayout().m_subArrangePanels();
        window_.status().setVisible(state_.DispStatus == 1);
        // The saved size is the outer one, frame included; the frame is known once the window is
        // shown, so the placement is made again then (else every run would grow the window).
        const WindowPlacement wanted = window_.settingsGeometry().placement();
        window_.show();
        window_.settingsGeometry().setPlacement(wanted);
    }
    void armFormWizard() override { window_.windowLayout().armFormCreate(); }
    void setStaticModeAndPageList() override {
        window_.shell().g_subSetStaticMode();
        window_.pages().SetPageList();
    }

private:
    ui::MainWindow& window_;
    DesignerState& state_;
    ToolRegistry& tools_;
    ui::SplashWindow* splash_;
};

// Unattended runs (RPTDESIGN_MESSAGE_LOG names a file): every box is written to the file, one line
// each, and answered with its first button instead of waiting for a user.
class LoggedMessages final : public MessagesPort {
public:
    explicit LoggedMessages(const QString& path) : file_(path) { file_.open(QIODevice::WriteOnly | QIODevice::Append); }
    MessageAnswer show(const MessageRequest& request) override {
        file_.write(request.text.toUtf8() + '\n');
        file_.flush();
        switch (request.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        default: return MessageAnswer::Ok;
        }
    }

private:
    QFile file_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TamberReportRev20"));
    const CommandLine command = ParseCommandArguments(QApplication::arguments().mid(1));

    DesignerState state;
    ui::QtMessages shownMessages;
    const QString messageLog = qEnvironmentVariable("RPTDESIGN_MESSAGE_LOG");
    LoggedMessages loggedMessages(messageLog);
    MessagesPort& messages = messageLog.isEmpty() ? static_cast<MessagesPort&>(shownMessages) : loggedMessages;
    ui::QtBeep beep;
    ui::QtFileDialog fileDialog;
    ui::QtClipboard clipboard;
    ui::QtTimers timers;
    ui::QtEventPump events;
    ui::IniSettings settings(ui::defaultSettingsPath());
    ui::QtCursor cursor;
    ui::QtScreen screen;
    ui::QtPrinter printer;
    ui::QtColorDialog colorDialog;
    state.g_strInstallDir = QApplication::applicationDirPath();
    ui::QtHelp help(state.g_strInstallDir + QStringLiteral("/help"), messages);
    const Ports ports{&messages, &beep, &fileDialog, &clipboard, &timers, &events, &settings,
                      &cursor,   &screen, &printer,  &colorDialog, &help};
    ui::PlatformBridge bridge(messages, help);

    // The splash, centred, unless the option asks for none.
    std::unique_ptr<ui::SplashWindow> splash;
    if (!command.hideSplash()) {
        const ScreenMetrics metrics = screen.metrics();
        splash = std::make_unique<ui::SplashWindow>(metrics.twipsPerPixelX);
        const int tpp = std::max(1, metrics.twipsPerPixelX);
        const WindowRect placed =
            CenterForm({0, 0, splash->width() * tpp, splash->height() * tpp}, metrics);
        splash->move(placed.left / tpp, placed.top / tpp);
        splash->show();
        splash->setStep(1);
        QApplication::processEvents();
    }

    LinkedEngineApi engine;
    if (!CreateEngineContext(state, engine, &messages)) return 1;
    ToolRegistry tools;
    std::array<WorkFileLock, 2> workFileLocks;
    const SettingsServices settingsServices{&settings, nullptr, &messages, &printer, &screen, nullptr, &tools};

    int result = 0;
    {
        ui::MainWindow window(engine, state, ports, tools);
        SettingsServices windowSettings = settingsServices;
        windowSettings.panels = &window.panelServices();
        windowSettings.window = &window.settingsGeometry();

        WindowStartUp startUpWindow(window, state, tools, splash.get());
        StartUpServices startUp;
        startUp.engine = &engine;
        startUp.settings = windowSettings;
        startUp.defaults = {&settings, &window.panelServices(), &printer, QApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
        startUp.canvas = &window.canvasServices();
        startUp.cursor = &cursor;
        startUp.window = &startUpWindow;
        startUp.workFileLocks = &workFileLocks;
        // A failed start ends here: nothing of the exit runs and the flag stays for the next start.
        if (MainFormLoad(state, startUp, command.file) != StartUpResult::Started) return 1;
        splash.reset();

        // The exit: layout, engine context, settings with the window's placement, work files,
        // printer context. It runs while the window still exists.
        ExitServices exitServices;
        exitServices.engine = &engine;
        exitServices.timers = &timers;
        exitServices.settings = windowSettings;
        exitServices.toolbarLayoutPath = ui::toolbarLayoutPath();
        exitServices.now = [] { return rpt::clockSource().now(); };
        exitServices.releasePrinterDc = [](std::int32_t dc) { rpt::platform::gdi::deleteDC(dc); };
        exitServices.workFileLocks = &workFileLocks;
        bool exited = false;
        const auto runExit = [&] {
            if (exited) return true;
            std::int32_t cancel = 0;
            FormUnload(state, exitServices, cancel);
            exited = cancel == 0;
            return exited;
        };
        ui::ExitOnClose exitOnClose(runExit);
        window.installEventFilter(&exitOnClose);
        // Smoke tests start the program offscreen and let it quit once its window is up.
        if (qEnvironmentVariableIsSet("RPTDESIGN_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
        result = QApplication::exec();
        window.removeEventFilter(&exitOnClose);
        // Ended without the window being closed (the session's end, a test's quit).
        runExit();
    }
    return result;
}
