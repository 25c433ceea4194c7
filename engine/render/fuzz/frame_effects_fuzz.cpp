// Draws framed and extruded second-generation shapes and a bevelled text with an effect block made
// of arbitrary bytes (3-D modes, offsets, soft edges, colours, frame styles, widths and depths,
// fills) onto an image, twice so that the second draw comes from the render cache.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rpt::fuzzing::ensureGuiApplication("frame_effects_fuzz");
    if (size < sizeof(ExtAttrBlock) + 8) return 0;
    ExtAttrBlock ext{};
    std::memcpy(&ext, data, sizeof ext);
    const std::uint8_t* extra = data + sizeof ext;
    ext.shadowOn = 0;
    ext.effect3dOn = extra[0] & 2 ? 1 : 0;
    // Most inputs ask for one of the modes; the rest keep their byte.
    if (extra[0] & 4) ext.mode3d = static_cast<std::uint8_t>(20 + ext.mode3d % 7);

    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 96);
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    ctx->outputKind = extra[0] & 1 ? 9 : 1;
    ctx->zoom = 50 + extra[1] % 4 * 50;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->header.colorFlag = 1;
    ctx->fonts.push_back(FontEntry{0, 1, 15, "Liberation Sans", 0, 0});
    slot.page.block.info.settings[kSetPaperWidth] = 2400;
    slot.page.block.info.settings[kSetPaperHeight] = 2400;
    const std::int16_t fill = static_cast<std::int16_t>(extra[2] % 12);
    const std::int16_t backMode = static_cast<std::int16_t>(1 + (extra[3] & 1));

    Box2Record box{};
    box.head.valid = 1;
    box.x = 300, box.y = 300, box.width = 150 + extra[4] * 4, box.height = 450;
    box.lineWidth = extra[5] % 8, box.fill = fill, box.backMode = backMode;
    box.roundCorners = static_cast<std::int16_t>(extra[6] % 16), box.cornerRadius = extra[7] * 10;
    box.ext = ext;
    addRecord(slot, kKindBox2, box);
    Circle2Record circle{};
    circle.head.valid = 1;
    circle.x = 1200, circle.y = 300, circle.width = 600, circle.height = 60 + extra[4] * 2;
    circle.lineWidth = 2, circle.fill = fill, circle.backMode = backMode;
    circle.ext = ext;
    addRecord(slot, kKindCircle2, circle);
    Text2Record text{};
    text.head.valid = 1;
    text.x = 300, text.y = 1200, text.width = 1800, text.height = 900;
    // 6 to 20 points: a bevelled glyph costs its area times its stroke, slow under instrumentation.
    text.fontSize = static_cast<std::int16_t>(60 + extra[7] % 141);
    text.widthRatio = 100;
    text.linePitch = text.charPitch = 128;
    text.columns = 1;
    text.lineDistance = 50;
    text.fill = fill, text.backMode = backMode;
    text.textLength = 3;
    std::memcpy(text.text, "A\x8A\xBF", 3);
    text.ext = ext;
    addRecord(slot, kKindText2, text);

    if (ctx->outputKind == 9) rpt::engine::render::startPage(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    if (ctx->outputKind == 9) rpt::engine::render::endPage(*ctx);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
