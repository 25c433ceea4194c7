// Transformed texts: each of the 26 kinds on a 20-character text in a 1,000 x 200 pixel box at 96
// dpi, the first draw (every image rendered) and a redraw (warped kinds from the render cache;
// slanted and arc kinds are drawn again). Best of five fresh contexts per kind. Fails when a first
// draw takes more than 16 ms.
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
#include "model/records.h"
#include "platform/gdi.h"

using namespace rpt::engine;
using namespace rpt::model;
using rpt::i16;
using rpt::i32;
using rpt::u8;

namespace {

constexpr double kBudgetMs = 16.0;
constexpr char kText[] = "ABCDEFGHIJKLMNOPQRST";

// Builds a context whose page holds a single text object: the font, the text record and the
// sequence entry that names it. Only the transform kind differs between calls, so the times of the
// kinds can be compared.
std::unique_ptr<EngineContext> page(i32 dc, int kind) {
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    FontEntry f{};
    f.trueType = 1;
    std::strcpy(f.faceName, "IPAGothic");
    f.nameLength = 9;
    f.charSet = 128;
    ctx->fonts.push_back(f);
    auto& bytes = slot.page.records[kKindText2];
    // The bytes are zeroed, so fields not set below read as 0. r refers into this vector's
    // storage, so resizing it again would leave r dangling.
    bytes.resize(sizeof(Text2Record), 0);
    Text2Record& r = *reinterpret_cast<Text2Record*>(bytes.data());
    r.head.valid = 1;
    r.x = r.y = 150;
    // Lengths are in 1/1440 inch, 15 to a pixel at 96 dpi. The box thus starts 10 pixels in and
    // fits the canvas of 1,040 x 240 with room to spare.
    r.width = 15000, r.height = 3000;  // 1,000 x 200 pixels
    r.fontSize = 360;
    r.widthRatio = 100;
    r.linePitch = r.charPitch = 128;
    r.columns = 1;
    r.fill = 1;
    r.backMode = 1;
    r.textLength = static_cast<i16>(std::strlen(kText));
    // Copies the 20 characters without a terminating zero; textLength carries the length.
    std::memcpy(r.text, kText, std::strlen(kText));
    r.ext.textTransform = static_cast<u8>(kind);
    r.ext.transformDegree = 60;
    const SeqEntry e{1, kKindText2, 0, 0, 0, 0};
    // Records are kept as raw bytes, so the entry is copied in bytewise, while seqLength counts
    // entries.
    const auto* p = reinterpret_cast<const u8*>(&e);
    slot.page.records[kKindSeq].assign(p, p + sizeof e);
    slot.seqLength = 1;
    ctx->outputKind = render::kOutputScreen;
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
    QImage canvas(1040, 240, QImage::Format_RGB32);
    const auto dc = rpt::platform::gdi::createImageDC(&canvas, 96);
    using clock = std::chrono::steady_clock;
    double worst = 0;
    std::printf("transformed texts: 20 characters in a 1,000 x 200 px box at 96 dpi (best of 5)\n");
    for (int kind = 1; kind <= 26; ++kind) {
        double first = 1e9, again = 1e9;
        for (int run = 0; run < 5; ++run) {
            canvas.fill(Qt::white);
            // A new context for each run, built before the clock starts, keeps images rendered in
            // an earlier run from speeding up the first draw.
            auto ctx = page(dc, kind);
            const auto t0 = clock::now();
            render::drawAllObjects(*ctx);
            rpt::platform::gdi::flush(dc);
            const auto t1 = clock::now();
            // Same context and page, with the canvas not cleared in between: the redraw paints
            // over the first draw, and no fill is timed.
            render::drawAllObjects(*ctx);
            rpt::platform::gdi::flush(dc);
            const auto t2 = clock::now();
            first = std::min(first, millis(t1 - t0));
            again = std::min(again, millis(t2 - t1));
        }
        // Only first draws count towards the limit. Each kind enters with its fastest of five, and
        // the slowest kind decides the exit code; redraw times are just printed.
        worst = std::max(worst, first);
        std::printf("  kind %2d: first draw %6.2f ms, redraw %6.2f ms%s\n", kind, first, again,
                    kind <= 18 ? " (cache)" : "");
    }
    std::printf("transformed texts: slowest first draw %.2f ms (target at most %.0f ms)%s\n", worst, kBudgetMs,
                worst <= kBudgetMs ? "" : ", MISSED");
    rpt::platform::gdi::deleteDC(dc);
    return worst <= kBudgetMs ? 0 : 1;
}
