// Right-to-left values in display order.
#include "engine/text/rtl_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rpt::engine::text {
namespace {

// Arabic letters alif, ba, jim, dal, ha, waw.
constexpr char16_t A = u'\u0627', B = u'\u0628', J = u'\u062C', D = u'\u062F', H = u'\u0647', W = u'\u0648';

// Each run of right-to-left letters and digits is turned round where it stands, while the numbers
// inside it still read forwards: alif 1 2 ba becomes ba 1 2 alif, not ba 2 1 alif. Spaces and
// Latin letters keep their places, so separate words do not swap.
TEST(RtlText, WordsAreReversedAndNumbersKeepTheirDigitOrder) {
    struct Case {
        const char* what;
        std::u16string in, out;
    } cases[] = {
        {"Arabic around a two-digit number", {A, B, J, u' ', u'1', u'2', u' ', D, H, W},
         {J, B, A, u' ', u'1', u'2', u' ', W, H, D}},
        {"digits inside a word move as one block", {A, u'1', u'2', B}, {B, u'1', u'2', A}},
        {"full-width digits as well", {A, u'\uFF11', u'\uFF12', B}, {B, u'\uFF11', u'\uFF12', A}},
        {"a Latin letter ends a run", {A, B, u'x', J, D}, {B, A, u'x', D, J}},
        {"a number standing alone stays", {u'1', u'2', u' ', A, B}, {u'1', u'2', u' ', B, A}},
        {"the value ends at its NUL", {A, B, u'\0', J}, {B, A}},
        {"a sign ends a run", {u'-', A, B, u'5'}, {u'-', u'5', B, A}},
    };
    for (const Case& k : cases) {
        // The old content must be replaced, not added to.
        std::u16string out = u"untouched";
        EXPECT_EQ(ReorderRtlTextW(k.in, out), 1) << k.what;
        EXPECT_EQ(out, k.out) << k.what;
    }
}

TEST(RtlText, TextsWithoutRightToLeftLettersAreLeftAlone) {
    // The last text is built from single units because a plain literal would end at its NUL; its
    // alif lies behind that NUL and does not count.
    for (const std::u16string& in : {std::u16string(), std::u16string(u"Invoice 12"), std::u16string(u"\u8ACB\u6C42 12"),
                                     std::u16string{u'a', u'\0', A}}) {
        std::u16string out = u"untouched";
        EXPECT_EQ(ReorderRtlTextW(in, out), 0);
        EXPECT_EQ(out, u"untouched");
    }
}

TEST(RtlText, LongRunsAreReversedWhole) {
    // Runs longer than any fixed buffer: every letter of a 5,000-letter word is turned round.
    std::u16string in, expected;
    // The letters cycle through U+0627 to U+063A with no digit among them, so a plain backward
    // copy is the right answer.
    for (int i = 0; i < 5000; ++i) in += static_cast<char16_t>(0x0627 + i % 20);
    expected.assign(in.rbegin(), in.rend());
    std::u16string out;
    ASSERT_EQ(ReorderRtlTextW(in, out), 1);
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace rpt::engine::text
