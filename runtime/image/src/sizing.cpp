/*
 * Works out how large a picture is drawn and where it sits in its box. drawnImageSize picks one of
 * three rules: scale by the picture's dpi, fill the box, or fit inside it with the proportions
 * kept. Only the last sets the fitted flag, which centreInBox then reads to decide whether to move
 * the picture. Results that do not fit an int come back as nullopt.
 */
#include "image/sizing.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace rpt::image {
namespace {

// The range test is negated as a whole so that a NaN, which fails each comparison, is refused too.
template <typename T>
std::optional<int> toInt(T v) {
    if (!(v >= static_cast<T>(std::numeric_limits<int>::min()) &&
          v <= static_cast<T>(std::numeric_limits<int>::max())))
        return std::nullopt;
    return static_cast<int>(v);
}

// 300 pixels at zoom 50, resolution 600 and 300 dpi: 9000000 / 300 / 100 = 300. The caller ensures
// imageDpi is above zero.
std::optional<int> dpiScaled(int pixels, int zoom, int resolution, int imageDpi) {
    // 128 bits: three 32-bit factors never overflow, and the quotients equal those of 32-bit
    // arithmetic wherever that did not overflow.
    __int128 v = static_cast<__int128>(zoom) * pixels * resolution;
    v /= imageDpi;
    v /= 100;
    return toInt(v);
}

}  // namespace

std::optional<DrawnSize> drawnImageSize(int pixelWidth, int pixelHeight, int zoom, int resolution,
                                        int imageDpi, int boxWidth, int boxHeight, int stretch) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return std::nullopt;
    // A known dpi takes precedence: the box and stretch are then ignored.
    if (imageDpi > 0) {
        auto w = dpiScaled(pixelWidth, zoom, resolution, imageDpi);
        auto h = dpiScaled(pixelHeight, zoom, resolution, imageDpi);
        if (!w || !h) return std::nullopt;
        return DrawnSize{*w, *h, false};
    }
    if (stretch == 1) return DrawnSize{boxWidth, boxHeight, false};

    using real = long double;
    const real scaleW = static_cast<real>(boxWidth) / pixelWidth;
    const real scaleH = static_cast<real>(boxHeight) / pixelHeight;
    real ratio;
    if (scaleH != 0)
        ratio = scaleW / scaleH;
    else  // a box of no height: any width counts as "wider", none as equal
        ratio = scaleW > 0 ? std::numeric_limits<real>::infinity()
                : scaleW < 0 ? -std::numeric_limits<real>::infinity()
                             : 1;
    if (ratio == 1) return DrawnSize{boxWidth, boxHeight, true};
    // The box is relatively wider than the picture, so its height decides. A 200 x 100 picture in
    // a 300 x 100 box has ratio 1.5 and is drawn 200 x 100.
    if (ratio > 1) {
        auto w = toInt(std::trunc(pixelWidth * scaleH));
        if (!w) return std::nullopt;
        return DrawnSize{*w, boxHeight, true};
    }
    auto h = toInt(std::trunc(pixelHeight * scaleW));
    if (!h) return std::nullopt;
    return DrawnSize{boxWidth, *h, true};
}

std::optional<Point> centreInBox(int x, int y, int boxWidth, int boxHeight, const DrawnSize& size) {
    if (!size.fitted) return Point{x, y};
    // Half the spare room goes on each side: width 200 in a box of 300 moves x by 50. 64 bits keep
    // the difference and sum from overflowing.
    const std::int64_t cx = x + (static_cast<std::int64_t>(boxWidth) - size.width) / 2;
    const std::int64_t cy = y + (static_cast<std::int64_t>(boxHeight) - size.height) / 2;
    auto nx = toInt(cx);
    auto ny = toInt(cy);
    if (!nx || !ny) return std::nullopt;
    return Point{*nx, *ny};
}

}  // namespace rpt::image
