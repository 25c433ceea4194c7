// EUC-JP, UTF-8 and Shift-JIS conversions and the character classes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "text/textcodes.h"

using namespace rpt::text;

namespace {
// Takes bytes as numbers because a "\x" escape in a literal runs on into following hex digits, so
// "\xA4" followed by "ab" could not be written in one piece.
std::string b(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }
}  // namespace

TEST(CharClasses, MarkTheDocumentedRanges) {
    const std::uint8_t* table = init_kanji();
    EXPECT_EQ(table, jcode_tbl());  // one table, built once
    // The bytes sit on both sides of each class change, and the whole mask is compared, so an
    // extra bit fails just as a missing one does. 0xEE still carries two classes; 0xEF drops back
    // to one.
    const std::pair<unsigned, std::uint8_t> cases[] = {
        {0x00, 0}, {0x20, 0}, {0x21, kClassJis7}, {0x7E, kClassJis7}, {0x7F, 0},
        {0x80, kClassEucLead}, {0x9F, kClassEucLead}, {0xA0, 0}, {0xA1, kClassEuc}, {0xDF, kClassEuc},
        {0xE0, kClassEucLead | kClassEuc}, {0xEE, kClassEucLead | kClassEuc}, {0xEF, kClassEuc},
        {0xFE, kClassEuc}, {0xFF, 0},
    };
    for (auto [byte, classes] : cases) EXPECT_EQ(table[byte], classes) << std::hex << byte;
}

// Two EUC rows share one Shift-JIS lead byte: the odd row starts at trail 0x40, the even one at
// 0x9F, so A1 A1 gives 81 40 and A2 A1 gives 81 9F. From row 0xDF on the leads jump over 0xA0 to
// 0xDF, which are not lead bytes, and DF A1 gives E0 40.
TEST(EucToSjis, ConvertsRowsKatakanaAndUserArea) {
    struct Case { std::string euc, sjis; };
    const Case cases[] = {
        {b({0xA4, 0xA2}), b({0x82, 0xA0})},
        {b({0xA1, 0xA1}), b({0x81, 0x40})},
        {b({0xB0, 0xA1}), b({0x88, 0x9F})},
        {b({0xDF, 0xA1}), b({0xE0, 0x40})},          // a > 0xDE, odd
        {b({0xD0, 0xA1}), b({0x98, 0x9F})},
        {b({0xA1, 0xFE}), b({0x81, 0x9E})},          // last cell of an odd row
        {b({0xA2, 0xA1}), b({0x81, 0x9F})},
        {b({0xF4, 0xA6}), b({0xEA, 0xA4})},          // last JIS X 0208 kanji
        {b({0x8E, 0xB1}), b({0xB1})},
        {b({0xF5, 0xA1}), b({0xF0, 0x40})},
        {b({0xF5, 0xFE}), b({0xF0, 0x9E})},          // row 85 last cell: trail skips 0x7F
        {b({0xF6, 0xA1}), b({0xF0, 0x9F})},          // row 86 continues the same lead
        {b({0xFE, 0xFE}), b({0xF4, 0xFC})},
        {b({0x8F, 0xF5, 0xA1}), b({0xF5, 0x40})},
        {b({0x8F, 0xFE, 0xFE}), b({0xF9, 0xFC})},
        {"x" + b({0x8F, 0xB0, 0xA1}) + "y", "x"},     // outside the user rows: the text ends
        {"ab" + b({0xA4}), "ab"},                     // lead byte without its second byte
        {"a" + b({0x8E}), "a"},
        {b({0x8F, 0xF5}), ""},
        {"plain\\~", "plain\\~"},
    };
    for (const Case& c : cases) EXPECT_EQ(etos(c.euc), c.sjis) << testing::PrintToString(c.euc);
}

// In the user area stoe does not undo etos: etos turns F5 A1 into F0 40, while stoe copies F0 40
// unchanged. A round trip therefore holds only outside that area.
TEST(SjisToEuc, ConvertsRowsAndKeepsUserArea) {
    struct Case { std::string sjis, euc; };
    // The pair F0 81 is followed by "a" because 0x61 is a valid trail byte: a scan that stepped
    // one byte after 0xF0 would read 81 61 as a character and change the text.
    const Case cases[] = {
        {b({0x81, 0x40}), b({0xA1, 0xA1})},
        {b({0x82, 0xA0}), b({0xA4, 0xA2})},
        {b({0xE0, 0x40}), b({0xDF, 0xA1})},
        {b({0x81, 0x9E}), b({0xA1, 0xFE})},
        {b({0x98, 0x9F}), b({0xD0, 0xA1})},
        {b({0x81, 0x9F}), b({0xA2, 0xA1})},
        {b({0xF0, 0x40}), b({0xF0, 0x40})},
        {b({0xF0, 0x81}) + "a", b({0xF0, 0x81}) + "a"},  // a trail 0x81 is not taken as a lead
        {b({0xB1}), b({0x8E, 0xB1})},
        {"a\\~" + b({0x82}), "a\\~"},                   // lead byte at the end is dropped
    };
    for (const Case& c : cases) EXPECT_EQ(stoe(c.sjis), c.euc) << testing::PrintToString(c.sjis);
}

