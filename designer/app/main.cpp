// rptdesign: the report-form designer. The application object exists before any engine call.
#include <QApplication>
#include <QTimer>

#include "designer/core/designer_state.h"
#include "designer/ui/ini_settings.h"
#include "designer/ui/main_window.h"
#include "designer/ui/platform_bridge.h"
#include "designer/ui/qt_ports.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

struct CommandLine {
    QString file;
    bool hideSplash = false;
};

// The form file to open and the option "-h" (either order, any case).
CommandLine parse(const QStringList& args) {
    CommandLine c;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.compare(QLatin1String("-h"), Qt::CaseInsensitive) == 0)
            c.hideSplash = true;
        else if (c.file.isEmpty())
            c.file = a;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TamberReportRev20"));
    const CommandLine command = parse(QApplication::arguments());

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
        messages.show({QStringLiteral("エンジンを初期化できませんでした。"), kMessageTitle, MessageIcon::Critical,
                       MessageButtons::Ok});
        return 1;
    }
    state.g_lngEngineHandle = engine.handle();

    // The user's toolbar layout, else the installation's; a missing or bad file leaves the built-in one.
    ToolRegistry tools;
    if (!tools.loadLayoutFile(ui::toolbarLayoutPath()))
        tools.loadLayoutFile(ui::installedToolbarLayoutPath(state.g_strInstallDir));

    int result = 0;
    {
        ui::MainWindow window(engine, state, ports, tools);
        if (!command.file.isEmpty()) window.openForm(command.file);
        window.show();
        // Smoke tests start the program offscreen and let it quit once its window is up.
        if (qEnvironmentVariableIsSet("RPTDESIGN_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
        result = QApplication::exec();
    }
    engine.release();
    state.g_lngEngineHandle = 0;
    return result;
}
