// A canvas for the barcode tests: rasterises filled rectangles and 1-bit pictures into a
// grey-scale bitmap that external readers decode.
#pragma once

#include <barcode/params.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rpt::barcode::testing {

class RasterCanvas final : public BarcodeCanvas {
public:
    RasterCanvas(int width, int height);

    void fillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void drawMonoPicture(std::string_view name, std::span<const std::uint8_t> rows, std::int32_t columns,
                         std::int32_t rowCount, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) override;

    bool dark(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x] == 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int rectCount() const { return rectCount_; }
    // Pixels a rectangle painted that were dark already.
    int overpaintedPixels() const { return overpainted_; }

    // Pictures as handed over, for checks on names and module bits.
    struct Picture {
        std::string name;
        std::vector<std::uint8_t> rows;
        int columns, rowCount, x, y, width, height;
        bool module(int column, int row) const;
    };
    const std::vector<Picture>& pictures() const { return pictures_; }

    // Writes the bitmap as a binary PGM file.
    void writePgm(const std::string& path) const;

private:
    int width_, height_;
    int rectCount_ = 0;
    int overpainted_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Picture> pictures_;
};

// Runs a shell command and returns its standard output; `status` receives the exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// A fresh directory for one test's files under the working directory.
std::string TestDirectory(const std::string& name);

// Decodes an image with ZXingReader restricted to `format`; returns the decoded bytes of the
// first symbol found, or "<none>".
std::string ZxingDecode(const std::string& imagePath, const std::string& format);

// Decodes an image with zbarimg (QR only); returns the decoded bytes, or "<none>".
std::string ZbarDecode(const std::string& imagePath);

}  // namespace rpt::barcode::testing
