// Cost of the second-generation shape drawers: a page of 2,000 shapes (lines with a triangle and
// an oval head, rounded boxes, smooth closed polygons and pies) drawn by the page walk at 96 dpi
// on the platform's device over a screen-sized image, against plain QPainter drawing the same
// primitives on a QImage. Prints both times and their ratio (target: at most 2).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
using namespace rpt::model;
using rpt::i16;
using rpt::i32;
using rpt::u8;

namespace {

// Builds one page of four record kinds, 500 of each, and times the engine's page walk over it
// against hand-written QPainter code. append adds zeroed records with their sequence entries,
// shapesPage fills them in twips, and paintPlain repeats the geometry in pixels. Both sides take
// positions from spotX and spotY with the same index offsets (0, 7, 13, 29), so a shape changed on
// one side must change on the other, or the ratio compares different work.
constexpr int kPerKind = 500;
constexpr int kWidth = 1280, kHeight = 1024;

// The returned reference points into the kind's byte buffer, so it holds until the next append of
// that kind, which may reallocate. shapesPage fills a record completely before its loop comes
// round to the same kind again. Fields it leaves alone stay 0.
template <typename R>
R& append(PageSlot& slot, int kind) {
    auto& bytes = slot.page.records[kind];
    bytes.resize(bytes.size() + sizeof(R), 0);
    R& r = *reinterpret_cast<R*>(bytes.data() + bytes.size() - sizeof(R));
    r.head.valid = 1;
    // The index counts records of this kind from 0: after the third line the buffer holds 3 *
    // sizeof(R) bytes, which gives 3 - 1 = 2.
    const SeqEntry e{1, static_cast<i16>(kind), 0, 0, 0, static_cast<i32>(bytes.size() / sizeof(R) - 1)};
    const auto* p = reinterpret_cast<const u8*>(&e);
    slot.page.records[kKindSeq].insert(slot.page.records[kKindSeq].end(), p, p + sizeof e);
    return r;
}

// Position of shape i in twips (15 twips per pixel), spread over the canvas.
i32 spotX(int i) { return 15 * (20 + (i * 37) % (kWidth - 140)); }
// The margin of 140 keeps shapes on the canvas: y is at most 20 + 883 = 903 pixels, and the
// polygon's lowest point lies 100 further down, at 1003 of 1024. The 20 in front leaves room for
// its offsets of -300 twips.
i32 spotY(int i) { return 15 * (20 + (i * 53) % (kHeight - 140)); }

std::unique_ptr<EngineContext> shapesPage(rpt::i32 dc) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    for (int i = 0; i < kPerKind; ++i) {
        Line2Record& l = append<Line2Record>(slot, kKindLine2);
        l.lineWidth = 2, l.x = spotX(i), l.y = spotY(i), l.dx = 1500, l.dy = 900, l.lineColor = 0x0000C0;
        l.startArrowStyle = 1, l.startArrowSize = 1, l.endArrowStyle = 5, l.endArrowSize = 4;
        Box2Record& b = append<Box2Record>(slot, kKindBox2);
        b.lineWidth = 1, b.x = spotX(i + 7), b.y = spotY(i + 7), b.width = 1500, b.height = 900;
        b.cornerRadius = 300, b.roundCorners = 15, b.fill = 1, b.foreColor = 0x808000, b.backMode = 1;
        Polygon2Record& p = append<Polygon2Record>(slot, kKindPolygon2);
        p.lineWidth = 1, p.closed = 1, p.lineKind = 0, p.pointCount = 6, p.foreColor = 0x008000;
        // Point 0 is a position on the page; points 1 to 5 are offsets from it, not from the point
        // before.
        p.px[0] = spotX(i + 13), p.py[0] = spotY(i + 13);
        const i32 dx[6] = {0, 900, 1500, 1200, 300, -300}, dy[6] = {0, -300, 300, 1200, 1500, 600};
        for (int k = 1; k < 6; ++k) p.px[k] = dx[k], p.py[k] = dy[k];
        Arc2Record& a = append<Arc2Record>(slot, kKindArc2);
        a.arcKind = 2, a.lineWidth = 1, a.x = spotX(i + 29), a.y = spotY(i + 29), a.width = 1200, a.height = 1200;
        // Start and end lie in the 1200 x 1200 box around its centre (600, 600): from the middle
        // of the right side to the middle of the top, the quarter that paintPlain draws as 0 to 90
        // degrees.
        a.startX = 1200, a.startY = 600, a.endX = 600, a.endY = 0, a.fill = 1, a.foreColor = 0x800080;
    }
    slot.seqLength = static_cast<i32>(slot.page.records[kKindSeq].size() / sizeof(SeqEntry));
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->zoom = 100;
    ctx->header.colorFlag = 1;
    return ctx;
}

