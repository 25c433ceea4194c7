// Charts: the internal chart entry, its field lists, the parsed chart record, the frame layout and
// the drawing helpers shared by the frame and the seven chart kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/job.h"

namespace rpt::report {

// Chart kinds drawn by the runtime; the designer's 3-D kinds (8 to 10) are refused.
enum GraphType : int {
    kGraphHBar = 1,
    kGraphVBar = 2,
    kGraphPie = 3,
    kGraphRadar = 4,
    kGraphArea = 5,
    kGraphScatter = 6,
    kGraphLine = 7,
};

// Results of the chart entry beyond the shared codes.
inline constexpr int kErrChart = -67;

// Text limits of the chart record, in bytes.
inline constexpr int kGraphNameMax = 30;
inline constexpr int kGraphFaceMax = 32;

// Largest number of values (series x max(items, 1)) a chart may hold; the lists come from form
// files, and a few thousand bytes of them could otherwise ask for billions of values.
inline constexpr std::int64_t kGraphValueLimit = 1'000'000;

// ---- Field lists ---------------------------------------------------------------------------------
// A list is a string of fields separated by TAB or comma; the byte after a Shift-JIS lead byte is
// never a separator. NULL or empty is a list of no fields.

int countStr(const char* list);
// Field n (from 1) as it stands in the list; empty when absent.
std::string_view fieldOf(const char* list, int n);
// Copies field n into buffer (limit bytes at most, then a terminator; buffer holds limit + 1); a
// two-byte character that would not fit whole is dropped. Returns the bytes copied.
int pickUpStr(const char* list, int n, char* buffer, int limit);
std::string pickUpStr(const char* list, int n, int limit);
// Field n as a base-10 number read like strtol (blanks, sign, digits up to the first other byte);
// absent or empty gives 0 in mode 1 and -1 in mode 2. Values beyond 32 bits saturate.
std::int32_t pickUpNum(const char* list, int n, int mode);
// 0.01 mm to twips, as the chart box is converted.
std::int32_t mmToTwips(std::int32_t v);

// ---- The chart record ------------------------------------------------------------------------------

struct GraphSeries {
    std::string name;
    std::vector<std::int32_t> values;  // one per item, or one when there are no items
    std::int32_t foreColor = 0, backColor = 0xFFFFFF, textColor = 0;
    std::int32_t fillCode = 0, lineStyle = 0, markKind = 0;
};

struct GraphItem {
    std::string name;
    std::int32_t color = 0;
};

struct GraphPoint {
    std::int32_t x = 0, y = 0;
};

struct GraphScatter {
    std::vector<GraphPoint> points;
    std::int32_t markKind = 1, markColor = 0, scale = 1;
};

struct GraphInfo {
    std::int32_t type = 0;
    std::int32_t zoom = 0, dpi = 0;
    std::int32_t originX = 0, originY = 0;
    std::int32_t offsetX = 0, offsetY = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;  // twips
    std::int32_t labelX = 0, labelY = 0;
    std::int32_t min = 0, max = 0, step = 0, axisColor = 0;
    std::string axisLabel;
    std::int32_t xMin = 0, xMax = 0, xStep = 0, xAxisColor = 0;  // scatter's horizontal axis
    std::string xAxisLabel;
    std::string legendFace, nameFace, scaleFace;
    std::int32_t legendSize = 0, nameSize = 0, scaleSize = 0;
    std::int32_t legendFaceGiven = 0, nameFaceGiven = 0, scaleFaceGiven = 0;
    std::int32_t colorFlag = 0;
    std::vector<GraphSeries> series;
    std::vector<GraphItem> items;
    std::unique_ptr<GraphScatter> scatter;

