// Size and position of a picture drawn into a box on the page, in device units.
#pragma once

#include <optional>

namespace rpt::image {

struct DrawnSize {
    int width;
    int height;
    bool fitted;  // sized by fitting into the box with its proportions kept
};

// The drawn size of a picture of pixelWidth x pixelHeight pixels:
//  - imageDpi above 0: zoom x pixels x resolution / imageDpi / 100, integer, truncating in that
//    order; box and stretch are ignored;
//  - otherwise stretch 1: the box size;
//  - otherwise the largest size of the picture's proportions that fits the box (the short side
//    truncated toward zero), with `fitted` set.
// nullopt when a pixel size is not positive or the result does not fit an int.
std::optional<DrawnSize> drawnImageSize(int pixelWidth, int pixelHeight, int zoom, int resolution,
                                        int imageDpi, int boxWidth, int boxHeight, int stretch);

struct Point {
    int x;
    int y;
};

// Moves the box corner so that a fitted picture sits in the middle of its shortened side
// (half the spare length, truncating). Sizes not made by fitting leave the corner as it is.
// nullopt when the moved corner does not fit an int.
std::optional<Point> centreInBox(int x, int y, int boxWidth, int boxHeight, const DrawnSize& size);

}  // namespace rpt::image
