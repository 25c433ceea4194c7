// Work files in a real temporary folder, the stale-file scan under a fixed clock, and the exit
// sequence with fakes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <QDir>
#include <QFile>

#include "designer/core/shell/exit_sequence.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Checks the numbered work files and the exit sequence against real files in folders below the
// test root. The helpers put empty files in place and backdate them to local noon of a chosen day.
// The work file tests call the functions under test directly; the exit tests build an ExitHarness,
// run FormUnload on it and compare disk, settings, engine calls and the list of steps. mkpath
// leaves an existing folder's content alone, so a test that expects a certain number or listing
// needs a folder name of its own.
QString makeFolder(const QString& name) {
    const QString dir = testRoot() + QLatin1Char('/') + name;
    QDir().mkpath(dir);
    return dir;
}

void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

// System is needed besides Hidden: a symbolic link whose target is gone is listed only with it,
// and the stale-file test ends with just such a link. Sorting by name allows comparison with a
// fixed list.
QStringList listing(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name); }

// Local noon of the day `days` before `base`.
std::time_t daysBefore(std::time_t base, int days) {
    std::tm tm{};
    ::localtime_r(&base, &tm);
    // The day may fall to zero or below; mktime carries it into the month before. For 3 May less
    // 10 days it gets 3 - 10 = -7 and gives 23 April.
    tm.tm_mday -= days;
    tm.tm_hour = 12;
    tm.tm_min = tm.tm_sec = 0;
    // A negative value makes mktime work out daylight saving for the new day, which can differ
    // from that of `base`.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::time_t localDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

QString startupValue(const MemorySettings& store, const char* key) {
    return store.read(kSectionStartup, QString::fromLatin1(key)).value_or(QStringLiteral("(missing)"));
}

void setMtime(const QString& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    // Sets access and modification time together. A failed ASSERT leaves only this helper; the
    // calling test is marked as failed but runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

TEST(WorkFiles, NumbersAreTakenInOrderAndTheFolderMayEndInASeparator) {
    const QString dir = makeFolder(QStringLiteral("numbers"));
    touch(dir + QStringLiteral("/$TBRTMP$.000"));
    touch(dir + QStringLiteral("/$TBRTMP$.001"));
    // 000 and 001 exist, so 002 is the first free number. The call also creates that file, which
    // is why the next one gets 003.
    EXPECT_EQ(MakeWorkFileName(dir, kDefaultWorkFileBase), dir + QStringLiteral("/$TBRTMP$.002"));
    EXPECT_EQ(MakeWorkFileName(dir + QLatin1Char('/'), kDefaultWorkFileBase), dir + QStringLiteral("/$TBRTMP$.003"));
    // On this platform a backslash is an ordinary character in a name, so it does not count as a
    // separator here.
    EXPECT_EQ(MakeWorkFileName(dir + QLatin1Char('\\'), QStringLiteral("W")).isEmpty(), true);  // no such folder
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/$TBRTMP$.003")).isFile());
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("/$TBRTMP$.003")).size(), 0);

    const QString full = makeFolder(QStringLiteral("full"));
    // Takes up 000 to 999, padded with zeros (7 becomes B.007), so that no three-digit number is
    // left and the result is the empty string.
    for (int n = 0; n < 1000; ++n) touch(full + QStringLiteral("/B.%1").arg(n, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(MakeWorkFileName(full, QStringLiteral("B")), QString());

    const QStringList before = listing(QDir::currentPath());
    EXPECT_EQ(MakeWorkFileName(QString(), kDefaultWorkFileBase), QString());
    EXPECT_EQ(listing(QDir::currentPath()), before);

    EXPECT_EQ(MakeWorkFileName(testRoot() + QStringLiteral("/missing"), kDefaultWorkFileBase), QString());
    // A name over 260 bytes is not made.
    const QString deep = makeFolder(QString(240, QLatin1Char('d')));
    // Folder name, separator, base and number make 240 + 1 + 20 + 4 = 265 bytes, before the test
    // root is even counted. The base alone has a valid length, so the refusal comes from the whole
    // path.
    EXPECT_EQ(MakeWorkFileName(deep, QStringLiteral("12345678901234567890")), QString());
}

TEST(WorkFiles, BaseNamesThatAreNoPlainFileNamesAreRefused) {
    struct Case {
        const char* base;
        bool valid;
    } cases[] = {{"$TBRTMP$", true}, {"作業", true},        {"", false},   {".", false},  {"..", false},
                 {"a/b", false},     {"a\\b", false},      {"a*", false}, {"a?", false}, {"a\tb", false},
                 {"12345678901234567890", true}, {"123456789012345678901", false}};
    for (const Case& c : cases) EXPECT_EQ(isValidWorkFileBase(QString::fromUtf8(c.base)), c.valid) << c.base;
    const QString dir = makeFolder(QStringLiteral("refused"));
    EXPECT_EQ(MakeWorkFileName(dir, QStringLiteral("../escape")), QString());
    EXPECT_TRUE(listing(dir).isEmpty());
}

TEST(WorkFiles, StaleFilesGoByTheDateRuleAndOthersStay) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The month counts besides the age: a file one day old is kept on 20 May but deleted on 1
    // June, since 31 May belongs to the month before. The 1999 file is kept despite its age.
    struct Case {
        const char* what;
        std::time_t today, file;
        bool deleted;
    } cases[] = {
        {"2nd of a month: the 30th of the month before goes", localDate(2026, 5, 2), localDate(2026, 4, 30), true},
        {"2nd of a month: the 1st stays", localDate(2026, 5, 2), localDate(2026, 5, 1), false},
        {"3 January: 31 December goes", localDate(2026, 1, 3), localDate(2025, 12, 31), true},
        {"today stays", localDate(2026, 5, 20), localDate(2026, 5, 20), false},
        {"yesterday stays within a month", localDate(2026, 5, 20), localDate(2026, 5, 19), false},
        {"yesterday goes on the 1st", localDate(2026, 6, 1), localDate(2026, 5, 31), true},
        {"three days ago goes", localDate(2026, 5, 20), localDate(2026, 5, 17), true},
        {"a file of the 1990s stays", localDate(2026, 5, 20), localDate(1999, 5, 17), false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so a file that stayed in one case is not met by the
        // next.
        const QString dir = makeFolder(QStringLiteral("stale%1").arg(i++));
        const QString file = dir + QStringLiteral("/base.123");
        touch(file);
        setMtime(file, c.file);
        DeleteAllTmpFile(dir, QStringLiteral("base"), c.today);
        EXPECT_EQ(!QFile::exists(file), c.deleted);
    }

    // Only base + "." + three digits, ordinary files, unlocked.
    const QString dir = makeFolder(QStringLiteral("others"));
    const std::time_t today = localDate(2026, 5, 20), old = daysBefore(today, 10);
    for (const char* name : {"base.txt", "base.0001", "base.005", "base.006", "other.007", "base.00x"}) {
        touch(dir + QLatin1Char('/') + QLatin1String(name));
        setMtime(dir + QLatin1Char('/') + QLatin1String(name), old);
    }
    QDir().mkpath(dir + QStringLiteral("/base.008"));
    // The link's target is relative, so it points to base.006 in the same folder. The scan deletes
    // that file but has to leave the link, which then leads nowhere.
    ASSERT_EQ(::symlink("base.006", QFile::encodeName(dir + QStringLiteral("/base.009")).constData()), 0);
    WorkFileLock held(dir + QStringLiteral("/base.005"));  // another running designer
    ASSERT_TRUE(held.held());
    DeleteAllTmpFile(dir, QStringLiteral("base"), today);
    // Only base.006 is gone: base.0001 has four digits, base.00x a letter, base.008 is a folder,
    // base.009 a link, and base.005 is locked.
    EXPECT_EQ(listing(dir), (QStringList{"base.0001", "base.005", "base.008", "base.009", "base.00x", "base.txt",
                                         "other.007"}));
    // Nothing but the lock changes between the two scans, so the second one proves that the lock
    // alone kept base.005.
    held.release();
    DeleteAllTmpFile(dir, QStringLiteral("base"), today);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/base.005")));
}

namespace {

// The exit's world: engine, ports, settings in memory, the run's work files in a folder.
struct ExitHarness {
    explicit ExitHarness(const QString& name) {
        workDir = makeFolder(name);
        InitGlobalDefaults(s, {&ports.settings, nullptr, nullptr, workDir, QString(), QString()});
        // Current and pending folder start out equal, so the exit sees no change; a test that
        // wants one alters the pending folder only.
        s.g_strWorkDirectory = s.g_strPendingWorkDirectory = workDir;
        s.g_strPendingTmpFileName = s.g_strTmpFileNoExtention;
        engine.create();
        s.g_lngEngineHandle = engine.handle();
        // A braced list is evaluated from left to right and each call creates its file, so the two
        // names differ: in an empty folder they end in .000 and .001.
        s.g_strWorkFiles = {MakeWorkFileName(workDir, s.g_strTmpFileNoExtention),
                            MakeWorkFileName(workDir, s.g_strTmpFileNoExtention)};
        locks = {WorkFileLock(s.g_strWorkFiles[0]), WorkFileLock(s.g_strWorkFiles[1])};
        s.g_lngPrinterDC = 77;
        layout = testRoot() + QLatin1Char('/') + name + QStringLiteral(".Atb");
        // The layout starts as an empty file, so a size above zero later shows that the exit wrote
        // it.
        touch(layout);
        ports.settings.values[{kSectionStartup, QStringLiteral("Old")}] = QStringLiteral("1");
        services.engine = &engine;
        services.settings = {&ports.settings, nullptr, &ports.messages, &ports.printer, &ports.screen, nullptr, &tools};
        services.toolbarLayoutPath = layout;
        services.now = [] { return std::time(nullptr); };
        // The callbacks capture `this` and `services` holds addresses of members, so a harness
        // must not be copied or moved once built.
        services.releasePrinterDc = [this](std::int32_t dc) { steps << QStringLiteral("release %1").arg(dc); };
        services.quit = [this] { steps << QStringLiteral("quit"); };
        services.workFileLocks = &locks;
    }
    FakePorts ports;
    FakeEngineApi engine;
    ToolRegistry tools;
    DesignerState s;
    QString workDir, layout;
    std::array<WorkFileLock, 2> locks;
    ExitServices services;
    QStringList steps;
};

}  // namespace

TEST(ExitSequence, NoKeepsEverythingAsItWas) {
    ExitHarness h(QStringLiteral("exit_no"));
    h.s.g_lngModified = 1;
    h.ports.messages.answers.push_back(MessageAnswer::No);
    const auto settingsBefore = h.ports.settings.values;
    std::int32_t cancel = 0;
    FormUnload(h.s, h.services, cancel);
    EXPECT_EQ(cancel, 1);
    ASSERT_EQ(h.ports.messages.shown.size(), 1u);
    EXPECT_EQ(h.ports.messages.shown[0].text, kUnsavedQuestion);
    EXPECT_EQ(h.ports.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(h.ports.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(h.engine.handle(), 1);  // the context lives
    // The check for an empty list comes first because back() on one is undefined.
    EXPECT_TRUE(h.engine.calls().empty() || h.engine.callNames().back() != "zevTermMemFree");
    EXPECT_TRUE(QFile::exists(h.s.g_strWorkFiles[0]));
    EXPECT_TRUE(QFile::exists(h.s.g_strWorkFiles[1]));
    EXPECT_EQ(h.ports.settings.commits, 0);
    EXPECT_EQ(h.ports.settings.values, settingsBefore);
    EXPECT_TRUE(h.ports.settings.pending.empty());
    EXPECT_TRUE(QFile::exists(h.layout));
    EXPECT_TRUE(h.steps.isEmpty());
    EXPECT_TRUE(h.locks[0].held());
}

TEST(ExitSequence, YesRunsTheEightStepsInOrder) {
    ExitHarness h(QStringLiteral("exit_yes"));
    h.s.g_lngModified = 1;
    h.ports.messages.answers.push_back(MessageAnswer::Yes);
    // A stale file of an earlier run.
    const QString stale = h.workDir + QStringLiteral("/$TBRTMP$.500");
    touch(stale);
    setMtime(stale, daysBefore(std::time(nullptr), 10));
    const QString work0 = h.s.g_strWorkFiles[0], work1 = h.s.g_strWorkFiles[1];
    // What each later step finds tells the order: at the settings commit the context is gone and the
    // work files are still there; at the printer release the files are gone.
    struct OrderedStore final : SettingsBackend {
        MemorySettings& inner;
        ExitHarness& h;
        QString work0;
        QStringList& steps;
        OrderedStore(MemorySettings& m, ExitHarness& harness, QString w, QStringList& s)
            : inner(m), h(harness), work0(std::move(w)), steps(s) {}
        std::optional<QString> read(const QString& s, const QString& k) const override { return inner.read(s, k); }
        void write(const QString& s, const QString& k, const QString& v) override { inner.write(s, k, v); }
        void remove(const QString& s, const QString& k) override { inner.remove(s, k); }
        void removeSection(const QString& s) override { inner.removeSection(s); }
        bool commit() override {
            // The other calls pass straight through; only the commit leaves a record, made before
            // the inner commit: the engine handle, 0 once the context is gone, and 1 or 0 for
            // whether the first work file exists.
            steps << QStringLiteral("settings engine=%1 work=%2").arg(h.engine.handle()).arg(QFile::exists(work0));
            return inner.commit();
        }
    } store(h.ports.settings, h, work0, h.steps);
    h.services.settings.store = &store;
    // Replaces the harness callback by one that also looks at the disk. It captures locals by
    // reference, so FormUnload has to run while they exist.
    h.services.releasePrinterDc = [&](std::int32_t dc) {
        h.steps << QStringLiteral("release %1 work=%2 stale=%3").arg(dc).arg(QFile::exists(work0)).arg(QFile::exists(stale));
    };
    std::int32_t cancel = 0;
    FormUnload(h.s, h.services, cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(h.engine.callNames().back(), "zevTermMemFree");
    EXPECT_EQ(h.steps, (QStringList{"settings engine=0 work=1", "release 77 work=0 stale=0", "quit"}));
    EXPECT_FALSE(QFile::exists(work1));
    EXPECT_NE(startupValue(h.ports.settings, "Old"), QStringLiteral("(missing)"));  // unknown keys stay
    EXPECT_EQ(startupValue(h.ports.settings, "Install"), QStringLiteral("2"));
    EXPECT_TRUE(QFile::exists(h.layout));  // saved again (SaveToolBar 1)
    EXPECT_GT(QFileInfo(h.layout).size(), 0);
}

TEST(ExitSequence, SaveToolBarZeroRemovesTheLayoutAndAChangedFolderIsCleanedInTheNewOne) {
    ExitHarness h(QStringLiteral("exit_folder"));
    h.s.SaveToolBar = 0;
    const QString newDir = makeFolder(QStringLiteral("exit_folder_new"));
    h.s.g_strPendingWorkDirectory = newDir;
    const std::time_t old = daysBefore(std::time(nullptr), 10);
    const QString staleOld = h.workDir + QStringLiteral("/$TBRTMP$.300"), staleNew = newDir + QStringLiteral("/$TBRTMP$.300");
    touch(staleOld);
    touch(staleNew);
    setMtime(staleOld, old);
    setMtime(staleNew, old);
    std::int32_t cancel = 0;
    FormUnload(h.s, h.services, cancel);  // not modified: no question
    EXPECT_TRUE(h.ports.messages.shown.empty());
    EXPECT_FALSE(QFile::exists(h.layout));
    EXPECT_FALSE(QFile::exists(h.s.g_strWorkFiles[0]));  // the run's files, by their full names
    EXPECT_FALSE(QFile::exists(h.s.g_strWorkFiles[1]));
    EXPECT_FALSE(QFile::exists(staleNew));
    // Both folders got a stale file of the same name and age; that this one survives shows that
    // the scan went to the new folder only.
    EXPECT_TRUE(QFile::exists(staleOld));
    EXPECT_EQ(startupValue(h.ports.settings, "WorkDirectory"), newDir);
}
