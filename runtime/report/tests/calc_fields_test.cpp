// Calculated data fields: the expression table over field values and grid cells, the order of
// evaluation, and results stored into both generations of fields in every text code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/fileio.h"
#include "bigobj_fixture.h"
#include "form_builder.h"
#include "report/calcfield.h"
#include "report/fieldvalues.h"
#include "rptc.h"
#include "text/textcodes.h"
#include "tool_check.h"

using namespace rpt::model;
using namespace rpt::report;
namespace fs = std::filesystem;

namespace {

const std::string kKanjiName = "\x8b\xe0\x8a\x7a";  // a field name of two full-width characters

std::string gridDefinition() {
    std::string d = "G\t3\t4";
    for (int c = 0; c < 3; ++c) d += "\t&&&&&&\t600\t0\t0\t0";
    return d;
}

// A first-generation data field: one record, definition text up to 32 bytes.
DataRecord firstGenerationField(const std::string& text, i16 order, i32 y) {
    DataRecord r{};
    r.head.valid = 1;
    r.backMode = kBackTransparent;
    r.fill = 1;
    r.linePitch = 128;
    r.charPitch = 128;
    r.columns = 1;
    r.lineDistance = 50;
    r.backColor = 0xFFFFFF;
    r.x = 1440;
    r.y = y;
    r.width = 2880;
    r.height = 400;
    r.fontSize = 105;
    r.widthRatio = 100;
    r.textLength = static_cast<i16>(text.size());
    std::memcpy(r.text, text.data(), std::min(text.size(), sizeof r.text));
    r.fieldNumber = order;
    return r;
}

class CalcFields : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        form_ = path("calc.tfm");
        ASSERT_TRUE(rpt::writeFileAtomically(form_, buildForm()));
    }

    std::vector<std::uint8_t> buildForm() {
        FormBuilder b;
        b.addFont("Gothic");
        b.addPage("p1");
        i32 y = 1440;
        auto field = [&](const std::string& info, i16 order) {
            y += 500;
            return b.dataField(1440, y, 2880, 400, info, order);
        };
        field("A\t#,##0", 1);
        field("B\t#,##0", 1);
        field("D\t0", 1);
        field("T\t&&&&&&&&&&", 1);
        // Evaluated in order 2, 3, 4 whatever their place in the table; DOUBLE reads SUM's new value.
        field("DOUBLE\t#,##0\tSUM*2\t", 3);
        field("SUM\t#,##0\tA+B\t", 2);
        field("SAME\t#,##0\t1+1\t", 2);  // a second field of order 2: not computed
        field("LAST\t#,##0\tDOUBLE-SUM\t", 4);
        field("FAR\t###\tD*7\t", 5000);  // counted as order 0
        field("BAD\t#,##0\t(1+2\t", 6);
        field("NOCALC\t#,##0\tA+B", 7);  // no TAB after the expression: not a calculation
        field(kKanjiName + "\t#,##0\tA*2\t", 8);
        b.grid(1440, 12000, 4320, 1440, gridDefinition(), 9);
        const DataRecord old1 = firstGenerationField("OLD\t###\t6*7\t", 2, 8000);
        const DataRecord old2 = firstGenerationField("OLD2\t###\tOLD+1\t", 3, 8500);
        old1Index_ = b.rawRecord(kKindData, &old1).index;
        old2Index_ = b.rawRecord(kKindData, &old2).index;
        return b.bytes();
    }

    int openJob(int code, const std::string& pdf = {}) {
        const int job = tbCreate(9, code, pdf.empty() ? nullptr : pdf.c_str(), nullptr);
        EXPECT_GT(job, 0);
        configureFonts(job);
        EXPECT_EQ(tbSetForm(job, form_.c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbStartDoc(job, "calc"), 0);
        return job;
    }
    static std::string inCode(int code, const std::string& sjis) {
        if (code == 1) return rpt::text::stoe(sjis);
        if (code == 2) return rpt::text::shiftJisToUtf8(sjis);
        return sjis;
    }
    RuntimeJob& jobOf(int handle) { return *findJob(handle); }
    // The stored Shift-JIS form of a field's value; "-" without a value.
    std::string stored(int handle, int kind, std::int32_t index) {
        const DataFieldValue v = readDataFieldValue(jobOf(handle), kind, index);
        if (!v.present) return "-";
        return v.isUtf16 ? utf16ToSjis(v.utf16) : v.sjis;
    }
    std::string stored(int handle, const std::string& name) {
        return stored(handle, kKindData2, findFieldByName(jobOf(handle), kKindData2, name));
    }

    std::string form_;
    std::int32_t old1Index_ = 0, old2Index_ = 0;
};

struct ExpressionCase {
    const char* expression;
    const char* picture;
    const char* result;  // null: the calculation fails and nothing is stored
};

