// Writes a font-metrics file for a TrueType font: the advance of every UTF-16 unit the font maps,
// scaled to a 16000-unit cell, so that the runtime lays out text with the font's own widths.
//
//   rpt_fontmetrics FONT.ttf OUT.fmi [FACE]
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/fontinfo.h"
#include "pdf/tbfontfile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rpt_fontmetrics FONT.ttf OUT.fmi [FACE]\n");
        return 2;
    }
    rpt::pdf::FontFile file;
    rpt::pdf::TrueTypeFace face;
    if (file.openPath(argv[1], 0) != 0 || face.read(file) != 0 || face.head().unitsPerEm == 0) {
        std::fprintf(stderr, "rpt_fontmetrics: cannot read %s\n", argv[1]);
        return 1;
    }
    constexpr long kCell = 16000;
    const long em = face.head().unitsPerEm;
    const auto& metrics = face.hmetrics();
    auto advanceOf = [&](int glyph) -> long {
        if (glyph < 0 || metrics.empty()) return kCell;
        const auto& m = metrics[std::min<std::size_t>(static_cast<std::size_t>(glyph), metrics.size() - 1)];
        return m.advanceWidth * kCell / em;
    };

    rpt::device::FontInfoHeader h{};
    h.cellHeight = kCell;
    const long half = advanceOf(face.glyphFor('0'));
    for (auto& style : h.advance) {
        style[0] = static_cast<std::int32_t>(half);
        style[1] = static_cast<std::int32_t>(kCell);
    }
    h.singleByteCount = 254;
    h.doubleByteCount = 8883;
    h.proportional = 1;
    h.doubleByte = 1;  // one entry per UTF-16 unit 1 to 65535
    if (argc > 3) std::snprintf(h.faceName, sizeof h.faceName, "%s", argv[3]);

    std::vector<std::uint16_t> widths(65535);
    for (std::uint32_t unit = 1; unit <= 65535; ++unit) {
        const int glyph = face.glyphFor(unit);
        // A unit the font lacks keeps the full-width cell, as the runtime's built-in metrics do.
        const long w = glyph < 0 ? (unit < 128 ? half : kCell) : advanceOf(glyph);
        widths[unit - 1] = static_cast<std::uint16_t>(std::min<long>(w, 65535));
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(widths.data()), static_cast<std::streamsize>(widths.size() * 2));
    return out ? 0 : 1;
}
