// What the drawers of texts and data fields share beyond the page walk's drawer table: check
// fields, key fields, the black-and-white effect rule, the check pictures and the hand-over of a
// transformed text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/context.h"
#include "model/field_values.h"
#include "model/records.h"

namespace rpt::engine::render {

// A second-generation data field whose byte 35 (word wrap) is 11 or more is a check field.
inline constexpr u8 kFirstCheckCode = 11;

// A check field drawn as its mark: 0, also for codes outside their ranges (nothing drawn); -1 when
// the ellipse pen cannot be made.
int DrawCheckField2(EngineContext& ctx, i32 index);
// 1 when a shadowed or 3-D text is drawn bevelled instead (a black-and-white printer of the old
// platform family); never on this platform family.
int IsMonoEffectPrint(const EngineContext& ctx, const model::ExtAttrBlock& ext);
// 1 when the second-generation data field counts as a key field.
int IsKeyField2(const PageData& page, i32 index);
// -1 for no key field, else the result of DrawKeyFieldMark over the field's box.
int MarkKeyField2(EngineContext& ctx, const PageData& page, i32 index);

// A transformed text (transform kind 1 to 26) of kind 19 or 20, with the field's value when
// `values` is given: 0, or -1 when a long text's buffer cannot be had.
int DrawEffectText(EngineContext& ctx, const model::Text2Record& record, int kind,
                   const model::FieldValueTables* values, i32 index);

// The built-in pictures of check marks 11 to 16: bitmap files, 4 bits per pixel, RLE4-compressed.
inline constexpr int kCheckPictureSide = 92;
std::span<const std::uint8_t> checkPictureFile(int mark, bool checked);
// A 4-bit bitmap file (RLE4 or uncompressed) as 24-bit blue-green-red rows, top row first, each
// padded to 4 bytes; false for anything else or a file that does not hold what it says.
bool decodeBitmap4(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& pixels, int& width, int& height);

}  // namespace rpt::engine::render
