// Reads operations on packed decimals from stdin and prints their results, for the decimal
// oracle script. One line in: "<op> <a> <b> [<fraction digits>]", op one of + - * /, each operand
// written as "<sign><scale>:<fourteen digits>" (for example "-3:00000000012345" for -12.345); a
// division asks for thirteen fraction digits unless the line gives the count. One line out:
//   ok <value>            a proper result (for "/" the quotient and the remainder)
//   improper <text>       a product with 14 or 15 fraction digits, through a 15-digit mask
//   fail <byte 0 in hex>  the operation refused (the result holds the error value)
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/text/packed_decimal.h"

using namespace rpt::engine::text;

namespace {

bool readOperand(const std::string& word, PackedDecimal& v) {
    // sign, one or two scale digits, ':', fourteen digits
    const std::size_t colon = word.find(':');
    if (word.size() < 3 || (word[0] != '+' && word[0] != '-') || colon == std::string::npos ||
        word.size() - colon - 1 != static_cast<std::size_t>(kDecDigits)) {
        return false;
    }
    const int scale = std::stoi(word.substr(1, colon - 1));
    v.bytes.fill(0);
    v.bytes[0] = static_cast<std::uint8_t>((scale << 4) | (word[0] == '-' ? 0x0F : 0));
    for (int i = 0; i < kDecDigits; ++i) {
        const int d = word[colon + 1 + i] - '0';
        v.bytes[1 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? d << 4 : d);
    }
    return true;
}

std::string show(const PackedDecimal& v) {
    std::string out(1, v.negative() ? '-' : '+');
    out += std::to_string(v.scale()) + ':';
    for (int i = 0; i < kDecDigits; ++i) out += static_cast<char>('0' + v.digit(i));
    return out;
}

std::string failure(const PackedDecimal& v) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", v.bytes[0]);
    return std::string("fail ") + hex;
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string op, aw, bw;
        PackedDecimal a, b;
        if (!(words >> op >> aw >> bw) || !readOperand(aw, a) || !readOperand(bw, b)) {
            std::cerr << "bad input line: " << line << '\n';
            return 2;
        }
        int fractionDigits = kDecMaxScale;
        words >> fractionDigits;
        PackedDecimal result, remainder;
        int rc = -1;
        if (op == "+") rc = DecAdd(a, b, result);
        else if (op == "-") rc = DecSub(a, b, result);
        else if (op == "*") rc = DecMul(a, b, result);
        else if (op == "/") rc = DecDiv(a, b, result, remainder, fractionDigits);
        else {
            std::cerr << "bad operation: " << op << '\n';
            return 2;
        }
        if (rc != 0) {
            std::cout << failure(result) << '\n';
        } else if (!DecIsValid(result)) {
            char text[kDecTextSize];
            if (DecFormat(result, "z9.999999999999999", text, sizeof text) != 0) {
                std::cout << "unformattable\n";
            } else {
                std::cout << "improper " << text << '\n';
            }
        } else if (op == "/") {
            std::cout << "ok " << show(result) << ' ' << show(remainder) << '\n';
        } else {
            std::cout << "ok " << show(result) << '\n';
        }
    }
    return 0;
}
