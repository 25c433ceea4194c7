// Code128 from a caller-chosen list of symbol values.
#include <barcode/linear.h>

#include "symbol_tables.h"

#include <cctype>

namespace rpt::barcode {
namespace {

constexpr std::size_t kMaxFieldChars = 8;
constexpr std::size_t kMaxValues = 100;

// Leading blanks, an optional sign, then digits up to the first other character.
int readDecimal(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int value = 0;   // at most 8 characters: no overflow
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

}  // namespace

Code128Values readCode128Values(std::string_view data) {
    Code128Values result;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t comma = data.find(',', pos);
        std::size_t end = comma == std::string_view::npos ? data.size() : comma;
        if (end == pos) break;   // an empty field ends the list
        // Only the first characters of an over-long field count; reading resumes after its comma.
        std::string_view field = data.substr(pos, std::min(end - pos, kMaxFieldChars));
        if (result.values.size() == kMaxValues) {
            result.status = kBarcodeTooLong;
            return result;
        }
        int value = readDecimal(field);
        if (value < 0 || value > 105) {
            result.status = kBarcodeBadCharacter;
            return result;
        }
        result.values.push_back(value);
        pos = comma == std::string_view::npos ? data.size() : comma + 1;
    }
    return result;
}

LinearEncoding encodeCode128(std::string_view data, bool checkDigit) {
    LinearEncoding result;
    Code128Values read = readCode128Values(data);
    if (read.status != 0) {
        result.status = read.status;
        return result;
    }
    std::vector<int> symbols = std::move(read.values);
    if (checkDigit) {
        int check = code128CheckValue(symbols);
        symbols.push_back(check);
        result.text = std::to_string(check);
    }
    symbols.push_back(kCode128Stop);
    for (int symbol : symbols) {
        bool bar = true;
        for (char c : kCode128Patterns[symbol]) {
            result.elements.push_back({bar ? ElementKind::Bar : ElementKind::Space, static_cast<std::uint8_t>(c - '0')});
            bar = !bar;
        }
    }
    result.elements.push_back({ElementKind::Bar, 2});   // the stop's final bar
    return result;
}

}  // namespace rpt::barcode
