// Moving a form between a form file and a context: the read into the work copy with the merge of
// fonts, the save through the temporary file, the font-info texts of the parts library, and the
// path-only probes and the converter of old versions.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/context.h"

namespace rpt::engine {

// ---- Reading ------------------------------------------------------------------------------------

// Reads the form at `path` into the context; 0 or the number of fonts appended to the context's
// table, else a negative code. The file is copied and checked beside the work copy first, so a
// file that is refused leaves the open form and its work copy as they were.
int readFormFile(EngineContext& ctx, const char* path, i32* readOnly);

// Font numbers of a file mapped to those of the context (only numbers that change).
using FontMap = std::map<i32, i32>;

// Rewrites the font numbers of a page's texts, data fields and grids that `map` holds, including
// the per-cell font fields of grid info strings (written as four characters). A grid whose string
// changes length gets the records it needs, and the references to the grids after it move along.
// False when a changed string no longer fits a grid's text length; the page is then unchanged.
bool remapPageFonts(PageData& page, int version, const FontMap& map);

// ---- Saving -------------------------------------------------------------------------------------

// Saves the form to `path` through the temporary file: 0, 4 (the form was older than 501) or a
// negative code; the destination is replaced only when the whole file was written.
int writeFormFile(EngineContext& ctx, const char* path);

// ---- Font-info texts ----------------------------------------------------------------------------

// The caller's output buffers of zevGetFontInfo and zevCheckFontInfo carry no size, so both
// exports write at most this many bytes, terminator included; an entry that would not fit is
// left out whole and the text ends before it.
inline constexpr std::size_t kFontInfoTextMax = 65536;

int copyFontInfo(const EngineContext& source, EngineContext& destination);
int getFontInfo(const EngineContext& ctx, const char* numbers, char* out);
int checkFontInfo(EngineContext& ctx, const char* text, char* out);

// ---- Files by path ------------------------------------------------------------------------------

int checkFormFileVersion(const char* path);
int readFilePassword(const char* path);
int convertOldForm(const char* source, const char* destination);

}  // namespace rpt::engine
