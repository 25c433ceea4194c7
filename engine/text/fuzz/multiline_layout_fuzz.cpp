// Lays out arbitrary texts in arbitrary boxes on a recording device. The first 64 bytes become the
// text record's layout fields, the resolution, the output kind and which engine runs; the rest is
// the text (Shift-JIS bytes, or UTF-16 units for the wide engines). Any record value must lay out
// without overflow or a read past the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "../../render/tests/recording_surface.h"
#include "engine/text/multiline.h"

namespace {

using namespace rpt::engine;
using namespace rpt::engine::text;

// Copies the next bytes in the machine's own order and moves on. When the input runs out, the
// bytes not filled stay zero, so short input still gives a complete record and an empty text.
template <class T>
T take(const std::uint8_t*& p, std::size_t& n) {
    T v{};
    const std::size_t k = std::min(sizeof v, n);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* p = data;
    std::size_t n = size;
    // The order of the reads is the input layout: the values up to the zoom take 54 bytes and the
    // text follows. A read added or removed shifts everything after it and changes the meaning of
    // saved inputs.
    rpt::model::Text2Record r{};
    r.x = take<std::int32_t>(p, n);
    r.y = take<std::int32_t>(p, n);
    r.width = take<std::int32_t>(p, n);
    r.height = take<std::int32_t>(p, n);
    r.fontSize = take<std::int16_t>(p, n);
    r.widthRatio = take<std::int16_t>(p, n);
    r.rotation = take<std::int16_t>(p, n);
    r.direction = take<std::int16_t>(p, n);
    r.indent = take<std::int16_t>(p, n);
    r.lineDistance = take<std::int16_t>(p, n);
    r.fineX = take<std::int16_t>(p, n);
    r.fineY = take<std::int16_t>(p, n);
    r.linePitch = take<std::uint8_t>(p, n);
    r.charPitch = take<std::uint8_t>(p, n);
    r.underline = take<std::uint8_t>(p, n);
    r.strikeOut = take<std::uint8_t>(p, n);
    r.kinsoku = take<std::uint8_t>(p, n);
    r.wordWrap = take<std::uint8_t>(p, n);
    // Only fields with a modulus or mask are narrowed, here to 0 to 5. The others keep their full
    // range, including negative sizes and zero columns.
    r.lineFeed = take<std::uint8_t>(p, n) % 6;
    r.outline = take<std::uint8_t>(p, n) & 1;
    r.columns = take<std::uint8_t>(p, n);
    r.columnGap = take<std::uint8_t>(p, n);
    r.fill = take<std::uint8_t>(p, n) & 1;
    r.align = take<std::uint8_t>(p, n) % 4;
    const std::uint8_t engine = take<std::uint8_t>(p, n) % 4;
    const std::uint8_t effects = take<std::uint8_t>(p, n);
    // The last entry gives a resolution of 0, for which the scale below is set to 0 instead of
    // dividing.
    const int dpis[] = {72, 96, 144, 300, 600, 1200, 2400, 0};
    const int dpi = dpis[take<std::uint8_t>(p, n) % 8];
    const int kinds[] = {1, 2, 9, 1};
    const int kind = kinds[take<std::uint8_t>(p, n) % 4];
    const std::int32_t clip = take<std::int32_t>(p, n);
    const std::int16_t zoom = take<std::int16_t>(p, n);

    rpt::engine::render::testing::RecordingSurface device;
    // Held in a named local so that the override lasts until the function returns; a temporary
    // would end at this line.
    rpt::engine::render::SurfaceOverride use{device};
    auto ctx = createContext();
    if (!ctx) return 0;
    ctx->outputKind = kind;
    ctx->targetDc = 5;
    ctx->backBufferDc = 7;
    TextDrawEnv env;
    env.targetDc = 5;
    env.targetDpi = env.measureDpi = dpi;
    // Hundredths of a twip per pixel: 96 dpi gives 1500 and 2400 dpi gives 60.
    env.targetScale = env.measureScale = dpi ? 144000 / dpi : 0;
    env.zoom = zoom;
    env.outputKind = kind;
    // Bit 0 turns clipping on, bits 1 to 12 are the left edge and bits 13 to 28 the right. The
    // edges are not ordered: 0x14065 gives left 50 and right 10.
    env.textClip = clip & 1;
    env.clipLeft = clip >> 1 & 0xFFF;
    env.clipRight = clip >> 13 & 0xFFFF;
    rpt::model::ExtAttrBlock ext{};
    ext.shadowType = effects & 3;
    ext.mode3d = effects & 4 ? 25 : 0;
    ext.frameStyle = effects & 8;
    ext.frameSize1 = effects & 16;
    const EffectPass passes[] = {EffectPass::Plain, EffectPass::Shadow, EffectPass::ThreeD, EffectPass::Plain};
    // Bits 5 and 6 choose the pass, and bit 6 also turns on the outline pen below. The pen
    // therefore comes with ThreeD (0x40) or the second Plain (0x60), but not with Shadow (0x20).
    const EffectPass pass = passes[effects >> 5 & 3];

    // Target and reference advance differently, so widths measured on one do not simply carry over
    // to the other.
    FixedAdvanceMeasurer narrow(1600, 3200, 3200), wide(2000, 2000, 4000);
    FixedAdvanceWideMeasurer narrowW(1600, 3200, 3200), wideW(2000, 2000, 4000);
    if (engine < 2) {
        const std::string text(reinterpret_cast<const char*>(p), n);
        SjisSetup setup;
        setup.target = &narrow;
        setup.reference = &wide;
        setup.trueType = effects & 0x80;
        setup.pass = pass;
        setup.outlinePen = effects & 0x40 ? 900 : 0;
        // Engines 0 and 2 get the whole record with the extended attributes; 1 and 3 get only the
        // attributes taken from the record, so the low five effect bits do not reach them.
        if (engine == 0) DrawMultiLine2(*ctx, env, r, ext, text.c_str(), r.align, setup);
        else DrawMultiLine(*ctx, env, textAttributesOf(r), text.c_str(), setup);
    } else {
        // An odd last byte is dropped: 5 bytes give 2 units. Copying into a string of its own
        // aligns the units and adds the terminating zero that the input lacks.
        std::u16string text(n / 2, u'\0');
        std::memcpy(text.data(), p, text.size() * 2);
        WideSetup setup;
        setup.target = &narrowW;
        setup.reference = &wideW;
        setup.pass = pass;
        setup.outlinePen = effects & 0x40 ? 900 : 0;
        if (engine == 2) DrawMultiLine2W(*ctx, env, r, ext, text.c_str(), r.align, setup);
        else DrawMultiLineW(*ctx, env, textAttributesOf(r), text.c_str(), setup);
    }
    return 0;
}
