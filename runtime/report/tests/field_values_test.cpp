// Field values through the C interface: data-field texts by picture, grid rows, images, barcodes,
// in Shift-JIS, EUC-JP and UTF-8 jobs, read back from the page's value records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/fileio.h"
#include "field_fixture.h"
#include "setter_vectors.h"

using namespace rpt::model;
using namespace rpt::report;

namespace {

class FieldValues : public FieldFixture {};

struct TextCase {
    const char* field;
    std::string value;
    int cut;
    char overflow;
    int result;
    const char* stored;  // null: nothing stored (the earlier value "prev" stays)
};

TEST_F(FieldValues, TextFieldsByPicture) {
    const TextCase cases[] = {
        {"AM", "12", 0, 0, 0, "  12"},
        {"AS", "12", 0, 0, 0, "12"},
        {"AM", "123456", 0, 0, -72, nullptr},
        {"AM", "123456", 1, 0, -72, "1234"},
        {"AM", "123" + kKanji, 1, 0, -72, "123"},
        {"MIX", "1", 0, 0, -71, nullptr},
        {"NUM", "12345", 0, 0, -72, nullptr},
        {"NUM", "12345", 0, '*', -72, "*****"},
        {"NUM", "1234", 0, 0, 0, "1,234"},
        {"NUM", "12", 0, 0, 0, "   12"},
        {"NUM", "1.2.3", 0, 0, -71, nullptr},
        {"N3", "0", 0, 0, 0, ""},
        {"N30", "0", 0, 0, 0, "  0"},
        {"DATE", "2024/1/5", 0, 0, 0, "2024/01/05"},
        {"SHORTDATE", "2024/1/5", 0, 0, 0, "2024/01/05"},
        {"NOIN", "anything", 0, 0, 0, "prev"},
        {"CHK", "1", 0, 0, 0, "1"},
        {"CHK", "10", 0, 0, -72, nullptr},
    };
    for (const TextCase& c : cases) {
        const int job = openJob(0);
        ASSERT_GT(job, 0);
        tbSetLong(job, 9, c.cut);
        const char overflow[2] = {c.overflow, 0};
        tbSetString(job, 3, overflow);
        // A previous value that the call must either replace or keep.
        storeRaw(job, c.field, "prev");
        EXPECT_EQ(tbSetFieldText(job, c.field, c.value.c_str()), c.result) << c.field << " " << c.value;
        EXPECT_EQ(storedSjis(job, c.field), c.stored ? c.stored : "prev") << c.field << " " << c.value;
        closeJob(job);
    }
}

// The table the designer engine's setter runs too.
TEST_F(FieldValues, SharedVectorsOfTheTextSetter) {
    for (const auto& c : rpt::format::testing::setterVectors()) {
        FormBuilder b;
        b.addPage("P");
        const std::int32_t index = b.dataField(0, 0, 1000, 300, "V\t" + c.picture, 1).index;
        if (c.check) b.page().record<Text2Record>(kKindData2, index)->wordWrap = 11;
        b.dataField(0, 0, 1000, 300, "NEXT\t&", 2);
        ASSERT_TRUE(rpt::writeFileAtomically(form_, b.bytes()));
        const int job = openJob(0);
        tbSetLong(job, 9, c.cut);
        const char overflow[2] = {c.overflow, 0};
        tbSetString(job, 3, overflow);
        storeRaw(job, "V", "prev");
        EXPECT_EQ(tbSetFieldText(job, "V", c.value.c_str()), c.result) << c.picture << " " << c.value;
        EXPECT_EQ(storedSjis(job, "V"), c.stored ? c.stored : "prev") << c.picture << " " << c.value;
        EXPECT_FALSE(valueAt(job, index + 1).present);
        closeJob(job);
    }
}

TEST_F(FieldValues, NamesAndLookupErrors) {
    const int job = openJob(0);
    EXPECT_EQ(tbSetFieldText(job, nullptr, "1"), -2);
    EXPECT_EQ(tbSetFieldText(job, "", "1"), -2);
    EXPECT_EQ(tbSetFieldText(job, std::string(31, 'A').c_str(), "1"), -2);
    EXPECT_EQ(tbSetFieldText(job, "A", "1"), -70);       // "AB" exists; the name must end at the TAB
    EXPECT_EQ(tbSetFieldText(job, "OLD", "1"), -70);     // a first-generation field gets no values
    EXPECT_EQ(tbSetFieldText(job, "AB", nullptr), 0);    // a null value is an empty one
    EXPECT_EQ(storedSjis(job, "AB"), "");
    // The first of two fields of one name takes the value.
    EXPECT_EQ(tbSetFieldText(job, "TWICE", "x"), 0);
    EXPECT_EQ(valueAt(job, twiceFirst_).sjis, "x");
    EXPECT_FALSE(valueAt(job, twiceSecond_).present);
    closeJob(job);

    const int closed = tbCreate(9, 0, nullptr, nullptr);
    EXPECT_EQ(tbSetForm(closed, form_.c_str(), 1, nullptr, 100, 0, 0), 0);
    EXPECT_EQ(tbSetFieldText(closed, "AB", "1"), -32);  // no document
    tbClose(closed);
}

TEST_F(FieldValues, LongValuesSpanTheFieldsOwnRecords) {
    const int job = openJob(0);
    // The picture of LONG is 40 "&": its value runs over two chunks of 32 bytes.
    const std::string value = std::string(32, 'a') + "bcdefgh";
    EXPECT_EQ(tbSetFieldText(job, "LONG", value.c_str()), 0);
    EXPECT_EQ(storedSjis(job, "LONG"), value);
    // A date can outgrow its field's records: refused, nothing spills into the next field.
    const std::string huge = "123456789/123456789/123456789 123456789:123456789:123456789";
    EXPECT_EQ(tbSetFieldText(job, "TINYDATE", huge.c_str()), -72);
    EXPECT_FALSE(valueOf(job, "TINYDATE").present);
    EXPECT_EQ(tbSetFieldText(job, "TINYDATE", "2024/1/5"), 0);
    EXPECT_EQ(storedSjis(job, "TINYDATE"), "2024/1/5 0:0:0");
    closeJob(job);
}

// Values round-trip through the three text codes: EUC-JP and UTF-8 arrive converted, UTF-8 jobs
// keep UTF-16 values measured by display width.
TEST_F(FieldValues, TextCodes) {
    for (int code : {0, 1, 2}) {
        const int job = openJob(code);
        const std::string kanji = inCode(code, kKanji + kKanji);
        EXPECT_EQ(tbSetFieldText(job, "AS", kanji.c_str()), 0) << code;
        const DataFieldValue v = valueOf(job, "AS");
        ASSERT_TRUE(v.present);
        EXPECT_EQ(v.isUtf16, code == 2);
        EXPECT_EQ(v.isUtf16 ? utf16ToSjis(v.utf16) : v.sjis, kKanji + kKanji);
        // Two full-width characters fill "@@@@" in a UTF-8 job (two columns each); in the other
        // codes they are four bytes: also unpadded.
        EXPECT_EQ(tbSetFieldText(job, "AM", kanji.c_str()), 0);
        const DataFieldValue am = valueOf(job, "AM");
        EXPECT_EQ(am.isUtf16 ? utf16ToSjis(am.utf16) : am.sjis, kKanji + kKanji);
        // Numbers and dates go through Shift-JIS in every code.
        EXPECT_EQ(tbSetFieldText(job, "NUM", "1234"), 0);
        const DataFieldValue num = valueOf(job, "NUM");
        EXPECT_EQ(num.isUtf16 ? utf16ToSjis(num.utf16) : num.sjis, "1,234");
        // A field name in the job's code.
        EXPECT_EQ(tbSetFieldText(job, inCode(code, kKanjiName).c_str(), "x"), 0) << code;
        closeJob(job);
    }
    // A check field in a UTF-8 job takes its picture from the definition ("&"): one column.
    const int job = openJob(2);
    EXPECT_EQ(tbSetFieldText(job, "CHK", "10"), -72);
    EXPECT_EQ(tbSetFieldText(job, "CHK", "1"), 0);
    closeJob(job);
}

TEST_F(FieldValues, PageEndDropsValues) {
    const int job = openJob(0);
    EXPECT_EQ(tbSetFieldText(job, "AS", "12"), 0);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 1, "AB,1,2024/1/5"), 0);
    EXPECT_EQ(tbSetFieldImageData(job, "IMG", 3, "abc"), 0);
    EXPECT_EQ(tbEndPage(job), 0);
    EXPECT_FALSE(valueOf(job, "AS").present);
    EXPECT_EQ(readGridRow(*findJob(job), gridIndex_, 1).sjis, nullptr);
    EXPECT_EQ(readBigValue(*findJob(job), imageIndex_)->data, nullptr);
    // The next setter opens the next page.
    EXPECT_EQ(tbSetFieldText(job, "AS", "34"), 0);
    EXPECT_EQ(storedSjis(job, "AS"), "34");
    closeJob(job);
}

