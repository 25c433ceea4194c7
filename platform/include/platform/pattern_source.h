// A pattern brush's picture that is computed rather than stored. A rectangle filled with the brush
// asks for the rows it covers straight into the target, so a picture the size of the figure is
// never made for a figure filled once; anything else (other shapes, mix modes, surfaces) asks for
// the whole picture.
#pragma once

#include <cstdint>
#include <memory>

namespace rpt::platform {

class PatternSource {
public:
    PatternSource(int width, int height) : width_(width), height_(height) {}
    virtual ~PatternSource() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes `count` pixels (0xFFRRGGBB) of the picture's row y, from column x on, to `out`;
    // 0 <= y < height, 0 <= x and x + count <= width. Called on several threads at once.
    virtual void writeRow(int y, int x, int count, std::uint32_t* out) const = 0;
    // Rows with the same key hold the same pixels, so a fill may copy a row it has just written
    // instead of computing the next one; by default each row has its own.
    virtual std::int64_t rowKey(int y) const { return y; }
    // The whole picture, rows of width pixels, shared and never changed; null when it cannot be made.
    virtual std::shared_ptr<const std::uint32_t[]> picture() const = 0;

private:
    int width_, height_;
};

}  // namespace rpt::platform
