// Metrics files made from a TrueType face: the advance of every UTF-16 unit the face maps, in a
// 16000-unit cell, so that the layout measures text with the widths of the glyphs the PDF draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/fontinfo.h"
#include "pdf/tbfontfile.h"

namespace rpt::device {

// The cell every advance of a metrics file is measured in: the font size is the em.
inline constexpr long kMetricsCell = model::kFontInfoCell;

// The advance of a glyph in cell units, rounded to the nearest unit; a glyph the face lacks (or a
// face without advances) takes the whole cell.
long cellAdvance(const pdf::TrueTypeFace& face, int glyph);

// The whole metrics file of a face: the 96-byte header (`faceName` cut to its field) and one
// advance per unit 1 to 65535.
std::vector<std::uint8_t> trueTypeMetricsFile(const pdf::TrueTypeFace& face, const std::string& faceName);

}  // namespace rpt::device
