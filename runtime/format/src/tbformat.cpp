// The picture formatters of field values: text alignment, numbers and dates.
#include "format/tbformat.h"

#include <array>
#include <cstdint>

#include "text/sj2uni.h"

namespace rpt::format {
namespace {

// Lays a value into a picture, working on Shift-JIS bytes except for the UTF-16 text variants.
// Text pictures compare widths, then pad, copy or cut. Numbers are filtered, counted against the
// picture's digit positions and written into a copy of the picture from the point outwards. Dates
// are split into digit groups, which are matched by position to the letters of the picture, with
// the era looked up from the first three groups. No state is kept between calls, and output
// strings are cleared before they are filled, so a value must not be a view into its own output.
bool isLead(char c) { return text::g_intfunIsDBCSLeadByte(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One of these outside a double-byte character stops a picture from being a date picture, so
// "YYYY/MM" is one and "YYYY.MM" is not.
bool isPictureCharacter(char c) {
    switch (c) {
        case '\r': case '\n': case '!': case '#': case '&': case ',': case '.': case '0': case '@': return true;
        default: return false;
    }
}

// Shared body of the "@" and "&" pictures on Shift-JIS.
int formatText(char mark, bool pad, int cutFlag, std::string_view picture, std::string_view value, std::string& out) {
    // Zero means the picture belongs to another formatter; out is left untouched so that the
    // caller can try the next one.
    if (picture.empty() || picture[0] != mark) return 0;
    for (char c : picture)
        if (c != mark) return kErrPicture;
    const std::size_t width = picture.size();
    // Both sizes are in bytes, so a double-byte character takes two picture positions.
    if (value.size() > width) {
        if (cutFlag) {
            std::size_t take = width;
            // If the last byte kept is a lead byte, its trail byte would be lost, so the cut moves
            // back by one. With "@@@@" and "ABC" plus a double-byte character, byte 3 is a lead
            // byte and only "ABC" is kept.
            if (take > 0 && CheckLeadByte(value, take - 1)) --take;
            out.assign(value.substr(0, take));
        }
        return kErrTooLong;
    }
    out.clear();
    if (pad) out.append(width - value.size(), ' ');
    out.append(value);
    return kFormatWritten;
}

// Follows the rules of formatText, but measures the value in display columns instead of code
// units: one kanji and one letter fill "&&&".
int formatTextW(char16_t mark, bool pad, int cutFlag, std::u16string_view picture, std::u16string_view value,
                std::u16string& out) {
    if (picture.empty() || picture[0] != mark) return 0;
    for (char16_t c : picture)
        if (c != mark) return kErrPicture;
    // The cap equals the one in g_intfunGetUniLen, which keeps the conversion to int within range.
    const int width = static_cast<int>(std::min<std::size_t>(picture.size(), 1u << 30));
    const int used = g_intfunGetUniLen(value);
    if (used > width) {
        if (cutFlag) g_subUniCpy(out, value, width);
        return kErrTooLong;
    }
    out.clear();
    if (pad) out.append(static_cast<std::size_t>(width - used), u' ');
    out.append(value);
    return kFormatWritten;
}

// ---- Numbers -----------------------------------------------------------------------------------

// The numeric picture laid out position by position: the working copy, and the picture's own
// characters, which tell digit positions from zero-fill positions after the copy is written.
struct NumberLayout {
    std::string copy;
    // A view of the caller's picture, which must outlive the layout. It has the same length as the
    // copy, so one index serves both.
    std::string_view picture;
    std::size_t point;  // index of the ".", or the picture's length
};

// Finishes the integer part from `pos` leftwards: without a sign every "#" becomes a space; with a
// pending sign the first "#" takes it, or the first position when it is a "0" and no "#" came.
void finishInteger(NumberLayout& n, std::ptrdiff_t pos, bool pendingSign) {
    // Commas stay where they are, even between blanks; tbFormat strips those that end up in front
    // of the number. "#,##0" with "-5" becomes " , -5" here and "-5" in the end.
    for (; pos >= 0; --pos) {
        char& c = n.copy[static_cast<std::size_t>(pos)];
        if (c == '#') {
            c = pendingSign ? '-' : ' ';
            pendingSign = false;
        } else if (c == '0' && pendingSign && pos == 0) {
            c = '-';
            pendingSign = false;
        }
    }
}

void layInteger(NumberLayout& n, std::string_view integers) {
    std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(n.point) - 1;
    // A picture that starts with its point has no integer positions to fill.
    if (pos < 0) return;
    // A zero is not laid into a suppressed position.
    if (n.picture[static_cast<std::size_t>(pos)] == '#' && (integers == "0" || integers == "-0")) {
        if (integers == "0") {
            finishInteger(n, pos, false);
        } else {
            // A negative zero keeps only its sign: "##" with "-0" gives "-".
            n.copy[static_cast<std::size_t>(pos)] = '-';
            finishInteger(n, pos - 1, false);
        }
        return;
    }
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(integers.size()) - 1;
    while (pos >= 0) {
        // The digits are used up, or there were none. Zero-fill positions keep their "0", so
        // "#,##0" gives "0" for a value without digits.
        if (k < 0) {
            finishInteger(n, pos, false);
            return;
        }
        char& c = n.copy[static_cast<std::size_t>(pos)];
        const char v = integers[static_cast<std::size_t>(k)];
        if (v == '-') {
            // The sign may take the place of a comma when only suppressed positions lie to its
            // left: "###,###" with "-123" gives "-123", not "-,123".
            if (c == ',' && pos > 0 && n.copy[static_cast<std::size_t>(pos) - 1] == '#') {
                c = '-';
                finishInteger(n, pos - 1, false);
            } else if (pos == 0) {
                c = '-';
            } else {
                // The sign must not break into zero fill. "000" with "-5" keeps the middle "0" and
                // puts the sign in the first position, giving "-05".
                finishInteger(n, pos, true);
            }
            return;
        }
        // A comma uses up a picture position but no digit, so k stays where it is.
        if (c == ',') {
            --pos;
            continue;
        }
        c = v;
        --k;
        --pos;
    }
}

// Blanks unused decimals from the right: a "#" position holding "0" or nothing becomes a space,
// zero-fill positions stay, and the point goes when nothing follows it.
void blankDecimals(NumberLayout& n) {
    if (n.point >= n.copy.size()) return;
    for (std::size_t i = n.copy.size(); i-- > n.point + 1;) {
        // The test is on the picture, because in the copy a "0" may be either zero fill or a digit
        // of the value.
        if (n.picture[i] != '#') continue;
        char& c = n.copy[i];
        // Blanks replace the digits instead of shortening the text, so the width after the point
        // is kept: "#,##0.##" with "1234.5" gives "1,234.5 ".
        if (c == '0' || c == '#')
            c = ' ';
        else
            break;
    }
    // A position after the point is certain here: tbFormat has removed a single trailing point,
    // and DivideDecimal has refused a second one.
    if (n.copy[n.point + 1] == ' ') n.copy[n.point] = ' ';
}

// Checks the order of digit positions: zero fill to the right of the suppressed positions before
// the point, and first after the point.
int checkNumberPicture(std::string_view picture, std::size_t point) {
    bool zeroSeen = false;
    for (std::size_t i = 0; i < point; ++i) {
        if (picture[i] == '0') zeroSeen = true;
        if (picture[i] == '#' && zeroSeen) return kNumOrder;
    }
    zeroSeen = false;
    // Scanning from the right mirrors the integer rule: "0.0#" passes, while "0.#0" meets the "0"
    // first and is refused.
    for (std::size_t i = picture.size(); i-- > point + 1;) {
        if (picture[i] == ',') return kNumBadPoint;
        if (picture[i] == '0') zeroSeen = true;
        if (picture[i] == '#' && zeroSeen) return kNumOrder;
    }
    return 0;
}

// The fill is as long as the picture, commas and point included: "#,##0" gives "*****". Without an
// overflow character the output stays empty, which formatFieldValue takes as nothing to store.
int overflow(std::string_view picture, std::string& out, char overflowChar) {
    out.clear();
    if (overflowChar != '\0') out.assign(picture.size(), overflowChar);
    return kNumOverflow;
}

// ---- Dates -------------------------------------------------------------------------------------

constexpr int kMaxGroups = 6;
constexpr int kMaxRuns = 7;
// Nine digits keep the date number in tbformat's 64-bit arithmetic, even after the year group is
// multiplied by 10000.
constexpr int kMaxRunDigits = 9;

bool isDateLetter(char c) {
    switch (c) {
        case 'Y': case 'M': case 'D': case 'H': case 'N': case 'S': case 'E': case 'G': return true;
        default: return false;
    }
}
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Groups that the value does not supply stay empty and are later padded with zeros.
std::array<std::string, kMaxGroups> valueGroups(std::string_view value, int& count) {
    std::array<std::string, kMaxGroups> groups;
    count = 0;
    std::string current;
    for (std::size_t i = 0; i < value.size() && count < kMaxGroups; ++i) {
        const char c = value[i];
        if (isDigit(c)) {
            current.push_back(c);
            // A longer row of digits continues in the next group: "1234567890" gives "123456789"
            // and "0", so "YYYY/MM" shows "123456789/00".
            if (current.size() == kMaxRunDigits) {
                groups[static_cast<std::size_t>(count++)] = std::move(current);
                current.clear();
            }
            continue;
        }
        if (isLead(c)) ++i;  // a double-byte character ends a group like any non-digit
        if (!current.empty()) {
            groups[static_cast<std::size_t>(count++)] = std::move(current);
            current.clear();
        }
    }
    if (!current.empty() && count < kMaxGroups) groups[static_cast<std::size_t>(count++)] = std::move(current);
    return groups;
}

// Collects the width of each run of one letter, in picture order. A change of letter ends a run
// even without a separator: "GGGEE" gives 3 and 2.
std::array<int, kMaxRuns> pictureRuns(std::string_view picture, int& count) {
    std::array<int, kMaxRuns> widths{};
    count = 0;
    char letter = 0;
    int width = 0;
    auto endRun = [&] {
        // The width test keeps separators that follow each other from adding empty runs.
        if (width > 0 && count < kMaxRuns) widths[static_cast<std::size_t>(count++)] = width;
        width = 0;
        letter = 0;
    };
    for (std::size_t i = 0; i < picture.size() && count < kMaxRuns; ++i) {
        const char c = upper(picture[i]);
        if (isLead(picture[i])) {
            endRun();
            ++i;
            continue;
        }
        if (!isDateLetter(c)) {
            endRun();
            continue;
        }
        if (c != letter) endRun();
        letter = c;
        if (++width == kMaxRunDigits) endRun();
    }
    endRun();
    return widths;
}

// An empty group counts as 0. A value "2019/5" is therefore compared as 20190500, which lies
// before the Reiwa start and gives Heisei.
std::int64_t groupNumber(const std::string& group) {
    std::int64_t v = 0;
    for (char c : group) v = v * 10 + (c - '0');  // at most 9 digits
    return v;
}

// Pads but never cuts, so "YY" with the year 2024 still writes "2024". An empty group becomes
// zeros.
void appendPadded(std::string& out, const std::string& digits, int width) {
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out.append(digits);
}

struct Era {
    std::int64_t from;    // first date number of the era
    std::int64_t offset;  // era year = year - offset
    // Shift-JIS names for one, two and three "G" letters, indexed by the run's width minus one.
    const char* names[3];
};

// Newest first. Dates before the first era keep their Gregorian year and have no era name.
constexpr Era kEras[] = {
    {20190501, 2018, {"R", "\x97\xdf", "\x97\xdf\x98\x61"}},          // Reiwa
    {19890108, 1988, {"H", "\x95\xbd", "\x95\xbd\x90\xac"}},          // Heisei
    {19261225, 1925, {"S", "\x8f\xba", "\x8f\xba\x98\x61"}},          // Showa
    {19120730, 1911, {"T", "\x91\xe5", "\x91\xe5\x90\xb3"}},          // Taisho
    {18681023, 1867, {"M", "\x96\xbe", "\x96\xbe\x8e\xa1"}},          // Meiji
};

// The first match wins, which needs the table to stay newest first. 19890107 is below the Heisei
// start and falls to Showa, where 1989 - 1925 gives year 64.
const Era* eraOf(std::int64_t dateNumber) {
    for (const Era& e : kEras)
        if (dateNumber >= e.from) return &e;
    return nullptr;
}

}  // namespace

// ---- Classification ----------------------------------------------------------------------------

PictureKind classifyPicture(std::string_view picture) {
    if (!picture.empty() && picture[0] == '!') return PictureKind::kNoInput;
    if (isDatePicture(picture)) return PictureKind::kDate;
    // Reading the first character needs no length check, because an empty picture has already been
    // classified as a date.
    if (picture[0] == '@') return PictureKind::kRightText;
    if (picture[0] == '&') return PictureKind::kLeftText;
    return PictureKind::kNumber;
}

// An empty picture counts as a date picture, and m_subSetDateTime then writes nothing for it.
bool isDatePicture(std::string_view picture) {
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // The trail byte is skipped because it can equal a picture character: in "\x81\x40" the
        // second byte is the code of "@".
        if (isLead(picture[i])) {
            ++i;
            continue;
        }
        if (isPictureCharacter(picture[i])) return false;
    }
    return true;
}

// A byte's value alone does not tell lead from trail, so the text is walked from its start. A
// position past the end gives 0.
int CheckLeadByte(std::string_view text, std::size_t position) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lead = isLead(text[i]);
        if (i == position) return lead ? 1 : 0;
        if (lead) {
            if (++i == position) return 0;  // the trail byte
        }
    }
    return 0;
}

