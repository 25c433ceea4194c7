// Reading a rendered barcode back with the two readers nobody here wrote.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "tool_check.h"

// The smallest rectangle of pixels holding every dark pixel (below half grey), inclusive.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
};

// The ink box of an 8-bit binary PGM file (as pdftoppm -gray writes it); empty when the file is
// unreadable or has no ink.
inline InkBox inkBoxOfPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    in.get();  // the one white-space byte before the pixels
    InkBox box;
    if (!in || magic != "P5" || w <= 0 || h <= 0 || maxValue != 255) return box;
    const std::string pixels{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return box;
    box = {w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = reinterpret_cast<const unsigned char*>(pixels.data()) + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            if (row[x] >= 128) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// zbarimg must find "SYMBOLOGY:text" (skipped when zbar is empty) and ZXingReader, asked for the
// format, the quoted text (skipped when zxingFormat is null). ZXingReader reads the image at its own
// size only: when it also finds a linear symbol in the scaled-down copy, merging the two reads
// stops it on an internal assertion.
inline void expectBarcodeReads(const std::string& png, const std::string& zbar, const char* zxingFormat,
                               const std::string& zxing) {
    if (!zbar.empty()) {
        const std::string read = toolOutput("zbarimg --nodbus -q -Si25.min-length=2 " + png);
        EXPECT_NE(read.find(zbar + "\n"), std::string::npos) << read;
    }
    if (zxingFormat) {
        const std::string read = toolOutput("ZXingReader -noscale -format " + std::string(zxingFormat) + " " + png);
        EXPECT_NE(read.find("\"" + zxing + "\""), std::string::npos) << read;
    }
}
