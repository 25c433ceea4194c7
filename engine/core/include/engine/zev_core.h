// Exported entry points of the engine library for contexts and pages. Every one takes the context
// handle first; an unknown handle is refused with -1.
#pragma once

#include <cstdint>

#include "base/export.h"

RPT_EXPORT std::int32_t zevInitMemAlloc();
RPT_EXPORT std::int32_t zevSetVersion(std::int32_t ctx, std::int32_t version);
RPT_EXPORT std::int32_t zevGetVersion(std::int32_t ctx);
RPT_EXPORT std::int32_t zevFreeAllMemory(std::int32_t ctx);
RPT_EXPORT std::int32_t zevTermMemFree(std::int32_t ctx);
RPT_EXPORT std::int32_t zevPutUndoBufferSize(std::int32_t ctx, std::int32_t megabytes);
RPT_EXPORT std::int32_t zevPutOverFlowMode(std::int32_t ctx, std::int32_t fill, std::int32_t cut);
RPT_EXPORT std::int32_t zevStrlen(const char* text);
RPT_EXPORT std::int32_t zevWinHelp(std::int32_t window, const char* file, std::int32_t command, std::int32_t data);
RPT_EXPORT std::int32_t zevHtmlHelp(std::int32_t window, const char* file, std::int32_t reserved, const char* topic);
RPT_EXPORT std::int32_t dllTest(std::int32_t value);

RPT_EXPORT std::int32_t zevPageChange(std::int32_t ctx, std::int32_t n);
RPT_EXPORT std::int32_t zevGetPageKey(std::int32_t ctx, std::int32_t n, char* out);
RPT_EXPORT std::int32_t zevPageDelete(std::int32_t ctx, std::int32_t n);
RPT_EXPORT std::int32_t zevPageInsert(std::int32_t ctx, std::int32_t n);
RPT_EXPORT std::int32_t zevPageCopy(std::int32_t ctx, std::int32_t n);
RPT_EXPORT std::int32_t zevPageMove(std::int32_t ctx, std::int32_t a, std::int32_t b);

// Editing engine and font services that the page code calls.
RPT_EXPORT std::int32_t zevClearUndoBuffer(std::int32_t ctx);
RPT_EXPORT std::int32_t zevGetEnumFonts(std::int32_t ctx, std::int32_t* count, std::int32_t* totalLength,
                                        const char* printerFonts);
// The font table's faces, each followed by ","; "-" marks a face that is not TrueType. `out` holds
// the total length zevGetEnumFonts reported, one byte per mark and the terminator.
RPT_EXPORT std::int32_t zevGetFontName(std::int32_t ctx, char* out);
// The faces of the last n entries, each followed by ","; -1 when the table has fewer than n.
RPT_EXPORT std::int32_t zevAddFontRead(std::int32_t ctx, std::int32_t n, char* out);
