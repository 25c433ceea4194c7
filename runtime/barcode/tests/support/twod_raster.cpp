#include "support/twod_raster.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace rpt::barcode::testing {

RasterCanvas::RasterCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 255) {}

void RasterCanvas::fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // Counted before clipping, so empty and off-canvas rectangles are included.
    ++rectCount_;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            std::uint8_t& pixel = pixels_[static_cast<std::size_t>(py) * width_ + px];
            // Must run before the pixel is set: it counts pixels that an earlier call had already
            // darkened.
            overpainted_ += pixel == 0;
            pixel = 0;
        }
}

bool RasterCanvas::Picture::module(int column, int row) const {
    // Rows are padded to 32 bits and the leftmost module is the highest bit. With 21 columns a row
    // takes 4 bytes, and column 10 is bit 5 of byte 1.
    const int stride = (columns + 31) / 32 * 4;
    return (rows[static_cast<std::size_t>(row) * stride + column / 8] >> (7 - column % 8)) & 1;
}

void RasterCanvas::drawMonoPicture(std::string_view name, std::span<const std::uint8_t> rows, std::int32_t columns,
                                   std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h) {
    Picture pic{std::string(name), std::vector<std::uint8_t>(rows.begin(), rows.end()), columns, rowCount, x, y, w, h};
    const std::size_t stride = static_cast<std::size_t>((columns + 31) / 32 * 4);
    // Checked before any module is read, since module() indexes the rows without a bounds check of
    // its own.
    if (rows.size() != stride * static_cast<std::size_t>(rowCount)) throw std::runtime_error("picture size mismatch");
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // Scales by rounding down; px < w keeps the column below columns. The wide product
            // avoids overflow. Clear bits leave the pixel as it was, and pictures do not affect
            // the rectangle or overpaint counters.
            const int column = static_cast<int>(static_cast<long long>(px) * columns / w);
            const int row = static_cast<int>(static_cast<long long>(py) * rowCount / h);
            const int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            if (pic.module(column, row)) pixels_[static_cast<std::size_t>(ty) * width_ + tx] = 0;
        }
    }
    pictures_.push_back(std::move(pic));
}

void RasterCanvas::writePgm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width_ << ' ' << height_ << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string RunCommand(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int rc = pclose(pipe);
    // Unpacks the wait status to the plain exit code, with -1 for a command that did not exit
    // normally.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

std::string TestDirectory(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "twod_out" / name;
    // Empties the directory on every call, so two tests sharing a name would delete each other's
    // images.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

namespace {

void RequireTool(const std::string& tool) {
    int status = 0;
    // Looking the tool up first keeps a missing program from passing as an unreadable symbol.
    RunCommand("command -v " + tool + " >/dev/null 2>&1", &status);
    if (status != 0) throw std::runtime_error(tool + " is not installed");
}

}  // namespace

std::string ZxingDecode(const std::string& imagePath, const std::string& format) {
    RequireTool("ZXingReader");
    int status = 0;
    // The output is returned untrimmed, so callers can compare it byte for byte, Shift JIS text
    // included.
    std::string out = RunCommand("ZXingReader -format " + format + " -bytes '" + imagePath + "' 2>/dev/null", &status);
    if (status != 0 || out.empty()) return "<none>";
    return out;
}

std::string ZbarDecode(const std::string& imagePath) {
    RequireTool("zbarimg");
    int status = 0;
    // --raw drops the symbology prefix and the binary setting avoids character conversion, so the
    // result compares directly with the encoded data.
    std::string out = RunCommand("zbarimg --raw -q -Sbinary '" + imagePath + "' 2>/dev/null", &status);
    if (status != 0 || out.empty()) return "<none>";
    return out;
}

}  // namespace rpt::barcode::testing
