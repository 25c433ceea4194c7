// Big objects on the page: barcodes, images and charts, drawn from the info string of their
// record chain (sample data or a placeholder on the canvas, field values in report printing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"
#include "engine/context.h"

namespace rpt::engine::render {

// Barcodes drawn by the engine through the back end on the main DC: x, y and height in
// hundredths of a millimetre, the options text and the narrow bar width as the barcode encoders
// take them. `text` (at least 200 bytes) and `width` (twips) may be null. With final 0 the symbol
// is only measured. 0 or the drawn width; a negative code for bad arguments or data.
int zevDrawBarcode(EngineContext& ctx, i32 x, i32 y, i32 height, const char* options, i32 narrow, i32 type,
                   i32 checkDigit, i32 rotation, const char* data, char* text, i32* width, i32 final);

int DrawBigBarcode(EngineContext& ctx, i32 index, std::string_view info);
int DrawBigImage(EngineContext& ctx, i32 index, std::string_view info);
int DrawBigGraph(EngineContext& ctx, i32 index, std::string_view info);

// The chart reader's conversion tables.
int GetGraphFontName(int index, std::string& out);  // the face, or nothing outside the table
int GetGraphFontSize(int index);
int GetGraphColor(int index);
int GetGraphLineStyle(int index);
int GetGraphFillCode(int index);

// The chart drawer's lists made from a chart's info string.
struct GraphInfoLists {
    int type = 0;
    std::string fonts, settings, series, items;
    std::string rest;  // the info string after the last part read: the chart data
};
GraphInfoLists readGraphInfo(std::string_view info);

}  // namespace rpt::engine::render

// The barcode drawer on a handle's context, as the designer measures a new barcode: arguments as
// render::zevDrawBarcode; `text` must hold 200 bytes. An unknown handle gives -1, a fault -2.
RPT_EXPORT std::int32_t zevDrawBarcode(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t height,
                                       const char* options, std::int32_t narrow, std::int32_t type,
                                       std::int32_t checkDigit, std::int32_t rotation, const char* data, char* text,
                                       std::int32_t* width, std::int32_t final);
