// EAN-13, EAN-8, UPC-A and UPC-E: completion of the digit text and the element sequence.
#include <barcode/linear.h>

#include "symbol_tables.h"
#include "text_checks.h"

namespace rpt::barcode {
namespace {

LinearEncoding failure(int status) {
    LinearEncoding e;
    e.status = status;
    return e;
}

void addGuard(std::vector<Element>& out, std::string_view kinds) {
    for (char k : kinds) out.push_back({k == 'b' ? ElementKind::Bar : ElementKind::Space, 1, true});
}

// A digit of set A or B (space first) or of set C (bar first).
void addDigit(std::vector<Element>& out, char digit, char set) {
    std::string_view counts = (set == 'B') ? kEanSetB[digit - '0'] : kEanSetA[digit - '0'];
    bool bar = (set == 'C');
    for (char c : counts) {
        out.push_back({bar ? ElementKind::Bar : ElementKind::Space, static_cast<std::uint8_t>(c - '0')});
        bar = !bar;
    }
}

bool isUpcE(std::string_view text) { return text.size() == 7 || text.size() == 8; }

}  // namespace

std::string UpcEtoA(std::string_view e) {
    // e: number system, d1..d6.
    std::string a;
    char s = e[0], d1 = e[1], d2 = e[2], d3 = e[3], d4 = e[4], d5 = e[5], d6 = e[6];
    switch (d6) {
    case '0': case '1': case '2': a = {s, d1, d2, d6, '0', '0', '0', '0', d3, d4, d5}; break;
    case '3': a = {s, d1, d2, d3, '0', '0', '0', '0', '0', d4, d5}; break;
    case '4': a = {s, d1, d2, d3, d4, '0', '0', '0', '0', '0', d5}; break;
    default: a = {s, d1, d2, d3, d4, d5, '0', '0', '0', '0', d6}; break;
    }
    return a;
}

LinearEncoding completeEanUpc(int type, std::string_view data) {
    const std::size_t n = data.size();
    bool lengthOk = false;
    switch (type) {
    case kEan13: lengthOk = n == 12 || n == 13; break;
    case kEan8: case kCheckOnly: lengthOk = n == 7 || n == 8; break;
    case kUpc: lengthOk = n == 7 || n == 8 || n == 11 || n == 12; break;
    default: break;
    }
    if (!lengthOk) return failure(kBarcodeTooLong);
    if (!allDigits(data)) return failure(kBarcodeBadCharacter);

    LinearEncoding result;
    result.text = std::string(data);
    // A given check digit is used as it stands.
    if (type == kUpc && n == 7)
        result.text += modulus10(UpcEtoA(data));
    else if (n == 12 && type == kEan13)
        result.text += modulus10(data);
    else if ((type == kEan8 || type == kCheckOnly) && n == 7)
        result.text += modulus10(data);
    else if (type == kUpc && n == 11)
        result.text += modulus10(data);
    return result;
}

LinearEncoding encodeEanUpc(int type, std::string_view data) {
    LinearEncoding result = completeEanUpc(type, data);
    if (result.status != 0) return result;
    const std::string& t = result.text;
    std::vector<Element>& el = result.elements;

    if (type == kUpc && isUpcE(data)) {
        // Number system 1 takes the complement of number system 0's parity.
        std::string_view parity = kUpcEParity[t[7] - '0'];
        const bool system1 = t[0] == '1';
        addGuard(el, "bsb");
        for (int i = 0; i < 6; ++i) addDigit(el, t[1 + i], system1 ? (parity[i] == 'A' ? 'B' : 'A') : parity[i]);
        addGuard(el, "sbsbsb");
        return result;
    }

    // EAN-13 draws digits 2 to 13, the leading digit choosing the sets of the left half; UPC-A is
    // an EAN-13 with leading digit 0, EAN-8 has four digits on each side, all set A on the left.
    std::string_view left, right, parity;
    if (type == kEan13) {
        left = std::string_view(t).substr(1, 6);
        right = std::string_view(t).substr(7, 6);
        parity = kEan13Parity[t[0] - '0'];
    } else if (type == kUpc) {
        left = std::string_view(t).substr(0, 6);
        right = std::string_view(t).substr(6, 6);
        parity = kEan13Parity[0];
    } else {
        left = std::string_view(t).substr(0, 4);
        right = std::string_view(t).substr(4, 4);
        parity = kEan13Parity[0];
    }
    addGuard(el, "bsb");
    for (std::size_t i = 0; i < left.size(); ++i) addDigit(el, left[i], parity[i]);
    addGuard(el, "sbsbs");
    for (char d : right) addDigit(el, d, 'C');
    addGuard(el, "bsb");
    return result;
}

}  // namespace rpt::barcode
