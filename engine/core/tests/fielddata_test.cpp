// Field value tables of the current page and the definition lookup by field name.
#include "engine/field_data.h"
#include "engine/zev_core.h"
#include "fields_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

TEST(FieldTabPointer, OnlyTheFirst32BytesHoldTheName) {
    const struct {
        std::string text;
        std::size_t available;
        int expected;
    } cases[] = {
        {std::string(31, 'a') + "\tx", 64, 31},
        {std::string(32, 'a') + "\tx", 64, 0},
        {std::string("ab\0\tx", 5), 5, 0},  // a zero byte first ends the name
        {"\tname", 5, 0},
        {"abc\t", 3, 0},  // the TAB lies past what may be read
        {"abc\t", 4, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(getTabPointer(c.text.data(), c.available), c.expected) << c.text;
}

TEST(FieldStructureSize, ValueRecordsOfTheFieldKinds) {
    for (int kind = -1; kind <= 21; ++kind) {
        const i32 expected = kind == 8 || kind == 20 ? 40 : kind == 9 ? 800 : kind == 10 ? 8 : 0;
        EXPECT_EQ(GetFieldStructureSize(kind), expected) << kind;
    }
}

TEST_F(FieldsTest, ValueTablesFollowTheCurrentPageRecordForRecord) {
    FormBuilder b;
    b.addPage("ONE");
    b.dataField(0, 0, 1000, 300, dataInfo("LONG", std::string(40 - 9, 'x')), 1);  // 40 bytes: two records
    b.dataField(0, 0, 1000, 300, dataInfo("SHORT", "0000000000"), 2);             // 20 bytes
    b.big(0, 0, 100, 100, kBigImage, wordsWith(40, {{0, "IM"}}), 3, false);      // three records
    const auto first = firstGenerationField(dataInfo("OLD"), 4);
    b.rawRecord(kKindData, first.data());
    b.addPage("TWO");
    b.grid(0, 0, 2000, 1000, gridInfo("G", 1, 1), 1);
    load(b);
    ASSERT_EQ(page->count(kKindData2), 3);

    ASSERT_EQ(zevAllocFieldMemory(handle), 0);
    const FieldValueTable& t = ctx->slots[0].fieldValues;
    EXPECT_EQ(t.data2.size(), 3u);
    EXPECT_EQ(t.bigs.size(), 3u);
    EXPECT_EQ(t.data1.size(), 1u);
    EXPECT_TRUE(t.grids.empty());
    for (const auto& r : t.data2) EXPECT_EQ(r.length, 0);

    // Page two lives in slot 1 and has tables of its own; page one's value stays with page one.
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    ASSERT_EQ(ctx->currentSlot, 1);
    ctx->slots[0].fieldValues.data2[0].length = 4;  // a value set for page one
    ASSERT_EQ(zevAllocFieldMemory(handle), 0);
    EXPECT_EQ(currentFieldValues(*ctx), &ctx->slots[1].fieldValues);
    EXPECT_EQ(ctx->slots[1].fieldValues.grids.size(), static_cast<std::size_t>(ctx->slots[1].page.count(kKindGrid)));
    EXPECT_TRUE(ctx->slots[1].fieldValues.data2.empty());
    EXPECT_EQ(t.data2.size(), 3u);
    EXPECT_EQ(t.data2[0].length, 4);

    // A new form drops them with the page slots.
    ASSERT_EQ(zevFreeAllMemory(handle), 0);
    EXPECT_TRUE(ctx->slots[0].fieldValues.grids.empty());
}

// One field of every kind whose definition words are "w<n>" unless named.
class FieldLookupTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        FormBuilder b;
        b.addPage("P");
        b.dataField(0, 0, 1000, 300, tabbed({"DF", "99999", "CALCX", "Q1", "1", "extra"}), 1);
        const auto dupOld = firstGenerationField(dataInfo("DUP", "OLD"), 2);
        b.rawRecord(kKindData, dupOld.data());
        const auto onlyOld = firstGenerationField(dataInfo("K8", "K8FMT"), 3);
        b.rawRecord(kKindData, onlyOld.data());
        b.dataField(0, 0, 1000, 300, dataInfo("DUP", "NEW"), 4);
        b.grid(0, 0, 2000, 1000, wordsWith(40, {{0, "GR"}, {1, "2"}, {2, "7"}}), 5);
        for (const auto& [name, type] : std::vector<std::pair<std::string, int>>{
                 {"L3", 3}, {"K10", 10}, {"QR", 11}, {"MQ", 12}, {"P4", 13}, {"MP", 14}})
            b.big(0, 0, 100, 100, kBigBarcode, wordsWith(20, {{0, name}, {1, std::to_string(type)}}), 6, false);
        b.big(0, 0, 100, 100, kBigImage, wordsWith(10, {{0, "IM"}}), 7, false);
        b.big(0, 0, 100, 100, kBigImage, wordsWith(10, {{0, "FB"}, {3, "fixed.bmp"}}), 8, true);
        b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "C6"}, {1, "6"}}), 9, false);
        b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "C1"}, {1, "1"}, {13, "2"}, {28, "3"}}), 10, false);
        b.big(0, 0, 100, 100, kBigChart, wordsWith(60, {{0, "V7"}, {1, "2"}, {13, "V7"}, {37, "1"}, {45, "2"}}), 11,
              false);
        load(b);
    }

    // The word in copy mode, or the error code as text.
    std::string word(int kind, int item, int index, const char* name) {
        char out[64] = {};
        const int r = zevFieldDataGetInfo(handle, 2, kind, item, index, sizeof out, name, out);
        return r == 0 ? std::string(out) : "error " + std::to_string(r);
    }
};

