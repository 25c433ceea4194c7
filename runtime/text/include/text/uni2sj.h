// UTF-16 to Shift-JIS through the runtime's own tables.
#pragma once

namespace rpt::text {

// One UTF-16 unit to its Shift-JIS code; returns the code's byte count (1 or 2). Units without a
// code give the single blank 0x20. U+00A5 and U+203E give 0x5C and 0x7E; the private-use units
// U+E000-U+E757 give the user-defined codes 0xF040-0xF9FC in order.
int m_intfunUNI2SJ(char16_t unit, unsigned int* code);

// Converts unitCount units into at most outBytes bytes and returns the number of bytes the whole
// text needs (that number plus one when outBytes is 0: a size query). Two-byte codes are written high
// byte first, low byte first when byteOrderFlag is non-zero. A code that does not fit whole is not
// written, nor is anything after it; a terminating zero byte follows the written bytes when there is
// room. The code page, flags and the two default-character arguments are ignored.
int g_intfunWideCharToMultiByte(unsigned int codePage, unsigned long flags, const char16_t* units, int unitCount,
                                char* out, int outBytes, const char* defaultChar, int* usedDefault,
                                int byteOrderFlag);

}  // namespace rpt::text
