// Charts drawn by the engine: the chart kinds, the five text lists that describe a chart, the
// parsed chart record, and the two entry points that draw a chart and store a chart field's data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/context.h"

namespace rpt::engine::chart {

// The chart kinds (`GraphType`); any other value is refused.
enum GraphType : i32 {
    kHBar = 1,
    kVBar = 2,
    kPie = 3,
    kRadar = 4,
    kArea = 5,
    kScatter = 6,
    kLine = 7,
    kHBar3D = 8,
    kVBar3D = 9,
    kPie3D = 10,
};
inline bool isGraphType(i32 kind) { return kind >= kHBar && kind <= kPie3D; }
inline bool isRoundKind(i32 kind) { return kind == kPie || kind == kRadar || kind == kPie3D; }

// Results of the entry points.
inline constexpr int kGraphOk = 0;
inline constexpr int kGraphBadArgs = -2;
inline constexpr int kGraphNoMemory = -4;
inline constexpr int kGraphCannotDraw = -67;
inline constexpr int kGraphNoField = -70;

// Bounds of outside input: every list and a stored data list at most this long; a chart of more
// value cells than kMaxGraphCells is refused as too large to allocate.
inline constexpr std::size_t kMaxGraphListBytes = 32768;
inline constexpr std::int64_t kMaxGraphCells = 100000;

inline constexpr int kGraphNameLimit = 30;  // names, unit texts: bytes copied before a character ends
inline constexpr int kGraphNameBytes = 32;  // their buffers: the limit, a possible trail byte, the zero
inline constexpr int kGraphFaceLimit = 32;
inline constexpr int kGraphFaceBytes = 34;
inline constexpr int kFillTableSize = 11;

// ---- The list splitters ------------------------------------------------------------------------
// Items are separated by a comma or a TAB; the second byte of a double-byte character never
// separates. Items are numbered from 1.

// 0 for a missing or empty string, else one more than the number of separators.
int countStr(const char* s);
// Modes of pickUpNum: what an empty item gives.
inline constexpr int kNumZero = 1;      // 0
inline constexpr int kNumMissing = 2;   // -1 (colours: not given)
// Item `item` read as a signed decimal integer (blanks skipped, a sign, digits up to the first other
// byte; held to the 32-bit range).
i32 pickUpNum(const char* s, int item, int mode);
// Item `item` copied into buffer and terminated; its length. Copying stops once `limit` bytes are
// copied; a double-byte character is copied whole, so buffer needs limit + 2 bytes.
int pickUpStr(const char* s, int item, char* buffer, int limit);
// Hundredths of a millimetre to twips: value x percent / 100 x 1440 / 2540, each step truncating.
i32 mmToTwips(i32 value, i32 percent);

// ---- The parsed chart ----------------------------------------------------------------------------

struct GraphSeries {
    char name[kGraphNameBytes] = {};
    std::vector<i32> values;  // one per item; one when the chart has no items
    i32 color = 0, background = 0, nameColor = 0;
    i32 brushKind = 0, penStyle = 0, markKind = 0;
};

struct GraphItem {
    char name[kGraphNameBytes] = {};
    i32 nameColor = 0;
};

struct ScatterData {
    std::vector<i32> points;  // x, y pairs
    i32 count = 0;
    i32 markKind = 1, markColor = 0, divisor = 1;
};

struct GraphFont {
    char face[kGraphFaceBytes] = {};
    i32 size = 0;  // points
    i32 present = 0;
};

// Font slots.
inline constexpr int kScaleFont = 0;   // scale numbers, unit text, pie percentages, radar scale
inline constexpr int kSeriesFont = 1;  // legend and series names
inline constexpr int kItemFont = 2;    // item names, radar spoke names, scatter x numbers

struct GraphInfo {
    i32 kind = 0;
    i32 zoom = 0, dpi = 0;
    i32 scrollX = 0, scrollY = 0;  // twips at zoom
    i32 originX = 0, originY = 0;  // the frame origin of section forms, twips at zoom
    i32 x = 0, y = 0, width = 0, height = 0;  // twips
    i32 dc = 0;
    i32 minimum = 0, maximum = 0, step = 0, scaleColor = 0;
    char unit[kGraphNameBytes] = {};
    i32 legend = 0;
    std::array<i32, kFillTableSize> wall{}, floor{};
    i32 xMinimum = 0, xMaximum = 0, xStep = 0, xScaleColor = 0;
    char xUnit[kGraphNameBytes] = {};
    std::array<GraphFont, 3> fonts{};
    i32 colorFlag = 0;
    std::vector<GraphSeries> series;
    std::vector<GraphItem> items;
    ScatterData scatter;  // kind 6 only
};

// The five lists as handed in: Shift-JIS, zero-terminated; null when missing.
struct GraphLists {
    const char* data = nullptr;
    const char* fonts = nullptr;
    const char* settings = nullptr;
    const char* series = nullptr;
    const char* items = nullptr;
};

// Checks the arguments and fills `info` from the lists (kind, lists, colour flag; the box and
// the drawing values are left to the caller): 0, -2 for bad arguments, -4 when the chart is too
// large to allocate. A chart with an empty data list gives 1 and nothing is parsed.
int parseGraphLists(i32 kind, i32 width, i32 height, const GraphLists& lists, i32 colorFlag, GraphInfo& info);

// The drawing values of the context and the box (hundredths of a millimetre) into `info`, with
// the context's main DC to draw on.
void placeGraph(const EngineContext& ctx, i32 x, i32 y, i32 width, i32 height, GraphInfo& info);

// 0 when the record can be drawn, else -1.
int grpCheckGraphInfo(const GraphInfo* info);

// Draws the parsed chart on info.dc: 0, -1 for a record that fails the check or a layout that
// fails, -2 when a pen, brush or font cannot be made, or the kind drawer's result.
int DrawGraph(EngineContext& ctx, GraphInfo* info);

// Draws a chart in the box x, y, width, height (hundredths of a millimetre) on the context's main
// DC: 0 drawn or an empty data list, -2 bad arguments, -4 out of memory, -67 not drawable.
int tbDrawGraph(EngineContext& ctx, i32 kind, i32 x, i32 y, i32 width, i32 height, const char* data,
                const char* fonts, const char* settings, const char* series, const char* items);

// The data list of the current page's chart field `name` (1 to 30 bytes) stored for printing, in
// place of any it held: 0, -2 bad arguments or a list over 32,768 bytes, -4 out of memory, -70 no
// chart field of that name that is not fixed. Exported as tbSetFieldGraph(handle, name, data).
int setFieldGraph(EngineContext& ctx, const char* name, const char* data);

}  // namespace rpt::engine::chart
