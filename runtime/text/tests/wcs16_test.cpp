// Strings of 16-bit units.
#include <gtest/gtest.h>

#include <string>

#include "text/wcs16.h"

using namespace rpt::text;

TEST(Wcs16, CopyConcatenateAndClear) {
    char16_t buffer[16];
    EXPECT_EQ(WCSCPY16(buffer, u"ab"), 2);
    EXPECT_EQ(WCSCAT16(buffer, u"cde"), 5);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(WCSLEN16(buffer), 5);
    struct Case { int n; std::u16string expected; };
    // A count beyond the end stops at the source's terminator, and a negative one acts like zero:
    // nothing is copied, but the terminator is still written.
    for (const Case& c : {Case{3, u"abc"}, Case{9, u"abcde"}, Case{0, u""}, Case{-1, u""}}) {
        // The '#' units lie where the terminator must go; after three units, index 3 has to be
        // overwritten.
        char16_t out[16] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
        EXPECT_EQ(WCSNCPY16(out, buffer, c.n), static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::u16string(out), c.expected);
    }
    WCSCLEAR16(buffer);
    EXPECT_EQ(WCSLEN16(buffer), 0);
}

TEST(Wcs16, Comparisons) {
    struct Case { const char16_t* a; const char16_t* b; int n; int full; int prefix; };
    // Both functions answer only equal (0) or different (1), not an order. The prefix form is not
    // symmetric: it ends as equal when the first string runs out, so "ab" matches "abc" but "abc"
    // does not match "ab".
    const Case cases[] = {
        {u"ab", u"abc", 5, 1, 0},
        {u"abc", u"ab", 5, 1, 1},
        {u"", u"abc", 5, 1, 0},
        {u"abc", u"", 5, 1, 1},
        {u"", u"", 5, 0, 0},
        {u"abc", u"abc", 5, 0, 0},
        {u"abx", u"aby", 2, 1, 0},
        {u"xbc", u"ybc", 0, 1, 1},   // at least one unit is compared
        {u"abc", u"abd", 3, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WCSCMP16(c.a, c.b), c.full);
        EXPECT_EQ(WCSNCMP16(c.a, c.b, c.n), c.prefix);
    }
}

TEST(Wcs16, ShiftJisCopyAndCompare) {
    char16_t out[8];
    EXPECT_EQ(WSJCPY(out, "a\x82\xA0\xB1"), 3);
    EXPECT_EQ(std::u16string(out), u"a\u3042\uFF71");
    EXPECT_EQ(WSJCMP(u"a\u3042\uFF71", "a\x82\xA0\xB1"), 0);
    // Unlike WCSNCMP16, a first string that is merely a prefix counts as different.
    EXPECT_EQ(WSJCMP(u"a\u3042", "a\x82\xA0\xB1"), 1);
    EXPECT_EQ(WSJCPY(out, ""), 0);
}
