// The font-metrics writer: file sizes and flags by face, every advance against fontTools, the
// header's fields, the face field, and failures that must leave no file.
#include "engine/text/fontmetrics_writer.h"

#include <cstring>

#include "base/bytes.h"
#include "engine/zev_core.h"
#include "model/fontinfo.h"
#include "resource_fixture.h"

namespace {

using namespace resource_test;
using rpt::model::FontInfoHeader;

constexpr const char* kMsPGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr const char* kMsGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

class FontMetricsWriter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fixtureFontDir(); }
    void SetUp() override {
        dir = makeTempDir("rpt_fif_");
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
    }
    void TearDown() override {
        zevTermMemFree(handle);
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Writes the face's file and reads it back; the header is checked against the file's size.
    std::vector<std::uint8_t> write(const char* face, const std::string& name, bool utf16 = true) {
        const std::string p = path(name);
        EXPECT_EQ(utf16 ? zevMakeFontInfoW(handle, p.c_str(), face) : zevMakeFontInfo(handle, p.c_str(), face), 1)
            << face;
        return readBytes(p);
    }
    static FontInfoHeader headerOf(const std::vector<std::uint8_t>& file) {
        FontInfoHeader h{};
        if (file.size() >= sizeof h) std::memcpy(&h, file.data(), sizeof h);
        return h;
    }
    // Variant v of record r.
    static long advanceAt(const std::vector<std::uint8_t>& file, std::size_t r, int f, int v) {
        return rpt::loadLE<std::uint16_t>(file.data() + 96 + 2 * (r * static_cast<std::size_t>(f) + v));
    }

    std::string dir;
    std::int32_t handle = 0;
};

TEST_F(FontMetricsWriter, TheMeasuringHeightIsTheEmAtTheUsualResolutions) {
    for (int dpi : {72, 96, 120, 150, 300, 600}) {
        rpt::engine::TextDrawEnv env;
        env.measureDpi = dpi;
        env.measureScale = 144000 / dpi;
        EXPECT_EQ(rpt::engine::text::measuringHeight(env), 16000) << dpi;
    }
    // A context that has not drawn is measured as at 96 dpi.
    EXPECT_EQ(rpt::engine::text::measuringHeight(rpt::engine::TextDrawEnv{}), 16000);
}

