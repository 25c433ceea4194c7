// The font-info texts of the parts library.
#include <cstring>

#include "engine/formfile_io.h"
#include "engine/zev_formfile.h"
#include "formfile_fixture.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;

namespace {

FontEntry font(i16 number, const std::string& face, i16 trueType = 1, u8 pitch = 0x31, u8 charSet = 128) {
    FontEntry e{};
    e.number = number;
    std::memcpy(e.faceName, face.data(), std::min(face.size(), sizeof e.faceName - 1));
    e.nameLength = static_cast<i16>(std::strlen(e.faceName));
    e.trueType = trueType;
    e.pitchAndFamily = pitch;
    e.charSet = charSet;
    return e;
}

}  // namespace

TEST_F(FormFileTest, CopyFontInfoReplacesTheDestinationTable) {
    const std::int32_t other = newContext();
    ctx->fonts = {font(0, "A"), font(1, "B")};
    findContext(other)->fonts = {font(0, "Z")};
    EXPECT_EQ(zevCopyFontInfo(handle, other), 0);
    ASSERT_EQ(findContext(other)->fonts.size(), 2u);
    EXPECT_STREQ(findContext(other)->fonts[1].faceName, "B");

    ctx->fonts.clear();  // an empty source empties the destination and fails
    EXPECT_EQ(zevCopyFontInfo(handle, other), -1);
    EXPECT_TRUE(findContext(other)->fonts.empty());
    EXPECT_EQ(zevCopyFontInfo(handle, 0), -1);
}

TEST_F(FormFileTest, GetFontInfoWritesListedEntriesInListOrder) {
    for (i16 n = 0; n < 5; ++n) ctx->fonts.push_back(font(n, "F" + std::to_string(n), 1, 0x31, 128));
    ctx->fonts[3] = font(3, "Three", 0, 2, 0);
    std::vector<char> out(kFontInfoTextMax, 'x');
    struct Case {
        const char* list;
        const char* text;
        int count;
    };
    const Case cases[] = {
        {"3,1,", "3,Three,0,2,0,1,F1,1,49,128,", 2},
        {"3,,1,", "3,Three,0,2,0,", 1},   // an empty field ends the list
        {"7,4,", "4,F4,1,49,128,", 1},    // numbers not below the count are skipped
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(zevGetFontInfo(handle, c.list, out.data()), c.count);
        EXPECT_STREQ(out.data(), c.text);
    }
}

TEST_F(FormFileTest, CheckFontInfoRenumbersAndAppends) {
    ctx->fonts = {font(0, "Alpha"), font(1, "Beta")};
    std::vector<char> out(kFontInfoTextMax);
    // Alpha under the same number: nothing; Beta under another: a pair; Gamma: appended as 2.
    EXPECT_EQ(zevCheckFontInfo(handle, "0,Alpha,1,49,128,5,Beta,1,49,128,1,Gamma,0,2,0,", out.data()), 1);
    EXPECT_STREQ(out.data(), "5,1,1,2,");
    ASSERT_EQ(ctx->fonts.size(), 3u);
    EXPECT_EQ(ctx->fonts[2].number, 2);
    EXPECT_STREQ(ctx->fonts[2].faceName, "Gamma");
    EXPECT_EQ(ctx->fonts[2].nameLength, 5);
    EXPECT_EQ(ctx->fonts[2].trueType, 0);
    EXPECT_EQ(ctx->fonts[2].pitchAndFamily, 2);
    // An incomplete group ends the text.
    EXPECT_EQ(zevCheckFontInfo(handle, "9,Delta,1,", out.data()), 0);
    EXPECT_STREQ(out.data(), "");
    EXPECT_EQ(ctx->fonts.size(), 3u);
    EXPECT_EQ(zevCheckFontInfo(handle, "9,Delta,1,0,0,", nullptr), -1);
    EXPECT_EQ(ctx->fonts.size(), 3u);
}

// The caller's buffer has no size in the interface: neither export writes past kFontInfoTextMax.
TEST_F(FormFileTest, FontInfoTextsStopAtTheBufferBound) {
    std::string numbers, info;
    for (i16 n = 0; n < 3000; ++n) {
        const std::string face = "LongFontFaceName" + std::to_string(n) + std::string(10, 'q');
        ctx->fonts.push_back(font(n, face));
        numbers += std::to_string(n) + ",";
    }
    for (int n = 0; n < 6000; ++n) info += std::to_string(1000000000 + n) + ",New" + std::to_string(n) + ",1,0,0,";
    std::vector<char> out(kFontInfoTextMax + 64, '#');
    const int written = zevGetFontInfo(handle, numbers.c_str(), out.data());
    EXPECT_GT(written, 100);
    EXPECT_LT(written, 3000);
    const std::size_t len = std::strlen(out.data());
    EXPECT_LT(len, kFontInfoTextMax);
    EXPECT_EQ(out[kFontInfoTextMax], '#');
    EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(len), ','), 5 * written);  // whole entries only

    const std::size_t before = ctx->fonts.size();
    std::fill(out.begin(), out.end(), '#');
    const int appended = zevCheckFontInfo(handle, info.c_str(), out.data());
    EXPECT_EQ(out[kFontInfoTextMax], '#');
    EXPECT_GT(appended, 1000);
    EXPECT_LT(appended, 6000);  // the pairs of 6000 fonts do not fit
    EXPECT_EQ(ctx->fonts.size(), before + static_cast<std::size_t>(appended));
    // Every appended font has its pair in the text.
    EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(std::strlen(out.data())), ','), 2 * appended);
}
