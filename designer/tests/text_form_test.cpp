// The text dialog model: the bars' label texts and ranges, the rotation snapping.
#include <gtest/gtest.h>

#include "designer/core/dialogs/text_form.h"

using namespace rpt::designer;

// The scales differ between labels. The line distance bar has its zero at 50 and counts tenths of
// a millimetre, so position 46 shows (46 - 50) / 10 = -0.4. The tenths label has no such offset:
// -48 shows -4.8. The outline width counts hundredths and keeps two decimals, so 5 shows 0.05.
TEST(TextFormLabels, BarLabelsFormatTheirUnits) {
    const struct {
        QString shown, expected;
    } cases[] = {
        {TextFormLineDistanceText(0), QStringLiteral("-5.0ﾐﾘ")},
        {TextFormLineDistanceText(50), QStringLiteral("0.0ﾐﾘ")},
        {TextFormLineDistanceText(100), QStringLiteral("5.0ﾐﾘ")},
        {TextFormLineDistanceText(46), QStringLiteral("-0.4ﾐﾘ")},
        {TextFormTenthsText(-48), QStringLiteral("-4.8ﾐﾘ")},
        {TextFormTenthsText(50), QStringLiteral("5.0ﾐﾘ")},
        {TextFormOutlineWidthText(5), QStringLiteral("0.05ﾐﾘ")},
        {TextFormOutlineWidthText(1000), QStringLiteral("10.00ﾐﾘ")},
        {TextFormOutlineWidthText(0), QStringLiteral("0.00ﾐﾘ")},
        {TextFormPointText(-10), QStringLiteral("-10ﾎﾟｲﾝﾄ")},
        {TextFormPercentText(400), QStringLiteral("400%")},
        {TextFormAngleText(270), QStringLiteral("270ﾟ")},
        {TextFormColumnsText(5), QStringLiteral("5段")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(TextFormLabels, RotationSnapsToQuarterTurns) {
    // The pairs sit on both sides of each switch point, and a half-way angle goes up: 44 gives 0
    // but 45 gives 90, 134 gives 90 but 135 gives 180.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},     {44, 0},     {45, 90},   {100, 90},
                                                           {134, 90},  {135, 180},  {224, 180}, {225, 270},
                                                           {270, 270}};
    for (const auto& [bar, snapped] : cases) EXPECT_EQ(SnapFontAngle(bar), snapped) << bar;
}

TEST(TextFormControls, BarsAndGroupsKnowWhatTheyCanShow) {
    // A default-constructed set already carries its limits; nothing has to be loaded first.
    const TextFormControls c;
    EXPECT_TRUE(TextFormCanShow(c.HScrollFontsize, 200));
    EXPECT_FALSE(TextFormCanShow(c.HScrollFontsize, 0));
    EXPECT_TRUE(TextFormCanShow(c.HScrollCharpitch, -100));
    EXPECT_FALSE(TextFormCanShow(c.HScrollCharpitch, 101));
    EXPECT_FALSE(TextFormCanShow(c.HScrollDansuu, 0));
    EXPECT_TRUE(TextFormCanShow(c.OptionUnderline, 7));
    EXPECT_FALSE(TextFormCanShow(c.OptionUnderline, 8));
    // The value -1 stands for no option on, so it is not one that a group can show.
    EXPECT_FALSE(TextFormCanShow(c.optAlnV, -1));
    EXPECT_EQ(c.OptionPlace.value, -1);  // a group starts with no option on
    EXPECT_EQ(c.HScrollFontangle.smallStep, 90);
}