// ---- Grids -------------------------------------------------------------------------------------

std::string joinCells(std::initializer_list<std::string> cells) {
    std::string s;
    for (const std::string& c : cells) {
        if (&c != cells.begin()) s.push_back('\x07');
        s += c;
    }
    return s;
}

TEST_F(FieldValues, GridRowInEveryTextCode) {
    const std::string expected = joinCells({"AB", "  1,234", "2024/01/05"});
    for (int code : {0, 1, 2}) {
        const int job = openJob(code);
        EXPECT_EQ(tbSetFieldGrid(job, "T1", 2, "AB,1234,2024/1/5"), 0) << code;
        const GridRowValue row = readGridRow(*findJob(job), gridIndex_, 2);
        if (code == 2) {
            ASSERT_NE(row.utf16, nullptr);
            EXPECT_EQ(row.sjis, nullptr);
            EXPECT_EQ(utf16ToSjis(*row.utf16), expected);
        } else {
            ASSERT_NE(row.sjis, nullptr);
            EXPECT_EQ(*row.sjis, expected) << code;
        }
        closeJob(job);
    }
}

struct GridCase {
    const char* text;
    int cut;
    const char* delimiter;
    int result;
    std::string row;
};

TEST_F(FieldValues, GridCells) {
    const GridCase cases[] = {
        {"AB", 0, ",", 0, joinCells({"AB", "", ""})},
        {"A,1,2024/1/5,extra,cells", 0, ",", 0, joinCells({"A", "      1", "2024/01/05"})},
        {"ABCDEF,1,2024/1/5", 0, ",", -72, joinCells({"", "      1", "2024/01/05"})},
        {"ABCDEF,1,2024/1/5", 1, ",", -72, joinCells({"ABCD", "      1", "2024/01/05"})},
        {"AB,x1.2.3,", 0, ",", -71, joinCells({"AB", "", ""})},
        {"AB;1,5;2024/1/5", 0, ";", 0, joinCells({"AB", "     15", "2024/01/05"})},
    };
    for (const GridCase& c : cases) {
        const int job = openJob(0);
        tbSetLong(job, 9, c.cut);
        tbSetString(job, 4, c.delimiter);
        EXPECT_EQ(tbSetFieldGrid(job, "T1", 1, c.text), c.result) << c.text;
        const GridRowValue row = readGridRow(*findJob(job), gridIndex_, 1);
        ASSERT_NE(row.sjis, nullptr) << c.text;
        EXPECT_EQ(*row.sjis, c.row) << c.text;
        closeJob(job);
    }
}

