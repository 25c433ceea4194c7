// Field-name lists, numbering, unique names and the text listings of a page's fields.
#include <memory>

#include "engine/field_lists.h"
#include "fields_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

namespace {

// Not zero, so a closing zero or zero padding written one byte too far changes a canary instead of
// blending in.
constexpr char kCanary = '\x5A';

// Entries in fixed slots of `width` bytes, each zero-padded, then `tail` zero bytes.
std::string slots(const std::vector<std::string>& entries, std::size_t width, std::size_t tail) {
    std::string out;
    // Entries must already be cut to `width`: the subtraction is unsigned, so a longer entry would
    // wrap round to a huge padding length.
    for (const auto& e : entries) out += e + std::string(width - e.size(), '\0');
    return out + std::string(tail, '\0');
}

// A buffer of exactly `size` bytes followed by canaries, so that a write past the documented size
// shows (and, on the heap, is caught by the address checker when the canaries are absent).
struct GuardedBuffer {
    // In the initializers `size` is the parameter, not the member. The usable part starts out
    // filled with the canary as well, so a byte that the call forgets to write also differs from
    // the zero padding a test expects.
    explicit GuardedBuffer(std::size_t size) : size(size), bytes(size + 16, kCanary) {}
    char* data() { return bytes.data(); }
    // Takes the whole usable part including embedded zeros, which fixed-slot lists need. Building
    // a string from `data()` alone would stop at the first zero.
    std::string written() const { return std::string(bytes.data(), size); }
    // The search starts at index `size`, so just the 16 bytes behind the usable part are checked.
    // A write before the buffer or more than 16 bytes past its end does not show here.
    bool canariesIntact() const { return bytes.find_first_not_of(kCanary, size) == std::string::npos; }
    std::size_t size;
    std::string bytes;
};

std::string name(std::size_t length, char c) { return std::string(length, c); }

}  // namespace

// Five fields of 30 bytes each give the length of 150. A field without a usable name still takes a
// slot, left empty, so slot positions keep matching the fields. The first two data fields carry
// the numbers 2 and 1, which shows that this list does not sort by number.
TEST_F(FieldsTest, NameListCountsFieldObjectsAndCutsNames) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("TEXT1"), 2);
    b.dataField(0, 0, 1000, 300, dataInfo(name(35, 'L')), 1);  // TAB beyond the first 32 bytes: no name
    b.dataField(0, 0, 1000, 300, dataInfo(name(31, 'M')), 3);  // listed with its first 30 bytes
    b.big(0, 0, 100, 100, kBigImage, tabbed({"PIC", "0", "0", "a.bmp"}), 0, true);  // fixed: never a field
    b.grid(0, 0, 2000, 1000, gridInfo("G", 1, 1), 4);
    b.big(0, 0, 100, 100, kBigBarcode, tabbed({"BC", "1"}), 5, false);
    load(b);

    ASSERT_EQ(zevFieldNameGetLength(handle), 150);
    // 150 bytes of slots plus one closing zero, which the reported length does not include.
    GuardedBuffer out(151);
    ASSERT_EQ(zevFieldNameGetString(handle, out.data()), 0);
    EXPECT_EQ(out.written(), slots({"TEXT1", "", name(30, 'M'), "G", "BC"}, 30, 1));
    EXPECT_TRUE(out.canariesIntact());
}

// 2 * 30 = 60: the fixed image adds nothing, although it has a name and a number of its own.
TEST_F(FieldsTest, TwoDataFieldsAndAFixedImageMakeTwoSlots) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("A"), 1);
    b.dataField(0, 0, 1000, 300, dataInfo("B"), 2);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"PIC", "0", "0", "a.bmp"}), 3, true);
    load(b);
    EXPECT_EQ(zevFieldNameGetLength(handle), 60);
}

