// UTF-16 to Shift-JIS.
#include "text/uni2sj.h"

#include <climits>
#include <cstdint>

#include "sjis_tables.h"

namespace rpt::text {

// Encodes UTF-16 as Shift-JIS through the reverse table, unit by unit. A unit without a code
// becomes a blank, while U+0000 stays a zero byte. The string conversion stores codes until one
// does not fit but goes on counting, so its result is the size needed, not the size written.
int m_intfunUNI2SJ(char16_t unit, unsigned int* code) {
    unsigned result = tables::unicodeToSjisTable()[unit];
    if (result == 0 && unit != 0) result = 0x20;
    if (code) *code = result;
    return result < 0x100 ? 1 : 2;
}

int g_intfunWideCharToMultiByte(unsigned int, unsigned long, const char16_t* units, int unitCount, char* out,
                                int outBytes, const char*, int*, int byteOrderFlag) {
    if (!units || unitCount < 0) unitCount = 0;
    if (!out || outBytes < 0) outBytes = 0;
    std::int64_t needed = 0;  // up to two bytes per unit: past int for huge counts
    int written = 0;
    bool full = false;
    for (int i = 0; i < unitCount; ++i) {
        unsigned code;
        int length = m_intfunUNI2SJ(units[i], &code);
        if (!full && length <= outBytes - written) {
            if (length == 1) {
                out[written] = static_cast<char>(code);
            } else {
                char high = static_cast<char>(code >> 8);
                char low = static_cast<char>(code & 0xFF);
                // A nonzero flag swaps the pair: 0x82A0 is stored as A0 82 instead of 82 A0.
                out[written] = byteOrderFlag ? low : high;
                out[written + 1] = byteOrderFlag ? high : low;
            }
            written += length;
        } else {
            full = true;  // nothing after a code that did not fit, so no half character appears
        }
        needed += length;
    }
    if (written < outBytes) out[written] = 0;
    // A pure size query also counts the terminator, so one ASCII unit gives 2.
    if (outBytes == 0) ++needed;
    return needed > INT_MAX ? INT_MAX : static_cast<int>(needed);
}

}  // namespace rpt::text
