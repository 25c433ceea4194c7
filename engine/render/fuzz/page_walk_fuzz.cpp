// Walks a page made from arbitrary bytes: sequence entries, group members and record indexes
// that point anywhere, group cycles and counts beyond the arrays, on the screen and on a printer
// page with its bands; shapes with any widths, radii, corner bits, arc kinds, arrowheads and
// polygon point counts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/services.h"
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rpt::engine;
    using namespace rpt::model;
    static const bool quiet = [] {
        rpt::platform::services().message = [](const std::string&, const std::string&, int) { return 1; };
        // The device's fonts need an application object.
        static int argc = 1;
        static char name[] = "page_walk_fuzz";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        return true;
    }();
    (void)quiet;
    if (size < 4) return 0;
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    // The first bytes give the output kind and the filters; the rest is spread over the arrays of
    // the sequence, groups, big objects and shapes in turn.
    ctx->outputKind = data[0] % 10;
    ctx->printing = data[1] & 1;
    ctx->drawModeFilter = data[1] >> 1 & 3;
    ctx->fastPrint = data[2] & 1;
    ctx->zoom = 100;
    ctx->dpi = 72;
    ctx->targetDc = 1;
    slot.seqLength = data[3];
    const int kinds[] = {kKindSeq, kKindGroup, kKindBig, kKindBox2, kKindGrid, kKindLine2, kKindPolygon2, kKindArc2,
                         kKindCircle2};
    std::size_t at = 4;
    for (int kind : kinds) {
        const std::size_t rec = static_cast<std::size_t>(GetStructureSize(kind));
        const std::size_t take = std::min<std::size_t>(size - at, rec * (1 + data[at % size] % 8));
        slot.page.records[kind].assign(data + at, data + at + take / rec * rec);
        at += take;
        if (at >= size) break;
    }
    slot.page.block.info.settings[kSetPaperWidth] = 1440;
    slot.page.block.info.settings[kSetPaperHeight] = 1440;
    rpt::engine::render::startPage(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    rpt::engine::render::endPage(*ctx);
    return 0;
}
