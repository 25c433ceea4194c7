// The RTF converter installed beside the program is loaded by its full path and called as the
// engine expects; this test program lives in a folder of its own next to such a converter.
#include <gtest/gtest.h>

#include <array>

#include "engine/context_table.h"
#include "engine/zev_core.h"
#include "engine/zev_objects.h"
#include "platform/rtf.h"
#include "platform/services.h"

using namespace rpt::model;

TEST(RtfConverter, InstalledConverterIsLoadedFromTheProgramsFolder) {
    std::array<std::uint8_t, 10000> out{};
    const auto result = rpt::platform::convertRtfWithInstalledConverter("{\\rtf1 Ab}", out);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[2], 'b');

    // Through the engine: the text is stored as UTF-16 without the converter's last two units.
    const std::int32_t handle = zevInitMemAlloc();
    ASSERT_GT(handle, 0);
    TextInfo t{};
    t.width = t.height = 100;
    t.textLength = 10;
    t.rtf = 1;
    ExtAttrBlock e{};
    ASSERT_EQ(zevTextPutInfo(handle, &t, &e, "{\\rtf1 Ab}"), 0);
    char escapes[4 * 4 + 3];
    ASSERT_EQ(zevTextGetString(handle, escapes, 0), 0);
    EXPECT_STREQ(escapes, "{\\u0065?\\u0098?}");
    EXPECT_EQ(zevTermMemFree(handle), 0);
}