// Every JIS X 0208 code both ways against Python's codecs.
TEST(SjisToEuc, AgreesWithPythonCodecsOnEveryJisCode) {
    // Leads stop at 0xEF, which keeps the user area out, since the two directions are not inverse
    // there. UnicodeError covers both the decoding and the encoding step, so codes that either
    // codec lacks are skipped.
    FILE* pipe = popen("python3 -c \"\n"
                       "for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0)):\n"
                       "  for trail in range(0x40, 0xFD):\n"
                       "    try: e = bytes([lead, trail]).decode('shift_jis').encode('euc_jp')\n"
                       "    except UnicodeError: continue\n"
                       "    print('%02X%02X %s' % (lead, trail, e.hex()))\n"
                       "\"", "r");
    ASSERT_NE(pipe, nullptr);
    unsigned sjisCode, eucCode;
    int checked = 0;
    while (std::fscanf(pipe, "%x %x", &sjisCode, &eucCode) == 2) {
        std::string sjis = b({static_cast<unsigned char>(sjisCode >> 8), static_cast<unsigned char>(sjisCode)});
        std::string euc = b({static_cast<unsigned char>(eucCode >> 8), static_cast<unsigned char>(eucCode)});
        EXPECT_EQ(stoe(sjis), euc) << std::hex << sjisCode;
        EXPECT_EQ(etos(euc), sjis) << std::hex << eucCode;
        ++checked;
    }
    // Checked after the loop because the script's exit status is known only once it has ended; a
    // script that failed halfway would otherwise look like a short but good list.
    ASSERT_EQ(pclose(pipe), 0) << "python3 with its codecs is required";
    // Without the count, empty output would pass with nothing compared.
    EXPECT_EQ(checked, 6879);
}

TEST(Utf8ToSjis, DropsTrailingLineEndsAndConverts) {
    struct Case { std::string utf8; std::string sjis; int result; };
    // Of three final line feeds one stays, so trimming there stops after two. 0xC3 announces a
    // continuation byte that "y" is not: the call returns -1 but keeps the "x" already converted.
    const Case cases[] = {
        {"abc\r\n", "abc", 0},
        {"abc\n\n\n", "abc\n", 0},
        {"\n", "", 0},
        {"\r", "", 0},
        {"a\\b~c", "a\\b~c", 0},
        {"\u3042\u301C", b({0x82, 0xA0, 0x81, 0x60}), 0},
        {"\uFF71", b({0xB1}), 0},
        {"x" + b({0xC3}) + "y", "x", -1},
        {"\u00A5", "\\", 0},
    };
    for (const Case& c : cases) {
        char out[16];
        // The fill makes a missing terminator show up as stray Z characters instead of being
        // hidden by a zero that happened to be in the buffer.
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(UTF8ToSJIS(c.utf8.data(), static_cast<int>(c.utf8.size()), out, sizeof out), c.result) << c.utf8;
        EXPECT_EQ(std::string(out), c.sjis) << c.utf8;
    }
    // Three bytes hold two characters and the terminator, so the cut text is still a proper string
    // although the result is -1.
    char small[3];
    EXPECT_EQ(UTF8ToSJIS("abcd", 4, small, sizeof small), -1);
    EXPECT_EQ(std::string(small), "ab");
}

TEST(SjisToUtf8, KeepsAsciiAndReadsTwoByteCodes) {
    struct Case { std::string sjis; std::string utf8; int result; };
    // In the third case the first 0x5C stands alone and is a backslash, the second is the trail of
    // 0x815C. That code reads as U+2014 here but as U+2015 through m_intfunSJ2UNI, so the two
    // readers are not interchangeable.
    const Case cases[] = {
        {"", "", 0},
        {"C:\\tmp\\a~1.pdf", "C:\\tmp\\a~1.pdf", 0},
        {b({0x82, 0xA0, 0x5C, 0x81, 0x5C, 0x7E}), "\u3042\\\u2014~", 0},  // 0x5C as trail stays in its pair
        {b({0x82, 0x6C, 0x82, 0x72, 0x20, 0x96, 0xBE, 0x92, 0xA9}), "\uFF2D\uFF33 \u660E\u671D", 0},
        {b({0xB1, 0xDF}), "\uFF71\uFF9F", 0},
        {"ab" + b({0x82}), "ab", -1},
        {"a" + b({0x80}) + "b", "a", -1},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(SJISToUTF8(c.sjis.data(), static_cast<int>(c.sjis.size()), out, sizeof out), c.result)
            << testing::PrintToString(c.sjis);
        EXPECT_EQ(std::string(out), c.utf8) << testing::PrintToString(c.sjis);
    }
    // An output too small is cut at a character boundary.
    char small[5];
    // Each of the two characters takes three bytes in UTF-8, so the whole needs seven with the
    // terminator. Five bytes hold one character and its terminator; the spare byte is not filled
    // with part of the second.
    EXPECT_EQ(SJISToUTF8("\x82\xA0\x82\xA2", 4, small, sizeof small), -1);
    EXPECT_EQ(std::string(small), "\u3042");
}

