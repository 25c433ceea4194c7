// Exported entry points of the engine library for form files, fonts and old versions.
#pragma once

#include <cstdint>

#include "base/export.h"

// Reading and saving; ctx is a context handle (unknown handles give -1).
RPT_EXPORT std::int32_t zevFormFileRead(std::int32_t ctx, const char* path, std::int32_t* readOnly);
RPT_EXPORT std::int32_t zevFormFileWrite(std::int32_t ctx, const char* path);
// Compacts the record arrays of the current page: 0, or -1 with the message "Array Error".
RPT_EXPORT std::int32_t GabageCollection(std::int32_t ctx);

// Fonts between contexts. `out` of zevGetFontInfo and zevCheckFontInfo must hold 65536 bytes
// (kFontInfoTextMax); nothing longer is written.
RPT_EXPORT std::int32_t zevCopyFontInfo(std::int32_t source, std::int32_t destination);
RPT_EXPORT std::int32_t zevGetFontInfo(std::int32_t ctx, const char* numbers, char* out);
RPT_EXPORT std::int32_t zevCheckFontInfo(std::int32_t ctx, const char* fontInfo, char* out);

// Files by path, without a context.
RPT_EXPORT std::int32_t zevCheckFormFileVersion(const char* path);
RPT_EXPORT std::int32_t zevGetPassword(const char* text);
RPT_EXPORT std::int32_t zevReadFilePassword(const char* path);
RPT_EXPORT std::int32_t zevFileConvVer7(const char* source, const char* destination);
