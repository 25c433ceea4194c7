// The settings file: where it lives, that Python's configparser reads it, that a failed write
// leaves what was there, and that an odd line costs only its own key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/shell/ini_settings.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// A file that cannot be opened reads as empty, so a comparison with expected content also fails
// when the file is missing.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder first: section() with 0 and -2 drops the last part, so "/r/config/odd.ini"
// gives "/r/config". The file is closed when f goes out of scope, so the next read sees all the
// bytes. A failed ASSERT leaves only this helper, not the test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Fixes the default path, then checks the written file twice: through Python, as a reader
// independent of this code, and through a second IniSettings.
TEST(IniSettings, LivesInTheXdgConfigFolderAndConfigparserReadsIt) {
    const QString path = defaultSettingsPath();
    EXPECT_EQ(path, testRoot() + QStringLiteral("/config/TamberReportRev20/TamberReportRev20.ini"));
    IniSettings settings(path);
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("5"));
    settings.write(QStringLiteral("Startup"), QStringLiteral("WorkDirectory"), QStringLiteral("/tmp/作業"));
    settings.write(QStringLiteral("Init"), QStringLiteral("StartUp"), QStringLiteral("1"));
    ASSERT_TRUE(settings.commit());

    // optionxform=str is needed because configparser otherwise turns keys into lower case. The
    // path is passed in single quotes, so it must not contain one itself. The Japanese folder name
    // checks that the file is UTF-8.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print(c['Startup']['ScaleIndex'], c['Init']['StartUp'], "
        "c['Startup']['WorkDirectory'])\" '" + path.toStdString() + "'");
    EXPECT_EQ(out, "5 1 /tmp/作業\n");

    // A new object has to take its values from the disk, so nothing held in memory by the first
    // one can hide a bad write.
    const IniSettings again(path);
    EXPECT_EQ(again.read(QStringLiteral("Startup"), QStringLiteral("WorkDirectory")), QStringLiteral("/tmp/作業"));
    EXPECT_EQ(again.read(QStringLiteral("Init"), QStringLiteral("StartUp")), QStringLiteral("1"));
    // A missing key gives a result that tests as false, which callers can tell apart from a value.
    EXPECT_FALSE(again.read(QStringLiteral("Startup"), QStringLiteral("Missing")));
}

TEST(IniSettings, WriteIntoAFolderThatIsARegularFileFailsAndLeavesIt) {
    const QString folder = testRoot() + QStringLiteral("/config/TamberReportRev20");
    // Whatever an earlier test of this process left there goes first; the file goes afterwards.
    QDir(folder).removeRecursively();
    // With a regular file under the folder's name, the settings folder cannot be created and the
    // commit has nowhere to write.
    writeAll(folder, "not a folder\n");
    IniSettings settings(defaultSettingsPath());
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("3"));
    // The failure is reported by commit(), since write() gives nothing back, and the file in the
    // way must keep its content.
    EXPECT_FALSE(settings.commit());
    EXPECT_EQ(readAll(folder), QByteArray("not a folder\n"));
    // The other tests need a folder of this name, so the file must not outlive the test.
    QFile::remove(folder);
}

