// Chart drawing cost: each of the ten kinds with 7 series of 12 items in a 1,000 x 700 pixel box at
// 96 dpi, drawn through the engine onto the platform's device, against QPainter drawing the same
// number of bars, slices, lines, marks and texts straight onto an image. Prints the time per chart
// and the ratio; fails when a chart takes more than 4 ms or twice QPainter's time.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/context.h"
#include "engine/text/chart.h"
#include "platform/gdi.h"

using namespace rpt::engine;

namespace {

// The two colour tables below spell out seven entries each. A larger kSeries without more colours
// would leave null pointers in the table of lists(), and appending one to a string is undefined.
constexpr int kSeries = 7, kItems = 12;
constexpr int kBoxW = 1000, kBoxH = 700;

// Each round is timed as a whole and divided by perRound, so the clock's own cost is spread over
// many draws. The minimum drops rounds slowed by other work: with 5 rounds of 20, the result is
// the mean draw time of the fastest 20.
double bestMs(int rounds, int perRound, const std::function<void()>& draw) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i) draw();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count() / perRound);
    }
    return best;
}

// The comma-separated texts handed to tbDrawGraph. The defaults of fonts and settings serve the
// kinds drawn by series and item; the scatter chart replaces only fonts. main passes the c_str()
// of these strings, so the object has to outlive the draws.
struct ChartLists {
    std::string data, fonts = "Arial,9,Arial,9,Arial,9", settings = "0,100,10,0,unit,1", series, items;
};

ChartLists lists(int kind) {
    ChartLists l;
    static const char* colors[kSeries] = {"255", "65280", "16711680", "65535", "16711935", "16776960", "8421504"};
    // The scatter chart gets x,y pairs in place of one value per series and item: 84 points,
    // beginning 0,0, then 37,53, then 74,6. As 37 shares no factor with 100, no x repeats among
    // them.
    if (kind == chart::kScatter) {
        l.fonts = "Arial,9,Arial,9";
        l.series = "0,100,10,0,x";
        l.items = "2,255,1";
        for (int i = 0; i < kSeries * kItems; ++i) l.data += std::to_string(i * 37 % 100) + "," + std::to_string(i * 53 % 100) + ",";
        return l;
    }
    // The loops end each entry with a comma, the last one included.
    for (int j = 0; j < kSeries; ++j) l.series += "S" + std::to_string(j) + "," + colors[j] + ",16777215,0,1,0,2,";
    for (int k = 0; k < kItems; ++k) l.items += "I" + std::to_string(k) + ",0,";
    // Values go item by item, with the seven series inside each item. Outside the area chart the
    // first item begins 10, 23, 36 and the second 17, 30, all within 10 to 89. Area values stay
    // within 1 to 13, so the seven of one item add up to less than 100.
    for (int k = 0; k < kItems; ++k)
        for (int j = 0; j < kSeries; ++j) l.data += std::to_string(kind == chart::kArea ? 1 + (k * 7 + j * 3) % 13 : 10 + (k * 7 + j * 13) % 80) + ",";
    return l;
}