TEST_F(FieldValues, GridRowsAndErrors) {
    const int job = openJob(0);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 0, "A"), -2);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 101, "A"), -2);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 5, "A"), -2);  // the grid has 4 rows
    EXPECT_EQ(tbSetFieldGrid(job, nullptr, 1, "A"), -2);
    EXPECT_EQ(tbSetFieldGrid(job, "T9", 1, "A"), -70);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 4, "one"), 0);
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 4, "two"), 0);
    EXPECT_EQ(*readGridRow(*findJob(job), gridIndex_, 4).sjis, joinCells({"two", "", ""}));
    EXPECT_EQ(tbSetFieldGrid(job, "T1", 3, nullptr), 0);
    EXPECT_EQ(*readGridRow(*findJob(job), gridIndex_, 3).sjis, joinCells({"", "", ""}));
    closeJob(job);
}

// A date column longer than its picture, in a grid whose definition leaves no slack.
TEST_F(FieldValues, GridDateOutgrowsItsPicture) {
    const int job = openJob(0);
    EXPECT_EQ(tbSetFieldGrid(job, "TD", 1, "123456789/123456789/123456789"), 0);
    EXPECT_EQ(*readGridRow(*findJob(job), dateGridIndex_, 1).sjis, "123456789/123456789/123456789");
    closeJob(job);
}

