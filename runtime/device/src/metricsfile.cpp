#include "device/metricsfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/fontinfo.h"

namespace rpt::device {

using model::FontInfoHeader;

long cellAdvance(const pdf::TrueTypeFace& face, int glyph) {
    constexpr long cell = kMetricsCell;
    const auto& metrics = face.hmetrics();
    const long em = face.head().unitsPerEm;
    if (glyph < 0 || metrics.empty() || em <= 0) return cell;
    const auto& m = metrics[std::min<std::size_t>(static_cast<std::size_t>(glyph), metrics.size() - 1)];
    // Rounded, not cut: a cut loses up to a cell unit on every character of a line.
    return (long{m.advanceWidth} * cell * 2 + em) / (2 * em);
}

std::vector<std::uint8_t> trueTypeMetricsFile(const pdf::TrueTypeFace& face, const std::string& faceName) {
    FontInfoHeader h{};
    h.cellHeight = kMetricsCell;
    const long half = cellAdvance(face, face.glyphFor('0'));
    for (auto& style : h.advance) {
        style[0] = static_cast<std::int32_t>(half);
        style[1] = static_cast<std::int32_t>(kMetricsCell);
    }
    h.singleByteCount = 254;
    h.doubleByteCount = 8883;
    h.proportional = 1;
    h.doubleByte = 1;  // one entry per UTF-16 unit 1 to 65535
    std::snprintf(h.faceName, sizeof h.faceName, "%s", faceName.c_str());

    std::vector<std::uint8_t> out(sizeof h + 65535 * 2);
    std::memcpy(out.data(), &h, sizeof h);
    for (std::uint32_t unit = 1; unit <= 65535; ++unit) {
        const int glyph = face.glyphFor(static_cast<char16_t>(unit));
        // A unit the face lacks keeps the full-width cell, as the runtime's built-in metrics do.
        const long w = glyph < 0 ? (unit < 128 ? half : kMetricsCell) : cellAdvance(face, glyph);
        const auto v = static_cast<std::uint16_t>(std::min<long>(w, 65535));
        std::memcpy(out.data() + sizeof h + (unit - 1) * 2, &v, 2);  // little-endian, as the reader takes it
    }
    return out;
}

}  // namespace rpt::device
