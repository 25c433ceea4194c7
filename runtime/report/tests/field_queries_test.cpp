// Per-page overrides of data fields and grid cells, cell addresses, and the queries about the
// loaded page's fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "field_fixture.h"

using namespace rpt::model;
using namespace rpt::report;

namespace {

class FieldQueries : public FieldFixture {};

// When `result` is -1, `grid`, `row` and `column` are only fillers: the loop moves on before
// comparing them.
struct AddressCase {
    const char* text;
    int result;
    const char* grid;
    int row, column;
};

TEST(CellAddress, Syntax) {
    // A row or column of 0 means the address did not name one. A second R directly after the first
    // is refused, but after a C in between it replaces the first: "T1@R1C2R3" gives row 3, column
    // 2.
    const AddressCase cases[] = {
        {"T1@R3C2", 0, "T1", 3, 2},
        {"T1@r3c2", 0, "T1", 3, 2},
        {"T1@R3", 0, "T1", 3, 0},
        {"T1@C2", 0, "T1", 0, 2},
        {"T1@", 0, "T1", 0, 0},
        {"T1", 0, "T1", 0, 0},
        {"T1@R1C2R3", 0, "T1", 3, 2},
        {"T1@C2R3", 0, "T1", 3, 2},
        {"T1@123456789", 0, "T1", 0, 0},  // digits with no letter after them are ignored
        {"T1@3C2", -1, "", 0, 0},
        {"T1@R1X", -1, "", 0, 0},
        {"T1@R1234567890", -1, "", 0, 0},
        {"T1@R1R2", -1, "", 0, 0},
        {"T1@C1C2", -1, "", 0, 0},
    };
    for (const AddressCase& c : cases) {
        std::string grid;
        // Starting at -1 shows that a 0 read afterwards was written by the call, not left over
        // from here.
        int row = -1, column = -1;
        EXPECT_EQ(m_intfunPickupGridRowCol(c.text, grid, row, column), c.result) << c.text;
        if (c.result != 0) continue;
        EXPECT_EQ(grid, c.grid) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
    }
}

TEST_F(FieldQueries, OverrideItemsAndValues) {
    const int job = openJob(0);
    // The cases run in order on one field and their overrides pile up, so the order matters to the
    // reads below: for item 1 the value 1 is accepted before 2000, and for item 9 only -50 gets
    // past the range check of -50 to 50.
    struct { int item, value, result; } cases[] = {
        {1, 0, -2}, {1, 2001, -2}, {1, 1, 0}, {1, 2000, 0}, {2, 2, -2}, {3, 1, 0}, {4, 4, -2}, {4, 3, 0},
        {5, 8, -2}, {6, 7, 0}, {7, -123456, 0}, {8, 99999, 0}, {9, -51, -2}, {9, 51, -2}, {9, -50, 0}, {10, 0, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(tbSetFieldLong(job, "AS", c.item, c.value), c.result) << c.item << " " << c.value;
    const std::int32_t as = indexOf(job, "AS");
    std::int32_t v = -1;
    EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindData2, 9, as, 0, 0, &v), 0);
    EXPECT_EQ(v, 0);  // -50 kept in the record's biased form
    EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindData2, 1, as, 0, 0, &v), 0);
    EXPECT_EQ(v, 1);  // the first override of an item wins

    EXPECT_EQ(tbSetFieldLong(job, "CHK", 2, 1), -2);  // check fields keep their look
    EXPECT_EQ(tbSetFieldLong(job, nullptr, 2, 1), -2);
    EXPECT_EQ(tbSetFieldLong(job, std::string(41, 'A').c_str(), 2, 1), -2);
    EXPECT_EQ(tbSetFieldLong(job, "NOPE", 2, 1), -70);
    // The parser's -1 for a malformed address reaches the caller as -70, the same result as for an
    // unknown name.
    EXPECT_EQ(tbSetFieldLong(job, "T1@3C2", 2, 1), -70);
    EXPECT_EQ(tbSetFieldLong(job, "T1@R1X", 2, 1), -70);
    EXPECT_EQ(tbSetFieldLong(job, "T1@R1234567890", 2, 1), -70);

    // The page end drops every override.
    EXPECT_EQ(tbEndPage(job), 0);
    // -1 means that no override was found; `v` is not looked at again.
    EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindData2, 1, as, 0, 0, &v), -1);
    closeJob(job);
}

