// Test support for the linear barcodes: a canvas that records rectangles, a page writer that
// puts them into a one-page PDF, and the external readers run on that page rendered by pdftoppm.
#pragma once

#include <barcode/params.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rpt::barcode::page_testing {

struct Rect {
    std::int32_t x, y, width, height;
    bool operator==(const Rect&) const = default;
};

class RecordingCanvas final : public BarcodeCanvas {
public:
    void fillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override {
        rects.push_back({x, y, width, height});
    }
    void drawMonoPicture(std::string_view, std::span<const std::uint8_t>, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, std::int32_t, std::int32_t) override {
        ++pictures;
    }
    std::vector<Rect> rects;
    int pictures = 0;
};

// Runs a shell command; returns its standard output and sets `status` to its exit status.
std::string runCommand(const std::string& command, int* status = nullptr);

// A fresh directory under /tmp for one test's files.
std::string scratchDirectory(const std::string& name);

// Writes the rectangles (device units, y down) as a PDF page with a quiet margin around them,
// one device unit per point, renders it with pdftoppm at 144 dpi and returns the PNG's path.
std::string renderPage(const std::vector<Rect>& rects, const std::string& directory, const std::string& name);

// zbarimg's reading of an image: "<SYMBOLOGY>:<data>" per symbol found, one per line, trimmed.
std::string zbarRead(const std::string& png);
// ZXingReader's reading restricted to one format: the text of the first symbol, or "" if none.
std::string zxingRead(const std::string& png, const std::string& format);

}  // namespace rpt::barcode::page_testing
