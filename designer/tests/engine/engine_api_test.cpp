// EngineApi's conversions at the engine boundary, observed through the recording fake: what goes
// out as bytes, what is refused without a call, and how texts come back from the engine's buffers.
#include <gtest/gtest.h>

#include "designer/fakes/fake_engine_api.h"

using namespace rpt::designer;

namespace {

// Fixture around a fake engine that records each call as an export name, a list of numbers and a
// list of byte strings. A test calls an EngineApi method with Qt texts or records and then
// inspects what was recorded, or scripts a result, text or record beforehand and checks how it is
// converted on the way back. Refusals show as kNotSent together with an empty call list.
class EngineApiTest : public ::testing::Test {
protected:
    // The fake hands out handle 1, which the tests expect as the first number of most calls.
    // Clearing the log drops the create call, so counts start at zero.
    void SetUp() override {
        ASSERT_EQ(engine.create(), 1);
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
    // The caller passes only the page number 3; the handle 1 is put in front of it.
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(engine.calls()[1].numbers, (std::vector<std::int32_t>{1, 1, 2}));
    engine.release();
    EXPECT_EQ(engine.handle(), 0);
    EXPECT_EQ(engine.release(), -1);  // nothing left to free: no call
    EXPECT_EQ(engine.callNames().back(), "zevTermMemFree");
    // Page change, page move and the first release: the second release returned -1 without adding
    // a call.
    EXPECT_EQ(engine.calls().size(), 3u);
}

TEST_F(EngineApiTest, TextsGoOutAsCp932AndUnconvertibleOrLongTextsAreNotSent) {
    FormInfo info;
    info.pageKey = QStringLiteral("請求書");
    info.queryText = QStringLiteral("SELECT *");
    ASSERT_EQ(engine.putFormInfo(info), 0);
    ASSERT_EQ(engine.calls().size(), 1u);
    // Three characters of two CP932 bytes each make the six bytes sent.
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
    // The log is cleared in each round, so an empty list proves that this very text was refused
    // before the engine was reached. One bad text is enough to hold back the whole record, as the
    // other one is empty.
    for (const Case& c : refused) {
        engine.clearCalls();
        info.pageKey = c.key;
        info.queryText = c.query;
        EXPECT_EQ(engine.putFormInfo(info), EngineApi::kNotSent) << c.what;
        EXPECT_TRUE(engine.calls().empty()) << c.what;
    }
    // The limits count CP932 bytes, not characters: U+3042 takes two, so 16 of them fill the
    // 32-byte key. The query sits at its own limit of 1024 at the same time.
    info.pageKey = QString(16, QChar(0x3042));  // exactly 32 bytes
    info.queryText = QString(1024, QLatin1Char('x'));
    EXPECT_EQ(engine.putFormInfo(info), 0);
}

TEST_F(EngineApiTest, PathsAreTheFileSystemsBytesUpTo260) {
    const QString japanese = QStringLiteral("/tmp/帳票/請求書.tfm");
    engine.formFileWrite(japanese);
    ASSERT_EQ(engine.calls().size(), 1u);
    EXPECT_EQ(engine.calls()[0].bytes[0], japanese.toUtf8());  // never CP932, never cut

    // The slash and 259 letters make exactly 260 bytes, the longest path accepted; one letter more
    // is refused.
    const QString at260 = QStringLiteral("/") + QString(259, QLatin1Char('a'));
    const QString at261 = at260 + QLatin1Char('b');
    engine.clearCalls();
    EXPECT_EQ(engine.formFileWrite(at260), 0);
    EXPECT_EQ(engine.formFileRead(at261, nullptr), EngineApi::kNotSent);
    EXPECT_EQ(engine.checkFormFileVersion(at261), EngineApi::kNotSent);
    // Either path being too long stops the call; here the first is fine and the second has 261
    // bytes.
    EXPECT_EQ(engine.fileConvVer7(japanese, at261), EngineApi::kNotSent);
    // 87 three-byte characters make 261 bytes of UTF-8 although they are 87 characters.
    EXPECT_EQ(engine.formFileWrite(QString(87, QChar(0x8acb))), EngineApi::kNotSent);
    // Of all the calls since the log was cleared, only the 260-byte write went out.
    EXPECT_EQ(engine.callNames(), std::vector<std::string>{"zevFormFileWrite"});
}

TEST_F(EngineApiTest, TextsComeBackCutAtTheirFirstNulAndTrimmed) {
    // The engine writes exactly 32 bytes for a full key, without a terminator.
    engine.scriptText("zevGetPageKey", QByteArray(32, 'K'));
    EXPECT_EQ(engine.getPageKey(1), QString(32, QLatin1Char('K')));
    // The length 16 is given because QByteArray would otherwise stop at the embedded NUL. Cutting
    // there leaves the three characters and a space, and trimming removes the space.
    engine.scriptText("zevGetPageKey", QByteArray("\x83\x79\x81\x5b\x83\x57 \0garbage", 16));
    EXPECT_EQ(engine.getPageKey(2), QStringLiteral("ページ"));
    engine.scriptResult("zevGetPageKey", -1);
    // A negative result from the engine gives no value, which callers can tell apart from an empty
    // key.
    EXPECT_FALSE(engine.getPageKey(3));

    engine.scriptFieldNames({QStringLiteral("顧客名"), QStringLiteral("*合計"), QStringLiteral("B")});
    EXPECT_EQ(engine.fieldNamesSorted(),
              (QStringList{QStringLiteral("顧客名"), QStringLiteral("*合計"), QStringLiteral("B")}));
    // A length that is no whole number of slots is not trusted.
    engine.scriptResult("zevFieldNameGetLength", 31);
    EXPECT_FALSE(engine.fieldNamesSorted());
}

TEST_F(EngineApiTest, FieldOrderListIsTabSeparatedAndRefusesTabsInNames) {
    EXPECT_EQ(engine.fieldNameSetSorted({QStringLiteral("名前"), QStringLiteral("B")}), 0);
    // Each name is followed by a tab, the last one included. A name with a tab inside would
    // therefore read as two names, which is why the next case is refused.
    EXPECT_EQ(engine.calls().back().bytes[0], QByteArray("\x96\xbc\x91\x4f\tB\t"));
    engine.clearCalls();
    EXPECT_EQ(engine.fieldNameSetSorted({QStringLiteral("A\tB")}), EngineApi::kNotSent);
    EXPECT_TRUE(engine.calls().empty());
}

TEST_F(EngineApiTest, RecordsAndEffectsGoOutByteForByte) {
    // Value initialisation zeroes the fields not set below, so the bytes sent are fully
    // determined.
    BoxInfo box{};
    box.x = 1440;
    box.y = -20;
    box.width = 2880;
    box.height = 720;
    box.lineWidth = 65536 + 50;
    box.fill = 203;
    box.foreColor = 0x00336699;
    box.penStyle = 3;
    box.lineJoin = 2;
    ExtAttrBlock ext{};
    ext.frameStyle = 3;
    ext.frameSize1 = -300;
    ext.shadowColor = 0x00ABCDEF;
    ASSERT_EQ(engine.boxPut(box, ext), 0);
    ASSERT_EQ(engine.calls().size(), 1u);
    const auto& call = engine.calls()[0];
    EXPECT_EQ(call.name, "zevBoxPutInfo");
    EXPECT_EQ(call.numbers, std::vector<std::int32_t>{1});
    ASSERT_EQ(call.bytes.size(), 2u);
    // Little-endian, packed, in record order: x at 0, fill at 24, fore colour at 36, then the 16-bit
    // line kind, cap and join from 44.
    ASSERT_EQ(call.bytes[0].size(), 52);
    // x 1440 is 0x5A0 and goes out as a0 05 00 00; y -20 is 0xFFFFFFEC and goes out as ec ff ff
    // ff.
    EXPECT_EQ(call.bytes[0].mid(0, 8), QByteArray::fromHex("a0050000ecffffff"));
    EXPECT_EQ(call.bytes[0].mid(24, 4), QByteArray::fromHex("cb000000"));
    EXPECT_EQ(call.bytes[0].mid(36, 4), QByteArray::fromHex("99663300"));
    // Pen style 3, the untouched cap 0 and join 2, each as two bytes.
    EXPECT_EQ(call.bytes[0].mid(44, 6), QByteArray::fromHex("030000000200"));
    ASSERT_EQ(call.bytes[1].size(), 56);
    // The frame style is the single byte at 11 and the size follows directly at 12: -300 is
    // 0xFED4, sent as d4 fe. Alignment padding in the block would shift these offsets.
    EXPECT_EQ(call.bytes[1].mid(11, 3), QByteArray::fromHex("03d4fe"));
    EXPECT_EQ(call.bytes[1].mid(28, 4), QByteArray::fromHex("efcdab00"));

    // Every put, change and get names its export and carries the handle.
    engine.clearCalls();
    LineInfo line{};
    CircleInfo circle{};
    ArcInfo arc{};
    PolygonInfo polygon{};
    TextInfo text{};
    DataInfo data{};
    TwipsBox polygonBox;
    std::int32_t points = 0;
    // The calls below run in the same order as the expected names, and later checks pick them by
    // index, so a call added here must be added there too. Text and data puts need a text and have
    // their own test.
    engine.linePut(line, ext);
    engine.circlePut(circle, ext);
    engine.arcPut(arc, ext);
    engine.polygonPut(polygon, ext);
    engine.lineChange(line, ext);
    engine.boxChange(box, ext);
    engine.circleChange(circle, ext);
    engine.arcChange(arc, ext);
    engine.polygonChange(4, polygon, ext);
    engine.textChange(text, ext);
    engine.dataChange(data, ext);
    engine.lineGet(line, ext);
    engine.boxGet(box, ext);
    engine.circleGet(circle, ext);
    engine.arcGet(arc, ext);
    engine.polygonGet(polygonBox, points, polygon, ext);
    engine.textGet(text, ext);
    engine.dataGet(data, ext);
    const std::vector<std::string> expected = {
        "zevLinePutInfo",    "zevCirclePutInfo",    "zevArcPutInfo",     "zevPolygonPutInfo",
        "zevLineChangeInfo", "zevBoxChangeInfo",    "zevCircleChangeInfo", "zevArcChangeInfo",
        "zevPolygonChangeInfo", "zevTextChangeInfo", "zevDataChangeInfo", "zevLineGetInfo",
        "zevBoxGetInfo",     "zevCircleGetInfo",    "zevArcGetInfo",     "zevPolygonGetInfo",
        "zevTextGetInfo",    "zevDataGetInfo"};
    EXPECT_EQ(engine.callNames(), expected);
    for (const auto& c : engine.calls()) EXPECT_EQ(c.numbers.at(0), 1) << c.name;
    // Index 8 is polygonChange, whose extra number 4 follows the handle.
    EXPECT_EQ(engine.calls()[8].numbers, (std::vector<std::int32_t>{1, 4}));
    // The sizes of the line, text and data records as sent; a field added or padded in one of them
    // changes its size.
    EXPECT_EQ(engine.calls()[0].bytes.at(0).size(), 44);
    EXPECT_EQ(engine.calls()[9].bytes.at(0).size(), 140);
    EXPECT_EQ(engine.calls()[10].bytes.at(0).size(), 144);
}

TEST_F(EngineApiTest, ObjectTextsGoOutAsCp932WithTheirByteLength) {
    TextInfo text{};
    text.textLength = 999;  // replaced by the byte count of what is sent
    ExtAttrBlock ext{};
    ASSERT_EQ(engine.textPut(text, ext, QStringLiteral("請求書 No.1")), 0);
    // Six bytes for the three Japanese characters and five for " No.1" give 11. The caller's
    // record is updated as well as the bytes sent, where the length stands at offset 112 as 0b 00
    // 00 00.
    EXPECT_EQ(text.textLength, 11);
    ASSERT_EQ(engine.calls().size(), 1u);
    EXPECT_EQ(engine.calls()[0].bytes.at(2), QByteArray("\x90\xbf\x8b\x81\x8f\x91 No.1"));
    EXPECT_EQ(engine.calls()[0].bytes.at(0).mid(112, 4), QByteArray::fromHex("0b000000"));

    DataInfo data{};
    ASSERT_EQ(engine.dataPut(data, ext, QStringLiteral("顧客\t&&&&\t\t\t0\t")), 0);
    // Tabs count too: 4 bytes of name, a tab, 4 ampersands, 3 tabs, a zero and a tab make 14.
    EXPECT_EQ(data.textLength, 14);

    struct Case {
        const char* what;
        QString text;
    } refused[] = {
        {"empty", QString()},
        {"a character without a CP932 form", QStringLiteral("😀")},
        {"over 32767 bytes", QString(16384, QChar(0x3042))},
    };
    // Both put methods must refuse the same texts. The long one is 16384 times two bytes, 32768,
    // one over the limit.
    for (const Case& c : refused) {
        engine.clearCalls();
        EXPECT_EQ(engine.textPut(text, ext, c.text), EngineApi::kNotSent) << c.what;
        EXPECT_EQ(engine.dataPut(data, ext, c.text), EngineApi::kNotSent) << c.what;
        EXPECT_TRUE(engine.calls().empty()) << c.what;
    }
    EXPECT_EQ(engine.textPut(text, ext, QString(16383, QChar(0x3042)) + QLatin1Char('x')), 0);  // 32767 bytes
}

TEST_F(EngineApiTest, GettersFillTheRecordsFromTheEngine) {
    CircleInfo scripted{};
    scripted.x = 100;
    scripted.fill = 7;
    scripted.lineCap = 2;
    ExtAttrBlock scriptedExt{};
    scriptedExt.shadowType = 4;
    scriptedExt.softEdge3d = 300;
    // The fake returns these raw bytes for the circle call. Comparing whole records afterwards,
    // rather than single fields, also catches a value that lands in the wrong place.
    engine.scriptRecord("zevCircleGetInfo", FakeEngineApi::raw(scripted), FakeEngineApi::raw(scriptedExt));
    CircleInfo got{};
    ExtAttrBlock gotExt{};
    ASSERT_EQ(engine.circleGet(got, gotExt), 0);
    EXPECT_EQ(FakeEngineApi::raw(got), FakeEngineApi::raw(scripted));
    EXPECT_EQ(FakeEngineApi::raw(gotExt), FakeEngineApi::raw(scriptedExt));
}

TEST_F(EngineApiTest, DisplayStateAndDrawCallsCarryTheirArgumentsInOrder) {
    // Fields not set here keep the defaults of VbInfo, some of which are not zero, such as the
    // 0xFFFFFF in the expected numbers.
    VbInfo vb;
    vb.dc = 7;
    vb.zoom = 150;
    vb.pictureWidth = 800;
    vb.clipBottom = 600;
    vb.printMode = 1;
    engine.putVbInfo(vb);
    // The six pen values follow the coordinates in the same order in the box, arc and ruler line
    // calls.
    const BandPen pen{2, 1, 1, 7, 0xFF, 0xFFFFFF};
    engine.drawSingleBox(10, 20, 30, 40, pen);
    engine.drawSingleArc(0, 0, 100, 100, 100, 50, 50, 0, pen);
    engine.drawRulerLine(5, 6, pen);
    engine.drawPatternSample(0xFF, 0xFFFFFF, -50, 0, 50, 9, 340, 0, 0, 68, 23);
    engine.drawGradientSample(9, 68, 23, 2, 0, 0xFFFFFF, 100, 107, 3);
    ASSERT_EQ(engine.calls().size(), 6u);
    EXPECT_EQ(engine.calls()[0].numbers, (std::vector<std::int32_t>{1, 1, 0, 7, 0, 0, 150, 1, 800, 0, 0, 0, 0, 0, 0,
                                                                    600, 1, 0, 0xFFFFFF, 0, 0, 0, 0, 1}));
    EXPECT_EQ(engine.calls()[1].numbers, (std::vector<std::int32_t>{1, 10, 20, 30, 40, 2, 1, 1, 7, 0xFF, 0xFFFFFF}));
    EXPECT_EQ(engine.calls()[2].numbers,
              (std::vector<std::int32_t>{1, 0, 0, 100, 100, 100, 50, 50, 0, 2, 1, 1, 7, 0xFF, 0xFFFFFF}));
    EXPECT_EQ(engine.calls()[3].numbers, (std::vector<std::int32_t>{1, 5, 6, 2, 1, 1, 7, 0xFF, 0xFFFFFF}));
    // The pattern and gradient samples take no pen; their arguments follow the handle exactly as
    // passed, the negative -50 included.
    EXPECT_EQ(engine.calls()[4].numbers, (std::vector<std::int32_t>{1, 0xFF, 0xFFFFFF, -50, 0, 50, 9, 340, 0, 0, 68, 23}));
    EXPECT_EQ(engine.calls()[5].numbers, (std::vector<std::int32_t>{1, 9, 68, 23, 2, 0, 0xFFFFFF, 100, 107, 3}));
}

// The print calls: the print dialog's two texts come back (the choice decoded, the settings as the
// engine wrote them up to their NUL); a document name goes out as CP932, and a name without a
// lossless CP932 form starts the job without a name rather than not at all.
TEST_F(EngineApiTest, PrintDialogTextsAndDocumentNamesCrossAsCp932) {
    // The dialog's result must reach the caller unchanged, alongside the two texts.
    engine.scriptResult("zevPrintDialog", 66);
    engine.scriptText("zevPrintDialog", QByteArray("\x83\x76\x83\x8a\x83\x93\x83\x5e,1,3,2"));  // プリンタ
    // Nine bytes of settings, the NUL and four more make 14; the explicit length keeps the part
    // after the NUL, so the cut is really tested. The empty items between the commas must survive.
    engine.scriptText("zevPrintDialog.settings", QByteArray("1,9,,,100\0junk", 14));
    QString choice;
    QByteArray settings;
    EXPECT_EQ(engine.printDialog(5, 40, choice, settings), 66);
    EXPECT_EQ(choice, QStringLiteral("プリンタ,1,3,2"));
    EXPECT_EQ(settings, QByteArrayLiteral("1,9,,,100"));
    EXPECT_EQ(engine.calls().back().numbers, (std::vector<std::int32_t>{1, 5, 40}));

    engine.clearCalls();
    EXPECT_EQ(engine.startDoc(40, QStringLiteral("請求書")), 1);
    EXPECT_EQ(engine.startDoc(40, QStringLiteral("form \U0001F600")), 1);
    ASSERT_EQ(engine.calls().size(), 2u);
    EXPECT_EQ(engine.calls()[0].bytes.at(0), QByteArray("\x90\xbf\x8b\x81\x8f\x91"));
    // The name with the emoji goes out as empty bytes and the job still starts, unlike
    // putFormInfo, which refuses such a text.
    EXPECT_EQ(engine.calls()[1].bytes.at(0), QByteArray());
    // Only the value passed in is recorded here: startDoc sends no engine handle in front of it.
    EXPECT_EQ(engine.calls()[1].numbers, (std::vector<std::int32_t>{40}));
}
