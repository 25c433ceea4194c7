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

// Lets through only Backspace and the characters "0"-"9", "A"-"Z", "a"-"z", those only while the
// text is shorter than `limit` bytes (no limit when it is 0 or less); any other key becomes 0.
void FilterPasswordKey(const QString& text, std::int32_t limit, std::int16_t& key);

// Whether a password box may hold the text a paste would leave: letters and digits only, within
// `limit` bytes (no limit when it is 0 or less).
bool AcceptsPasswordText(const QString& resultingText, std::int32_t limit);
// Whether a byte-limited box may hold the text a paste would leave: every character has a CP932
// form, within `limit` bytes (no limit when it is 0 or less).
bool AcceptsLimitedText(const QString& resultingText, std::int32_t limit);

}  // namespace rpt::designer
