/*
 * Tests reading and writing of form files, from header and page table down to single records.
 * Current files come from FormBuilder, older ones are laid out byte by byte by oldFile and
 * oldBlock. A typical test passes the bytes to readFormInfo and hands the resulting info to
 * readPage, since a page can be found only through the page table and data start held there.
 * Malformed cases change chosen bytes of a good file and expect a particular error code.
 */
#include "model/formfile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "form_builder.h"
#include "model/pagecheck.h"

using namespace rpt::model;
using rpt::i16;
using rpt::i32;
using rpt::u8;

namespace {

// The smallest good file, which several tests damage at fixed offsets: header at 0, one page entry
// at 636 and the page block at 680. Those offsets hold only for one page and no fonts.
std::vector<u8> emptyPageForm() {
    FormBuilder b;
    b.addPage("p1");
    return b.bytes();
}

// A file of an older version, laid out by hand: header of the version's size, tables and pages
// whose blocks carry `counts` and the given records.
std::vector<u8> oldFile(int version, i32 checkWord, const std::vector<std::vector<u8>>& pages, int fonts = 0) {
    // The vector starts zeroed, so header fields not stored below read as 0.
    const int hsize = headerSizeForVersion(version);
    std::vector<u8> f(hsize);
    rpt::storeLE<i16>(f.data(), kFormMagic);
    rpt::storeLE<i16>(f.data() + 2, static_cast<i16>(version));
    std::memcpy(f.data() + 8, "OLDFORM", 7);
    // The shorter header has its run of counts 200 bytes earlier. Inside the run the order is the
    // same: pages, fonts at +4, colour flag at +16 and data start at +20.
    const int countsAt = hsize == kHeaderSizeOld ? 392 : 592;
    rpt::storeLE<i32>(f.data() + countsAt, static_cast<i32>(pages.size()));
    rpt::storeLE<i32>(f.data() + countsAt + 4, fonts);
    rpt::storeLE<i32>(f.data() + countsAt + 16, 1);  // colour flag
    // Page entries take 44 bytes and font entries 42, and page data follows both tables. A
    // 616-byte header with one page and no fonts gives 660.
    const i32 dataStart = hsize + 44 * static_cast<i32>(pages.size()) + 42 * fonts;
    rpt::storeLE<i32>(f.data() + countsAt + 20, dataStart);
    // A checkWord of 0 asks for the computed value, which must cover the same version and counts
    // as stored above. Any other value is written as it is.
    rpt::storeLE<i32>(f.data() + 4, checkWord ? checkWord
                                              : computeCheckWord(kFormMagic, static_cast<i16>(version),
                                                                 static_cast<i32>(pages.size()), fonts));
    i32 offset = 0;
    for (const auto& p : pages) {
        PageEntry e{};
        // Offsets count from the data start, not from the start of the file, so the first page has
        // 0.
        e.offset = offset;
        e.length = static_cast<i32>(p.size());
        offset += e.length;
        const auto* b = reinterpret_cast<const u8*>(&e);
        f.insert(f.end(), b, b + sizeof e);
    }
    // Font entries are left as zeros; they only take up their space between the page table and the
    // page data.
    f.resize(f.size() + 42 * fonts);
    for (const auto& p : pages) f.insert(f.end(), p.begin(), p.end());
    return f;
}

std::vector<u8> oldBlock(int version, const std::vector<std::pair<int, i32>>& counts, i32 paperWidth) {
    std::vector<u8> b(pageBlockSizeForVersion(version));
    // The block begins with one 32-bit record count per kind, indexed by kind, so the count of
    // kKindLine sits at byte 8.
    for (auto [kind, n] : counts) rpt::storeLE<i32>(b.data() + 4 * kind, n);
    const int countBytes = 4 * pageBlockCountsForVersion(version);
    // The settings follow the counts, so their place depends on how many kinds the version knows.
    // Section blocks get no paper width here.
    if (version != kVersionSection) rpt::storeLE<i32>(b.data() + countBytes + 8, paperWidth);  // setting 2
    return b;
}

}  // namespace

TEST(FormFile, OneEmptyPageIs1904Bytes) {
    auto f = emptyPageForm();
    // 636 header bytes, 44 for the page entry and 1224 for the page block; the data start checked
    // below is the sum of the first two.
    ASSERT_EQ(f.size(), 1904u);
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk);
    EXPECT_EQ(info.header.dataStart, 680);
    EXPECT_EQ(info.headerBytes, 636);
    ASSERT_EQ(info.pages.size(), 1u);
    EXPECT_EQ(info.pages[0].offset, 0);
    EXPECT_EQ(info.pages[0].length, 1224);
    PageData page;
    ASSERT_EQ(readPage(f, info, 0, page), kReadOk);
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(page.count(k), 0);
}

