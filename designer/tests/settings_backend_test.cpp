// The settings file: where it lives, that Python's configparser reads it, that a failed write
// leaves what was there, and that a garbled file reads as missing keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/designer_state.h"
#include "designer/core/global_defaults.h"
#include "designer/core/settings_store.h"
#include "designer/ui/ini_settings.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// A file that cannot be opened gives an empty array, so callers see a missing file and an empty
// one alike.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first: section 0 to -2 is the path without its last part. The bytes
// are on disk once `f` closes at return. A failed ASSERT leaves only this helper; the calling test
// runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(IniSettings, LivesInTheXdgConfigFolderAndConfigparserReadsIt) {
    const QString path = defaultSettingsPath();
    EXPECT_EQ(path, testRoot() + QStringLiteral("/config/TamberReportRev20/TamberReportRev20.ini"));
    IniSettings settings(path);
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("5"));
    settings.write(QStringLiteral("Startup"), QStringLiteral("WorkDirectory"), QStringLiteral("/tmp/作業"));
    settings.write(QStringLiteral("Init"), QStringLiteral("StartUp"), QStringLiteral("1"));
    ASSERT_TRUE(settings.commit());

    // Python's print puts a space between the values and a newline at the end, which gives the
    // exact text expected below. The path is single-quoted for the shell and arrives as
    // sys.argv[1].
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print(c['Startup']['ScaleIndex'], c['Init']['StartUp'], "
        "c['Startup']['WorkDirectory'])\" '" + path.toStdString() + "'");
    EXPECT_EQ(out, "5 1 /tmp/作業\n");

    // A second object has to get its values from the file, not from what the first one holds in
    // memory.
    const IniSettings again(path);
    EXPECT_EQ(again.read(QStringLiteral("Startup"), QStringLiteral("WorkDirectory")), QStringLiteral("/tmp/作業"));
    EXPECT_EQ(again.read(QStringLiteral("Init"), QStringLiteral("StartUp")), QStringLiteral("1"));
    EXPECT_FALSE(again.read(QStringLiteral("Startup"), QStringLiteral("Missing")));
}

TEST(IniSettings, WriteIntoAFolderThatIsARegularFileFailsAndLeavesIt) {
    const QString folder = testRoot() + QStringLiteral("/config/TamberReportRev20");
    // Whatever an earlier test of this process left there goes first; the file goes afterwards.
    QDir(folder).removeRecursively();
    // A regular file now has the name of the settings folder, so the ini path below it cannot be
    // created.
    writeAll(folder, "not a folder\n");
    IniSettings settings(defaultSettingsPath());
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("3"));
    EXPECT_FALSE(settings.commit());
    EXPECT_EQ(readAll(folder), QByteArray("not a folder\n"));
    // The next test needs a real folder under this name and could not commit while the file
    // stands.
    QFile::remove(folder);
}