// The same primitives through QPainter: the line with its two heads, the rounded outline path,
// the closed Bezier path and the pie, each with its pen and brush.
void paintPlain(QImage& image) {
    QPainter p(&image);
    for (int i = 0; i < kPerKind; ++i) {
        const double x = spotX(i) / 15.0, y = spotY(i) / 15.0;
        p.setPen(QPen(QColor(0xC0, 0, 0), 2));
        p.drawLine(QPointF(x + 5, y + 3), QPointF(x + 95, y + 57));
        p.setPen(QPen(QColor(0xC0, 0, 0), 0));
        p.setBrush(QColor(0xC0, 0, 0));
        const QPointF tri[3] = {{x, y}, {x + 10, y}, {x + 4, y + 8}};
        p.drawPolygon(tri, 3);
        p.drawEllipse(QPointF(x + 100, y + 60), 5, 8);

        const double bx = spotX(i + 7) / 15.0, by = spotY(i + 7) / 15.0;
        p.setPen(QPen(QColor(0, 0x80, 0x80), 1));
        p.setBrush(QColor(0, 0x80, 0x80));
        QPainterPath box;
        box.moveTo(bx, by + 11);
        // The corners are Bezier quarter circles of radius 11 with handles of 6, about 0.55 of the
        // radius.
        box.lineTo(bx, by + 49), box.cubicTo(bx, by + 55, bx + 5, by + 60, bx + 11, by + 60);
        box.lineTo(bx + 89, by + 60), box.cubicTo(bx + 95, by + 60, bx + 100, by + 55, bx + 100, by + 49);
        box.lineTo(bx + 100, by + 11), box.cubicTo(bx + 100, by + 5, bx + 95, by, bx + 89, by);
        box.lineTo(bx + 11, by), box.cubicTo(bx + 5, by, bx, by + 5, bx, by + 11);
        p.drawPath(box);

        const double px = spotX(i + 13) / 15.0, py = spotY(i + 13) / 15.0;
        p.setPen(QPen(QColor(0, 0x80, 0), 1));
        p.setBrush(Qt::NoBrush);
        QPainterPath curve;
        // The curve runs through midpoints of polygon sides, with the polygon's corners as control
        // points: (0, 0) and (60, -20) give the start (30, -10), and (100, 20) and (80, 80) give
        // (90, 50).
        curve.moveTo(px + 30, py - 10);
        curve.cubicTo(px + 60, py - 20, px + 100, py + 20, px + 90, py + 50);
        curve.cubicTo(px + 80, py + 80, px + 20, py + 100, px, py + 70);
        curve.cubicTo(px - 20, py + 40, px, py, px + 30, py - 10);
        p.drawPath(curve);

        const double ax = spotX(i + 29) / 15.0, ay = spotY(i + 29) / 15.0;
        p.setPen(QPen(QColor(0x80, 0, 0x80), 1));
        p.setBrush(QColor(0x80, 0, 0x80));
        p.drawPie(QRectF(ax, ay, 80, 80), 0, 90 * 16);
    }
}

// Averages wall time over the rounds, so other load on the machine shows in the result; rounds
// must not be 0.
template <typename F>
double secondsEach(int rounds, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const rpt::i32 dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    auto page = shapesPage(dc);
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    plain.fill(Qt::white);
    constexpr int kRounds = 30;
    drawAllObjects(*page);  // warm up
    paintPlain(plain);
    const double engine = secondsEach(kRounds, [&] {
        drawAllObjects(*page);
        rpt::platform::gdi::flush(dc);
    });
    const double painter = secondsEach(kRounds, [&] { paintPlain(plain); });
    const double ratio = engine / painter;
    // The shape count is literal text and has to follow kPerKind. The ratio is reported without
    // affecting the exit code.
    std::printf("shape drawers: 2,000 shapes at 96 dpi: %.2f ms per page; QPainter: %.2f ms; ratio %.2f (target 2)\n",
                engine * 1e3, painter * 1e3, ratio);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
