// Drawing the loaded page: the page transform, the walk in z order and the object drawers.
#pragma once

#include "report/job.h"

namespace rpt::report {

// Form twips to device units on each axis, with the job's resolution, zoom, origin, running
// offset and label offset, in the integer order the layout depends on.
std::int32_t transformX(const RuntimeJob& job, std::int64_t twips);
std::int32_t transformY(const RuntimeJob& job, std::int64_t twips);

// A record's line width (lwidth) in device units, scaled by the zoom.
std::int32_t GetLineWidth(const RuntimeJob& job, std::int32_t w);

// Draws every object of the current slot in z order, as the job's draw mode allows.
int zevDrawAllObj(RuntimeJob& job);
int GroupDraw(RuntimeJob& job, std::int32_t index, int depth = 0);

// Shape drawers of both generations (kind 2 to 6 and 14 to 18).
int DrawLine(RuntimeJob& job, int kind, std::int32_t index);
int DrawBox(RuntimeJob& job, int kind, std::int32_t index);
int DrawCircle(RuntimeJob& job, int kind, std::int32_t index);
int DrawArc(RuntimeJob& job, int kind, std::int32_t index);
int DrawPolygon(RuntimeJob& job, int kind, std::int32_t index);

// Draws a box from (l, t) to (r, b) device units with the corners of `bits` rounded to `c`:
// one path, stroked and filled. Returns 0 or the failing step's code for the direct call.
int drawRoundedBox(RuntimeJob& job, int l, int t, int r, int b, int c, int bits);

// The Bezier point lists of smooth polygons (at least 4 points for the form's polygons, 3 for the
// direct call). Midpoints are taken relative to the first point for the form's polygons (whose
// points are stored that way) and between the absolute points for the direct call.
struct Pt {
    std::int64_t x, y;
};
std::vector<Pt> closedCurvePoints(const std::vector<Pt>& p, bool relativeMidpoints);
std::vector<Pt> openCurvePoints(const std::vector<Pt>& p, bool relativeMidpoints);

}  // namespace rpt::report