TEST_F(FieldLookupTest, WordsByKindAndItem) {
    const struct {
        int kind, item, index;
        const char* name;
        const char* expected;
    } cases[] = {
        // Data fields: edit format, calculation, query, keyword flag; nothing else.
        {20, 1, 0, "DF", "99999"}, {20, 2, 0, "DF", "CALCX"}, {20, 3, 0, "DF", "Q1"}, {20, 4, 0, "DF", "1"},
        {20, 5, 0, "DF", ""}, {0, 1, 0, "DF", "99999"},
        // Both generations: the second wins when both carry the name.
        {8, 1, 0, "DUP", "OLD"}, {20, 1, 0, "DUP", "NEW"}, {0, 1, 0, "DUP", "NEW"}, {0, 1, 0, "K8", "K8FMT"},
        // Grids of 2 columns.
        {9, 1, 1, "GR", "w4"}, {9, 1, 3, "GR", "2"}, {9, 2, 0, "GR", "7"}, {9, 12, 0, "GR", "7"},
        {9, 3, 0, "GR", "w16"}, {9, 11, 0, "GR", "2"}, {9, 13, 1, "GR", "w19"}, {9, 13, 2, "GR", "w29"},
        {9, 13, 0, "GR", "2"}, {9, 4, 0, "GR", ""}, {0, 2, 0, "GR", "7"},
        // Barcodes: the data word by kind.
        {11, 3, 0, "L3", "w14"}, {11, 3, 0, "K10", "w6"}, {11, 3, 0, "QR", "w6"}, {11, 3, 0, "MQ", "w6"},
        {11, 3, 0, "P4", "w8"}, {11, 3, 0, "MP", "w6"}, {0, 3, 0, "P4", "w8"}, {11, 1, 0, "L3", ""},
        // Images, fixed or not, found by any big-object kind.
        {12, 3, 0, "IM", "w3"}, {13, 3, 0, "FB", "fixed.bmp"}, {0, 3, 0, "FB", "fixed.bmp"},
        // Charts.
        {13, 3, 0, "C6", "w21"}, {13, 21, 0, "C6", "6"}, {13, 22, 0, "C6", "0"}, {13, 23, 0, "C6", "0"},
        {13, 3, 0, "C1", "w35"}, {13, 21, 0, "C1", "1"}, {13, 22, 0, "C1", "2"}, {13, 23, 0, "C1", "3"},
        {13, 3, 0, "V7", "w50"}, {13, 22, 0, "V7", "1"}, {13, 23, 0, "V7", "2"}, {13, 1, 0, "C1", ""},
        // Kinds that do not hold the name, or hold nothing.
        {9, 1, 0, "DF", "error -70"}, {20, 1, 0, "GR", "error -70"}, {5, 1, 0, "DF", "error -70"},
        {0, 1, 0, "NOSUCH", "error -70"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(word(c.kind, c.item, c.index, c.name), c.expected)
            << "kind " << c.kind << " item " << c.item << " index " << c.index << " " << c.name;
}

TEST_F(FieldLookupTest, SizeModeAndCopyBounds) {
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(zevFieldDataGetInfo(handle, 1, 20, 1, 0, 0, "DF", nullptr), 6);
    EXPECT_EQ(zevFieldDataGetInfo(handle, 1, 11, 1, 0, 0, "L3", nullptr), 0);  // an empty word
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 20, 1, 0, 5, "DF", out), 5);
    EXPECT_EQ(std::string(out, sizeof out), "########");  // too small: nothing written
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 20, 1, 0, 6, "DF", out), 0);
    EXPECT_EQ(std::string(out, sizeof out), std::string("99999\0##", 8));
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 20, 1, 0, 64, "DF", nullptr), 5);  // no buffer: only the length
}

TEST_F(FieldLookupTest, NamesOutsideOneToThirtyBytesAreRefused) {
    char out[8] = {};
    const std::string thirtyOne(31, 'N');
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 0, 1, 0, 8, thirtyOne.c_str(), out), -2);
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 0, 1, 0, 8, "", out), -2);
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 0, 1, 0, 8, nullptr, out), -2);
    EXPECT_EQ(zevFieldDataGetInfo(handle, 2, 0, 1, 0, 8, std::string(30, 'N').c_str(), out), -70);
    EXPECT_EQ(zevFieldDataGetInfo(0, 2, 0, 1, 0, 8, "DF", out), -1);
}
