// Repaint cost of the page walk: a page of 2,000 boxes of which 10 lie in the clip against a page
// of those 10 alone, drawn on the platform's device over a screen-sized image, once with the
// engine's own box drawer (the walk leaves the boxes outside the clip out through its extent
// index) and once with a plain replacement drawer that maps and culls its box before any device
// call (the walk cannot index a replaced drawer, so every box reaches it: the walk's cost without
// the index). Times are the thread's CPU time (the machine may be shared); prints both times and
// their ratio for each drawer (the target is a ratio of at most 1.2 for the engine's drawer), and
// the repaint of the large page when every repaint follows an edit.
#include <QGuiApplication>
#include <QImage>
#include <ctime>
#include <cstdio>
#include <memory>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/draw_services.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::engine::render;
using namespace rpt::model;

namespace {

int drawBox(EngineContext& ctx, rpt::i32 index) {
    const rpt::u8* r = ctx.slots[0].page.records[kKindBox2].data() + static_cast<std::size_t>(index) * GetStructureSize(kKindBox2);
    const rpt::i32 x = rpt::loadLE<rpt::i32>(r + 20), y = rpt::loadLE<rpt::i32>(r + 24);
    const rpt::i32 w = rpt::loadLE<rpt::i32>(r + 28), h = rpt::loadLE<rpt::i32>(r + 32);
    if (culled(ctx, x, y, w, h)) return 0;
    g_intfunRectangle(ctx, ctx.targetDc, pixelX(ctx, x), pixelY(ctx, y), pixelX(ctx, x + w), pixelY(ctx, y + h));
    return 0;
}

// A page of `total` boxes; the first `inside` lie in the clip (0, 0, 1440, 1440), the rest far off.
std::unique_ptr<EngineContext> page(int total, int inside, rpt::i32 dc) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    const std::size_t size = static_cast<std::size_t>(GetStructureSize(kKindBox2));
    slot.page.records[kKindBox2].assign(size * total, 0);
    for (int i = 0; i < total; ++i) {
        rpt::u8* r = slot.page.records[kKindBox2].data() + size * i;
        rpt::storeLE<rpt::i16>(r, 1);
        const rpt::i32 at = i < inside ? 100 * i : 100000 + 100 * i;
        rpt::storeLE<rpt::i32>(r + 20, at);
        rpt::storeLE<rpt::i32>(r + 24, at);
        rpt::storeLE<rpt::i32>(r + 28, 400);
        rpt::storeLE<rpt::i32>(r + 32, 300);
        SeqEntry e{1, kKindBox2, 0, 0, 0, i};
        const auto* p = reinterpret_cast<const rpt::u8*>(&e);
        slot.page.records[kKindSeq].insert(slot.page.records[kKindSeq].end(), p, p + sizeof e);
    }
    slot.seqLength = total;
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = dc;
    ctx->dpi = 96;
    ctx->zoom = 100;
    ctx->clip = {0, 0, 1440, 1440};
    return ctx;
}

// afterEdits: each repaint follows an editing call, so the walk makes its index again first.
double secondsPerRepaint(EngineContext& ctx, int repaints, bool afterEdits = false) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    for (int i = 0; i < repaints; ++i) {
        if (afterEdits) ++ctx.pageEdits;
        drawAllObjects(ctx);
    }
    rpt::platform::gdi::flush(ctx.targetDc);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return (static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9) / repaints;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage canvas(1280, 1024, QImage::Format_RGB32);
    const rpt::i32 dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    auto full = page(2000, 10, dc);
    auto few = page(10, 10, dc);
    const struct {
        const char* name;
        Drawer box;
    } runs[] = {{"engine's DrawBox2, indexed", DrawBox2}, {"replacement box drawer, not indexed", drawBox}};
    for (const auto& run : runs) {
        DrawerTable t = drawers();
        t.byKind[kKindBox2] = run.box;
        DrawerOverride use(t);
        secondsPerRepaint(*few, 50);  // warm up
        constexpr int kRepaints = 2000;
        const double withCulled = secondsPerRepaint(*full, kRepaints);
        const double alone = secondsPerRepaint(*few, kRepaints);
        std::printf("render walk, %s: 2,000 objects, 10 in the clip: %.1f us per repaint; the 10 alone: %.1f us; ratio %.2f\n",
                    run.name, withCulled * 1e6, alone * 1e6, withCulled / alone);
    }
    const double rebuilt = secondsPerRepaint(*full, 2000, true);
    std::printf("render walk, engine's DrawBox2, 2,000 objects, each repaint right after an edit (no index yet): %.1f us\n",
                rebuilt * 1e6);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