TEST(FormFile, SectionFormWithTwoSectionsAndOneFont) {
    FormBuilder b(kVersionSection);
    b.addFont("IPAGothic");
    b.addPage("head", 11906, 2000);
    b.addPage("body", 11906, 3000);
    auto f = b.bytes();
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk);
    EXPECT_EQ(info.headerBytes, 672);
    // 672 header bytes, two page entries of 44 and one font entry of 42.
    EXPECT_EQ(info.header.dataStart, 802);
    EXPECT_EQ(info.pages[0].offset, 0);
    // An empty section block is 88 bytes, so the second section starts right behind the first.
    EXPECT_EQ(info.pages[1].offset, 88);
    EXPECT_EQ(info.pages[1].length, 88);
    PageData page;
    ASSERT_EQ(readPage(f, info, 1, page), kReadOk);
    EXPECT_EQ(page.block.info.labelHeight, 3000);  // the section height
    EXPECT_EQ(findPageByKey(info, "body"), 1);
    EXPECT_EQ(findPageByKey(info, "none"), -1);
}

TEST(FormFile, EveryChangedCheckWordInputIsRefused) {
    const auto good = emptyPageForm();
    // magic, version and the page and font counts: one byte each
    for (std::size_t at : {0u, 1u, 2u, 592u, 593u, 596u, 4u}) {
        auto f = good;
        f[at] ^= 0x01;
        FormFileInfo info;
        EXPECT_NE(readFormInfo(f, info, Version100Policy::kAccept), kReadOk) << "byte " << at;
    }
}

TEST(FormFile, ErrorCodesOfMalformedHeaders) {
    FormFileInfo info;
    const auto good = emptyPageForm();
    EXPECT_EQ(readFormInfo(std::span(good).first(3), info, Version100Policy::kRefuse), kReadShortHeader);
    // One byte less than the 636-byte header, and below, one byte less than the 680 at which the
    // page table ends.
    EXPECT_EQ(readFormInfo(std::span(good).first(635), info, Version100Policy::kRefuse), kReadShortHeader);
    EXPECT_EQ(readFormInfo(std::span(good).first(679), info, Version100Policy::kRefuse), kReadShortPageTable);

    // From here on each case stores a check word that matches its damaged field. With a stale one,
    // the file could be refused for the check word instead of the field under test.
    auto badMagic = good;
    rpt::storeLE<i16>(badMagic.data(), 1234);
    rpt::storeLE<i32>(badMagic.data() + 4, computeCheckWord(1234, kVersionPage, 1, 0));
    EXPECT_EQ(readFormInfo(badMagic, info, Version100Policy::kRefuse), kReadBadMagic);

    auto badPages = good;
    rpt::storeLE<i32>(badPages.data() + 592, 10001);
    rpt::storeLE<i32>(badPages.data() + 4, computeCheckWord(kFormMagic, kVersionPage, 10001, 0));
    EXPECT_EQ(readFormInfo(badPages, info, Version100Policy::kRefuse), kReadBadPageCount);

    auto badFonts = good;
    rpt::storeLE<i32>(badFonts.data() + 596, -1);
    rpt::storeLE<i32>(badFonts.data() + 4, computeCheckWord(kFormMagic, kVersionPage, 1, -1));
    EXPECT_EQ(readFormInfo(badFonts, info, Version100Policy::kRefuse), kReadBadFontCount);

    auto fontsShort = good;
    rpt::storeLE<i32>(fontsShort.data() + 596, 40);  // 40 × 42 bytes more than the file holds
    rpt::storeLE<i32>(fontsShort.data() + 4, computeCheckWord(kFormMagic, kVersionPage, 1, 40));
    EXPECT_EQ(readFormInfo(fontsShort, info, Version100Policy::kRefuse), kReadShortFontTable);

    // The check word is right for 802, so the version number itself has to cause the refusal.
    auto badVersion = good;
    rpt::storeLE<i16>(badVersion.data() + 2, 802);
    rpt::storeLE<i32>(badVersion.data() + 4, computeCheckWord(kFormMagic, 802, 1, 0));
    EXPECT_EQ(readFormInfo(badVersion, info, Version100Policy::kRefuse), kReadBadVersion);
}

