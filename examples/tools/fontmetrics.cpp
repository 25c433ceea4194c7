// Writes a font-metrics file for a TrueType font: the advance of every UTF-16 unit the font maps,
// scaled to a 16000-unit cell, so that the runtime lays out text with the font's own widths.
//
//   rpt_fontmetrics FONT.ttf OUT.fmi [FACE]
#include <cstdio>
#include <fstream>

#include "device/metricsfile.h"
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
    const auto bytes = rpt::device::trueTypeMetricsFile(face, argc > 3 ? argv[3] : "");
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
