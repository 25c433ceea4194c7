// The chart's units and its dealings with the device: pens, brushes, fonts, text, clips, the
// fills of 3-D walls and floors, shaded colours and the point marks.
#include <algorithm>
#include <cstring>
#include <limits>

#include "chart_draw.h"
#include "engine/render/colour.h"
#include "engine/render/draw_services.h"
#include "engine/render/fill.h"
#include "platform/gdi.h"
#include "platform/sjis.h"

namespace rpt::engine::chart {

namespace gdi = platform::gdi;
using namespace render;

// Converts chart measures to device pixels and makes the pens, brushes, fonts, clips and point
// marks the chart drawers put on the DC. Measures are computed in 64 bits and held to 32 by
// clamp32. grpCreatePen and grpCreateBrs delete the object they replace, so a drawer first saves
// the DC's own pen and brush by selecting placeholders, as grpDrawPointZukei does. grpCreateFont
// fills the font slots of the layout, and selectChartFont then switches between them.
i32 clamp32(std::int64_t v) {
    return static_cast<i32>(std::clamp<std::int64_t>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

// There are 2540 units to the inch and each division truncates: 300 at zoom 100 and 96 dpi is
// 28800 / 2540 = 11 pixels.
i32 mmPixels(const GraphInfo& g, i32 mm) {
    return clamp32(std::int64_t{g.zoom} * mm / 100 * g.dpi / 2540);
}

// The box is placed like every other object: the frame origin of section forms is added.
PixelBox chartBox(const GraphInfo& g) {
    // Only the position is zoomed; frame and scroll are added as they are, in twips. At zoom 50
    // and 96 dpi, 1440 with frame 300 and scroll 60 gives 720 + 300 - 60 = 960 twips, or 64
    // pixels.
    auto place = [&](i32 twips, i32 frame, i32 scroll) {
        return clamp32((std::int64_t{twips} * g.zoom / 100 + frame - scroll) * g.dpi / 1440);
    };
    auto size = [&](i32 twips) { return clamp32(std::int64_t{twips} * g.zoom / 100 * g.dpi / 1440); };
    return {place(g.x, g.originX, g.scrollX), place(g.y, g.originY, g.scrollY), size(g.width), size(g.height)};
}

// When the pen cannot be made, the DC keeps the one it has.
int grpCreatePen(EngineContext& ctx, Handle dc, int style, int width, ColorRef color) {
    const Handle pen = surface().createPen(style, width, color);
    if (!pen) return -1;
    g_intfunSelectObjectDelete(ctx, dc, pen);
    return 0;
}

// The colour matters only for the solid and hatched kinds; the stock brushes ignore it. Kind 0 is
// a real brush that leaves the inside unpainted, while an unknown kind returns 0, which
// grpCreateBrs reports as -1.
Handle GetBrush(int kind, ColorRef color) {
    Surface& s = surface();
    switch (kind) {
        case 0: return s.getStockObject(gdi::kNullBrush);
        case 1: return s.createSolidBrush(color);
        case 2: return s.getStockObject(gdi::kDarkGrayBrush);
        case 3: return s.getStockObject(gdi::kGrayBrush);
        case 4: return s.getStockObject(gdi::kLightGrayBrush);
        case 5: return s.getStockObject(gdi::kWhiteBrush);
        case 6: return s.createHatchBrush(gdi::kHatchBDiagonal, color);
        case 7: return s.createHatchBrush(gdi::kHatchFDiagonal, color);
        case 8: return s.createHatchBrush(gdi::kHatchHorizontal, color);
        case 9: return s.createHatchBrush(gdi::kHatchVertical, color);
        case 10: return s.createHatchBrush(gdi::kHatchCross, color);
        case 11: return s.createHatchBrush(gdi::kHatchDiagCross, color);
        case 12: return s.getStockObject(gdi::kBlackBrush);
        default: return 0;
    }
}

int grpCreateBrs(EngineContext& ctx, Handle dc, int kind, ColorRef color) {
    const Handle brush = GetBrush(kind, color);
    if (!brush) return -1;
    g_intfunSelectObjectDelete(ctx, dc, brush);
    return 0;
}

int grpDrawPointZukei(EngineContext& ctx, Handle dc, int x, int y, int size, int kind, ColorRef background,
                      ColorRef line, int brushKind) {
    if (kind == 0) return 0;
    Surface& s = surface();
    // This pen and the brush below are placeholders. Selecting them saves the DC's own objects, so
    // that grpCreatePen and grpCreateBrs delete the placeholders and not those.
    const Handle pen = s.createPen(gdi::kPenSolid, 1, 0);
    if (!pen) return -1;
    const Handle brush = s.createSolidBrush(0);
    if (!brush) {
        // The pen is not selected yet, so it has to be deleted by hand.
        s.deleteObject(pen);
        return -1;
    }
    Handle oldPen1 = 0, oldPen2 = 0, oldBrush1 = 0, oldBrush2 = 0;
    g_intfunSelectObjectSave(ctx, dc, pen, &oldPen1, &oldPen2);
    g_intfunSelectObjectSave(ctx, dc, brush, &oldBrush1, &oldBrush2);
    // In opaque mode the gaps of a hatched brush are painted in the background colour. Mode and
    // colour stay set on return; only the pen and brush are put back.
    g_intfunSetBkMode(ctx, dc, gdi::kOpaque);
    g_intfunSetBkColor(ctx, dc, background);
    int result = 0;
    if (grpCreatePen(ctx, dc, gdi::kPenSolid, 0, line) != 0 || grpCreateBrs(ctx, dc, brushKind, line) != 0) {
        result = -1;
    } else {
        // Halving truncates, so sizes 8 and 9 both reach 4 pixels each way: around x = 100 the
        // mark runs from 96 to 104.
        const int h = size / 2;
        const int l = x - h, t = y - h, r = x + h, b = y + h;
        switch (kind) {
            case 1: g_intfunRectangle(ctx, dc, l, t, r, b); break;
            case 2: g_intfunEllipse(ctx, dc, l, t, r, b); break;
            case 3: {
                const Point p[3] = {{x, t}, {l, b}, {r, b}};
                g_intfunPolygon(ctx, dc, p);
                break;
            }
            case 4: {
                const Point p[3] = {{l, t}, {x, b}, {r, t}};
                g_intfunPolygon(ctx, dc, p);
                break;
            }
            case 5: {
                const Point p[4] = {{x, t}, {l, y}, {x, b}, {r, y}};
                g_intfunPolygon(ctx, dc, p);
                break;
            }
            default: break;
        }
    }
    // Reached after a failed pen or brush too, so the DC gets its own objects back on both paths.
    g_intfunRestoreObjectDelete(ctx, dc, oldPen1, oldPen2);
    g_intfunRestoreObjectDelete(ctx, dc, oldBrush1, oldBrush2);
    return result;
}

int grpCreateFont(EngineContext& ctx, GraphInfo& g, GraphLayout& l, Handle* saved, int* savedCount) {
    if (saved) *saved = 0;
    if (savedCount) *savedCount = 0;
    bool first = true;
    for (int slot : {kSeriesFont, kScaleFont, kItemFont}) {
        const GraphFont& f = g.fonts[static_cast<std::size_t>(slot)];
        // The scale font needs only its present flag, so it may come with size 0; the other two
        // slots are skipped unless they also have a face and a positive size.
        const bool wanted = slot == kScaleFont ? f.present == 1 : (f.face[0] != 0 && f.size > 0 && f.present == 1);
        if (!wanted) continue;
        // Points become pixels at 72 to the inch: size 10 at zoom 100 and 96 dpi gives 960 / 72 =
        // 13.
        const std::int64_t height = std::int64_t{f.size} * g.zoom / 100 * g.dpi / 72;
        if (height < 0 || height > kMaxChartPixels) return -1;
        LogFont lf;
        lf.height = static_cast<i32>(height);
        lf.charSet = 1;  // the default character set
        // The face was copied up to 32 bytes; the device takes 31 and a terminator.
        std::size_t n = std::min<std::size_t>(std::strlen(f.face), sizeof lf.faceName - 1);
        // The walk steps over whole characters up to the cut. With 30 single bytes and then a
        // pair, i goes from 30 to 32, past n = 31, so n drops to 30 and the half character is left
        // out.
        if (n > 0 && n < std::strlen(f.face)) {
            // Never end on the first byte of a double-byte character.
            std::size_t i = 0;
            while (i < n) i += platform::isSjisLeadByte(static_cast<unsigned char>(f.face[i])) ? 2 : 1;
            if (i > n) n -= 1;
        }
        std::memcpy(lf.faceName, f.face, n);
        const Handle font = surface().createFontIndirect(lf);
        if (!font) return -1;
        // Stored at once, so fonts already made can still be found in the layout when a later slot
        // returns -1; nothing here deletes them.
        l.fonts[static_cast<std::size_t>(slot)] = font;
        if (first) {
            Handle old1 = 0, old2 = 0;
            g_intfunSelectObjectSave(ctx, g.dc, font, &old1, &old2);
            if (saved) *saved = old1;
            if (savedCount) *savedCount = 1;
            first = false;
        }
    }
    return 0;
}

// An absent slot holds 0, and the font selected before then stays in use.
void selectChartFont(EngineContext& ctx, const GraphInfo& g, Handle font) {
    if (font) g_intfunSelectObject(ctx, g.dc, font);
}

TextSize textExtent(EngineContext& ctx, std::string_view sjis) {
    gdi::Size size;
    // A failed measurement gives a size of 0 by 0, with no other sign of the failure.
    if (!gdi::getTextExtentA(GetDrawDC(ctx), sjis, &size)) return {};
    return {size.cx, size.cy};
}

void drawText(EngineContext& ctx, const GraphInfo& g, int x, int y, std::string_view sjis) {
    if (!sjis.empty()) g_intfunTextOut(ctx, g.dc, x, y, sjis);
}

void clipTo(EngineContext& ctx, const GraphInfo& g, int left, int top, int right, int bottom) {
    const Handle region = gdi::createRectRgn(left, top, right, bottom);
    // Without a region the previous clip stays in force.
    if (!region) return;
    g_intfunSelectClipRgn(ctx, g.dc, region);
    gdi::deleteObject(region);  // the DC keeps its own copy
}

void clipOff(EngineContext& ctx, const GraphInfo& g) { g_intfunSelectClipRgn(ctx, g.dc, 0); }

// The brush of a wall or floor: the fill brush of the table's fill code over the face's box, the
// table's gradient and texture values standing in for an object's effect block.
Handle chartFillBrush(EngineContext& ctx, const GraphInfo& g, const std::array<i32, kFillTableSize>& table, bool floor,
                      int left, int top, int right, int bottom) {
    const int code = table[0];
    // A negative code means the table was not given, as readSettings marks it with -1.
    if (code < 0) return surface().getStockObject(floor ? gdi::kGrayBrush : gdi::kLightGrayBrush);
    std::array<std::uint8_t, kExtBlockBytes> ext{};
    // Holds list values to a byte instead of letting them wrap: 300 becomes 255 and -5 becomes 0.
    auto byte = [](std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); };
    ext[kExtGradientCount] = byte(table[6]);
    ext[kExtShade] = byte(table[7]);
    ext[kExtVariant] = byte(table[10]);
    // The texture offsets, -50 to 50, are kept as 0 to 100.
    ext[kExtTextureHue] = byte(std::int64_t{table[3]} + 50);
    ext[kExtTextureLightness] = byte(std::int64_t{table[4]} + 50);
    ext[kExtTextureSaturation] = byte(std::int64_t{table[5]} + 50);
    for (int i = 0; i < 4; ++i) {
        // Stores each colour lowest byte first; 0x112233 is kept as 33, 22, 11, 00 in hexadecimal.
        ext[static_cast<std::size_t>(kExtGradientColor1 + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(table[8]) >> (8 * i));
        ext[static_cast<std::size_t>(kExtGradientColor2 + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(table[9]) >> (8 * i));
    }
    // The corners may come in either order, so they are sorted into left, top, right and bottom
    // here.
    return m_intfunCreateFillBrush(ctx, g.dc, ext.data(), code, static_cast<ColorRef>(table[1]),
                                   static_cast<ColorRef>(table[2]), std::min(left, right), std::min(top, bottom),
                                   std::max(left, right), std::max(top, bottom), 0, ctx.dpi, ctx.zoom);
}

ColorRef grpShadeColor(ColorRef color, int percent) {
    int h = 0, l = 0, s = 0;
    RGBtoHLS(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF),
             h, l, s);
    // Hue and saturation stay as they are. With percent -20 the step is -51, so a lightness of 200
    // becomes 149 and one of 30 stops at 0.
    l = std::clamp(l + percent * 255 / 100, 0, 255);
    int r = 0, g = 0, b = 0;
    HLStoRGB(h, l, s, r, g, b);
    auto byte = [](int v) { return static_cast<ColorRef>(std::clamp(v, 0, 255)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

}  // namespace rpt::engine::chart