// Two jobs with one grid name at one place in their forms but other columns and rows, their rows
// set by turns: each row follows its own form's definition.
TEST_F(FieldValues, GridRowsFollowTheirOwnFormsDefinition) {
    auto gridForm = [&](const std::string& name, const std::string& definition) {
        FormBuilder b;
        b.addPage("P");
        b.grid(0, 0, 2880, 1440, definition, 1);
        const std::string file = path(name);
        EXPECT_TRUE(rpt::writeFileAtomically(file, b.bytes()));
        const int job = tbCreate(9, 0, nullptr, nullptr);
        EXPECT_EQ(tbSetForm(job, file.c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbStartDoc(job, name.c_str()), 0);
        return job;
    };
    const int two = gridForm("two.tfm", "G\t2\t3\t&&&\t600\t0\t0\t0\t###\t600\t0\t0\t0");
    const int one = gridForm("one.tfm", "G\t1\t5\t#,###\t600\t0\t0\t0");
    const std::int32_t index = 0;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(tbSetFieldGrid(two, "G", 1, "AB,12"), 0);
        EXPECT_EQ(*readGridRow(*findJob(two), index, 1).sjis, joinCells({"AB", " 12"}));
        EXPECT_EQ(tbSetFieldGrid(one, "G", 5, "1234,AB"), 0);
        EXPECT_EQ(*readGridRow(*findJob(one), index, 5).sjis, "1,234");
        EXPECT_EQ(tbSetFieldGrid(two, "G", 5, "AB"), -2);  // three rows only
    }
    closeJob(two);
    closeJob(one);
}

// ---- Images and barcodes -------------------------------------------------------------------------

TEST_F(FieldValues, ImageFieldsFromFilesAndBytes) {
    const std::string folder = path("img");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(rpt::writeFileAtomically(folder + "/logo.png", std::vector<std::uint8_t>{1, 2, 3}));
    const int job = openJob(0);
    tbSetString(job, 2, folder.c_str());

    EXPECT_EQ(tbSetFieldImageData(job, "IMG", 4, "\x89PNG"), 0);
    EXPECT_EQ(tbSetFieldImage(job, "IMG", "C:\\pictures\\logo.png"), 0);  // found in the image folder
    const BigFieldData* big = readBigValue(*findJob(job), imageIndex_);
    EXPECT_EQ(big->size, 0);
    ASSERT_NE(big->data, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(big->data->data()), "C:\\pictures\\logo.png");  // stored as given
    EXPECT_EQ(tbSetFieldImageData(job, "IMG", 4, "\x89PNG"), 0);
    EXPECT_EQ(big->size, 4);
    EXPECT_EQ(std::string(big->data->begin(), big->data->end()), "\x89PNG");

    EXPECT_EQ(tbSetFieldImage(job, "IMG", "missing.png"), -90);
    EXPECT_EQ(big->size, 4);  // unchanged
    EXPECT_EQ(tbSetFieldImage(job, "IMG", (folder + "/logo.png").c_str()), 0);  // the name as given
    EXPECT_EQ(tbSetFieldImageData(job, "IMG", 0, nullptr), 0);
    EXPECT_EQ(big->data, nullptr);  // no bytes: no image, never a file name

    EXPECT_EQ(tbSetFieldImage(job, "IMG", ""), -2);
    EXPECT_EQ(tbSetFieldImage(job, "IMG", std::string(257, 'a').c_str()), -2);
    EXPECT_EQ(tbSetFieldImageData(job, "IMG", -1, "a"), -2);
    EXPECT_EQ(tbSetFieldImageData(job, "IMG", 2, nullptr), -2);
    EXPECT_EQ(tbSetFieldImage(job, "FIXEDIMG", "logo.png"), -70);
    EXPECT_EQ(tbSetFieldImage(job, "EAN", "logo.png"), -70);  // a barcode is not an image field
    closeJob(job);
}

TEST_F(FieldValues, BarcodeFieldsAreChecked) {
    const int job = openJob(0);
    char out[200] = "untouched";
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", "4901234567894", out), 0);
    EXPECT_STREQ(out, "4901234567894");
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", "490123456789", out), 0);
    EXPECT_STREQ(out, "4901234567894");
    const BigFieldData* big = readBigValue(*findJob(job), eanIndex_);
    ASSERT_NE(big->data, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(big->data->data()), "490123456789");

    std::strcpy(out, "untouched");
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", "49012345678A", out), -65);
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", "49012", out), -66);
    EXPECT_STREQ(out, "untouched");
    EXPECT_STREQ(reinterpret_cast<const char*>(big->data->data()), "490123456789");
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", std::string(81, '1').c_str(), out), -2);
    EXPECT_EQ(tbSetFieldBarcode(job, "EAN", "", out), -2);
    EXPECT_EQ(tbSetFieldBarcode(job, "FIXEDEAN", "4901234567894", out), -70);
    // Two-dimensional kinds write no checked text.
    EXPECT_EQ(tbSetFieldBarcode(job, "QR", "HELLO", out), 0);
    EXPECT_STREQ(out, "");
    closeJob(job);
}

}  // namespace
