// ASCII base-85 encoding as PDF's ASCII85Decode filter reads it.
#pragma once

#include <cstddef>

namespace rpt::pdf {

// Output room the encoder may need for `length` input bytes, including "~>" and the zero byte.
std::size_t ascii85Capacity(std::size_t length);

// Encodes `length` bytes into `output` (at least ascii85Capacity(length) bytes): groups of four
// bytes, an all-zero full group as "z", a short last group as its first k + 1 digits, then "~>"
// and a zero byte. No leading "<~", no line breaks. Returns the characters written, without the
// zero byte.
std::size_t binToAscii85(std::size_t length, const unsigned char* input, unsigned char* output);

}  // namespace rpt::pdf