TEST_F(FieldQueries, FirstOverrideWinsForFieldsAndCells) {
    const int job = openJob(0);
    const std::int32_t as = indexOf(job, "AS");
    EXPECT_EQ(tbSetFieldLong(job, "AS", 7, 0xFF), 0);
    // The second call also returns 0, so a caller cannot tell from the result that its value has
    // no effect.
    EXPECT_EQ(tbSetFieldLong(job, "AS", 7, 0xFF0000), 0);
    std::int32_t v = 0;
    ASSERT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindData2, 7, as, 0, 0, &v), 0);
    EXPECT_EQ(v, 0xFF);

    // The row-wide entry comes first, so it also decides the cell it covers.
    EXPECT_EQ(tbSetFieldLong(job, "T1@R2", 2, 1), 0);
    EXPECT_EQ(tbSetFieldLong(job, "T1@R2C3", 2, 0), 0);
    EXPECT_EQ(tbSetFieldLong(job, "T1@C1", 3, 1), 0);
    // An address with neither row nor column covers the whole grid, so cell column 3, row 4 below
    // reads 2.
    EXPECT_EQ(tbSetFieldLong(job, "T1", 4, 2), 0);
    // Column comes before row here, as in the lookup call. Column 3 of row 2 reads 1 from the
    // "T1@R2" entry although "T1@R2C3" set 0 later; row 1 has no entry for item 2. Row 9 lies
    // beyond the grid's 4 rows and is still answered by "T1@C1", since that entry names no row.
    struct { int item, column, row, found, value; } cells[] = {
        {2, 3, 2, 0, 1}, {2, 1, 2, 0, 1}, {2, 3, 1, -1, 0}, {3, 1, 9, 0, 1}, {3, 2, 9, -1, 0}, {4, 3, 4, 0, 2},
    };
    for (const auto& c : cells) {
        std::int32_t got = 0;
        EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindGrid, c.item, gridIndex_, c.column, c.row, &got), c.found)
            << c.item << " " << c.column << " " << c.row;
        if (c.found == 0) { EXPECT_EQ(got, c.value); }
    }
    // Overrides of one object do not answer for another.
    EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindGrid, 2, dateGridIndex_, 3, 2, &v), -1);
    EXPECT_EQ(g_intfunGetFieldLongValue(jobOf(job), kKindData2, 7, as + 1, 0, 0, &v), -1);
    closeJob(job);
}

TEST_F(FieldQueries, FieldStrings) {
    const int job = openJob(0);
    char buf[64];
    std::strcpy(buf, "x");
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 1, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "#,##0");
    // Items 1 to 3 are the words after the name in the field's definition. The second is empty in
    // PRICE (two TABs in a row), which is a successful, empty answer.
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 2, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 3, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "SELECT");
    std::strcpy(buf, "kept");
    // A buffer that is too small is left alone and the text's length is returned without its
    // terminator: 5 for "#,##0", so 6 bytes are needed.
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 1, 3, buf), 5);
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 1, 5, buf), 5);  // no room for the terminator
    EXPECT_STREQ(buf, "kept");
    // Size 0 with a null buffer asks for the length; a null buffer with any room claimed, as
    // below, gives -4.
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 1, 0, nullptr), 5);
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 4, sizeof buf, buf), -2);
    EXPECT_EQ(tbGetFieldString(job, "PRICE", 1, 4, nullptr), -4);
    EXPECT_EQ(tbGetFieldString(job, "NOPE", 1, sizeof buf, buf), -70);
    EXPECT_EQ(tbGetFieldString(job, "OLD", 1, sizeof buf, buf), 0);  // queries see first-generation fields
    EXPECT_STREQ(buf, "&&");

    // Grids, images, barcodes of each layout, charts.
    const struct { const char* name; const char* word; } words[] = {
        {"T1", "SELECT G"}, {"IMG", "fixed.png"}, {"EAN", "4901234567894"}, {"QR", "QRDATA"}, {"PDF", "PDFDATA"},
        {"CHART", "10,20"},
    };
    // Item 3 finds the data word wherever the kind keeps it: word 14 for EAN, 6 for QR, 8 for PDF,
    // 26 for the chart.
    for (const auto& w : words) {
        EXPECT_EQ(tbGetFieldString(job, w.name, 3, sizeof buf, buf), 0) << w.name;
        EXPECT_STREQ(buf, w.word) << w.name;
    }
    closeJob(job);
}

