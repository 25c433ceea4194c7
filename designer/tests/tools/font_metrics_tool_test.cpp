// The font-metrics file tool's run on the recording engine: file names from listed fonts, the
// order of the writes, the question after a failure and the folder check.
#include <gtest/gtest.h>

#include <QDir>

#include "designer/core/common/ansi_text.h"
#include "designer/core/tools/font_metrics_tool.h"
#include "designer/fakes/fake_engine_api.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// One leading "-" or "*" is cut from the listed name, and the rest is the face given to the
// engine. The file name is that face with "/" and NUL turned into "_", plus ".fif". So "../x"
// keeps its face but yields ".._x.fif", a plain name that cannot climb out of the chosen folder.
TEST(FontMetricsTarget, MarkersAreDroppedAndSeparatorsKeptOutOfTheFileName) {
    struct Case {
        QString listed, face, file;
    };
    // The NUL case passes its length of 3, because a string read up to its terminator would end at
    // the NUL and test just "a".
    const Case cases[] = {
        {QStringLiteral("Arial"), QStringLiteral("Arial"), QStringLiteral("Arial.fif")},
        {QStringLiteral("-Roman"), QStringLiteral("Roman"), QStringLiteral("Roman.fif")},
        {QStringLiteral("*Face"), QStringLiteral("Face"), QStringLiteral("Face.fif")},
        {QStringLiteral("a/b"), QStringLiteral("a/b"), QStringLiteral("a_b.fif")},
        {QStringLiteral("../x"), QStringLiteral("../x"), QStringLiteral(".._x.fif")},
        {QString::fromUtf16(u"a\0b", 3), QString::fromUtf16(u"a\0b", 3), QStringLiteral("a_b.fif")},
        {QStringLiteral("--Dash"), QStringLiteral("-Dash"), QStringLiteral("-Dash.fif")},  // one marker only
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ 明朝.fif")},
    };
    for (const Case& c : cases) {
        const MetricsTarget t = metricsTarget(c.listed);
        EXPECT_EQ(t.face, c.face) << c.listed.toStdString();
        EXPECT_EQ(t.fileName, c.file) << c.listed.toStdString();
    }
}

// Records what writeMetricsFiles reports, asks and pumps through its three ports, next to a fake
// engine whose call log shows which files were requested.
struct MetricsRun : ::testing::Test {
    FakeEngineApi engine;
    QStringList informed, asked;
    int eventTurns = 0;
    std::vector<bool> answers;  // the Yes/No answers, in order
    MetricsToolPorts ports{[this](const QString& m) { informed.push_back(m); },
                           [this](const QString& q) {
                               asked.push_back(q);
                               // With no answer queued the reply is No, so a question the test did
                               // not foresee ends the run instead of letting it go on.
                               const bool yes = !answers.empty() && answers.front();
                               if (!answers.empty()) answers.erase(answers.begin());
                               return yes;
                           },
                           [this] { ++eventTurns; }};
    QString folder = testRoot() + QStringLiteral("/fif_out");

    // A run refuses a folder that does not exist, so this one has to be made before the test body
    // starts.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
    // The (path, face) pairs the engine was asked to write, decoded.
    std::vector<std::pair<QString, QString>> writes() const {
        std::vector<std::pair<QString, QString>> out;
        // The log holds other engine calls too, so they are filtered by name; the path is the
        // first byte argument and the face the second.
        for (const auto& c : engine.calls())
            if (c.name == "zevMakeFontInfoW") out.emplace_back(ConvertString(QByteArrayView(c.bytes[0])), ConvertString(QByteArrayView(c.bytes[1])));
        return out;
    }
};

TEST_F(MetricsRun, SelectedFontsAreWrittenInListOrderUnderTheFolder) {
    // Engine calls without a scripted result now return 1, which the run counts as a written file.
    engine.setFallback(1);
    const auto r = writeMetricsFiles(engine, folder, {QStringLiteral("ＭＳ 明朝"), QStringLiteral("*Face"), QStringLiteral("Arial")}, ports);
    EXPECT_EQ(r.end, MetricsRunEnd::Finished);
    const std::vector<std::pair<QString, QString>> expected = {
        {folder + QStringLiteral("/ＭＳ 明朝.fif"), QStringLiteral("ＭＳ 明朝")},
        {folder + QStringLiteral("/Face.fif"), QStringLiteral("Face")},
        {folder + QStringLiteral("/Arial.fif"), QStringLiteral("Arial")},
    };
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(r.written.size(), 3);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_TRUE(informed.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    // Three fonts give two turns: none follows the last font.
    EXPECT_EQ(eventTurns, 2) << "the event loop runs between fonts";

    // Nothing selected: nothing written, nothing shown.
    engine.clearCalls();
    const auto none = writeMetricsFiles(engine, folder, {}, ports);
    EXPECT_EQ(none.end, MetricsRunEnd::Finished);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(informed.isEmpty());
}

TEST_F(MetricsRun, AFailedFontAsksAndNoStopsThere) {
    // The second font fails; Yes goes on to the third, No stops before it.
    for (bool yes : {true, false}) {
        engine.clearCalls();
        asked.clear();
        engine.clearScriptedResults();
        engine.setFallback(1);
        // Scripted results are used up in order: A gets 1, *Bad gets -1, and C, when it is
        // reached, gets the fallback 1.
        engine.scriptResult("zevMakeFontInfoW", 1);
        engine.scriptResult("zevMakeFontInfoW", -1);
        answers = {yes};
        const auto r = writeMetricsFiles(engine, folder, {QStringLiteral("A"), QStringLiteral("*Bad"), QStringLiteral("C")}, ports);
        // The question and the failed list carry the name as listed, marker included, not the bare
        // face "Bad" that the engine is given.
        EXPECT_EQ(asked, QStringList{QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙ作成ｴﾗｰ！ : *Bad : 続行しますか？")});
        EXPECT_EQ(r.failed, QStringList{QStringLiteral("*Bad")});
        EXPECT_EQ(r.end, yes ? MetricsRunEnd::Finished : MetricsRunEnd::Stopped);
        // writes() counts attempts, the failed one included: Yes gives 3 calls and 2 files, No
        // gives 2 calls and 1 file.
        EXPECT_EQ(writes().size(), yes ? 3u : 2u);
        EXPECT_EQ(r.written.size(), yes ? 2 : 1);
    }
    // A face the engine cannot be given (no CP932 form) is a failed font, not a call.
    engine.clearCalls();
    asked.clear();
    answers = {true};
    // The fallback is still 1, so a call would have succeeded; the failure therefore arises before
    // the engine is reached. The question comes even though no font follows.
    const auto r = writeMetricsFiles(engine, folder, {QStringLiteral("Emoji 😀")}, ports);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(r.failed.size(), 1);
}

TEST_F(MetricsRun, TheFolderMustExist) {
    engine.setFallback(1);
    // Covers an empty path, a missing folder and an ordinary file. The file is created just before
    // its run, so it does exist: a path that exists is not enough, it must be a folder.
    for (const QString& f : {QString(), folder + QStringLiteral("/missing"), testRoot() + QStringLiteral("/plain_file")}) {
        if (f.endsWith(QStringLiteral("plain_file"))) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        informed.clear();
        const auto r = writeMetricsFiles(engine, f, {QStringLiteral("Arial")}, ports);
        EXPECT_EQ(r.end, MetricsRunEnd::NoFolder) << f.toStdString();
        EXPECT_EQ(informed, QStringList{QStringLiteral("保存ディレクトリを選択して下さい。")});
        EXPECT_TRUE(writes().empty());
    }
}

}  // namespace
