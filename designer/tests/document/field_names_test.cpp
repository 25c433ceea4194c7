// Successors of page keys and field names, new page keys among the document's keys, and the field
// names of a page as the designer proposes, tests, orders and lists them (recording fakes).
#include <gtest/gtest.h>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/name_sequence.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/page_keys.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"

using namespace rpt::designer;

namespace {

QByteArray sj(const QString& text) { return *toCp932Lossless(text); }
QString rep(const QString& unit, int n) { return unit.repeated(n); }

}  // namespace

TEST(NameSequence, PageKeysAndFieldNamesContinueTheirSequenceWithinTheirByteLimits) {
    const QString a15 = rep(QStringLiteral("あ"), 15);
    struct Case {
        QString in, nextKey, nextField;
    };
    const Case cases[] = {
        {QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P002")},
        {QStringLiteral("Page"), QStringLiteral("Page_2"), QStringLiteral("Page_2")},
        {QStringLiteral("Page_2"), QStringLiteral("Page_3"), QStringLiteral("Page_3")},
        {QStringLiteral("A9"), QStringLiteral("A10"), QStringLiteral("A10")},
        {QStringLiteral("A099"), QStringLiteral("A100"), QStringLiteral("A100")},
        {QStringLiteral("ｾｸｼｮﾝ1"), QStringLiteral("ｾｸｼｮﾝ2"), QStringLiteral("ｾｸｼｮﾝ2")},
        // The key ends at its first blank; the field name is only trimmed at its ends.
        {QStringLiteral("AB 12"), QStringLiteral("AB_2"), QStringLiteral("AB 13")},
        {QStringLiteral("X12345678"), QStringLiteral("X12345679"), QStringLiteral("X12345679")},
        {QStringLiteral("X9999999"), QStringLiteral("X10000000"), QStringLiteral("X10000000")},
        // 30 characters ending in 99: the key has room for the carry, the field name is cut.
        {rep(QStringLiteral("N"), 28) + QStringLiteral("99"), rep(QStringLiteral("N"), 28) + QStringLiteral("100"),
         rep(QStringLiteral("N"), 28) + QStringLiteral("10")},
        // 31 bytes of double-byte text: cut on a character boundary, never inside a character.
        {a15 + QStringLiteral("A"), a15 + QStringLiteral("A_"), a15},
        {QStringLiteral("A") + a15, QStringLiteral("A") + a15 + QStringLiteral("_"),
         QStringLiteral("A") + rep(QStringLiteral("あ"), 14)},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(NextPageKey(sj(c.in)), sj(c.nextKey));
        EXPECT_EQ(NextFieldName(c.in), c.nextField);
        EXPECT_LE(NextPageKey(sj(c.in)).size(), 32);
        EXPECT_LE(LenAnsi(NextFieldName(c.in)), 30);
    }
    EXPECT_EQ(NextFieldName(QStringLiteral("  CUST01 ")), QStringLiteral("CUST02"));
    EXPECT_EQ(NextFieldName(QStringLiteral("名前é")), QString());  // no CP932 form: no engine name
    EXPECT_EQ(TextBeforeBlank("AB 12"), 2);
    EXPECT_EQ(TextBeforeBlank("AB"), 2);
    EXPECT_EQ(TextBeforeBlank(" AB"), 0);
}

TEST(PageKeys, NewKeyIsTheFirstSuccessorThatNoPageHasComparedAsBytes) {
    FakeEngineApi engine;
    engine.create();
    engine.scriptPageKeys({sj(QStringLiteral("ｾｸｼｮﾝ1")), sj(QStringLiteral("ｾｸｼｮﾝ2 ")), "AB_2", ""});
    EXPECT_EQ(MakeNewPageKey(engine, 4, sj(QStringLiteral("ｾｸｼｮﾝ1"))), sj(QStringLiteral("ｾｸｼｮﾝ3")));
    EXPECT_EQ(MakeNewPageKey(engine, 4, " AB"), "AB_3");  // trimmed first; AB_2 is taken
    EXPECT_EQ(MakeNewPageKey(engine, 4, ""), "");
    EXPECT_EQ(MakeNewPageKey(engine, 4, "   "), "");
    // Keys beyond the 21st page count too.
    QList<QByteArray> many(30, "x");
    many[25] = "Q_2";
    engine.scriptPageKeys(many);
    EXPECT_EQ(MakeNewPageKey(engine, 30, "Q"), "Q_3");
    // Keys that are not CP932 read alike as text, yet differ as bytes.
    ASSERT_EQ(fromCp932("\x85\x40_2"), fromCp932("\x85\x41_2"));
    engine.scriptPageKeys({"\x85\x40", "\x85\x41_2"});
    EXPECT_EQ(MakeNewPageKey(engine, 2, "\x85\x40"), QByteArray("\x85\x40_2"));
    // A digit byte is never the second byte of a character: it counts as a digit.
    engine.scriptPageKeys({"\x81\x39"});
    EXPECT_EQ(MakeNewPageKey(engine, 1, "\x81\x38"), QByteArray("\x81\x31\x30"));
    EXPECT_EQ(MakeNewPageKey(engine, 2, "\x81"), QByteArray("\x81_2"));
    // Twenty successors all taken: no key.
    QList<QByteArray> taken;
    for (int i = 1; i <= 21; ++i) taken << "K" + QByteArray::number(i);
    engine.scriptPageKeys(taken);
    EXPECT_EQ(MakeNewPageKey(engine, 21, "K1"), "");
    // A key at the 32-byte limit has no successor of its own size.
    engine.scriptPageKeys({sj(rep(QStringLiteral("あ"), 16))});
    EXPECT_EQ(MakeNewPageKey(engine, 1, sj(rep(QStringLiteral("あ"), 16))), "");
}

namespace {

class FieldNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.create();
        engine.clearCalls();
        ports.messages = &messages;
        ports.cursor = &cursor;
    }
    FieldNames names() { return FieldNames(state, engine, ports, fakes.neighbours()); }

    DesignerState state;
    FakeEngineApi engine;
    FakeNeighbours fakes;
    RecordingMessages messages;
    RecordingCursor cursor;
    Ports ports;
};

}  // namespace