TEST_F(FieldQueries, FieldStringsInEachTextCode) {
    for (int code : {0, 1, 2}) {
        const int job = openJob(code);
        char buf[64];
        EXPECT_EQ(tbGetFieldString(job, inCode(code, kKanjiName).c_str(), 1, sizeof buf, buf), 0) << code;
        // The picture is plain ASCII, so the expected bytes are the same in all three codes; only
        // the name has to be converted.
        EXPECT_STREQ(buf, "&&&&&&");
        char form[64];
        EXPECT_EQ(tbGetFormString(job, 5, sizeof form, form), 0);
        EXPECT_STREQ(form, "FORM TEXT");
        closeJob(job);
    }
}

TEST_F(FieldQueries, GridNumbersAndColumnNames) {
    const int job = openJob(0);
    EXPECT_EQ(tbGetFieldLong(job, "T1", 11), 3);
    EXPECT_EQ(tbGetFieldLong(job, "T1", 12), 4);
    EXPECT_EQ(tbGetFieldLong(job, "T1", 1), -2);
    EXPECT_EQ(tbGetFieldLong(job, "NOPE", 11), -70);
    // The call takes no buffer size, so the caller must bring enough room.
    char name[31];
    // Columns 0 and 4 lie outside the grid and are no error: they yield "3", matching its number
    // of columns.
    const struct { int column; const char* name; } columns[] = {{1, "Name1"}, {3, "Name3"}, {0, "3"}, {4, "3"}};
    for (const auto& c : columns) {
        EXPECT_EQ(tbGetGridColName(job, "T1", c.column, name), 0) << c.column;
        EXPECT_STREQ(name, c.name) << c.column;
    }
    EXPECT_EQ(tbGetGridColName(job, "T1", 1, nullptr), -4);
    EXPECT_EQ(tbGetGridColName(job, "NOPE", 1, name), -70);
    closeJob(job);
}

TEST_F(FieldQueries, FormTextAndLabels) {
    const int job = openJob(0);
    char buf[16];
    EXPECT_EQ(tbGetFormString(job, 5, 0, nullptr), 10);  // "FORM TEXT" and its terminator
    EXPECT_EQ(tbGetFormString(job, 5, 9, buf), 10);
    // Unlike the length from tbGetFieldString, the 10 returned above includes the terminator, so a
    // buffer of exactly that size is enough.
    EXPECT_EQ(tbGetFormString(job, 5, 10, buf), 0);
    EXPECT_STREQ(buf, "FORM TEXT");
    EXPECT_EQ(tbGetFormString(job, 4, 10, buf), -2);
    EXPECT_EQ(tbGetFormString(job, 5, 10, nullptr), -4);

    int v[7] = {};
    EXPECT_EQ(tbGetLabelInfo(job, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), 0);
    // In the order of the call: layout, columns, rows, width, height, column gap, row gap, as set
    // in buildForm().
    const int expected[7] = {1, 3, 7, 3000, 1500, 20, 30};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i], expected[i]) << i;
    closeJob(job);
}

TEST_F(FieldQueries, FieldPoints) {
    for (int code : {0, 2}) {
        const int job = openJob(code);
        char buf[48] = "untouched";
        // A data field at 1440, 2880 twips, 1440 by 720.
        EXPECT_EQ(tbGetFieldPoint(job, "PRICE", buf), 0);
        // Left, top, right, bottom in hundredths of a millimetre, 1440 twips being 2540. The right
        // edge is 1440 + 1440 = 2880 twips, or 5080; the bottom is 2880 + 720 = 3600, or 6350.
        EXPECT_STREQ(buf, "2540,5080,5080,6350");
        EXPECT_EQ(tbGetFieldPoint(job, "T1", buf), 0);
        EXPECT_STREQ(buf, "2540,10160,7620,12700");
        EXPECT_EQ(tbGetFieldPoint(job, "IMG", buf), 0);
        // Fractions are dropped, not rounded: the right edge, 100 + 300 = 400 twips, is 705.6 and
        // gives 705.
        EXPECT_STREQ(buf, "176,352,705,1058");
        std::strcpy(buf, "untouched");
        EXPECT_EQ(tbGetFieldPoint(job, "FIXEDIMG", buf), 0);  // fixed objects are no fields
        // An unknown name returns 0 here, not -70 as in the other queries, so the untouched buffer
        // is the only sign that nothing was found.
        EXPECT_EQ(tbGetFieldPoint(job, "NOPE", buf), 0);
        EXPECT_STREQ(buf, "untouched");
        closeJob(job);
    }
}

}  // namespace
