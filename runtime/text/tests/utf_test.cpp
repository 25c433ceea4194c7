// UTF-8 and UTF-16 conversions.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "text/utf.h"

using namespace rpt::text;

namespace {
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }
// Uses the returned count, not a terminator. A high surrogate gives an empty string and stays held
// for the next call on the same thread, so the order of calls matters.
std::string u8of(char16_t unit) {
    char out[4];
    int n = u16tou8(unit, out);
    return std::string(out, static_cast<std::size_t>(n));
}
}  // namespace

TEST(Utf16ToUtf8, EncodesUnitsAtEachLengthBoundary) {
    struct Case { char16_t unit; std::string utf8; };
    // The neighbours 0x7F and 0x80, then 0x7FF and 0x800, are where the encoding grows from one to
    // two and from two to three bytes.
    const Case cases[] = {
        {0x0041, "A"}, {0x007F, "\x7F"}, {0x0080, bytes({0xC2, 0x80})}, {0x07FF, bytes({0xDF, 0xBF})},
        {0x0800, bytes({0xE0, 0xA0, 0x80})}, {0x3042, bytes({0xE3, 0x81, 0x82})},
        {0xFFFF, bytes({0xEF, 0xBF, 0xBF})}, {0xE000, bytes({0xEE, 0x80, 0x80})},
    };
    for (const Case& c : cases) EXPECT_EQ(u8of(c.unit), c.utf8) << std::hex << unsigned(c.unit);
}

TEST(Utf16ToUtf8, JoinsSurrogatePairsAcrossCalls) {
    EXPECT_EQ(u8of(0xD83D), "");
    // Completes the half held by the line before: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(u8of(0xDE00), bytes({0xF0, 0x9F, 0x98, 0x80}));
    const char16_t units[] = {u'A', 0xD83D, 0xDE00, u'B', 0};
    std::string out;
    // Five units go in, but the final zero adds no byte: 1 + 4 + 1 = 6.
    EXPECT_EQ(Utf16toUtf8(5, units, out), 6);
    EXPECT_EQ(out, "A" + bytes({0xF0, 0x9F, 0x98, 0x80}) + "B");
    std::string appended = "x";
    // The result is the length of the whole string after appending, not the one byte added.
    EXPECT_EQ(Utf16toUtf8(1, units, appended), 2);
    EXPECT_EQ(appended, "xA");
}

TEST(Utf16ToUtf8, HeldHighSurrogateBelongsToItsThread) {
    // Must come before the thread starts, so that this thread's half is pending while the other
    // one stores and uses its own.
    u16tou8(0xD83D, nullptr);  // a high surrogate writes nothing
    std::string other;
    std::thread([&] {
        u16tou8(0xD83C, nullptr);
        char out[4];
        other.assign(out, static_cast<std::size_t>(u16tou8(0xDF00, out)));
    }).join();
    EXPECT_EQ(other, bytes({0xF0, 0x9F, 0x8C, 0x80}));   // U+1F300 from the thread's own high half
    EXPECT_EQ(u8of(0xDE00), bytes({0xF0, 0x9F, 0x98, 0x80}));  // U+1F600: ours was not overwritten
}

TEST(Utf8Length, ClassifiesLeadBytes) {
    // A length of 1 does not mean ASCII: stray continuation bytes, 0xC0, 0xC1, 0xFE and 0xFF give
    // it too. Lengths 5 and 6 follow from the lead byte's bit pattern, although valid UTF-8 ends
    // at four bytes.
    const std::pair<unsigned char, int> cases[] = {
        {0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 1}, {0xC1, 1}, {0xC2, 2}, {0xDF, 2},
        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFD, 6},
        {0xFE, 1}, {0xFF, 1},
    };
    for (auto [lead, length] : cases) {
        char c = static_cast<char>(lead);
        EXPECT_EQ(g_intfunGetUtf8Len(&c), length) << std::hex << int(lead);
    }
}

TEST(Utf8ToUtf16, DecodesAndStopsAtInvalidSequences) {
    struct Case { std::string utf8; std::u16string units; int result; };
    const Case cases[] = {
        {"", u"", 0},
        {"a" + bytes({0xE3, 0x81, 0x82}), u"a\u3042", 0},
        {bytes({0xF0, 0x9F, 0x98, 0x80}) + "z", u"\U0001F600z", 0},
        {"ab" + bytes({0xC0, 0xAF}) + "c", u"ab", -1},              // overlong
        {"ab" + bytes({0xED, 0xA0, 0x80}), u"ab", -1},              // encoded surrogate
        {"a" + bytes({0xF4, 0x90, 0x80, 0x80}), u"a", -1},          // above U+10FFFF
        {"a" + bytes({0xE3, 0x81}), u"a", -1},                      // cut off by the terminator
        {"a" + bytes({0x80}), u"a", -1},                            // stray continuation
    };
    for (const Case& c : cases) {
        // UTF-16 needs no more units than UTF-8 needs bytes (four bytes become two units), so the
        // byte count plus a terminator is enough. The 0xFFFF fill exposes a missing terminator,
        // also after a failure.
        std::u16string out(c.utf8.size() + 1, u'\xFFFF');
        EXPECT_EQ(Utf8toUtf16(c.utf8.c_str(), out.data()), c.result) << c.utf8;
        EXPECT_EQ(std::u16string(out.c_str()), c.units) << c.utf8;
    }
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16("x\u00E9\u3042")), "x\u00E9\u3042");
}
