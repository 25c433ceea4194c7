// Colour conversion between RGB and hue, lightness and saturation, all on a 0 to 255 scale, in
// integer steps (a round trip may move a component by one). A grey has saturation 0 and hue 170.
#pragma once

#include <cstdint>

namespace rpt::engine::render {

inline constexpr int kHlsMax = 255;
inline constexpr int kGreyHue = 170;  // two thirds of the scale

void RGBtoHLS(int red, int green, int blue, int& hue, int& lightness, int& saturation);
void HLStoRGB(int hue, int lightness, int saturation, int& red, int& green, int& blue);
// One component of HLStoRGB: the hue (brought into 0..255 once) along the p..q ramp.
int HueToValue(int p, int q, int hue);

}  // namespace rpt::engine::render