TEST(IniSettings, ReplacesTheWholeFileAndKeepsTheOldOneWhenTheWriteFails) {
    const QString path = testRoot() + QStringLiteral("/config/TamberReportRev20/TamberReportRev20.ini");
    {
        IniSettings settings(path);
        settings.write(QStringLiteral("Startup"), QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_TRUE(settings.commit());
    }
    // Snapshot with A=1, compared after the failed commit.
    const QByteArray before = readAll(path);
    IniSettings settings(path);
    // The remove and the write stay in memory until commit, so the byte comparison below also
    // proves that neither reaches the file early.
    settings.remove(QStringLiteral("Startup"), QStringLiteral("A"));
    settings.write(QStringLiteral("Startup"), QStringLiteral("B"), QStringLiteral("2"));
    // The destination's name is taken by a folder: the rename cannot replace it, nothing changes.
    IniSettings blocked(testRoot() + QStringLiteral("/config/TamberReportRev20"));
    blocked.write(QStringLiteral("Startup"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_FALSE(blocked.commit());
    EXPECT_EQ(readAll(path), before);
    ASSERT_TRUE(settings.commit());
    const IniSettings after(path);
    EXPECT_FALSE(after.read(QStringLiteral("Startup"), QStringLiteral("A")));
    EXPECT_EQ(after.read(QStringLiteral("Startup"), QStringLiteral("B")), QStringLiteral("2"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testRoot() + QStringLiteral("/config/TamberReportRev20")).entryList(QDir::Files).size(), 1);
}

TEST(IniSettings, GarbledFilesReadAsMissingKeys) {
    const QString path = testRoot() + QStringLiteral("/config/garbled.ini");
    // Three kinds of damage: a NUL and binary bytes after valid text, a value that is not UTF-8,
    // and a file 23 bytes over the size limit. The explicit length 30 is needed because QByteArray
    // would otherwise stop at the NUL, leaving just the 23 valid bytes.
    const QByteArray garbled[] = {
        QByteArray("[Startup]\nScaleIndex=5\n\0\xff\xfe\x01binary", 30),
        QByteArray("[Startup]\nScaleIndex=\xff\xfe\xfd\n"),
        QByteArray("[Startup]\nScaleIndex=5\n") + QByteArray(IniSettings::kMaxFileBytes, 'x'),
    };
    for (const QByteArray& bytes : garbled) {
        writeAll(path, bytes);
        const IniSettings settings(path);
        // In the first and last case the ScaleIndex line itself is intact, yet it must not be
        // read: damage anywhere discards the whole file.
        EXPECT_FALSE(settings.read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")));
    }
    // The counter-check: the same 23 bytes without the damage read as 5, so the failures above do
    // not come from the path or the key.
    writeAll(path, "[Startup]\nScaleIndex=5\n");
    EXPECT_EQ(IniSettings(path).read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")), QStringLiteral("5"));
}

TEST(IniSettings, SavedSettingsReadBackWithConfigparserKeyForKey) {
    const QString path = testRoot() + QStringLiteral("/saved.ini");
    // Obsolete is absent from the expected keys, so saving has to drop it from Startup, while the
    // other two sections must survive.
    writeAll(path, "[Startup]\nObsolete=1\nScaleIndex=3\n[Init]\nStartUp=1\n[InstallDir]\nINSTALLDIR=/opt/x/\n");
    IniSettings ini(path);
    DesignerState s;
    // The file's INSTALLDIR wins over the /opt/y passed in, and the state holds it without the
    // trailing slash.
    InitGlobalDefaults(s, {&ini, nullptr, nullptr, QStringLiteral("/opt/y"), QString()});
    EXPECT_EQ(s.g_strInstallDir, QStringLiteral("/opt/x"));
    // Set after the defaults are loaded; it fixes how many free-size entries are saved, here 2
    // names and 2 x 8 values.
    s.NFreeSizeCount = 2;
    // The pending value is the one that must appear as WorkDirectory in the saved file.
    s.g_strPendingWorkDirectory = QStringLiteral("/tmp/作業");
    s.g_strPendingTmpFileName = QStringLiteral("$TBRTMP$");
    SettingsServices services;
    services.store = &ini;
    ASSERT_TRUE(SaveAllSettings(s, services));

    // What the section must hold: the fixed keys, the families by their counts, both ratios and
    // Install; no placement keys without a window.
    QStringList expected;
    // For a family, one table row stands for many numbered keys, so each row is expanded here the
    // way saving has to write it.
    for (const SettingKey& row : settingKeys()) {
        const QString key = QString::fromLatin1(row.key);
        switch (row.family) {
            case SettingFamily::ColorPalette:
                for (int k = 0; k < 32; ++k) expected << key + QString::number(k);
                break;
            case SettingFamily::PrintArea:
                // One row covers sizes and margins: 10 x 2 x 2 index triples with two keys each
                // make 80, such as PrintAreaSize910 for p=9, i=1, j=0.
                for (int p = 0; p < 10; ++p)
                    for (int i = 0; i < 2; ++i)
                        for (int j = 0; j < 2; ++j)
                            expected << QStringLiteral("PrintAreaSize%1%2%3").arg(p).arg(i).arg(j)
                                     << QStringLiteral("PrintAreaMargin%1%2%3").arg(p).arg(i).arg(j);
                break;
            case SettingFamily::LastFiles:
                for (int n = 0; n < 6; ++n) expected << QStringLiteral("GlbLastFiles%1").arg(n) << QStringLiteral("GlbLastParts%1").arg(n);
                break;
            case SettingFamily::PaletteColor:
                for (int n = 0; n < 6; ++n) expected << key + QString::number(n);
                break;
            case SettingFamily::FreeSizeNames:
                for (int n = 0; n < 2; ++n) expected << key + QString::number(n);
                break;
            case SettingFamily::FreeSizeValues:
                // The two indexes are joined without a separator: n=1, i=7 ends in 17.
                for (int n = 0; n < 2; ++n)
                    for (int i = 0; i < 8; ++i) expected << key + QString::number(n) + QString::number(i);
                break;
            case SettingFamily::None:
                // Rows of another type are not expected in Startup at all.
                if (row.type == SettingType::Int || row.type == SettingType::Str) expected << key;
                break;
        }
    }
    expected << QStringLiteral("PanelMainWidthRatio") << QStringLiteral("PanelPageHeightRatio") << QStringLiteral("Install");
    // Python sorts its keys too; for these ASCII names both orders agree, so the table's order
    // does not matter.
    expected.sort();
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // lower. The doubled backslash leaves a \n for Python to turn into a newline.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print('\\n'.join(sorted(c['Startup']))); "
        "print('--', c['Startup']['Install'], c['Startup']['WorkDirectory'], c['Init']['StartUp'], "
        "c['InstallDir']['INSTALLDIR'])\" '" + path.toStdString() + "'");
    // Comparing the full list catches extra keys as well as missing ones. INSTALLDIR still ends in
    // a slash: saving leaves the file's own text, not the trimmed state value.
    EXPECT_EQ(QString::fromStdString(out),
              expected.join(QLatin1Char('\n')) + QStringLiteral("\n-- 2 /tmp/作業 1 /opt/x/\n"));
}