TEST_F(FontMetricsWriter, SizesAndFlagsFollowTheFacesWidths) {
    struct Case {
        const char* face;
        std::size_t size;
        int italic, bold, boldItalic, proportional, doubleByte;
    };
    const Case cases[] = {
        // Monospaced, the four styles of equal widths: the header alone.
        {"Liberation Mono", 96, 0, 0, 0, 0, 0},
        // Proportional single-byte, styles sharing the regular widths: 190 records of one advance.
        {"RptPropShared", 96 + 190 * 2, 0, 0, 0, 1, 0},
        // Only the italic has widths of its own: two advances per record.
        {"RptItalicOwn", 96 + 190 * 2 * 2, 1, 0, 0, 1, 0},
        // "!" of advance 0 is the reference: the single-byte pass cannot call the face proportional.
        {"RptZeroBang", 96, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const auto file = write(c.face, "face.fif");
        ASSERT_EQ(file.size(), c.size);
        const FontInfoHeader h = headerOf(file);
        EXPECT_EQ(h.italicOwn, c.italic);
        EXPECT_EQ(h.boldOwn, c.bold);
        EXPECT_EQ(h.boldItalicOwn, c.boldItalic);
        EXPECT_EQ(h.proportional, c.proportional);
        EXPECT_EQ(h.doubleByte, c.doubleByte);
        EXPECT_EQ(h.singleByteCount, 190);
        EXPECT_EQ(h.doubleByteCount, 0xFFFF);
        EXPECT_EQ(h.zero50, 0);
        EXPECT_EQ(h.unused36, 0);
        EXPECT_STREQ(h.faceName, c.face);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(h.advance[s][1], 0) << "a single-byte face has no kanji advance";
    }
    // The italic's own widths are the italic file's: 100 units of 1000 wider.
    const auto file = write("RptItalicOwn", "italic.fif");
    EXPECT_EQ(advanceAt(file, 'A' - 1, 2, 1) - advanceAt(file, 'A' - 1, 2, 0), 1600);
}

// The body of a face against its font files: every record's regular advance is fontTools' hmtx
// advance at a 16,000-unit em, rounded, and the header's height is that em, for the faces of the
// platform's face map and for installed families named as they are.
TEST_F(FontMetricsWriter, EveryAdvanceIsTheFontsOwn) {
    struct Case {
        const char* face;
        const char* family;  // the installed family the face is drawn with
        const char* layout;
        bool doubleByte;
    };
    const Case cases[] = {
        {kMsPGothic, "IPAPGothic", "utf16-double", true},
        {"Arial", "Liberation Sans", "utf16-single", false},
        {"Times New Roman", "Liberation Serif", "utf16-single", false},
        {"Liberation Sans", "Liberation Sans", "utf16-single", false},
        {"IPAPGothic", "IPAPGothic", "utf16-double", true},
    };
    const std::string fallback = fontFileOf("IPAGothic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const auto file = write(c.face, "body.fif");
        const FontInfoHeader h = headerOf(file);
        ASSERT_EQ(h.proportional, 1);
        ASSERT_EQ(h.doubleByte, c.doubleByte ? 1 : 0);
        const int f = rpt::model::fontInfoRecordAdvances(h);
        const std::size_t records = c.doubleByte ? 65535 : 190;
        ASSERT_EQ(file.size(), 96 + records * 2 * static_cast<std::size_t>(f));

        const auto expected = numbersFrom("/usr/bin/python3 " RPT_SOURCE_DIR "/engine/text/tests/expected_advances.py '" +
                                          fontFileOf(c.family) + "' '" + fallback + "' 16000 " + c.layout);
        ASSERT_EQ(expected.size(), records);
        int mismatches = 0;
        for (std::size_t r = 0; r < records; ++r) {
            // Advances are stored as their low 16 bits.
            if (advanceAt(file, r, f, 0) != (expected[r] & 0xFFFF) && ++mismatches <= 10)
                ADD_FAILURE() << "record " << r << ": " << advanceAt(file, r, f, 0) << " against " << expected[r];
        }
        EXPECT_EQ(mismatches, 0);
        // A style with widths of its own has them in its place of each record.
        for (int s = 1, v = 1; s < 4; ++s) {
            const bool own = s == 1 ? h.italicOwn : s == 2 ? h.boldOwn : h.boldItalicOwn;
            if (own) {
                EXPECT_EQ(advanceAt(file, 'A' - 1, f, v++), h.advance[s][0]) << "style " << s;
            }
        }

        // The header: "A" and 漢 in the regular font, from the same files.
        const long a = expected['A' - 1];
        EXPECT_EQ(h.advance[0][0], a);
        if (c.doubleByte) {
            EXPECT_EQ(h.advance[0][1], expected[0x6F22 - 1]);
        }
        // The size is the em, whatever cell the face's ascent and descent span.
        EXPECT_EQ(h.cellHeight, 16000);
    }
}

TEST_F(FontMetricsWriter, TheShiftJisLayoutIndexesByCode) {
    // IPA Gothic is monospaced in both passes: the header alone.
    auto file = write(kMsGothic, "gothic.fif", false);
    EXPECT_EQ(file.size(), 96u);
    EXPECT_EQ(headerOf(file).doubleByte, 1);
    EXPECT_EQ(headerOf(file).advance[0][1], 16000);

    file = write(kMsPGothic, "pgothic.fif", false);
    const FontInfoHeader h = headerOf(file);
    EXPECT_EQ(h.singleByteCount, 254);
    EXPECT_EQ(h.doubleByteCount, 8883);
    const int f = rpt::model::fontInfoRecordAdvances(h);
    ASSERT_EQ(file.size(), 96 + (254 + 8883) * 2 * static_cast<std::size_t>(f));
    const auto expected = numbersFrom("/usr/bin/python3 " RPT_SOURCE_DIR "/engine/text/tests/expected_advances.py '" +
                                      fontFileOf("IPAPGothic") + "' '" + fontFileOf("IPAGothic") + "' 16000 sjis");
    ASSERT_EQ(expected.size(), 254u + 8883u);
    // "A", "i", the hiragana あ (82 A0), katakana ア (83 41) and 漢 (8A BF).
    const auto record = [](int lead, int trail) { return 254 + (lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31) * 189 + (trail - 0x40); };
    for (std::size_t r : {std::size_t{'A' - 1}, std::size_t{'i' - 1}, std::size_t(record(0x82, 0xA0)),
                          std::size_t(record(0x83, 0x41)), std::size_t(record(0x8A, 0xBF)), std::size_t(record(0xEA, 0xA4))})
        EXPECT_EQ(advanceAt(file, r, f, 0), expected[r]) << "record " << r;
    EXPECT_EQ(h.advance[0][1], expected[static_cast<std::size_t>(record(0x8A, 0xBF))]);
}

TEST_F(FontMetricsWriter, FaceNamesFillTheirFieldWithoutATerminatorFrom35Bytes) {
    const std::string longFace = "RptAFaceNameOfFortyBytesWhichIsTooLong";
    ASSERT_GE(longFace.size(), 35u);
    for (const std::string& face : {longFace, longFace.substr(0, 35), longFace.substr(0, 34)}) {
        const auto file = write(face.c_str(), "long.fif");
        ASSERT_GE(file.size(), 96u);
        const std::string field(reinterpret_cast<const char*>(file.data()) + 56, 35);
        const std::size_t n = std::min<std::size_t>(face.size(), 35);
        EXPECT_EQ(field.substr(0, n), face.substr(0, n));
        EXPECT_EQ(field.find('\0'), face.size() >= 35 ? std::string::npos : face.size()) << face;
        for (std::size_t i = 91; i < 96; ++i) EXPECT_EQ(file[i], 0);
    }
}

TEST_F(FontMetricsWriter, FailuresLeaveNoFile) {
    const std::string good = path("m.fif");
    EXPECT_EQ(zevMakeFontInfoW(987654, good.c_str(), "Arial"), -1) << "unknown context";
    EXPECT_EQ(zevMakeFontInfoW(handle, nullptr, "Arial"), -1);
    EXPECT_EQ(zevMakeFontInfoW(handle, "", "Arial"), -1);
    EXPECT_EQ(zevMakeFontInfoW(handle, good.c_str(), nullptr), -1);
    EXPECT_EQ(zevMakeFontInfoW(handle, (dir + "/\x82").c_str(), "Arial"), -1) << "a lead byte without its trail";
    EXPECT_EQ(zevMakeFontInfoW(handle, (dir + "/missing/m.fif").c_str(), "Arial"), -1);
    EXPECT_EQ(filesIn(dir), 0u);

    // A disk that fills up part way: no file, and an earlier file stays as it was.
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    std::ofstream(good, std::ios::binary).write("old", 3);
    {
        FileSizeLimit full(200);
        EXPECT_EQ(zevMakeFontInfoW(handle, good.c_str(), "Arial"), -1);
    }
    EXPECT_EQ(readBytes(good), old);
    EXPECT_EQ(filesIn(dir), 1u) << "no temporary file is left";
}

TEST_F(FontMetricsWriter, ShiftJisPathsKeepTheirAsciiBytes) {
    // ソ has the trail byte 0x5C, which must not become a folder separator; "~" stays.
    const std::string sjis = dir + "/\x83\x5C~.fif";
    ASSERT_EQ(zevMakeFontInfoW(handle, sjis.c_str(), "Liberation Mono"), 1);
    EXPECT_TRUE(exists(dir + "/\xE3\x82\xBD~.fif"));
    EXPECT_EQ(filesIn(dir), 1u);
}

}  // namespace
