#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/clock.h"
#include "engine/context_table.h"
#include "engine/page_store.h"
#include "engine/pages.h"
#include "engine/zev_core.h"
#include "form_builder.h"
#include "platform/files.h"
#include "platform/services.h"

using namespace rpt::engine;
using namespace rpt::model;

namespace {

constexpr std::time_t kT0 = 1700000000;

void boxes(FormBuilder& b, int n) {
    for (int i = 0; i < n; ++i) b.box(100 * i, 100, 500, 300);
}

// Pages "P1".."Pn"; page i holds `sizes[i]` boxes and its paper width is 10000 + i.
std::vector<u8> formWithBoxes(const std::vector<int>& sizes) {
    FormBuilder b;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        b.addPage("P" + std::to_string(i + 1), 10000 + static_cast<i32>(i));
        boxes(b, sizes[i]);
    }
    return b.bytes();
}

std::vector<u8> recordsOf(const PageData& p) {
    std::vector<u8> all;
    for (const auto& r : p.records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rpt::fixClock(kT0);
        handle = zevInitMemAlloc();
        ASSERT_GT(handle, 0);
        ctx = findContext(handle);
        dir = "/tmp/rpt_engine_pages_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        work = dir + "/form.work";
        std::filesystem::remove(work);
        ctx->workFilePath = work;
    }
    void TearDown() override {
        zevTermMemFree(handle);
        rpt::platform::resetServices();
        rpt::resetClock();
        std::filesystem::remove_all(dir);
    }

    void at(std::time_t t) { rpt::fixClock(t); }

    // Puts a form into the context as a read does: the file becomes the work copy and page 1 is
    // resident in slot 0.
    void open(const std::vector<u8>& file) {
        std::ofstream(work, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        ASSERT_EQ(readFormInfo(file, info, Version100Policy::kAccept), kReadOk);
        ctx->header = info.header;
        ctx->pages = info.pages;
        PageData first;
        ASSERT_EQ(readPage(file, info, 0, first), kReadOk);
        for (auto& s : ctx->slots) s = PageSlot{};
        ctx->slots[0].page = first;
        ctx->slots[0].seqLength = first.block.counts[kKindSeq];
        ctx->slots[0].inUse = true;
        ctx->slots[0].stamp = rpt::clockSource().now();
        ctx->pages[0].offset = 0;
        ctx->pages[0].length = 0;
        ctx->currentPage = 1;
        ctx->currentSlot = 0;
        original = file;
    }

    std::vector<u8> workBytes() const {
        std::ifstream in(work, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The bytes the page occupies in the work file now.
    std::vector<u8> storedBytes(int page) const {
        const PageEntry& e = ctx->pages[page - 1];
        EXPECT_GT(e.length, 0) << "page " << page << " is resident";
        const auto w = workBytes();
        const std::size_t start = static_cast<std::size_t>(ctx->header.dataStart) + e.offset;
        if (e.length <= 0 || start + e.length > w.size()) return {};
        return {w.begin() + start, w.begin() + start + e.length};
    }

    // The bytes of page `page` (1-based) in the original file.
    std::vector<u8> originalBytes(int page) const {
        const PageEntry& e = info.pages[page - 1];
        const std::size_t start = static_cast<std::size_t>(info.header.dataStart) + e.offset;
        return {original.begin() + start, original.begin() + start + e.length};
    }

    const PageSlot& currentSlot() const { return ctx->slots[ctx->currentSlot]; }
    std::string key(int page) const { return pageKey(ctx->pages[page - 1]); }

    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
    std::string dir, work;
    FormFileInfo info;
    std::vector<u8> original;
};

}  // namespace

TEST_F(PagesTest, ChangeToTheCurrentPageOnlyRefreshesItsStamp) {
    ctx->undo.stepRecordCount = 3;  // the undo log stays
    at(kT0 + 5);
    EXPECT_EQ(zevPageChange(handle, 1), 0);
    EXPECT_EQ(ctx->slots[0].stamp, kT0 + 5);
    EXPECT_EQ(ctx->undo.stepRecordCount, 3);
    EXPECT_EQ(zevPageChange(handle, 2), -1);
    EXPECT_EQ(zevPageChange(handle, 0), -1);
}

TEST_F(PagesTest, SlotSequenceEvictsTheLeastRecentlyUsedPageIntoTheWorkFile) {
    open(formWithBoxes({2, 1, 3}));
    const PageData page1 = ctx->slots[0].page;
    // While page 1 is resident its old bytes are free space; scribble over them so that the
    // eviction has to write them again.
    {
        std::fstream f(work, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(info.header.dataStart);
        const std::string junk(info.pages[0].length, '\xEE');
        f.write(junk.data(), junk.size());
    }

    at(kT0 + 10);
    EXPECT_EQ(zevPageChange(handle, 2), 0);
    EXPECT_EQ(ctx->currentSlot, 1);
    EXPECT_EQ(ctx->slots[1].stamp, kT0 + 10);
    EXPECT_EQ(ctx->pages[1].offset, 1);
    EXPECT_EQ(ctx->pages[1].length, 0);
    EXPECT_EQ(ctx->slots[1].page.block.info.settings[kSetPaperWidth], 10001);

    at(kT0 + 11);
    EXPECT_EQ(zevPageChange(handle, 1), kPageResidentOther);
    EXPECT_EQ(ctx->currentSlot, 0);
    EXPECT_EQ(ctx->slots[0].stamp, kT0);  // switching between resident pages keeps the stamps
    EXPECT_EQ(ctx->slots[1].stamp, kT0 + 10);

    at(kT0 + 12);
    EXPECT_EQ(zevPageChange(handle, 3), 0);
    EXPECT_EQ(ctx->currentSlot, 0);  // slot 0 had the older stamp
    EXPECT_EQ(ctx->currentPage, 3);
    EXPECT_EQ(ctx->slots[0].stamp, kT0 + 12);
    EXPECT_EQ(ctx->pages[2].length, 0);
    EXPECT_EQ(ctx->pages[2].offset, 0);
    // Page 1 went back to its old place: the stretch before page 2 fits it.
    EXPECT_EQ(ctx->pages[0].offset, 0);
    EXPECT_EQ(ctx->pages[0].length, info.pages[0].length);
    EXPECT_EQ(storedBytes(1), originalBytes(1));
    EXPECT_EQ(recordsOf(ctx->slots[0].page), recordsOf(*readPageFromWorkFile(*ctx, info.pages[2])));

    // Page 1 comes back from the work file as it was; page 2 (older) makes room.
    at(kT0 + 13);
    EXPECT_EQ(zevPageChange(handle, 1), 0);
    EXPECT_EQ(ctx->currentSlot, 1);
    EXPECT_EQ(recordsOf(currentSlot().page), recordsOf(page1));
    EXPECT_EQ(std::memcmp(&currentSlot().page.block, &page1.block, sizeof(PageBlock)), 0);
    EXPECT_EQ(storedBytes(2), originalBytes(2));
}

TEST_F(PagesTest, LoadsWithinOneSecondEvictTheSlotWithoutTheCurrentPage) {
    open(formWithBoxes({1, 1, 1}));
    EXPECT_EQ(zevPageChange(handle, 2), 0);
    EXPECT_EQ(zevPageChange(handle, 1), kPageResidentOther);
    EXPECT_EQ(zevPageChange(handle, 3), 0);
    EXPECT_EQ(ctx->currentSlot, 1);  // equal stamps, current page in slot 0: slot 1 is emptied
    EXPECT_GT(ctx->pages[1].length, 0);
    EXPECT_EQ(ctx->pages[0].length, 0);
    EXPECT_EQ(ctx->pages[0].offset, 0);
}

TEST(WorkFileGap, FirstFittingStretchInOffsetOrder) {
    struct Case {
        std::vector<std::pair<i32, i32>> entries;  // offset, length; length 0 = resident
        std::int64_t length;
        std::int64_t gap;
    };
    const Case cases[] = {
        {{}, 100, 0},
        {{{0, 0}, {1, 0}}, 100, 0},                        // resident pages take no space
        {{{100, 50}}, 100, 0},                             // before the first page
        {{{0, 100}, {300, 50}}, 200, 100},                 // between pages
        {{{0, 100}, {300, 50}}, 201, 350},                 // too small: after the last page
        {{{300, 50}, {0, 100}}, 150, 100},                 // table order does not matter
        {{{0, 100}, {50, 10}, {200, 10}}, 90, 100},        // an overlapping page never pulls the end back
    };
    for (const auto& c : cases) {
        EngineContext ctx;
        for (auto [o, l] : c.entries) {
            PageEntry e{};
            e.offset = o;
            e.length = l;
            ctx.pages.push_back(e);
        }
        EXPECT_EQ(findWorkFileGap(ctx, c.length), c.gap) << c.length;
    }
}

TEST_F(PagesTest, EvictedPageFillsAFreedGapOrGoesAfterTheLastPage) {
    // Page 3 is large; once loaded its space is free. Page 1 grows while it is resident.
    struct Case {
        int grownBoxes;
        bool intoGap;
    };
    for (const Case c : {Case{4, true}, Case{40, false}}) {
        SCOPED_TRACE(c.grownBoxes);
        at(kT0);
        open(formWithBoxes({1, 1, 8, 1}));
        at(kT0 + 1);
        ASSERT_EQ(zevPageChange(handle, 3), 0);
        FormBuilder grown;
        grown.addPage("P1", 10000);
        boxes(grown, c.grownBoxes);
        ctx->slots[0].page = grown.page();
        ctx->slots[0].seqLength = grown.page().block.counts[kKindSeq];
        const auto grownBytes = serializePage(grown.page(), kVersionPage);

        at(kT0 + 2);
        ASSERT_EQ(zevPageChange(handle, 2), 0);  // slot 0 (page 1) is the older
        const i32 endOfPage4 = info.pages[3].offset + info.pages[3].length;
        EXPECT_EQ(ctx->pages[0].offset, c.intoGap ? info.pages[2].offset : endOfPage4);
        EXPECT_EQ(storedBytes(1), grownBytes);
        EXPECT_EQ(storedBytes(4), originalBytes(4));
    }
}

TEST_F(PagesTest, FailedWriteKeepsThePageResidentAndTheFormIntact) {
    using WriteAt = std::function<bool(const std::string&, std::uint64_t, std::span<const u8>)>;
    const WriteAt failures[] = {
        // a short write
        [](const std::string& p, std::uint64_t off, std::span<const u8> b) {
            rpt::platform::writeAtPosix(p, off, b.first(b.size() / 2));
            return false;
        },
        // a full disk
        [](const std::string&, std::uint64_t off, std::span<const u8> b) {
            return rpt::platform::writeAtPosix("/dev/full", off, b);
        },
    };
    for (const auto& fail : failures) {
        at(kT0);
        open(formWithBoxes({2, 1, 1}));
        at(kT0 + 1);
        ASSERT_EQ(zevPageChange(handle, 2), 0);
        const auto page1 = recordsOf(ctx->slots[0].page);
        const auto tableBefore = ctx->pages;
        rpt::platform::services().writeAt = fail;

        at(kT0 + 2);
        EXPECT_EQ(zevPageChange(handle, 3), -2);
        EXPECT_EQ(ctx->currentPage, 2);
        EXPECT_EQ(ctx->currentSlot, 1);
        EXPECT_TRUE(ctx->slots[0].inUse);
        EXPECT_EQ(recordsOf(ctx->slots[0].page), page1);
        EXPECT_EQ(std::memcmp(ctx->pages.data(), tableBefore.data(), tableBefore.size() * sizeof(PageEntry)), 0);
        EXPECT_EQ(storedBytes(3), originalBytes(3));
        EXPECT_EQ(zevPageInsert(handle, 3), -2);  // an insert that needs room fails the same way
        EXPECT_EQ(ctx->pages.size(), 3u);

        // Once the disk works again the same change goes through and nothing was lost.
        rpt::platform::resetServices();
        EXPECT_EQ(zevPageChange(handle, 3), 0);
        EXPECT_EQ(zevPageChange(handle, 1), 0);
        EXPECT_EQ(recordsOf(currentSlot().page), page1);
    }
}

TEST_F(PagesTest, UnreadablePageChangesNothing) {
    open(formWithBoxes({1, 1, 1}));
    ctx->pages[2].length = 1 << 30;  // runs far past the end of the work file
    ctx->renderCache.resize(1);
    EXPECT_EQ(zevPageChange(handle, 3), -3);
    EXPECT_TRUE(ctx->renderCache.empty());  // every change drops cached renderings first
    EXPECT_EQ(ctx->currentPage, 1);
    EXPECT_TRUE(ctx->slots[0].inUse);
    EXPECT_FALSE(ctx->slots[1].inUse);
    ctx->pages[2].length = 100;  // inside the file but not a page
    EXPECT_EQ(zevPageChange(handle, 3), -3);
    ctx->workFilePath.clear();
    EXPECT_EQ(zevPageChange(handle, 2), -3);
}

TEST_F(PagesTest, DeleteMovesToTheNextPageOrTheLast) {
    EXPECT_EQ(zevPageDelete(handle, 1), -1);  // a one-page form keeps its page
    open(formWithBoxes({1, 2, 3, 4, 5}));
    EXPECT_EQ(zevPageDelete(handle, 6), -1);
    EXPECT_EQ(zevPageDelete(handle, 0), -1);
    EXPECT_EQ(zevPageDelete(handle, 5), 4);
    EXPECT_EQ(ctx->currentPage, 4);
    EXPECT_EQ(ctx->header.pageCount, 4);
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 4);
    // Deleting the current page makes the page that follows it current.
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    EXPECT_EQ(zevPageDelete(handle, 2), 2);
    EXPECT_EQ(key(2), "P3");
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 3);
    EXPECT_EQ(ctx->header.pageCount, 3);
    // Exactly one entry names each slot in use.
    int resident = 0;
    for (const auto& e : ctx->pages) resident += e.length == 0;
    EXPECT_EQ(resident, int(ctx->slots[0].inUse) + int(ctx->slots[1].inUse));
}

TEST_F(PagesTest, InsertTakesThePreviousPagesSettingsAndNoObjects) {
    EXPECT_EQ(zevPageInsert(handle, 1), -1);
    EXPECT_EQ(zevPageInsert(handle, 3), -1);
    open(formWithBoxes({1, 2, 3}));
    std::strcpy(ctx->slots[0].page.block.info.pageText, "first");
    ctx->selection = {1, 15, 0};
    at(kT0 + 1);
    EXPECT_EQ(zevPageInsert(handle, 4), 0);  // appended after the last page
    EXPECT_EQ(ctx->header.pageCount, 4);
    EXPECT_EQ(ctx->currentPage, 4);
    EXPECT_EQ(key(4), "");
    EXPECT_EQ(currentSlot().page.block.info.settings[kSetPaperWidth], 10002);
    EXPECT_EQ(recordsOf(currentSlot().page).size(), 0u);
    EXPECT_EQ(currentSlot().seqLength, 0);
    EXPECT_EQ(currentSlot().stamp, kT0 + 1);
    EXPECT_EQ(ctx->selection.count, 0);

    at(kT0 + 2);
    EXPECT_EQ(zevPageInsert(handle, 2), 0);  // in the middle: later pages move down
    EXPECT_EQ(key(1), "P1");
    EXPECT_EQ(key(2), "");
    EXPECT_EQ(key(3), "P2");
    EXPECT_EQ(key(5), "");
    EXPECT_STREQ(currentSlot().page.block.info.pageText, "first");
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 0);
    // Page 1 still holds its object after all the moves (it was read back into the other slot).
    EXPECT_EQ(zevPageChange(handle, 1), kPageResidentOther);
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 1);
    EXPECT_EQ(zevPageChange(handle, 3), 0);
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 2);
}

