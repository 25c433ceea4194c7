// EngineApi's conversions at the engine boundary, observed through the recording fake: what goes
// out as bytes, what is refused without a call, and how texts come back from the engine's buffers.
#include <gtest/gtest.h>

#include "designer/fakes/fake_engine_api.h"

using namespace rpt::designer;

namespace {

// The fixture hands each test a fake engine that already holds handle 1 and an empty call log. A
// test calls an EngineApi method, then reads calls() for the name, numbers and bytes that would
// have reached the engine. Replies are scripted beforehand under the engine function's name. A
// refused argument gives kNotSent and leaves the log empty, so the tests check both.
class EngineApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine.create(), 1);
        // create() must not stay in the log, since the tests count calls and index them from 0.
        engine.clearCalls();
    }
    FakeEngineApi engine;
};

}  // namespace

TEST_F(EngineApiTest, HandleLivesInsideAndReachesEveryCall) {
    EXPECT_EQ(engine.handle(), 1);
    engine.pageChange(3);
    engine.pageMove(1, 2);
    ASSERT_EQ(engine.calls().size(), 2u);
    // The handle comes first and the method's own arguments follow: pageChange(3) is logged as 1,
    // 3.
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(engine.calls()[1].numbers, (std::vector<std::int32_t>{1, 1, 2}));
    engine.release();
    EXPECT_EQ(engine.handle(), 0);
    // The first release() set the handle to 0, so this one returns -1 by itself. The log stays at
    // three calls: pageChange, pageMove and one zevTermMemFree.
    EXPECT_EQ(engine.release(), -1);  // nothing left to free: no call
    EXPECT_EQ(engine.callNames().back(), "zevTermMemFree");
    EXPECT_EQ(engine.calls().size(), 3u);
}

TEST_F(EngineApiTest, TextsGoOutAsCp932AndUnconvertibleOrLongTextsAreNotSent) {
    FormInfo info;
    info.pageKey = QStringLiteral("請求書");
    info.queryText = QStringLiteral("SELECT *");
    ASSERT_EQ(engine.putFormInfo(info), 0);
    ASSERT_EQ(engine.calls().size(), 1u);
    // Three characters at two CP932 bytes each, with no terminator or padding in the recorded
    // bytes.
    EXPECT_EQ(engine.calls()[0].bytes[0], QByteArray("\x90\xbf\x8b\x81\x8f\x91"));

    struct Case {
        const char* what;
        QString key, query;
    } refused[] = {
        {"a character without a CP932 form", QStringLiteral("ページ😀"), QString()},
        {"a yen sign that would come back as a backslash", QString(QChar(0x00A5)), QString()},
        {"33 bytes of key", QString(17, QChar(0x3042)), QString()},
        {"1025 bytes of query", QString(), QString(1025, QLatin1Char('x'))},
    };
    for (const Case& c : refused) {
        // Cleared for each case, so an empty log below speaks for this case alone.
        engine.clearCalls();
        info.pageKey = c.key;
        info.queryText = c.query;
        EXPECT_EQ(engine.putFormInfo(info), EngineApi::kNotSent) << c.what;
        EXPECT_TRUE(engine.calls().empty()) << c.what;
    }
    // Both limits are inclusive and count CP932 bytes: 16 hiragana at two bytes fill the key's 32,
    // and 1024 single-byte letters fill the query.
    info.pageKey = QString(16, QChar(0x3042));  // exactly 32 bytes
    info.queryText = QString(1024, QLatin1Char('x'));
    EXPECT_EQ(engine.putFormInfo(info), 0);
}

TEST_F(EngineApiTest, PathsAreTheFileSystemsBytesUpTo260) {
    const QString japanese = QStringLiteral("/tmp/帳票/請求書.tfm");
    engine.formFileWrite(japanese);
    ASSERT_EQ(engine.calls().size(), 1u);
    EXPECT_EQ(engine.calls()[0].bytes[0], japanese.toUtf8());  // never CP932, never cut

    // The slash and 259 letters make 260 bytes, the longest path that is sent; one more letter is
    // refused.
    const QString at260 = QStringLiteral("/") + QString(259, QLatin1Char('a'));
    const QString at261 = at260 + QLatin1Char('b');
    engine.clearCalls();
    EXPECT_EQ(engine.formFileWrite(at260), 0);
    EXPECT_EQ(engine.formFileRead(at261, nullptr), EngineApi::kNotSent);
    EXPECT_EQ(engine.checkFormFileVersion(at261), EngineApi::kNotSent);
    // Each of the two paths is checked: the first is short enough, yet the second alone stops the
    // call.
    EXPECT_EQ(engine.fileConvVer7(japanese, at261), EngineApi::kNotSent);
    // 87 three-byte characters make 261 bytes of UTF-8 although they are 87 characters.
    EXPECT_EQ(engine.formFileWrite(QString(87, QChar(0x8acb))), EngineApi::kNotSent);
    // The four refused calls left no trace; only the 260-byte write is logged.
    EXPECT_EQ(engine.callNames(), std::vector<std::string>{"zevFormFileWrite"});
}

TEST_F(EngineApiTest, TextsComeBackCutAtTheirFirstNulAndTrimmed) {
    // The engine writes exactly 32 bytes for a full key, without a terminator.
    engine.scriptText("zevGetPageKey", QByteArray(32, 'K'));
    EXPECT_EQ(engine.getPageKey(1), QString(32, QLatin1Char('K')));
    // The explicit length of 16 carries the bytes past the embedded NUL into the reply. Cutting at
    // the NUL leaves "ページ" and a space, which the trimming then removes.
    engine.scriptText("zevGetPageKey", QByteArray("\x83\x79\x81\x5b\x83\x57 \0garbage", 16));
    EXPECT_EQ(engine.getPageKey(2), QStringLiteral("ページ"));
    engine.scriptResult("zevGetPageKey", -1);
    EXPECT_FALSE(engine.getPageKey(3));

    // Names come back in the engine's order and keep a leading "*".
    engine.scriptFieldNames({QStringLiteral("顧客名"), QStringLiteral("*合計"), QStringLiteral("B")});
    EXPECT_EQ(engine.fieldNamesSorted(),
              (QStringList{QStringLiteral("顧客名"), QStringLiteral("*合計"), QStringLiteral("B")}));
    // A length that is no whole number of slots is not trusted.
    engine.scriptResult("zevFieldNameGetLength", 31);
    EXPECT_FALSE(engine.fieldNamesSorted());
}

TEST_F(EngineApiTest, FieldOrderListIsTabSeparatedAndRefusesTabsInNames) {
    EXPECT_EQ(engine.fieldNameSetSorted({QStringLiteral("名前"), QStringLiteral("B")}), 0);
    // A tab follows each name, the last one included.
    EXPECT_EQ(engine.calls().back().bytes[0], QByteArray("\x96\xbc\x91\x4f\tB\t"));
    engine.clearCalls();
    // A tab inside a name would read as the end of one name and the start of another, so the whole
    // list is refused.
    EXPECT_EQ(engine.fieldNameSetSorted({QStringLiteral("A\tB")}), EngineApi::kNotSent);
    EXPECT_TRUE(engine.calls().empty());
}
