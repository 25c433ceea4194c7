// The fonts and the outline pen of a text.
#include "engine/text/text_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/render/shapes.h"
#include "engine/text/text_pens.h"

namespace rpt::engine::text {
namespace {

namespace gdi = platform::gdi;

constexpr u8 kDefaultCharSet = 1;
constexpr u8 kAnsiCharSet = 0;
constexpr u8 kTrueTypeFamilyBit = 4;
constexpr u8 kStrokeOutPrecision = 3;
constexpr u8 kStrokeClipPrecision = 2;
constexpr u8 kDraftQuality = 1;
constexpr u8 kSpecialPitchAndFamily = 7;
constexpr i32 kBoldWeight = 700;
constexpr i32 kNormalWeight = 400;

// "@ＭＳ 明朝" and "@ＭＳ ゴシック" in Shift-JIS: the vertical-writing faces.
constexpr std::string_view kVerticalMincho = "@\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
constexpr std::string_view kVerticalGothic = "@\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// The face of a table entry: its stored length of bytes, within the face field.
std::string_view faceOf(const FontEntry& e) {
    const std::size_t stored = static_cast<std::size_t>(std::clamp<int>(e.nameLength, 0, sizeof e.faceName));
    const std::string_view field(e.faceName, stored);
    return field.substr(0, field.find('\0'));
}

// Doubles cut to the i32 range (a damaged record can ask for any size).
i32 truncated(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<i32>(v);
}

}  // namespace

TextFontSpec textFontSpec(const std::vector<FontEntry>& fonts, const TextFontFields& f, i32 deviceScale,
                          i32 percent, bool unrotated) {
    TextFontSpec spec;
    gdi::LogFont& lf = spec.logFont;
    std::string_view face;
    if (f.fontNumber >= 0 && static_cast<std::size_t>(f.fontNumber) < fonts.size()) {
        const FontEntry& e = fonts[static_cast<std::size_t>(f.fontNumber)];
        face = faceOf(e).substr(0, gdi::kFaceBytes - 1);
        spec.trueType = e.trueType != 0;
        lf.pitchAndFamily = static_cast<u8>(e.pitchAndFamily | (spec.trueType ? kTrueTypeFamilyBit : 0));
    }
    if (!face.empty()) std::memcpy(lf.faceName, face.data(), face.size());
    spec.verticalFace = face == kVerticalMincho || face == kVerticalGothic;

    // Pixels at 100 %, then at the percentage; the width is half the size before truncation,
    // times the width ratio: the platform takes half the size as the face's own advances.
    const double atFull = deviceScale != 0 ? f.fontSize * 2.0 * 100.0 / deviceScale : 0.0;
    lf.height = truncated(atFull * percent / 100.0);
    lf.width = truncated(atFull / 2.0 * percent / 100.0 * f.widthRatio / 100.0);
    lf.escapement = unrotated ? 0 : f.rotation * 10;
    lf.weight = f.bold == 1 ? kBoldWeight : kNormalWeight;
    lf.italic = f.italic;
    lf.charSet = kDefaultCharSet;

    if (face == kSpecialFace) {
        spec.specialFace = true;
        lf.height = -lf.height;  // the character height, not the cell
        lf.charSet = kAnsiCharSet;
        lf.outPrecision = kStrokeOutPrecision;
        lf.clipPrecision = kStrokeClipPrecision;
        lf.quality = kDraftQuality;
        lf.pitchAndFamily = kSpecialPitchAndFamily;
        lf.weight = 0;
    }
    return spec;
}

int SetFont2(EngineContext& ctx, gdi::Handle* font, const TextFontFields& fields, i32 deviceScale, i32 percent,
             int* verticalFace, int unrotated, bool* specialFace) {
    const TextFontSpec spec = textFontSpec(ctx.fonts, fields, deviceScale, percent, unrotated == 1);
    if (verticalFace) *verticalFace = spec.verticalFace ? 1 : 0;
    if (specialFace) *specialFace = spec.specialFace;
    const gdi::Handle made = gdi::createFontIndirect(spec.logFont);
    if (font) *font = made;
    return 0;
}

int SetFont(EngineContext& ctx, gdi::Handle* font, const TextFontFields& fields, i32 deviceScale, i32 percent,
            int* verticalFace, bool* specialFace) {
    return SetFont2(ctx, font, fields, deviceScale, percent, verticalFace, 0, specialFace);
}

TextPenSpec textPenSpec(const model::Text2Record& r, bool blackOnly, i32 dpi, i32 zoom) {
    TextPenSpec p;
    p.width = static_cast<i32>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(zoom) * mmtopx(r.outlineWidth, dpi) / 100, INT32_MIN, INT32_MAX));
    p.style = r.outline == 1 ? static_cast<i32>(r.outlinePenStyle) : static_cast<i32>(gdi::kPenNull);
    p.color = blackOnly ? 0u : static_cast<u32>(r.outlineWidth != 0 ? r.outlineColor : r.textColor);
    p.cap = r.outlineCap;
    p.join = r.outlineJoin;
    return p;
}

gdi::Handle CreateTextPen(EngineContext& ctx, const model::Text2Record& record, bool blackOnly, i32 dpi, i32 zoom) {
    const TextPenSpec p = textPenSpec(record, blackOnly, dpi, zoom);
    return render::g_intfunCreatePen(ctx, p.width, p.style, p.color, p.cap, p.join);
}

}  // namespace rpt::engine::text
