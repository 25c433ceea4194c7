// A gaiji file for printing tests: one 24-pixel glyph for F040 whose left half is set, so that a
// drawn picture shows ink at its left edge and white at its right.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/bytes.h"

inline constexpr int kHalfSetGlyphSize = 24;

inline void writeHalfSetGaijiFile(const std::string& file) {
    std::vector<std::uint8_t> bytes(6 + 2);
    rpt::storeLE<std::int16_t>(bytes.data() + 2, 1);
    rpt::storeLE<std::uint16_t>(bytes.data() + 4, kHalfSetGlyphSize);
    rpt::storeLE<std::uint16_t>(bytes.data() + 6, 0xF040);
    for (int r = 0; r < kHalfSetGlyphSize; ++r) bytes.insert(bytes.end(), {0x00, 0x0F, 0xFF, 0xFF});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