TEST_F(CalcFields, ExpressionsOverFieldsAndCells) {
    const int job = openJob(0);
    ASSERT_EQ(tbSetFieldText(job, "A", "1200"), 0);
    ASSERT_EQ(tbSetFieldText(job, "B", "-200"), 0);
    ASSERT_EQ(tbSetFieldText(job, "D", "3"), 0);
    ASSERT_EQ(tbSetFieldText(job, "T", "abc"), 0);
    ASSERT_EQ(tbSetFieldGrid(job, "G", 3, "7,-12,x"), 0);
    ASSERT_EQ(stored(job, "A"), "1,200");  // the values the expressions read are the formatted ones
    ASSERT_EQ(stored(job, "B"), " -200");

    const ExpressionCase cases[] = {
        {"A+B", "#,##0", "1000"},
        {"10/4", "0.0", "2.5"},
        {"2/3", "0.00", "0.66"},
        {"10/3", "#", "3"},
        {"1-1", "#,##0", ""},
        {"1-1", "0.00", "0.00"},
        {"1+2*3", "0", "7"},
        {"(1+2)*3", "0", "9"},
        {"8/2/2", "0", "2"},
        {"-D*2", "0", "-6"},
        {"2*-3", "0", "-6"},
        {"2* -3", "0", nullptr},
        {"1+2", "", nullptr},
        {"(1+2", "0", nullptr},
        {")1+2(", "0", nullptr},
        {"G[2:3]*1", "0", "-12"},
        {"G[0:1]+G[1:0]", "0", ""},
        {"5/0", "0", "inf"},
        {"5/0+1", "0", nullptr},
        // beyond the table
        {"-5/0", "0", "-inf"},
        {"G[1:3]+G[3:3]", "0", nullptr},      // "x" is not a number
        {"G[4:1]+G[1:5]+1", "0", "1"},       // outside the grid's three columns and four rows
        {"NOSUCH+1", "0", "1"},              // a missing field counts as 0
        {"T+1", "0", nullptr},               // a value that is not a number
        {"1,200*2", "#,##0", "2400"},        // commas are dropped
        {"((2+3))*(4-1)", "0", "15"},
        {"()+1", "0", nullptr},
        {"10/4", "&&&&", "2.5"},             // without digit places trailing zeros go
        {"10/2", "&&&&", "5"},
        {"7/8", "0.000000000", "0.875000"},  // at most six decimals
        {"1234567890123456789012+1", "0", nullptr},  // an operand of 22 characters
        {"D", "0.00", "3"},                  // a single value is not reformatted
    };
    for (const ExpressionCase& c : cases) {
        std::string result = "unchanged";
        const int rc = evaluateFieldExpression(jobOf(job), kKindData2, c.expression, c.picture, result);
        if (c.result) {
            EXPECT_EQ(rc, 0) << c.expression;
            EXPECT_EQ(result, c.result) << c.expression << " with " << c.picture;
        } else {
            EXPECT_EQ(rc, -1) << c.expression << " gave " << result;
        }
    }
    tbAbortDoc(job);
    EXPECT_EQ(tbClose(job), 0);
}

TEST_F(CalcFields, OrderOfEvaluationAndStoring) {
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE("text code " + std::to_string(code));
        const std::string pdf = (dir_ / ("calc" + std::to_string(code) + ".pdf")).string();
        const int job = openJob(code, pdf);
        ASSERT_EQ(tbSetFieldText(job, "A", "1200"), 0);
        ASSERT_EQ(tbSetFieldText(job, "B", "-200"), 0);
        ASSERT_EQ(tbSetFieldText(job, "D", "3"), 0);
        ASSERT_EQ(tbSetFieldText(job, "BAD", "77"), 0);
        ASSERT_EQ(tbDrawForm(job, 1), 0);

        EXPECT_EQ(stored(job, "SUM"), "1,000");
        EXPECT_EQ(stored(job, "DOUBLE"), "2,000");  // computed after SUM although listed before it
        EXPECT_EQ(stored(job, "LAST"), "1,000");
        EXPECT_EQ(stored(job, "SAME"), "-");        // same order number as SUM, later in the table
        EXPECT_EQ(stored(job, "FAR"), " 21");       // order 5000 became 0 and was still computed
        EXPECT_EQ(stored(job, "BAD"), "   77");     // a failed calculation keeps the value
        EXPECT_EQ(stored(job, "NOCALC"), "-");
        EXPECT_EQ(stored(job, kKanjiName), "2,400");  // a name outside ASCII, in every text code
        const auto* far = jobOf(job).slot().page.record<DataRecord>(kKindData2,
                                                                     findFieldByName(jobOf(job), kKindData2, "FAR"));
        EXPECT_EQ(far->fieldNumber, 0);
        // First-generation fields receive their results too, and feed later ones.
        EXPECT_EQ(stored(job, kKindData, old1Index_), " 42");
        EXPECT_EQ(stored(job, kKindData, old2Index_), " 43");

        // The next draw computes again from the values set then.
        ASSERT_EQ(tbSetFieldText(job, "A", "100"), 0);
        ASSERT_EQ(tbDrawForm(job, 3), 0);
        EXPECT_EQ(stored(job, "SUM"), " -100");
        EXPECT_EQ(stored(job, "DOUBLE"), " -200");
        ASSERT_EQ(tbEndPage(job), 0);
        ASSERT_EQ(tbEndDoc(job), 0);
        ASSERT_EQ(tbClose(job), 0);

        // The drawn page shows the results.
        const std::string text = toolOutput("pdftotext -layout " + pdf + " -");
        EXPECT_NE(text.find("-100"), std::string::npos) << text;
        EXPECT_NE(text.find("42"), std::string::npos) << text;
    }
}

TEST(CalcEvaluator, RefusesOverlongValuesAndExpressions) {
    CalcOperands operands;
    operands.field = [](std::string_view name) -> std::optional<std::string> {
        if (name == "LONG") return std::string(300, '1');
        if (name == "NEG") return std::string("-5");
        return std::nullopt;
    };
    std::string out;
    EXPECT_FALSE(substituteOperands("LONG+1", operands, out));
    EXPECT_TRUE(substituteOperands("NEG - NEG", operands, out));
    EXPECT_EQ(out, "#5-#5");
    EXPECT_FALSE(substituteOperands(std::string(4096, '1'), operands, out));
    std::string grown;
    // The limit applies to the rewritten text: 5,201 bytes of names become 3,901 bytes of values.
    for (int i = 0; i < 1300; ++i) grown += "NEG+";
    EXPECT_TRUE(substituteOperands(grown + "1", operands, out));
    EXPECT_EQ(out.size(), 1300u * 3 + 1);
}

}  // namespace
