// The customer barcode: address normalisation on the worked addresses, bars against zint's
// Japanese postal encoding, sizes and refusals.
#include <gtest/gtest.h>

#include <barcode/barcode.h>
#include <barcode/customer.h>

#include "support/test_job.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace rpt::barcode {
namespace {

using page_testing::Rect;
using page_testing::TestJob;

// The envelope texts are written here in UTF-8 and handed over in Shift-JIS (code page 932).
std::string sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* dst = out.data();
    EXPECT_NE(iconv(cd, &in, &inLeft, &dst, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

struct AddressCase {
    const char* data;
    const char* address;
    const char* bars;   // "" where only the address part is checked
};

const AddressCase kAddresses[] = {
    {"263-0023千葉市稲毛区緑町3丁目30-8郵便ビル403号", "3-30-8-403", "<26300233-30-8-403%%%5>"},
    {"198-0036東京都青梅市河辺町十一丁目六番地一号郵便タワー601", "11-6-1-601", "<198003611-6-1-601%%%@>"},
    {"060-0906北海道札幌市東区北六条東４丁目 郵便センター６号館", "4-6", ""},
    {"650-0046神戸市中央区港島中町9丁目7-6 郵便シティA棟1F1号", "9-7-6A1-1", "<65000469-7-6!01-1%%%5>"},
    {"910-0067福井県福井市新田塚3丁目80-25 J1ビル2-B", "3-80-25J1-2B", "<91000673-80-25!91-2!9>"},
    {"110-0016東京都台東区台東5-6-3 ABCビル10F", "5-6-3-10", ""},
    {"12345675", "5", "<12345675%%%%%%%%%%%%8>"},
    {"1234567", "", "<1234567%%%%%%%%%%%%%@>"},
    {"123456", "", "<123456%%%%%%%%%%%%%6>"},
    {"１２３－４５６７三丁目ａ５", "3A5", ""},   // full-width code and lower-case letter
    {"1234567二十三番地十", "23-10", ""},              // a numeral at the end is written as its value
};

TEST(CustomerAddress, WorkedAddresses) {
    for (const AddressCase& c : kAddresses) {
        SCOPED_TRACE(c.data);
        std::string bars = "kept", address = "kept";
        ASSERT_EQ(csBarcode(bars, address, sjis(c.data)), 0);
        EXPECT_EQ(address, c.address);
        if (*c.bars) { EXPECT_EQ(bars, c.bars); }
        EXPECT_EQ(bars.front(), '<');
        EXPECT_EQ(bars.back(), '>');
    }
}

TEST(CustomerAddress, SixDigitCodeGivesShortString) {
    std::string bars, address;
    ASSERT_EQ(csBarcode(bars, address, "123456"), 0);
    EXPECT_EQ(bars.size(), 22u);
    std::vector<CustomerBar> types;
    ASSERT_TRUE(customerBars(bars, types));
    EXPECT_EQ(types.size(), 64u);
}

TEST(CustomerAddress, KanjiNumerals) {
    const std::pair<const char*, const char*> cases[] = {
        {"十一", "11"},   {"二十", "20"},     {"百二十三", "123"}, {"一二三", "123"}, {"百十", "110"},
        {"千二百", "1200"}, {"二千三", "2003"}, {"十", "10"},       {"壱弐参拾", "1230"},
    };
    for (const auto& [numeral, value] : cases) {
        SCOPED_TRACE(numeral);
        EXPECT_EQ(m_subKansujiToSingle(sjis(std::string(numeral) + "丁")), std::string(value) + "-");
    }
    EXPECT_EQ(m_subKansujiToSingle(sjis("十丁目十番")), "10-10-");
    // A numeral inside a name is dropped; block words end a number; 地割 is one word.
    EXPECT_EQ(m_subKansujiToSingle(sjis("六条五地割")), sjis("条") + "5-");
    EXPECT_EQ(m_subKansujiToSingle(sjis("三の四ノ五線")), "3-4-5-");
    // A very long numeral does not overflow.
    std::string longNumeral;
    for (int i = 0; i < 40; ++i) longNumeral += "千";
    EXPECT_FALSE(m_subKansujiToSingle(sjis(longNumeral + "丁")).empty());
}

TEST(CustomerAddress, RefusedData) {
    std::string bars = "kept", address = "kept";
    EXPECT_EQ(csBarcode(bars, address, sjis("〒263-0023")), -1);
    EXPECT_EQ(csBarcode(bars, address, " 2630023"), -1);
    EXPECT_EQ(csBarcode(bars, address, "26A0023"), -1);
    // The data is bounded: longer than 499 bytes is refused as too long.
    std::string data = "1234567" + std::string(492, '1');
    EXPECT_EQ(csBarcode(bars, address, data), 0);
    EXPECT_EQ(csBarcode(bars = "kept", address = "kept", data + "1"), kBarcodeTooLong);
    EXPECT_EQ(bars, "kept");
    EXPECT_EQ(address, "kept");
    // A lead byte cut off at the end of the data is read as a single byte, not past the end.
    EXPECT_EQ(csBarcode(bars, address, "1234567\x93"), 0);
}

// zint's Japanese postal barcode as bar types, read from its dump (rows: top, middle, bottom).
std::vector<int> zintBars(const std::string& data) {
    std::string dump = page_testing::runCommand("zint --barcode=76 --dump -d '" + data + "' 2>&1");
    std::istringstream lines(dump);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        std::string bits;
        std::istringstream bytes(line);
        for (std::string hex; bytes >> hex;) {
            if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[1])))
                return {};   // an error message rather than a dump
            for (int b = 7; b >= 0; --b) bits += ((std::stoi(hex, nullptr, 16) >> b) & 1) ? '1' : '0';
        }
        rows.push_back(bits);
    }
    std::vector<int> bars;
    if (rows.size() != 3) return bars;
    for (std::size_t i = 0; i < rows[1].size(); i += 2) {
        if (rows[1][i] != '1') break;   // every bar crosses the middle row
        bool top = rows[0][i] == '1', bottom = rows[2][i] == '1';
        bars.push_back(top && bottom ? kLongBar : top ? kAscender : bottom ? kDescender : kTimingBar);
    }
    return bars;
}