// ---- Text pictures -----------------------------------------------------------------------------

int checkFormatAM(int cutFlag, std::string_view picture, std::string_view value, std::string& out) {
    return formatText('@', true, cutFlag, picture, value, out);
}

int checkFormatAS(int cutFlag, std::string_view picture, std::string_view value, std::string& out) {
    return formatText('&', false, cutFlag, picture, value, out);
}

int checkFormatAMW(int cutFlag, std::u16string_view picture, std::u16string_view value, std::u16string& out) {
    return formatTextW(u'@', true, cutFlag, picture, value, out);
}

int checkFormatASW(int cutFlag, std::u16string_view picture, std::u16string_view value, std::u16string& out) {
    return formatTextW(u'&', false, cutFlag, picture, value, out);
}

// Decides between one column and two, not whether the unit is a kanji. ASCII from U+0001 to U+007E
// and half-width katakana take one; the rest, U+0000 and U+007F included, take two.
int IsTextUnicodeKanji(char16_t unit) {
    if (unit >= 0x0001 && unit <= 0x007E) return 0;
    if (unit >= 0xFF61 && unit <= 0xFF9F) return 0;
    return 1;
}

int g_intfunGetUniLen(std::u16string_view text) {
    // Summed in 64 bits and capped, so a very long text cannot overflow the int result.
    std::int64_t width = 0;
    for (char16_t u : text) width += IsTextUnicodeKanji(u) ? 2 : 1;
    return static_cast<int>(std::min<std::int64_t>(width, 1 << 30));
}