// Numbers 0, 5 and 3001 among data fields, with grids and big objects sharing numbers.
class SortedFieldsTest : public FieldsTest {
protected:
    // The fields are added out of number order and with shared numbers, so the sorted lists show
    // both the sorting and the order among equals. `c` keeps the reference to the field numbered
    // 3001, because the tests later read back what its number has become.
    void SetUp() override {
        FieldsTest::SetUp();
        FormBuilder b;
        b.addPage("P");
        b.dataField(0, 0, 1000, 300, dataInfo("A"), 0);
        b.dataField(0, 0, 1000, 300, dataInfo("B"), 5);
        c = b.dataField(0, 0, 1000, 300, dataInfo("C"), 3001);
        b.dataField(0, 0, 1000, 300, dataInfo("D", "#,##0", "A+B"), 2);  // calculated
        const ObjectRef e = b.dataField(0, 0, 1000, 300, dataInfo("E"), 2);
        // Patched straight into the builder's record, so it has to happen before `load`. The value
        // 11 turns the type letter of E from 1 into 6 in the typed list.
        b.page().record<Data2Record>(kKindData2, e.index)->wordWrap = 11;  // a check field
        b.grid(0, 0, 2000, 1000, gridInfo("G", 1, 1), 2);
        b.big(0, 0, 100, 100, kBigBarcode, tabbed({"BC", "1"}), 1, false);
        b.big(0, 0, 100, 100, kBigImage, tabbed({"IM", "0", "0", ""}), 1, false);
        // A negative number. The lists place CH after A and C, among the fields numbered 0, and
        // not in front of them as a plain sort by -4 would.
        b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "CH"}, {1, "1"}}), -4, false);
        // Shares number 1 with BC and IM but is fixed, so it must be missing from both lists and
        // from their count of nine.
        b.big(0, 0, 100, 100, kBigImage, tabbed({"FX", "0", "0", "a.bmp"}), 1, true);
        load(b);
    }
    ObjectRef c;
};

TEST_F(SortedFieldsTest, TypedListRunsByNumberWithTypeLetters) {
    // Nine slots of one type letter plus 30 name bytes. Unlike the plain list, the typed one has
    // no closing zero after the last slot, so a single extra byte would hit a canary.
    GuardedBuffer out(9 * 31);
    ASSERT_EQ(zevFieldNameGetSorted(handle, out.data(), 1), 0);
    // By number: A, C and CH count as 0, BC and IM have 1, D, E and G have 2, and B has 5. Among
    // equal numbers data fields come before grids and big objects.
    EXPECT_EQ(out.written(), slots({"1A", "1C", "5CH", "3BC", "4IM", "1D", "6E", "2G", "1B"}, 31, 0));
    EXPECT_TRUE(out.canariesIntact());
    EXPECT_EQ(number(kKindData2, c.index), 0);  // 3001 is renumbered
}

// Without type letters a slot is 30 bytes wide and one zero closes the list. The asterisk goes in
// front of the calculated field D and is part of its slot; the check field E gets no mark here.
TEST_F(SortedFieldsTest, PlainListMarksCalculatedFields) {
    GuardedBuffer out(9 * 30 + 1);
    ASSERT_EQ(zevFieldNameGetSorted(handle, out.data(), 0), 0);
    EXPECT_EQ(out.written(), slots({"A", "C", "CH", "BC", "IM", "*D", "E", "G", "B"}, 30, 1));
    EXPECT_TRUE(out.canariesIntact());
}

TEST_F(SortedFieldsTest, NextNumberFollowsTheLargestAfterRenumbering) {
    // No sorted list was requested before this call, so the call itself must set 3001 to 0. The
    // largest number left is then 5, giving 6; without the renumbering the answer would be 3002.
    EXPECT_EQ(zevGetNextFieldNo(handle), 6);
    EXPECT_EQ(number(kKindData2, c.index), 0);
}

// The fixed image's number 7 must not count, otherwise the result would be 8. With no field at all
// the first number handed out is 0, not 1.
TEST_F(FieldsTest, NextNumberOfAPageWithoutFieldsIsZero) {
    FormBuilder b;
    b.addPage("P");
    b.big(0, 0, 100, 100, kBigImage, tabbed({"PIC", "0", "0", "a.bmp"}), 7, true);
    load(b);
    EXPECT_EQ(zevGetNextFieldNo(handle), 0);
}

