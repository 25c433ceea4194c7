// The logical fonts of texts made from their records and the font table, and the outline pen.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/text/text_fonts.h"

using namespace rpt::engine;
using namespace rpt::engine::text;

namespace {

// The name is copied without its NUL, so the zeroed entry is what ends it and the face must be
// shorter than faceName. nameLength counts bytes, two for each Shift-JIS kanji.
FontEntry entry(const char* face, bool trueType, u8 pitch) {
    FontEntry e{};
    e.trueType = trueType ? 1 : 0;
    e.nameLength = static_cast<i16>(std::strlen(face));
    std::memcpy(e.faceName, face, std::strlen(face));
    e.pitchAndFamily = pitch;
    return e;
}

TEST(TextFonts, SizesWeightsAndFaces) {
    const std::vector<FontEntry> fonts = {entry("Arial", true, 0x22),
                                          entry("@\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", true, 0x31),
                                          entry("CN-EAN128S", false, 0x00)};
    // fontNumber keeps its default, which selects entry 0.
    TextFontFields f;
    f.fontSize = 105;  // 10.5 pt
    f.widthRatio = 50;
    f.rotation = 90;
    f.bold = 1;
    // 96 dpi (a = 1500) at 150 %: 105 x 200 / 1500 = 14 px, x 1.5 = 21; width 7 x 1.5 x 0.5 = 5.25.
    const TextFontSpec s = textFontSpec(fonts, f, 1500, 150, false);
    EXPECT_EQ(s.logFont.height, 21);
    EXPECT_EQ(s.logFont.width, 5);
    // Degrees become tenths of a degree.
    EXPECT_EQ(s.logFont.escapement, 900);
    EXPECT_EQ(s.logFont.weight, 700);
    EXPECT_EQ(s.logFont.pitchAndFamily, 0x26);  // TrueType adds 4
    EXPECT_STREQ(s.logFont.faceName, "Arial");
    EXPECT_FALSE(s.verticalFace);
    // With the last argument true the rotation is dropped, though f still asks for 90.
    EXPECT_EQ(textFontSpec(fonts, f, 1500, 150, true).logFont.escapement, 0);

    f.fontNumber = 1;
    f.bold = 0;
    const TextFontSpec v = textFontSpec(fonts, f, 1500, 100, false);
    // The leading @ of the face name marks it as vertical.
    EXPECT_TRUE(v.verticalFace);
    EXPECT_EQ(v.logFont.weight, 400);

    f.fontNumber = 2;
    const TextFontSpec special = textFontSpec(fonts, f, 1500, 100, false);
    EXPECT_TRUE(special.specialFace);
    EXPECT_EQ(special.logFont.height, -14);  // the character height
    EXPECT_EQ(special.logFont.weight, 0);
    // The entry's own pitch is 0, so 7 does not come from adding 4 to it as for Arial.
    EXPECT_EQ(special.logFont.pitchAndFamily, 7);
    EXPECT_EQ(special.logFont.quality, 1);

    // Valid numbers are 0 to 2; these lie just either side. The size is still worked out: 105 x
    // 200 / 1500 = 14.
    for (i16 outside : {i16{-1}, i16{3}}) {  // outside the table: the device's default face
        f.fontNumber = outside;
        const TextFontSpec d = textFontSpec(fonts, f, 1500, 100, false);
        EXPECT_STREQ(d.logFont.faceName, "");
        EXPECT_EQ(d.logFont.height, 14);
    }
    f.fontNumber = 0;
    f.fontSize = 32767;
    // 32767 x 200 / 1 x 4 fits 32 bits, but the product with 400 before the division by 100 is
    // 2,621,360,000, which does not.
    EXPECT_EQ(textFontSpec(fonts, f, 1, 400, false).logFont.height, 26213600);  // 64-bit arithmetic
    // A divisor of 0 gives height 0 instead of a division by zero.
    EXPECT_EQ(textFontSpec(fonts, f, 0, 100, false).logFont.height, 0);
}

TEST(TextFonts, OutlinePen) {
    rpt::model::Text2Record r{};
    r.outline = 1;
    r.outlinePenStyle = 2;
    r.outlineWidth = 50;  // 0.5 mm
    // The two colours differ so that the checks show which one the pen took.
    r.outlineColor = 0x0000FF;
    r.textColor = 0x00FF00;
    const TextPenSpec p = textPenSpec(r, false, 254, 200);  // 5 px at 254 dpi, x 2
    EXPECT_EQ(p.width, 10);
    EXPECT_EQ(p.style, 2);
    EXPECT_EQ(p.color, 0x0000FFu);
    // With the second argument true the pen is black, whatever the record's colours.
    EXPECT_EQ(textPenSpec(r, true, 254, 200).color, 0u);
    r.outline = 0;
    r.outlineWidth = 0;
    const TextPenSpec none = textPenSpec(r, false, 254, 100);
    // With the outline off the pen is null, although the record still holds style 2.
    EXPECT_EQ(none.style, rpt::platform::gdi::kPenNull);
    EXPECT_EQ(none.color, 0x00FF00u);  // width 0 takes the text colour
}

}  // namespace
