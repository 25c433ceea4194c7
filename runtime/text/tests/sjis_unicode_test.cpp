// Shift-JIS <-> UTF-16 through the runtime's tables, checked by hand-picked codes and, for every
// code, against Python's shift_jis codec.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "text/sj2uni.h"
#include "text/uni2sj.h"

using namespace rpt::text;

namespace {

char16_t toUnit(unsigned code) {
    char16_t unit = 0xFFFF;
    EXPECT_EQ(m_intfunSJ2UNI(code, &unit), 1);
    return unit;
}

std::vector<unsigned char> toSjis(std::u16string_view units) {
    char buffer[64];
    int n = g_intfunWideCharToMultiByte(0, 0, units.data(), static_cast<int>(units.size()), buffer, sizeof buffer,
                                        nullptr, nullptr, 0);
    return {buffer, buffer + n};
}

}  // namespace

TEST(SjisToUnicode, MapsSingleBytesJisRowsAndUserArea) {
    struct Case { unsigned code; char16_t unit; };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x5C, 0x005C}, {0x7E, 0x007E},  // ASCII unchanged
        {0x80, 0x0020}, {0xA0, 0x0020}, {0xA1, 0xFF61}, {0xB1, 0xFF71}, {0xDF, 0xFF9F},
        {0x8140, 0x3000}, {0x815C, 0x2015}, {0x815F, 0x005C}, {0x8160, 0x301C}, {0x8161, 0x2016},
        {0x817C, 0x2212}, {0x8191, 0x00A2}, {0x8192, 0x00A3}, {0x81CA, 0x00AC}, {0x82A0, 0x3042},
        {0x889F, 0x4E9C}, {0xEAA4, 0x7199},                                 // first and last kanji
        {0x8740, 0x0020}, {0xFA40, 0x0020}, {0xED40, 0x0020},              // not JIS X 0208
        {0x817F, 0x0020}, {0x8130, 0x0020}, {0x81FD, 0x0020},              // holes and bad trails
        {0xF040, 0xE000}, {0xF140, 0xE000}, {0xF9FC, 0xE000},              // user area
        {0x10000, 0x0020},
    };
    for (const Case& c : cases) EXPECT_EQ(toUnit(c.code), c.unit) << std::hex << c.code;
}

TEST(SjisToUnicode, MultiByteWalksLeadAndTrailBytes) {
    const char text[] = "a\x5C\x81\x5F\xB1\xF1\x40\x87\x40";
    char16_t out[16];
    int n = g_intfunMultiByteToWideChar(0, 0, text, 9, out, 16);
    ASSERT_EQ(n, 6);
    EXPECT_EQ(std::u16string(out, 6), (std::u16string{u'a', 0x5C, 0x5C, 0xFF71, 0xE000, 0x20}));
    EXPECT_EQ(out[6], 0);
}

TEST(SjisToUnicode, MultiByteRespectsOutputSize) {
    const char text[] = "\x82\xA0\x82\xA2xyz";
    // Size query: nothing stored, count plus one.
    char16_t guard[4] = {0x1111, 0x1111, 0x1111, 0x1111};
    EXPECT_EQ(g_intfunMultiByteToWideChar(0, 0, text, 7, guard, 0), 6);
    EXPECT_EQ(guard[0], 0x1111);
    // Too small: stores what fits, no terminator, counts all.
    EXPECT_EQ(g_intfunMultiByteToWideChar(0, 0, text, 7, guard, 3), 5);
    EXPECT_EQ(std::u16string(guard, 4), (std::u16string{0x3042, 0x3044, u'x', 0x1111}));
    // A lead byte cut off by the count is not paired with the byte beyond it.
    char16_t out[4];
    EXPECT_EQ(g_intfunMultiByteToWideChar(0, 0, "\x82\xA0", 1, out, 4), 1);
    EXPECT_EQ(out[0], 0x20);
    EXPECT_EQ(out[1], 0);
}

