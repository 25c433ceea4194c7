// Every form file of the fuzz corpora opened as a form named on the command line: the real start-up,
// main window, engine and message boxes, offscreen, every box and dialog answered as a person would.
// The window shows and draws the first page, the exit runs and the window closes; nothing may crash,
// leak, hang or change the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "designer/core/document/form_files.h"
#include "designer/core/shell/exit_sequence.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/start_up.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_area.h"
#include "designer/ui/common/platform_bridge.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/shell/main_window.h"
#include "designer/ui/shell/window_start_up.h"
#include "file_bytes.h"
#include "hang_watchdog.h"
#include "linked_engine_api.h"
#include "modal_answerer.h"
#include "model/formfile.h"

using namespace rpt::designer;

namespace {

// Generous for a sanitizer build on a busy machine; a form takes well under a second.
constexpr std::chrono::seconds kPerFormBound{60};

// The files of every form-file corpus (fuzz/corpus/formfile*), by folder and name (UTF-8 paths).
std::vector<std::string> corpusForms() {
    const QDir corpora(QString::fromLatin1(RPT_SOURCE_DIR) + QStringLiteral("/fuzz/corpus"));
    std::vector<std::string> forms;
    for (const QString& folder : corpora.entryList({QStringLiteral("formfile*")}, QDir::Dirs, QDir::Name))
        for (const QFileInfo& file : QDir(corpora.filePath(folder)).entryInfoList(QDir::Files, QDir::Name))
            forms.push_back(file.absoluteFilePath().toStdString());
    return forms;
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    const QFileInfo file(QString::fromStdString(info.param));
    std::string name = (file.dir().dirName() + QLatin1Char('_') + file.fileName()).toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Names and contents of the files of a folder.
QStringList folderListing(const QString& folder) {
    QStringList listing;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        listing << file.fileName() + QLatin1Char(' ') +
                       QString::fromLatin1(
                           QCryptographicHash::hash(fileBytes(file.absoluteFilePath()), QCryptographicHash::Sha1).toHex());
    return listing;
}

// The names of the files of `after` that `before` does not list; a listing line is a name and a hash.
QStringList addedFiles(const QStringList& before, const QStringList& after) {
    QStringList names;
    for (const QString& line : after) {
        const QString name = line.section(QLatin1Char(' '), 0, -2);
        if (!std::any_of(before.begin(), before.end(), [&](const QString& b) { return b.section(QLatin1Char(' '), 0, -2) == name; }))
            names << name;
    }
    return names;
}

// The version field of a form file's header.
int formVersion(const QByteArray& bytes) {
    constexpr qsizetype at = offsetof(rpt::model::FormHeader, version);
    return bytes.size() >= at + 2 ? qFromLittleEndian<qint16>(bytes.constData() + at) : -1;
}

// The password digest of a current-version form file's header; 0 for none or a file too short.
qint32 passwordDigest(const QByteArray& bytes) {
    constexpr qsizetype at = offsetof(rpt::model::FormHeader, passwordDigest);
    return bytes.size() >= at + 4 ? qFromLittleEndian<qint32>(bytes.constData() + at) : 0;
}

// Whether an image holds more than one colour: something was drawn on it.
bool hasDrawing(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Whether the page has a size and its print area starts on the paper: then its objects are drawn.
// A damaged page may have neither; its surface stays as blank as the paper.
bool printAreaOnPaper(const PaperAttributes& p) {
    return p.PaperWidth > 0 && p.PaperHeight > 0 && p.DrawMarginX >= 0 && p.DrawMarginY >= 0 &&
           p.DrawMarginX < p.PaperWidth && p.DrawMarginY < p.PaperHeight;
}

class CorpusFormInWindow : public ::testing::TestWithParam<std::string> {};

TEST(CorpusFormsInWindow, TheCorporaHoldForms) { EXPECT_FALSE(corpusForms().empty()); }

TEST_P(CorpusFormInWindow, OpensShowsDrawsAndClosesWithoutChangingTheFile) {
    const QString source = QString::fromStdString(GetParam());
    HangWatchdog watchdog;
    watchdog.arm(GetParam(), kPerFormBound);

    // The form is opened from a folder of its own, so that any file written beside it shows.
    QTemporaryDir folder, work;
    ASSERT_TRUE(folder.isValid() && work.isValid());
    const QString path = folder.filePath(QFileInfo(source).fileName());
    ASSERT_TRUE(QFile::copy(source, path));
    const QByteArray before = fileBytes(path);
    const QStringList listingBefore = folderListing(folder.path());

    FakePorts fakes;
    fakes.settings.values[{kSectionStartup, QStringLiteral("DispFormWizard")}] = QStringLiteral("0");
    fakes.settings.values[{kSectionStartup, QStringLiteral("WorkDirectory")}] = work.path();
    ModalAnswerer answerer;
    ui::QtMessages messages;
    ui::QtTimers timers;
    ui::QtEventPump events;
    ui::QtScreen screen;
    ui::PlatformBridge bridge{messages, fakes.help};
    Ports ports = fakes.ports();
    ports.messages = &messages;
    ports.timers = &timers;
    ports.events = &events;
    ports.screen = &screen;

    DesignerState s;
    LinkedEngineApi engine;
    ASSERT_TRUE(CreateEngineContext(s, engine, &messages));
    ToolRegistry tools;
    std::array<WorkFileLock, 2> locks;
    bool opened = false;
    int opens = 0;  // how often the form was asked to open
    {
        ui::MainWindow window(engine, s, ports, tools);
        ui::WindowStartUp startUp(window, s, tools, nullptr);
        const SettingsServices settings{&fakes.settings, &window.panelServices(), &messages, &fakes.printer,
                                        &screen,         &window.settingsGeometry(), &tools};
        StartUpServices services;
        services.engine = &engine;
        services.settings = settings;
        services.defaults = {&fakes.settings, &window.panelServices(), &fakes.printer, work.path(), work.path(), QString()};
        services.canvas = &window.canvasServices();
        services.cursor = &fakes.cursor;
        services.window = &startUp;
        services.workFileLocks = &locks;
        ASSERT_EQ(MainFormLoad(s, services, path), StartUpResult::Started);
        ++opens;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);  // the boxes collected while the window was shown come now

        // The first page drawn again, as a person scrolling back to it would see it.
        opened = s.g_strCurrentFile == path;
        window.canvasView().RedrawCanvas();
        window.canvasArea().drawingSurface()->repaint();
        QTest::qWait(kFormResizeDelayMs * 2);
        if (opened && printAreaOnPaper(s.g_lngPaperAttr)) {
            EXPECT_EQ(s.g_lngCurPage, 1);
            EXPECT_GT(window.canvasArea().drawingSurface()->paintCount(), 0);
            EXPECT_TRUE(hasDrawing(window.canvasArea().drawingSurface()->image()));
        }

        // The same form once more through File > 開く, over the open document (a changed document
        // would first ask to save it, which is no part of opening).
        if (s.g_lngModified == 0) {
            fakes.fileDialog.answer = path;
            window.commands().toolClick(QStringLiteral("ID_Open"));
            ++opens;
            QTest::qWait(kFormResizeDelayMs * 2);
            EXPECT_EQ(fakes.fileDialog.opened.size(), 1u);
            if (opened) {
                EXPECT_EQ(s.g_strCurrentFile, path);
            }
        }

        // The exit as closing the window runs it; an unsaved-changes question is answered Yes.
        window.resize(window.width() - 40, window.height() - 30);  // leaves a layout pass pending
        ExitServices exit;
        exit.engine = &engine;
        exit.timers = &timers;
        exit.settings = settings;
        exit.workFileLocks = &locks;
        std::int32_t cancel = 0;
        FormUnload(s, exit, cancel);
        EXPECT_EQ(cancel, 0);
        window.close();
        QTest::qWait(kFormResizeDelayMs * 3);  // anything left pending would draw on the freed context here
    }
    QTest::qWait(10);
    watchdog.disarm();

    // What the person answered, in the log of every case.
    std::printf("boxes: %s\ndialogs: %s\n", qPrintable(answerer.boxes.join(QStringLiteral(" | "))),
                qPrintable(answerer.dialogs.join(QStringLiteral(" | "))));
    // A current-version form with a password asks for it; the question cancelled, it stays closed.
    if (const int version = formVersion(before); (version == 801 || version == 901) && passwordDigest(before) != 0) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(answerer.dialogs.filter(QStringLiteral("PasswordForm")).size(), opens) << answerer.dialogs.join(u' ').toStdString();
    }
    // Opening leaves the file as it was, unless the person agreed to convert an old-version form:
    // then the original is kept byte for byte beside it and the form is in a current version.
    const QStringList added = addedFiles(listingBefore, folderListing(folder.path()));
    if (fileBytes(path) == before) {
        EXPECT_TRUE(added.isEmpty()) << "opening wrote beside the form: " << added.join(u' ').toStdString();
    } else {
        ASSERT_EQ(added.size(), 1) << "the form changed without one kept original: " << added.join(u' ').toStdString();
        const QString kept = folder.filePath(added.front());
        EXPECT_TRUE(answerer.boxes.contains(kMessageTitle + QStringLiteral(": ") + ConvertedNotice(kept)));
        EXPECT_EQ(fileBytes(kept), before) << "the kept original differs from the file opened";
        const int version = formVersion(fileBytes(path));
        EXPECT_TRUE(version == 801 || version == 901) << "converted to version " << version;
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzCorpora, CorpusFormInWindow, ::testing::ValuesIn(corpusForms()), caseName);

}  // namespace
