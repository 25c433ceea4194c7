// rptdesign: the report-form designer. The application object exists before any engine call; the
// splash shows while the main window loads, and closing the main window runs the exit.
#include <functional>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

#include "base/clock.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/placement.h"
#include "designer/core/shell/command_line.h"
#include "designer/core/shell/exit_sequence.h"
#include "designer/core/shell/start_up.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/platform_bridge.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/shell/desktop_setup.h"
#include "designer/ui/shell/exit_on_close.h"
#include "designer/ui/shell/ini_settings.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/shell/splash_window.h"
#include "designer/ui/shell/unattended_windows.h"
#include "designer/ui/shell/window_start_up.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"

using namespace rpt::designer;

namespace {

// How often a run that is to quit once settled looks again.
constexpr int kSettleCheckMs = 20;

// The session's runtime folder ($XDG_RUNTIME_DIR, as Qt checks it); empty without one, so that the
// work files go into the cache folder rather than a folder Qt would make up in /tmp.
QString sessionRuntimeFolder() {
    if (qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty()) return {};
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TamberReportRev20"));
    QGuiApplication::setDesktopFileName(QStringLiteral("rptdesign"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("rptdesign")));
    ui::loadJapaneseQtTranslations(app);
    const CommandLine command = ParseCommandArguments(QApplication::arguments().mid(1));

    // Unattended runs (RPTDESIGN_MESSAGE_LOG names a file): every box and dialog is written to the
    // file and answered instead of waiting for a user.
    std::unique_ptr<ui::UnattendedWindows> unattended;
    if (const QString log = qEnvironmentVariable("RPTDESIGN_MESSAGE_LOG"); !log.isEmpty())
        unattended = std::make_unique<ui::UnattendedWindows>(log);

    DesignerState state;
    ui::QtMessages messages;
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
    // Without a printer on the system, printing goes to PDF files.
    ui::offerPdfPrinterWhenNoneIsInstalled(fileDialog);
    const QString installFolder = ui::installFolder(QApplication::applicationDirPath(), QStringLiteral(RPT_DESIGNER_DATA_FROM_BIN));
    state.g_strInstallDir = installFolder;
    state.g_strUserFolder = ui::configFolder();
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

        ui::WindowStartUp startUpWindow(window, state, tools, splash.get());
        StartUpServices startUp;
        startUp.engine = &engine;
        startUp.settings = windowSettings;
        startUp.defaults = {&settings, &window.panelServices(), &printer, installFolder,
                            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                            sessionRuntimeFolder()};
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
        // Smoke tests start the program offscreen and let it quit once its window is up and the
        // start-up's wizard, if any, has come and gone.
        std::function<void()> quitWhenSettled = [&] {
            if (timers.isActive(kFormCreateTimer) || QApplication::activeModalWidget()) {
                QTimer::singleShot(kSettleCheckMs, &app, quitWhenSettled);
                return;
            }
            QCoreApplication::quit();
        };
        if (qEnvironmentVariableIsSet("RPTDESIGN_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, quitWhenSettled);
        result = QApplication::exec();
        window.removeEventFilter(&exitOnClose);
        // Ended without the window being closed (the session's end, a test's quit).
        runExit();
    }
    return result;
}
