// Exported entry points through which the designer pushes its display state, global settings and
// page settings into a context and reads them back, and the debug listings of a context.
// Every one takes the context handle first; an unknown handle is refused with -1.
#pragma once

#include <cstdint>

#include "base/export.h"


// Display state of one drawing target. outputKind 1 screen, 2 printer (dc2 is then the printer);
// dpi 0 takes the target's own.
RPT_EXPORT std::int32_t zevPutVbInfo(std::int32_t ctx, std::int32_t outputKind, std::int32_t window, std::int32_t dc, std::int32_t dc2, std::int32_t dpi,
                                std::int32_t zoom, std::int32_t currentPage, std::int32_t pictureWidth, std::int32_t pictureHeight,
                                std::int32_t windowOriginX, std::int32_t windowOriginY, std::int32_t clipLeft, std::int32_t clipTop,
                                std::int32_t clipRight, std::int32_t clipBottom, std::int32_t colorFlag, std::int32_t gridColor,
                                std::int32_t backgroundColor, std::int32_t textPatternSwitch, std::int32_t drawingSetting,
                                std::int32_t fieldNameDisplay, std::int32_t keyFieldDisplay, std::int32_t printMode);
RPT_EXPORT std::int32_t zevPutVbInfo2(std::int32_t ctx, std::int32_t dataDisplay);
// Global settings; paths and the image folder may be null (empty), texts are cut to their fields.
RPT_EXPORT std::int32_t zevPutGlbInfo(std::int32_t ctx, std::int32_t printing, std::int32_t hRulerDc, std::int32_t vRulerDc,
                                 std::int32_t rulerThickness, std::int32_t gridAttachMode, std::int32_t lineWidthDpi,
                                 std::int32_t passwordDigest, const char* workFile, const char* tempFile,
                                 const char* formName, const char* creator, const char* description,
                                 const char* kinsokuLineStart, const char* kinsokuLineEnd, const char* imageDir);
RPT_EXPORT std::int32_t zevPutFramePoint(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
RPT_EXPORT std::int32_t zevPutFormDrawMode(std::int32_t ctx, std::int32_t mode);
// Settings of the current page (of the whole form for a section form); 0 or -1.
RPT_EXPORT std::int32_t zevPutFormInfo(std::int32_t ctx, std::int32_t paperSize, std::int32_t paperOrient, std::int32_t paperWidth,
                                  std::int32_t paperHeight, std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t drawMarginX,
                                  std::int32_t drawMarginY, std::int32_t gridPitchX, std::int32_t gridPitchY,
                                  std::int32_t gridWidthIndex, std::int32_t gridHeightIndex, const char* pageKey,
                                  const char* pageText, std::int32_t labelLayout, std::int32_t labelColumns,
                                  std::int32_t labelRows, std::int32_t labelWidth, std::int32_t labelHeight,
                                  std::int32_t labelColumnGap, std::int32_t labelRowGap, const char* queryText);
// pageText holds 33 bytes, queryText 1025; the last output is the current slot. 0 or -1.
RPT_EXPORT std::int32_t zevGetFormInfo(std::int32_t ctx, std::int32_t* paperSize, std::int32_t* paperOrient, std::int32_t* paperWidth,
                                  std::int32_t* paperHeight, std::int32_t* drawWidth, std::int32_t* drawHeight,
                                  std::int32_t* drawMarginX, std::int32_t* drawMarginY, std::int32_t* gridPitchX,
                                  std::int32_t* gridPitchY, std::int32_t* gridWidthIndex, std::int32_t* gridHeightIndex,
                                  char* pageText, std::int32_t* labelLayout, std::int32_t* labelColumns, std::int32_t* labelRows,
                                  std::int32_t* labelWidth, std::int32_t* labelHeight, std::int32_t* labelColumnGap,
                                  std::int32_t* labelRowGap, char* queryText, std::int32_t* currentSlot);
// Texts: form name and creator 33 bytes, description 257, kinsoku lists 193 and 65.
RPT_EXPORT std::int32_t zevGetFileInfo(std::int32_t ctx, std::int32_t* pageCount, std::int32_t* fontCount, std::int32_t* textPatternSwitch,
                                  std::int32_t* drawingSetting, std::int32_t* colorFlag, std::int32_t* printMode, char* formName,
                                  char* creator, char* description, char* kinsokuLineStart, char* kinsokuLineEnd);

// Debug listings put on the clipboard as text: 0, or -1 when the clipboard refuses it.
RPT_EXPORT std::int32_t zevDbgPrintObj(std::int32_t ctx);
RPT_EXPORT std::int32_t zevDbgPrintUndo(std::int32_t ctx);
// 0 entries in use, 1 write position, 2 end position of the undo log; -1 for other selectors.
RPT_EXPORT std::int32_t zevDbgUndoGet(std::int32_t ctx, std::int32_t selector);