TEST(FormFile, MalformedPagesAreRefused) {
    FormBuilder b;
    b.addPage("p");
    b.text(0, 0, 100, 100, "abc");
    const auto good = b.bytes();
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(good, info, Version100Policy::kRefuse), kReadOk);
    PageData page;

    // Offsets are 680, where the page block starts, plus 4 times the kind. Kind 19 is the text
    // written above. Kind 12 has no record layout, so even one record of it is an error. The huge
    // count times the 12 bytes of a sequence entry does not fit in 32 bits, which catches a size
    // check done in that width.
    const struct { const char* what; std::size_t at; i32 value; } table[] = {
        {"count past the page", 680 + 4 * 19, 1000},
        {"negative count", 680 + 4 * 19, -1},
        {"records of kind 12", 680 + 4 * 12, 1},
        {"huge count", 680 + 4 * 0, 0x7FFFFFFF},
    };
    // The info read from the good file can be reused because these changes touch page bytes only.
    for (const auto& c : table) {
        auto f = good;
        rpt::storeLE<i32>(f.data() + c.at, c.value);
        EXPECT_EQ(readPage(f, info, 0, page), kReadBadPage) << c.what;
    }
    FormFileInfo shifted = info;
    shifted.pages[0].offset = 10;  // runs past the end of the file
    EXPECT_EQ(readPage(good, shifted, 0, page), kReadBadPage);
    // With the data start at 680 this points 20 bytes before the beginning of the file.
    shifted.pages[0].offset = -700;
    EXPECT_EQ(readPage(good, shifted, 0, page), kReadBadPage);
    // The file has a single page, so index 1 is already out of range.
    EXPECT_EQ(readPage(good, info, 1, page), kReadBadPage);
}

TEST(FormFile, OlderHeadersAreWidened) {
    // Each row pairs a version with its header size and the size of an empty page block; both
    // differ between versions and the reader must pick them by version.
    const struct { int version; int headerBytes; int blockBytes; } table[] = {
        {kVersion101, 416, 92}, {kVersion201, 616, 92}, {kVersion501, 616, 1184}, {kVersion701, 636, 1224},
    };
    for (auto [version, headerBytes, blockBytes] : table) {
        auto f = oldFile(version, 0, {oldBlock(version, {}, 12345)});
        FormFileInfo info;
        ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk) << version;
        EXPECT_EQ(info.headerBytes, headerBytes);
        EXPECT_EQ(info.header.pageCount, 1);
        EXPECT_EQ(info.header.colorFlag, 1);
        EXPECT_STREQ(info.header.formName, "OLDFORM");
        // Headers shorter than 636 bytes come out with print mode 1. The 701 header is full
        // length, and its zeroed bytes are taken as they are.
        EXPECT_EQ(info.header.printMode, headerBytes < 636 ? 1 : 0) << version;
        PageData page;
        ASSERT_EQ(readPage(f, info, 0, page), kReadOk) << version;
        EXPECT_EQ(info.pages[0].length, blockBytes);
        EXPECT_EQ(page.block.info.settings[kSetPaperWidth], 12345) << version;
    }
}

// Such a file carries 101 in its version field and is told apart by its check word. Its page block
// is followed by a trailer that ordinary 101 files lack.
TEST(FormFile, Version100FilesAreReadOnlyByTheDesignerRules) {
    auto block = oldBlock(kVersion101, {{kKindSeq, 1}, {kKindLine, 1}}, 500);
    SeqEntry seq{1, kKindLine, 0, 0, 0, 0};
    LineRecord line{};
    line.head.valid = 1;
    line.lineWidth = -2;
    // The filler is non-zero so that a reader failing to skip it would take 0xEE bytes for the
    // sequence entry.
    block.insert(block.end(), kVersion100BlockTrailer, 0xEE);  // skipped
    // Record arrays follow in order of kind, so the sequence entry (0) comes before the line (2).
    block.insert(block.end(), reinterpret_cast<u8*>(&seq), reinterpret_cast<u8*>(&seq) + sizeof seq);
    block.insert(block.end(), reinterpret_cast<u8*>(&line), reinterpret_cast<u8*>(&line) + sizeof line);
    auto f = oldFile(kVersion101, kVersion100CheckWord, {block});
    rpt::storeLE<i16>(f.data(), 7);  // neither magic nor check word is tested

    FormFileInfo info;
    // The same bytes are refused or accepted by policy alone, and the accepted file is reported as
    // version 100 despite the stored 101.
    EXPECT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadBadVersion);
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kAccept), kReadOk);
    EXPECT_EQ(info.fileVersion, kVersion100);
    PageData page;
    ASSERT_EQ(readPage(f, info, 0, page), kReadOk);
    ASSERT_EQ(page.count(kKindLine), 1);
    // Reading keeps the first-generation record unchanged; the negative width is turned into a pen
    // style only by convertFirstGeneration.
    EXPECT_EQ(page.record<LineRecord>(kKindLine, 0)->lineWidth, -2);
    EXPECT_TRUE(checkPageChains(page));
}