TEST_F(PagesTest, InsertBeyondTheLargestFormIsRefused) {
    ctx->pages.resize(kMaxPages);
    syncPageCount(*ctx);
    EXPECT_EQ(zevPageInsert(handle, kMaxPages + 1), -1);
    EXPECT_EQ(zevPageInsert(handle, 2), -1);
    EXPECT_EQ(ctx->pages.size(), static_cast<std::size_t>(kMaxPages));
    EXPECT_EQ(ctx->currentPage, 1);
}

TEST_F(PagesTest, CopyInsertsTheSamePageAfterIt) {
    open(formWithBoxes({1, 2, 3}));
    std::memcpy(ctx->pages[1].key, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);  // a full 32-byte key
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    const PageData page2 = currentSlot().page;
    at(kT0 + 1);
    EXPECT_EQ(zevPageCopy(handle, 2), 0);
    EXPECT_EQ(ctx->header.pageCount, 4);
    EXPECT_EQ(ctx->currentPage, 3);
    EXPECT_EQ(key(3), key(2));
    EXPECT_EQ(recordsOf(currentSlot().page), recordsOf(page2));
    EXPECT_EQ(currentSlot().seqLength, 2);
    EXPECT_EQ(key(4), "P3");
    EXPECT_EQ(zevPageChange(handle, 4), 0);
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 3);
    // The copy is stored and read back like any page.
    EXPECT_EQ(zevPageChange(handle, 1), 0);
    EXPECT_EQ(zevPageChange(handle, 3), 0);
    EXPECT_EQ(recordsOf(currentSlot().page), recordsOf(page2));
    EXPECT_EQ(zevPageCopy(handle, 9), -1);
}

