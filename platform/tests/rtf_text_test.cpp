// The RTF reader behind librtfconv, and the library as the engine calls it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/rtf.h"
#include "rtf_text.h"

using rpt::rtfconv::readRtfText;

namespace {

// Passed as the output limit where size must not decide the result: even the 600 braces of the
// nesting case stay far below it.
constexpr std::size_t kRoom = 4996;

}  // namespace

TEST(RtfText, TheSubsetReadsAsText) {
    struct Case {
        const char* rtf;
        std::u16string text;
    };
    const Case cases[] = {
        // The escape form the engine and the text dialog write.
        {"{\\u12486?\\u12473?\\u12488?\\u0032?\\u9312?\\u0032?\\u55357?\\u56832?}", u"テスト ① 😀"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 MS Mincho;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 Ab\\par c\\line d\\tab e}",
         u"Ab\r\nc\r\nd\te"},
        {"{\\rtf1 \\'90\\'bf\\'8b\\'81 No.1}", u"請求 No.1"},
        {"{\\rtf1 \\uc2\\u-3\\'81\\'40x}", u"\xFFFDx"},  // two fallback bytes skipped
        {"{\\rtf1 \\uc0\\u65 B}", u"AB"},
        {"{\\rtf1 {\\*\\generator Writer;}a\\{b\\}c\\\\d}", u"a{b}c\\d"},
        {"{\\rtf1 \\u66?{\\u67?}D}", u"BCD"},
        {"{}", u""},
        {"plain", u"plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(readRtfText(c.rtf, kRoom), std::optional<std::u16string>(c.text)) << c.rtf;
}

TEST(RtfText, MalformedInputIsRefused) {
    const char* refused[] = {
        "{\\rtf1 a", "{\\rtf1 a}}", "}{", "{\\u65536?}", "{\\u1114112?}", "{\\u-32769?}", "{\\u?}", "{\\'4}",
        "{\\'zz}", "{a\\", "{\\rtf1 \\'81}", "{\\u12345678901?}", "{\\uc-1 a}",
    };
    for (const char* rtf : refused) EXPECT_EQ(readRtfText(rtf, kRoom), std::nullopt) << rtf;
    // The braces balance and yield no text, so only the nesting depth can cause this refusal.
    EXPECT_EQ(readRtfText(std::string(300, '{') + std::string(300, '}'), kRoom), std::nullopt);
    // The limit is inclusive: four characters fail against 3, three pass.
    EXPECT_EQ(readRtfText("{abcd}", 3), std::nullopt);
    EXPECT_EQ(readRtfText("{abc}", 3), std::u16string(u"abc"));
}

TEST(RtfText, TheLibraryAnswersTheEnginesCall) {
    std::array<std::uint8_t, 10000> out{};
    auto result = rpt::platform::convertRtfWithConverterAt(RPT_RTFCONV_PATH, "{\\u65?\\u12354?}", out);
    ASSERT_EQ(result, std::optional<int>(1));
    // UTF-16 with the low byte first: 12354 is 0x3042, stored as 42 30. A line end follows the
    // text; the closing zeros would also match the buffer's initial fill.
    const std::array<std::uint8_t, 10> expected = {'A', 0, 0x42, 0x30, '\r', 0, '\n', 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out.data(), expected.data(), expected.size()));
    EXPECT_EQ(rpt::platform::convertRtfWithConverterAt(RPT_RTFCONV_PATH, "{\\u1114112?}", out), std::optional<int>(0));
    // A text that fills the buffer is refused rather than cut.
    std::string longText = "{";
    // 5000 characters take 10000 bytes, the whole buffer, leaving no room for the line end.
    longText.append(5000, 'x');
    longText += "}";
    EXPECT_EQ(rpt::platform::convertRtfWithConverterAt(RPT_RTFCONV_PATH, longText.c_str(), out), std::optional<int>(0));
    // An empty optional means the converter gave no answer, unlike 0, its refusal of the text.
    EXPECT_EQ(rpt::platform::convertRtfWithConverterAt("librtfconv.so", "{a}", out), std::nullopt);
}
