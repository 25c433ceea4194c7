// Exported entry points that create objects on the current page and read the selected object back.
// Every one takes the context handle first; an unknown handle is refused with -1, a fault gives -2.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/zev_types.h"

// ---- Creation: 0 created (and selected), -1 failed; the text creator returns 1 when an RTF text
// cannot be converted because no converter is installed. Box, circle and arc records with a
// negative width or height are normalised in place.
RPT_EXPORT std::int32_t zevLinePutInfo(std::int32_t ctx, const LineInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevBoxPutInfo(std::int32_t ctx, BoxInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevCirclePutInfo(std::int32_t ctx, CircleInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevArcPutInfo(std::int32_t ctx, ArcInfo* info, const ExtAttrBlock* ext);
// Point number k (1-based) of the polygon being drawn; k below 1 starts a new one.
RPT_EXPORT std::int32_t zevPushPolygonPoint(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t k,
                                            std::int32_t lineKind, std::int32_t closed);
RPT_EXPORT std::int32_t zevPolygonPutInfo(std::int32_t ctx, const PolygonInfo* info, const ExtAttrBlock* ext);
// text: info->textLength bytes of Shift-JIS, or a NUL-terminated RTF text when info->rtf is 1.
RPT_EXPORT std::int32_t zevTextPutInfo(std::int32_t ctx, const TextInfo* info, const ExtAttrBlock* ext,
                                       const char* text);
RPT_EXPORT std::int32_t zevDataPutInfo(std::int32_t ctx, const DataInfo* info, const ExtAttrBlock* ext,
                                       const char* text);
RPT_EXPORT std::int32_t zevGridPutInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, std::int32_t textLength, std::int32_t fieldNumber,
                                       std::int32_t charPitch, std::int32_t bold, std::int32_t italic,
                                       std::int32_t fontNumber, std::int32_t fontSize, std::int32_t widthRatio,
                                       std::int32_t textColor, std::int32_t backColor, const char* text);
RPT_EXPORT std::int32_t zevBigPutInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, std::int32_t fixed, std::int32_t type,
                                      std::int32_t dataLength, std::int32_t fieldNumber, const char* data);

// ---- Getters of the one selected object: 0, or -1 unless exactly one object of the kind is
// selected (the polygon getter also when its points cannot be held).
RPT_EXPORT std::int32_t zevGroupGetInfo(std::int32_t ctx, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                        std::int32_t* height);
RPT_EXPORT std::int32_t zevLineGetInfo(std::int32_t ctx, LineInfo* info, ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevBoxGetInfo(std::int32_t ctx, BoxInfo* info, ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevCircleGetInfo(std::int32_t ctx, CircleInfo* info, ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevArcGetInfo(std::int32_t ctx, ArcInfo* info, ExtAttrBlock* ext);
// Also loads the polygon's absolute points into the work buffer.
RPT_EXPORT std::int32_t zevPolygonGetInfo(std::int32_t ctx, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                          std::int32_t* height, std::int32_t* pointCount, PolygonInfo* info,
                                          ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevTextGetInfo(std::int32_t ctx, TextInfo* info, ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevDataGetInfo(std::int32_t ctx, DataInfo* info, ExtAttrBlock* ext);
// Outputs: x, y, width, height, text length, field number, character pitch + 128, bold, italic,
// font number, font size, width ratio, text colour, back colour.
RPT_EXPORT std::int32_t zevGridGetInfo(std::int32_t ctx, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                       std::int32_t* height, std::int32_t* textLength, std::int32_t* fieldNumber,
                                       std::int32_t* charPitch, std::int32_t* bold, std::int32_t* italic,
                                       std::int32_t* fontNumber, std::int32_t* fontSize, std::int32_t* widthRatio,
                                       std::int32_t* textColor, std::int32_t* backColor);
// Outputs: x, y, width, height, fixed, type, data length, field number.
RPT_EXPORT std::int32_t zevBigGetInfo(std::int32_t ctx, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                      std::int32_t* height, std::int32_t* fixed, std::int32_t* type,
                                      std::int32_t* dataLength, std::int32_t* fieldNumber);
// Texts of the selected object, ended by a zero byte. The buffer holds the length + 1 bytes; for
// a UTF-16 static text, which comes back as a list of RTF escapes, 4 × length + 3 bytes.
RPT_EXPORT std::int32_t zevTextGetString(std::int32_t ctx, char* buffer, std::int32_t unused);
RPT_EXPORT std::int32_t zevDataGetString(std::int32_t ctx, char* buffer);
RPT_EXPORT std::int32_t zevGridGetString(std::int32_t ctx, char* buffer);
RPT_EXPORT std::int32_t zevBigGetString(std::int32_t ctx, char* buffer);
// Bounding box of the polygon work buffer; -1 when it holds no point.
RPT_EXPORT std::int32_t zevPolygonGetBoxSize(std::int32_t ctx, std::int32_t* x, std::int32_t* y,
                                             std::int32_t* width, std::int32_t* height);
