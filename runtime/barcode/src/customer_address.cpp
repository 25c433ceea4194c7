// Address normalisation of the customer barcode: from the text written on the envelope to the
// postal code, the block numbers and the bar-character string.
#include <barcode/customer.h>

#include "shift_jis.h"

#include <optional>

namespace rpt::barcode {
namespace {

// Shift-JIS codes of the full-width characters the conversion recognises.
constexpr std::uint16_t kFullHyphen = 0x817C;                           // －
// Digits and each letter case fill contiguous codes, so a character converts by its distance from
// the start of its range: 0x8252 - 0x824F gives 3.
constexpr std::uint16_t kFullDigit0 = 0x824F, kFullDigit9 = 0x8258;     // ０ ９
constexpr std::uint16_t kFullUpperA = 0x8260, kFullUpperZ = 0x8279;     // Ａ Ｚ
constexpr std::uint16_t kFullLowerA = 0x8281, kFullLowerZ = 0x829A;     // ａ ｚ
constexpr std::uint16_t kFullAmpersand = 0x8195, kFullSlash = 0x815E;   // ＆ ／
constexpr std::uint16_t kFullMiddleDot = 0x8145, kFullPeriod = 0x8144;  // ・ ．
constexpr unsigned char kHalfMiddleDot = 0xA5;

// Kanji numeral symbols: digits 1 to 9, or the markers 10, 100, 1000.
std::optional<int> numeralSymbol(std::uint16_t code) {
    // Results below 10 are digits and the rest are place markers; numeralValue tells the two apart
    // by that limit alone.
    switch (code) {
    case 0x88EA: case 0x88EB: return 1;      // 一 壱
    case 0x93F1: case 0x93F3: return 2;      // 二 弐
    case 0x8E4F: case 0x8E51: return 3;      // 三 参
    case 0x8E6C: return 4;                   // 四
    case 0x8CDC: return 5;                   // 五
    case 0x985A: return 6;                   // 六
    case 0x8EB5: return 7;                   // 七
    case 0x94AA: return 8;                   // 八
    case 0x8BE3: return 9;                   // 九
    case 0x8F5C: case 0x8F45: return 10;     // 十 拾
    case 0x9553: return 100;                 // 百
    case 0x90E7: return 1000;                // 千
    default: return std::nullopt;
    }
}

// Words that end a block number: two-character words first, then single characters.
constexpr std::uint16_t kBlockWords2[][2] = {
    {0x929A, 0x96DA},   // 丁目
    {0x94D4, 0x926E},   // 番地
    {0x926E, 0x8A84},   // 地割
};
constexpr std::uint16_t kBlockWords1[] = {
    0x929A,   // 丁
    0x94D4,   // 番
    0x8D86,   // 号
    0x90FC,   // 線
    0x82CC,   // の
    0x836D,   // ノ
};

// Both helpers test before they compute, so a very long numeral sticks at UINT64_MAX instead of
// wrapping round to a small number.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b) {
    return (b != 0 && a > UINT64_MAX / b) ? UINT64_MAX : a * b;
}

// Value of a numeral read from its right end: digits take the running place value, a marker sets
// it, and a marker standing alone (no digit to its left) counts once.
std::string numeralValue(const std::vector<int>& symbols) {
    bool onlyDigits = true;
    for (int s : symbols) onlyDigits = onlyDigits && s < 10;
    // Without a marker there is no place arithmetic, so 一二三 becomes "123" and a run of any length
    // keeps all its digits.
    if (onlyDigits) {   // the digits themselves, however many
        std::string digits;
        for (int s : symbols) digits += static_cast<char>('0' + s);
        return digits;
    }
    // For 二十三 the loop sees 3, 10, 2: total becomes 3, the marker sets place to 10, then 2 adds
    // 20, giving 23.
    std::uint64_t place = 1, total = 0;
    bool marker = false;
    for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
        if (*it < 10) {
            total = saturatingAdd(total, saturatingMul(static_cast<std::uint64_t>(*it), place));
            place = saturatingMul(place, 10);
            marker = false;
        } else {
            // Two markers in a row mean the right one had no digit: in 千百 the 100 is added here,
            // before 1000 replaces it as the place.
            if (marker) total = saturatingAdd(total, place);
            place = static_cast<std::uint64_t>(*it);
            marker = true;
        }
    }
    // The leftmost symbol can be a bare marker as well: 十二 leaves the loop with total 2 and place
    // 10, and this makes it 12.
    if (marker) total = saturatingAdd(total, place);
    return std::to_string(total);
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Check values of the bar characters: digits 0 to 9, "-" 10, CC1 to CC8 11 to 18.
constexpr std::string_view kCheckChars = "0123456789-!#$%&+*@";

}  // namespace

