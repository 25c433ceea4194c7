// PDF417 data compaction: the whole text in numeric, text or byte mode.
#include <cstdint>
#include <cstring>
#include <vector>

#include "barcode/pdf417.h"

namespace rpt::barcode {
namespace {

constexpr int kLimit = 926;
constexpr int kLatchText = 900, kLatchByte = 901, kLatchNumeric = 902, kLatchByte6 = 924;

// Single bits, because a character can belong to several sub-modes: the space is in three.
enum SubMode { kAlpha = 1, kLower = 2, kMixed = 4, kPunct = 8 };

// Mixed and punctuation sub-mode characters at their codes; the nine characters of both have the
// same code in each.
constexpr char kMixedSet[] = "0123456789&\r\t,:#-.$/+%*=^";
// A character's position is its code, so inserting or reordering shifts the codes after it. '-'
// must stay at 16 in both sets.
constexpr char kPunctSet[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";
constexpr char kSharedSet[] = "\r\t,:-.$/*";

int IndexIn(const char* set, unsigned char c) {
    // strchr also finds the terminator, so a zero byte would otherwise pass as a member of the
    // set.
    if (c == 0) return -1;
    const char* p = std::strchr(set, c);
    return p ? static_cast<int>(p - set) : -1;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// One mode serves the whole text: a single character outside the printable range, tab, line feed
// and carriage return forces bytes. Empty text counts as all digits and yields just the numeric
// latch.
char ChooseMode(std::string_view text) {
    bool allDigits = true;
    for (unsigned char c : text) {
        if (IsDigit(c)) continue;
        allDigits = false;
        if (!((c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r')) return 'B';
    }
    return allDigits ? 'N' : 'T';
}

// Sub-modes a character belongs to, and its code there.
struct TextValue {
    int modes = 0;
    int code = 0;
};

TextValue ValueOf(unsigned char c, bool sharedToMixed) {
    if (c >= 'A' && c <= 'Z') return {kAlpha, c - 'A'};
    if (c >= 'a' && c <= 'z') return {kLower, c - 'a'};
    if (c == ' ') return {kAlpha | kLower | kMixed, 26};
    // Shared characters are given to one sub-mode only, which spares switching back and forth.
    // Their code can be read from the mixed set in either case.
    if (IndexIn(kSharedSet, c) >= 0) return {sharedToMixed ? kMixed : kPunct, IndexIn(kMixedSet, c)};
    if (IndexIn(kMixedSet, c) >= 0) return {kMixed, IndexIn(kMixedSet, c)};
    if (IndexIn(kPunctSet, c) >= 0) return {kPunct, IndexIn(kPunctSet, c)};
    return {};
}

int TextCompact(std::string_view text, int* cw, int pos) {
    int mixedCount = 0, punctCount = 0;
    for (unsigned char c : text) {
        if (IndexIn(kMixedSet, c) >= 0) ++mixedCount;
        if (IndexIn(kPunctSet, c) >= 0) ++punctCount;
    }
    // Shared characters are in both counts and cancel out, so the characters found in only one set
    // decide; a tie goes to punctuation.
    const bool sharedToMixed = punctCount < mixedCount;
    const int n = static_cast<int>(text.size());
    auto value = [&](int i) { return i < n ? ValueOf(static_cast<unsigned char>(text[i]), sharedToMixed) : TextValue{}; };

    std::vector<int> codes;
    codes.reserve(static_cast<std::size_t>(n) * 3 + 1);
    int mode = kAlpha;
    for (int i = 0; i < n; ++i) {
        const TextValue v = value(i);
        // A latch pays only if the next two characters stay in the new sub-mode; otherwise a
        // one-character shift is used. Past the end value() has no modes, so the last two
        // characters never cause one here.
        auto both = [&](int m) { return (value(i + 1).modes & m) != 0 && (value(i + 2).modes & m) != 0; };
        if (v.modes & mode) {
            codes.push_back(v.code);
        } else if (mode == kAlpha && (v.modes & kLower)) {
            codes.insert(codes.end(), {27, v.code});
            mode = kLower;
        } else if (mode == kLower && (v.modes & kAlpha)) {
            if (both(kAlpha)) {
                codes.insert(codes.end(), {28, 28, v.code});
                mode = kAlpha;
            } else {
                // A shift leaves mode alone. "abC" becomes 27, 0, 1, 27, 2, padded with 29, which
                // packs into 810, 57 and 89.
                codes.insert(codes.end(), {27, v.code});
            }
        } else if ((mode == kAlpha || mode == kLower) && (v.modes & kMixed)) {
            codes.insert(codes.end(), {28, v.code});
            mode = kMixed;
        } else if ((mode == kAlpha || mode == kLower) && v.modes == kPunct) {
            if (both(kPunct)) {
                codes.insert(codes.end(), {28, 25, v.code});
                mode = kPunct;
            } else {
                codes.insert(codes.end(), {29, v.code});
            }
        } else if (mode == kMixed && (v.modes & kLower)) {
            codes.insert(codes.end(), {27, v.code});
            mode = kLower;
        } else if (mode == kMixed && (v.modes & kAlpha)) {
            codes.insert(codes.end(), {28, v.code});
            mode = kAlpha;
        } else if (mode == kMixed && v.modes == kPunct) {
            if (both(kPunct)) {
                codes.insert(codes.end(), {25, v.code});
                mode = kPunct;
            } else {
                codes.insert(codes.end(), {29, v.code});
            }
        } else {  // punctuation sub-mode, a character outside it: back to alpha, take it again
            // This branch relies on ChooseMode having admitted only characters that ValueOf knows;
            // one without a sub-mode would come back here forever.
            codes.push_back(29);
            mode = kAlpha;
            --i;
        }
    }
    if (codes.size() % 2 != 0) codes.push_back(29);
    // Tested before the first write, so a text that is too long stores no pairs.
    if (pos + static_cast<int>(codes.size() / 2) > kLimit) return -1;
    for (std::size_t k = 0; k < codes.size(); k += 2) cw[pos++] = 30 * codes[k] + codes[k + 1];
    return pos;
}

int ByteCompact(std::string_view text, int* cw, int pos) {
    const int n = static_cast<int>(text.size());
    if (pos + 5 * (n / 6) + n % 6 > kLimit) return -1;
    int k = 0;
    for (; k + 6 <= n; k += 6) {
        std::uint64_t v = 0;
        for (int b = 0; b < 6; ++b) v = (v << 8) | static_cast<unsigned char>(text[k + b]);
        // Six bytes always fit five base-900 digits, as 256^6 is below 900^5. Remainders come out
        // lowest first, hence the filling from the back.
        for (int d = 4; d >= 0; --d) {
            cw[pos + d] = static_cast<int>(v % 900);
            v /= 900;
        }
        pos += 5;
    }
    for (; k < n; ++k) cw[pos++] = static_cast<unsigned char>(text[k]);
    return pos;
}

// One group of up to 44 digits: "1" and the digits as a base-900 number.
int NumericGroup(std::string_view digits, int* cw, int pos) {
    // The leading 1 plus at most 44 digits. The 1 preserves leading zeros: "000" becomes 1000,
    // stored as 1 and 100.
    int decimal[45];
    int len = 0;
    decimal[len++] = 1;
    for (char c : digits) decimal[len++] = c - '0';
    const int count = static_cast<int>(digits.size()) / 3 + 1;
    for (int k = count - 1; k >= 0; --k) {
        int remainder = 0;  // long division of the decimal number by 900
        for (int d = 0; d < len; ++d) {
            // The quotient replaces the number in place. As remainder is at most 899, cur is at
            // most 8999 and each quotient digit stays below 10.
            const int cur = remainder * 10 + decimal[d];
            decimal[d] = cur / 900;
            remainder = cur % 900;
        }
        cw[pos + k] = remainder;
    }
    return pos + count;
}

int NumericCompact(std::string_view text, int* cw, int pos) {
    const int n = static_cast<int>(text.size());
    const int rest = n % 44;
    // A full group of 44 takes 15 codewords, a shorter one a third of its digits plus one: 50
    // digits need 15 + 3 = 18.
    if (pos + 15 * (n / 44) + (rest ? rest / 3 + 1 : 0) > kLimit) return -1;
    for (int k = 0; k < n; k += 44) pos = NumericGroup(text.substr(static_cast<std::size_t>(k), 44), cw, pos);
    return pos;
}

}  // namespace

// Writes the latch at position and returns the next free position, or -1 if the text does not fit.
// The latch is already stored in that case, so the array is then not to be used.
int Pdf417Compact(std::string_view text, int* codewords, int position) {
    switch (ChooseMode(text)) {
    case 'N':
        codewords[position] = kLatchNumeric;
        return NumericCompact(text, codewords, position + 1);
    case 'T':
        codewords[position] = kLatchText;
        return TextCompact(text, codewords, position + 1);
    default:
        // The byte latch tells whether loose bytes follow the groups of six, so it must match the
        // split made in ByteCompact.
        codewords[position] = text.size() % 6 == 0 ? kLatchByte6 : kLatchByte;
        return ByteCompact(text, codewords, position + 1);
    }
}

}  // namespace rpt::barcode
