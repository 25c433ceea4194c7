// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks).
#pragma once

#include <cstddef>

namespace rpt::pdf {

// Encodes `length` bytes into `output`, which holds (length + 2) / 3 * 4 + 1 bytes; a zero byte
// follows the text. Returns the number of characters (a multiple of 4).
int g_intfunBinToBase64(int length, const unsigned char* input, char* output);

// Decodes the zero-terminated `text` into `output`, which holds at least strlen(text) / 4 * 3 + 2
// bytes. Decoding stops at the first "=" or at the end of the text; a last group of two or three
// characters gives one or two bytes, a lone last character none. Returns the number of bytes, or
// -1 when the text holds a character outside the alphabet.
int g_intfunBase64ToBin(const char* text, unsigned char* output);

}  // namespace rpt::pdf
