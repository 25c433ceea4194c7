// Big objects of a form page (kind 10): barcodes, images and charts, drawn from their
// TAB-separated definition texts, with the variable part taken from the value set for the page
// when the object is not fixed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/job.h"

namespace rpt::report {

// Bounds of the texts handed to the drawers; longer ones are not drawn.
inline constexpr std::size_t kBarcodeOptionMax = 99;
inline constexpr std::size_t kBarcodeDataMax = 7356;
inline constexpr std::size_t kImageFileNameMax = 256;

// Draws the big object at `index` of the kind-10 table: nothing when the page has no big-object
// values, or when the object is not fixed and no value was set for it. 0.
int DrawBig(RuntimeJob& job, std::int32_t index);

// The drawers by type, with the object's definition text. 0 (the results of the calls they make
// are not reported; a missing image file writes an error line).
int DrawBigImage(RuntimeJob& job, std::int32_t index, std::string_view definition);
int DrawBigGraph(RuntimeJob& job, std::int32_t index, std::string_view definition);
int DrawBigBarcode(RuntimeJob& job, std::int32_t index, std::string_view definition);

// The definition text of the big object whose first record is at `index`: 70 bytes per record
// over its chain, read only from records inside the table. Empty for a length of 0 or less.
std::string GetBigText(const RuntimeJob& job, std::int32_t index);

// Copies word n (from 0) of the first `length` bytes of a Shift-JIS text split at `delimiter` into
// out; a delimiter byte that is the trail byte of a double-byte character does not split. Returns
// the 1-based position of the delimiter that ends the word, or length + 1 when the text ends
// first (out is empty when there is no such word); -1 for a negative n, 1 for a length of 0 or
// less.
int getWordByCode(int n, int length, const char* text, std::string& out, char delimiter);

}  // namespace rpt::report
