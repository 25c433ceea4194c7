/*
 * Checks the life of an engine context through the exported calls: creation, lookup by handle,
 * settings, the reset to a new form, clearing the undo log and release. The fixture makes a fresh
 * context for each test under a fixed clock and keeps both its handle and its pointer, so a test
 * calls with the handle and reads the outcome straight from the fields. Clock and platform
 * services are shared by the whole process and are put back in teardown. The last test has no
 * fixture and resets the services itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/clock.h"
#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/zev_core.h"
#include "platform/services.h"

using namespace rpt::engine;

namespace {

constexpr std::time_t kT0 = 1700000000;

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock must be fixed before the context is made, because creation stamps the first
        // page slot with the current time.
        rpt::fixClock(kT0);
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ctx = findContext(handle);
        ASSERT_NE(ctx, nullptr);
    }
    void TearDown() override {
        // A test may have released the context already, so it is freed only while the handle is
        // still known.
        if (findContext(handle)) { EXPECT_EQ(zevTermMemFree(handle), 0); }
        rpt::platform::resetServices();
        rpt::resetClock();
    }
    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
};

}  // namespace

TEST_F(ContextTest, NewContextHoldsOneEmptyPage) {
    EXPECT_EQ(zevGetVersion(handle), 801);
    EXPECT_EQ(ctx->header.magic, 24364);
    EXPECT_EQ(ctx->header.pageCount, 1);
    ASSERT_EQ(ctx->pages.size(), 1u);
    EXPECT_EQ(ctx->pages[0].offset, 0);
    EXPECT_EQ(ctx->pages[0].length, 0);
    EXPECT_EQ(ctx->currentPage, 1);
    EXPECT_EQ(ctx->currentSlot, 0);
    EXPECT_TRUE(ctx->slots[0].inUse);
    EXPECT_EQ(ctx->slots[0].stamp, kT0);
    EXPECT_FALSE(ctx->slots[1].inUse);
    EXPECT_TRUE(ctx->fonts.empty());
    // An undo entry takes 384 bytes, and 1048576 / 384 = 2730.67 is cut to 2730 whole entries.
    EXPECT_EQ(ctx->undo.capacity, 2730);
    EXPECT_EQ(ctx->undo.sizeBytes, 1048576);
    EXPECT_TRUE(ctx->undo.ring.empty());  // no ring until the first reset
    EXPECT_EQ(ctx->gridDelimiter, ',');
    EXPECT_EQ(ctx->overflowFill, 0);
    EXPECT_EQ(ctx->dcStateSwitch, 1);
    EXPECT_EQ(ctx->renderCacheSwitch, 1);
    // The angle tables use 6.28318, so cos 180° is not exactly -1.
    EXPECT_DOUBLE_EQ(ctx->cosTable[180], std::cos(3.14159));
    EXPECT_DOUBLE_EQ(ctx->sinTable[90], std::sin(6.28318 / 4));
    EXPECT_NE(ctx->cosTable[180], -1.0);
    // The pattern bitmaps of fills 12 to 39 are made with the context (their pixels are checked
    // with the fill brushes).
    for (rpt::i32 b : ctx->patternBitmaps) EXPECT_NE(b, 0);
}

TEST_F(ContextTest, HandlesAreTableIndexesAndStaleOnesAreRefused) {
    const std::int32_t other = zevInitMemAlloc();
    ASSERT_GT(other, 0);
    EXPECT_NE(other, handle);
    EXPECT_NE(findContext(other), ctx);
    ASSERT_EQ(zevSetVersion(other, 901), 0);
    EXPECT_EQ(zevGetVersion(handle), 801);  // contexts share nothing
    EXPECT_EQ(zevTermMemFree(other), 0);
    // Covers zero, a negative number, a handle just released and one far beyond the table.
    for (std::int32_t bad : {0, -1, other, 123456789}) {
        EXPECT_EQ(zevGetVersion(bad), -1) << bad;
        EXPECT_EQ(zevPageChange(bad, 1), -1) << bad;
        EXPECT_EQ(zevTermMemFree(bad), -1) << bad;
    }
    // A new context does not take the released handle back at once.
    const std::int32_t third = zevInitMemAlloc();
    EXPECT_NE(third, other);
    EXPECT_EQ(zevTermMemFree(third), 0);
}

// 0x10000 + 801 loses its upper half and gives 801, while 0xFFFF has the sign bit of 16 bits set
// and reads back as -1.
TEST_F(ContextTest, VersionKeepsTheLow16BitsSignExtended) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{901, 901}, {0x10000 + 801, 801}, {0xFFFF, -1}, {-2, -2}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(zevSetVersion(handle, in), 0);
        EXPECT_EQ(zevGetVersion(handle), out) << in;
    }
}

TEST_F(ContextTest, UndoSizeAndOverflowMode) {
    struct Case {
        std::int32_t megabytes;
        std::int64_t bytes;
        std::int32_t capacity;
    };
    // 3 MB hold 3145728 / 384 = 8192 entries exactly. 4096 MB no longer fit in 32 bits, so the
    // byte size has to be 64 bits wide. A negative size counts as 0.
    const Case cases[] = {{3, 3145728, 8192}, {0, 0, 0}, {4096, 4294967296LL, 11184810}, {-1, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(zevPutUndoBufferSize(handle, c.megabytes), 0);
        EXPECT_EQ(ctx->undo.sizeBytes, c.bytes) << c.megabytes;
        EXPECT_EQ(ctx->undo.capacity, c.capacity) << c.megabytes;
    }
    // Any nonzero first value, here 5, turns the fill character to an asterisk, and any nonzero
    // second one, here -3, is stored as 1.
    EXPECT_EQ(zevPutOverFlowMode(handle, 5, 0), 0);
    EXPECT_EQ(ctx->overflowFill, '*');
    EXPECT_EQ(ctx->overflowCut, 0);
    EXPECT_EQ(zevPutOverFlowMode(handle, 0, -3), 0);
    EXPECT_EQ(ctx->overflowFill, 0);
    EXPECT_EQ(ctx->overflowCut, 1);
}

TEST_F(ContextTest, FreeAllMemoryStartsANewFormAndKeepsWhatSurvivesIt) {
    // The process id keeps test runs that share the folder from using the same file.
    const std::string work = "/tmp/rpt_engine_ctx_" + std::to_string(::getpid()) + ".work";
    std::ofstream(work) << "old work copy";
    ctx->workFilePath = work;
    ctx->tempFilePath = "/tmp/keep.tmp";
    FontEntry font{};
    font.number = 0;
    std::strcpy(font.faceName, "IPAGothic");
    ctx->fonts.push_back(font);
    ctx->usedFonts = {0};
    std::strcpy(ctx->header.formName, "Invoice");
    ctx->header.colorFlag = 1;
    ctx->header.printMode = 1;
    ctx->header.passwordDigest = 0x1234;
    ctx->header.version = 901;
    ctx->pages.resize(3);
    ctx->selection = {2, 7, 1};
    ctx->undo.stepRecordCount = 4;
    ctx->renderCache.resize(2);
    // Moving the clock on by 9 seconds lets the stamp below prove that the page slot was set up
    // anew.
    rpt::fixClock(kT0 + 9);

    EXPECT_EQ(zevFreeAllMemory(handle), 0);
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(ctx->workFilePath.empty());
    EXPECT_EQ(ctx->tempFilePath, "/tmp/keep.tmp");
    EXPECT_EQ(ctx->fonts.size(), 1u);
    EXPECT_TRUE(ctx->usedFonts.empty());
    EXPECT_EQ(ctx->header.formName[0], 0);
    EXPECT_EQ(ctx->header.colorFlag, 0);
    EXPECT_EQ(ctx->header.version, 801);
    EXPECT_EQ(ctx->header.printMode, 1);           // kept until the settings exports set it
    EXPECT_EQ(ctx->header.passwordDigest, 0x1234);
    EXPECT_EQ(ctx->header.pageCount, 1);
    ASSERT_EQ(ctx->pages.size(), 1u);
    EXPECT_EQ(ctx->slots[0].stamp, kT0 + 9);
    EXPECT_EQ(ctx->selection.count, 0);
    EXPECT_EQ(ctx->undo.stepRecordCount, 0);
    // The reset leaves a ring of one 384-byte entry, the spare slot, whereas a newly made context
    // has none.
    EXPECT_EQ(ctx->undo.ring.size(), 384u);
    EXPECT_TRUE(ctx->renderCache.empty());

    // Without a work file nothing is deleted and the result is still 0.
    EXPECT_EQ(zevFreeAllMemory(handle), 0);
}

TEST_F(ContextTest, ClearUndoBufferLeavesStepCountAndSelection) {
    // Five entries filled with ones, so that the check below can tell a zeroed ring from one
    // merely shortened.
    ctx->undo.ring.assign(5 * 384, 1);
    ctx->undo.inUse = 5;
    ctx->undo.writePos = 3;
    ctx->undo.endPos = 4;
    ctx->undo.stepRecordCount = 2;
    ctx->selection = {1, 14, 0};
    EXPECT_EQ(zevClearUndoBuffer(handle), 0);
    EXPECT_EQ(ctx->undo.ring, std::vector<rpt::u8>(384, 0));
    EXPECT_EQ(ctx->undo.inUse + ctx->undo.writePos + ctx->undo.endPos, 0);
    EXPECT_EQ(ctx->undo.stepRecordCount, 2);
    EXPECT_EQ(ctx->selection.count, 1);
    EXPECT_EQ(zevClearUndoBuffer(0), -1);
}

TEST(EngineUtilities, StrlenAndHelp) {
    EXPECT_EQ(zevStrlen(nullptr), 0);
    // The length is in bytes: two characters of two bytes each give 4.
    EXPECT_EQ(zevStrlen("\x82\xa0\x82\xa2"), 4);  // あい
    EXPECT_EQ(zevStrlen(""), 0);

    std::vector<std::string> shown;
    rpt::platform::services().systemDirectory = [] { return std::string("X:\\WINDOWS\\system32"); };
    // The replacement only records the path and opens nothing. It holds a reference to the local
    // vector, so the services must be reset before this test ends.
    rpt::platform::services().showHelp = [&](const std::string& p) {
        shown.push_back(p);
        return true;
    };
    // The result is 0 although the service reports true, and the 99 does not appear in the path.
    EXPECT_EQ(zevHtmlHelp(0, "a.chm", 99, "b.htm"), 0);
    // An over-long system folder is cut to 400 bytes.
    rpt::platform::services().systemDirectory = [] { return std::string(500, 'd'); };
    EXPECT_EQ(zevHtmlHelp(0, "a.chm", 0, "b.htm"), 0);
    rpt::platform::resetServices();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "X:\\WINDOWS\\system32\\a.chm::\\b.htm");
    EXPECT_EQ(shown[1], std::string(400, 'd') + "\\a.chm::\\b.htm");
    EXPECT_EQ(zevWinHelp(0, "x.hlp", 1, 0), 0);
}
