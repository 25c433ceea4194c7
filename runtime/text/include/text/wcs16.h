// Zero-terminated strings of 16-bit units.
#pragma once

namespace rpt::text {

int WCSLEN16(const char16_t* s);
// Copies src with its terminator; returns the units copied (without the terminator).
int WCSCPY16(char16_t* dst, const char16_t* src);
// Copies at most n units, stopping at a 0 unit, and always terminates (dst holds n + 1 units);
// n of 0 or less gives an empty dst. Returns the units copied.
int WCSNCPY16(char16_t* dst, const char16_t* src, int n);
// Appends src to dst; returns the new length.
int WCSCAT16(char16_t* dst, const char16_t* src);
void WCSCLEAR16(char16_t* s);
// Equality only: 0 when both have the same length and units, else 1.
int WCSCMP16(const char16_t* a, const char16_t* b);
// Prefix comparison: 0 when a is empty; 1 when b is empty; else units compared from the first
// (at least one): a difference gives 1, the end of a gives 0, the end of b first gives 1, n equal
// units give 0.
int WCSNCMP16(const char16_t* a, const char16_t* b, int n);
// Converts a zero-terminated Shift-JIS text to UTF-16 into dst (room for strlen(text) + 1 units);
// returns the units copied.
int WSJCPY(char16_t* dst, const char* text);
// Compares units with a zero-terminated Shift-JIS text converted the same way: 0 equal, 1 different.
int WSJCMP(const char16_t* units, const char* text);

}  // namespace rpt::text
