// What every drawer shares: twips to device pixels, line widths, clip culling, the unit
// conversions, the field splitter, big-object data and the designer's overlays on data fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/context.h"
#include "engine/render/surface.h"

namespace rpt::engine::render {

// Face names in Shift-JIS.
inline constexpr char kFaceMincho[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";                  // ＭＳ 明朝
inline constexpr char kFaceGothic[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
inline constexpr ColorRef kNavy = 0x800000;

// The record `index` of a kind on the current page, null when there is no page or no such record.
const u8* currentRecord(EngineContext& ctx, int kind, i32 index);

// Pixel mapping: (twips x zoom / 100 + frame origin - scroll origin) x dpi / 1440, in that order.
i32 pixelX(const EngineContext& ctx, i32 twips);
i32 pixelY(const EngineContext& ctx, i32 twips);

// a + b held to the 32-bit range: record coordinates plus sizes from form files may pass it.
inline i32 clampedSum(std::int64_t a, std::int64_t b) {
    const std::int64_t v = a + b;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<i32>(v);
}

// The device box of a record's x, y, width and height.
struct DeviceBox {
    int left, top, right, bottom;
};
inline DeviceBox deviceBox(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h) {
    return {pixelX(ctx, x), pixelY(ctx, y), pixelX(ctx, clampedSum(x, w)), pixelY(ctx, clampedSum(y, h))};
}

// The twips a drawer tests against the clip: its record box, grown as its drawer grows it. The
// sides stay as computed (a negative 3-D offset may leave left past right); an extent is outside
// the clip only when both its sides lie beyond the same side of the clip.
struct CullExtent {
    std::int64_t left, top, right, bottom;
};
inline CullExtent plainExtent(i32 x, i32 y, i32 w, i32 h) {
    return {x, y, std::int64_t{x} + w, std::int64_t{y} + h};
}
// The clip grown by 100 twips, as left, top, right, bottom.
inline CullExtent cullWindow(const EngineContext& ctx) {
    const std::int64_t cx = ctx.clip[0], cy = ctx.clip[1], cw = ctx.clip[2], ch = ctx.clip[3];
    return {cx - 100, cy - 100, cx + cw + 100, cy + ch + 100};
}
inline bool extentMeets(const CullExtent& e, const CullExtent& window) {
    if ((e.left < window.left && e.right < window.left) || (e.left > window.right && e.right > window.right)) return false;
    return !((e.top < window.top && e.bottom < window.top) || (e.top > window.bottom && e.bottom > window.bottom));
}

// 1 when the box (a negative side extends left or up) meets the clip rectangle grown by 100 twips.
int IsInClip(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h);
// The culling the drawers apply: nothing is culled when the clip width is 0 or less.
bool culled(const EngineContext& ctx, i32 x, i32 y, i32 w, i32 h);

// Line width in pixels of an lwidth value.
i32 GetLineWidth(const EngineContext& ctx, i32 lwidth);

// Unit conversions, each as the drawers use it (they are not the form model's conversions).
i32 tp2mm(i32 twips);
i32 rftp2mm10(i32 twips);
i32 px2mm(i32 pixels, i32 dpi);
i32 mm2px(i32 hundredthsMm, i32 dpi);
i32 tp2px(i32 twips, i32 dpi);
// Hundredths of a millimetre to twips: x x 1000 / 1763.
i32 mmtotp(i32 hundredthsMm);
i32 centerpix(i32 width);

// Field n (from 0) of a delimited text into out; the 1-based position the walk stopped at (the
// delimiter after field n) or length + 1; -1 for n below 0. A delimiter that is the second byte of
// a double-byte character does not split.
int getWordByCode(int n, int length, const char* text, std::string& out, char delimiter);
int getWordByCodeW(int n, int length, const char16_t* text, std::u16string& out, char16_t delimiter);

// The data of a big object's record chain, as far as its array holds it.
std::string GetBigText(const PageData& page, i32 index);

// Designer overlays.
int DrawFieldName(EngineContext& ctx, i32 x, i32 y, std::string_view text);
// 1 when a data field's whole text makes it a key field: one to three TABs, or four or more unless
// the part after the fourth begins with "0".
int isKeyFieldText(std::string_view text);
// 1 when the first-generation data field counts as a key field.
int IsKeyField(const PageData& page, i32 index);
int DrawKeyFieldMark(EngineContext& ctx, int left, int top, int right, int bottom);
int MarkKeyField(EngineContext& ctx, const PageData& page, i32 index);
int DrawFieldArea(EngineContext& ctx, i32 x, i32 y, i32 w, i32 h);

}  // namespace rpt::engine::render