TEST(SjisToUtf8, RoundTripsTextThatEnteredAsUtf8) {
    const std::string names[] = {"\u8ACB\u6C42\u66F8~\\1.pdf", "\u2460\u301C\uFF5E\u2212.txt", "a\u00E9b"};
    for (const std::string& name : names) {
        char sjis[64], back[128];
        int toSjis = UTF8ToSJIS(name.data(), static_cast<int>(name.size()), sjis, sizeof sjis);
        // The round trip is asked only of names that UTF8ToSJIS accepts; after a negative result
        // the buffer holds at most a cut name, which could not compare equal.
        if (toSjis < 0) continue;  // not representable in Shift-JIS at all
        EXPECT_EQ(SJISToUTF8(sjis, static_cast<int>(std::strlen(sjis)), back, sizeof back), 0);
        EXPECT_EQ(std::string(back), name);
    }
}

TEST(PostScriptForms, JisEscapesAndOctal) {
    // JIS bytes that are parentheses or a backslash are escaped: 0x8147 is JIS 0x2128, 0x817B 0x215C,
    // 0x84A7 0x2829.
    EXPECT_EQ(stoj(b({0x82, 0xA0, 0x81, 0x47, 0x81, 0x7B, 0x84, 0xA7})), "$\"!\\(!\\\\\\(\\)");
    EXPECT_EQ(stoj("ab" + b({0xF0, 0x40, 0x81})), "ab" + b({0xF0, 0x40, 0x81}));  // pairs without the class are copied
    // Room for the two JIS bytes and a terminator, which both converters must write because the
    // result is read as a C string.
    char jis[3];
    SjistoJis("\x88\x9F", jis);
    EXPECT_EQ(std::string(jis), "0!");
    EuctoJis("\xA4\xA2", jis);
    EXPECT_EQ(std::string(jis), "$\"");
    EXPECT_EQ(etoj(b({0xA1, 0xCA, 0xA4, 0xA2})), "!J$\"");
    // The resulting 0x5C is a backslash, which would start an escape in a PostScript string, so it
    // comes out doubled.
    EXPECT_EQ(etoj(b({0xA1, 0xDC})), "!\\\\");  // 0x5C after clearing the top bit
    // Each byte becomes a backslash and three octal digits: 0x82 is 202 and 0xA0 is 240.
    EXPECT_EQ(sto8("\x82\xA0"), "\\202\\240");
    // The first four codes are exchanged for other two-byte codes, so the length stays the same.
    // 0x817B, next to the exchanged 0x817A, and 0x8241, with the same trail as 0x8141, must pass
    // unchanged.
    const char in[] = "\x81\x41\x81\x44\x81\x5D\x81\x7A\x81\x7B\x82\x41z";
    char out[sizeof in];
    m_subLipsCodeConvert(sizeof in - 1, in, out);
    EXPECT_EQ(std::string(out, sizeof in - 1), "\x84\xC4\x87\xA0\x84\xCA\x84\xE1\x81\x7B\x82\x41z");
}

TEST(UserArea, EucRowsFollowTheShiftJisRule) {
    // Every EUC user code agrees with the rule n = 94 r + c, lead 0xF0 + n / 188.
    for (unsigned lead = 0xF5; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            // For F6 A1, n and t are both 94, which gives lead 0xF0 and trail 0x40 + 94 + 1 =
            // 0x9F. The extra one from t = 63 on steps over 0x7F.
            unsigned n = 94 * (lead - 0xF5) + (trail - 0xA1), t = n % 188;
            unsigned expected = (0xF0 + n / 188) << 8 | (0x40 + t + (t >= 63));
            EXPECT_EQ(eucUserAreaToSjis(lead << 8 | trail), expected);
            // The ten rows without the prefix hold 940 cells, exactly five leads of 188, so the
            // 0x8F set continues five leads higher.
            EXPECT_EQ(eucUserAreaToSjis(0x8F0000 | lead << 8 | trail), expected + 0x500);
        }
    }
    // Zero marks a code outside the area: the row below it, trails just outside 0xA1 to 0xFE, a
    // 0x8F code of another row, and prefixes other than 0x8F.
    for (unsigned code : {0xF4FEu, 0xF5A0u, 0xF5FFu, 0x8FB0A1u, 0x8EF5A1u, 0x12F5A1u})
        EXPECT_EQ(eucUserAreaToSjis(code), 0u) << std::hex << code;
}