// Copies whole units up to the column limit. Copying ends at the first unit that does not fit,
// which can leave a column unused: two kanji cut to three columns keep one.
int g_subUniCpy(std::u16string& out, std::u16string_view text, int limit) {
    out.clear();
    int width = 0;
    for (char16_t u : text) {
        if (width >= limit) break;
        const int w = IsTextUnicodeKanji(u) ? 2 : 1;
        if (width + w > limit) break;
        out.push_back(u);
        width += w;
    }
    return 0;
}

// ---- Numbers -----------------------------------------------------------------------------------

int DivideDecimal(int mode, std::string_view text, int& integers, int& decimals) {
    integers = decimals = 0;
    bool afterPoint = false;
    for (char c : text) {
        if (c == '.') {
            // The same mistake has two codes, so the caller can tell a bad picture from a bad
            // value.
            if (afterPoint) return mode == 0 ? kNumBadPoint : kNumBadValue;
            afterPoint = true;
            continue;
        }
        if (c == ',') continue;
        // A minus sign needs a position of its own, so it counts like a digit: "#" cannot hold
        // "-5", which counts as two.
        const bool counts = mode == 0 ? (c == '#' || c == '0') : (isDigit(c) || c == '-');
        if (!counts) {
            if (mode == 0) return kNumBadChar;
            continue;
        }
        ++(afterPoint ? decimals : integers);
    }
    return 0;
}

