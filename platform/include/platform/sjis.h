// Conversions between the Shift-JIS bytes of the engine (code page 932 rules, ASCII unchanged)
// and UTF-8, for the platform services that talk to Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace rpt::platform {

// Shift-JIS lead bytes (code page 932): the byte after one belongs to the same character.
constexpr bool isSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// nullopt when the input holds a sequence that has no counterpart.
RPT_PLATFORM_API std::optional<std::string> sjisToUtf8(std::string_view sjis);
RPT_PLATFORM_API std::optional<std::string> utf8ToSjis(std::string_view utf8);

// Code page 932 read one character at a time, for drawing: each character becomes one UTF-16
// unit, and a code without a character becomes kNoCharacter so that the rest still converts.
// A lead byte at the end stands alone. User codes F040-F9FC map to U+E000-U+E757.
inline constexpr char16_t kNoCharacter = 0xFFFF;
RPT_PLATFORM_API std::u16string sjisToUtf16PerCharacter(std::string_view sjis);
// UTF-16 written in code page 932 one character at a time, as the system's conversion writes it:
// a character without a code, or an unpaired surrogate, becomes "?".
RPT_PLATFORM_API std::string utf16ToSjisPerCharacter(std::u16string_view utf16);

}  // namespace rpt::platform
