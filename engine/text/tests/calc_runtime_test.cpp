// One form's calculated fields evaluated by the engine and printed by the runtime library (loaded
// at run time, never linked): the engine computes in packed decimals with thirteen places and
// keeps a field whose division fails; the runtime computes in doubles with six places and prints
// an infinity for a division by zero.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/text/calc_fields.h"
#include "fields_fixture.h"
#include "print_road.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

namespace {

class CalcAgainstRuntime : public FieldsTest {};

TEST_F(CalcAgainstRuntime, SameFormDifferentArithmetic) {
    FormBuilder b;
    b.addFont("Gothic");
    b.addPage("P");
    const std::string shown(24, '&');
    i32 y = 1440;
    auto field = [&](const std::string& name, const std::string& expression, i16 number) {
        const i32 index = b.dataField(1440, y, 8000, 500, tabbed({name, shown, expression, "", "0"}), number).index;
        y += 720;
        return index;
    };
    field("A", "", 1);
    field("B", "", 2);
    field("Z", "", 3);
    const i32 third = field("THIRD", "A/B", 4);
    const i32 byZero = field("BYZERO", "A/Z", 5);
    load(b);
    const std::string form = file("fields.tfm", b.bytes());
    const std::map<std::string, std::string> values = {{"A", "1"}, {"B", "3"}, {"Z", "0"}, {"BYZERO", "kept"}};

    // The engine.
    for (const auto& [name, value] : values) ASSERT_EQ(tbSetFieldText(handle, name.c_str(), value.c_str()), 0) << name;
    ASSERT_EQ(zevCalcDataField2(handle), 0);
    auto engineValue = [&](i32 index) {
        const auto v = readDataFieldValue(ctx->slots[0].fieldValues, kKindData2, index);
        return v.present ? v.sjis : std::string("(none)");
    };
    EXPECT_EQ(engineValue(third), "0.3333333333333");
    EXPECT_EQ(engineValue(byZero), "kept");

    // The runtime, from the same file.
    const std::string pdf = path("calc.pdf");
    print_road::Options options;
    options.textCode = 0;
    options.fontConfig = "Gothic,fixed.fmi,IPAGothic,ipag.ttf,embed\nDEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    options.strings[29] = "IPAGothic,ipag.ttf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form, pdf, dir, {values}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const std::string words = print_road::pdfText(pdf);
    EXPECT_NE(words.find("0.333333"), std::string::npos) << words;
    EXPECT_EQ(words.find("0.3333333"), std::string::npos) << words;
    EXPECT_NE(words.find("inf"), std::string::npos) << words;
    EXPECT_EQ(words.find("kept"), std::string::npos) << words;
}

}  // namespace
