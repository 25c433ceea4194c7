// RGB to hue, lightness and saturation and back, on a 0 to 255 scale in integer arithmetic.
#include <algorithm>

#include "engine/render/colour.h"

namespace rpt::engine::render {

// Expects channels from 0 to 255. Each d value is a channel's distance below the largest one,
// scaled to 0 to 42, and the largest channel picks the base hue: 0 for red, 85 for green, 170 for
// blue. Pure red gives lightness 128, saturation 255 and hue 0.
void RGBtoHLS(int red, int green, int blue, int& hue, int& lightness, int& saturation) {
    const int mx = std::max({red, green, blue}), mn = std::min({red, green, blue});
    lightness = ((mx + mn) * kHlsMax + kHlsMax) / (2 * kHlsMax);
    // Equal channels must leave here, because span is a divisor below.
    if (mx == mn) {
        saturation = 0;
        hue = kGreyHue;
        return;
    }
    const int span = mx - mn;
    if (lightness <= kHlsMax / 2) saturation = (span * kHlsMax + (mx + mn) / 2) / (mx + mn);
    else saturation = (span * kHlsMax + (2 * kHlsMax - mx - mn) / 2) / (2 * kHlsMax - mx - mn);
    const int sixth = kHlsMax / 6;  // 42
    const int dR = ((mx - red) * sixth + span / 2) / span;
    const int dG = ((mx - green) * sixth + span / 2) / span;
    const int dB = ((mx - blue) * sixth + span / 2) / span;
    if (red == mx) hue = dB - dG;
    else if (green == mx) hue = kHlsMax / 3 + dR - dB;
    else hue = 2 * kHlsMax / 3 + dG - dR;
    // Only the red case can fall below zero: 255, 0, 128 gives 21 - 42 = -21, which wraps to 234.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
}

// HLStoRGB passes a hue shifted by up to 85 either way, so a single wrap is enough. Round the
// circle the result climbs from p to q, holds q, falls back and then rests at p.
int HueToValue(int p, int q, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    const int sixth = kHlsMax / 6;  // 42
    if (hue < sixth) return p + ((q - p) * hue + sixth / 2) / sixth;
    if (hue < kHlsMax / 2) return q;  // 127
    if (hue < 2 * kHlsMax / 3) return p + ((q - p) * (2 * kHlsMax / 3 - hue) + sixth / 2) / sixth;
    return p;
}

void HLStoRGB(int hue, int lightness, int saturation, int& red, int& green, int& blue) {
    if (saturation == 0) {
        red = green = blue = lightness;
        return;
    }
    // q is the high level and p its mirror image about the lightness. Lightness 128 with
    // saturation 255 gives q = 255 and p = 1, so pure red comes back as 255, 1, 1.
    const int q = lightness <= kHlsMax / 2 ? (lightness * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
                                           : lightness + saturation - (lightness * saturation + kHlsMax / 2) / kHlsMax;
    const int p = 2 * lightness - q;
    red = (HueToValue(p, q, hue + kHlsMax / 3) * kHlsMax + kHlsMax / 2) / kHlsMax;
    green = (HueToValue(p, q, hue) * kHlsMax + kHlsMax / 2) / kHlsMax;
    blue = (HueToValue(p, q, hue - kHlsMax / 3) * kHlsMax + kHlsMax / 2) / kHlsMax;
}

}  // namespace rpt::engine::render