// Collects up to seven digits, half or full width, stepping over hyphens of either width; any
// other character met before the seventh digit fails with -1 and leaves both outputs unwritten.
// Reading stops right at the seventh digit, so a hyphen after it belongs to the address.
int m_intfunGetYubinNo(std::string_view data, std::string& postalCode, std::string& address) {
    std::string code;
    std::size_t pos = 0;
    while (pos < data.size() && code.size() < 7) {
        SjisChar ch = sjisCharAt(data, pos);
        if (ch.length == 2) {
            if (ch.code >= kFullDigit0 && ch.code <= kFullDigit9)
                code += static_cast<char>('0' + (ch.code - kFullDigit0));
            else if (ch.code != kFullHyphen)
                return -1;
        } else if (isDigit(static_cast<char>(ch.byte))) {
            code += static_cast<char>(ch.byte);
        } else if (ch.byte != '-') {
            return -1;
        }
        pos += ch.length;
    }
    postalCode = std::move(code);
    address = std::string(data.substr(pos));
    return 0;
}

// Numerals wait in `pending` until the next character settles what they are. A single-byte
// character, a block word or the end of the text writes them as a number; any other double-byte
// character discards them. So 二十三番地 becomes "23-".
std::string m_subKansujiToSingle(std::string_view address) {
    std::string out;
    std::vector<int> pending;
    auto flush = [&] {
        if (!pending.empty()) out += numeralValue(pending);
        pending.clear();
    };
    std::size_t pos = 0;
    while (pos < address.size()) {
        SjisChar ch = sjisCharAt(address, pos);
        if (ch.length == 1) {
            flush();
            out += static_cast<char>(ch.byte);
            pos += 1;
            continue;
        }
        if (auto symbol = numeralSymbol(ch.code)) {
            pending.push_back(*symbol);
            pos += 2;
            continue;
        }
        std::size_t wordLength = 0;
        // The guard keeps the look-ahead inside the text when the current character is the last
        // one.
        if (pos + 2 < address.size()) {
            SjisChar next = sjisCharAt(address, pos + 2);
            for (const auto& word : kBlockWords2)
                if (next.length == 2 && ch.code == word[0] && next.code == word[1]) wordLength = 4;
        }
        // Single words are tried only when no pair matched, so 番地 is consumed whole, as four
        // bytes, and not as 番 with 地 left over.
        if (wordLength == 0)
            for (std::uint16_t word : kBlockWords1)
                if (ch.code == word) wordLength = 2;
        if (wordLength != 0) {
            flush();
            out += '-';
            pos += wordLength;
        } else {
            pending.clear();   // a numeral inside a name, such as the 六 of 六条, is not a number
            out.append(address.substr(pos, 2));
            pos += 2;
        }
    }
    flush();
    return out;
}

// Has to run after m_subKansujiToSingle, because every double-byte character not recognised here
// turns into a hyphen, kanji numerals and block words included. Lower case is folded to upper, so
// the later steps test for capitals only.
std::string m_subDbtoSingle(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        SjisChar ch = sjisCharAt(text, pos);
        pos += ch.length;
        if (ch.length == 2) {
            std::uint16_t c = ch.code;
            // These symbols vanish without leaving a separator, so their neighbours join: Ａ＆Ｂ
            // becomes "AB".
            if (c == kFullAmpersand || c == kFullSlash || c == kFullMiddleDot || c == kFullPeriod) continue;
            if (c >= kFullDigit0 && c <= kFullDigit9)
                out += static_cast<char>('0' + (c - kFullDigit0));
            else if (c >= kFullUpperA && c <= kFullUpperZ)
                out += static_cast<char>('A' + (c - kFullUpperA));
            else if (c >= kFullLowerA && c <= kFullLowerZ)
                out += static_cast<char>('A' + (c - kFullLowerA));
            else
                out += '-';   // the full-width hyphen and every other double-byte character
            continue;
        }
        unsigned char b = ch.byte;
        if (b == '&' || b == '.' || b == '/' || b == kHalfMiddleDot) continue;
        out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : static_cast<char>(b);
    }
    return out;
}

