// The gaiji file reader: lookups, the rendered BMP image, damaged files, and the file the job names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/bytes.h"
#include "report/gaiji.h"
#include "report/job.h"

using namespace rpt::report;
namespace fs = std::filesystem;

namespace {

// A gaiji file with the given codes and glyph size; glyph i is filled with `fill(i, row, byte)`.
std::vector<std::uint8_t> gaijiFile(const std::vector<std::uint16_t>& codes, int n, int count,
                                    std::uint8_t (*fill)(int, int, int)) {
    std::vector<std::uint8_t> f(6 + 2 * codes.size());
    rpt::storeLE<std::uint16_t>(f.data(), 1);
    rpt::storeLE<std::int16_t>(f.data() + 2, static_cast<std::int16_t>(count));
    rpt::storeLE<std::uint16_t>(f.data() + 4, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < codes.size(); ++i) rpt::storeLE<std::uint16_t>(f.data() + 6 + 2 * i, codes[i]);
    const int g = (n + 31) / 32 * 4;
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (int r = 0; r < n; ++r)
            for (int b = 0; b < g; ++b) f.push_back(fill(static_cast<int>(i), r, b));
    return f;
}

std::uint8_t allBackground(int, int, int) { return 0xFF; }

TEST(GaijiReader, LookupsOfCodes) {
    const auto twoCodes = gaijiFile({0xF040, 0xF041}, 16, 2, allBackground);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::uint16_t code;
        GaijiResult expected;
    } cases[] = {
        {"listed code", twoCodes, 0xF041, GaijiResult::kFound},
        {"code not listed", twoCodes, 0xF042, GaijiResult::kNotListed},
        {"count 0 lists nothing", gaijiFile({}, 16, 0, allBackground), 0xF040, GaijiResult::kNotListed},
        {"count above 32767 reads negative", gaijiFile({0xF040}, 16, 0x8001, allBackground), 0xF040,
         GaijiResult::kNotListed},
        {"header cut short", {1, 0, 1}, 0xF040, GaijiResult::kMalformed},
        {"code list cut short", std::vector<std::uint8_t>(twoCodes.begin(), twoCodes.begin() + 8), 0xF041,
         GaijiResult::kMalformed},
        {"glyph cut short", std::vector<std::uint8_t>(twoCodes.begin(), twoCodes.end() - 1), 0xF041,
         GaijiResult::kMalformed},
        {"glyph size 0", gaijiFile({0xF040}, 0, 1, allBackground), 0xF040, GaijiResult::kMalformed},
        {"glyph size past the bound", gaijiFile({0xF040}, kMaxGaijiSize + 1, 1, allBackground), 0xF040,
         GaijiResult::kMalformed},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bmp;
        EXPECT_EQ(gaijiImageFromBytes(c.file, c.code, 0, bmp), c.expected) << c.what;
        if (c.expected != GaijiResult::kFound) { EXPECT_TRUE(bmp.empty()) << c.what; }
    }
}

TEST(GaijiReader, ImageOfSize100) {
    // Glyph rows of 16 bytes, image rows of 300 bytes: 100 * 300 + 40 + 54 bytes in all.
    EXPECT_EQ(g_intfunGetBitmapFileSize24(100, 100), 100 * 300 + 40);
    // Only the top-left pixel of the glyph is drawn (a clear bit); everything else is background.
    const auto file = gaijiFile({0xF040}, 100, 1, [](int, int r, int b) -> std::uint8_t {
        return r == 0 && b == 0 ? 0x7F : 0xFF;
    });
    ASSERT_EQ(file.size(), 6u + 2 + 16 * 100);
    std::vector<std::uint8_t> bmp;
    ASSERT_EQ(gaijiImageFromBytes(file, 0xF040, 0x00336699, bmp), GaijiResult::kFound);
    ASSERT_EQ(bmp.size(), 100u * 300 + 40 + 54);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(rpt::loadLE<std::uint32_t>(bmp.data() + 2), bmp.size());
    EXPECT_EQ(rpt::loadLE<std::uint32_t>(bmp.data() + 10), 54u);
    EXPECT_EQ(rpt::loadLE<std::uint32_t>(bmp.data() + 14), 40u);
    EXPECT_EQ(rpt::loadLE<std::int32_t>(bmp.data() + 18), 100);
    EXPECT_EQ(rpt::loadLE<std::int32_t>(bmp.data() + 22), 100);
    EXPECT_EQ(rpt::loadLE<std::uint16_t>(bmp.data() + 28), 24);
    EXPECT_EQ(rpt::loadLE<std::uint32_t>(bmp.data() + 34), 100u * 300 + 40);
    // The glyph's top-left pixel is the first pixel of the image's last row, blue, green, red.
    const std::size_t lastRow = 54 + 99 * 300;
    EXPECT_EQ(bmp[lastRow + 0], 0x33);
    EXPECT_EQ(bmp[lastRow + 1], 0x66);
    EXPECT_EQ(bmp[lastRow + 2], 0x99);
    EXPECT_EQ(bmp[lastRow + 3], 255);  // its neighbour is background
    EXPECT_EQ(bmp[54], 255);           // bottom-left
}

TEST(GaijiReader, CodeListedTwiceGivesTheFirstGlyph) {
    const auto file = gaijiFile({0xF050, 0xF050}, 8, 2, [](int i, int, int) -> std::uint8_t {
        return i == 0 ? 0x00 : 0xFF;  // the first glyph is all drawn, the second all background
    });
    std::vector<std::uint8_t> bmp;
    ASSERT_EQ(gaijiImageFromBytes(file, 0xF050, 0, bmp), GaijiResult::kFound);
    EXPECT_EQ(bmp[54], 0);
}

TEST(GaijiReader, FileNamedByTheJob) {
    const fs::path dir = fs::temp_directory_path() / ("rptgaiji_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto file = gaijiFile({0xF040}, 24, 1, allBackground);
    std::ofstream(dir / "user.gai", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                           static_cast<std::streamsize>(file.size()));
    RuntimeJob job;
    std::int32_t size = -1;
    EXPECT_EQ(blnfunCheckGaijiTouroku(job, 0xF040, &size), 0);  // no gaiji file set
    EXPECT_EQ(size, 0);

    // The image folder takes the part after the last '\' of the name.
    job.imageFolder = dir.string();
    job.gaijiFile = "C:\\forms\\user.gai";
    EXPECT_EQ(gaijiFilePath(job), dir.string() + "/user.gai");
    ASSERT_EQ(blnfunCheckGaijiTouroku(job, 0xF040, &size), 1);
    EXPECT_EQ(size, 24 * 72 + 40 + 54);
    std::vector<std::uint8_t> target(static_cast<std::size_t>(size));
    EXPECT_EQ(blnfunGetGaijiImage(job, 0xF040, target.data(), target.size(), 0), 1);
    EXPECT_EQ(blnfunGetGaijiImage(job, 0xF040, target.data(), target.size() - 1, 0), 0);  // too small a target
    EXPECT_EQ(blnfunCheckGaijiTouroku(job, 0xF041, &size), 0);

    // Without an image folder the name is opened as given.
    job.imageFolder.clear();
    job.gaijiFile = (dir / "user.gai").string();
    EXPECT_EQ(blnfunCheckGaijiTouroku(job, 0xF040, &size), 1);
    job.gaijiFile = (dir / "missing.gai").string();
    EXPECT_EQ(blnfunCheckGaijiTouroku(job, 0xF040, &size), 0);
    fs::remove_all(dir);
}

}  // namespace
