// rptdesign: the report-form designer. The application object exists before any engine call.
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include "base/clock.h"
#include "designer/core/command_line.h"
#include "designer/core/designer_state.h"
#include "designer/core/exit_sequence.h"
#include "designer/core/global_defaults.h"
#include "designer/core/recent_files.h"
#include "designer/ui/ini_settings.h"
#include "designer/ui/main_window.h"
#include "designer/ui/platform_bridge.h"
#include "designer/ui/qt_ports.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"

using namespace rpt::designer;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TamberReportRev20"));
    const CommandLine command = ParseCommandArguments(QApplication::arguments().mid(1));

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
    state.g_strInstallDir = QApplication::applicationDirPath();
    ui::QtHelp help(state.g_strInstallDir + QStringLiteral("/help"), messages);
    const Ports ports{&messages, &beep, &fileDialog, &clipboard, &timers, &events, &settings,
                      &cursor,   &screen, &printer,  &colorDialog, &help};
    ui::PlatformBridge bridge(messages, help);

    LinkedEngineApi engine;
    if (engine.create() <= 0) {
        messages.show({QStringLiteral("メモリ不足です。"), kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
        return 1;
    }
    state.g_lngEngineHandle = engine.handle();
    ToolRegistry tools;

    // First values, then the stored settings unless the last start did not come to its end.
    const SettingsServices settingsServices{&settings, nullptr, &messages, &printer, &screen, nullptr, &tools};
    InitGlobalDefaults(state, {&settings, nullptr, &printer, QApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)});
    const QString startUpKey = QStringLiteral("StartUp");
    std::int32_t startUp = 0;
    AccessInitSettingInt(settings, 0, startUpKey, startUp);
    if (startUp == 0) LoadAllSettings(state, settingsServices);
    startUp = 1;
    AccessInitSettingInt(settings, 1, startUpKey, startUp);
    settings.commit();

    // The run's two work files, locked while it runs.
    std::array<WorkFileLock, 2> workFileLocks;
    for (std::size_t i = 0; i < 2; ++i) {
        state.g_strWorkFiles[i] = MakeWorkFileName(state.g_strWorkDirectory, state.g_strTmpFileNoExtention);
        workFileLocks[i] = WorkFileLock(state.g_strWorkFiles[i]);
    }
    if (state.g_strWorkFiles[0].isEmpty() || state.g_strWorkFiles[1].isEmpty())
        messages.show({QStringLiteral("作業ファイルが作成できません。環境設定で、作業ﾃﾞｨﾚｸﾄﾘと作業ﾌｧｲﾙ名を確認して下さい。"),
                       kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
    GlobalInfo global;
    global.workFile = state.g_strWorkFiles[0];
    global.tempFile = state.g_strWorkFiles[1];
    global.kinsokuLineStart = state.KinsokuCharHead;
    global.kinsokuLineEnd = state.KinsokuCharTail;
    global.imageDir = state.ImageDir;
    engine.putGlbInfo(global);
    state.g_strPendingWorkDirectory = state.g_strWorkDirectory;
    state.g_strPendingTmpFileName = state.g_strTmpFileNoExtention;

    // The user's toolbar layout, else the installation's; a missing or bad file leaves the built-in one.
    if (!tools.loadLayoutFile(ui::toolbarLayoutPath()))
        tools.loadLayoutFile(ui::installedToolbarLayoutPath(state.g_strInstallDir));
    // The recent-file tools show the stored list (a layout's captions would be stale).
    SetMenuLastFileName(state, tools);

    int result = 0;
    {
        ui::MainWindow window(engine, state, ports, tools);
        if (!command.file.isEmpty()) window.openForm(command.file);
        window.show();
        // The start came to its end: the next one may read the stored settings.
        startUp = 0;
        AccessInitSettingInt(settings, 1, startUpKey, startUp);
        settings.commit();
        // Smoke tests start the program offscreen and let it quit once its window is up.
        if (qEnvironmentVariableIsSet("RPTDESIGN_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
        result = QApplication::exec();
    }
    // The exit: layout, engine context, settings, work files, printer context.
    ExitServices exitServices;
    exitServices.engine = &engine;
    exitServices.settings = settingsServices;
    exitServices.toolbarLayoutPath = ui::toolbarLayoutPath();
    exitServices.now = [] { return rpt::clockSource().now(); };
    exitServices.releasePrinterDc = [](std::int32_t dc) { rpt::platform::gdi::deleteDC(dc); };
    exitServices.workFileLocks = &workFileLocks;
    std::int32_t cancel = 0;
    FormUnload(state, exitServices, cancel);
    return result;
}