// Each item's position in the TAB-separated list, counted from 1, becomes the number of the field
// with that name. In the third case "none" matches no field but still uses up position 3, so A
// gets 4. In the second case the empty item ends the list, so B keeps 20. Names match as a whole:
// listing A leaves A2 alone.
TEST_F(FieldsTest, SetSortedNumbersListedNamesUpToTheFirstEmptyItem) {
    struct Case {
        const char* list;
        std::vector<i16> numbers;  // A, B, grid A2, barcode Z afterwards
    } cases[] = {
        {"B\tA", {2, 1, 30, 40}},
        {"A\t\tB", {1, 20, 30, 40}},
        {"Z\tA2\tnone\tA", {4, 20, 2, 1}},
        {"", {10, 20, 30, 40}},
    };
    for (const auto& tc : cases) {
        // Every case builds and loads a fresh form, because the call changes the numbers and the
        // next case relies on the original ones.
        FormBuilder b;
        b.addPage("P");
        const ObjectRef a = b.dataField(0, 0, 1000, 300, dataInfo("A"), 10);
        const ObjectRef bb = b.dataField(0, 0, 1000, 300, dataInfo("B"), 20);
        b.dataField(0, 0, 1000, 300, dataInfo("A"), 50);  // a second A: only the first is numbered
        const ObjectRef g = b.grid(0, 0, 2000, 1000, gridInfo("A2", 1, 1), 30);
        const ObjectRef z = b.big(0, 0, 100, 100, kBigBarcode, tabbed({"Z", "1"}), 40, false);
        load(b);
        ASSERT_EQ(zevFieldNameSetSorted(handle, tc.list), 0);
        EXPECT_EQ((std::vector<i16>{number(kKindData2, a.index), number(kKindData2, bb.index),
                                    number(kKindGrid, g.index), number(kKindBig, z.index)}),
                  tc.numbers)
            << tc.list;
        // Index 2 is the second data field named A, the third one added.
        EXPECT_EQ(number(kKindData2, 2), 50) << tc.list;
    }
}

TEST(FieldNameIncrement, TrailingNumberKeepsItsWidth) {
    // Leading zeros are kept, so "009" becomes "010", and a name without trailing digits gets
    // "_2". For X123456789 the counted part is 23456789, which becomes 23456790 behind an
    // untouched "X1". 99999999 may grow to nine digits. With 29 letters and "9" the result would
    // end in "10", and the cut to 30 bytes leaves just the "1".
    const std::pair<std::string, std::string> cases[] = {
        {"A09", "A10"},
        {"B009", "B010"},
        {"C9", "C10"},
        {"TEXT1", "TEXT2"},
        {"GRID", "GRID_2"},
        {"GRID_2", "GRID_3"},
        {"X123456789", "X123456790"},  // only the last 8 digits count
        {"Y99999999", "Y100000000"},
        {std::string(29, 'N') + "9", std::string(29, 'N') + "1"},  // 31 bytes cut to 30
        {std::string(30, 'N'), std::string(30, 'N')},              // "_2" falls off the end
    };
    for (const auto& [in, expected] : cases) {
        // Works on a copy, since the function changes its argument in place and the table entries
        // are const.
        std::string n = in;
        incrementFieldName(n);
        EXPECT_EQ(n, expected) << in;
    }
}

TEST(FieldCellReference, ColumnsCountLikeSpreadsheetColumns) {
    const struct {
        // Rows count from 1 but columns from 0. Columns 0 to 25 have one letter and the next 26 *
        // 26 = 676 have two, so column 26 + 676 = 702 is the first with three, AAA.
        std::int64_t row, column;
        const char* text;
    } cases[] = {
        {1, 0, "(A1)"}, {1, 25, "(Z1)"}, {1, 26, "(AA1)"}, {1, 27, "(AB1)"}, {2, 51, "(AZ2)"},
        {3, 52, "(BA3)"}, {10, 701, "(ZZ10)"}, {100, 702, "(AAA100)"},
    };
    for (const auto& c : cases) EXPECT_EQ(cellReference(c.row, c.column), c.text) << c.column;
}

