// The generated Shift-JIS table (sjis_tables.cpp) and the reverse lookup built from it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rpt::text::tables {

inline constexpr std::size_t kDoubleByteLeadCount = 39;
inline constexpr unsigned kTrailFirst = 0x40;
inline constexpr unsigned kTrailLast = 0xFC;
inline constexpr std::size_t kTrailCount = kTrailLast - kTrailFirst + 1;

// Lead bytes of the JIS X 0208 rows, ascending, and per lead the unit of each trail byte
// kTrailFirst..kTrailLast (0: no character).
extern const std::uint8_t kDoubleByteLeads[kDoubleByteLeadCount];
extern const char16_t kDoubleByteToUnicode[kDoubleByteLeadCount][kTrailCount];

// Index of a lead byte in kDoubleByteLeads, or -1.
int doubleByteLeadIndex(unsigned lead);

// The Shift-JIS code of every UTF-16 unit (0 where there is none; U+0000 maps to 0 too).
const std::uint16_t* unicodeToSjisTable();

}  // namespace rpt::text::tables
