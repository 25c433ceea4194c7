// A page of a PDF rendered by poppler's pdftoppm, for probing pixels in tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tool_check.h"

struct RenderedPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    // 0x00BBGGRR like the runtime's colours; 0xFFFFFFFF outside the page.
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return rgb[i] | (rgb[i + 1] << 8) | (rgb[i + 2] << 16);
    }
    bool dark(int x, int y) const {
        const std::uint32_t c = at(x, y);
        return c != 0xFFFFFFFFu && (c & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100;
    }
    bool white(int x, int y) const { return at(x, y) == 0xFFFFFF; }
};

// Renders page `page` of the PDF at `dpi` (144: one pixel per device unit of the runtime);
// `options` go to pdftoppm as they stand ("-aa no -aaVector no" for pixels either inked or not).
inline RenderedPage renderPage(const std::string& pdf, int page = 1, int dpi = 144, const std::string& options = "") {
    RenderedPage out;
    const std::string base = pdf + ".render";
    const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " " + options + " -f " + std::to_string(page) +
                            " -l " + std::to_string(page) + " -singlefile " + pdf + " " + base;
    EXPECT_TOOL_OK(cmd);
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || out.width <= 0 || out.height <= 0) {
        ADD_FAILURE() << "cannot read the rendered page of " << pdf;
        return RenderedPage{};
    }
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
    std::remove((base + ".ppm").c_str());
    return out;
}
