#include "engine/text/text_pens.h"

#include <gtest/gtest.h>

#include <climits>

namespace rpt::engine::text {
namespace {

using platform::gdi::kPenNull;
using platform::gdi::kPenSolid;

TEST(TextPens, UnderlineCodes) {
    struct Case {
        int code;
        i32 width, style;
    } cases[] = {{0, 0, kPenNull}, {1, 0, 1}, {4, 0, 4}, {5, 0, kPenSolid}, {6, 0, kPenSolid}, {7, 50, kPenSolid},
                 {0x107, 50, kPenSolid}};  // only the low byte counts
    for (const Case& c : cases) {
        i32 width = -9, style = -9;
        EXPECT_EQ(GetUnderLineInfo(c.code, &width, &style), 0) << c.code;
        EXPECT_EQ(width, c.width) << c.code;
        EXPECT_EQ(style, c.style) << c.code;
    }
    i32 width = -9, style = -9;
    EXPECT_EQ(GetUnderLineInfo(8, &width, &style), -1);
    EXPECT_EQ(GetUnderLineInfo(0xFF, &width, &style), -1);
    EXPECT_EQ(width, -9);
    EXPECT_EQ(style, -9);
}

TEST(TextPens, HundredthsOfAMillimetreToPixels) {
    EXPECT_EQ(mmtopx(50, 600), 11);   // the thick underline: 0.5 mm at 600 dpi
    EXPECT_EQ(mmtopx(50, 96), 1);
    EXPECT_EQ(mmtopx(2540, 96), 96);  // an inch, less what the divisor's rounding loses
    EXPECT_EQ(mmtopx(100, 0), 0);
    EXPECT_EQ(mmtopx(100, -96), 0);
    EXPECT_EQ(mmtopx(100, 3000000), 0);  // no division by zero
    EXPECT_EQ(mmtopx(INT_MAX, 2540000), INT_MAX);  // clamped, not wrapped
    EXPECT_EQ(mmtopx(-2540, 96), -96);
}

}  // namespace
}  // namespace rpt::engine::text
