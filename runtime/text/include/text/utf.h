// UTF-8 and UTF-16 conversions.
#pragma once

#include <string>

namespace rpt::text {

// Byte length of the UTF-8 sequence that the lead byte at p starts: 1 below 0x80, 2 for 0xC2-0xDF,
// 3 for 0xE0-0xEF, 4 for 0xF0-0xF7, 5 for 0xF8-0xFB, 6 for 0xFC-0xFD, 1 for any other byte.
int g_intfunGetUtf8Len(const char* p);

// One UTF-16 unit to UTF-8 in out (room for 4 bytes); returns the number of bytes written.
// A high surrogate is held (per thread) and writes nothing; a low surrogate is combined with the
// held value (0 when none was seen) into a four-byte sequence.
int u16tou8(char16_t unit, char* out);

// Appends the UTF-8 form of count units to out (0 units add nothing; a surrogate pair split by the
// loop is joined through the held high surrogate) and returns out's length.
int Utf16toUtf8(int count, const char16_t* units, std::string& out);

// Converts a zero-terminated UTF-8 text to UTF-16 units in out, which must hold strlen(utf8) + 1
// units, and terminates it with a 0 unit. Returns 0, or -1 when it stopped at an invalid sequence
// (out then holds what was converted before it).
int Utf8toUtf16(const char* utf8, char16_t* out);

// Convenience forms over whole strings.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& units);

}  // namespace rpt::text
