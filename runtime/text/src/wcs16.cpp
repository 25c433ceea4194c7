// Zero-terminated strings of 16-bit units.
#include "text/wcs16.h"

#include <cstring>
#include <string>

#include "text/sj2uni.h"

namespace rpt::text {

namespace {
// Measures, copies, joins and compares zero-terminated 16-bit strings, and copies or compares them
// against Shift-JIS text. That text is first decoded into a temporary, where one unit per byte
// plus a terminator is enough, and then takes the same path as the rest. Destination buffers
// belong to the caller, who must make them large enough. Comparisons give 0 or 1 and no ordering.
std::u16string sjisToUnits(const char* text) {
    int length = static_cast<int>(std::strlen(text));
    std::u16string units(static_cast<std::size_t>(length) + 1, u'\0');
    g_intfunMultiByteToWideChar(0, 0, text, length, units.data(), length + 1);
    units.resize(std::char_traits<char16_t>::length(units.c_str()));
    return units;
}
}  // namespace

int WCSLEN16(const char16_t* s) {
    int n = 0;
    while (s[n] != 0) ++n;
    return n;
}

int WCSCPY16(char16_t* dst, const char16_t* src) {
    int n = 0;
    for (; src[n] != 0; ++n) dst[n] = src[n];
    dst[n] = 0;
    return n;
}

// Needs room for n + 1 units, because the terminator is added even after n copied ones.
int WCSNCPY16(char16_t* dst, const char16_t* src, int n) {
    int copied = 0;
    for (; copied < n && src[copied] != 0; ++copied) dst[copied] = src[copied];
    dst[copied] = 0;
    return copied;
}

int WCSCAT16(char16_t* dst, const char16_t* src) {
    int length = WCSLEN16(dst);
    return length + WCSCPY16(dst + length, src);
}

void WCSCLEAR16(char16_t* s) { s[0] = 0; }

int WCSCMP16(const char16_t* a, const char16_t* b) {
    int i = 0;
    for (; a[i] != 0 && a[i] == b[i]; ++i) {
    }
    return a[i] == b[i] ? 0 : 1;
}

int WCSNCMP16(const char16_t* a, const char16_t* b, int n) {
    if (a[0] == 0) return 0;
    if (b[0] == 0) return 1;
    for (int i = 0;; ++i) {
        // Reaching the end of a first counts as a match, so a may be a prefix: "AB" against "ABC"
        // gives 0, the reverse with n = 3 gives 1.
        if (a[i] == 0) return 0;
        if (b[i] == 0) return 1;
        if (a[i] != b[i]) return 1;
        if (i + 1 >= n) return 0;
    }
}

int WSJCPY(char16_t* dst, const char* text) {
    std::u16string units = sjisToUnits(text);
    return WCSCPY16(dst, units.c_str());
}

int WSJCMP(const char16_t* units, const char* text) {
    return WCSCMP16(units, sjisToUnits(text).c_str());
}

}  // namespace rpt::text