// Returns the number without leading blanks; callers that need the full picture width pad it
// themselves. Blanks in place of unused decimals are kept.
int tbFormat(std::string_view picture, std::string_view value, std::string& out, char overflowChar) {
    out.clear();
    // This exit comes before the overflow fill, so the output is empty even when an overflow
    // character is given.
    if (value.size() > kNumMaxBytes) return kNumOverflow;
    if (picture.size() > kNumMaxBytes) return kNumBadPoint;

    // Only digits, signs and points survive, so "1,234" is read as "1234" and "abc" as an empty
    // value.
    std::string filtered;
    for (char c : value)
        if (isDigit(c) || c == '-' || c == '.') filtered.push_back(c);

    if (picture.empty()) return overflow(picture, out, overflowChar);
    // A picture that ends in its point has no decimals: it is laid out as if the point were absent.
    if (picture.back() == '.' && picture.find('.') == picture.size() - 1) picture.remove_suffix(1);
    if (picture.empty()) return overflow(picture, out, overflowChar);

    int picInt = 0, picDec = 0, valInt = 0, valDec = 0;
    if (int r = DivideDecimal(0, picture, picInt, picDec); r != 0) return r;
    if (int r = DivideDecimal(1, filtered, valInt, valDec); r != 0) return r;
    // Decimals are not rounded: "1.25" does not fit "#,##0.0" and overflows. This test comes
    // before the order check, so a value that is too long for "0#" reports overflow.
    if (!filtered.empty() && (valInt > picInt || valDec > picDec)) return overflow(picture, out, overflowChar);

    NumberLayout n{std::string(picture), picture, picture.find('.')};
    if (n.point == std::string_view::npos) n.point = picture.size();
    if (int r = checkNumberPicture(picture, n.point); r != 0) return r;

    const std::size_t valuePoint = filtered.find('.');
    const std::string_view integers = std::string_view(filtered).substr(0, valuePoint);
    layInteger(n, integers);

    if (picDec > 0 && valuePoint != std::string::npos) {
        std::size_t at = n.point + 1;
        // Positions past the value's last decimal keep their picture character: "1234.5" in
        // "#,##0.00" ends in "50", while a leftover "#" is blanked below.
        for (std::size_t i = valuePoint + 1; i < filtered.size() && at < n.copy.size(); ++i, ++at) n.copy[at] = filtered[i];
    }
    blankDecimals(n);

    std::size_t start = 0;
    while (start < n.copy.size() && (n.copy[start] == ' ' || n.copy[start] == '#' || n.copy[start] == ',')) ++start;
    out.assign(n.copy, start);
    // A sign placed in a leading zero position can stand before a comma: "0,000" with "-123" is
    // laid out as "-,123" and becomes "-123".
    if (out.size() >= 2 && out[0] == '-' && out[1] == ',') out.erase(1, 1);
    return 0;
}