TEST_F(FieldNamesTest, NewNamesStartFromTheLastNameOfTheCodeOrItsWord) {
    FieldNames f = names();
    struct Case {
        std::int32_t code;
        QString last, proposed;
    };
    const Case cases[] = {
        {20, QString(), QStringLiteral("TEXT")},      {9, QString(), QStringLiteral("GRID")},
        {11, QString(), QStringLiteral("BARCODE")},   {12, QString(), QStringLiteral("IMAGE")},
        {13, QString(), QStringLiteral("GRAPH")},     {21, QString(), QStringLiteral("SELECT")},
        {20, QStringLiteral("CUST01"), QStringLiteral("CUST02")},
        {21, QStringLiteral(" 選択 "), QStringLiteral("選択_2")},
        {20, QStringLiteral("名前é"), QStringLiteral("TEXT")},  // no successor the engine can hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        state.g_strLastFieldNames[static_cast<std::size_t>(c.code)] = c.last;
        engine.clearCalls();
        EXPECT_EQ(f.MakeNewFieldName(c.code), c.proposed);
        ASSERT_EQ(engine.callNames(), std::vector<std::string>{"zevGetNextFieldName"});
        EXPECT_EQ(engine.calls()[0].bytes[0], sj(c.proposed));
    }
    // A code without a word asks nothing and proposes nothing, as does a failing engine.
    engine.clearCalls();
    EXPECT_EQ(f.MakeNewFieldName(5), QString());
    EXPECT_EQ(f.MakeNewFieldName(-1), QString());
    EXPECT_EQ(f.MakeNewFieldName(22), QString());
    EXPECT_TRUE(engine.calls().empty());
    engine.scriptResult("zevGetNextFieldName", -1);
    EXPECT_EQ(f.MakeNewFieldName(20), QString());
    // Only the bytes the engine reported are read.
    engine.scriptText("zevGetNextFieldName", "TEXT_2garbage");
    engine.scriptResult("zevGetNextFieldName", 6);
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT_2"));
    engine.scriptResult("zevGetNextFieldName", 5000);  // past the name and the buffer: up to the NUL
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT_2garbage"));
}

