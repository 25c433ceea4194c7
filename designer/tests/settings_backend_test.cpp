// The settings file: where it lives, that Python's configparser reads it, that a failed write
// leaves what was there, and that a garbled file reads as missing keys.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/ui/ini_settings.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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

    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print(c['Startup']['ScaleIndex'], c['Init']['StartUp'], "
        "c['Startup']['WorkDirectory'])\" '" + path.toStdString() + "'");
    EXPECT_EQ(out, "5 1 /tmp/作業\n");

    const IniSettings again(path);
    EXPECT_EQ(again.read(QStringLiteral("Startup"), QStringLiteral("WorkDirectory")), QStringLiteral("/tmp/作業"));
    EXPECT_EQ(again.read(QStringLiteral("Init"), QStringLiteral("StartUp")), QStringLiteral("1"));
    EXPECT_FALSE(again.read(QStringLiteral("Startup"), QStringLiteral("Missing")));
}

TEST(IniSettings, WriteIntoAFolderThatIsARegularFileFailsAndLeavesIt) {
    const QString folder = testRoot() + QStringLiteral("/config/TamberReportRev20");
    writeAll(folder, "not a folder\n");
    IniSettings settings(defaultSettingsPath());
    settings.write(QStringLiteral("Startup"), QStringLiteral("ScaleIndex"), QStringLiteral("3"));
    EXPECT_FALSE(settings.commit());
    EXPECT_EQ(readAll(folder), QByteArray("not a folder\n"));
}

TEST(IniSettings, ReplacesTheWholeFileAndKeepsTheOldOneWhenTheWriteFails) {
    const QString path = testRoot() + QStringLiteral("/config/TamberReportRev20/TamberReportRev20.ini");
    {
        IniSettings settings(path);
        settings.write(QStringLiteral("Startup"), QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_TRUE(settings.commit());
    }
    const QByteArray before = readAll(path);
    IniSettings settings(path);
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
    const QByteArray garbled[] = {
        QByteArray("[Startup]\nScaleIndex=5\n\0\xff\xfe\x01binary", 30),
        QByteArray("[Startup]\nScaleIndex=\xff\xfe\xfd\n"),
        QByteArray("[Startup]\nScaleIndex=5\n") + QByteArray(IniSettings::kMaxFileBytes, 'x'),
    };
    for (const QByteArray& bytes : garbled) {
        writeAll(path, bytes);
        const IniSettings settings(path);
        EXPECT_FALSE(settings.read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")));
    }
    writeAll(path, "[Startup]\nScaleIndex=5\n");
    EXPECT_EQ(IniSettings(path).read(QStringLiteral("Startup"), QStringLiteral("ScaleIndex")), QStringLiteral("5"));
}