// Leaves nothing but digits, hyphens and single capital letters, which the steps after it count
// on.
std::string m_subCutKanji(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (isUpper(text[pos])) {
            std::size_t end = pos;
            while (end < text.size() && isUpper(text[end])) ++end;
            // A lone letter such as the B of "B12" stays. A longer run goes, leaving a hyphen only
            // when a digit or hyphen follows: "1ABC2" becomes "1-2", and "12ABC" becomes "12".
            if (end - pos == 1)
                out += text[pos];
            else if (end < text.size() && (isDigit(text[end]) || text[end] == '-'))
                out += '-';   // a word of several letters (a building name) separates numbers
            pos = end;
            continue;
        }
        out += (isDigit(text[pos]) || text[pos] == '-') ? text[pos] : '-';
        ++pos;
    }
    return out;
}

// Each replaced character left its own hyphen, so runs shrink to one and leading ones go:
// "--3--5-" becomes "3-5-". One trailing hyphen can remain.
std::string m_subCutHifun(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '-' && (out.empty() || out.back() == '-')) continue;
        out += c;
    }
    return out;
}

std::string m_subCutF(std::string_view text) {
    // A floor number "3F": the F goes; inside the text it becomes a separator.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i] == 'F' && isDigit(text[i - 1])) {
            bool last = i + 1 == text.size();
            // A hyphen already present serves as the separator, so "3F-1" and "3F1" both give
            // "3-1" and no double hyphen arises.
            if (!last && text[i + 1] != '-') out += '-';
            continue;
        }
        out += text[i];
    }
    return out;
}

// Removing one is enough, since m_subCutHifun has reduced runs and m_subCutF creates none.
std::string dropTrailingHyphen(std::string_view text) {
    if (!text.empty() && text.back() == '-') text.remove_suffix(1);
    return std::string(text);
}

// Drops a hyphen that touches a letter on either side, so "3-A-5" becomes "3A5" and takes fewer of
// the fixed columns. The neighbours are read from the input, not from the shortened output.
std::string m_subCutAlphaF(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool inner = i > 0 && i + 1 < text.size();
        if (inner && text[i] == '-' && (isUpper(text[i - 1]) || isUpper(text[i + 1]))) continue;
        out += text[i];
    }
    return out;
}

// Produces exactly kCustomerColumns characters, cutting what does not fit. A letter takes two
// columns, a control character for its group of ten and a digit within it: M has index 12, giving
// kCc2 and '2'.
std::string m_sub13Col(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= kCustomerColumns) break;
        if (isUpper(c)) {
            int index = c - 'A';
            char control = index < 10 ? kCc1 : index < 20 ? kCc2 : kCc3;
            out += control;
            // When a letter starts in the last column only its control character fits, and the
            // digit is dropped.
            if (out.size() < kCustomerColumns) out += static_cast<char>('0' + index % 10);
        } else {
            out += c;
        }
    }
    // The size never exceeds kCustomerColumns, so this unsigned subtraction cannot wrap.
    out.append(kCustomerColumns - out.size(), kCc4);
    return out;
}

std::string m_subCheckDigit(std::string_view postalCode, std::string_view columns) {
    int sum = 0;
    for (char c : postalCode) sum += static_cast<int>(kCheckChars.find(c));
    for (char c : columns) {
        auto value = kCheckChars.find(c);
        if (value != std::string_view::npos) sum += static_cast<int>(value);
    }
    std::string out = "<";
    out += postalCode;
    out += columns;
    // The check character brings the sum to a multiple of 19: a sum of 40 leaves 2, so value 17,
    // '*', is added. The outer remainder turns 19 into 0 when the sum already divides evenly,
    // keeping the index inside the table. Start and stop do not count.
    out += kCheckChars[(19 - sum % 19) % 19];
    out += '>';
    return out;
}

// Each step relies on the form the previous one left, so the order matters. After the postal code,
// 東京三丁目５番地 passes through "3-5-" and ends as "3-5". `address` receives this reduced text, not the
// one given, and both outputs are written only on success.
int csBarcode(std::string& barString, std::string& address, std::string_view data) {
    if (data.size() > kCustomerDataLimit) return kBarcodeTooLong;
    std::string postalCode, rest;
    if (m_intfunGetYubinNo(data, postalCode, rest) != 0) return -1;
    std::string text = m_subKansujiToSingle(rest);
    text = m_subDbtoSingle(text);
    // m_subCutKanji works byte by byte and needs single-byte text: the second byte of a Shift-JIS
    // character can equal a capital letter.
    text = m_subCutKanji(text);
    text = m_subCutHifun(text);
    text = m_subCutF(text);
    text = dropTrailingHyphen(text);
    text = m_subCutAlphaF(text);
    barString = m_subCheckDigit(postalCode, m_sub13Col(text));
    address = std::move(text);
    return 0;
}

}  // namespace rpt::barcode