TEST_F(FieldsTest, NextFieldNameIsUniqueAmongDataFieldsGridsAndVariableBigObjects) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("TEXT1"), 1);
    b.dataField(0, 0, 1000, 300, dataInfo("TEXT2"), 2);
    b.grid(0, 0, 2000, 1000, gridInfo("GRID", 1, 1), 3);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"A09", "0", "0", ""}), 4, false);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"FIXED", "0", "0", "a.bmp"}), 5, true);
    b.dataField(0, 0, 1000, 300, "NOTAB", 6);  // a text without TAB names nothing
    load(b);
    // A free name comes back unchanged; a taken one is incremented until it is free, so TEXT1
    // passes over the taken TEXT2 and ends at TEXT3. FIXED and NOTAB are returned as they are,
    // because neither a fixed image nor a text without a TAB occupies a name. An overlong proposal
    // is cut to 30 bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"TEXT1", "TEXT3"}, {"GRID", "GRID_2"}, {"A09", "A10"}, {"FIXED", "FIXED"},
        {"NOTAB", "NOTAB"}, {"TEXT", "TEXT"},   {"TEXT2", "TEXT3"},
        {"TEXT1ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "TEXT1ABCDEFGHIJKLMNOPQRSTUVWXY"},  // cut to 30
    };
    for (const auto& [proposed, expected] : cases) {
        // The longest name of 30 bytes plus its closing zero. The return value is the length of
        // the name without that zero.
        GuardedBuffer out(31);
        EXPECT_EQ(zevGetNextFieldName(handle, proposed, out.data()), static_cast<int>(expected.size())) << proposed;
        EXPECT_EQ(std::string(out.data()), expected) << proposed;
        EXPECT_TRUE(out.canariesIntact()) << proposed;
    }
}

TEST_F(FieldsTest, HundredClashingCandidatesGiveUp) {
    // The candidates are X, X_2, X_3 and so on up to X_100, a hundred in all. With 99 names taken
    // the last candidate is still free; with 100 taken the search stops and yields "$$$$" instead
    // of a name.
    for (const int taken : {99, 100}) {
        FormBuilder b;
        b.addPage("P");
        b.dataField(0, 0, 1000, 300, dataInfo("X"), 1);
        for (int i = 2; i <= taken; ++i) b.dataField(0, 0, 1000, 300, dataInfo("X_" + std::to_string(i)), 1);
        load(b);
        char out[31] = {};
        zevGetNextFieldName(handle, "X", out);
        EXPECT_EQ(std::string(out), taken == 100 ? "$$$$" : "X_100") << taken;
    }
}

TEST_F(FieldsTest, UniqueNameReplacesTheNameOfADefinitionInPlace) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("F7"), 1);
    load(b);
    std::string text = "F7\tformat\tcalc";
    // Only the part before the first TAB is the name. F7 is taken, so it becomes F8 while the
    // format and calculation behind it stay intact. The result 1 reports a change, 0 reports that
    // the text was left as it was.
    EXPECT_EQ(makeUniqueFieldName(*ctx, false, text), 1);
    EXPECT_EQ(text, "F8\tformat\tcalc");
    std::string free = "G1\tformat";
    EXPECT_EQ(makeUniqueFieldName(*ctx, false, free), 0);
    EXPECT_EQ(free, "G1\tformat");
    std::string longName = name(31, 'F') + "\tx";  // over 30 bytes: left alone
    EXPECT_EQ(makeUniqueFieldName(*ctx, false, longName), 0);
}

// ---- Spreadsheet-style listing -----------------------------------------------------------------

TEST_F(FieldsTest, GridCellsWithTypeLettersAndTab) {
    FormBuilder b;
    b.addPage("P");
    b.grid(0, 0, 2000, 1000, gridInfo("G", 2, 2), 1);
    load(b);
    std::int32_t count = 0;
    const std::int32_t length = zevSSFieldNameGetLength(handle, &count);
    EXPECT_EQ(count, 4);
    // Cells run row by row. The first cell carries the grid's letter 2 and its size as
    // (columns,rows), the following cells carry the letter 6.
    const std::string expected = "2(2,2)G(A1)\t6G(B1)\t6G(A2)\t6G(B2)\t";
    // The length has to cover every form of the listing, including CR LF breaks and type letters,
    // so it may exceed the text of this TAB-separated form.
    ASSERT_GE(length, static_cast<std::int32_t>(expected.size()));
    GuardedBuffer out(static_cast<std::size_t>(length) + 1);
    ASSERT_EQ(zevSSFieldNameGetString(handle, out.data(), 9, 1), 0);
    EXPECT_EQ(std::string(out.data()), expected);
    EXPECT_TRUE(out.canariesIntact());
}

