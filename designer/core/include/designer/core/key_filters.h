// Key filters of text boxes. A key code of 8 is Backspace; a double-byte character of code page 932
// arrives as a negative code; a filter refuses a key by setting it to 0.
#pragma once

#include <cstdint>

#include <QString>

namespace rpt::designer {

// Whether a key may reach a numeric text box holding `text` with a length limit in characters.
bool IsNumericKey(const QString& text, std::int16_t key, std::int32_t limit);

// Refuses a typed key that would make the text longer than `limit` bytes of code page 932
// (no limit when it is 0 or less); Backspace always passes.
void LimitKeyLength(const QString& text, std::int32_t limit, std::int16_t& key);

}  // namespace rpt::designer