TEST(IniSettings, ReplacesTheWholeFileAndKeepsTheOldOneWhenTheWriteFails) {
    const QString path = testRoot() + QStringLiteral("/config/TamberReportRev20/TamberReportRev20.ini");
    {
        // The first object lives only in this block, so the file is complete and its writer gone
        // before the bytes are taken as the reference.
        IniSettings settings(path);
        settings.write(QStringLiteral("Startup"), QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_TRUE(settings.commit());
    }
    const QByteArray before = readAll(path);
    IniSettings settings(path);
    // Both changes stay in memory for now. The comparison with the earlier bytes further down
    // would fail if remove() or write() touched the file before commit().
    settings.remove(QStringLiteral("Startup"), QStringLiteral("A"));
    settings.write(QStringLiteral("Startup"), QStringLiteral("B"), QStringLiteral("2"));
    // The destination's name is taken by a folder: the rename cannot replace it, nothing changes.
    IniSettings blocked(testRoot() + QStringLiteral("/config/TamberReportRev20"));
    blocked.write(QStringLiteral("Startup"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_FALSE(blocked.commit());
    EXPECT_EQ(readAll(path), before);
    ASSERT_TRUE(settings.commit());
    const IniSettings after(path);
    // A must be gone and not merely joined by B: the removal has to reach the file along with the
    // new key.
    EXPECT_FALSE(after.read(QStringLiteral("Startup"), QStringLiteral("A")));
    EXPECT_EQ(after.read(QStringLiteral("Startup"), QStringLiteral("B")), QStringLiteral("2"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(testRoot() + QStringLiteral("/config/TamberReportRev20")).entryList(QDir::Files).size(), 1);
}

// Each odd line costs its own key only: the other keys of the file are read, and at the exit the
// odd lines, the unknown keys and the sections Init and InstallDir are written back as they were.
TEST(IniSettings, AnOddLineCostsOnlyItsOwnKeyAndIsWrittenBackAsItWas) {
    const QString path = testRoot() + QStringLiteral("/config/odd.ini");
    // The odd line goes between head and tail, all within Startup. Keys from before it, after it
    // and from another section are read below, so a reader that stops at the odd line fails.
    const QByteArray head = "[Init]\nStartUp=0\n[InstallDir]\nINSTALLDIR=/opt/x/\n[Startup]\nScaleIndex=5\n";
    const QByteArray tail = "DispRuler=0\nGlbLastFiles0=/home/u/a.tfm\n";
    struct Case {
        const char* name;
        QByteArray odd;        // the line that cannot be read
        const char* lostKey;   // its key, which reads as missing
    };
    // The first row needs its explicit length of 22, because the NUL would otherwise end the
    // literal after "/tmp/". The last row uses the QSettings notation for a typed value, which is
    // not taken as plain text.
    const Case cases[] = {
        {"a NUL", QByteArray("WorkDirectory=/tmp/\0x\n", 22), "WorkDirectory"},
        {"invalid UTF-8", "KinsokuCharTail=\xff\xfe\x80\xc3\n", "KinsokuCharTail"},
        {"an unclosed double quote", "RdfFileName=\"/tmp/a.rdf\n", "RdfFileName"},
        {"a typed value", "PdfFileName=@ByteArray(x)\n", "PdfFileName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each row, since the commit at the end of the row before has changed
        // ScaleIndex to 6.
        writeAll(path, head + c.odd + tail);
        IniSettings settings(path);
        // The damaged key must read as missing, not as a shortened or repaired value.
        EXPECT_FALSE(settings.read(QStringLiteral("Startup"), QString::fromLatin1(c.lostKey)));
        EXPECT_EQ(settings.read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")), QStringLiteral("5"));
        EXPECT_EQ(settings.read(QStringLiteral("Startup"), QStringLiteral("DispRuler")), QStringLiteral("0"));
        EXPECT_EQ(settings.read(QStringLiteral("Startup"), QStringLiteral("GlbLastFiles0")), QStringLiteral("/home/u/a.tfm"));
        EXPECT_EQ(settings.read(QStringLiteral("InstallDir"), QStringLiteral("INSTALLDIR")), QStringLiteral("/opt/x/"));
        // Changes a key other than the damaged one, so the commit has to write the file while
        // still carrying the odd line along.
        settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("6"));
        ASSERT_TRUE(settings.commit());
        const QByteArray after = readAll(path);
        // Compared byte for byte, NUL and invalid UTF-8 included, so the line must not pass
        // through a text conversion on its way back.
        EXPECT_TRUE(after.contains(c.odd)) << after.toStdString();
        EXPECT_TRUE(after.contains(tail));
        // The new value stands in the old place: sections and keys keep their order, and only the
        // 5 has become 6.
        EXPECT_TRUE(after.startsWith("[Init]\nStartUp=0\n[InstallDir]\nINSTALLDIR=/opt/x/\n[Startup]\nScaleIndex=6\n"));
    }
    // Binary bytes appended after the last line: the lines before them still read.
    writeAll(path, head + tail + QByteArray("\0\xff\xfe\x01" "binary", 10));
    EXPECT_EQ(IniSettings(path).read(QStringLiteral("Startup"), QStringLiteral("DispRuler")), QStringLiteral("0"));
}

// A file too large to be the designer's is neither read nor replaced.
TEST(IniSettings, AFileTooLargeIsNeitherReadNorReplaced) {
    const QString path = testRoot() + QStringLiteral("/config/large.ini");
    // The filler alone is as long as kMaxFileBytes, so the 23 bytes in front take the file over
    // the limit. A valid key stands at the very start, so a reader that merely cut the file short
    // would still find it.
    const QByteArray large = QByteArray("[Startup]\nScaleIndex=5\n") + QByteArray(IniSettings::kMaxFileBytes, 'x');
    writeAll(path, large);
    IniSettings settings(path);
    EXPECT_FALSE(settings.read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")));
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("6"));
    // Since the content was not read, writing the one new key would lose the rest; the commit must
    // fail and leave the file alone.
    EXPECT_FALSE(settings.commit());
    EXPECT_EQ(readAll(path), large);
}

// Values with the characters QSettings escapes or quotes read back as written, and a file that
// QSettings wrote reads the same.
TEST(IniSettings, EscapedAndQuotedValuesReadBackAsWritten) {
    const QString path = testRoot() + QStringLiteral("/config/escaped.ini");
    // Each value has its own trap: separators, outer blanks, a leading @ that marks typed values,
    // backslashes with quotes and control characters, and text outside ASCII. In the last one,
    // character 1 is followed by "1f", so an escape written as \x1 would swallow the next digits
    // when read back.
    const QString values[] = {QStringLiteral("a, b; c=d"), QStringLiteral(" blanks "), QStringLiteral("@at"),
                              QStringLiteral("C:\\forms\\\"q\"\t\n"), QStringLiteral("、。禁則"),
                              QString(QChar(1)) + QStringLiteral("1f")};
    {
        IniSettings settings(path);
        for (int i = 0; i < 6; ++i) settings.write(QStringLiteral("Startup"), QStringLiteral("K%1").arg(i), values[i]);
        ASSERT_TRUE(settings.commit());
    }
    IniSettings again(path);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(again.read(QStringLiteral("Startup"), QStringLiteral("K%1").arg(i)), values[i]);
    // After the C++ escapes the file holds C:\\tmp\\x, which must read as C:\tmp\x. The doubled @
    // stands for a single one, and \x3042\x1f are two characters, the second a control character.
    writeAll(path, "[Startup]\nWorkDirectory=C:\\\\tmp\\\\x\nName=\"a, b\"\nAt=@@x\nU=\\x3042\\x1f\n");
    IniSettings qsettingsFile(path);
    EXPECT_EQ(qsettingsFile.read(QStringLiteral("Startup"), QStringLiteral("WorkDirectory")), QStringLiteral("C:\\tmp\\x"));
    EXPECT_EQ(qsettingsFile.read(QStringLiteral("Startup"), QStringLiteral("Name")), QStringLiteral("a, b"));
    EXPECT_EQ(qsettingsFile.read(QStringLiteral("Startup"), QStringLiteral("At")), QStringLiteral("@x"));
    EXPECT_EQ(qsettingsFile.read(QStringLiteral("Startup"), QStringLiteral("U")), QStringLiteral("あ\x1f"));
}

// Loads a file, saves all settings through the same store and compares the complete key list of
// Startup with one built from settingKeys(). A key added to the table or to the save alone makes
// the lists differ.
TEST(IniSettings, SavedSettingsReadBackWithConfigparserKeyForKey) {
    const QString path = testRoot() + QStringLiteral("/saved.ini");
    writeAll(path, "[Startup]\nObsolete=1\nScaleIndex=3\n[Init]\nStartUp=1\n[InstallDir]\nINSTALLDIR=/opt/x/\n");
    IniSettings ini(path);
    DesignerState s;
    // The folder stored in the file wins over the "/opt/y" passed in, and it loses its closing
    // slash in the state. The file itself must keep "/opt/x/", as the last line of the Python
    // output shows.
    InitGlobalDefaults(s, {&ini, nullptr, nullptr, QStringLiteral("/opt/y"), QString(), QString()});
    EXPECT_EQ(s.g_strInstallDir, QStringLiteral("/opt/x"));
    // Sets the size of the two free-size families: 2 names and 2 x 8 values are expected below.
    s.NFreeSizeCount = 2;
    // The saved WorkDirectory must come from this pending value, which the last line of the output
    // repeats.
    s.g_strPendingWorkDirectory = QStringLiteral("/tmp/作業");
    s.g_strPendingTmpFileName = QStringLiteral("$TBRTMP$");
    SettingsServices services;
    services.store = &ini;
    ASSERT_TRUE(SaveAllSettings(s, services));

    // What the section must hold: the fixed keys, the families by their counts, both ratios and
    // Install; no placement keys without a window.
    QStringList expected;
    for (const SettingKey& row : settingKeys()) {
        const QString key = QString::fromLatin1(row.key);
        // Turns each table row into the keys it stands for. The counts are written out here and
        // not taken from the code under test, so a family that changes its size must be changed
        // here as well.
        switch (row.family) {
            case SettingFamily::ColorPalette:
                for (int k = 0; k < 32; ++k) expected << key + QString::number(k);
                break;
            case SettingFamily::PrintArea:
                // Ten areas with two by two entries, each for size and margin, make 80 keys, from
                // PrintAreaSize000 to PrintAreaMargin911.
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
                // Two indexes are joined without a separator: the set first, then the value, so
                // "10" is the first value of the second set.
                for (int n = 0; n < 2; ++n)
                    for (int i = 0; i < 8; ++i) expected << key + QString::number(n) + QString::number(i);
                break;
            case SettingFamily::None:
                // A single key is expected only for the Int and Str types. The two ratios are
                // added by name after the loop.
                if (row.type == SettingType::Int || row.type == SettingType::Str) expected << key;
                break;
        }
    }
    expected << QStringLiteral("PanelMainWidthRatio") << QStringLiteral("PanelPageHeightRatio") << QStringLiteral("Install");
    expected << QStringLiteral("Obsolete");  // a key the designer does not know stays
    // Python prints its keys sorted, so this list has to be sorted before the two can be compared
    // as one text.
    expected.sort();
    // RawConfigParser takes a percent sign as it stands, where ConfigParser would try to expand
    // it. It also rejects a key that appears twice in a section, so a duplicate in the saved file
    // shows up as a failure.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print('\\n'.join(sorted(c['Startup']))); "
        "print('--', c['Startup']['Install'], c['Startup']['WorkDirectory'], c['Init']['StartUp'], "
        "c['InstallDir']['INSTALLDIR'])\" '" + path.toStdString() + "'");
    EXPECT_EQ(QString::fromStdString(out),
              expected.join(QLatin1Char('\n')) + QStringLiteral("\n-- 2 /tmp/作業 1 /opt/x/\n"));
}
