// A metrics file of fixed pitch for printing tests: every style 8000 units for a half-width and
// 16000 for a full-width character, cells 16000 high, double-byte.
#pragma once

#include <fstream>
#include <string>

#include "model/fontinfo.h"

inline void writeFixedMetrics(const std::string& file) {
    rpt::model::FontInfoHeader h{};
    h.cellHeight = 16000;
    for (auto& style : h.advance) {
        style[0] = 8000;
        style[1] = 16000;
    }
    h.doubleByte = 1;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&h), sizeof h);
}
