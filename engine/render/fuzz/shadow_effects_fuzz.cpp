// Draws one second-generation shape of each kind with an effect block made of arbitrary bytes
// (shadow types, sizes, offsets, soft edges, transparency, shear, fills) onto an image, twice so
// that the second draw comes from the render cache.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "fuzz_page.h"
#include "platform/gdi.h"

namespace {

using namespace rpt::engine;
using namespace rpt::model;
using rpt::fuzzing::addRecord;

}  // namespace

// Reads the front of the input as one effect block shared by a box, a circle and a line, and the
// eight bytes after it as choices of output kind, zoom, fill and box geometry. Shorter inputs
// return before anything is built, and bytes past those eight are ignored. The shadow switch is
// forced on, so the other shadow bytes matter for any input. Both draws use the same context, and
// no result is compared: a failure shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rpt::fuzzing::ensureGuiApplication("shadow_effects_fuzz");
    if (size < sizeof(ExtAttrBlock) + 8) return 0;
    ExtAttrBlock ext{};
    std::memcpy(&ext, data, sizeof ext);
    ext.shadowOn = 1;
    const std::uint8_t* extra = data + sizeof ext;

    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 96);
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    ctx->outputKind = extra[0] & 1 ? 9 : 1;
    // Gives 50, 100, 150 or 200 %: a byte of 7 leaves 3, so 50 + 3 * 50 = 200.
    ctx->zoom = 50 + extra[1] % 4 * 50;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->header.colorFlag = 1;
    slot.page.block.info.settings[kSetPaperWidth] = 2400;
    slot.page.block.info.settings[kSetPaperHeight] = 2400;
    const std::int16_t fill = static_cast<std::int16_t>(extra[2] % 12);
    const std::int16_t backMode = static_cast<std::int16_t>(1 + (extra[3] & 1));

    Box2Record box{};
    box.head.valid = 1;
    box.x = 300, box.y = 300, box.width = 600 + extra[4] * 4, box.height = 450;
    box.lineWidth = extra[5] % 8, box.fill = fill, box.backMode = backMode;
    // The radius reaches 2550 twips, far beyond the box's height of 450, so oversized corners are
    // drawn too.
    box.roundCorners = static_cast<std::int16_t>(extra[6] % 16), box.cornerRadius = extra[7] * 10;
    box.ext = ext;
    addRecord(slot, kKindBox2, box);
    Circle2Record circle{};
    circle.head.valid = 1;
    circle.x = 1200, circle.y = 300, circle.width = 600, circle.height = 600;
    circle.lineWidth = 2, circle.fill = fill, circle.backMode = backMode;
    circle.ext = ext;
    addRecord(slot, kKindCircle2, circle);
    Line2Record line{};
    line.head.valid = 1;
    line.x = 300, line.y = 1500, line.dx = 900, line.dy = -300, line.lineWidth = 3;
    line.ext = ext;
    addRecord(slot, kKindLine2, line);

    // Output kind 9 needs the page opened before the draws and closed after them; both draws
    // belong to one page.
    if (ctx->outputKind == 9) rpt::engine::render::startPage(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    if (ctx->outputKind == 9) rpt::engine::render::endPage(*ctx);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