TEST(UnicodeToSjis, MapsUnitsToCodes) {
    struct Case { char16_t unit; unsigned code; int bytes; };
    const Case cases[] = {
        {0x0041, 0x41, 1}, {0x005C, 0x5C, 1}, {0x007E, 0x7E, 1}, {0x00A5, 0x5C, 1}, {0x203E, 0x7E, 1},
        {0xFF71, 0xB1, 1}, {0x00A2, 0x8191, 2}, {0x3000, 0x8140, 2}, {0x301C, 0x8160, 2},
        {0xE000, 0xF040, 2}, {0xE03E, 0xF07E, 2}, {0xE03F, 0xF080, 2}, {0xE0BB, 0xF0FC, 2},
        {0xE0BC, 0xF140, 2}, {0xE757, 0xF9FC, 2},
        {0xE758, 0x20, 1}, {0x4E02, 0x20, 1}, {0xFF5E, 0x20, 1}, {0xD800, 0x20, 1}, {0x0000, 0x00, 1},
    };
    for (const Case& c : cases) {
        unsigned code = 0xFFFF;
        EXPECT_EQ(m_intfunUNI2SJ(c.unit, &code), c.bytes) << std::hex << unsigned(c.unit);
        EXPECT_EQ(code, c.code) << std::hex << unsigned(c.unit);
    }
    EXPECT_EQ(toSjis(u"\u00A5\u00A2\uFF71\uE0BC\u4E02"),
              (std::vector<unsigned char>{0x5C, 0x81, 0x91, 0xB1, 0xF1, 0x40, 0x20}));
}

TEST(UnicodeToSjis, WideCharNeverSplitsACodeAtTheOutputEnd) {
    const char16_t units[] = {u'a', 0x3042, u'b'};
    char out[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(g_intfunWideCharToMultiByte(0, 0, units, 3, out, 2, nullptr, nullptr, 0), 4);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 0);  // the two-byte code did not fit: terminated, not half written
    EXPECT_EQ(out[2], '#');
    EXPECT_EQ(g_intfunWideCharToMultiByte(0, 0, units, 3, out, 0, nullptr, nullptr, 0), 5);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(g_intfunWideCharToMultiByte(0, 0, units + 1, 1, out, 4, nullptr, nullptr, 1), 2);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xA0);  // byte-order flag: low byte first
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0x82);
}

// Every two-byte code against Python's shift_jis codec (the Unicode Consortium's JIS X 0208
// mapping). The one documented difference: 0x815F is U+005C in our table (the codec says U+FF3C).
TEST(SjisTables, AgreeWithPythonCodecOnEveryCode) {
    const char* script =
        "python3 -c \"\n"
        "for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0x100)):\n"
        "  for trail in range(0x40, 0x100):\n"
        "    try: s = bytes([lead, trail]).decode('shift_jis')\n"
        "    except UnicodeDecodeError: continue\n"
        "    print('%04X %04X' % (lead << 8 | trail, ord(s)))\n"
        "\"";
    FILE* pipe = popen(script, "r");
    ASSERT_NE(pipe, nullptr);
    std::map<unsigned, unsigned> reference;
    unsigned code, unit;
    while (std::fscanf(pipe, "%x %x", &code, &unit) == 2) reference[code] = unit;
    ASSERT_EQ(pclose(pipe), 0) << "python3 with its codecs is required";
    ASSERT_EQ(reference.size(), 6879u);
    reference[0x815F] = 0x005C;

    int mismatches = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            unsigned sjis = lead << 8 | trail;
            auto it = reference.find(sjis);
            char16_t expected = it != reference.end() ? static_cast<char16_t>(it->second)
                                : (lead >= 0xF0 && lead <= 0xF9) ? char16_t(0xE000) : char16_t(0x20);
            if (toUnit(sjis) != expected && ++mismatches < 10)
                ADD_FAILURE() << std::hex << sjis << " gives " << unsigned(toUnit(sjis)) << ", codec " << unsigned(expected);
            if (it == reference.end()) continue;
            // And back: every JIS X 0208 character returns to its code, except U+005C (single byte).
            unsigned back = 0;
            m_intfunUNI2SJ(static_cast<char16_t>(it->second), &back);
            unsigned expectedBack = sjis == 0x815F ? 0x5Cu : sjis;
            if (back != expectedBack && ++mismatches < 10)
                ADD_FAILURE() << std::hex << "U+" << it->second << " gives " << back << ", expected " << expectedBack;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The generator is deterministic and the committed table is its output.
TEST(SjisTables, CommittedSourceMatchesGenerator) {
    std::string source = RPT_SOURCE_DIR;
    std::string command = "python3 " + source + "/tools/gen_sjis_tables.py sjis_tables_regen.cpp && cmp -s "
                          "sjis_tables_regen.cpp " + source + "/runtime/text/src/sjis_tables.cpp";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::remove("sjis_tables_regen.cpp");
}
