// Bevel shading: lightness from a surface's angle to the light, the search for the direction of a
// glyph pixel's nearest edge, and ProcessPixelColours, which lights every pixel of a rendered
// character so that it looks raised. Lightness and colour components are 0 to 255.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// Output lightness in percent for input lightness 0 %, 10 %, ..., 100 %, and a pad entry.
extern const std::array<std::uint8_t, 12> ShadeCurve;
// 15 tables by depth; [table][row][column]: lightness in percent at row x 5.625 degrees to the
// light (row 0 faces it, 32 faces away) for an input lightness of column x 10 %.
using ShadeTable = std::array<std::array<std::uint8_t, 11>, 33>;
extern const std::array<ShadeTable, 15> ShadeTables;

int m_intfunGetLuminance(int red, int green, int blue);
double m_dblfunStretchContrast(double x);
// The lightness of a surface without lighting.
int m_intfunShadeFlat(int lightness);
// The lightness of a surface at `angle` (degrees) to the light, at a bevel depth of 0 to 50
// (deeper is taken as 50); callers pass -6 as the angle offset.
int m_intfunShadeLit(int angleOffset, int angle, int lightness, int depth);
double m_dblfunShadeFromTable(int angle, int lightness, int table);

struct RingPoint {
    int dx = 0, dy = 0;  // dy counted upwards
};
// The built-in ring of pixel offsets at radius 1 to 10, counterclockwise from (radius, 0): its
// point count (0 for other radii).
int m_intfunGetRingOffsets(int radius, std::span<const RingPoint>* ring);
// The ring of any radius: built in up to 10, else 6 x radius points (at most 360) from the
// context's angle tables.
std::vector<RingPoint> ringPoints(const EngineContext& ctx, int radius);

double m_dblfunVectorAngle(double x, double y);
int m_intfunAngleBetween(const double a[2], const double b[2]);
// The angle the vectors' directions span, 0 to 360 (360 for more than 10 vectors).
int m_intfunArcSpread(int count, const double* xs, const double* ys);

// Runs of outside pixels on ring `radius` around (x, y) of a width x height mask (1 inside):
// their number (at most 10) with each run's count and weighted direction sums.
inline constexpr int kMaxRingRuns = 10;
int m_intfunScanRing(const EngineContext& ctx, int radius, int searchRadius, int x, int y, int width, int height,
                     std::span<const std::uint8_t> mask, int counts[kMaxRingRuns], double xs[kMaxRingRuns],
                     double ys[kMaxRingRuns]);
// The direction (degrees) of the nearest outside of glyph pixel (x, y) within `radius` rings: 1
// with the angle, 0 when none lies within it. Pixels whose edge is ambiguous are appended to
// `ambiguous` (as y x width + x).
int m_intfunFindEdgeAngle(const EngineContext& ctx, int x, int y, int width, int height,
                          std::span<const std::uint8_t> mask, int radius, int& angle, std::vector<int>& ambiguous);

// Lights the glyph pixels of a 24-bit top-down image (rows padded to 4 bytes) in place; the glyph
// is where `maskImage` (same layout) is not white. style 2 lights from the lower right, other
// non-zero styles from the upper left; size is the percent of half the measured stroke width.
void ProcessPixelColours(EngineContext& ctx, int size, int style, int depth, int width, int height,
                         std::span<const std::uint8_t> maskImage, std::span<std::uint8_t> pixels);

// Measures the stroke width of the font (a "W" at the font's em height) into the context, for the
// bevels drawn next; nothing when style or size is 0 or nothing can be measured.
void m_subMeasureStrokeWidth(EngineContext& ctx, int style, int size, int fontSize, Handle font, int dpi, int zoom);

}  // namespace rpt::engine::render
