// Check characters shared by the linear codes.
#include <barcode/linear.h>

#include "symbol_tables.h"

namespace rpt::barcode {

char modulus10(std::string_view digits) {
    // Weight 3 on the last digit and every second one to its left, weight 1 on the others.
    int sum = 0;
    bool tripled = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        sum += tripled ? 3 * digit : digit;
        tripled = !tripled;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char modulus43(std::string_view data) {
    int sum = 0;
    for (char c : data) {
        int value = code39CheckValue(c);
        if (value >= 0) sum += value;
    }
    return kCode39CheckChars[sum % 43];
}

char modulus16(std::string_view data) {
    int sum = 0;
    for (char c : data) {
        int value = nw7Index(c);
        if (value >= 0) sum += value;
    }
    return kNw7Chars[(16 - sum % 16) % 16];
}

int code128CheckValue(const std::vector<int>& values) {
    if (values.empty()) return 0;
    std::int64_t sum = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) sum += static_cast<std::int64_t>(values[i]) * static_cast<std::int64_t>(i);
    return static_cast<int>(sum % 103);
}

}  // namespace rpt::barcode
