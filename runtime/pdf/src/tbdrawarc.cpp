// Arcs, pies and chords of an ellipse, flattened to straight segments at whole degrees.
#include <cmath>
#include <cstdio>

#include "pdf/tbpdflib.h"

namespace rpt::pdf {
namespace {

// Rounds by adding 0.5 and cutting toward zero, kept inside the range of device coordinates.
long long roundHalfUp(double v) {
    v += 0.5;
    if (!(v > -4e15)) return -4000000000000000LL;
    if (v > 4e15) return 4000000000000000LL;
    return static_cast<long long>(v);
}

}  // namespace

double CTbPdfLib::m_dblfunGetRadian(double degrees) { return degrees * 3.14159 / 180; }

double CTbPdfLib::m_dblfunGetKakudo(double dx, double dy) {
    double t;
    if (dx == 0) {
        t = dy == 0 ? 0 : dy > 0 ? 90 : 270;
    } else if (dy == 0) {
        t = dx > 0 ? 0 : 180;
    } else {
        t = std::atan(dy / dx) * 180 / 3.1415;
        if (dx < 0) t += 180;
        else if (dy < 0) t += 360;
    }
    double a = 450 - t;
    if (a > 360) a -= 360;
    return a;
}

int CTbPdfLib::DrawArc(int kind, int continueFlag, int left, int top, int right, int bottom, int xStart, int yStart,
                       int xEnd, int yEnd) {
    const double x0 = left < right ? left : right, x1 = left < right ? right : left;
    const double y0 = top < bottom ? top : bottom, y1 = top < bottom ? bottom : top;
    const double rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
    const double cx = x0 + rx, cy = y0 + ry;
    const double r = rx >= ry ? rx : ry;
    const double a1 = m_dblfunGetKakudo(xStart - cx, yStart - cy);
    const double a2 = m_dblfunGetKakudo(xEnd - cx, yEnd - cy);
    if (continueFlag == 0) BeginPath();

    // The point at angle a: sin gives x and cos gives y, so that a grows counter-clockwise on
    // the page; the circle of radius r is squeezed along the shorter axis.
    const auto pointAt = [&](double a, long long& px, long long& py) {
        const double rad = m_dblfunGetRadian(a);
        double dx = r * std::sin(rad), dy = r * std::cos(rad);
        if (rx > ry) dy = dy * ry / rx;
        else dx = ry == 0 ? 0 : dx * rx / ry;   // a degenerate box collapses to its centre
        px = roundHalfUp(cx + dx);
        py = roundHalfUp(cy + dy);
    };
    long long px, py;
    pointAt(a1, px, py);
    addPathPoint(continueFlag == 1 ? "%s %s l " : "%s %s m ", px, py);
    const long long startX = px, startY = py;

    int i = static_cast<int>(a1);
    const int end = static_cast<int>(a2);
    for (int step = 0; step < 360; ++step) {
        pointAt(i, px, py);
        addPathPoint("%s %s l ", px, py);
        if (arcDirection_ == 1) i = i >= 360 ? 0 : i + 1;
        else i = i <= 0 ? 360 : i - 1;
        if (i == end) break;
    }
    pointAt(a2, px, py);
    addPathPoint("%s %s l ", px, py);

    if (continueFlag == 1) return 0;
    switch (kind) {
        case 1:
            Stroke();
            break;
        case 2:
            addPathPoint("%s %s l ", roundHalfUp(cx), roundHalfUp(cy));
            addPathPoint("%s %s l ", startX, startY);
            StrokeAndFillPath();
            break;
        case 3:
            addPathPoint("%s %s l ", startX, startY);
            StrokeAndFillPath();
            break;
        default:
            break;   // the path stays unpainted
    }
    return 0;
}

}  // namespace rpt::pdf
