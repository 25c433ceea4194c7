// The text fetchers: static texts and data-field display texts from their chains, line-feed
// modes, the local buffer and larger blocks, chains running past their array, and field values.
#include <cstring>

#include "engine/field_setters.h"
#include "engine/text_sources.h"
#include "fields_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TextSources : public FieldsTest {};

// A field's text is split at tabs, and the display text is the second part: "NAME\tshown\tCALC\tQ"
// gives "shown" and a result of 1. Without a tab the whole text is returned and the result is 0.
TEST_F(TextSources, DisplayTextsAndLineFeedModes) {
    FormBuilder b;
    b.addPage("P");
    const i32 noTab = b.dataField(0, 0, 1000, 300, "WHOLE TEXT", 1).index;
    const i32 calc = b.dataField(0, 0, 1000, 300, "NAME\tshown\tCALC\tQ", 2).index;
    const i32 lines = b.dataField(0, 0, 1000, 300, "L\tone\r\ntwo", 3).index;
    const i32 text = b.text(0, 0, 1000, 300, "a\r\nb").index;
    // Changed in the builder's page, so it has to happen before load. GetTextData2 takes no mode
    // argument and reads this field, whereas GetTextFieldText2 is told the mode by its caller.
    b.page().record<Text2Record>(kKindText2, text)->lineFeed = 3;
    load(b);

    FetchedText out;
    EXPECT_EQ(GetDataFieldText2(0, *page, noTab, out), 0);
    EXPECT_EQ(out.view(), "WHOLE TEXT");
    EXPECT_EQ(GetDataFieldText2(0, *page, calc, out), 1);
    EXPECT_STREQ(out.data(), "shown");
    EXPECT_EQ(GetTextFieldText2(0, *page, lines, out), 1);
    EXPECT_STREQ(out.data(), "one\r\ntwo");
    EXPECT_EQ(GetTextFieldText2(3, *page, lines, out), 1);
    EXPECT_STREQ(out.data(), "onetwo");
    EXPECT_EQ(GetTextData2(*page, text, out), 1);  // mode 3 from the record
    EXPECT_STREQ(out.data(), "ab");
    EXPECT_EQ(editFormatOf(*page, kKindData2, calc), "shown");
}

// The local buffer holds up to 2048 bytes of text; one byte more moves the text into a block.
TEST_F(TextSources, LongTextsTakeABlockAndBrokenChainsAreRefused) {
    FormBuilder b;
    b.addPage("P");
    const i32 exact = b.text(0, 0, 1000, 300, std::string(2048, 'x')).index;
    const i32 over = b.text(0, 0, 1000, 300, std::string(2049, 'y')).index;
    const i32 last = b.dataField(0, 0, 1000, 300, "LAST\tvalue", 1).index;
    load(b);
    FetchedText a, c;
    EXPECT_EQ(GetTextData2(*page, exact, a), 1);
    EXPECT_EQ(a.size(), 2048u);
    EXPECT_FALSE(a.usesBlock());
    EXPECT_EQ(GetTextData2(*page, over, c), 1);
    EXPECT_EQ(c.size(), 2049u);
    EXPECT_TRUE(c.usesBlock());
    // Finds the terminator directly after the last byte, so the block's text can also be used as a
    // C string.
    EXPECT_EQ(std::strlen(c.data()), 2049u);

    // A stored length claiming records past the array: nothing is fetched.
    page->record<Text2Record>(kKindData2, last)->textLength = 200;
    FetchedText broken;
    EXPECT_EQ(GetDataFieldText2(0, *page, last, broken), kFetchFailed);
    // This function has no failure code to return, so a broken chain gives an empty format.
    EXPECT_EQ(editFormatOf(*page, kKindData2, last), "");
}

TEST_F(TextSources, FieldValuesAsTheSetterStoredThem) {
    FormBuilder b;
    b.addPage("P");
    const i32 f = b.dataField(0, 0, 1000, 300, "F\t" + std::string(40, '&'), 1).index;
    load(b);
    FetchedText out;
    // The value memory must exist before a value can be set. Until then the fetch finds nothing
    // and returns 0.
    ASSERT_EQ(zevAllocFieldMemory(handle), 0);
    EXPECT_EQ(GetDataFieldUserData(ctx->slots[0].fieldValues, kKindData2, f, out), 0);
    // The last of the 34 bytes differs from the rest, so a value cut short or ending in the wrong
    // byte would show in the comparison.
    const std::string value = std::string(33, 'v') + "w";
    ASSERT_EQ(tbSetFieldText(handle, "F", value.c_str()), 0);
    EXPECT_EQ(GetDataFieldUserData(ctx->slots[0].fieldValues, kKindData2, f, out), 1);
    EXPECT_EQ(out.view(), value);
}

}  // namespace