TEST_F(PagesTest, MoveExchangesPagesAndMakesTheTargetCurrent) {
    open(formWithBoxes({1, 2, 3}));
    ASSERT_EQ(zevPageChange(handle, 3), 0);
    EXPECT_EQ(zevPageMove(handle, 2, 2), 0);
    EXPECT_EQ(zevPageMove(handle, 2, 4), -1);
    EXPECT_EQ(zevPageMove(handle, 2, 3), 0);
    EXPECT_EQ(key(2), "P3");
    EXPECT_EQ(key(3), "P2");
    EXPECT_EQ(ctx->currentPage, 3);
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 2);
    EXPECT_EQ(zevPageChange(handle, 2), kPageResidentOther);  // the old page 3 kept its slot
    EXPECT_EQ(currentSlot().page.block.counts[kKindBox2], 3);
}

TEST_F(PagesTest, PageKeyOfFullWidthHasNoTerminator) {
    open(formWithBoxes({1, 1}));
    std::memcpy(ctx->pages[1].key, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
    char out[33];
    std::memset(out, 0x7F, sizeof out);
    EXPECT_EQ(zevGetPageKey(handle, 2, out), 0);
    EXPECT_EQ(std::memcmp(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32), 0);
    EXPECT_EQ(out[32], 0x7F);
    EXPECT_EQ(zevGetPageKey(handle, 1, out), 0);
    EXPECT_STREQ(out, "P1");
    EXPECT_EQ(zevGetPageKey(handle, 3, out), -1);
}

TEST_F(PagesTest, CompactionRenumbersInZOrderAndRefusesAnIncompleteList) {
    FormBuilder b;
    b.addPage("P1");
    const ObjectRef a = b.box(0, 0, 10, 10);
    const ObjectRef bx = b.box(20, 0, 10, 10);
    b.box(40, 0, 10, 10);
    b.group({bx, a});  // the group's members come in the order B, A
    PageSlot& slot = ctx->slots[0];
    slot.page = b.page();
    slot.seqLength = slot.page.count(kKindSeq);
    ASSERT_EQ(slot.seqLength, 2);  // box C, then the group

    // Box C is deleted: its record is freed and its entry leaves the list.
    slot.page.record<Box2Record>(kKindBox2, 2)->head.valid = 0;
    auto* seq = slot.page.record<SeqEntry>(kKindSeq, 0);
    seq[0] = seq[1];
    seq[1] = SeqEntry{};
    slot.seqLength = 1;
    ASSERT_EQ(compactArrays(*ctx, 0), 0);
    EXPECT_EQ(slot.page.count(kKindBox2), 2);
    EXPECT_EQ(slot.page.count(kKindSeq), 1);
    const auto* g = slot.page.record<GroupRecord>(kKindGroup, slot.page.record<SeqEntry>(kKindSeq, 0)->index);
    EXPECT_EQ(g->memberIndexes[0], 0);  // B first
    EXPECT_EQ(g->memberIndexes[1], 1);
    EXPECT_EQ(slot.page.record<Box2Record>(kKindBox2, 0)->x, 20);
    EXPECT_EQ(slot.page.record<Box2Record>(kKindBox2, 1)->x, 0);

    // A valid record that no entry reaches: nothing changes and the user is told.
    FormBuilder c;
    c.addPage("P1");
    c.box(0, 0, 10, 10);
    c.box(20, 0, 10, 10);
    slot.page = c.page();
    slot.seqLength = 1;
    const auto before = recordsOf(slot.page);
    rpt::platform::MessageRecorder messages;
    EXPECT_EQ(compactArrays(*ctx, 0), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Array Error");
    EXPECT_EQ(messages.messages()[0].caption, "");
    EXPECT_EQ(recordsOf(slot.page), before);
    EXPECT_EQ(slot.page.count(kKindBox2), 2);

    // An entry pointing outside its array is refused the same way, never followed.
    slot.seqLength = 2;
    slot.page.record<SeqEntry>(kKindSeq, 1)->index = 99;
    EXPECT_EQ(compactArrays(*ctx, 0), -1);
}

TEST_F(PagesTest, EvictionListsThePagesFonts) {
    // Grid per-cell fonts: field 1 is the count n = 2, fields 20 and 30 the font numbers.
    std::vector<std::string> fields(31, "0");
    fields[1] = "2";
    fields[20] = "   5";
    fields[30] = "   7";
    std::string gridInfo;
    for (std::size_t i = 0; i < fields.size(); ++i) gridInfo += (i ? "\t" : "") + fields[i];
    FormBuilder b;
    b.addPage("P1");
    b.text(0, 0, 100, 100, "abc", 3);
    b.text(0, 200, 100, 100, "", 9);  // an empty text names no font
    b.grid(0, 400, 1000, 500, gridInfo, 1);
    b.dataField(0, 1000, 100, 100, "F1\t\t\t", 1, 3);
    b.addPage("P2");
    open(b.bytes());
    ctx->usedFonts = {7};
    at(kT0 + 1);
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    ASSERT_EQ(zevPageInsert(handle, 3), 0);  // needs a slot: page 1 is written out
    EXPECT_GT(ctx->pages[0].length, 0);
    EXPECT_EQ(ctx->usedFonts, (std::vector<i32>{7, 3, 5}));
}