// Our drawn bars, classified from their vertical extent (sizes L 360, T 120 at 2540 dpi).
std::vector<int> drawnBars(const std::vector<Rect>& rects) {
    std::vector<int> bars;
    for (const Rect& r : rects) {
        bool top = r.y == 0, bottom = r.y + r.height == 360;
        bars.push_back(top && bottom ? kLongBar : top ? kAscender : bottom ? kDescender : kTimingBar);
    }
    return bars;
}

TEST(CustomerBarcode, SameBarsAsZint) {
    for (const AddressCase& c : kAddresses) {
        std::string data = sjis(c.data);
        std::string bars, address;
        ASSERT_EQ(csBarcode(bars, address, data), 0);
        std::string postal = bars.substr(1, bars.size() - 16);
        // zint takes full postal codes and no more than 13 columns (a letter takes two).
        std::size_t columns = address.size() + std::count_if(address.begin(), address.end(), ::isupper);
        if (postal.size() != 7 || columns > 13) continue;
        SCOPED_TRACE(c.data);
        TestJob job(2540);
        std::string out;
        int result = zevDrawBarcode(&job.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, data.c_str(), &out,
                                    nullptr, 1);
        EXPECT_EQ(result, 7980);
        EXPECT_EQ(out, c.address);
        std::vector<int> expected = zintBars(postal + address);
        ASSERT_EQ(expected.size(), 67u);
        EXPECT_EQ(drawnBars(job.canvas.rects), expected);
    }
}

TEST(CustomerBarcode, SizesAndRotations) {
    // L 360, T 120, W 60, S 60: M = 240; ascenders span 0..240, timing bars 120..240 below y.
    TestJob job(2540);
    std::string out;
    ASSERT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, "12345675", &out, nullptr, 1),
              7980);
    const std::vector<Rect>& r0 = job.canvas.rects;
    ASSERT_EQ(r0.size(), 67u);
    // Start code: a long bar, then a descender; "1" is long, long, timing.
    EXPECT_EQ(r0[0], (Rect{0, 0, 60, 360}));
    EXPECT_EQ(r0[1], (Rect{120, 120, 60, 240}));
    EXPECT_EQ(r0[4], (Rect{480, 120, 60, 120}));
    const Rect ascender = *std::find_if(r0.begin(), r0.end(), [](const Rect& r) { return r.y == 0 && r.height == 240; });
    EXPECT_EQ(ascender.height, 240);

    // Every rotation puts the same bars in the turned box: 7980 along, 360 across.
    for (int rotation = 1; rotation < 4; ++rotation) {
        SCOPED_TRACE(rotation);
        TestJob turned(2540);
        ASSERT_EQ(zevDrawBarcode(&turned.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, rotation, "12345675", &out,
                                 nullptr, 1),
                  7980);
        ASSERT_EQ(turned.canvas.rects.size(), r0.size());
        for (std::size_t i = 0; i < r0.size(); ++i) {
            const Rect& a = r0[i];
            const Rect& b = turned.canvas.rects[i];
            Rect expected;
            switch (rotation) {
            case 1: expected = {360 - a.y - a.height, a.x, a.height, a.width}; break;   // quarter turn clockwise
            case 2: expected = {7980 - a.x - a.width, 360 - a.y - a.height, a.width, a.height}; break;
            default: expected = {a.y, 7980 - a.x - a.width, a.height, a.width}; break;
            }
            EXPECT_EQ(b, expected) << i;
        }
    }
}

