// Right-to-left field values in display order: the designer draws UTF-16 values left to right
// character by character, so the letters of each Arabic-script word are turned round beforehand
// while numbers inside them keep their digit order.
#pragma once

#include <string>
#include <string_view>

namespace rpt::engine::text {

// True for the units of the Arabic-script blocks U+0600 to U+08FF.
constexpr bool isRtlUnit(char16_t c) { return c >= 0x0600 && c <= 0x08FF; }

// A run of right-to-left letters and digits in display order: the letters reversed, each stretch
// of digits kept in its own order and moved as one block.
std::u16string ReverseRtlRunW(std::u16string_view run);

// The value (up to its first NUL) in display order. 0 when it holds no right-to-left unit (`out`
// is left alone and the value is drawn as it is), 1 with the reordered text in `out`, -1 when no
// memory is available for it. Runs of right-to-left letters and digits end at any other character
// (a blank, a sign, a Latin letter), so the words of a phrase keep their order; a run without a
// right-to-left letter, a number standing alone, is kept as it is.
int ReorderRtlTextW(std::u16string_view value, std::u16string& out);

}  // namespace rpt::engine::text
