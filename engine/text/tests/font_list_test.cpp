// The font table's appends and lists through the exports, over a scripted family list and over
// the installed fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/context_table.h"
#include "engine/zev_core.h"
#include "platform/services.h"

using namespace rpt::engine;
using rpt::platform::FontFamily;

namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ctx = findContext(handle);
        ASSERT_NE(ctx, nullptr);
        ctx->referenceDc = 2;
        rpt::platform::services().fontFamilies = [this] { return families; };
        // The scripted families stand alone; the face map's faces have tests of their own.
        rpt::platform::services().faceMap.clear();
    }
    void TearDown() override {
        EXPECT_EQ(zevTermMemFree(handle), 0);
        rpt::platform::resetServices();
    }
    std::string fontNames() {
        std::int32_t count = 0, total = 0;
        EXPECT_EQ(zevGetEnumFonts(handle, &count, &total, nullptr), 0);
        std::vector<char> out(static_cast<std::size_t>(total) * 2 + 1, '\x7F');
        EXPECT_EQ(zevGetFontName(handle, out.data()), 0);
        return out.data();
    }
    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
    std::vector<FontFamily> families;
};

}  // namespace

TEST_F(FontListTest, AppendsNewTrueTypeFamiliesOnce) {
    families = {
        {"IPAGothic", true, 0x31, 128},
        {"Fixed", false, 0x31, 0},  // not TrueType: skipped
        {"Liberation Sans", true, 0x02, 0},
        {"IPAGothic", true, 0x31, 128},   // listed twice: taken once
        {"ipagothic", true, 0x31, 128},   // faces differ by case: both taken
        {"@IPAMincho", true, 0x31, 128},  // vertical families are taken like any other
        {std::string(32, 'L'), true, 0x02, 0},  // longer than a face field
    };
    std::int32_t count = -1, total = -1;
    ASSERT_EQ(zevGetEnumFonts(handle, &count, &total, "ignored"), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(total, 10 + 16 + 10 + 11);
    EXPECT_EQ(ctx->header.fontCount, 4);
    ASSERT_EQ(ctx->fonts.size(), 4u);
    EXPECT_STREQ(ctx->fonts[1].faceName, "Liberation Sans");
    EXPECT_EQ(ctx->fonts[1].number, 1);
    EXPECT_EQ(ctx->fonts[1].trueType, 1);
    EXPECT_EQ(ctx->fonts[1].nameLength, 15);
    EXPECT_EQ(ctx->fonts[1].pitchAndFamily, 0x02);
    EXPECT_EQ(ctx->fonts[3].charSet, 128);

    // A later call adds only what has appeared since, after what the table holds.
    families.push_back({"DejaVu Sans", true, 0x02, 0});
    EXPECT_EQ(fontNames(), "IPAGothic,Liberation Sans,ipagothic,@IPAMincho,DejaVu Sans,");
    EXPECT_EQ(ctx->fonts[4].number, 4);
}

TEST_F(FontListTest, NamesMarkFacesThatAreNotTrueTypeAndAddedFontsAreTheLast) {
    families = {{"\x82\x6c\x82\x72 Gothic", true, 0x31, 128}, {"Serif", true, 0x02, 0}};  // a Shift-JIS face
    ASSERT_EQ(fontNames(), "\x82\x6c\x82\x72 Gothic,Serif,");
    // The form reader appends the faces a form names that the table lacks, not TrueType.
    FontEntry read{};
    read.number = 2;
    std::strcpy(read.faceName, "OldFace");
    read.nameLength = 7;
    ctx->fonts.push_back(read);
    EXPECT_EQ(fontNames(), "\x82\x6c\x82\x72 Gothic,Serif,-OldFace,");

    char out[256];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(zevAddFontRead(handle, 0, out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(zevAddFontRead(handle, 1, out), 0);
    EXPECT_STREQ(out, "OldFace,");
    EXPECT_EQ(zevAddFontRead(handle, 3, out), 0);
    EXPECT_STREQ(out, "\x82\x6c\x82\x72 Gothic,Serif,OldFace,");
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(zevAddFontRead(handle, 4, out), -1);
    EXPECT_EQ(zevAddFontRead(handle, -1, out), -1);
    EXPECT_EQ(out[0], 'x') << "a refused call leaves the buffer";
    EXPECT_EQ(zevAddFontRead(0, 0, out), -1);
    EXPECT_EQ(zevGetFontName(0, out), -1);
}

TEST_F(FontListTest, AContextWithoutDeviceContextsEnumeratesNothing) {
    families = {{"Serif", true, 0x02, 0}};
    ctx->referenceDc = 0;
    std::int32_t count = -1, total = -1;
    ASSERT_EQ(zevGetEnumFonts(handle, &count, &total, nullptr), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(total, 0);
    ctx->targetDc = 1;  // the main device context alone lists the families too
    ASSERT_EQ(zevGetEnumFonts(handle, &count, &total, nullptr), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(FontListTest, MappedFacesFollowTheFamiliesTheyAreDrawnWith) {
    rpt::platform::services().faceMap = rpt::platform::defaultFaceMap();
    families = {{"IPAMincho", true, 0x31, 128}, {"IPAGothic", true, 0x31, 128}, {"Liberation Sans", true, 0x02, 0}};
    const std::string mincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
    const std::string gothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
    // The P faces, Times New Roman and Courier New map to families that are not installed here.
    EXPECT_EQ(fontNames(), "IPAMincho,IPAGothic,Liberation Sans," + mincho + ",@" + mincho + "," + gothic + ",@" + gothic +
                               ",Arial,CN-EAN128S,");
    ASSERT_EQ(ctx->fonts.size(), 9u);
    EXPECT_EQ(ctx->fonts[4].charSet, 128);  // "@" + Mincho takes its family's character set
    EXPECT_EQ(ctx->fonts[7].pitchAndFamily, 0x02);
    // Enumerating again adds nothing.
    EXPECT_EQ(fontNames(), "IPAMincho,IPAGothic,Liberation Sans," + mincho + ",@" + mincho + "," + gothic + ",@" + gothic +
                               ",Arial,CN-EAN128S,");
}

TEST_F(FontListTest, InstalledFamiliesAndTheFacesFormsNameAreListedOnce) {
    rpt::platform::resetServices();
    const std::vector<FontFamily> installed = rpt::platform::services().fontFamilies();
    std::set<std::string> trueType;
    for (const FontFamily& f : installed)
        if (f.trueType) trueType.insert(f.face);
    ASSERT_FALSE(trueType.empty());
    std::int32_t count = 0, total = 0;
    ASSERT_EQ(zevGetEnumFonts(handle, &count, &total, nullptr), 0);
    std::set<std::string> listed;
    for (const FontEntry& e : ctx->fonts) EXPECT_TRUE(listed.insert(e.faceName).second) << e.faceName;
    EXPECT_EQ(static_cast<std::size_t>(count), listed.size());
    for (const std::string& f : trueType) EXPECT_TRUE(listed.count(f)) << f;
    // The fonts ./run installs draw every face the sample forms name.
    for (const char* face : {"\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", "@\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9",
                             "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E",
                             "@\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "Arial", "Times New Roman",
                             "Courier New", "CN-EAN128S"})
        EXPECT_TRUE(listed.count(face)) << face;
}
