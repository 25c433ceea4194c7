// Metrics files made from TrueType faces: the runtime's measure of every character equals the
// advance fontTools reads from the face's hmtx table at that size, the size being the em.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "device/device.h"
#include "model/fontinfo.h"
#include "device/fonts.h"
#include "device/metricsfile.h"
#include "pdf/tbfontfile.h"
#include "tool_check.h"

using namespace rpt::device;
namespace fs = std::filesystem;

namespace {

struct Face {
    const char* name;
    const char* file;
};

const Face kFaces[] = {
    {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"},
    {"LiberationSans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"LiberationSerif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"},
    {"LiberationMono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
};

// Half-width letters, digits and separators, full-width kana, kanji, digits and punctuation.
const std::u16string kChars = u"AWiljm 0123456789,.-:/\u00A5\u3042\u30A2\u8ACB\u6C42\uFF11\u3001\u3002";

// fontTools' units per em and advance of each character the face maps (by its best cmap).
std::map<char16_t, double> referenceAdvances(const std::string& font, double& unitsPerEm) {
    std::string codes;
    for (char16_t c : kChars) codes += std::to_string(int(c)) + ",";
    const std::string script =
        "import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); c = f.getBestCmap(); "
        "print(f['head'].unitsPerEm); "
        "[print(u, f['hmtx'][c[u]][0]) for u in map(int, sys.argv[2].strip(',').split(',')) if u in c]";
    std::istringstream out(toolOutput("/usr/bin/python3 -c \"" + script + "\" " + font + " " + codes));
    out >> unitsPerEm;
    std::map<char16_t, double> advances;
    int unit;
    double advance;
    while (out >> unit >> advance) advances[static_cast<char16_t>(unit)] = advance;
    return advances;
}

TEST(MetricsFile, MeasuresEqualTheGlyphAdvancesAtEverySize) {
    const fs::path dir = fs::temp_directory_path() / ("rptfmi_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Face& face : kFaces) {
        SCOPED_TRACE(face.name);
        rpt::pdf::FontFile file;
        rpt::pdf::TrueTypeFace ttf;
        ASSERT_EQ(file.openPath(face.file, 0), 0);
        ASSERT_EQ(ttf.read(file), 0);
        const std::string fmi = (dir / (std::string(face.name) + ".fmi")).string();
        const auto bytes = trueTypeMetricsFile(ttf, face.name);
        std::ofstream(fmi, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));

        double unitsPerEm = 0;
        const std::map<char16_t, double> reference = referenceAdvances(face.file, unitsPerEm);
        ASSERT_GT(unitsPerEm, 0);
        ASSERT_GE(reference.size(), 20u);

        DeviceState d;
        m_subInitFontInfo(d);
        ASSERT_EQ(g_intfunOpenFontInfo(d, fmi, &d.metricsFile, &d.metrics), 0);
        d.pitch = 100;
        for (int size : {70, 105, 240}) {  // 1/10 point
            d.size = size;
            for (const auto& [unit, advance] : reference) {
                TextSize s;
                g_intfunGetTextExtentPoint32W(d, &unit, 1, &s);
                const double measured = s.cx / 320.0;  // measures are in 1/320 point
                EXPECT_NEAR(measured, advance * size / 10.0 / unitsPerEm, 0.01)
                    << "U+" << std::hex << int(unit) << std::dec << " at " << size / 10.0 << " pt";
            }
        }
        g_intfunCloseFontInfo(&d.metricsFile);
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

// Metrics files are outside input: one cut short, or holding widths no face has, is measured
// without reading past its end, an absent character taking the header's cell.
TEST(MetricsFile, TruncatedAndOutOfRangeFilesAreMeasuredWithinTheirBytes) {
    const fs::path dir = fs::temp_directory_path() / ("rptfmibad_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    rpt::pdf::FontFile file;
    rpt::pdf::TrueTypeFace ttf;
    ASSERT_EQ(file.openPath(kFaces[0].file, 0), 0);
    ASSERT_EQ(ttf.read(file), 0);
    std::vector<std::uint8_t> whole = trueTypeMetricsFile(ttf, "IPAGothic");

    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + sizeof(FontInfoHeader) + 2 * 200);
    std::vector<std::uint8_t> wild = whole;
    for (std::size_t i = sizeof(FontInfoHeader); i < wild.size(); ++i) wild[i] = 0xFF;  // 65535 everywhere
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
        char16_t unit;
        int expected;  // 1/320 point at 10 points
    };
    const Case cases[] = {
        {"cut.fmi", cut, u'A', 1600},         // inside the bytes kept: IPA Gothic's half width
        {"cut.fmi", cut, u'\u8ACB', 3200},   // past the end: the full-width cell of the header
        {"wild.fmi", wild, u'A', 13107},      // read as it stands, bounded by 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        DeviceState d;
        m_subInitFontInfo(d);
        ASSERT_EQ(g_intfunOpenFontInfo(d, path, &d.metricsFile, &d.metrics), 0);
        d.pitch = 100;
        d.size = 100;
        TextSize s;
        g_intfunGetTextExtentPoint32W(d, &c.unit, 1, &s);
        EXPECT_EQ(s.cx, c.expected) << "U+" << std::hex << int(c.unit);
        g_intfunCloseFontInfo(&d.metricsFile);
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

// Single characters are measured from what the job measured before in the same font: a change of
// metrics file, style or size must never hand back a width taken in another font.
TEST(MetricsFile, RepeatedMeasuresFollowEveryChangeOfFileStyleAndSize) {
    const fs::path dir = fs::temp_directory_path() / ("rptfmirep_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (const Face& face : {kFaces[0], kFaces[4]}) {  // proportional half widths and a fixed pitch
        rpt::pdf::FontFile file;
        rpt::pdf::TrueTypeFace ttf;
        ASSERT_EQ(file.openPath(face.file, 0), 0);
        ASSERT_EQ(ttf.read(file), 0);
        files.push_back((dir / (std::string(face.name) + ".fmi")).string());
        const auto bytes = trueTypeMetricsFile(ttf, face.name);
        std::ofstream(files.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    struct Font {
        int file, style, size, pitch;
    };
    // Each font measured by a job that measured the fonts before it, then by a job of its own.
    // (The files made from a face hold one style, whose widths every style takes.)
    const Font fonts[] = {{0, 0, 100, 100}, {0, 0, 240, 100}, {1, 2, 240, 100}, {1, 2, 240, 50},
                          {0, 0, 100, 100}, {0, 1, 105, 150}, {1, 0, 105, 150}};
    const std::u16string units = u"AWil .1\u3042";
    const char sjis[] = "AWil .1\x82\xa0";
    // `opened`: the file the job has open (-1: none); a file is opened only when it changes.
    auto measure = [&](DeviceState& d, int& opened, const Font& f, std::vector<int>& out) {
        if (opened != f.file) {
            ASSERT_EQ(g_intfunOpenFontInfo(d, files[std::size_t(f.file)], &d.metricsFile, &d.metrics), 0);
        }
        opened = f.file;
        d.styleIndex = f.style;
        d.size = f.size;
        d.pitch = f.pitch;
        TextSize s;
        for (char16_t u : units) {
            g_intfunGetTextExtentPoint32W(d, &u, 1, &s);
            out.insert(out.end(), {s.cx, s.cy});
        }
        for (int i = 0; sjis[i]; i += (static_cast<unsigned char>(sjis[i]) >= 0x80 ? 2 : 1)) {
            g_intfunGetTextExtentPoint32(d, sjis + i, static_cast<unsigned char>(sjis[i]) >= 0x80 ? 2 : 1, &s);
            out.insert(out.end(), {s.cx, s.cy});
        }
        g_intfunGetTextExtentPoint32W(d, units.data(), int(units.size()), &s);
        out.insert(out.end(), {s.cx, s.cy});
        g_intfunGetTextExtentPoint32(d, sjis, int(sizeof sjis - 1), &s);
        out.insert(out.end(), {s.cx, s.cy});
    };
    DeviceState running;
    m_subInitFontInfo(running);
    int runningFile = -1;
    std::vector<int> previous;
    for (const Font& f : fonts) {
        SCOPED_TRACE(testing::Message() << "file " << f.file << " style " << f.style << " size " << f.size << " pitch "
                                        << f.pitch);
        std::vector<int> measured, alone;
        measure(running, runningFile, f, measured);
        DeviceState fresh;
        m_subInitFontInfo(fresh);
        int freshFile = -1;
        measure(fresh, freshFile, f, alone);
        EXPECT_EQ(measured, alone);
        EXPECT_NE(measured, previous);  // every step changes some width: the table shows a change
        previous = measured;
        g_intfunCloseFontInfo(&fresh.metricsFile);
    }
    g_intfunCloseFontInfo(&running.metricsFile);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// Code page 932's extensions to JIS X 0208 (NEC row 13, the IBM extensions and their NEC-selected
// copies) reach the PDF as Shift-JIS bytes, and the viewer shows a glyph for each code its 90ms-RKSJ
// CMap maps. Each such code is measured as the character Python's cp932 codec reads it as, the same
// as that character in UTF-16; every other code of those lead bytes stays a blank. Both the file
// and the in-memory (cached) measures are checked.
TEST(MetricsFile, Cp932ExtensionsMeasureAsTheCharacterTheViewerShows) {
    const std::string script =
        "import re\n"
        "cmap = open('/usr/share/poppler/cMap/Adobe-Japan1/90ms-RKSJ-H').read()\n"
        "shown = set()\n"
        "for a, b in re.findall(r'<([0-9a-f]{4})>\\s*<([0-9a-f]{4})>\\s*\\d+', cmap):\n"
        "    shown.update(range(int(a, 16), int(b, 16) + 1))\n"
        "for lead in (0x87, 0xED, 0xEE, 0xFA, 0xFB, 0xFC):\n"
        "    for trail in [t for t in range(0x40, 0xFD) if t != 0x7F]:\n"
        "        code = lead << 8 | trail\n"
        "        print(code, ord(bytes([lead, trail]).decode('cp932')) if code in shown else 0)\n";
    const fs::path dir = fs::temp_directory_path() / ("rptfmi_ext_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string program = (dir / "codes.py").string();
    std::ofstream(program) << script;
    std::istringstream out(toolOutput("/usr/bin/python3 " + program));
    std::vector<std::pair<unsigned, char16_t>> codes;
    unsigned code = 0, unit = 0;
    while (out >> code >> unit) codes.emplace_back(code, static_cast<char16_t>(unit));
    ASSERT_EQ(codes.size(), 6u * 188);
    ASSERT_EQ(std::count_if(codes.begin(), codes.end(), [](const auto& c) { return c.second != 0; }), 845);

    rpt::pdf::FontFile file;
    rpt::pdf::TrueTypeFace ttf;
    ASSERT_EQ(file.openPath(kFaces[0].file, 0), 0);
    ASSERT_EQ(ttf.read(file), 0);
    const std::string fmi = (dir / "IPAGothic.fmi").string();
    const std::vector<unsigned char> bytes = trueTypeMetricsFile(ttf, "IPAGothic");
    std::ofstream(fmi, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    DeviceState d;
    m_subInitFontInfo(d);
    ASSERT_EQ(g_intfunOpenFontInfo(d, fmi, &d.metricsFile, &d.metrics), 0);
    d.pitch = 100;
    d.size = 100;
    auto measureW = [&d](char16_t u) {
        TextSize s;
        g_intfunGetTextExtentPoint32W(d, &u, 1, &s);
        return s.cx;
    };
    const std::int32_t blank = measureW(u' ');
    ASSERT_LT(blank, measureW(u'\u2460')) << "the face's circled one is wider than its blank";
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "from the file");
        d.metricsBytes = inMemory ? &bytes : nullptr;
        for (const auto& [c, shown] : codes) {
            const char sjis[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
            TextSize s;
            g_intfunGetTextExtentPoint32(d, sjis, 2, &s);
            EXPECT_EQ(s.cx, shown ? measureW(shown) : blank) << std::hex << c;
            EXPECT_EQ(g_intfunGetFontWidth(d, 23040, sjis), s.cx) << std::hex << c;
        }
    }
    d.metricsBytes = nullptr;
    g_intfunCloseFontInfo(&d.metricsFile);
    fs::remove_all(dir);
}

}  // namespace
