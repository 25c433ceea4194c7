// A page's bytes in the work file, the compaction of a slot's record arrays and the fonts a page uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/context.h"

namespace rpt::engine {

// The version a form's pages are laid out in: 100 for a header whose check word marks a
// version-100 file, else its version word.
int pageLayoutVersion(const FormHeader& header);

// Reads `entry`'s page from a form file at data start + offset as pages of `version` are laid
// out; nullopt when the bytes cannot be read or do not form a page.
std::optional<PageData> readPageFromFile(const std::string& path, i32 dataStart, const PageEntry& entry, int version);

// Reads `entry`'s page from the work file as the context's version lays it out.
std::optional<PageData> readPageFromWorkFile(const EngineContext& ctx, const PageEntry& entry);

// The bytes of a slot's page as the work file and the form file of the context's version store
// them; empty for versions whose page blocks the engine does not write.
std::vector<u8> pageBytesForVersion(const PageData& page, int version);

// Drops invalid records from the slot's arrays and renumbers the rest in z-order; 0, or -1 (with
// the message "Array Error") when the sequence list does not account for every valid record.
int compactArrays(EngineContext& ctx, int slot);

// Adds the fonts of the page's texts, data fields and grids to the used-font list.
void collectPageFonts(EngineContext& ctx, const PageData& page);

// The text of a grid's chain: its text length in bytes from the 56-byte shares of its records.
// The chain must lie inside the grid array (chainInside).
std::string gridChainText(const PageData& page, i32 index);

// The TAB-separated fields of a text (a TAB byte is never part of a double-byte character).
std::vector<std::string> splitTabs(const std::string& text);

// Adds a font number to the used-font list unless it is there.
void addUsedFont(EngineContext& ctx, i32 number);

// Recomputes the view origin from the current page's drawing margins (the header's for sections).
void recomputeViewOrigin(EngineContext& ctx, const PageData& page);

}  // namespace rpt::engine
