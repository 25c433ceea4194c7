// Recording DCs (see gdi.h): the drawing calls hand themselves over here when their DC records.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "gdi_objects.h"

namespace rpt::platform::gdi::detail {

enum class RecOp : std::uint8_t {
    SetROP2, SetBkMode, SetBkColor, SetTextColor, SetMapMode, SetArcDirection, SetStretchBltMode, SetBrushOrg,
    SelectClip, SelectObject, MoveTo, LineTo, Rectangle, Ellipse, Polygon, Polyline, Arc, ArcTo, Pie, Chord,
    PolyBezier, PolyBezierTo, BeginPath, EndPath, StrokeAndFillPath, FillRect, InvertRect, TextOutA, TextOutW,
    BitBlt, StretchDIBits, PlgBlt, StartPage, EndPage, SetPolyFillMode,
};

// The DC when it is a recording, else nullptr.
inline Dc* recordingDc(Handle h) {
    Dc* dc = dcOf(h);
    return dc && dc->recording ? dc : nullptr;
}

// Each appends one call to the DC's recording and answers whether it was kept.
bool recordCall(Dc& dc, RecOp op, std::initializer_list<int> args, std::uint32_t rop = 0);
bool recordPoints(Dc& dc, RecOp op, std::span<const Point> points);
// The DC's clip as it now stands.
bool recordClip(Dc& dc);
// A pen, brush or font by value.
bool recordSelect(Dc& dc, const Object& object);
bool recordFillRect(Dc& dc, const Rect& rect, const Object& brush);
bool recordText(Dc& dc, int x, int y, std::string_view sjis);
bool recordText(Dc& dc, int x, int y, std::u16string_view text);
// A blit's pixels as they are now: args are the destination (x, y, width, height and two spare
// values) for BitBlt, the three points for PlgBlt.
bool recordPixels(Dc& dc, RecOp op, std::initializer_list<int> args, const QImage& piece, std::uint32_t rop);
// A packed DIB with StretchDIBits' eight coordinates.
bool recordDib(Dc& dc, std::initializer_list<int> args, std::span<const std::uint8_t> dib, std::uint32_t rop);
// The size of the recording's reference surface.
Size recordingSize(const Dc& dc);

}  // namespace rpt::platform::gdi::detail
