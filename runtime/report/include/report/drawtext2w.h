// Layout of UTF-16 text in the box of a second-generation text record: line splitting on UTF-16
// units (paragraphs, fitting, line-start and line-end rules, English word wrap, indent), line
// order and single-line modes, division into equal cells, underline and strike-out; and the
// drawing of one line, character by character, on the PDF device.
//
// Units: record positions in twips; extents from the device layer in 1/16 twip ("extent units");
// lengths along a line in "layout units" (an extent times 1000); positions handed between the
// steps in 1/1000 device unit.
#pragma once

#include <cstdint>
#include <functional>

#include "model/records.h"
#include "report/job.h"

namespace rpt::report {

inline constexpr int kMaxLines16 = 1000;     // entries of a line table
inline constexpr int kMaxLineUnits16 = 257;  // units of one line that are drawn

// ---- Unit conversions of the layout (integer, in this order of operations) ----------------------

namespace units16 {
using i64 = std::int64_t;
inline i64 div(i64 a, i64 b) { return b == 0 ? 0 : a / b; }
// Twips to layout units.
inline i64 twipsToLayout(const DrawState& s, i64 t) { return div(div(t * 100000, s.unitY), s.resolutionY) * 23040; }
// Whole points to layout units.
inline i64 pointsToLayout(const DrawState& s, i64 p) { return div(div(p * 2000000, s.unitY), s.resolutionY) * 23040; }
// A size in 1/10 point to layout units, and half of it.
inline i64 sizeToLayout(const DrawState& s, i64 v) { return div(div(v * 200000, s.unitY), s.resolutionY) * 23040; }
inline i64 halfSizeToLayout(const DrawState& s, i64 v) { return div(div(v * 200000, s.unitY), s.resolutionY) * 11520; }
// Layout units to 1/1000 device unit.
inline i64 layoutToMilli(const DrawState& s, i64 l) { return l / 100 * s.resolutionX / 23040 * s.zoom; }
// A size in 1/10 point, or whole points, to 1/1000 device unit.
inline i64 sizeToMilli(const DrawState& s, i64 v) { return s.zoom * div(v * 200000, s.unitX) / 100; }
inline i64 pointsToMilli(const DrawState& s, i64 p) { return s.zoom * div(p * 2000000, s.unitX) / 100; }
// Record positions and extents (twips) to 1/1000 device unit.
inline i64 posXToMilli(const DrawState& s, i64 t) {
    return ((s.labelOffsetX + t) * s.zoom / 100 + s.offsetX - s.originX) * s.resolutionX / 1440 * 1000;
}
inline i64 posYToMilli(const DrawState& s, i64 t) {
    return ((s.labelOffsetY + t) * s.zoom / 100 + s.offsetY - s.originY) * s.resolutionX / 1440 * 1000;
}
inline i64 extentToMilli(const DrawState& s, i64 w) { return (s.zoom * w / 100 * s.resolutionX / 1440) * 1000; }
// A margin in 0.1 mm to device units, scaled by the zoom.
i64 marginToDevice(const DrawState& s, i64 m);
}  // namespace units16

// ---- Output characters -----------------------------------------------------------------------

// Units (1 or more) of the output character that begins at `index`: a surrogate pair, or a unit
// with the combining marks that follow it. Never reads past the text's terminating 0.
int getOutChars(const char16_t* text, int index);
// Output characters in the first `units` units.
int GetCharNum(const char16_t* text, int units);
// 1 when the unit is a combining mark that joins the unit before it.
int isCombiningMark16(char16_t unit);
// 1 when the unit is full-width (outside U+0001-U+007E and U+FF61-U+FF9F).
int isFullWidth16(char16_t unit);
// Vertical-writing class: 2 small punctuation, 3 horizontal bar, 1 brackets and bars, 0 other.
int checkVerticalCharW(char16_t unit);
// 1 for a private-use unit (U+E000-U+F8FF), drawn from the gaiji file.
int IsUnicodeGaiji(char16_t unit);
// 1 when the unit belongs to an English word (33-44, 46-127).
int WordCheckW(const char16_t* text, int index);
// The first `units` units with their output characters in reverse order.
std::u16string textNReverseW(const char16_t* text, int units);

// ---- Measuring and breaking ----------------------------------------------------------------------

// Whether a line of this record is measured by the heights of its characters.
bool measuresByHeight16(const model::Text2Record& record);
// Sums of the widths and heights (extent units) of `count` output characters.
int GetFontSize2W(RuntimeJob& job, const char16_t* text, int count, std::int64_t* width, std::int64_t* height);
// Length along the line of `units` units, in layout units.
std::int64_t GetTextPixels2W(RuntimeJob& job, const char16_t* text, int units, bool byHeight);
// Units that fit a line of `length` with `spacing` between characters (layout units).
int GetByteByWidth2W(RuntimeJob& job, const char16_t* text, std::int64_t length, std::int64_t spacing, bool byHeight);
// The break index moved by the line-start and line-end lists of the DrawState.
int KinsokuShoriW(const DrawState& state, const char16_t* text, int index);
// The break index moved back to the start of the English word it falls in.
int EngWordLapW(const char16_t* text, int index);
// Units of the line that begins at `text`.
int GetOneLineByte2W(RuntimeJob& job, const DrawState& state, std::int64_t horizontal, std::int64_t vertical,
                     std::int64_t spacing, const model::Text2Record& record, bool wordWrap, bool kinsoku,
                     const char16_t* text);
// Fills `table` (kMaxLines16 entries) with the unit count of each line; returns the line count.
int GetLineBytes2W(RuntimeJob& job, const DrawState& state, std::int64_t horizontal, std::int64_t vertical,
                   std::int64_t spacing, std::int64_t indent, const model::Text2Record& record, bool wordWrap,
                   bool kinsoku, const char16_t* text, int* table);

// ---- Layout and line drawing ---------------------------------------------------------------------

// Lays out and draws a zero-ended UTF-16 text in the record's box with the font the caller
// selected. `trueTypeFlag` is the font table's flag of the record's font. Returns 0.
int DrawMultiLine2W(RuntimeJob& job, DrawState& state, const model::Text2Record& record, int trueTypeFlag,
                    const char16_t* text, int align);

// The device rectangle a drawn line covers; `set` once a line with at least one unit was drawn.
struct LineRect16 {
    bool set = false;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Draws one line of `units` units starting at (x, y) (1/1000 device unit, margins included) in a
// line box of `width` by `height` layout units. 1 when the line lies outside the box and is not
// drawn, else 0; `rect` is written for a drawn line with at least one unit.
int DrawSingleLineText2W(RuntimeJob& job, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                         std::int64_t spacing, const model::Text2Record& record, bool wordWrap,
                         bool beginsParagraph, bool endsParagraph, int trueTypeFlag, DrawState& state,
                         LineRect16* rect, int units, const char16_t* line, int align);

// Placement corrections (extent units) of one output character on the PDF device: full-width
// class, vertical-face flag V, embedded flag E, vertical-writing class, angle, direction of the
// record, width W and height H of the character and Q (see the line drawer).
struct CharCorrection16 {
    std::int64_t dx = 0, dy = 0;
};
CharCorrection16 correctionFor16(bool fullWidth, bool verticalFace, bool embedded, int verticalClass, int angle,
                                 bool verticalText, std::int64_t w, std::int64_t h, std::int64_t q);

// One unit handed to the PDF writer (device units); tests watch them.
struct DrawnUnit16 {
    int x = 0, y = 0;
    char16_t unit = 0;
    bool gaijiImage = false;  // drawn as a picture from the gaiji file
    int width = 0, height = 0;  // picture size (gaiji pictures only)
};
// Watches the units the line drawer draws; an empty function stops watching.
void setDrawnUnitObserver16(std::function<void(const DrawnUnit16&)> observer);

}  // namespace rpt::report