TEST(FormFile, A501BlockCoversKindsZeroToTen) {
    // The paper width of 1 is there to be noticed. After eleven counts it lies at byte 52, where a
    // reader expecting more counts would find one record of kind 13.
    auto block = oldBlock(kVersion501, {{kKindSeq, 0}}, 1);
    auto f = oldFile(kVersion501, 0, {block});
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk);
    PageData page;
    ASSERT_EQ(readPage(f, info, 0, page), kReadOk);
    for (int k = 11; k < kKindCount; ++k) EXPECT_EQ(page.count(k), 0);
}

TEST(FormFile, PageKeyOfExactly32Bytes) {
    FormBuilder b;
    // A key this long leaves no room for a terminator, so pageKey has to stop at the field's end
    // and the lookup must still match all 32 characters.
    const std::string key(32, 'K');
    b.addPage(key);
    auto f = b.bytes();
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk);
    EXPECT_EQ(pageKey(info.pages[0]), key);
    EXPECT_EQ(info.pages[0].zero, 0);
    EXPECT_EQ(findPageByKey(info, key.c_str()), 0);
}

TEST(FormFile, EveryKindSurvivesARoundTrip) {
    FormBuilder b;
    b.header().passwordDigest = passwordDigest("secret");
    setFixedText(b.header().formName, "請求書");
    b.addFont("IPAMincho");
    b.addFont("Liberation Sans");
    b.addPage("first");
    auto l = b.line(100, 100, 1000, 0);
    b.box(100, 200, 500, 300, 4);
    b.circle(100, 600, 300, 300);
    b.arc(500, 600, 300, 300, 2, {300, 0}, {0, 150});
    b.polygon({{0, 0}, {100, 0}, {100, 100}}, true);
    auto t = b.text(100, 1000, 2000, 300, "Invoice", 1);
    b.dataField(100, 1400, 2000, 300, "name\t@@@\t\t\t", 1, 0);
    // 60 bytes exceed the 56 of one grid record, and the 75 below exceed the 70 of one big record,
    // so continuation records take part in the round trip as well.
    b.grid(100, 2000, 4000, 1000, std::string(60, 'g'), 2);
    b.big(100, 3200, 3000, 800, kBigBarcode, std::string(75, '1'), 3, false);
    // The group needs the references returned for the line and the text, so it is added after
    // them.
    b.group({l, t});
    b.addPage("second");
    b.textUtf16(0, 0, 100, 100, u"日本語");
    const auto f = b.bytes();

    FormFileInfo info;
    ASSERT_EQ(readFormInfo(f, info, Version100Policy::kRefuse), kReadOk);
    EXPECT_EQ(info.header.passwordDigest, passwordDigest("secret"));
    ASSERT_EQ(info.fonts.size(), 2u);
    EXPECT_STREQ(info.fonts[1].faceName, "Liberation Sans");
    // Pages are stored without gaps, so the second starts where the first ends.
    EXPECT_EQ(info.pages[1].offset, info.pages[0].length);
    for (int i = 0; i < 2; ++i) {
        PageData page;
        ASSERT_EQ(readPage(f, info, i, page), kReadOk);
        const PageData& built = b.form().pages[i];
        // Counts are compared first, then the raw bytes of each array, so a changed padding or
        // unused byte also fails the test.
        for (int k = 0; k < kKindCount; ++k) {
            ASSERT_EQ(page.count(k), built.count(k)) << "page " << i << " kind " << k;
            EXPECT_EQ(page.records[k], built.records[k]) << "page " << i << " kind " << k;
        }
        EXPECT_TRUE(checkPageChains(page));
        // Writing what was read gives the same page bytes.
        EXPECT_EQ(serializePage(page, kVersionPage), serializePage(built, kVersionPage));
    }
}

TEST(FormFile, WriterRefusesFormsItCannotRepresent) {
    // A form without pages cannot be written; the writer reports failure by returning no bytes at
    // all.
    FormToWrite none;
    EXPECT_TRUE(writeFormFile(none).empty());
    FormBuilder b;
    b.addPage("p");
    b.line(0, 0, 1, 1);
    FormToWrite broken = b.form();
    broken.pages[0].block.counts[kKindLine2] = 2;  // arrays no longer match the counts
    EXPECT_TRUE(writeFormFile(broken).empty());
}

TEST(PasswordDigest, EmptyIsZeroAndOneByteChangesIt) {
    EXPECT_EQ(passwordDigest(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(passwordDigest(""), 0);
    EXPECT_NE(passwordDigest("abcd"), passwordDigest("abce"));
    // Same bytes in another order: a digest that merely summed them would fail here.
    EXPECT_NE(passwordDigest("ab"), passwordDigest("ba"));
    EXPECT_NE(passwordDigest("abcd"), 0);
}
