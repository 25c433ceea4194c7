// Pieces shared by the two generations of text layout: the record's working quantities, the
// multi-line walk and the placement of the characters of one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/drawtext.h"

namespace rpt::report::layout {

using i64 = std::int64_t;

// Scaled units to device pixels x 1000: ((v / 100) x dpi / 23040) x zoom.
inline i64 scaledToPx(i64 v, i64 dpi, i64 zoom) { return ((v / 100) * dpi / 23040) * zoom; }

// The inner length of a text box, in layout units: its edges mapped to device units (low, high),
// less the margin (device units) on both sides, never below 0. Text starts one margin inside the
// box and must end one margin before its far edge. Layout units map to 1/1000 device unit as
// v / 100 * dpi / 23040 * zoom; this is the inverse, cut toward zero so text never grows past it.
constexpr i64 innerLayoutLength(i64 low, i64 high, i64 margin, i64 dpi, i64 zoom) {
    const i64 inner = high - low - 2 * margin;
    if (inner <= 0 || dpi <= 0 || zoom <= 0) return 0;
    return inner * 1000 * 2304000 / (dpi * zoom);
}
// The same length in 1/1000 device unit.
constexpr i64 innerMilli(i64 low, i64 high, i64 margin) {
    const i64 inner = high - low - 2 * margin;
    return inner > 0 ? inner * 1000 : 0;
}
static_assert(innerLayoutLength(0, 10, 1, 144, 100) / 100 * 144 / 23040 * 100 == 8000);

// The line box a drawn line covers, in device pixels.
struct LineBox {
    bool set = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One line handed from the multi-line walk to a line drawer.
struct LineRequest {
    i64 x = 0, y = 0;           // line start, device pixels x 1000
    i64 width = 0, height = 0;  // box lengths, scaled units
    i64 spacing = 0;            // character spacing, scaled units
    bool paragraphStart = false, lastLine = false;
    const char* text = nullptr;  // the line's first byte within the whole remaining text
    int bytes = 0;
};

// One character of a placed line.
struct PlacedCell {
    std::size_t offset = 0;
    int length = 1;
    std::int32_t width = 0, height = 0;  // text units
    i64 x = 0, y = 0;                    // device pixels x 1000, before any turning or correction
};

struct PlacedLine {
    std::string bytes;  // the line as drawn (trimmed, reversed)
    std::vector<PlacedCell> cells;
    bool heightFlag = false;
};

// Steps shared by both line drawers: cut, alignment, trimming, reversal, spacing and the
// position of every character along the line.
PlacedLine placeLine(RuntimeJob& job, const DrawState& params, const model::TextRecord& record,
                     const LineRequest& line, bool wordWrap, int alignment);
// The box of a placed line (unset when it has no characters).
LineBox lineBoxOf(const PlacedLine& placed, const DrawState& params);

// Draws one line; returns the line's box (unset when nothing was drawn).
using LineDrawer = LineBox (*)(RuntimeJob& job, const DrawState& params, const model::TextRecord& record,
                               int trueType, const LineRequest& line, const TextCall& call);

struct Generation {
    bool second = false;
    LineDrawer drawLine = nullptr;
};

// The multi-line walk of both generations.
int layoutText(RuntimeJob& job, const DrawState& params, const model::TextRecord& record, int trueType,
               const char* text, const TextCall& call, const Generation& generation);

// The path-text pen and switch of a record: characters drawn as filled and stroked paths.
bool pathText(const DrawState& params, const model::TextRecord& record, int trueType);
void createPathPen(RuntimeJob& job, const DrawState& params, const model::TextRecord& record);

// Record chains and value chains of the current slot.
const model::u8* recordBytes(const RuntimeJob& job, int kind, std::int32_t index);
// How many bytes the chain of the record at index holds from its text start onward.
std::size_t chainCapacity(const RuntimeJob& job, int kind, std::int32_t index);

}  // namespace rpt::report::layout

namespace rpt::report {

// Background mode, text colour, background colour and fill of a text object.
void setTextObjectColours(RuntimeJob& job, const DrawState& params, const model::TextRecord& record,
                          model::i32 textColour);
// The face flags of a record's font with the alignment to lay out with.
TextCall textCallFor(const RuntimeJob& job, int fontNumber, int alignment);

}  // namespace rpt::report
