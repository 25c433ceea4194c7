// Lookups over the generated table: the lead-byte index and the reverse (UTF-16 to Shift-JIS) table.
#include <array>

#include "sjis_tables.h"

namespace rpt::text::tables {

namespace {

constexpr unsigned kUserAreaFirstLead = 0xF0;
constexpr unsigned kUserAreaLeads = 10;
constexpr unsigned kUserAreaCodesPerLead = 188;
constexpr char16_t kPrivateUseFirst = 0xE000;

using ReverseTable = std::array<std::uint16_t, 0x10000>;

// Built once from the forward table, so the two directions cannot disagree. Single bytes go in
// first: U+005C, which 0x815F also decodes to, stays the single byte 0x5C.
ReverseTable buildReverse() {
    ReverseTable table{};
    for (unsigned byte = 0; byte < 0x80; ++byte) table[byte] = static_cast<std::uint16_t>(byte);
    for (unsigned byte = 0xA1; byte <= 0xDF; ++byte) table[0xFF61 + (byte - 0xA1)] = static_cast<std::uint16_t>(byte);
    for (std::size_t lead = 0; lead < kDoubleByteLeadCount; ++lead) {
        for (std::size_t trail = 0; trail < kTrailCount; ++trail) {
            char16_t unit = kDoubleByteToUnicode[lead][trail];
            if (unit != 0 && table[unit] == 0)
                table[unit] = static_cast<std::uint16_t>(kDoubleByteLeads[lead] << 8 | (kTrailFirst + trail));
        }
    }
    table[0x00A5] = 0x5C;  // yen sign: the JIS X 0201 reading of 0x5C
    table[0x203E] = 0x7E;  // overline: the JIS X 0201 reading of 0x7E
    // Private use onto the user-defined area: 188 codes per lead, trail 0x40-0x7E then 0x80-0xFC.
    for (unsigned n = 0; n < kUserAreaLeads * kUserAreaCodesPerLead; ++n) {
        unsigned t = n % kUserAreaCodesPerLead;
        unsigned trail = 0x40 + t + (t >= 63 ? 1 : 0);
        table[kPrivateUseFirst + n] = static_cast<std::uint16_t>((kUserAreaFirstLead + n / kUserAreaCodesPerLead) << 8 | trail);
    }
    return table;
}

}  // namespace

int doubleByteLeadIndex(unsigned lead) {
    if (lead >= 0x81 && lead <= 0x84) return static_cast<int>(lead - 0x81);
    if (lead >= 0x88 && lead <= 0x9F) return static_cast<int>(lead - 0x88 + 4);
    if (lead >= 0xE0 && lead <= 0xEA) return static_cast<int>(lead - 0xE0 + 28);
    return -1;
}

const std::uint16_t* unicodeToSjisTable() {
    static const ReverseTable table = buildReverse();
    return table.data();
}

}  // namespace rpt::text::tables
