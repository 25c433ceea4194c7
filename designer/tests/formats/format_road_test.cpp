// Formats built on the edit-format page, saved in a form and printed: the page shows each value laid
// out by its format as a general-purpose number formatter would write it.
#include <gtest/gtest.h>

#include <string>

#include "base/fileio.h"
#include "bigobj_fixture.h"
#include "designer/core/formats/edit_formats.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Takes the counts as integers and stores them as text, since FormatValues holds strings; zero
// decimals become "0" rather than an empty string. Members not set here keep their defaults.
FormatValues numberFormat(int digits, int decimals, bool comma, bool zeros) {
    FormatValues v;
    v.kind = kFormatNumber;
    v.integerDigits = QString::number(digits);
    v.decimals = QString::number(decimals);
    v.comma = comma;
    v.leadingZeros = zeros;
    return v;
}

class FormatRoad : public PrintFixture {};

}  // namespace

// Follows each format along one path: values to format string, format string into a form file,
// form and field value to a PDF, and the PDF back to text.
TEST_F(FormatRoad, BuiltFormatsPrintTheirValues) {
    FormatValues date;
    date.kind = kFormatDateTime;
    date.datePart = true;
    date.dateChoice = 0;
    struct Field {
        const char* name;
        FormatValues values;
        const char* built;
        const char* value;
        const char* printed;  // Python: f"{1234567.5:,.2f}", f"{42:06,d}", f"{-5:d}"
    } fields[] = {
        {"AMOUNT", numberFormat(7, 2, true, false), "#,###,##0.00", "1234567.5", "1,234,567.50"},
        {"CODE", numberFormat(5, 0, true, true), "00,000", "42", "00,042"},
        {"DELTA", numberFormat(3, 0, false, false), "##0", "-5", "-5"},
        {"DAY", date, "YYYY/MM/DD", "2024/05/01", "2024/05/01"},
    };
    rpt::model::FormBuilder b;
    b.addFont("Gothic");
    b.addPage("p1");
    rpt::model::i32 y = 1440;
    for (const auto& f : fields) {
        // Comparing the built string before it goes into the form keeps a wrong format apart from
        // a wrong printout: the test stops here.
        const QString built = MakeFormatString(f.values, FormatVariant::kTextDialog);
        ASSERT_EQ(built, QString::fromLatin1(f.built));
        // The field's name and its format share one string with a TAB between them. Fields are 400
        // high and start 600 apart, so they do not overlap.
        b.dataField(1440, y, 4320, 400, std::string(f.name) + "\t" + built.toStdString(), 1);
        y += 600;
    }
    const std::string form = path("formats.tfm");
    ASSERT_TRUE(rpt::writeFileAtomically(form, b.bytes()));
    const std::string pdf = path("formats.pdf");
    const int job = tbCreate(9, 0, pdf.c_str(), nullptr);
    ASSERT_GT(job, 0);
    configureFonts(job);
    ASSERT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
    ASSERT_EQ(tbStartDoc(job, "formats"), 0);
    // Values are set by field name after the document has started and before tbDrawForm draws the
    // form.
    for (const auto& f : fields) ASSERT_EQ(tbSetFieldText(job, f.name, f.value), 0) << f.name;
    ASSERT_EQ(tbDrawForm(job, 1), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    ASSERT_EQ(tbClose(job), 0);
    // The PDF is read only after the document has ended and the job is closed.
    const std::string text = toolOutput("pdftotext -layout " + pdf + " -");
    for (const auto& f : fields) EXPECT_NE(text.find(f.printed), std::string::npos) << f.printed << " in\n" << text;
    // "-5" alone, not "-05" or "- 5".
    EXPECT_EQ(text.find("-05"), std::string::npos) << text;
}
