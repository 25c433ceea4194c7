// Reads the text of an RTF document, the subset that the designer and the engine exchange: groups,
// "\ucN", "\uN" with its fallback characters, "\'hh" bytes of code page 932, "\par" and "\line"
// (CR LF), "\tab", the escaped "\\", "\{" and "\}", and plain characters. Destinations that hold
// no text (font and colour tables, style sheets, pictures, "\*" groups) are skipped; other control
// words are passed over. Input is read to its end; nothing is read or written beyond it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rpt::rtfconv {

// The deepest group nesting accepted.
inline constexpr int kMaxGroupDepth = 256;

// The UTF-16 text, or nullopt for malformed input: unbalanced braces, a "\u" value outside
// -32768..65535, a "\'" without two hex digits, bytes that are no CP932 character, a backslash
// at the end, nesting beyond kMaxGroupDepth, or a text longer than maxUnits.
std::optional<std::u16string> readRtfText(std::string_view rtf, std::size_t maxUnits);

}  // namespace rpt::rtfconv
