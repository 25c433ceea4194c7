// Text layout of the runtime: measuring and breaking Shift-JIS text (line-start and line-end
// rules, English word wrap), placing lines and characters in a text object's box, and the drawers
// of static texts and data fields of both record generations.
//
// Widths that the line breaking compares are "scaled units": thousandths of a text unit (1/23040
// inch). Positions handed between the layout steps are device pixels x 1000.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/records.h"
#include "report/job.h"

namespace rpt::report {

inline constexpr int kMaxLines = 1000;        // entries of a line table
inline constexpr int kMaxLineBytes = 257;     // bytes of one line that are placed
inline constexpr int kReverseMax = 512;       // longest text textNReverse turns round
inline constexpr int kMeasureWhole = 999;     // GetFontSize mode: one device call for the run

// ---- Character tests ---------------------------------------------------------------------------

// 1 when the byte at pos begins a double-byte character, counting pairs from the start.
int CheckLeadByte(const char* text, int pos);
// 1 when the byte at pos belongs to an English word.
int WordCheck(const char* text, int pos);
// The break position moved back to the start of the word it falls in (a line keeps two bytes).
int EngWordLap(const char* text, int pos);
int checkAnkCount(const char* text, int bytes);
int checkAnkKanjiKubun(const char* text);
int GetSpace25(const char* text, int bytes);
// Vertical class of a double-byte character: 2 upper-right punctuation, 3 long dash, 1 turned, 0.
int checkVerticalChar(const char* pair);
int IsSjisGaiji(const char* ch);
// Underline and strike-out kinds 0 to 7: pen style and width (0.01 mm); -1 above 7.
int GetUnderLineInfo(int kind, int* width, int* style);
// Whether an angle in degrees turns characters on their side.
bool isTurnedAngle(int angle);
inline bool isHorizontal(int direction) { return direction == 0 || direction == 2; }

// ---- Measuring and breaking ----------------------------------------------------------------------

// The run's extent in text units in the job's current font.
int GetFontSize(RuntimeJob& job, const char* text, int bytes, std::int32_t* width, std::int32_t* height, int mode);
// The run's advance in scaled units (heights summed with the height flag).
std::int64_t GetTextPixels(RuntimeJob& job, const char* text, int bytes, bool heightFlag, int mode);

// Options that tell the two record generations apart in the shared line breaking.
struct BreakRules {
    bool strict = false;      // a character that reaches the length exactly goes to the next line
    bool lfBreaks = true;     // a lone LF is a line break (first generation only)
};

// Bytes from the start of the text that fit `available` scaled units with `spacing` between
// neighbouring characters; at least one character unless the text starts with NUL, CR or LF.
int GetByteByWidth(RuntimeJob& job, const char* text, std::int64_t available, std::int64_t spacing, bool heightFlag,
                   int mode, const BreakRules& rules = {});
// The break moved forward by one character as the line-start and line-end lists ask.
int KinsokuShori(const DrawState& params, const char* text, int pos);
int GetOneLineByte(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                   std::int64_t spacing, int direction, int angle, bool wordWrap, bool kinsoku, int mode,
                   const char* text, const BreakRules& rules = {});
// Fills `table` (kMaxLines entries) with the byte count of each line; returns the line count.
int GetLineBytes(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                 std::int64_t spacing, std::int64_t indent, int direction, int angle, bool wordWrap, bool kinsoku,
                 int mode, const char* text, int* table, const BreakRules& rules = {});
int GetLineBytes2(RuntimeJob& job, const DrawState& params, std::int64_t horizontal, std::int64_t vertical,
                  std::int64_t spacing, std::int64_t indent, const model::Text2Record& record, bool wordWrap,
                  bool kinsoku, int mode, const char* text, int* table);

// The first `bytes` bytes with their characters in reverse order (empty above 512 bytes).
std::string textNReverse(const char* text, int bytes);
// Shifts (scaled units) that turn a character of w x h text units about its centre.
int GetMarginByFontAngle(int angle, int flag, std::int32_t w, std::int32_t h, std::int64_t* xShift,
                         std::int64_t* yShift);
// Displacement of (a, b) turned by the angle about the origin, y downward.
void g_subRotateFont(double a, double b, int angle, std::int64_t* dx, std::int64_t* dy);

// Cuts a text where the layout must stop: at its first NUL, before a final lone lead byte and
// before a final CR (whose partner byte would lie beyond the text).
void terminateText(std::string& text);

// ---- Fonts of text records -------------------------------------------------------------------------

// Selects the device font of a text record (both generations share the prefix read here); the
// device's result is kept in job.fontResult. `vertical` is 1 for the two vertical designer faces.
int SetFont(RuntimeJob& job, const model::TextRecord& record, int unit, int zoom, int* vertical);
inline int SetFont2(RuntimeJob& job, const model::Text2Record& record, int unit, int zoom, int* vertical) {
    return SetFont(job, reinterpret_cast<const model::TextRecord&>(record), unit, zoom, vertical);
}
// The face of a font number ("" when the table has no such entry).
std::string fontFace(const RuntimeJob& job, int fontNumber);
bool fontIsTrueType(const RuntimeJob& job, int fontNumber);

// ---- Layout ----------------------------------------------------------------------------------------

// The text bytes of a record chain of `kind` starting at `index` of the current slot, as many as
// its first record's length says and its records hold.
std::string chainBytes(const RuntimeJob& job, int kind, std::int32_t index);
// Text of a record chain of `kind` starting at `index` of the current slot, NUL-free and cut by
// terminateText; CR and LF dropped when `dropBreaks`.
std::string chainText(const RuntimeJob& job, int kind, std::int32_t index, bool dropBreaks);
// The part after the first TAB (up to the next TAB) of a data field's definition; `found` tells
// whether there was a TAB.
std::string secondTabItem(const std::string& text, bool* found);
// A field value's Shift-JIS text from its value records (empty when it has none).
std::string fieldValueText(const std::vector<FieldDataRecord>& values, std::int32_t index, bool dropBreaks);

// How a layout call was asked for: the face flags of the current font and the line alignment.
struct TextCall {
    bool atFace = false;        // the face begins with "@"
    bool verticalFace = false;  // one of the two vertical designer faces
    int alignment = 0;
};

// First-generation layout: splits, places and draws the text in the record's box.
int DrawMultiLine(RuntimeJob& job, const DrawState& params, const model::TextRecord& record, int trueType,
                  const char* text, const TextCall& call);
// Second-generation layout (any record generation's prefix, with the line feed mode byte).
int DrawMultiLine2(RuntimeJob& job, const DrawState& params, const model::Text2Record& record, int trueType,
                   const char* text, const TextCall& call);

// ---- Object drawers ------------------------------------------------------------------------------

int DrawStaticText(RuntimeJob& job, std::int32_t index);
int DrawData(RuntimeJob& job, std::int32_t index);
int DrawStaticText2(RuntimeJob& job, std::int32_t index);
int DrawData2(RuntimeJob& job, std::int32_t index);

// ---- Direct text ----------------------------------------------------------------------------------

// tbDrawText with a UTF-16 text (reached from tbDrawText in UTF-8 jobs; not exported).
int tbDrawTextW(int job, int x1, int y1, int x2, int y2, int spacing1, int spacing2, int align, int direction,
                int lines, int kinsoku, int wordWrap, const char16_t* text);

// ---- Output of characters ----------------------------------------------------------------------

// One character as the layout hands it to the device: position and size in device pixels.
struct PlacedChar {
    int x = 0, y = 0, width = 0, height = 0;
    std::string bytes;
};
// Watches the characters the layout draws (tests); an empty function stops watching.
void setPlacedCharObserver(std::function<void(const PlacedChar&)> observer);
// Draws one character through the device's text call and tells the observer.
int emitChar(RuntimeJob& job, int x, int y, int width, int height, const char* bytes, int count);

// Metrics of the writer's current font, all 0 when the writer has no text fonts.
struct PdfFontMetrics {
    int ascent = 0, descent = 0, internalLeading = 0, fontAscent = 0;
    int embedded = 0;
};
PdfFontMetrics currentPdfFontMetrics(RuntimeJob& job);

}  // namespace rpt::report
