// Test helpers: run the external PDF tools on documents the writer produced.
#pragma once

#include <string>
#include <vector>

#include "pdf/tbpdflib.h"

namespace rpt::pdf::test {

// A fresh directory under /tmp for one test's files.
std::string scratchDir();

// Runs a shell command; returns its exit status and appends its standard output to *out.
int run(const std::string& command, std::string* out = nullptr);

// Fails the calling test when the tool is not installed.
void requireTool(const char* name);

// The writer's finished document (GetPdfData), checked for the size/zero-byte contract.
std::string documentBytes(CTbPdfLib& writer);

// Writes bytes to a file.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// `qpdf --check` and `mutool draw` on the file: 0 when qpdf passes it and mutool draws it without
// a warning; the tools' findings are appended to *output.
int qpdfCheck(const std::string& path, std::string* output);

// The decoded stream of object `number`.
std::string streamOf(const std::string& path, int number);

// A page rendered by pdftoppm at 144 dpi (one pixel per device unit) as RGB rows.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // Red, green, blue of the pixel at (x, y).
    unsigned pixel(int x, int y) const;
    bool isWhite(int x, int y) const { return pixel(x, y) == 0xFFFFFF; }
};
Raster renderPage(const std::string& path, int page = 1);

// A writer with a started document of the given form size (points), one page open and its
// content stream started.
void startOnePage(CTbPdfLib& writer, int widthPt = 300, int heightPt = 200);
// Ends the page and the document.
void finish(CTbPdfLib& writer);

}  // namespace rpt::pdf::test