TEST_F(FieldsTest, SpreadsheetListingOfEveryFieldKindByNumber) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("T"), 3);
    // Has the lowest number together with CH, so if it were listed it would show near the start of
    // the text.
    b.dataField(0, 0, 1000, 300, dataInfo("CALC", "", "T*2"), 1);  // calculated: not listed
    b.big(0, 0, 100, 100, kBigBarcode, tabbed({"BC", "1"}), 2, false);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"IM", "0", "0", ""}), 2, false);
    // A bar chart of 2 series with 3 items each (series count at word 13, items at 13 + 14 + 1).
    b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "CH"}, {1, "1"}, {13, "2"}, {28, "3"}}), 1, false);
    // A scatter chart lists one cell; a V7 chart reads its counts from word 37 on.
    b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "SC"}, {1, "6"}}), 4, false);
    // Word 37 gives 1 series and word 45 gives 2 items, hence the cells V(A1) and V(B1).
    b.big(0, 0, 100, 100, kBigChart, wordsWith(60, {{0, "V"}, {1, "2"}, {13, "V7"}, {37, "1"}, {45, "2"}}), 5, false);
    // The zero column count also hides G1, which shares number 6 and comes later. G2 has number 7
    // and is still listed.
    b.grid(0, 0, 2000, 1000, gridInfo("G0", 0, 2), 6);  // no columns: the grids of number 6 end here
    b.grid(0, 0, 2000, 1000, gridInfo("G1", 1, 1), 6);
    b.grid(0, 0, 2000, 1000, gridInfo("G2", 1, 1), 7);
    load(b);

    const std::string plain =
        "CH(A1)\r\nCH(B1)\r\nCH(C1)\r\nCH(A2)\r\nCH(B2)\r\nCH(C2)\r\n"
        "BC\r\nIM\r\nT\r\nSC(A1)\r\nV(A1)\r\nV(B1)\r\nG2(A1)\r\n";
    // A chart's size is written as (items,series), so 2 series of 3 items read (3,2). Its first
    // cell has the letter 5, the following ones 7.
    const std::string typed =
        "5(3,2)CH(A1)\t7CH(B1)\t7CH(C1)\t7CH(A2)\t7CH(B2)\t7CH(C2)\t"
        "3BC\t4IM\t1T\t5(1,1)SC(A1)\t5(2,1)V(A1)\t7V(B1)\t2(1,1)G2(A1)\t";
    std::int32_t count = 0;
    const std::int32_t length = zevSSFieldNameGetLength(handle, &count);
    // CH gives 6 cells, V gives 2, and BC, IM, T, SC and G2 give one each: 13 entries. Calculated
    // fields and the grids of number 6 are not counted.
    EXPECT_EQ(count, 13);
    for (const auto& [sep, flag, expected] :
         {std::tuple{13, 0, plain}, std::tuple{9, 1, typed}}) {
        // The length is asked for once, before separator and flag are chosen, so the same size has
        // to hold both forms.
        GuardedBuffer out(static_cast<std::size_t>(length) + 1);
        ASSERT_EQ(zevSSFieldNameGetString(handle, out.data(), sep, flag), 0);
        EXPECT_EQ(std::string(out.data()), expected);
        EXPECT_TRUE(out.canariesIntact());
    }
}