    int seriesCount() const { return static_cast<int>(series.size()); }
    int itemCount() const { return static_cast<int>(items.size()); }
};

// Parses the lists of a chart call into a record, taking the placement from the job. Throws
// std::bad_alloc when memory runs out or the chart would hold more than kGraphValueLimit values.
GraphInfo parseGraphInfo(const RuntimeJob& job, int type, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, const char* data, const char* fonts, const char* axis,
                         const char* series, const char* items);

// ---- Entry points ------------------------------------------------------------------------------------

// Draws a chart on the job's page (box in 0.01 mm). 0 drawn; -2 bad arguments; -4 memory; -67 the
// chart was refused or failed while drawing; or the page-opening error.
int tbDrawGraph(RuntimeJob& job, int type, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const char* data, const char* fonts, const char* axis, const char* series, const char* items);

// Validates, lays out and draws a parsed chart: 0; -1 invalid or a scale without a whole step;
// -2 axes not drawn; else the kind drawer's result.
int DrawGraph(RuntimeJob& job, GraphInfo& info);

// The call a chart object of a form makes: its type and five lists, built from the chart's
// TAB-separated definition text.
struct GraphCall {
    int type = 0;
    std::string data, fonts, axis, series, items;
};
GraphCall buildGraphCall(std::string_view definition);
// The designer's colour index 0..10 as a colour; any other index is black.
std::int32_t graphPalette(std::int32_t index);

// ---- Frame layout ------------------------------------------------------------------------------------

// Step count and partial steps of one value scale.
struct GraphScale {
    std::int64_t range = 0, steps = 0, negativeSteps = 0, topRemainder = 0, bottomRemainder = 0;
    int hasNegatives = 0;
};
// 0, or -1 when the range holds no whole step (or the step is below 1).
int computeScale(std::int64_t min, std::int64_t max, std::int64_t step, GraphScale& out);

struct GraphLayout {
    std::int64_t zeroX = 0, zeroY = 0;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t xUnit = 0, yUnit = 0;
    std::int64_t topRemPx = 0, bottomRemPx = 0, rightRemPx = 0, leftRemPx = 0;
    std::int64_t tickSpan = 0;
    std::int64_t steps = 0, negativeSteps = 0;
    int hasNegatives = 0;
    std::int64_t xSteps = 0, xNegativeSteps = 0;
    int xHasNegatives = 0;
    std::int64_t nameX = 0, nameY = 0, scaleX = 0, scaleY = 0;
    int itemsPresent = 0;
    std::int64_t legendX = 0, legendY = 0, legendHeight = 0;
    int legendFontOn = 0;
    std::int64_t legendW = 0, legendH = 0;
    int scaleFontOn = 0;
    std::int64_t scaleMarkW = 0, scaleMarkH = 0;
    int nameFontOn = 0;
    std::int64_t nameW = 0, nameH = 0;
    std::int64_t slots = 0;  // item-axis slot count (bars, area, line)
};

// Sizes in device units of the chart's box and margins.
struct GraphMeasures {
    std::int64_t m3 = 0, m2 = 0, x0 = 0, y0 = 0, w = 0, h = 0, w14 = 0, h10 = 0;
};
GraphMeasures graphMeasures(const GraphInfo& info);

// Fills the plot box, the units and the anchors of the layout; the font switches and text extents
// must already be in it. Radar raises info.max to a whole number of steps. 0, or -1 when the chart
// cannot be laid out (no whole step, no slot, a negative step or slot size).
int computeLayout(GraphInfo& info, GraphLayout& layout);

// ---- Drawing helpers ---------------------------------------------------------------------------------

enum GraphFont : int { kGraphLegendFont = 1, kGraphScaleFont = 2, kGraphNameFont = 3 };
int grpCreateFont(RuntimeJob& job, int which, const GraphInfo& info, const GraphLayout& layout);
int grpCreatePen(RuntimeJob& job, int style, int color);
int GetBrush(RuntimeJob& job, int fill, int color);
int grpCreateBrs(RuntimeJob& job, int fill, int color);
int grpDrawPointZukei(RuntimeJob& job, std::int64_t x, std::int64_t y, std::int64_t size, int kind, int backColor,
                      int foreColor, int fill);
std::int64_t grpCos(std::int64_t angle, std::int64_t r, int quadrant);
std::int64_t grpSin(std::int64_t angle, std::int64_t r, int quadrant);
// Quadrant of an angle in whole degrees clockwise from 12 o'clock; outside 0..360 the previous one.
int grpQuadrant(std::int64_t angle, int previous);

// Device-call plumbing of the chart code: coordinates are clamped into the device's int range.
int grpClamp(std::int64_t v);
void grpRectangle(RuntimeJob& job, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
void grpLine(RuntimeJob& job, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
// A shape drawn filled and then outlined, as charts draw bars, areas and slices.
template <typename Shape>
void grpFilledShape(RuntimeJob& job, int fill, int lineStyle, int color, Shape&& shape);
void grpBeginOutlinePass(RuntimeJob& job, int lineStyle, int color);
// Measures and draws a Shift-JIS text in the selected font (device units).
struct GraphTextSize {
    std::int64_t w = 0, h = 0;
};
GraphTextSize grpMeasure(RuntimeJob& job, std::string_view text);
void grpTextOut(RuntimeJob& job, std::int64_t x, std::int64_t y, std::string_view text);

template <typename Shape>
void grpFilledShape(RuntimeJob& job, int fill, int lineStyle, int color, Shape&& shape) {
    if (job.deviceKind == kDevicePdf) {
        grpCreateBrs(job, fill, color);
        shape();
        grpBeginOutlinePass(job, lineStyle, color);
        shape();
    } else {
        grpCreatePen(job, lineStyle, color);
        grpCreateBrs(job, fill, color);
        shape();
    }
}

// ---- Chart kinds -------------------------------------------------------------------------------------
int Grp2DHBar(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DVBar(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DArc(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DRadar(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DMen(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DSanpu(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);
int Grp2DOresen(RuntimeJob& job, const GraphInfo& info, const GraphLayout& layout);

// Pie slices: per mille, angles and percentages from the slice values; false when the values sum
// to 0 or one is negative.
struct PieSlices {
    std::vector<std::int64_t> perMille, angles, percent;
};
bool computePieSlices(const std::vector<std::int64_t>& values, PieSlices& out);
// Radar spoke angles in whole degrees for `items` spokes (at least 1).
std::vector<std::int64_t> radarAngles(int items);

}  // namespace rpt::report
