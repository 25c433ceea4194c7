// Cost of 3-D effects, framed shapes and bevelled characters and of their render cache: 50
// extruded, soft-edged and framed boxes and circles and a 20-character bevelled text on an A4
// canvas at 96 dpi, drawn once with every effect rendered, then again from the cache. Prints both
// times (the best of a few rounds); the redraw must cost at most 10 % of the first draw.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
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

constexpr int kShapes = 50, kCharacters = 20, kRounds = 5;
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

// Even shapes are extruded (modes 21 to 24, one or two colours) or soft-edged; odd ones framed in
// styles 1 to 4, boxes with rounded corners every other time.
void effect(ExtAttrBlock& fx, int i) {
    if (i % 2 == 0) {
        fx.effect3dOn = 1;
        fx.mode3d = static_cast<u8>(21 + i / 2 % 5);
        fx.colorCount3d = static_cast<u8>(1 + i / 2 % 2);
        fx.offset3dX = fx.offset3dY = 300;
        fx.color3d1 = 0x0000C0, fx.color3d2 = 0xC08000;
        fx.softEdge3d = 150;
    } else {
        fx.frameStyle = static_cast<u8>(1 + i / 2 % 4);
        fx.frameSize1 = 250;
        fx.frameSize2 = static_cast<i16>(i % 3 == 0 ? 60 : 0);
        fx.depth3d = 20;
    }
}

std::unique_ptr<EngineContext> page(i32 dc) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    ctx->fonts.push_back(FontEntry{0, 1, 15, "Liberation Sans", 0, 0});
    for (int i = 0; i < kShapes; ++i) {
        const i32 x = 15 * (40 + (i % 8) * 90), y = 15 * (40 + (i / 8) * 90);
        if (i % 4 != 3) {
            Box2Record& b = append<Box2Record>(slot, kKindBox2);
            b.lineWidth = 1, b.x = x, b.y = y, b.width = 900, b.height = 750, b.fill = 1, b.backMode = 2;
            b.foreColor = 0x3070B0;
            b.roundCorners = static_cast<i16>(i % 8 == 1 ? 15 : 0);
            effect(b.ext, i);
        } else {
            Circle2Record& c = append<Circle2Record>(slot, kKindCircle2);
            c.lineWidth = 1, c.x = x, c.y = y, c.width = 900, c.height = 750, c.fill = 1, c.backMode = 2;
            c.foreColor = 0x30B070;
            effect(c.ext, i);
        }
    }
    Text2Record& t = append<Text2Record>(slot, kKindText2);
    t.x = 15 * 40, t.y = 15 * 700, t.width = 15 * 700, t.height = 15 * 120;
    t.fontSize = 360, t.widthRatio = 100, t.linePitch = t.charPitch = 128, t.columns = 1, t.lineDistance = 50;
    t.fill = 1, t.backMode = 1, t.textColor = 0x2050A0;
    t.textLength = kCharacters;
    std::memcpy(t.text, "BevelledCharacters20", kCharacters);
    t.ext.frameStyle = 1, t.ext.frameSize1 = 100, t.ext.depth3d = 20;
    slot.seqLength = static_cast<i32>(slot.page.records[kKindSeq].size() / sizeof(SeqEntry));
    ctx->outputKind = kOutputScreen;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->zoom = 100;
    ctx->header.colorFlag = 1;
    return ctx;
}

double millis(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage canvas(kWidth, kHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    auto ctx = page(dc);
    using clock = std::chrono::steady_clock;
    // The machine is shared: the best of a few rounds, each a first draw on an empty cache and a
    // redraw from it.
    double first = 1e30, again = 1e30;
    long long rendered = 0;
    bool fromCache = true;
    for (int round = 0; round < kRounds; ++round) {
        RenderCacheFreePage(*ctx);
        const long long before = ctx->effectRenders;
        const auto t0 = clock::now();
        drawAllObjects(*ctx);
        rpt::platform::gdi::flush(dc);
        const auto t1 = clock::now();
        rendered = ctx->effectRenders - before;
        drawAllObjects(*ctx);
        rpt::platform::gdi::flush(dc);
        const auto t2 = clock::now();
        fromCache = fromCache && ctx->effectRenders - before == rendered;
        first = std::min(first, millis(t1 - t0));
        again = std::min(again, millis(t2 - t1));
    }
    const bool cached = fromCache && rendered >= kShapes;
    const bool met = again <= first * 0.10;
    std::printf("3-D effects and frames: %d shapes and %d bevelled characters on A4 at 96 dpi (%d images), best of %d: "
                "first draw %.1f ms, redraw from the cache %.1f ms (%.1f %%, target at most 10 %%%s)%s\n",
                kShapes, kCharacters, static_cast<int>(rendered), kRounds, first, again, 100.0 * again / first,
                met ? "" : ", MISSED", cached ? "" : "; NOT FROM THE CACHE");
    rpt::platform::gdi::deleteDC(dc);
    return cached && met ? 0 : 1;
}
