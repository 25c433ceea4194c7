// EngineApi on the real engine library: texts reach it as Python's cp932 bytes, refused paths make
// no call, the exports still missing are listed, and an empty form saved through EngineApi prints.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "designer/core/engine/engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/platform_bridge.h"
#include "engine_forms.h"
#include "file_bytes.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

// The engine's compaction of the current page; not a call of the designer's, so not in EngineApi.
extern "C" std::int32_t GabageCollection(std::int32_t ctx);

namespace {

QByteArray python(const std::string& expression) {
    const std::string hex = toolOutput("python3 -c \"import sys; sys.stdout.write(" + expression + ")\"");
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

class EngineBoundary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = dir() + QStringLiteral("/w.work");
        global.tempFile = dir() + QStringLiteral("/t.temp");
        global.formName = QStringLiteral("空のフォーム");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
    }
    void TearDown() override { engine.release(); }
    static QString dir() { return testRoot(); }
    static FormInfo a4(const QString& key) { return a4FormInfo(key); }
    LinkedEngineApi engine;
};

}  // namespace

TEST_F(EngineBoundary, JapanesePageKeyReachesTheEngineAsPythonsCp932Bytes) {
    const QString key = QStringLiteral("請求書ページ①");
    ASSERT_EQ(engine.putFormInfo(a4(key)), 0);
    EXPECT_EQ(engine.getPageKey(1), key);
    const QString form = dir() + QStringLiteral("/key.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const QByteArray expected = python("'請求書ページ①'.encode('cp932').hex()");
    ASSERT_EQ(expected.size(), 14);
    EXPECT_TRUE(fileBytes(form).contains(expected));
}

TEST_F(EngineBoundary, OverLongPathMakesNoEngineCall) {
    const QString folder = dir() + QLatin1Char('/') + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString path = folder + QLatin1Char('/');
    path += QString(261 - QFile::encodeName(path).size() - 4, QLatin1Char('f')) + QStringLiteral(".tfm");
    ASSERT_EQ(QFile::encodeName(path).size(), 261);
    EXPECT_EQ(engine.formFileWrite(path), EngineApi::kNotSent);
    EXPECT_FALSE(QFile::exists(path));
    // The same form one byte shorter is written, whole and uncut.
    const QString fits = path.left(path.size() - 5) + QStringLiteral(".tfm");
    EXPECT_EQ(engine.formFileWrite(fits), 0);
    EXPECT_TRUE(QFile::exists(fits));
}

TEST_F(EngineBoundary, EngineBoxesAndHelpReachTheDesignersPortsThroughPlatformsTable) {
    RecordingMessages messages;
    RecordingHelp help;
    ui::PlatformBridge bridge(messages, help);
    // A page whose sequence names a line record that is marked free: the engine's compaction of
    // the page refuses it with its own box.
    rpt::model::FormBuilder builder;
    builder.addPage("P1");
    const rpt::model::ObjectRef line = builder.line(1440, 1440, 2880, 0);
    builder.page().record<rpt::model::RecordHead>(line.kind, line.index)->valid = 0;
    const std::vector<std::uint8_t> bytes = builder.bytes();
    const QString form = dir() + QStringLiteral("/free_record.tfm");
    QFile f(form);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    f.close();
    ASSERT_GE(engine.formFileRead(form, nullptr), 0);
    EXPECT_EQ(GabageCollection(engine.handle()), -1);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Array Error"));
    EXPECT_EQ(messages.shown[0].title, kMessageTitle);  // the engine gives no caption
    // The engine's help export reaches the help port with its topic.
    EXPECT_EQ(engine.htmlHelp(QStringLiteral("RODARERO.chm"), QStringLiteral("TAMBER_REPORTの概要.htm")), 0);
    ASSERT_EQ(help.topics.size(), 1u);
    EXPECT_EQ(help.topics[0], QStringLiteral("TAMBER_REPORTの概要.htm"));
}

TEST(EngineExports, TheWeaklyBoundExportsStillMissingAreListed) {
    std::vector<std::string> missing;
    for (const char* name : LinkedEngineApi::missingExports()) missing.emplace_back(name);
    // What the engine library does not export yet; each answers -1 until it does. Shrink this list
    // as the exports land.
    const std::vector<std::string> expected = {};
    for (const std::string& name : missing)
        EXPECT_NE(std::find(expected.begin(), expected.end(), name), expected.end()) << name << " is missing";
    std::vector<std::string> landed;
    for (const std::string& name : expected)
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) landed.push_back(name);
    EXPECT_TRUE(landed.empty()) << "now exported, take off the list: " << landed.front();
    LinkedEngineApi engine;
    ASSERT_GT(engine.create(), 0);
    // A printer the system does not know gives no DC.
    EXPECT_EQ(engine.getPrinterDC(QStringLiteral("no such printer"), 1, 9, 0, 0), 0);
    engine.release();
}

#ifdef RPT_RPTC_PATH
TEST_F(EngineBoundary, EmptyFormSavedThroughEngineApiPrintsOnePage) {
    ASSERT_EQ(engine.setVersion(801), 0);
    ASSERT_EQ(engine.putFormInfo(a4(QStringLiteral("P1"))), 0);
    const QString form = dir() + QStringLiteral("/empty.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    EXPECT_EQ(engine.checkFormFileVersion(form), 801);

    const std::string pdf = testRootStd() + "/empty.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.pages, 1);
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;
    EXPECT_EQ(print_road::pdfPageCount(pdf), 1);
}
#endif
