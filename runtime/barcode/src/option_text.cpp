// Reading the comma-separated option text of a barcode call.
#include <barcode/barcode.h>

#include "int_math.h"
#include "shift_jis.h"

#include <cctype>
#include <string>

namespace rpt::barcode {
namespace {

constexpr std::size_t kFieldBufferChars = 255;

// Leading blanks and a sign, then digits up to the first other character; saturates at the
// 32-bit limits instead of overflowing.
std::int32_t readInteger(const std::string& field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (field[i] - '0'), std::int64_t{1} << 32);
    return clampToInt32(negative ? -value : value);
}

}  // namespace

std::int32_t pickUpNum_B(const char* text, int n) {
    if (text == nullptr || *text == '\0' || n < 1) return 0;
    std::string field;
    int counter = 1;
    for (const char* p = text; *p != '\0' && counter <= n && field.size() < kFieldBufferChars; ++p) {
        if (isSjisLeadByte(static_cast<unsigned char>(*p))) {
            // Double-byte characters are skipped whole and never copied.
            if (p[1] == '\0') break;
            ++p;
            continue;
        }
        if (*p == ',')
            ++counter;
        else if (counter == n)
            field += *p;
    }
    return readInteger(field);
}

}  // namespace rpt::barcode
