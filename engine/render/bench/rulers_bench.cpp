// Repaint cost of the layout grid and both rulers of an A4 page form on its canvas at 96 dpi and
// 200 % zoom (a 1,587 x 2,245 pixel canvas): the grid on the canvas, the horizontal and the vertical
// ruler, each device flushed, timed as the thread's CPU time (the machine may be shared). The
// designer's default grid (5 mm) must repaint within 2 ms; the 1 mm and 10 mm grids are reported.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

#include "engine/context.h"
#include "engine/render/grid_rulers.h"
#include "model/formfile.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
namespace gdi = rpt::platform::gdi;

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

constexpr int kPaperW = 11905, kPaperH = 16837;  // A4, twips
constexpr int kZoom = 200, kDpi = 96;
constexpr int kRuler = 300;  // twips: 20 pixels
constexpr double kLimitMs = 2.0;

struct Grid {
    const char* name;
    rpt::i32 pitch, index;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int w = kPaperW * kZoom / 100 * kDpi / 1440, h = kPaperH * kZoom / 100 * kDpi / 1440;
    QImage canvas(w, h, QImage::Format_RGB32), hRuler(w, 20, QImage::Format_RGB32), vRuler(20, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    hRuler.fill(Qt::white);
    vRuler.fill(Qt::white);
    auto ctx = createContext();
    ctx->slots[0].inUse = true;
    ctx->targetDc = ctx->canvasDc = gdi::createImageDC(&canvas, kDpi);
    ctx->hRulerDc = gdi::createImageDC(&hRuler, kDpi);
    ctx->vRulerDc = gdi::createImageDC(&vRuler, kDpi);
    ctx->outputKind = 1;
    ctx->dpi = kDpi;
    ctx->zoom = kZoom;
    ctx->pictureWidth = kPaperW * kZoom / 100, ctx->pictureHeight = kPaperH * kZoom / 100;
    ctx->rulerThickness = kRuler;
    ctx->gridColor = 0xC0C0C0;
    rpt::i32* settings = ctx->slots[0].page.block.info.settings;
    settings[rpt::model::kSetDrawWidth] = kPaperW;
    settings[rpt::model::kSetDrawHeight] = kPaperH;

    int status = 0;
    for (const Grid g : {Grid{"5 mm (default)", 28346, 2}, Grid{"1 mm", 5669, 3}, Grid{"10 mm", 56693, 1}}) {
        settings[rpt::model::kSetGridPitchX] = settings[rpt::model::kSetGridPitchY] = g.pitch;
        settings[rpt::model::kSetGridWidthIndex] = settings[rpt::model::kSetGridHeightIndex] = g.index;
        std::vector<double> times;
        for (int run = 0; run < 200; ++run) {
            const double start = cpuMs();
            DrawLayoutGrid(*ctx, 0);
            DrawHruler(*ctx, 15);
            DrawVruler(*ctx, 15);
            for (gdi::Handle dc : {ctx->targetDc, ctx->hRulerDc, ctx->vRulerDc}) gdi::flush(dc);
            times.push_back(cpuMs() - start);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const bool limited = g.index == 2;
        std::printf("rulers and grid, A4 at %d dpi and %d %%, grid %s: median %.3f ms, slowest %.3f ms%s\n", kDpi,
                    kZoom, g.name, median, times.back(), limited ? (median <= kLimitMs ? " (within 2 ms)" : " (OVER 2 ms)") : "");
        if (limited && median > kLimitMs) status = 1;
    }
    for (gdi::Handle dc : {ctx->targetDc, ctx->hRulerDc, ctx->vRulerDc}) gdi::deleteDC(dc);
    releaseContext(*ctx);
    return status;
}