TEST_F(FieldsTest, SpreadsheetLengthCoversWideGridsWithLettersAndLineBreaks) {
    // 60 columns by 100 rows: most cells, such as "6G(BH100)\r\n", outgrow the designer's sizing
    // of name + 8 bytes per cell and 10 per grid.
    FormBuilder b;
    b.addPage("P");
    // The last column has index 59 and is named BH, so a cell name here takes up to two column
    // letters and three row digits.
    b.grid(0, 0, 2000, 1000, gridInfo("G", 60, 100), 1);
    b.dataField(0, 0, 1000, 300, dataInfo("T"), 2);
    load(b);
    std::int32_t count = 0;
    const std::int32_t length = zevSSFieldNameGetLength(handle, &count);
    EXPECT_EQ(count, 6001);
    // The right side is 54013. The widest form needs 56932: 6000 cells with 6 fixed bytes each,
    // 9400 column letters and 11520 row digits, then 8 bytes for "(60,100)" and 4 for the data
    // field's line.
    EXPECT_GT(length, (1 + 8) * 6000 + 10 + (1 + 2));
    // Every form of the listing fits; the widest one uses all of the length.
    std::size_t widest = 0;
    for (const auto& [sep, flag] : {std::pair{9, 0}, std::pair{9, 1}, std::pair{13, 0}, std::pair{13, 1}}) {
        // Allocated to the exact size without canaries, so that even one byte too many leaves the
        // allocation and an address checker can report it.
        auto heap = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
        ASSERT_EQ(zevSSFieldNameGetString(handle, heap.get(), sep, flag), 0);
        const std::string text(heap.get());
        widest = std::max(widest, text.size());
        if (sep == 13 && flag == 1) {
            EXPECT_EQ(text.substr(0, 18), "2(60,100)G(A1)\r\n6G");
            EXPECT_EQ(text.substr(text.size() - 15), "6G(BH100)\r\n1T\r\n");
        }
    }
    // Equality, not just an upper bound: the length must neither fall short of the form with
    // letters and CR LF nor reserve more than it uses.
    EXPECT_EQ(widest, static_cast<std::size_t>(length));
}

TEST_F(FieldsTest, TextFieldListingIsDataFieldsByNumber) {
    FormBuilder b;
    b.addPage("P");
    b.dataField(0, 0, 1000, 300, dataInfo("SECOND"), 2);
    b.dataField(0, 0, 1000, 300, dataInfo("FIRST", "", "X+1"), 1);  // calculated fields are listed too
    // 31 bytes, so the listing and its length must both use the name cut to 30.
    b.dataField(0, 0, 1000, 300, dataInfo(name(31, 'Q')), 3);
    b.grid(0, 0, 2000, 1000, gridInfo("G", 1, 1), 0);
    load(b);
    std::int32_t count = 0;
    const std::int32_t length = zevSSTextFieldNameGetLength(handle, &count);
    EXPECT_EQ(count, 3);
    // Each name is counted with a two-byte line break: SECOND 6 + 2, FIRST 5 + 2 and the cut name
    // 30 + 2. The TAB form needs one byte less per name. The grid adds nothing, although its
    // number 0 would sort first.
    EXPECT_EQ(length, 8 + 7 + 32);
    for (const auto& [sep, expected] : {std::pair{9, "FIRST\tSECOND\t" + name(30, 'Q') + "\t"},
                                        std::pair{0, "FIRST\r\nSECOND\r\n" + name(30, 'Q') + "\r\n"}}) {
        GuardedBuffer out(static_cast<std::size_t>(length) + 1);
        // The last argument is non-zero, yet no type letters are expected in this listing. A
        // separator of 0 gives CR LF, just as 13 does in the cell listing.
        ASSERT_EQ(zevSSTextFieldNameGetString(handle, out.data(), sep, 12345), 0);
        EXPECT_EQ(std::string(out.data()), expected);
        EXPECT_TRUE(out.canariesIntact());
    }
}

// ---- Field information listing -----------------------------------------------------------------