TEST(CustomerBarcode, KeepsItsMillimetreSizesOnEveryDeviceGridAndRotation) {
    // L 3.6 mm, T 1.2 mm, bars 0.6 mm at a 1.2 mm pitch: each height within half a device unit of
    // its millimetres, each bar at its own multiple of the pitch, the bars zint's.
    const std::vector<int> zint = zintBars("12345675");
    ASSERT_EQ(zint.size(), 67u);
    for (const int dpi : {144, 300, 600, 1200}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const double unit = dpi / 2540.0;  // device units per 0.01 mm
        const auto near = [unit](double mm100) { return static_cast<int>(std::lround(mm100 * unit)); };
        TestJob upright(dpi);
        std::string out;
        const int total = zevDrawBarcode(&upright.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, "12345675", &out,
                                         nullptr, 1);
        EXPECT_EQ(total, near(66 * 120) + near(60));
        const std::vector<Rect>& r0 = upright.canvas.rects;
        ASSERT_EQ(r0.size(), 67u);
        const int longBar = near(360);
        std::vector<int> kinds;
        for (std::size_t i = 0; i < r0.size(); ++i) {
            const Rect& r = r0[i];
            EXPECT_EQ(r.x, near(120.0 * static_cast<double>(i))) << i;
            EXPECT_EQ(r.width, near(60)) << i;
            const bool top = r.y == 0, bottom = r.y + r.height == longBar;
            const int kind = top && bottom ? kLongBar : top ? kAscender : bottom ? kDescender : kTimingBar;
            kinds.push_back(kind);
            const double mm100 = kind == kLongBar ? 360 : kind == kTimingBar ? 120 : 240;
            EXPECT_LE(std::abs(r.height - mm100 * unit), 0.5) << i;
            if (kind == kTimingBar) { EXPECT_LE(std::abs(r.y - 120 * unit), 0.5) << i; }
        }
        EXPECT_EQ(kinds, zint);
        for (int rotation = 1; rotation < 4; ++rotation) {
            SCOPED_TRACE(rotation);
            TestJob turned(dpi);
            ASSERT_EQ(zevDrawBarcode(&turned.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, rotation, "12345675",
                                     &out, nullptr, 1),
                      total);
            ASSERT_EQ(turned.canvas.rects.size(), r0.size());
            for (std::size_t i = 0; i < r0.size(); ++i) {
                const Rect& a = r0[i];
                Rect expected;
                switch (rotation) {
                case 1: expected = {longBar - a.y - a.height, a.x, a.height, a.width}; break;
                case 2: expected = {total - a.x - a.width, longBar - a.y - a.height, a.width, a.height}; break;
                default: expected = {a.y, total - a.x - a.width, a.height, a.width}; break;
                }
                EXPECT_EQ(turned.canvas.rects[i], expected) << i;
            }
        }
    }
}

TEST(CustomerBarcode, WithoutSizesDrawsNothingVisible) {
    TestJob job;
    std::string out;
    std::int32_t width = -7;
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 0, "", 0, kCustomer, 0, 0, "1234567", &out, &width, 1), 0);
    EXPECT_EQ(width, 0);
    for (const Rect& r : job.canvas.rects) EXPECT_EQ(r.width, 0);
}

TEST(CustomerBarcode, Refusals) {
    TestJob job;
    std::string out = "kept";
    std::int32_t width = -7;
    std::string marked = sjis("〒2630023");
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, marked.c_str(), &out, &width, 1),
              -1);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(width, 0);
    std::string tooLong = "1234567" + std::string(493, '1');
    EXPECT_EQ(zevDrawBarcode(&job.ctx, 0, 0, 0, "360,120,60,60", 0, kCustomer, 0, 0, tooLong.c_str(), &out, &width, 1),
              kBarcodeTooLong);
    EXPECT_TRUE(job.canvas.rects.empty());
    EXPECT_EQ(job.penRestores, 2);
}

}  // namespace
}  // namespace rpt::barcode
