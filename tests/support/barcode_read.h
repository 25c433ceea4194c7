// Reading a rendered barcode back with the two readers nobody here wrote.
#pragma once

#include <string>

#include "tool_check.h"

// zbarimg must find "SYMBOLOGY:text" (skipped when zbar is empty) and ZXingReader, asked for the
// format, the quoted text (skipped when zxingFormat is null). ZXingReader reads the image at its own
// size only: when it also finds a linear symbol in the scaled-down copy, merging the two reads
// stops it on an internal assertion.
inline void expectBarcodeReads(const std::string& png, const std::string& zbar, const char* zxingFormat,
                               const std::string& zxing) {
    if (!zbar.empty()) {
        const std::string read = toolOutput("zbarimg -q -Si25.min-length=2 " + png);
        EXPECT_NE(read.find(zbar + "\n"), std::string::npos) << read;
    }
    if (zxingFormat) {
        const std::string read = toolOutput("ZXingReader -noscale -format " + std::string(zxingFormat) + " " + png);
        EXPECT_NE(read.find("\"" + zxing + "\""), std::string::npos) << read;
    }
}
