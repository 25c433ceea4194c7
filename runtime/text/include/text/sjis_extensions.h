// The characters code page 932 adds to JIS X 0208: NEC row 13 (0x8740-0x879C), the NEC-selected
// IBM extensions (0xED40-0xEEFC) and the IBM extensions (0xFA40-0xFC4B). The runtime's conversion
// leaves them out (they convert to U+0020), but PDF text written as Shift-JIS bytes shows them
// through the 90ms-RKSJ CMaps, so text measurement needs to know which character each one is.
#pragma once

namespace rpt::text {

// The UTF-16 unit of a two-byte extension code (lead * 256 + trail), or 0 when the code is not one.
char16_t cp932ExtensionUnit(unsigned int code);

}  // namespace rpt::text