TEST_F(FieldNamesTest, ListedMeansEqualToATrimmedItemWithTheNameAsItStands) {
    fakes.panels.comboFieldNames = {"TEXT  ", " GRID", sj(QStringLiteral("名前")), "\x81\x39"};
    FieldNames f = names();
    struct Case {
        QString name;
        std::int32_t listed;
    };
    const Case cases[] = {
        {QStringLiteral("TEXT"), 1},  {QStringLiteral("GRID"), 1},  {QStringLiteral("名前"), 1},
        {QStringLiteral("TEXT "), 0}, {QStringLiteral(" GRID"), 0}, {QStringLiteral("text"), 0},
        {QString(QChar(0xFFFD)), 0},  {QString(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(f.IsFieldNameListed(c.name), c.listed) << c.name.toStdString();
    fakes.panels.comboFieldNames.clear();
    EXPECT_EQ(f.IsFieldNameListed(QStringLiteral("TEXT")), 0);
}

TEST_F(FieldNamesTest, OrderGoesBackByTheWholeNamesAsTheEngineGaveTheirBytes) {
    // Slots of 30 bytes: a calculated field, a name that is not CP932, a name of a full slot, a
    // calculated field of a full slot (its last byte lost behind the mark), a real name with "*".
    const QByteArray full30 = QByteArray(29, 'C') + 'D';
    QByteArray packed;
    for (const QByteArray& name : {QByteArray("*SUM"), QByteArray("\x81\x39X"), QByteArray(30, 'Z'), QByteArray("B "),
                                   '*' + full30.left(29), QByteArray("*STAR")}) {
        QByteArray slot = name;
        slot.resize(30, '\0');
        packed += slot;
    }
    engine.scriptText("zevFieldNameGetSorted", packed + QByteArray(30, 'J'));  // beyond the length: never read
    engine.scriptKindedFieldNames({"SUM", "\x81\x39X", QByteArray(30, 'Z'), "B ", full30, "*STAR"});
    engine.scriptResult("zevFieldNameGetLength", 180);
    engine.scriptResult("zevFieldNameGetLength", 180);
    engine.scriptResult("zevFieldNameGetLength", 180);
    FieldNames f = names();
    f.fieldOrder().g_lngFieldOrderChanged = 1;
    f.ChangeFieldOrder(0);
    EXPECT_EQ(f.fieldOrder().ListField, (QList<FieldOrderItem>{{"SUM", true},
                                                               {"\x81\x39X", false},
                                                               {QByteArray(30, 'Z'), false},
                                                               {"B", false},
                                                               {full30, true},
                                                               {"*STAR", false}}));
    EXPECT_EQ(f.fieldOrder().g_lngFieldOrderChanged, 0);
    EXPECT_TRUE(fakes.log.calls.isEmpty());  // the dialog stays closed
    EXPECT_EQ(cursor.shapes, (std::vector<PointerShape>{PointerShape::Hourglass, PointerShape::Default}));
    f.fieldOrder().ListField.move(3, 0);
    engine.clearCalls();
    f.SetSortedFieldNames();
    ASSERT_EQ(engine.callNames(), std::vector<std::string>{"zevFieldNameSetSorted"});
    EXPECT_EQ(engine.calls()[0].bytes[0], "B\tSUM\t\x81\x39X\t" + QByteArray(30, 'Z') + "\t" + full30 + "\t*STAR\t");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FieldNamesTest, OrderOfAPageWithoutFieldsKeepsTheListAndTellsOnlyWhenShown) {
    FieldNames f = names();
    f.fieldOrder().ListField = {{"OLD", false}};
    f.ChangeFieldOrder(0);
    EXPECT_EQ(f.fieldOrder().names(), QList<QByteArray>{"OLD"});
    EXPECT_TRUE(messages.shown.empty());
    f.ChangeFieldOrder(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{kNoFieldsForOrder, QString(), MessageIcon::Information}));
    EXPECT_TRUE(fakes.log.calls.isEmpty());
    EXPECT_EQ(cursor.current, PointerShape::Default);

    // A length that is no whole number of slots is a failure, and the list stays as it was.
    engine.scriptResult("zevFieldNameGetLength", 45);
    engine.scriptResult("zevFieldNameGetLength", 45);
    f.ChangeFieldOrder(1);
    EXPECT_EQ(messages.shown.back(), (MessageRequest{kFieldOrderFailed, kMessageTitle, MessageIcon::Critical}));
    EXPECT_EQ(f.fieldOrder().names(), QList<QByteArray>{"OLD"});

    // With fields, show 1 opens the dialog over the loaded list.
    engine.scriptFieldNames({QStringLiteral("A")});
    f.ChangeFieldOrder(1);
    EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("showFieldSortForm()")});
    EXPECT_EQ(f.fieldOrder().names(), QList<QByteArray>{"A"});
}

TEST_F(FieldNamesTest, FieldInformationIsShownOrItsAbsenceOrItsFailure) {
    FieldNames f = names();
    f.GetFieldInfo();  // 60: no fields
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{kNoFieldsForInfo, kMessageTitle, MessageIcon::Information}));
    engine.scriptResult("zevFieldInfoGetLength", -1);
    f.GetFieldInfo();
    EXPECT_EQ(messages.shown.back(), (MessageRequest{kFieldInfoFailed, kMessageTitle, MessageIcon::Critical}));
    engine.scriptText("zevFieldInfoGetString", sj(QStringLiteral("TEXT\t金額\r\nGRID\tG\tCOLUMN=2\tROW=3\r\n")));
    engine.scriptResult("zevFieldInfoGetLength", 60);  // 60 or less: no fields, whatever follows
    f.GetFieldInfo();
    EXPECT_EQ(messages.shown.back().text, kNoFieldsForInfo);
    engine.scriptResult("zevFieldInfoGetLength", 61);
    engine.scriptResult("zevFieldInfoGetLength", 61);
    f.GetFieldInfo();
    EXPECT_EQ(fakes.log.calls, QStringList{QStringLiteral("showFieldInfo(TEXT\t金額\r\nGRID\tG\tCOLUMN=2\tROW=3\r\n)")});
    EXPECT_EQ(messages.shown.size(), 3u);
}
