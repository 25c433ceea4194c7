// Exported entry points of the editing engine for selection, pointer tests, locks and the
// object clipboard. Every one takes the context handle first; an unknown handle gives -1 and a
// fault -2.
#pragma once

#include <cstdint>

#include "base/export.h"

// ---- Selection and pointer tests
RPT_EXPORT std::int32_t zevObjectsSelect(std::int32_t ctx, std::int32_t* kind, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height);
RPT_EXPORT std::int32_t zevObjectsSelectAll(std::int32_t ctx, std::int32_t* kind);
RPT_EXPORT std::int32_t zevObjectsUnselect(std::int32_t ctx);
// kind and index in and out: with kind >= 1 the search continues below that object.
RPT_EXPORT std::int32_t zevCursorGetObjectInfo(std::int32_t ctx, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                               std::int32_t* index);
RPT_EXPORT std::int32_t zevCursorCheckSelectObject(std::int32_t ctx, std::int32_t x, std::int32_t y,
                                                   std::int32_t* several, std::int32_t* cellBefore,
                                                   std::int32_t* cellAfter);
RPT_EXPORT std::int32_t zevFieldGetObjectInfo(std::int32_t ctx, const char* name, std::int32_t* kind,
                                              std::int32_t* index);
RPT_EXPORT std::int32_t zevAreaGetSize(std::int32_t ctx, std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                       std::int32_t* height);
RPT_EXPORT std::int32_t zevLibCursorGetObjectInfo(std::int32_t ctx, std::int32_t x, std::int32_t y,
                                                  std::int32_t* kind, std::int32_t* index);

// ---- Locks
RPT_EXPORT std::int32_t zevAllObjectsLock(std::int32_t ctx);
RPT_EXPORT std::int32_t zevSelectObjectsLock(std::int32_t ctx);
RPT_EXPORT std::int32_t zevObjectsUnlock(std::int32_t ctx);

// ---- Object clipboard
// 0 when the selected objects were placed on the clipboard as text; -1 when nothing is selected
// or the text could not be written whole (the clipboard is then untouched).
RPT_EXPORT std::int32_t zevObjectsCopy(std::int32_t ctx);
// Creates the objects of the clipboard text on the current page. log 1 records one undo step;
// mode 1 keeps the stored positions. The number of top-level objects created, kind of the last
// in *kind; -1 refused or malformed text (nothing created), -3 the copied box does not fit the
// form area, -9 the step exceeds the undo buffer.
RPT_EXPORT std::int32_t zevObjectsPaste(std::int32_t ctx, std::int32_t log, std::int32_t mode, std::int32_t* kind);
