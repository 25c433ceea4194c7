// Draws one transformed static text from arbitrary bytes: any transform kind (0 to 255) and amount,
// box sizes down to 0 and 1 pixel, rotation, font size, Shift-JIS or UTF-16 text, shadow, 3-D and
// bevel on or off, on the screen or a page bitmap; twice, so that the second draw meets the cache.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/context.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "model/records.h"
#include "platform/gdi.h"
#include "platform/services.h"

namespace {

using namespace rpt::engine;
using namespace rpt::model;

// Bytes 0 to 11 choose the parameters of the draw and the text starts at byte 12, so shorter input
// is dropped.
constexpr std::size_t kHead = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process. The message service is replaced by one that answers 1, so no message
    // box can stop the run. The argument count and array are static because QGuiApplication keeps
    // using them after its constructor returns.
    static const bool ready = [] {
        rpt::platform::services().message = [](const std::string&, const std::string&, int) { return 1; };
        static int argc = 1;
        static char name[] = "effect_text_fuzz";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        return true;
    }();
    (void)ready;
    if (size < kHead) return 0;
    const std::uint8_t flags = data[6];

    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto dc = rpt::platform::gdi::createImageDC(&image, 144);
    auto ctx = createContext();
    PageSlot& slot = ctx->slots[0];
    slot.inUse = true;
    // Bit 7 of the flags picks output kind 9, which also needs the startPage and endPage calls
    // around the draws below.
    ctx->outputKind = flags & 0x80 ? 9 : 1;
    ctx->zoom = 50 + data[9] % 4 * 50;
    ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 144;
    ctx->targetDc = ctx->canvasDc = dc;
    ctx->header.colorFlag = 1;
    // The paper matches the image: 240 by 160 pixels at 144 dpi, ten twips a pixel, is 2400 by
    // 1600.
    slot.page.block.info.settings[kSetPaperWidth] = 2400;
    slot.page.block.info.settings[kSetPaperHeight] = 1600;
    FontEntry f{};
    f.trueType = flags & 1 ? 1 : 0;
    std::strcpy(f.faceName, "IPAGothic");
    // Must match the face name: nine letters, without the terminating zero.
    f.nameLength = 9;
    f.charSet = 128;
    ctx->fonts.push_back(f);

    Text2Record r{};
    r.head.valid = 1;
    r.x = 100, r.y = 100;
    r.width = (data[2] | data[3] << 8) % 3000;  // 0 and 1 included: ten twips a pixel
    r.height = (data[4] | data[5] << 8) % 2000;
    r.fontSize = static_cast<std::int16_t>(40 + data[8] % 160);  // 4 to 20 points: the effects cost grows with the area
    r.widthRatio = 100;
    // Gives even values from 0 to 510, so rotations past 359 reach the engine too.
    r.rotation = static_cast<std::int16_t>(data[7] * 2);
    r.linePitch = r.charPitch = 128;
    r.columns = 1;
    r.fill = static_cast<std::int16_t>(data[10] % 12);
    r.backMode = static_cast<std::int16_t>(1 + (data[11] & 1));
    r.utf16 = flags & 2 ? 1 : 0;
    r.outline = flags & 4 ? 1 : 0;
    r.outlineWidth = 20;
    r.ext.textTransform = data[0];
    r.ext.transformDegree = data[1];
    // Byte 11 also sets the back mode, so the two are linked: 13 gives back mode 2 and shadow type
    // 4.
    if (flags & 8) r.ext.shadowOn = 1, r.ext.shadowType = static_cast<std::uint8_t>(1 + data[11] % 10),
                   r.ext.shadowSize = 100, r.ext.shadowOffsetX = r.ext.shadowOffsetY = 100;
    // Byte 10 also sets the fill: 23 gives fill 11 and 3-D mode 24.
    if (flags & 16) r.ext.effect3dOn = 1, r.ext.mode3d = static_cast<std::uint8_t>(21 + data[10] % 5),
                    r.ext.offset3dX = r.ext.offset3dY = 100;
    if (flags & 32) r.ext.frameStyle = 1, r.ext.frameSize1 = 50, r.ext.depth3d = 10;
    // Cut to the record's array and rounded down to an even count so that UTF-16 text has whole
    // units: 7 bytes of text become 6. The length is stored in bytes for both encodings.
    const std::size_t textBytes = std::min<std::size_t>(size - kHead, sizeof r.text) & ~std::size_t{1};
    std::memcpy(r.text, data + kHead, textBytes);
    r.textLength = static_cast<std::int16_t>(textBytes);

    // Page records are kept as raw bytes, so the struct is appended byte by byte. The sequence
    // entry below then names it by kind and index 0, and seqLength must count that entry.
    auto& bytes = slot.page.records[kKindText2];
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    bytes.insert(bytes.end(), p, p + sizeof r);
    SeqEntry e{};
    e.valid = 1;
    e.kind = kKindText2;
    e.index = 0;
    const auto* q = reinterpret_cast<const std::uint8_t*>(&e);
    slot.page.records[kKindSeq].insert(slot.page.records[kKindSeq].end(), q, q + sizeof e);
    slot.seqLength = 1;

    if (ctx->outputKind == 9) rpt::engine::render::startPage(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    rpt::engine::render::drawAllObjects(*ctx);
    if (ctx->outputKind == 9) rpt::engine::render::endPage(*ctx);
    rpt::platform::gdi::deleteDC(dc);
    return 0;
}
