// Shift-JIS to UTF-16 through the runtime's own JIS X 0208 tables.
#pragma once

#include <cstdint>

namespace rpt::text {

// 1 for the lead bytes 0x81-0x9F and 0xE0-0xFF, else 0. Every Shift-JIS walk uses this test.
int g_intfunIsDBCSLeadByte(unsigned char byte);

// One Shift-JIS code (a single byte, or lead * 256 + trail) to its UTF-16 unit. Codes without a
// character give U+0020; every code of the user-defined area (lead 0xF0-0xF9) gives U+E000.
// Always returns 1.
int m_intfunSJ2UNI(unsigned int code, char16_t* unit);

// Converts byteCount Shift-JIS bytes into at most outUnits units and returns the number of units the
// whole text needs (that number plus one when outUnits is 0: a size query). A terminating 0 unit is
// written after the units when there is room for it. A lead byte that is the last byte of the
// count is taken with a zero trail byte. The code page and flags are ignored.
int g_intfunMultiByteToWideChar(unsigned int codePage, unsigned long flags, const char* sjis, int byteCount,
                                char16_t* out, int outUnits);

// The unit one Shift-JIS character (1 or 2 bytes) shows as. The conversion above gives a blank for
// code page 932's extensions (NEC row 13, the IBM extensions), yet PDF text shows them from their
// bytes: such a code gives its character, so measuring and embedded-face drawing agree with what
// the bytes show. Codes without a character stay blanks.
char16_t sjisShownUnit(const char* sjis, int bytes);

}  // namespace rpt::text