// ---- Dates -------------------------------------------------------------------------------------

void m_subSetDateTime(std::string_view picture, std::string_view value, std::string& out) {
    out.clear();
    if (picture.empty() || value.empty()) return;

    int groupCount = 0, runCount = 0;
    // Groups have fixed meanings by position, year, month, day and then the time, whatever order
    // the picture's letters have.
    const std::array<std::string, kMaxGroups> groups = valueGroups(value, groupCount);
    const std::array<int, kMaxRuns> runs = pictureRuns(picture, runCount);
    // A time alone ("9:05") has its hour in the first group.
    const std::size_t timeBase = (runCount <= 4 && groupCount <= 3) ? 0 : 3;

    // The three groups form one comparable number: 2024/1/5 gives 20240105.
    const std::int64_t dateNumber = groupNumber(groups[0]) * 10000 + groupNumber(groups[1]) * 100 + groupNumber(groups[2]);
    const Era* era = eraOf(dateNumber);

    char lastLetter = 0;
    int run = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char raw = picture[i];
        // Both bytes are copied together so that the trail byte is not read as a date letter; the
        // second byte of the year character "\x94\x4e" is the code of "N".
        if (isLead(raw)) {
            out.push_back(raw);
            if (i + 1 < picture.size()) out.push_back(picture[++i]);
            continue;
        }
        const char c = upper(raw);
        if (!isDateLetter(c)) {
            out.push_back(raw);
            lastLetter = 0;
            continue;
        }
        // The first letter of a run writes the whole value, so its repeats write nothing.
        if (c == lastLetter) continue;
        lastLetter = c;
        // Runs beyond those counted by pictureRuns get width 0: numbers are then written without
        // padding and an era name is left out.
        const int width = run < runCount ? runs[static_cast<std::size_t>(run)] : 0;
        ++run;
        switch (c) {
            case 'Y': appendPadded(out, groups[0], width); break;
            case 'M': appendPadded(out, groups[1], width); break;
            case 'D': appendPadded(out, groups[2], width); break;
            // With "HH:NN", "9:05" has two groups and its hour is group 0, while "2024/01/05
            // 13:45" has five and its hour is group 3. The seconds then reach group 5 at most, the
            // last one.
            case 'H': appendPadded(out, groups[timeBase], width); break;
            case 'N': appendPadded(out, groups[timeBase + 1], width); break;
            case 'S': appendPadded(out, groups[timeBase + 2], width); break;
            case 'E': {
                const std::int64_t year = groupNumber(groups[0]);
                appendPadded(out, std::to_string(era ? year - era->offset : year), width);
                break;
            }
            case 'G':
                // A run of more than three letters has no name in the table and writes nothing, so
                // "GGGGE" for 2024/1/5 gives "6".
                if (era && width >= 1 && width <= 3) out.append(era->names[width - 1]);
                break;
            default: break;
        }
    }
}

}  // namespace rpt::format
