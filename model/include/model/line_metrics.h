// Where a line's baseline lies in its cell: the engine's drawing and the runtime's PDF both put it
// em x ascent / (ascent + descent) below the line's top, so that a text sits at the same height on
// screen and on paper. Ascent and descent are the face's hhea values, or its OS/2 Windows values
// where the hhea ones are empty.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace rpt::model {

struct LineMetrics {
    long ascent = 0, descent = 0;  // font units, both at least 0

    // The part of the em above the baseline; 1 for a face that gives no usable values.
    double ascentShare() const { return ascent > 0 && ascent + descent > 0 ? double(ascent) / double(ascent + descent) : 1.0; }
};

// hhea's ascender and descender (the descender below zero, as the table stores it) and OS/2's
// usWinAscent and usWinDescent.
inline LineMetrics lineMetricsOf(std::int16_t hheaAscender, std::int16_t hheaDescender, std::uint16_t winAscent,
                                 std::uint16_t winDescent) {
    if (hheaAscender > 0 || hheaDescender != 0) return {hheaAscender > 0 ? hheaAscender : 0, std::labs(hheaDescender)};
    return {winAscent, winDescent};
}

}  // namespace rpt::model
