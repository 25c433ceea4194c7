// The engine part of ./run bench: the device API against plain QPainter calls drawing the same
// primitives on a 2,000 x 2,000 canvas. Each figure is the best of a few rounds, reported as the
// ratio of the device API's time to QPainter's.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace gdi = rpt::platform::gdi;

namespace {

constexpr int kSide = 2000;
constexpr int kRounds = 3;

// Runs the work kRounds times and keeps the shortest time, so a round slowed by cold caches or
// other processes does not count. The work has to be repeatable; here each round draws over the
// last.
double bestSeconds(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// ours and qt are seconds for the whole batch of count primitives; target is the highest accepted
// ratio of ours to qt.
struct Row {
    const char* what;
    int count;
    double ours;
    double qt;
    double target;
};

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is built, so it must be set first. A
    // value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The fixed seed makes repeated runs of the same build draw the same shapes, so their figures
    // can be compared.
    std::mt19937 rng(1);
    const auto coord = [&](int limit) { return static_cast<int>(rng() % static_cast<unsigned>(limit)); };

    std::vector<QLine> lines(100000);
    for (QLine& l : lines) {
        // Starts are at most 1979 and steps at most 19, so the farthest point is 1998 and no line
        // leaves the canvas. The rectangles below keep inside in the same way.
        const int x = coord(kSide - 20), y = coord(kSide - 20);
        l = QLine(x, y, x + coord(20), y + coord(20));
    }
    std::vector<QRect> rects(10000);
    for (QRect& r : rects) r = QRect(coord(kSide - 50), coord(kSide - 50), 2 + coord(48), 2 + coord(48));
    std::vector<QPoint> textAt(10000);
    // The 200 pixels left free on the right are enough for the ten characters at a size of 16.
    for (QPoint& p : textAt) p = QPoint(coord(kSide - 200), coord(kSide - 20));
    // Ten characters: five double-byte ones in Shift-JIS and five ASCII letters.
    const std::string sjis = "\x8A\xBF\x8E\x9A\x95\x5C\x8E\xA6\x8E\x8E" "ABCDE";
    // The text for QPainter. The literal is split before ABCDE because those letters are hex
    // digits and would otherwise be read as part of the last escape.
    const QString unicode = QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97\xE8\xA1\xA8\xE7\xA4\xBA\xE8\xA9\xA6" "ABCDE");

    QImage canvas(kSide, kSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const gdi::Handle dc = gdi::createImageDC(&canvas);
    const gdi::Handle pen = gdi::createPen(gdi::kPenSolid, 1, gdi::rgb(0, 0, 128));
    const gdi::Handle brush = gdi::createSolidBrush(gdi::rgb(200, 220, 240));
    gdi::LogFont lf;
    // A negative height asks for the character height in pixels without internal leading, which
    // corresponds to setPixelSize(16) on the QPainter side.
    lf.height = -16;
    std::strcpy(lf.faceName, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");  // MS Gothic
    const gdi::Handle font = gdi::createFontIndirect(lf);
    gdi::selectObject(dc, pen);
    gdi::selectObject(dc, brush);
    gdi::selectObject(dc, font);
    gdi::setBkMode(dc, gdi::kTransparent);

    QImage plain(kSide, kSide, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter qp(&plain);
    qp.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen, one pixel wide whatever the transform, to match the device API's
    // pen of width 1.
    QPen qpen(QColor(128, 0, 0), 0);
    qp.setPen(qpen);
    qp.setBrush(QColor(240, 220, 200));
    QFont qfont(QStringLiteral("IPAGothic"));
    qfont.setPixelSize(16);
    qfont.setStyleStrategy(QFont::NoAntialias);
    qp.setFont(qfont);

    std::vector<Row> rows;
    // The values in the braces are evaluated from left to right, so the device API is timed before
    // QPainter in each row.
    rows.push_back({"short lines", static_cast<int>(lines.size()),
                    bestSeconds([&] {
                        for (const QLine& l : lines) {
                            gdi::moveTo(dc, l.x1(), l.y1());
                            gdi::lineTo(dc, l.x2(), l.y2());
                        }
                        // Inside the timed work, so that any drawing still pending is counted for
                        // the device API.
                        gdi::flush(dc);
                    }),
                    bestSeconds([&] {
                        for (const QLine& l : lines) qp.drawLine(l);
                    }),
                    1.5});
    rows.push_back({"rectangles", static_cast<int>(rects.size()),
                    bestSeconds([&] {
                        // QRect::right() is left + width - 1, so the + 1 gives back left + width,
                        // the exclusive edge a GDI rectangle expects: left 10 and width 5 give 14
                        // + 1 = 15.
                        for (const QRect& r : rects) gdi::rectangle(dc, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
                        gdi::flush(dc);
                    }),
                    bestSeconds([&] {
                        for (const QRect& r : rects) qp.drawRect(r);
                    }),
                    1.5});
    rows.push_back({"TextOutA, 10 characters", static_cast<int>(textAt.size()),
                    bestSeconds([&] {
                        for (const QPoint& p : textAt) gdi::textOutA(dc, p.x(), p.y(), sjis);
                        gdi::flush(dc);
                    }),
                    bestSeconds([&] {
                        for (const QPoint& p : textAt) qp.drawText(p, unicode);
                    }),
                    2.0});
    qp.end();

    std::printf("\nEngine drawing surface (%d x %d canvas), device API against plain QPainter calls\n", kSide, kSide);
    std::printf("%-26s %8s %12s %12s %7s %7s\n", "primitive", "count", "API ms", "QPainter ms", "ratio", "target");
    // Only a ratio above the target is marked: 3 ms against 2 ms is 1.50 and still meets 1.5. The
    // mark is for the reader; the exit code stays 0.
    for (const Row& r : rows)
        std::printf("%-26s %8d %12.1f %12.1f %7.2f %7.1f%s\n", r.what, r.count, r.ours * 1e3, r.qt * 1e3, r.ours / r.qt, r.target,
                    r.ours / r.qt > r.target ? "  over target" : "");
    // GDI objects should not be deleted while selected. The stock font takes the place of the
    // created one, and deleting the context releases the pen and brush before all three are
    // deleted.
    gdi::selectObject(dc, gdi::getStockObject(gdi::kSystemFont));
    gdi::deleteDC(dc);
    for (gdi::Handle h : {pen, brush, font}) gdi::deleteObject(h);
    return 0;
}