TEST_F(FieldsTest, FieldInformationListsEveryKindInItsOrder) {
    FormBuilder b;
    b.addPage("P");
    // A chart first and a data field last in the z order: the listing goes by kind, not by order.
    b.big(0, 0, 100, 100, kBigChart, wordsWith(40, {{0, "CH"}, {1, "4"}}), 1, false);
    b.dataField(0, 0, 1000, 300, dataInfo("D2", "YYYY/MM/DD"), 1);
    const ObjectRef lf = b.dataField(0, 0, 1000, 300, dataInfo("D3", "A\r\nB"), 1);
    b.page().record<Data2Record>(kKindData2, lf.index)->lineFeed = 2;  // breaks left out
    b.dataField(0, 0, 1000, 300, "WHOLE TEXT", 1);  // no TAB: no name and the whole text
    // Added after the second-generation fields but expected first, because the listing goes
    // through the older data fields before the newer ones.
    const auto first = firstGenerationField(dataInfo("D1", "#,##0"), 1);
    b.rawRecord(kKindData, first.data());
    b.grid(0, 0, 2000, 1000, gridInfo("G", 2, 5), 1);
    b.big(0, 0, 100, 100, kBigBarcode, tabbed({"B1", "1"}), 1, false);
    b.big(0, 0, 100, 100, kBigBarcode, tabbed({"B7", "7"}), 1, false);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"IM", "0", "0", ""}), 1, false);
    b.big(0, 0, 100, 100, kBigImage, tabbed({"FX", "0", "0", "a.bmp"}), 1, true);
    load(b);

    // A grid line ends with one text per column, here F0 and F1. Barcode kind 7 has no type name,
    // so its last part stays empty, and so does that of an image. The chart's type name is given
    // as byte escapes, so the comparison does not depend on the encoding of this source file.
    const std::string expected =
        "TEXT\tD1\t#,##0\r\n"
        "TEXT\tD2\tYYYY/MM/DD\r\n"
        "TEXT\tD3\tAB\r\n"
        "TEXT\t\tWHOLE TEXT\r\n"
        "GRID\tG\tCOLUMN=2\tROW=5\tF0\tF1\r\n"
        "BARCODE\tB1\tJAN13\r\n"
        "BARCODE\tB7\t\r\n"
        "IMAGE\tIM\t\r\n"
        "GRAPH\tCH\t\x83\x8C\x81\x5B\x83\x5F\x81\x5B\r\n";
    const std::int32_t estimate = zevFieldInfoGetLength(handle);
    // The canaries sit behind twice the reported length plus a closing zero, so the listing is
    // held to that bound and not to the estimate itself.
    GuardedBuffer out(2 * static_cast<std::size_t>(estimate) + 1);
    ASSERT_EQ(zevFieldInfoGetString(handle, out.data()), 0);
    EXPECT_EQ(std::string(out.data()), expected);
    EXPECT_TRUE(out.canariesIntact());
}

TEST_F(FieldsTest, FieldInformationOfAPageWithoutFieldsIsEmpty) {
    FormBuilder b;
    b.addPage("P");
    b.text(0, 0, 1000, 300, "static");
    b.big(0, 0, 100, 100, kBigImage, tabbed({"FX", "0", "0", "a.bmp"}), 1, true);
    load(b);
    // Even without fields the estimate is 60 and not 0, so the buffer below has 2 * 60 + 1 = 121
    // bytes. The listing then writes an empty text: static text and fixed images have no line.
    EXPECT_EQ(zevFieldInfoGetLength(handle), 60);
    GuardedBuffer out(121);
    ASSERT_EQ(zevFieldInfoGetString(handle, out.data()), 0);
    EXPECT_EQ(out.data()[0], '\0');
    EXPECT_TRUE(out.canariesIntact());
}

TEST_F(FieldsTest, FieldInformationOfAGridClaimingHugeColumnsStaysInItsBuffer) {
    FormBuilder b;
    b.addPage("P");
    // The definition has just four words but claims two billion columns.
    b.grid(0, 0, 2000, 1000, tabbed({"G", "2000000000", "1", "F0"}), 1);
    load(b);
    const std::int32_t estimate = zevFieldInfoGetLength(handle);
    GuardedBuffer out(2 * static_cast<std::size_t>(estimate) + 1);
    ASSERT_EQ(zevFieldInfoGetString(handle, out.data()), 0);
    // The claimed count is printed as it stands, but only four column texts follow, F0 and three
    // empty ones. A loop that trusted the count would write about two billion TABs and run far
    // past the buffer.
    EXPECT_EQ(std::string(out.data()), "GRID\tG\tCOLUMN=2000000000\tROW=1\tF0\t\t\t\r\n");
    EXPECT_TRUE(out.canariesIntact());
}

TEST_F(FieldsTest, ListingsRefuseNullBuffersAndUnknownHandles) {
    // The handle is valid in these four calls, so -2 comes from the null argument alone. The two
    // calls after them use handles that are not open and expect -1.
    EXPECT_EQ(zevFieldNameGetString(handle, nullptr), -2);
    EXPECT_EQ(zevFieldInfoGetString(handle, nullptr), -2);
    EXPECT_EQ(zevSSFieldNameGetString(handle, nullptr, 9, 1), -2);
    EXPECT_EQ(zevFieldNameSetSorted(handle, nullptr), -2);
    EXPECT_EQ(zevFieldNameGetLength(9999), -1);
    EXPECT_EQ(zevGetNextFieldNo(0), -1);
}
