// The gaiji and font-metrics tools opened offscreen by name through the main window's openers: opened and closed
// without an action, neither changes a setting or a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QTimer>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/dialog_openers.h"
#include "designer/ui/tools/resource_tools.h"
#include "test_paths.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Runs the real save into a fresh in-memory store, so two results can be compared key by key. A
// failed save is recorded as a test failure, but the map is still returned with whatever was
// stored.
std::map<std::pair<QString, QString>, QString> savedSettings(DesignerState& s) {
    MemorySettings store;
    SettingsServices services;
    services.store = &store;
    EXPECT_TRUE(SaveAllSettings(s, services));
    return store.values;
}

// Every file under the folder with its size and time of change.
QStringList filesUnder(const QString& folder) {
    QStringList out;
    // Folders and hidden entries are listed too, so even an empty folder left behind would show up
    // in the comparison.
    for (QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        out << info.filePath() + u' ' + QString::number(info.size()) + u' ' +
                   QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so without sorting two listings of the same folder could
    // differ.
    out.sort();
    return out;
}

TEST(ResourceTools, OpenedAndClosedWithoutActionTheyChangeNothing) {
    const QString folder = testRoot() + QStringLiteral("/resource_tools");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The inner block closes the file at its end, so its size and time are settled before the
        // first listing is taken.
        QFile gaiji(folder + QStringLiteral("/gaiji.dat"));
        ASSERT_TRUE(gaiji.open(QIODevice::WriteOnly));
        gaiji.write(QByteArray(1608, '\x01'));
    }
    DesignerState s;
    s.GaijiFileName = folder + QStringLiteral("/gaiji.dat");
    s.g_strWorkDirectory = folder;
    s.g_strSelectedDirectory = folder;
    FakeEngineApi engine;
    engine.setFallback(1);
    RecordingMessages messages;
    FakeFileDialog files;
    RecordingEventPump events;
    RecordingCursor cursor;
    DialogOpenerParts parts;
    parts.state = &s;
    parts.engine = &engine;
    parts.ports.messages = &messages;
    parts.ports.fileDialog = &files;
    parts.ports.events = &events;
    parts.ports.cursor = &cursor;
    // A fixed list keeps the test independent of the fonts installed on the machine.
    parts.fontNames = [] { return QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("-Roman")}; };
    DialogRegistry registry;
    registerDialogOpeners(registry, parts);

    const auto settingsBefore = savedSettings(s);
    const QStringList filesBefore = filesUnder(folder);
    for (const QString& name : {kGaijiFormName, kFontFormName}) {
        SCOPED_TRACE(name.toStdString());
        QString shown;
        // Queued before the open call because a modal dialog holds that call in its own event
        // loop, where the timer fires. With no modal dialog up, shown stays empty and the check
        // after the call fails.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            shown = dialog->objectName() + u' ' + dialog->windowTitle();
            if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("CommandCancel"))) close->click();
        });
        ASSERT_TRUE(registry.open(name));
        // The added space makes the whole object name match: for a name "A", "A Title" passes but
        // "AB Title" does not.
        EXPECT_TRUE(shown.startsWith(name + u' ')) << shown.toStdString();
    }
    EXPECT_EQ(savedSettings(s), settingsBefore);
    EXPECT_EQ(filesUnder(folder), filesBefore);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(files.opened.empty());
    // Other engine calls are allowed while the dialogs are open; just these two must not occur.
    for (const auto& call : engine.calls())
        EXPECT_TRUE(call.name != "zevMakeGaijiFile" && call.name != "zevMakeFontInfoW") << call.name;
}

}  // namespace
