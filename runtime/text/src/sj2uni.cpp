// Shift-JIS to UTF-16.
#include "text/sj2uni.h"

#include <climits>

#include "sjis_tables.h"
#include "text/sjis_extensions.h"

namespace rpt::text {

namespace {
// Decodes Shift-JIS to UTF-16, one unit per character. The string conversion splits the bytes into
// one- and two-byte codes by the lead-byte test and decodes each on its own; a code without a
// mapping becomes a blank. The shown-unit lookup runs one character through that conversion and
// asks the extension table only when a two-byte input came out blank.
constexpr char16_t kBlank = 0x0020;
constexpr char16_t kUserAreaUnit = 0xE000;
}  // namespace

int g_intfunIsDBCSLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0 ? 1 : 0;
}

int m_intfunSJ2UNI(unsigned int code, char16_t* unit) {
    char16_t result = kBlank;
    if (code <= 0x7F) {
        result = static_cast<char16_t>(code);
    } else if (code <= 0xDF) {
        // Half-width katakana lie in the same order in both codes: 0xB1 gives 0xFF61 + 0x10 =
        // 0xFF71.
        if (code >= 0xA1) result = static_cast<char16_t>(0xFF61 + (code - 0xA1));
    } else if (code <= 0xFFFF) {
        unsigned lead = code >> 8;
        unsigned trail = code & 0xFF;
        if (lead >= 0xF0 && lead <= 0xF9) {
            // The trail byte is ignored, so these codes all share one unit and cannot be told
            // apart afterwards.
            result = kUserAreaUnit;
        } else if (int index = tables::doubleByteLeadIndex(lead); index >= 0 && trail >= tables::kTrailFirst &&
                                                                 trail <= tables::kTrailLast) {
            char16_t mapped = tables::kDoubleByteToUnicode[index][trail - tables::kTrailFirst];
            if (mapped != 0) result = mapped;
        }
    }
    if (unit) *unit = result;
    return 1;
}

int g_intfunMultiByteToWideChar(unsigned int, unsigned long, const char* sjis, int byteCount, char16_t* out,
                                int outUnits) {
    if (!sjis || byteCount < 0) byteCount = 0;
    if (!out || outUnits < 0) outUnits = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sjis);
    int produced = 0;
    for (int i = 0; i < byteCount;) {
        unsigned code = bytes[i++];
        if (g_intfunIsDBCSLeadByte(static_cast<unsigned char>(code))) {
            // A lead byte cut off by the count pairs with a zero trail, as it would with the terminator.
            unsigned trail = i < byteCount ? bytes[i++] : 0;
            code = code << 8 | trail;
        }
        char16_t unit;
        m_intfunSJ2UNI(code, &unit);
        if (produced < outUnits) out[produced] = unit;
        ++produced;
    }
    // An output filled exactly gets no terminator.
    if (produced < outUnits) out[produced] = 0;
    // With no output room the result is the size to allocate, terminator included; otherwise it
    // leaves the terminator out and may exceed outUnits.
    return outUnits == 0 && produced < INT_MAX ? produced + 1 : produced;
}

char16_t sjisShownUnit(const char* sjis, int bytes) {
    char16_t unit[3] = {};
    if (g_intfunMultiByteToWideChar(932, 0, sjis, bytes, unit, 2) < 1) return kBlank;
    if (unit[0] == kBlank && bytes == 2) {
        const unsigned code = static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]);
        if (const char16_t shown = cp932ExtensionUnit(code)) return shown;
    }
    return unit[0];
}

}  // namespace rpt::text
