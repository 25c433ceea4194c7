// The engine's own field API: values set by name into the current page's value records, formatted
// as the runtime formats them, the page's values dropped, and the questions about fields.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/field_data.h"
#include "engine/field_setters.h"
#include "fields_fixture.h"
#include "setter_vectors.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

namespace {

// The helpers read the stored value tables directly, so a test sees what a setter left behind and
// not just its return code. They follow the current page: after zevPageChange the same call reads
// another page's values.
class FieldSetters : public FieldsTest {
protected:
    // The current page's values.
    const FieldValueTable& values() {
        // The function returns a reference, so the empty table used when the page has no values
        // must outlive the call.
        static const FieldValueTable none;
        const FieldValueTable* t = currentFieldValues(*ctx);
        return t ? *t : none;
    }
    std::string stored(int kind, i32 index) {
        // A missing value and an empty one both come back as "". Where the difference matters,
        // look at `present` instead.
        const auto v = readDataFieldValue(values(), kind, index);
        return v.present ? v.sjis : std::string();
    }
    std::string row(i32 grid, int r) {
        // "(none)" means that the row was not stored. A stored row with empty cells still holds
        // its separators.
        const auto v = readGridRow(values(), grid, r);
        return v.sjis ? *v.sjis : std::string("(none)");
    }
    std::string big(i32 index) {
        const auto* v = readBigValue(values(), index);
        if (!v || !v->data) return "(none)";
        // Reads up to the first zero byte, so the stored data has to be zero-terminated.
        return std::string(reinterpret_cast<const char*>(v->data->data()));
    }
};

// Each vector gets a fresh form and gives the picture, the value, the overflow settings, the
// expected result and the expected stored text. A vector without stored text describes a refused
// value, which must leave the old one in place.
TEST_F(FieldSetters, SharedVectorsOfTheTextSetter) {
    for (const auto& c : rpt::format::testing::setterVectors()) {
        FormBuilder b;
        b.addPage("P");
        const i32 index = b.dataField(0, 0, 1000, 300, "V\t" + c.picture, 1).index;
        if (c.check) b.page().record<Text2Record>(kKindData2, index)->wordWrap = 11;
        b.dataField(0, 0, 1000, 300, "NEXT\t&", 2);
        load(b);
        ctx->overflowCut = c.cut;
        ctx->overflowFill = c.overflow;
        // The value tables must exist before "prev" can be stored directly, without the setter
        // under test. That old value is what shows whether a refused set changed anything.
        ASSERT_EQ(zevAllocFieldMemory(handle), 0);
        ASSERT_TRUE(storeSjisValue(ctx->slots[0].fieldValues.data2, index, 1, "prev"));
        EXPECT_EQ(tbSetFieldText(handle, "V", c.value.c_str()), c.result) << c.picture << " " << c.value;
        EXPECT_EQ(stored(kKindData2, index), c.stored ? c.stored : "prev") << c.picture << " " << c.value;
        // The record behind the field's first one must stay without a value, which catches a write
        // that runs too far.
        EXPECT_FALSE(readDataFieldValue(ctx->slots[0].fieldValues, kKindData2, index + 1).present);
    }
}

TEST_F(FieldSetters, NamesKindsAndBadArguments) {
    FormBuilder b;
    b.addPage("P");
    const i32 ab = b.dataField(0, 0, 1000, 300, "AB\t&&&&", 1).index;
    const i32 first = b.dataField(0, 0, 1000, 300, "TWICE\t&", 2).index;
    const i32 second = b.dataField(0, 0, 1000, 300, "TWICE\t&", 3).index;
    const auto old = firstGenerationField(dataInfo("OLD", "@@@"), 4);
    const i32 oldIndex = b.rawRecord(kKindData, old.data()).index;
    const i32 longField = b.dataField(0, 0, 1000, 300, "LONG\t" + std::string(40, '&'), 5).index;
    load(b);
    // No zevAllocFieldMemory: the first value makes the page's tables.
    EXPECT_EQ(tbSetFieldText(handle, nullptr, "1"), -2);
    EXPECT_EQ(tbSetFieldText(handle, "", "1"), -2);
    // A name of 31 characters is refused as a bad argument, -2, and not reported as an unknown
    // field, -70.
    EXPECT_EQ(tbSetFieldText(handle, std::string(31, 'A').c_str(), "1"), -2);
    EXPECT_EQ(tbSetFieldText(handle, "A", "1"), -70);  // the name must end at the TAB
    EXPECT_EQ(tbSetFieldText(handle, "OLD", "1"), -70);  // a version-801 form sets kind 20 only
    EXPECT_EQ(tbSetFieldText(handle, "AB", "xy"), 0);
    EXPECT_EQ(stored(kKindData2, ab), "xy");
    EXPECT_EQ(tbSetFieldText(handle, "AB", nullptr), 0);  // a null value is an empty one
    EXPECT_EQ(stored(kKindData2, ab), "");
    EXPECT_EQ(tbSetFieldText(handle, "TWICE", "x"), 0);
    // Of two fields with the same name, the one with the lower index takes the value and the other
    // stays empty.
    EXPECT_EQ(stored(kKindData2, first), "x");
    EXPECT_EQ(stored(kKindData2, second), "");
    // A value over two chunks, and one longer than a value can be.
    const std::string value = std::string(32, 'a') + "bcdefgh";
    // The value has 32 + 7 = 39 characters, which fits the 40 places of the picture but not one
    // chunk.
    EXPECT_EQ(tbSetFieldText(handle, "LONG", value.c_str()), 0);
    EXPECT_EQ(stored(kKindData2, longField), value);
    // 32768 is one more than a signed 16-bit length can hold. The set fails as a whole and the
    // earlier value stays.
    EXPECT_EQ(tbSetFieldText(handle, "LONG", std::string(32768, 'a').c_str()), -1);
    EXPECT_EQ(stored(kKindData2, longField), value);
    EXPECT_EQ(tbSetFieldText(0, "AB", "1"), -1);  // unknown handle

    // A form of the first generation sets kind-8 fields.
    ctx->header.version = 501;
    EXPECT_EQ(tbSetFieldText(handle, "AB", "1"), -70);
    EXPECT_EQ(tbSetFieldText(handle, "OLD", "12"), 0);
    // The picture "@@@" sets the two digits to the right of its three places.
    EXPECT_EQ(stored(kKindData, oldIndex), " 12");

    // The page end drops every value; the tables stay.
    EXPECT_EQ(zevInitFieldObjInfo(handle), 0);
    EXPECT_EQ(stored(kKindData, oldIndex), "");
    EXPECT_EQ(stored(kKindData2, longField), "");
    // The table still has one entry for each data record, so the next set needs no new allocation.
    EXPECT_EQ(ctx->slots[0].fieldValues.data2.size(), static_cast<std::size_t>(page->count(kKindData2)));
}

TEST_F(FieldSetters, GridRows) {
    FormBuilder b;
    b.addPage("P");
    // Word 0 is the name, word 1 the column count and word 2 the row count. Five words per column
    // follow, then six for the whole grid, then ten per column starting with its name. With three
    // columns the first name is word 3 + 3 * 5 + 6 = 24.
    std::string def = "T1\t3\t4";
    for (const char* picture : {"&&&&", "###,###", "YYYY/MM/DD"}) def += std::string("\t") + picture + "\t600\t0\t0\t0";
    def += "\t1\t1\t1\tSELECT G\t0\t0";
    for (const char* name : {"Name1", "Name2", "Name3"}) {
        def += std::string("\t") + name;
        for (int i = 0; i < 9; ++i) def += "\t0";
    }
    const i32 grid = b.grid(0, 0, 2000, 1000, def, 1).index;
    const i32 narrow = b.grid(0, 0, 2000, 1000, "T2\t2\t2\t&&\t0\t0\t0\t0\t@@@@", 2).index;
    load(b);
    const std::string bel(1, '\x07');
    EXPECT_EQ(tbSetFieldGrid(handle, "T1", 1, "AB,1234,2024/1/5"), 0);
    // The cells are stored already formatted and joined by the BEL character. The seven places of
    // "###,###" turn 1234 into "  1,234", and the date gets its leading zeros.
    EXPECT_EQ(row(grid, 1), "AB" + bel + "  1,234" + bel + "2024/01/05");
    EXPECT_EQ(tbSetFieldGrid(handle, "T1", 2, "X"), 0);  // missing cells stay empty
    // A missing cell is not formatted, so the number column is empty here and not padded with
    // blanks.
    EXPECT_EQ(row(grid, 2), "X" + bel + bel);
    EXPECT_EQ(tbSetFieldGrid(handle, "T1", 2, "Y,1,2024/1/1,extra"), 0);  // the second set replaces the first
    // The fourth cell has no column and is dropped without an error.
    EXPECT_EQ(row(grid, 2), "Y" + bel + "      1" + bel + "2024/01/01");
    // The grid has rows 1 to 4, so 0 and 5 are the nearest numbers outside it.
    for (int r : {0, 5, 101}) EXPECT_EQ(tbSetFieldGrid(handle, "T1", r, "A"), -2) << r;
    EXPECT_EQ(tbSetFieldGrid(handle, "NONE", 1, "A"), -70);
    EXPECT_EQ(tbSetFieldGrid(handle, std::string(31, 'T').c_str(), 1, "A"), -2);
    // A cell too long for its picture: -72, that cell empty, the others stored.
    EXPECT_EQ(tbSetFieldGrid(handle, "T2", 1, "ABC,12"), -72);
    EXPECT_EQ(row(narrow, 1), bel + "  12");
    ctx->overflowCut = 1;
    EXPECT_EQ(tbSetFieldGrid(handle, "T2", 1, "ABC,12"), -72);
    // With cutting switched on, "ABC" keeps the two characters its picture has room for. The
    // result is still -72, so that code does not mean that nothing was stored.
    EXPECT_EQ(row(narrow, 1), "AB" + bel + "  12");
    ctx->gridDelimiter = ';';
    // Once the delimiter is a semicolon, a comma is ordinary text: "1,5" is one cell, 2 is the
    // next and the third is missing.
    EXPECT_EQ(tbSetFieldGrid(handle, "T1", 3, "1,5;2"), 0);
    EXPECT_EQ(row(grid, 3), "1,5" + bel + "      2" + bel);
    EXPECT_EQ(zevInitFieldObjInfo(handle), 0);
    EXPECT_EQ(row(grid, 3), "(none)");
    EXPECT_EQ(row(narrow, 1), "(none)");
}

TEST_F(FieldSetters, ImagesAndBarcodes) {
    FormBuilder b;
    b.addPage("P");
    const i32 image = b.big(0, 0, 100, 100, kBigImage, "IMG\t0\t0\tfixed.png", 1, false).index;
    b.big(0, 0, 100, 100, kBigImage, "FIXEDIMG\t0\t0\tfixed.png", 2, true);
    // Builds the 15 words of a barcode definition: name, type, twelve zeros and the data as word
    // 14.
    auto barcode = [](const std::string& name, int type) {
        std::string d = name + "\t" + std::to_string(type);
        for (int i = 2; i < 15; ++i) d += i == 14 ? "\t4901234567894" : "\t0";
        return d;
    };
    const i32 ean = b.big(0, 0, 100, 100, kBigBarcode, barcode("EAN", 1), 3, false).index;
    b.big(0, 0, 100, 100, kBigBarcode, barcode("FIXEDEAN", 1), 4, true);
    load(b);

    const std::filesystem::path images = std::filesystem::path(dir) / "images";
    std::filesystem::create_directories(images);
    std::ofstream(images / "logo.png") << "png";
    EXPECT_EQ(tbSetFieldImage(handle, "IMG", "C:\\forms\\logo.png"), -90);  // no image folder set
    ctx->imageDir = images.string();
    // The file is looked for in the image folder by its last path part, so a path from another
    // machine is accepted as long as logo.png is there.
    EXPECT_EQ(tbSetFieldImage(handle, "IMG", "C:\\forms\\logo.png"), 0);
    EXPECT_EQ(big(image), "C:\\forms\\logo.png");  // stored as given
    // A missing file gives the same -90 as a missing folder setting, and the earlier value stays.
    EXPECT_EQ(tbSetFieldImage(handle, "IMG", "missing.png"), -90);
    EXPECT_EQ(big(image), "C:\\forms\\logo.png");
    // Objects created as fixed cannot be set by name and are answered like unknown ones.
    EXPECT_EQ(tbSetFieldImage(handle, "FIXEDIMG", "logo.png"), -70);
    EXPECT_EQ(tbSetFieldImage(handle, "IMG", ""), -2);
    // The length is refused before the file is looked for; otherwise the answer would be -90.
    EXPECT_EQ(tbSetFieldImage(handle, "IMG", std::string(257, 'a').c_str()), -2);
    EXPECT_EQ(tbSetFieldImage(handle, "EAN", "logo.png"), -70);  // a barcode is no image field

    char out[200] = "untouched";
    EXPECT_EQ(tbSetFieldBarcode(handle, "EAN", "490123456789", out), 0);
    // The check digit weighs the twelve digits 1 and 3 in turn: 24 + 3 * 34 = 126, and 4 more are
    // needed to reach 130.
    EXPECT_STREQ(out, "4901234567894");  // the check digit added
    EXPECT_EQ(big(ean), "490123456789");  // the data as given
    // Data that the barcode type cannot hold gives a code below -2, which sets it apart from a bad
    // argument. The stored value stays.
    EXPECT_LT(tbSetFieldBarcode(handle, "EAN", "49012345678A", out), -2);
    EXPECT_EQ(big(ean), "490123456789");
    EXPECT_EQ(tbSetFieldBarcode(handle, "EAN", std::string(81, '1').c_str(), out), -2);
    EXPECT_EQ(tbSetFieldBarcode(handle, "FIXEDEAN", "490123456789", out), -70);
    EXPECT_EQ(zevInitFieldObjInfo(handle), 0);
    EXPECT_EQ(big(ean), "(none)");
    EXPECT_EQ(big(image), "(none)");
}

TEST_F(FieldSetters, ValuesBelongToThePageTheyWereSetFor) {
    // Three pages with the same field names; page 2 has one field more in front, so its indexes differ.
    FormBuilder b;
    const auto barcode = [](const std::string& name) {
        std::string d = name + "\t1";
        for (int i = 2; i < 15; ++i) d += i == 14 ? "\t4901234567894" : "\t0";
        return d;
    };
    struct Indexes {
        i32 text, grid, image, code;
    };
    // Indexes are kept per page, because the additional field and grid on page 2 shift the ones
    // behind them.
    std::vector<Indexes> at;
    for (int p = 1; p <= 3; ++p) {
        b.addPage("P" + std::to_string(p));
        if (p == 2) {
            b.dataField(0, 0, 1000, 300, "FIRST\t&", 9);
            b.grid(0, 0, 2000, 1000, "FIRSTGRID\t1\t1\t&&\t0\t0\t0\t0", 10);
        }
        at.push_back({b.dataField(0, 0, 1000, 300, "V\t" + std::string(40, '&'), 1).index,
                      b.grid(0, 0, 2000, 1000, "ITEMS\t2\t3\t&&&&\t0\t0\t0\t0\t####\t0\t0\t0\t0", 2).index,
                      b.big(0, 0, 100, 100, kBigImage, "IMG\t0\t0\tx.png", 3, false).index,
                      b.big(0, 0, 100, 100, kBigBarcode, barcode("EAN"), 4, false).index});
    }
    load(b);
    const std::filesystem::path images = std::filesystem::path(dir) / "images";
    std::filesystem::create_directories(images);
    for (const char* f : {"one.png", "two.png"}) std::ofstream(images / f) << "png";
    ctx->imageDir = images.string();
    const std::string bel(1, '\x07');
    const std::string longValue = std::string(33, 'a') + "z";  // over two value records
    // The tag goes into the text and the first grid cell, and image and code differ per page too,
    // so a value that turns up on the wrong page is recognised. The barcode setter accepts a null
    // output buffer.
    auto setAll = [&](const std::string& tag, const char* image, const char* code) {
        EXPECT_EQ(tbSetFieldText(handle, "V", (tag + longValue).c_str()), 0);
        EXPECT_EQ(tbSetFieldGrid(handle, "ITEMS", 1, (tag + ",1").c_str()), 0);
        EXPECT_EQ(tbSetFieldImage(handle, "IMG", image), 0);
        EXPECT_EQ(tbSetFieldBarcode(handle, "EAN", code, nullptr), 0);
    };
    auto expectAll = [&](const Indexes& i, const std::string& tag, const char* image, const char* code) {
        EXPECT_EQ(stored(kKindData2, i.text), tag + longValue);
        EXPECT_EQ(row(i.grid, 1), tag + bel + "   1");
        EXPECT_EQ(big(i.image), image);
        EXPECT_EQ(big(i.code), code);
    };
    auto expectNone = [&](const Indexes& i) {
        EXPECT_EQ(stored(kKindData2, i.text), "");
        EXPECT_EQ(row(i.grid, 1), "(none)");
        EXPECT_EQ(big(i.image), "(none)");
        EXPECT_EQ(big(i.code), "(none)");
    };

    // Page 2 is held in slot 1: every setter stores there.
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    ASSERT_EQ(ctx->currentSlot, 1);
    setAll("two", "two.png", "490000000002");
    expectAll(at[1], "two", "two.png", "490000000002");
    // Slot 0 still holds page 1, whose grid must not have received page 2's row.
    EXPECT_TRUE(readGridRow(ctx->slots[0].fieldValues, at[0].grid, 1).sjis == nullptr);

    // Page 1 shows none of page 2's values, and its own stay its own.
    ASSERT_EQ(zevPageChange(handle, 1), 1);
    expectNone(at[0]);
    setAll("one", "one.png", "490000000001");
    ASSERT_EQ(zevPageChange(handle, 2), 1);
    expectAll(at[1], "two", "two.png", "490000000002");
    ASSERT_EQ(zevPageChange(handle, 1), 1);
    expectAll(at[0], "one", "one.png", "490000000001");
    EXPECT_EQ(zevInitFieldObjInfo(handle), 0);  // drops page 1's values only
    expectNone(at[0]);
    ASSERT_EQ(zevPageChange(handle, 2), 1);
    expectAll(at[1], "two", "two.png", "490000000002");
    ASSERT_EQ(zevPageChange(handle, 1), 1);
    // Page 1 was emptied above. It gets values again so that either page has something to show if
    // it is the one that stays resident.
    setAll("one", "one.png", "490000000001");

    // Page 3 takes the slot of a page written out to the work file: it starts without values, the
    // page still resident keeps its own, and the page that left comes back without any.
    ASSERT_EQ(zevPageChange(handle, 3), 0);
    expectNone(at[2]);
    // The test does not assume which page gives up its slot: the one written out has a length in
    // the page table. The other follows from the sum, 3 - 1 = 2 or 3 - 2 = 1.
    const int evicted = ctx->pages[0].length > 0 ? 1 : 2;
    const int kept = 3 - evicted;
    ASSERT_GT(ctx->pages[static_cast<std::size_t>(evicted - 1)].length, 0);
    // The resident page is visited first, because loading the other one back needs a slot again
    // and could push it out.
    ASSERT_EQ(zevPageChange(handle, kept), 1);
    if (kept == 1) expectAll(at[0], "one", "one.png", "490000000001");
    else expectAll(at[1], "two", "two.png", "490000000002");
    ASSERT_EQ(zevPageChange(handle, evicted), 0);
    expectNone(at[static_cast<std::size_t>(evicted - 1)]);
}

TEST_F(FieldSetters, QuestionsAboutFieldsAndLabels) {
    FormBuilder b;
    PageData& p = b.addPage("P");
    p.block.info.labelLayout = 1;
    p.block.info.labelColumns = 3;
    p.block.info.labelRows = 7;
    p.block.info.labelWidth = 3000;
    p.block.info.labelHeight = 1500;
    p.block.info.labelColumnGap = 20;
    p.block.info.labelRowGap = 30;
    b.dataField(0, 0, 1000, 300, "PRICE\t#,##0\t\tSELECT\t0", 1);
    // Words 19 and 29 are the column names: with two columns the first is word 3 + 2 * 5 + 6 = 19,
    // and the next stands ten words on.
    b.grid(0, 0, 2000, 1000, wordsWith(40, {{0, "GR"}, {1, "2"}, {2, "7"}, {19, "First"}, {29, std::string(31, 'n')}}), 2);
    load(b);

    char buf[64];
    // Number 1 asks for the picture, 2 for the empty word behind it and 3 for the one after that.
    // Number 4 is refused although the definition has a word there.
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 1, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "#,##0");
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 2, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 3, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "SELECT");
    std::strcpy(buf, "keep");
    // When the buffer is too small the length of the text is returned and the buffer is left
    // alone. "#,##0" has five characters and so needs a size of at least 6.
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 1, 3, buf), 5);
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 1, 5, buf), 5);  // no room for the terminator
    EXPECT_STREQ(buf, "keep");
    // Size 0 with no buffer asks for the length alone; a null buffer with any other size shown
    // here is an error.
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 1, 0, nullptr), 5);
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 1, 4, nullptr), -4);
    EXPECT_EQ(tbGetFieldString(handle, "PRICE", 4, sizeof buf, buf), -2);
    EXPECT_EQ(tbGetFieldString(handle, "NONE", 1, sizeof buf, buf), -70);

    char name[40];
    EXPECT_EQ(tbGetGridColName(handle, "GR", 1, name), 0);
    EXPECT_STREQ(name, "First");
    EXPECT_EQ(tbGetGridColName(handle, "GR", 2, name), 31);  // longer than 30 bytes
    // Success alone does not mean that a name came back: for a column outside the grid the buffer
    // holds the number of columns as text.
    EXPECT_EQ(tbGetGridColName(handle, "GR", 9, name), 0);  // outside the grid: its column count
    EXPECT_STREQ(name, "2");
    EXPECT_EQ(tbGetGridColName(handle, "GR", 1, nullptr), -4);
    EXPECT_EQ(tbGetGridColName(handle, "NONE", 1, name), -70);

    i32 v[7] = {};
    EXPECT_EQ(tbGetLabelInfo(handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0);
    EXPECT_EQ(std::vector<i32>(v, v + 7), (std::vector<i32>{1, 3, 7, 3000, 1500, 20, 30}));
    // Outputs the caller does not want may be null.
    EXPECT_EQ(tbGetLabelInfo(handle, nullptr, nullptr, &v[2], nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
