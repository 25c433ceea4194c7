// Code39, NW7 and ITF: completion of the text and the element sequence.
#include <barcode/linear.h>

#include "symbol_tables.h"
#include "text_checks.h"

namespace rpt::barcode {
namespace {

// Counts the bytes handed in, before start, stop and check characters are added.
constexpr std::size_t kMaxTwoWidthData = 50;

LinearEncoding failure(int status) {
    LinearEncoding e;
    e.status = status;
    return e;
}

// Appends a pattern of alternating elements, bar first; '1' is wide.
void addPattern(std::vector<Element>& out, std::string_view pattern) {
    // Every call starts on a bar, so a pattern with an odd number of elements also ends on one and
    // needs a gap before the next.
    bool bar = true;
    for (char c : pattern) {
        out.push_back({bar ? ElementKind::Bar : ElementKind::Space, static_cast<std::uint8_t>(c == '1' ? 2 : 1)});
        bar = !bar;
    }
}

}  // namespace

// '*' is not among the check characters, so data containing it is refused and it can serve as the
// frame. With the check digit, "A1" has values 10 + 1 = 11, which is 'B', and becomes "*A1B*".
LinearEncoding completeCode39(std::string_view data, bool checkDigit) {
    if (data.size() > kMaxTwoWidthData) return failure(kBarcodeTooLong);
    for (char c : data)
        if (code39CheckValue(c) < 0) return failure(kBarcodeBadCharacter);
    LinearEncoding result;
    result.text = "*";
    result.text += data;
    if (checkDigit) result.text += modulus43(data);
    result.text += '*';
    return result;
}

LinearEncoding encodeCode39(std::string_view data, bool checkDigit) {
    LinearEncoding result = completeCode39(data, checkDigit);
    if (result.status != 0) return result;
    for (std::size_t i = 0; i < result.text.size(); ++i) {
        if (i > 0) result.elements.push_back({ElementKind::Gap, 1});
        // The lookup needs no failure test: the characters accepted by completeCode39 and the
        // framing '*' all occur in kCode39Chars.
        addPattern(result.elements, kCode39Patterns[kCode39Chars.find(result.text[i])]);
    }
    return result;
}

// With the check digit, "A12B" becomes "A12:B": the positions 16 + 1 + 2 + 17 add up to 36, and
// ':' at position 12 brings the sum to 48, a multiple of 16.
LinearEncoding completeNw7(std::string_view data, bool checkDigit) {
    if (data.size() > kMaxTwoWidthData) return failure(kBarcodeTooLong);
    for (char c : data)
        if (nw7Index(c) < 0) return failure(kBarcodeBadCharacter);
    LinearEncoding result;
    result.text = std::string(data);
    // The data carries its own start and stop characters; the check character goes before the stop.
    if (checkDigit) result.text.insert(result.text.empty() ? 0 : result.text.size() - 1, 1, modulus16(data));
    return result;
}

LinearEncoding encodeNw7(std::string_view data, bool checkDigit) {
    LinearEncoding result = completeNw7(data, checkDigit);
    if (result.status != 0) return result;
    for (std::size_t i = 0; i < result.text.size(); ++i) {
        if (i > 0) result.elements.push_back({ElementKind::Gap, 1});
        addPattern(result.elements, kNw7Patterns[nw7Index(result.text[i])]);
    }
    return result;
}

LinearEncoding completeItf(std::string_view data) {
    if (data.size() > kMaxTwoWidthData) return failure(kBarcodeTooLong);
    if (!allDigits(data)) return failure(kBarcodeBadCharacter);
    LinearEncoding result;
    result.text = std::string(data);
    // Digits are encoded in pairs, so an odd count is evened out with a check digit: "123" gives 3
    // + 2 + 9 = 14 and becomes "1236". An even count stays as it is.
    if (result.text.size() % 2 != 0) result.text += modulus10(data);
    return result;
}

LinearEncoding encodeItf(std::string_view data) {
    LinearEncoding result = completeItf(data);
    if (result.status != 0) return result;
    std::vector<Element>& el = result.elements;
    // The start pattern ends on a space, so the first digit pair can begin with a bar.
    addPattern(el, "0000");
    // The first digit of a pair sets the widths of five bars, the second those of the five spaces
    // between them. Empty data leaves just the start and stop patterns.
    for (std::size_t i = 0; i + 1 < result.text.size(); i += 2) {
        std::string_view bars = kItfPatterns[result.text[i] - '0'];
        std::string_view spaces = kItfPatterns[result.text[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            el.push_back({ElementKind::Bar, static_cast<std::uint8_t>(bars[k] == '1' ? 2 : 1)});
            el.push_back({ElementKind::Space, static_cast<std::uint8_t>(spaces[k] == '1' ? 2 : 1)});
        }
    }
    addPattern(el, "100");
    return result;
}

}  // namespace rpt::barcode
