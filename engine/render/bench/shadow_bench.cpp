// Cost of shadows and of their render cache: 200 shadowed boxes and circles (hard, soft-edged,
// translucent, sheared and inner shadows) on an A4 canvas at 96 dpi, drawn once with every shadow
// rendered, then again from the cache. Prints both times; the redraw must cost at most 10 % of the
// first draw. The same page without shadows is timed as well: the shapes' own cost, which both draws
// pay. Usage: rpt_shadow_bench [ROUNDS [REDRAWS]] (more redraws make a profile of the cache hits)
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <memory>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "engine/services.h"
#include "model/records.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
using namespace rpt::model;
using rpt::i16;
using rpt::i32;
using rpt::u8;

namespace {

constexpr int kObjects = 200;
constexpr int kWidth = 794, kHeight = 1123;  // A4 at 96 dpi

template <typename R>
R& append(PageSlot& slot, int kind) {
    auto& bytes = slot.page.records[kind];
    bytes.resize(bytes.size() + sizeof(R), 0);
    R& r = *reinterpret_cast<R*>(bytes.data() + bytes.size() - sizeof(R));
    r.head.valid = 1;
    const SeqEntry e{1, static_cast<i16>(kind), 0, 0, 0, static_cast<i32>(bytes.size() / sizeof(R) - 1)};
    const auto* p = reinterpret_cast<const u8*>(&e);
    slot.page.records[kKindSeq].insert(slot.page.records[kKindSeq].end(), p, p + sizeof e);
    return r;
}

bool withShadows = true;

void shadow(ExtAttrBlock& fx, int i) {
    fx.shadowOn = withShadows ? 1 : 0;
    fx.shadowType = static_cast<u8>(1 + i % 10);
    fx.shadowSize = static_cast<u8>(80 + i % 5 * 10);
    fx.shadowSlant = static_cast<u8>(i % 3 * 20);
    fx.shadowTransparency = static_cast<u8>(i % 4 * 20);
    fx.shadowColor = 0x404080;
    fx.shadowOffsetX = fx.shadowOffsetY = 150;
    fx.shadowSoftEdge = static_cast<i16>(i % 3 * 100);
}

std::unique_ptr<EngineContext> page(i32 dc) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    for (int i = 0; i < kObjects; ++i) {
        const i32 x = 15 * (30 + (i % 10) * 74), y = 15 * (30 + (i / 10) * 54);
        if (i % 2 == 0) {
            Box2Record& b = append<Box2Record>(slot, kKindBox2);
            b.lineWidth = 1, b.x = x, b.y = y, b.width = 750, b.height = 540, b.fill = 5, b.backMode = 2;
            shadow(b.ext, i);
        } else {
            Circle2Record& c = append<Circle2Record>(slot, kKindCircle2);
            c.lineWidth = 1, c.x = x, c.y = y, c.width = 600, c.height = 540, c.fill = 5, c.backMode = 2;
            shadow(c.ext, i);
        }
    }
    slot.seqLength = static_cast<i32>(slot.page.records[kKindSeq].size() / sizeof(SeqEntry));
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->zoom = 100;
    ctx->header.colorFlag = 1;
    return ctx;
}

// The thread's CPU time: other work on a shared machine does not count.
double threadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

template <typename F>
double timed(F&& draw) {
    const double t0 = threadMillis();
    draw();
    return threadMillis() - t0;
}

}  // namespace

// Each round draws a fresh page (every shadow rendered) and then redraws it from the cache a few
// times; the figures are the best of the rounds, so that a busy machine inflates neither.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int redraws = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    auto draw = [&](EngineContext& ctx) {
        drawAllObjects(ctx);
        rpt::platform::gdi::flush(dc);
    };
    double first = 1e300, again = 1e300, shapes = 1e300;
    bool cached = true;
    for (int round = 0; round < rounds; ++round) {
        withShadows = true;
        auto ctx = page(dc);
        canvas.fill(Qt::white);
        first = std::min(first, timed([&] { draw(*ctx); }));
        const auto rendered = ctx->effectRenders;
        for (int i = 0; i < redraws; ++i) again = std::min(again, timed([&] { draw(*ctx); }));
        cached = cached && ctx->effectRenders == rendered && rendered == kObjects;
        withShadows = false;
        auto plain = page(dc);
        shapes = std::min(shapes, timed([&] { draw(*plain); }));
    }
    const bool met = again <= first * 0.10;
    std::printf("shadows: %d shadowed objects on A4 at 96 dpi (thread CPU time, best of %d rounds): first draw %.1f ms, "
                "redraw from the cache %.2f ms (%.1f %%, target at most 10 %%%s); the shapes alone %.2f ms%s\n",
                kObjects, rounds, first, again, 100.0 * again / first, met ? "" : ", MISSED", shapes,
                cached ? "" : "; NOT FROM THE CACHE");
    rpt::platform::gdi::deleteDC(dc);
    return cached && met ? 0 : 1;
}