// QPainter drawing what the chart of that kind draws: its bars, slices or lines with their marks,
// the axes and ticks, and the texts of scale, names and legend.
void painterChart(QImage& image, int kind) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const int left = 170, top = 40, right = 800, bottom = 600;
    // 630 pixels over 12 items make 52.5 for each. Kept as a double, the half pixel is not lost
    // again at every item along the axis.
    const double cw = double(right - left) / kItems;
    p.setPen(Qt::black);
    p.drawLine(left, top, left, bottom);
    p.drawLine(left, bottom, right, bottom);
    // Ten steps of 56 pixels make 560, the distance from bottom (600) to top (40), so the eleventh
    // tick meets the end of the axis.
    for (int i = 0; i <= 10; ++i) {
        p.drawLine(left, bottom - i * 56, left + 4, bottom - i * 56);
        p.drawText(left - 30, bottom - i * 56 + 4, QString::number(i * 10));
    }
    for (int k = 0; k < kItems; ++k) p.drawText(int(left + k * cw + cw / 3), bottom + 14, QStringLiteral("I%1").arg(k));
    const QColor colors[kSeries] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan, Qt::gray};
    const bool bars = kind == 1 || kind == 2 || kind == 8 || kind == 9;
    const bool pies = kind == 3 || kind == 10;
    for (int j = 0; j < kSeries; ++j) {
        p.setBrush(colors[j]);
        if (bars) {
            for (int k = 0; k < kItems; ++k) {
                // An item's width is cut into nine parts; the bars take parts 1 to 7 and leave one
                // blank at either end. % and * bind equally from the left, so k = 1, j = 2 gives
                // 33 * 5 + 40 = 205 pixels of height.
                const int x = int(left + k * cw + (j + 1) * cw / 9), h = 40 + (k * 7 + j * 13) % 80 * 5;
                p.drawRect(x, bottom - h, int(cw / 9), h);
                // The 3-D kinds add a side and a top face to the bar, both drawn 5 pixels to the
                // right and 4 up for depth.
                if (kind >= 8) {
                    const QPoint side[4] = {{x + int(cw / 9), bottom}, {x + int(cw / 9) + 5, bottom - 4},
                                            {x + int(cw / 9) + 5, bottom - h - 4}, {x + int(cw / 9), bottom - h}};
                    p.drawPolygon(side, 4);
                    const QPoint upper[4] = {{x, bottom - h}, {x + int(cw / 9), bottom - h},
                                             {x + int(cw / 9) + 5, bottom - h - 4}, {x + 5, bottom - h - 4}};
                    p.drawPolygon(upper, 4);
                }
            }
        } else if (pies) {
            const QRect disc(200, 60, 500, kind == 3 ? 500 : 200);
            // drawPie counts in sixteenths of a degree: each slice spans 51 degrees, and the seven
            // leave 3 of the 360 open.
            p.drawPie(disc, j * 16 * 51, 16 * 51);
            if (kind == 10 && j >= 3) {  // the side walls of the slices in front
                QPainterPath wall;
                // QPainterPath takes whole degrees, unlike drawPie. The wall follows the ellipse
                // moved down by 70 pixels for 45 degrees, then returns along the disc's own edge;
                // arcTo joins the two arcs with a straight line and closeSubpath adds the other.
                // Slices 3 to 6 together cover 180 to 360 degrees, the lower half.
                wall.arcMoveTo(disc.translated(0, 70), 180 + (j - 3) * 45);
                wall.arcTo(disc.translated(0, 70), 180 + (j - 3) * 45, 45);
                wall.arcTo(disc, 225 + (j - 3) * 45, -45);
                wall.closeSubpath();
                p.drawPath(wall);
            }
            p.drawText(450 + j * 20, 330, QStringLiteral("%1%").arg(14));
        } else {
            // Radar, area, scatter and line all come here and share one layout, a point per item
            // from left to right.
            QPolygon line;
            for (int k = 0; k < kItems; ++k) line << QPoint(int(left + k * cw), bottom - (10 + (k * 7 + j * 13) % 80) * 5);
            // The two corners on the axis close the area's outline down to the base line. The
            // other kinds stay open, and there only the marks are filled with the brush.
            if (kind == 5) {
                line << QPoint(right, bottom) << QPoint(left, bottom);
                p.drawPolygon(line);
            } else {
                p.drawPolyline(line);
                for (const QPoint& q : line) p.drawEllipse(q, 3, 3);
            }
        }
        // The legend entry.
        p.drawRect(830, 300 + j * 16, 10, 10);
        p.drawText(846, 310 + j * 16, QStringLiteral("S%1").arg(j));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage image(kBoxW + 100, kBoxH + 100, QImage::Format_RGB32);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 96);
    auto ctx = createContext();
    ctx->zoom = 100;
    ctx->dpi = ctx->deviceDpi = 96;
    ctx->outputKind = 1;
    ctx->header.colorFlag = 1;
    ctx->targetDc = ctx->canvasDc = dc;
    // The division rounds down, so 1 is added to keep the box from falling short: 1,000 pixels
    // give 26,458, which is just under 1,000 pixels again, while 26,459 is just over.
    const rpt::i32 w = kBoxW * 2540 / 96 + 1, h = kBoxH * 2540 / 96 + 1;  // hundredths of a millimetre
    // Kinds count from 1, so entry 0 is a filler that lets kind index the table directly.
    static const char* names[] = {"", "horizontal bars", "vertical bars", "pie", "radar", "area", "scatter",
                                  "line", "3-D horizontal bars", "3-D vertical bars", "3-D pie"};
    std::printf("Charts, %d series x %d items in %d x %d px at 96 dpi (best of 5 rounds):\n", kSeries, kItems, kBoxW,
                kBoxH);
    std::printf("%-22s %10s %10s %7s\n", "kind", "engine ms", "QPainter", "ratio");
    bool ok = true;
    for (int kind = 1; kind <= 10; ++kind) {
        const ChartLists l = lists(kind);
        int result = 0;
        // Clearing the image and flushing the device are part of the measured time. result keeps
        // the return value of the last draw, where 0 means drawn.
        const double engine = bestMs(5, 20, [&] {
            image.fill(Qt::white);
            result = chart::tbDrawGraph(*ctx, kind, 0, 0, w, h, l.data.c_str(), l.fonts.c_str(), l.settings.c_str(),
                                        l.series.c_str(), l.items.c_str());
            rpt::platform::gdi::flush(dc);
        });
        const double painter = bestMs(5, 20, [&] {
            image.fill(Qt::white);
            painterChart(image, kind);
        });
        const double ratio = engine / painter;
        // A kind that misses does not end the loop: the remaining kinds are still measured and
        // printed, and the exit code reports the miss. A nonzero result is printed as not drawn,
        // whatever the times were.
        const bool met = result == 0 && engine <= 4.0 && ratio <= 2.0;
        ok = ok && met;
        std::printf("%-22s %10.3f %10.3f %7.2f%s\n", names[kind], engine, painter, ratio,
                    result != 0 ? "  (not drawn)" : met ? "" : "  (target missed)");
    }
    rpt::platform::gdi::deleteDC(dc);
    std::printf("target: at most 4 ms a chart and at most twice QPainter's time\n");
    return ok ? 0 : 1;
}
