// Calculated fields: the evaluation of expression texts, and the pass over a page that replaces
// names by the fields' values and stores each result through the field setter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/field_setters.h"
#include "engine/text/calc_fields.h"
#include "fields_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::engine::text;

namespace {

// A picture that stores a value as it is given, so a field shows the text the pass passed on.
const std::string kAsGiven(40, '&');

struct Evaluation {
    const char* expression;
    const char* format;
    const char* result;  // nullptr: calc refuses
};

TEST(CalcExpression, PrecedenceParenthesesSignsAndTrimming) {
    const Evaluation cases[] = {
        {"1+2*3", "&", "7"},
        {"(1+2)*3", "&", "9"},
        {"10-4-3", "&", "3"},
        {"8/4/2", "&", "1"},
        {"((2+3)*(4-1))/5", "&", "3"},
        {"2*(0-3)", "&", "-6"},        // a group's negative result is an operand with "#"
        {"5-#3", "&", "8"},
        {"#5", "&", "-5"},             // no operation: the text itself, its sign written "-"
        {"2-5", "&", "-3"},
        {"0.1+0.2", "&", "0.3"},
        {"1-1", "&", "0"},             // the caller turns this into the empty text
        {"1-1", "#,##0.00", "0.0"},    // cut to two places, never padded
        {"1-1", "#,##0", "0"},
        {"1/3", "0.00", "0.33"},
        {"2/3", "0.00", "0.66"},       // cut, not rounded
        {"1/3", "@@@@", "0.3333333333333"},
        {"10/4", "@@@@", "2.5"},
        {"1/0.03", "&", "33.33333333333"},
        {"1/3*1.5", "&", "0.4999999999999"},
        {"100", "&", "100"},           // zeros of an integer stay
        {"2.50", "0.0000000000000000", "2.50"},
        {"1.23456789", "0.0000000000000000", "1.23456789"},
        // Refusals: the result stays as it was.
        {"", "&", nullptr},
        {"1+1", "", nullptr},
        {"(1", "&", nullptr},
        {")1(", "&", nullptr},
        {"()", "&", nullptr},
        {"(1+2", "&", nullptr},
        {"+1", "&", nullptr},
        {"1*", "&", nullptr},
        {"5--3", "&", nullptr},
        {"1#2+1", "&", nullptr},
        {"##1+1", "&", nullptr},
        {"12kg+1", "&", nullptr},
        {"1+3kg", "&", nullptr},       // what remains must be a number
        {"abc", "&", nullptr},
        {"1.2.3", "&", nullptr},
        {"(1)(2)", "&", "12"},
        {"1.2.3+1", "&", nullptr},
        {"5/0", "&", nullptr},
        {"99999999999999+1", "&", nullptr},
        {"4/3*1.5", "&", nullptr},
        {"123456789012345+0", "&", nullptr},  // fifteen digits
    };
    for (const Evaluation& c : cases) {
        std::string result = "untouched";
        const int r = calc(c.expression, result, c.format);
        if (c.result) {
            EXPECT_EQ(r, 0) << c.expression << " with " << c.format;
            EXPECT_EQ(result, c.result) << c.expression << " with " << c.format;
        } else {
            EXPECT_EQ(r, kCalcFailed) << c.expression;
            EXPECT_EQ(result, "untouched") << c.expression;
        }
    }
}

TEST(CalcExpression, LimitsOfTheTexts) {
    std::string result;
    // An expression past 4,095 bytes is not read at all.
    std::string sum = "1";
    while (sum.size() < kCalcExpressionMax) sum += "+1";
    ASSERT_EQ(sum.size(), kCalcExpressionMax);
    EXPECT_EQ(calc(sum, result, "&"), 0);
    EXPECT_EQ(result, std::to_string(kCalcExpressionMax / 2 + 1));
    EXPECT_EQ(calc(sum + "+1", result, "&"), kCalcFailed);
    // Deep nesting is evaluated from the innermost group out.
    const std::string nested = std::string(1000, '(') + "7" + std::string(1000, ')') + "*2";
    EXPECT_EQ(calc(nested, result, "&"), 0);
    EXPECT_EQ(result, "14");
}

TEST(CalcExpression, OperationsAndTheirOperands) {
    std::string out;
    EXPECT_EQ(m_intfunComputeNum("6", '*', "1", out), 0);
    EXPECT_EQ(out, "6.0");
    EXPECT_EQ(m_intfunComputeNum("#5", '/', "2", out), 0);
    EXPECT_EQ(out, "#2.5");
    EXPECT_EQ(m_intfunComputeNum("1", '%', "2", out), kCalcFailed);
    EXPECT_EQ(m_intfunComputeNum(std::string(22, '0'), '+', "1", out), kCalcFailed);
    EXPECT_EQ(m_intfunGetNum("ab#1.5*2", 6, false), "#1.5");
    EXPECT_EQ(m_intfunGetNum("ab#1.5*2x", 7, true), "2");
    EXPECT_EQ(m_intfunCheckParen("(()())"), 0);
    EXPECT_EQ(m_intfunCheckParen("())("), kCalcFailed);
}

// ---- Fields of a page ----------------------------------------------------------------------------

class CalcFields : public FieldsTest {
protected:
    // A data field of the kind-20 array; returns its index.
    i32 field(FormBuilder& b, const std::string& name, const std::string& format = kAsGiven,
              const std::string& expression = "", i16 number = 1) {
        return b.dataField(0, 0, 1000, 300, tabbed({name, format, expression, "", "0"}), number).index;
    }
    void loadWithValues(const FormBuilder& b) {
        load(b);
        ASSERT_EQ(zevAllocFieldMemory(handle), 0);
    }
    // A value as a program's setter would leave it, without the picture's shaping.
    void value(i32 index, const std::string& v, int kind = kKindData2) {
        auto& table = *ctx->slots[0].fieldValues.dataTable(kind);
        const auto records = static_cast<std::size_t>(textRecordCount(chainLength(*page, kind, index)));
        ASSERT_TRUE(storeSjisValue(table, index, records, v)) << v;
    }
    std::string stored(i32 index, int kind = kKindData2) const {
        const auto v = readDataFieldValue(ctx->slots[0].fieldValues, kind, index);
        return v.present ? v.sjis : std::string("(none)");
    }
};

struct FieldCase {
    std::string expression;
    std::string x;         // the value of field X
    std::string expected;  // the calculated field's value afterwards; "prev" when left alone
};

// A picture long enough for values of some hundred bytes.
const std::string kWide(330, '&');

// Fields A = 1, B = 2, C = 3 and X as each case gives it; the calculated field R starts as "prev".
TEST_F(CalcFields, ExpressionsOverFieldValues) {
    const std::string longName(31, 'N');
    const FieldCase cases[] = {
        {"A+B*C", "", "7"},
        {"(A+B)*C", "", "9"},
        {"C-A-A", "", "1"},
        {"C*C/A/C", "", "3"},
        {"-A+C", "", "2"},                  // "-" first is a sign
        {"C*(-A)", "", "-3"},               // and right after "(" or an operator
        {"C*-A", "", "-3"},
        {"C--B", "", "5"},                  // three minus negative two
        {"C - -B", "", "prev"},             // the blank makes the second "-" an operator
        {"A - B", "", "-1"},
        {"X+1", "1,234", "1235"},           // thousands separators of a value are dropped
        {"X*2", "-5", "-10"},               // a value's "-" is its sign
        {"X*2", " 4", "8"},
        {"X*2", "5+5", "15"},               // values are substituted as text
        {"X", "2024/01/02", "1012"},        // two divisions
        {"X+1", "12kg", "prev"},
        {"1+X", "3kg", "prev"},             // nor is a number with a unit after it
        {"X", "abc", "prev"},
        {"X+1", "1-2", "prev"},             // "1#2" is no operand
        {"X+1", "", "1"},                   // no value counts as 0
        {"NOSUCH+1", "", "1"},
        {"A/(B-B)", "", "prev"},
        {" , ", "", "prev"},                // nothing left after the separators
        {"A-A", "", "(none)"},              // a zero result is the empty text: no value
        {"A/C", "", "0.3333333333333"},
        {"\x83\x66\x81\x5B\x83\x5E+1", "", "42"},  // a Shift-JIS name with "[" as a trail byte
        {"G[2:3]*2", "", "84"},
        {"G[2:3", "", "4220"},              // no "]": the cell, then "2:3" read on ("2", name ":3")
        {"G[000002:3]+1", "", "1"},         // five characters of the column: 0, no cell
        {"G[4:3]+1", "", "1"},              // past the grid's columns
        {"G[2:101]+1", "", "1"},
        {"G[1:2]+1", "", "1"},              // a row without a value
        {"[A]+1", "", "1"},                 // "[" is skipped, "]" belongs to the name "A]"
        {longName + "+1", "", "prev"},
        {"X+1", std::string(300, '1'), "prev"},
    };
    for (const FieldCase& c : cases) {
        FormBuilder b;
        b.addPage("P");
        const i32 a = field(b, "A"), bIndex = field(b, "B"), cIndex = field(b, "C"), x = field(b, "X", kWide);
        const i32 kanji = field(b, "\x83\x66\x81\x5B\x83\x5E");
        const i32 r = field(b, "R", kAsGiven, c.expression, 2);
        const i32 grid = b.grid(0, 0, 3000, 1000, gridInfo("G", 3, 3), 3).index;
        loadWithValues(b);
        value(a, "1");
        value(bIndex, "2");
        value(cIndex, "3");
        value(kanji, "41");
        if (!c.x.empty()) value(x, c.x);
        value(r, "prev");
        ctx->slots[0].fieldValues.grids[static_cast<std::size_t>(grid)].rows[2] =
            std::make_unique<std::string>("x\x07 42\x07y");
        EXPECT_EQ(zevCalcDataField2(handle), 0) << c.expression;
        EXPECT_EQ(stored(r), c.expected) << c.expression << " with X = " << c.x;
    }
}

TEST_F(CalcFields, ResultsTakeTheFieldsEditFormat) {
    FormBuilder b;
    b.addPage("P");
    const i32 a = field(b, "A");
    const i32 third = field(b, "THIRD", "0.00", "A/3", 2);
    const i32 zero = field(b, "ZERO", "#,##0.00", "A-A", 3);
    const i32 whole = field(b, "WHOLE", "#,##0", "A-A", 4);
    const i32 twin = field(b, "TWIN", "#,##0.00", "", 5);
    loadWithValues(b);
    value(a, "1");
    value(whole, "prev");
    ASSERT_EQ(zevCalcDataField2(handle), 0);
    EXPECT_EQ(stored(third), "0.33");
    // A zero result reaches the setter as "0.0" under a format with places (the empty text under
    // one without: see the table above), and the field holds what the setter makes of it.
    ASSERT_EQ(tbSetFieldText(handle, "TWIN", "0.0"), 0);
    EXPECT_EQ(stored(zero), stored(twin));
    EXPECT_NE(stored(zero), "");
    EXPECT_NE(stored(whole), "prev");
}

TEST_F(CalcFields, OrderOfTheNumbers) {
    FormBuilder b;
    b.addPage("P");
    const i32 a = field(b, "A", kAsGiven, "Z+1", 1);         // Z is evaluated first: number 0
    const i32 z = field(b, "Z", kAsGiven, "100", 5000);
    const i32 early = field(b, "EARLY", kAsGiven, "LATE", 2);  // LATE still holds its old value
    const i32 late = field(b, "LATE", kAsGiven, "7*2", 3);
    const i32 plain = field(b, "PLAIN", kAsGiven, "", 4);      // number 4: not calculated
    const i32 second = field(b, "SECOND", kAsGiven, "1+1", 4);  // the first calculated one of 4
    const i32 third = field(b, "THIRD", kAsGiven, "2+2", 4);    // not evaluated
    const i32 negative = field(b, "NEG", kAsGiven, "A*10", -3);
    loadWithValues(b);
    value(late, "7");
    value(third, "prev");
    ASSERT_EQ(zevCalcDataField2(handle), 0);
    EXPECT_EQ(number(kKindData2, z), 0);
    EXPECT_EQ(number(kKindData2, negative), 0);
    EXPECT_EQ(stored(z), "100");
    EXPECT_EQ(stored(a), "101");
    EXPECT_EQ(stored(early), "7");
    EXPECT_EQ(stored(late), "14");
    EXPECT_EQ(stored(plain), "(none)");
    EXPECT_EQ(stored(second), "2");
    EXPECT_EQ(stored(third), "prev");
    // NEG and Z share number 0: only Z, the first in array order, is evaluated.
    EXPECT_EQ(stored(negative), "(none)");
}

TEST_F(CalcFields, FirstGenerationFieldsAndLineFeedModes) {
    FormBuilder b;
    b.addPage("P");
    auto old = [&](const std::string& info, i16 number, u8 lineFeed) {
        auto recs = firstGenerationField(info, number);
        recs[0].lineFeed = lineFeed;
        return b.rawRecord(kKindData, recs.data()).index;
    };
    const i32 a = old(dataInfo("A", kAsGiven), 1, 0);
    const i32 bIndex = old(dataInfo("B", kAsGiven), 2, 0);
    // CR and LF inside the expression are dropped in line-feed modes 2 and up; in mode 0 they begin
    // a name of their own, which no field carries.
    const i32 noWrap = old(tabbed({"NOWRAP", kAsGiven, "A+\r\nB", "", "0"}), 3, 2);
    const i32 wrap = old(tabbed({"WRAP", kAsGiven, "A+\r\nB", "", "0"}), 4, 0);
    const i32 newer = b.dataField(0, 0, 1000, 300, tabbed({"NEWER", kAsGiven, "A+B", "", "0"}), 1).index;
    load(b);
    ctx->header.version = 501;  // the setter stores into first-generation fields
    ASSERT_EQ(zevAllocFieldMemory(handle), 0);
    value(a, "1", kKindData);
    value(bIndex, "2", kKindData);
    EXPECT_EQ(getCalcFlag(*page, noWrap), 1);
    EXPECT_EQ(getCalcFlag(*page, a), 0);
    EXPECT_EQ(getCalcFlag2(*page, newer), 1);
    ASSERT_EQ(zevCalcDataField(handle), 0);
    EXPECT_EQ(stored(noWrap, kKindData), "3");
    EXPECT_EQ(stored(wrap, kKindData), "1");
    EXPECT_EQ(stored(newer), "(none)");  // the kind-20 field belongs to the other pass
}

TEST_F(CalcFields, TextsNamesAndValuesOfFields) {
    FormBuilder b;
    b.addPage("P");
    const i32 a = field(b, "A");
    const i32 u = field(b, "U");
    const i32 calcField = field(b, "R", kAsGiven, "A+U", 2);
    const i32 noCalcWord = b.dataField(0, 0, 1000, 300, "S\t&\t\t\t0", 3).index;
    const i32 noThirdTab = b.dataField(0, 0, 1000, 300, "T\t&\tA+1", 4).index;
    const i32 noTab = b.dataField(0, 0, 1000, 300, "NOTAB", 5).index;
    const i32 grid = b.grid(0, 0, 3000, 1000, gridInfo("G", 2, 2), 6).index;
    loadWithValues(b);
    value(a, "   12");
    ASSERT_TRUE(storeUtf16Value(ctx->slots[0].fieldValues.data2, u, u"3\u00E9"));

    EXPECT_EQ(getCalcFlag2(*page, calcField), 1);
    EXPECT_EQ(getCalcFlag2(*page, noCalcWord), 0);
    EXPECT_EQ(getCalcFlag2(*page, noThirdTab), 0);
    EXPECT_EQ(getTabAdr("ab\tc\t"), 2);
    EXPECT_EQ(getTabAdr("abc"), -1);

    std::string text, name = "untouched";
    EXPECT_EQ(GetDataFieldTextCalc2(0, *page, noTab, text, name), 0);
    EXPECT_EQ(text, "NOTAB");
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(GetDataFieldTextCalc2(0, *page, calcField, text, name), 1);
    EXPECT_EQ(name, "R");
    EXPECT_EQ(text, tabbed({"R", kAsGiven, "A+U", "", "0"}));

    std::string v;
    EXPECT_EQ(GetFieldText2(*ctx, "A", v), 1);
    EXPECT_EQ(v, "12");
    EXPECT_EQ(GetFieldText2(*ctx, "U", v), 1);
    EXPECT_EQ(v, "3?");  // a UTF-16 value in code page 932, "?" for what it lacks
    EXPECT_EQ(GetFieldText2(*ctx, "S", v), -1);
    EXPECT_EQ(GetFieldText2(*ctx, "", v), -2);
    EXPECT_EQ(GetFieldText2(*ctx, std::string(31, 'A'), v), -2);
    EXPECT_EQ(GetFieldText2(*ctx, "NONE", v), -70);
    EXPECT_EQ(GetFieldText(*ctx, "A", v), -70);  // no first-generation field of that name

    auto& rows = ctx->slots[0].fieldValues.grids[static_cast<std::size_t>(grid)];
    rows.rows[0] = std::make_unique<std::string>("p\x07q");
    rows.rows16[1] = std::make_unique<std::u16string>(u"r\u0007s");
    EXPECT_EQ(GetFieldGridText(*ctx, "G", 2, 1, v), 1);
    EXPECT_EQ(v, "q");
    EXPECT_EQ(GetFieldGridText(*ctx, "G", 1, 2, v), 1);  // a UTF-16 row
    EXPECT_EQ(v, "r");
    EXPECT_EQ(GetFieldGridText(*ctx, "G", 3, 1, v), -1);
    EXPECT_EQ(GetFieldGridText(*ctx, "G", 0, 1, v), -1);
    EXPECT_EQ(GetFieldGridText(*ctx, "G", 1, 3, v), -1);
    EXPECT_EQ(GetFieldGridText(*ctx, "", 1, 1, v), -2);
    EXPECT_EQ(GetFieldGridText(*ctx, "H", 1, 1, v), -70);

    // The UTF-16 value's "?" stops the operand: R keeps its value.
    value(calcField, "prev");
    ASSERT_EQ(CalcData2(*ctx, calcField), 0);
    EXPECT_EQ(stored(calcField), "prev");
    ASSERT_TRUE(storeUtf16Value(ctx->slots[0].fieldValues.data2, u, u"30"));
    ASSERT_EQ(CalcData2(*ctx, calcField), 0);
    EXPECT_EQ(stored(calcField), "42");
}

TEST_F(CalcFields, LongExpressionsAndUnknownHandles) {
    FormBuilder b;
    b.addPage("P");
    const i32 x = field(b, "X", kWide);
    std::string sum = "X";
    for (int i = 0; i < 14; ++i) sum += "+X";  // 15 x 299 bytes once substituted
    const i32 tooLong = field(b, "LONG", kAsGiven, sum, 2);
    const i32 fits = field(b, "FITS", kAsGiven, "X+X", 3);
    loadWithValues(b);
    value(x, "1" + std::string(298, '0').substr(0, 13) + std::string(285, ' '));
    value(tooLong, "prev");
    ASSERT_EQ(zevCalcDataField2(handle), 0);
    EXPECT_EQ(stored(tooLong), "prev");
    EXPECT_EQ(stored(fits), "20000000000000");
    EXPECT_EQ(zevCalcDataField2(0), -1);
    EXPECT_EQ(zevCalcDataField(987654), -1);
}

}  // namespace
