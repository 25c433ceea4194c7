// The two fonts of a text (the target font and the measuring font) made from a text record and
// the context's font table, and the outline pen of a second-generation text.
#pragma once

#include <vector>

#include "engine/context.h"
#include "model/records.h"
#include "platform/gdi.h"

namespace rpt::engine::text {

// What a font is made from: the record fields every text record keeps at one place.
struct TextFontFields {
    i16 fontNumber = 0;
    i16 fontSize = 100;     // tenths of a point
    i16 widthRatio = 100;   // percent
    i16 rotation = 0;       // degrees
    u8 bold = 0, italic = 0;
};
template <class Record>
TextFontFields textFontFieldsOf(const Record& r) {
    return {r.fontNumber, r.fontSize, r.widthRatio, r.rotation, r.bold, r.italic};
}

// The special barcode face: its text is drawn in one call, without layout.
inline constexpr char kSpecialFace[] = "CN-EAN128S";

// What made a font: its logical font and the face's kind.
struct TextFontSpec {
    platform::gdi::LogFont logFont;
    bool verticalFace = false;  // "@ＭＳ 明朝" or "@ＭＳ ゴシック"
    bool specialFace = false;   // kSpecialFace
    bool trueType = false;      // the font table entry's TrueType flag
};

// The logical font of a text at device scale a (144000 / dpi) and percentage b: cell height
// FontSize x 2 x 100 / a x b / 100 pixels, width half of that x the width ratio, escapement the
// rotation (0 when `unrotated`). A font number outside the table takes the device's default face.
TextFontSpec textFontSpec(const std::vector<FontEntry>& fonts, const TextFontFields& fields, i32 deviceScale,
                          i32 percent, bool unrotated);

// Makes the font: 0, with *font the handle (0 when the device refuses it), *verticalFace the
// vertical-face flag and *specialFace whether the text is drawn in one call without layout.
int SetFont(EngineContext& ctx, platform::gdi::Handle* font, const TextFontFields& fields, i32 deviceScale,
            i32 percent, int* verticalFace, bool* specialFace = nullptr);
// As SetFont; `unrotated` 1 makes the font with escapement 0.
int SetFont2(EngineContext& ctx, platform::gdi::Handle* font, const TextFontFields& fields, i32 deviceScale,
             i32 percent, int* verticalFace, int unrotated, bool* specialFace = nullptr);

// The outline pen of a second-generation text: width zoom x mmtopx(outline width, dpi) / 100, the
// outline style when the record outlines its characters (else none), the outline colour (the text
// colour for a width of 0; black with `blackOnly`), the record's cap and join.
struct TextPenSpec {
    i32 style = platform::gdi::kPenNull;
    i32 width = 0;
    u32 color = 0;
    u8 cap = 0, join = 0;
};
TextPenSpec textPenSpec(const model::Text2Record& record, bool blackOnly, i32 dpi, i32 zoom);
// The pen made from textPenSpec, 0 when the device refuses it.
platform::gdi::Handle CreateTextPen(EngineContext& ctx, const model::Text2Record& record, bool blackOnly, i32 dpi,
                                    i32 zoom);

}  // namespace rpt::engine::text
