// Exported entry points that change objects already on the current page: the selected object's
// attributes, the polygon being reshaped, the whole selection, delete, layer order, grouping and
// replacing an object's record chain. Every one taking a context handle refuses an unknown one
// with -1; a fault gives -2 unless noted. -9: the step needs more entries than the undo log holds
// (nothing changed).
#pragma once

#include <cstdint>

#include "base/export.h"
#include "engine/zev_types.h"

// ---- The one selected object: 0 changed (one undo step); -1 when not exactly one object of the
// kind is selected, a length differs where it must match, or nothing differs. Box, circle and arc
// records with a negative width or height are normalised in place.
RPT_EXPORT std::int32_t zevLineChangeInfo(std::int32_t ctx, const LineInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevBoxChangeInfo(std::int32_t ctx, BoxInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevCircleChangeInfo(std::int32_t ctx, CircleInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevArcChangeInfo(std::int32_t ctx, ArcInfo* info, const ExtAttrBlock* ext);
// Points from the polygon work buffer; pointCount must equal the stored count.
RPT_EXPORT std::int32_t zevPolygonChangeInfo(std::int32_t ctx, std::int32_t pointCount, const PolygonInfo* info,
                                             const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevTextChangeInfo(std::int32_t ctx, const TextInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevDataChangeInfo(std::int32_t ctx, const DataInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevGridChangeInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height, std::int32_t textLength, std::int32_t fieldNumber,
                                          std::int32_t charPitch, std::int32_t bold, std::int32_t italic,
                                          std::int32_t fontNumber, std::int32_t fontSize, std::int32_t widthRatio,
                                          std::int32_t textColor, std::int32_t backColor);
RPT_EXPORT std::int32_t zevBigChangeInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, std::int32_t fixed, std::int32_t type,
                                         std::int32_t dataLength, std::int32_t fieldNumber);

// ---- The polygon work buffer
// Inserts a vertex at (x, y) on the segment it lies on; -1 when no segment is hit or no points.
RPT_EXPORT std::int32_t zevPolygonCut(std::int32_t ctx, std::int32_t x, std::int32_t y);
RPT_EXPORT std::int32_t zevPolygonChangeStartPtr(std::int32_t ctx, std::int32_t x, std::int32_t y);
// Moves the current vertex; -1 when there is none.
RPT_EXPORT std::int32_t zevPolygonChangeMidPtr(std::int32_t ctx, std::int32_t x, std::int32_t y);
RPT_EXPORT std::int32_t zevPolygonGridAttach(std::int32_t ctx);
// Places (px, py), relative to the box, on the box's ellipse; snap 1 in 15-degree steps. No context.
RPT_EXPORT std::int32_t zevArcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, std::int32_t* px, std::int32_t* py);

// ---- The whole selection. log 1 records the step, other values change without recording.
RPT_EXPORT std::int32_t zevObjectsChangeInfo(std::int32_t ctx, std::int32_t code, std::int32_t a, std::int32_t b,
                                             std::int32_t log);
// -1 also when the old box has no width or height.
RPT_EXPORT std::int32_t zevObjectsChangeSize(std::int32_t ctx, std::int32_t oldX, std::int32_t oldY,
                                             std::int32_t oldWidth, std::int32_t oldHeight, std::int32_t newX,
                                             std::int32_t newY, std::int32_t newWidth, std::int32_t newHeight,
                                             std::int32_t log);
RPT_EXPORT std::int32_t zevObjectsResize(std::int32_t ctx, std::int32_t kind, std::int32_t code);

// ---- Delete, layer order, grouping
RPT_EXPORT std::int32_t zevObjectsDelete(std::int32_t ctx, std::int32_t log);
RPT_EXPORT std::int32_t zevObjectsForward(std::int32_t ctx);
RPT_EXPORT std::int32_t zevObjectsBackward(std::int32_t ctx);
RPT_EXPORT std::int32_t zevObjectsGroup(std::int32_t ctx, std::int32_t log);
RPT_EXPORT std::int32_t zevObjectsUngroup(std::int32_t ctx, std::int32_t log);
RPT_EXPORT std::int32_t bilSetHdc(std::int32_t dc, std::int32_t ctx);
RPT_EXPORT std::int32_t bilGetHdc(std::int32_t ctx);

// ---- Replacing the selected object's record chain (delete and create joined into one undo step):
// 0; -1 refused or failed; -9 the deletion does not fit the log; the text export gives 1 when an
// RTF text cannot be converted (nothing changed).
RPT_EXPORT std::int32_t zevPolygonChangeInfo2(std::int32_t ctx, const PolygonInfo* info, const ExtAttrBlock* ext);
RPT_EXPORT std::int32_t zevTextChangeInfo2(std::int32_t ctx, TextInfo* info, const ExtAttrBlock* ext,
                                           const char* text);
RPT_EXPORT std::int32_t zevDataChangeInfo2(std::int32_t ctx, const DataInfo* info, const ExtAttrBlock* ext,
                                           const char* text);
RPT_EXPORT std::int32_t zevGridChangeInfo2(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                           std::int32_t height, std::int32_t textLength, std::int32_t fieldNumber,
                                           std::int32_t charPitch, std::int32_t bold, std::int32_t italic,
                                           std::int32_t fontNumber, std::int32_t fontSize, std::int32_t widthRatio,
                                           std::int32_t textColor, std::int32_t backColor, const char* text);
RPT_EXPORT std::int32_t zevBigChangeInfo2(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height, std::int32_t fixed, std::int32_t type,
                                          std::int32_t dataLength, std::int32_t fieldNumber, const char* data);
