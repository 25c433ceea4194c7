// Arcs, pies, chords, Bezier curves and paths.
#include <cmath>
#include <numbers>

#include "gdi_objects.h"
#include "gdi_recording.h"

namespace rpt::platform::gdi {

using namespace detail;

namespace {

// Builds curves as QPainterPath objects and either draws them or gathers them into a path held by
// the DC. The arc calls share drawArc and the Bezier calls share drawBeziers; both add to the DC's
// path while one is open and otherwise paint at once through figurePainter. On a recording DC the
// call is kept instead of carried out. A path runs in a fixed order: beginPath opens it, figures
// go in, endPath closes it, and then getPath can read it or strokeAndFillPath can draw and discard
// it.
enum class ArcShape { Arc, ArcTo, Pie, Chord };

// The ellipse's own angle (degrees, counter-clockwise from the right) of the point where the
// radial through (x, y) meets it.
double radialAngle(const QRectF& box, int x, int y) {
    // Each offset is divided by its half-axis, which turns the ellipse into a circle before the
    // angle is taken. In a box 200 wide and 100 high centred on (100, 50), a radial through (200,
    // 0) gives atan2(1, 1), so 45 degrees, though the line itself rises by only about 27. y is
    // subtracted from the centre because device y grows downwards. A flat box has no angle and
    // gives 0.
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    if (a <= 0 || b <= 0) return 0;
    return std::atan2((c.y() - y) / b, (x - c.x()) / a) * 180.0 / std::numbers::pi;
}

// The arc of the box from the first radial to the second in the DC's direction, as a path that
// starts at the arc's start point.
QPainterPath arcPath(const Dc& dc, const QRectF& box, int x1, int y1, int x2, int y2) {
    const double start = radialAngle(box, x1, y1);
    const double end = radialAngle(box, x2, y2);
    double sweep = dc.arcDirection == kCounterClockwise ? end - start : start - end;
    // Both angles lie within -180 to 180, so adding 720 keeps the value positive and fmod brings
    // it into 0 to 360. Counter-clockwise from 170 to -170 gives -340, then 380, then a sweep of
    // 20.
    sweep = std::fmod(sweep + 720.0, 360.0);
    if (sweep <= 1e-9) sweep = 360.0;  // equal radials: the whole ellipse
    if (dc.arcDirection == kClockwise) sweep = -sweep;
    QPainterPath path;
    // Moving to the arc's start first keeps arcTo from drawing a line there from the origin.
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    return path;
}

bool drawArc(Handle h, ArcShape shape, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (Dc* rec = recordingDc(h)) {
        // Indexed by the shape's value, so the order must match ArcShape.
        static constexpr RecOp kOps[] = {RecOp::Arc, RecOp::ArcTo, RecOp::Pie, RecOp::Chord};
        return recordCall(*rec, kOps[static_cast<int>(shape)], {left, top, right, bottom, x1, y1, x2, y2});
    }
    Dc* dc = dcOf(h);
    // A refused mix mode matters only when drawing at once; an open path takes the figure and
    // leaves the check to strokeAndFillPath.
    if (!dc || (!dc->pathOpen && mixRefused(*dc))) return false;
    const QRectF box = figureBox(left, top, right, bottom);
    QPainterPath path = arcPath(*dc, box, x1, y1, x2, y2);
    if (shape == ArcShape::Pie) {
        path.lineTo(box.center());
        path.closeSubpath();
    } else if (shape == ArcShape::Chord) {
        path.closeSubpath();
    }
    const QPointF endPoint = path.elementCount() ? QPointF(path.elementAt(path.elementCount() - 1)) : QPointF();
    if (shape == ArcShape::ArcTo) {
        QPainterPath withLine;
        withLine.moveTo(dc->position.x, dc->position.y);
        withLine.lineTo(path.elementCount() ? QPointF(path.elementAt(0)) : QPointF());
        // connectPath turns the arc's opening move into a continuation, so the line and the arc
        // are one figure.
        withLine.connectPath(path);
        path = withLine;
    }
    if (dc->pathOpen) {
        // ArcTo continues the figure from the current position; the other shapes are figures of
        // their own.
        if (shape == ArcShape::ArcTo && !dc->path.isEmpty()) dc->path.connectPath(path);
        else dc->path.addPath(path);
    } else if (QPainter* p = figurePainter(h)) {
        if (shape == ArcShape::Pie || shape == ArcShape::Chord) {
            p->drawPath(path);
        } else {
            // Open curves are stroked but not filled. Save and restore give the painter its brush
            // back, so it still agrees with the DC's brushDirty flag.
            p->save();
            p->setBrush(Qt::NoBrush);
            p->drawPath(path);
            p->restore();
        }
    }
    if (shape == ArcShape::ArcTo) dc->position = {static_cast<int>(std::lround(endPoint.x())), static_cast<int>(std::lround(endPoint.y()))};
    return true;
}

bool drawBeziers(Handle h, std::span<const Point> points, bool fromCurrent) {
    Dc* dc = dcOf(h);
    if (!dc || (!dc->pathOpen && mixRefused(*dc))) return false;
    // Counts the points after the start point, which must come in threes: two control points and
    // an end. polyBezier needs 4 points for one curve and 7 for two; polyBezierTo needs 3 and 6.
    const std::size_t curves = fromCurrent ? points.size() : points.empty() ? 0 : points.size() - 1;
    if (curves == 0 || curves % 3 != 0) return false;
    if (dc->recording) {
        // The position is kept up on a recording DC too, as nothing is drawn that would move it.
        if (fromCurrent) dc->position = points.back();
        return recordPoints(*dc, fromCurrent ? RecOp::PolyBezierTo : RecOp::PolyBezier, points);
    }
    QPainterPath path;
    const Point first = fromCurrent ? dc->position : points[0];
    path.moveTo(first.x, first.y);
    for (std::size_t i = fromCurrent ? 0 : 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    if (dc->pathOpen) {
        if (fromCurrent && !dc->path.isEmpty()) dc->path.connectPath(path);
        else dc->path.addPath(path);
    } else if (QPainter* p = figurePainter(h)) {
        p->save();
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
        p->restore();
    }
    if (fromCurrent) dc->position = points.back();
    return true;
}

}  // namespace

bool arc(Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return drawArc(dc, ArcShape::Arc, l, t, r, b, x1, y1, x2, y2); }
bool arcTo(Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return drawArc(dc, ArcShape::ArcTo, l, t, r, b, x1, y1, x2, y2); }
bool pie(Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return drawArc(dc, ArcShape::Pie, l, t, r, b, x1, y1, x2, y2); }
bool chord(Handle dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return drawArc(dc, ArcShape::Chord, l, t, r, b, x1, y1, x2, y2); }
bool polyBezier(Handle dc, std::span<const Point> points) { return drawBeziers(dc, points, false); }
bool polyBezierTo(Handle dc, std::span<const Point> points) { return drawBeziers(dc, points, true); }

bool beginPath(Handle h) {
    Dc* dc = dcOf(h);
    if (!dc) return false;
    // The path flags stay unset on a recording DC, so getPath returns nothing for one.
    if (dc->recording) return recordCall(*dc, RecOp::BeginPath, {});
    dc->path = QPainterPath();
    dc->path.setFillRule(Qt::OddEvenFill);
    dc->pathOpen = true;
    dc->pathDone = false;
    return true;
}

bool endPath(Handle h) {
    if (Dc* rec = recordingDc(h)) return recordCall(*rec, RecOp::EndPath, {});
    Dc* dc = dcOf(h);
    if (!dc || !dc->pathOpen) return false;
    dc->pathOpen = false;
    dc->pathDone = true;
    return true;
}

bool strokeAndFillPath(Handle h) {
    if (Dc* rec = recordingDc(h)) return recordCall(*rec, RecOp::StrokeAndFillPath, {});
    Dc* dc = dcOf(h);
    if (!dc || !dc->pathDone || mixRefused(*dc)) return false;
    // The fill mode in force now decides, not the one set when the path was begun.
    dc->path.setFillRule(fillRule(*dc));
    if (QPainter* p = figurePainter(h)) p->drawPath(dc->path);
    dc->path = QPainterPath();
    dc->pathDone = false;
    return true;
}

// Reads the finished path without using it up. Qt stores a cubic curve as three elements, so each
// curve comes out as three Curve points: two controls and the end.
std::vector<PathPoint> getPath(Handle h) {
    const Dc* dc = dcOf(h);
    std::vector<PathPoint> out;
    if (!dc || !dc->pathDone) return out;
    out.reserve(static_cast<std::size_t>(dc->path.elementCount()));
    for (int i = 0; i < dc->path.elementCount(); ++i) {
        const QPainterPath::Element e = dc->path.elementAt(i);
        PathPoint::Type type = e.type == QPainterPath::MoveToElement ? PathPoint::Move
                               : e.type == QPainterPath::LineToElement ? PathPoint::Line
                                                                       : PathPoint::Curve;
        out.push_back({e.x, e.y, type});
    }
    return out;
}

}  // namespace rpt::platform::gdi
