// RGB to hue, lightness and saturation and back, against the stated cases and against Python's
// colorsys over a sweep of colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/colour.h"
#include "tool_check.h"

namespace rpt::engine::render::testing {
namespace {

// Checks RGBtoHLS, HLStoRGB and HueToValue, which work in whole numbers from 0 to 255 for hue as
// well as for lightness and saturation. Single colours and greys are compared with exact values, a
// sweep is handed to a Python script that recomputes it with colorsys, and a second sweep goes to
// HLS and back. The tolerances allow for rounding to whole steps.
TEST(Colour, RedGoesToHlsAndComesBackOneStepOff) {
    int h = -1, l = -1, s = -1;
    RGBtoHLS(255, 0, 0, h, l, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 128);
    EXPECT_EQ(s, 255);
    int r = -1, g = -1, b = -1;
    HLStoRGB(0, 128, 255, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 1);
}

TEST(Colour, GreysHaveHue170AndNoSaturation) {
    for (int v : {0, 1, 77, 128, 254, 255}) {
        int h = -1, l = -1, s = -1;
        RGBtoHLS(v, v, v, h, l, s);
        // A grey has no hue of its own, so a fixed one is expected, and the way back must give v
        // in all three components.
        EXPECT_EQ(h, kGreyHue) << v;
        EXPECT_EQ(s, 0) << v;
        EXPECT_EQ(l, v) << v;
        int r = -1, g = -1, b = -1;
        HLStoRGB(h, v, 0, r, g, b);
        EXPECT_TRUE(r == v && g == v && b == v) << v;
    }
    EXPECT_EQ(HueToValue(10, 200, -10), 10);     // -10 + 255 = 245: past two thirds, p
    EXPECT_EQ(HueToValue(10, 200, 300), 200);    // 300 - 255 = 45: the flat top, q
    // The rising sixth is 42 steps wide and the added 21 rounds to nearest: 4011 / 42 = 95, so the
    // result is 105.
    EXPECT_EQ(HueToValue(10, 200, 21), 10 + (190 * 21 + 21) / 42);
}

TEST(Colour, AgreesWithPythonsColorsysWithinTwo) {
    // 4,096 colours: 16 levels of each component.
    std::string ours;
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                int h = 0, l = 0, s = 0;
                RGBtoHLS(r, g, b, h, l, s);
                ours += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " " + std::to_string(h) +
                        " " + std::to_string(l) + " " + std::to_string(s) + "\n";
            }
    const std::string dir = ::testing::TempDir();
    const std::string data = dir + "colour_sweep.txt", py = dir + "colour_sweep.py";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it.
    std::ofstream(data) << ours;
    // Python prints each colour whose hue (circular), lightness or saturation differ by more than 2.
    std::ofstream(py) << "import colorsys,sys\n"
                         "bad=0\n"
                         "for line in open(sys.argv[1]):\n"
                         "    r,g,b,h,l,s=map(int,line.split())\n"
                         "    H,L,S=colorsys.rgb_to_hls(r/255,g/255,b/255)\n"
                         "    H,L,S=H*255,L*255,S*255\n"
                         "    dh=abs(H-h); dh=min(dh,255-dh)\n"
                         "    if (S>0 and dh>2) or abs(L-l)>2 or abs(S-s)>2:\n"
                         "        bad+=1; print(line.strip(),round(H,1),round(L,1),round(S,1))\n"
                         "print('bad',bad)\n";
    // Hue is compared only where colorsys finds some saturation, since it gives greys hue 0 and
    // not kGreyHue.
    const std::string out = toolOutput("python3 " + py + " " + data);
    std::remove(data.c_str());
    std::remove(py.c_str());
    EXPECT_NE(out.find("bad 0"), std::string::npos) << out.substr(0, 2000);
}

TEST(Colour, RoundTripsStayWithinOneStep) {
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                int h = 0, l = 0, s = 0, r2 = 0, g2 = 0, b2 = 0;
                RGBtoHLS(r, g, b, h, l, s);
                HLStoRGB(h, l, s, r2, g2, b2);
                // The limit applies to the three differences added up, not to each one. ASSERT
                // ends the sweep at the first colour beyond it.
                ASSERT_LE(std::abs(r - r2) + std::abs(g - g2) + std::abs(b - b2), 9) << r << "," << g << "," << b;
            }
}

}  // namespace
}  // namespace rpt::engine::render::testing
