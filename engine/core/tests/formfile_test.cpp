// Reading a form into a context, saving it, and compaction through the export.
#include <sys/stat.h>

#include <dlfcn.h>

#include <cstring>

#include "engine/formfile_io.h"
#include "engine/page_store.h"
#include "engine/pages.h"
#include "engine/zev_formfile.h"
#include "form_builder.h"
#include "formfile_fixture.h"
#include "model/pagecheck.h"
#include "tool_check.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;

namespace {

// A grid info string of one cell font whose font field is `font`: 56 bytes, one record, when the
// field has one character, so that a four-character field needs a second record.
std::string gridInfo(const std::string& font) {
    // With a one-character font the words hold 26 + 1 + 13 + 1 = 41 characters, and 15 TABs bring
    // the string to 56; a font of "   1" makes it 59.
    std::vector<std::string> f(16, "x");
    f[0] = "G" + std::string(25, 'p');
    f[1] = "1";
    f[15] = font;
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "\t" : "") + f[i];
    return s;
}

// Page "A" with a box and a text in font 0, page "B" with a text in font 2 and two grids whose
// per-cell font field (field 15 of a one-font string) names font 2 and font 1.
FormBuilder threeFontForm() {
    FormBuilder b;
    b.addFont("Alpha");
    b.addFont("Beta");
    b.addFont("Gamma");
    b.addPage("A");
    b.box(100, 100, 500, 300);
    b.text(100, 600, 2000, 300, "first page", 0);
    b.addPage("B");
    b.text(100, 100, 2000, 300, "second page", 2);
    // This grid starts with one record and the next with two, so the grids sit at indexes 0 and 1.
    // Widening this cell font to four characters adds a record here and pushes the next grid to
    // index 2.
    b.grid(100, 500, 3000, 1000, gridInfo("2"), 1);
    b.grid(100, 2000, 3000, 1000, gridInfo("   1"), 2);
    b.text(100, 3500, 2000, 300, "after the grids", 1);
    return b;
}

}  // namespace


namespace {

// Returns the raw bytes of one page, `index` counting from zero. Page offsets are relative to the
// header's dataStart, so both ends of the slice add it. An index outside the page table makes at()
// throw.
std::vector<u8> pageBytesOf(const std::vector<u8>& file, int index) {
    FormFileInfo info;
    EXPECT_EQ(readFormInfo(file, info, Version100Policy::kRefuse), kReadOk);
    const PageEntry& e = info.pages.at(index);
    return {file.begin() + info.header.dataStart + e.offset, file.begin() + info.header.dataStart + e.offset + e.length};
}

// Parses one page, counted from zero, and also checks its record chains, so a test that reads a
// saved page through here covers the chain structure without asking for it.
PageData parsedPage(const std::vector<u8>& file, int index) {
    FormFileInfo info;
    EXPECT_EQ(readFormInfo(file, info, Version100Policy::kRefuse), kReadOk);
    PageData page;
    EXPECT_EQ(readPage(file, info, index, page), kReadOk);
    EXPECT_TRUE(checkPageChains(page));
    return page;
}

// The face is copied without a length check, so it must fit faceName together with its terminating
// zero.
FontEntry font(i16 number, const char* face) {
    FontEntry e{};
    e.number = number;
    std::strcpy(e.faceName, face);
    e.nameLength = static_cast<i16>(std::strlen(face));
    e.trueType = 1;
    return e;
}

// `index` is the first record of the grid's chain; the definition is joined from the chain before
// it is split. A definition with fewer than 16 words makes at() throw.
std::string gridCellFont(const PageData& page, i32 index) {
    return splitTabs(gridChainText(page, index)).at(15);
}

}  // namespace

// The context already lists the form's three fonts under the form's own numbers. The read
// therefore appends none and returns 0, and no page needs renumbering, which is what lets the work
// copy be compared with the source byte for byte.
TEST_F(FormFileTest, ReadCopiesTheFileToTheWorkCopyAndLoadsPageOne) {
    FormBuilder b = threeFontForm();
    b.header().printMode = 1;
    const auto bytes = b.bytes();
    const std::string src = file("form.tfm", bytes);
    ctx->fonts = {font(0, "Alpha"), font(1, "Beta"), font(2, "Gamma")};
    // Starts at 7 so that the 0 expected below can only have been written by the call.
    std::int32_t readOnly = 7;

    ASSERT_EQ(zevFormFileRead(handle, src.c_str(), &readOnly), 0);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(readBytes(ctx->workFilePath), bytes);
    EXPECT_EQ(ctx->formPath, src);
    EXPECT_EQ(ctx->fastPrint, 1);
    ASSERT_EQ(ctx->pages.size(), 2u);
    EXPECT_EQ(ctx->pages[0].length, 0);  // resident in slot 0
    EXPECT_EQ(ctx->pages[0].offset, 0);
    EXPECT_EQ(pageKey(ctx->pages[0]), "A");
    // A page that is not resident keeps its stored length, unlike page 1 above, whose entry is
    // zeroed while slot 0 holds it.
    EXPECT_EQ(ctx->pages[1].length, static_cast<i32>(pageBytesOf(bytes, 1).size()));
    EXPECT_EQ(serializePage(ctx->slots[0].page, kVersionPage), pageBytesOf(bytes, 0));
    // The box and the text of page "A".
    EXPECT_EQ(ctx->slots[0].seqLength, 2);
    EXPECT_TRUE(ctx->slots[0].inUse);
    EXPECT_FALSE(ctx->slots[1].inUse);
    EXPECT_EQ(ctx->usedFonts, (std::vector<i32>{0, 1, 2}));
    // Page 2 comes from the work copy on demand.
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    // Slot 1 was free until the page change filled it; serializing it must give back the bytes of
    // the source page.
    EXPECT_EQ(serializePage(ctx->slots[1].page, kVersionPage), pageBytesOf(bytes, 1));
}

// The result is only required to be non-negative, since the three fonts are unknown to this
// context and their number is returned.
TEST_F(FormFileTest, ReadOnlyFileIsReportedAndItsWorkCopyIsWritable) {
    const std::string src = file("ro.tfm", threeFontForm().bytes());
    ASSERT_EQ(::chmod(src.c_str(), 0444), 0);
    std::int32_t readOnly = 0;
    ASSERT_GE(zevFormFileRead(handle, src.c_str(), &readOnly), 0);
    EXPECT_EQ(readOnly, 1);
    struct stat st{};
    ASSERT_EQ(::stat(ctx->workFilePath.c_str(), &st), 0);
    // The source has no write bit at all, so a work copy that inherited its mode would fail here,
    // and later page writes into it could not be relied on.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

// Fonts are matched by face, not by number: the form's font 1 is Beta, while the table's 1 is
// "Other". Beta therefore goes to the end as 2 and Gamma as 3, and the existing entries stay where
// they are.
TEST_F(FormFileTest, FontsMissingFromTheTableAreAppendedByPosition) {
    const std::string src = file("f.tfm", threeFontForm().bytes());
    ctx->fonts = {font(0, "Alpha"), font(1, "Other")};
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, src.c_str(), &ro), 2);  // Beta and Gamma
    ASSERT_EQ(ctx->fonts.size(), 4u);
    EXPECT_STREQ(ctx->fonts[2].faceName, "Beta");
    EXPECT_EQ(ctx->fonts[2].number, 2);
    EXPECT_STREQ(ctx->fonts[3].faceName, "Gamma");
    EXPECT_EQ(ctx->fonts[3].number, 3);
    // The used list follows the form's font order, translated to table numbers: 0 stays 0, 1
    // becomes 2, 2 becomes 3.
    EXPECT_EQ(ctx->usedFonts, (std::vector<i32>{0, 2, 3}));
}

// The form's numbers 0, 1, 2 map to 3, 1, 0. Since 0 is both an old and a new number, each
// reference has to be translated exactly once; a second pass would turn Gamma's new 0 into 3.
TEST_F(FormFileTest, RenumberedFontsReachEveryPageAndGridCellOfTheWorkCopy) {
    const std::string src = file("f.tfm", threeFontForm().bytes());
    // Alpha is new (appended as 3), Beta keeps 1, Gamma is known as 0.
    ctx->fonts = {font(0, "Gamma"), font(1, "Beta"), font(2, "Delta")};
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, src.c_str(), &ro), 1);
    EXPECT_EQ(ctx->usedFonts, (std::vector<i32>{3, 1, 0}));

    const PageData& p1 = ctx->slots[0].page;
    // Page 1 is resident, so its new number is checked in the slot, while page 2 has to be read
    // from the work copy.
    EXPECT_EQ(p1.record<Text2Record>(kKindText2, 0)->fontNumber, 3);

    // Page 2 was rewritten in the work copy: its first grid's one-character field became four
    // characters and took a second record, and the objects after it moved along.
    auto p2 = readPageFromWorkFile(*ctx, ctx->pages[1]);
    ASSERT_TRUE(p2);
    ASSERT_TRUE(checkPageChains(*p2));
    // One more than in the source, where the first grid had a single record.
    EXPECT_EQ(p2->count(kKindGrid), 4);  // 2 + 2 records
    const auto* seq = p2->record<SeqEntry>(kKindSeq, 0);
    ASSERT_EQ(p2->count(kKindSeq), 4);
    // This text used Gamma, 2 in the form and 0 in the table.
    EXPECT_EQ(p2->record<Text2Record>(kKindText2, seq[0].index)->fontNumber, 0);
    EXPECT_EQ(seq[1].kind, kKindGrid);
    // A rewritten cell font is right-aligned in four characters.
    EXPECT_EQ(gridCellFont(*p2, seq[1].index), "   0");
    EXPECT_EQ(seq[2].kind, kKindGrid);
    // The second grid was at index 1 before the first one grew, so its sequence entry had to be
    // adjusted as well.
    EXPECT_EQ(seq[2].index, 2);
    EXPECT_EQ(gridCellFont(*p2, seq[2].index), "   1");  // already right: untouched
    EXPECT_EQ(p2->record<Text2Record>(kKindText2, seq[3].index)->fontNumber, 1);
    // The page no longer fit its place and went after everything else.
    EXPECT_EQ(ctx->pages[1].offset, static_cast<i32>(std::filesystem::file_size(src)) - ctx->header.dataStart);

    // The whole form saves and reads back with the new numbers.
    ASSERT_EQ(zevFormFileWrite(handle, path("out.tfm").c_str()), 0);
    // Page 2 was never made current here, so the save takes it from the rewritten work copy and
    // not from the source file.
    const auto saved = readBytes(path("out.tfm"));
    EXPECT_EQ(gridCellFont(parsedPage(saved, 1), 0), "   0");
}

// Each kind of damage has its own result code, and after each one the open form must look as it
// did before the call: work copy, page table, edits and current page.
TEST_F(FormFileTest, RefusedFileLeavesTheOpenFormAndItsWorkCopyIntact) {
    const std::string good = file("good.tfm", threeFontForm().bytes());
    std::int32_t ro = 0;
    // Three, because the context starts without fonts and all of the form's are appended.
    ASSERT_EQ(zevFormFileRead(handle, good.c_str(), &ro), 3);
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    ctx->pages[0].key[0] = 'Z';  // a change of the open form that a refused read must not undo
    const auto workBefore = readBytes(ctx->workFilePath);
    const auto pagesBefore = ctx->pages;

    FormBuilder one;
    one.addPage("P");
    one.box(0, 0, 100, 100);
    const auto valid = one.bytes();
    // Overwrites bytes of the valid form at offset `at`; the patch must lie inside it. With
    // `recheck` the check word at offset 4 is recomputed from the patched header, so that the
    // reader gets past that test and reaches the one the case is about.
    auto patched = [&](std::size_t at, std::vector<u8> bytes, bool recheck) {
        auto f = valid;
        std::memcpy(f.data() + at, bytes.data(), bytes.size());
        if (recheck) storeLE<i32>(f.data() + 4, computeCheckWord(*reinterpret_cast<FormHeader*>(f.data())));
        return f;
    };
    // Header fields are little-endian.
    auto le32 = [](i32 v) { std::vector<u8> b(4); storeLE<i32>(b.data(), v); return b; };
    const auto truncated = [&](std::size_t n) { return std::vector<u8>(valid.begin(), valid.begin() + n); };
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        int code;
    };
    // The sizes follow from a 636-byte header and 44 bytes per page entry. 600 bytes cut the
    // header itself, 636 + 20 cut the only page entry, and 636 + 44 + 100 leave 100 bytes for
    // three announced fonts. The last case drops one byte, so the page runs past the end of the
    // file.
    const Case cases[] = {
        {"short header", truncated(600), -2},
        {"wrong check word", patched(4, le32(12345), false), -4},
        {"unknown version", patched(2, {0x2D, 0x01}, true), -4},  // 301
        {"wrong magic", patched(0, {1, 2}, true), -13},
        {"no pages", patched(592, le32(0), true), -5},
        {"too many fonts", patched(596, le32(10001), true), -6},
        {"short page table", truncated(636 + 20), -8},
        {"short font table", [&] { auto f = patched(596, le32(3), true); f.resize(636 + 44 + 100); return f; }(), -10},
        {"page 1 outside the file", truncated(valid.size() - 1), -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = file("bad.tfm", c.bytes);
        // A refused read still resets the flag to 0, so a caller does not keep the value of an
        // earlier form.
        ro = 5;
        EXPECT_EQ(zevFormFileRead(handle, bad.c_str(), &ro), c.code);
        EXPECT_EQ(ro, 0);
        EXPECT_EQ(readBytes(ctx->workFilePath), workBefore);
        EXPECT_EQ(ctx->pages.size(), pagesBefore.size());
        // Reloading page 1 or the page table from the work copy would have lost this edit.
        EXPECT_EQ(ctx->pages[0].key[0], 'Z');
        EXPECT_EQ(ctx->currentPage, 2);
        // No half-finished work copy may stay behind under this name.
        EXPECT_FALSE(std::filesystem::exists(ctx->workFilePath + ".new"));
    }
    // A source that does not exist gives the same code as a page outside the file.
    EXPECT_EQ(zevFormFileRead(handle, path("missing.tfm").c_str(), &ro), -12);
    // Without a work path even a valid form is refused, again with -12.
    ctx->workFilePath.clear();
    EXPECT_EQ(zevFormFileRead(handle, good.c_str(), &ro), -12);
}

// With the form's own font table in the context no number changes, so any difference between the
// saved file and the source would come from the save itself.
TEST_F(FormFileTest, SaveCopiesUnvisitedPagesUnchangedAndReadsBackIdentically) {
    const FormBuilder b = threeFontForm();
    const auto bytes = b.bytes();
    const std::string src = file("form.tfm", bytes);
    ctx->fonts = b.form().fonts;
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, src.c_str(), &ro), 0);
    const auto pagesBefore = ctx->pages;
    const i32 dataStartBefore = ctx->header.dataStart;

    const std::string out = path("saved.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, out.c_str()), 0);
    const auto saved = readBytes(out);
    EXPECT_EQ(saved, bytes);  // nothing changed: the same file
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(saved, info, Version100Policy::kRefuse), kReadOk);
    // Page data is packed: page 1 starts at offset 0 and page 2 directly after it.
    EXPECT_EQ(info.pages[1].offset, info.pages[0].length);
    EXPECT_EQ(pageBytesOf(saved, 1), pageBytesOf(bytes, 1));
    EXPECT_EQ(ctx->formPath, out);
    // The context keeps its page table and work copy.
    EXPECT_EQ(std::memcmp(ctx->pages.data(), pagesBefore.data(), pagesBefore.size() * sizeof(PageEntry)), 0);
    // The saved file has its own layout. The context must keep the offsets that belong to its work
    // copy, or later page loads would read from the wrong place.
    EXPECT_EQ(ctx->header.dataStart, dataStartBefore);

    // A second context reads the saved file and saves it byte for byte the same.
    const std::int32_t other = newContext();
    // Same table, same numbers; otherwise this read would renumber the pages and the bytes would
    // differ.
    findContext(other)->fonts = ctx->fonts;
    ASSERT_EQ(zevFormFileRead(other, out.c_str(), &ro), 0);
    // Makes page 2 resident, so this save builds it from memory, whereas the first save copied it
    // from the work copy. Both ways have to give the same bytes.
    ASSERT_EQ(zevPageChange(other, 2), 0);
    ASSERT_EQ(zevFormFileWrite(other, path("again.tfm").c_str()), 0);
    EXPECT_EQ(readBytes(path("again.tfm")), saved);
}

// Version 701 is raised to 801 on saving, while a 901 form keeps its version and its larger
// header.
TEST_F(FormFileTest, SaveWritesVersion801For701AndKeeps901) {
    FormBuilder b;
    b.addPage("P");
    b.box(0, 0, 100, 100);
    auto v701 = b.bytes();
    storeLE<i16>(v701.data() + 2, 701);
    // The check word depends on the version, so it is recomputed for 701 with one page and no
    // fonts; the old word would make the read fail.
    storeLE<i32>(v701.data() + 4, computeCheckWord(kFormMagic, 701, 1, 0));
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, file("v701.tfm", v701).c_str(), &ro), 0);
    ASSERT_EQ(zevFormFileWrite(handle, path("out801.tfm").c_str()), 0);
    const auto s801 = readBytes(path("out801.tfm"));
    EXPECT_EQ(loadLE<i16>(s801.data() + 2), 801);
    EXPECT_EQ(zevGetVersion(handle), 801);
    // Offset 612 holds dataStart: the 636-byte header and one 44-byte page entry, 680 in all, as
    // there are no fonts.
    EXPECT_EQ(loadLE<i32>(s801.data() + 612), 636 + 44);

    FormBuilder s(kVersionSection);
    s.addPage("S1", 11906, 3000);
    s.box(0, 0, 100, 100);
    s.addPage("S2", 11906, 2000);
    // A setting other than the default, which the byte comparison below then covers too.
    s.header().pageSettings[kSetDrawMarginX] = 77;
    const auto v901 = s.bytes();
    ASSERT_EQ(zevFormFileRead(handle, file("v901.tfm", v901).c_str(), &ro), 0);
    ASSERT_EQ(zevFormFileWrite(handle, path("out901.tfm").c_str()), 0);
    const auto s901 = readBytes(path("out901.tfm"));
    EXPECT_EQ(s901, v901);
    // This header takes 672 bytes, so with two page entries the data starts at 760.
    EXPECT_EQ(loadLE<i32>(s901.data() + 612), 672 + 2 * 44);
}

// The saved table takes the used list first, in its order, and then adds fonts that pages refer to
// but the list lacks.
TEST_F(FormFileTest, SavedFontTableFollowsTheUsedListAndLeavesOutUnknownNumbers) {
    FormBuilder b;
    b.addPage("P");
    // The form has no font table of its own, so the text's font 1 is not translated and refers to
    // the context's Beta.
    b.text(0, 0, 1000, 300, "t", 1);
    std::int32_t ro = 0;
    ctx->fonts = {font(0, "Alpha"), font(1, "Beta"), font(2, "Gamma")};
    ASSERT_EQ(zevFormFileRead(handle, file("f.tfm", b.bytes()).c_str(), &ro), 0);
    // Fonts of objects deleted since the read stay listed; 9 has no entry and is not written.
    ctx->usedFonts = {2, 9, 0};
    ASSERT_EQ(zevFormFileWrite(handle, path("out.tfm").c_str()), 0);
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(readBytes(path("out.tfm")), info, Version100Policy::kRefuse), kReadOk);
    ASSERT_EQ(info.fonts.size(), 3u);  // 2, 0 and the page's own font 1
    EXPECT_STREQ(info.fonts[0].faceName, "Gamma");
    EXPECT_STREQ(info.fonts[1].faceName, "Alpha");
    EXPECT_STREQ(info.fonts[2].faceName, "Beta");
    // The header in the context is updated by the save; the skipped 9 is not counted.
    EXPECT_EQ(ctx->header.fontCount, 3);
}

// A grid naming a font the table does not hold (one damaged word of its definition) must not
// make a save invent an empty entry: read back, the texts of font 0 would land on that face.
TEST_F(FormFileTest, GridWithAnUnknownFontKeepsEveryFaceAcrossSaves) {
    // Font 7 is named once in a cell of the definition and once as the grid's own font, because
    // the save has to look in both places.
    for (const bool cellFont : {false, true}) {
        SCOPED_TRACE(cellFont ? "per-cell font" : "grid font");
        FormBuilder b;
        b.addFont("Alpha");
        b.addPage("P");
        b.text(100, 100, 2000, 300, "text", 0);
        if (cellFont) b.grid(100, 500, 3000, 1000, gridInfo("7"), 1);
        else b.grid(100, 500, 3000, 1000, gridInfo("0"), 1, 7);
        b.text(100, 2000, 2000, 300, "after", 0);
        std::string src = file("f.tfm", b.bytes());
        ctx->fonts.clear();
        std::int32_t ro = 0;
        for (int save = 0; save < 3; ++save) {
            // Only the first read finds an empty context table and appends Alpha. Later rounds
            // find it there and return 0; another value would mean that the saved table had gained
            // an entry.
            ASSERT_EQ(zevFormFileRead(handle, src.c_str(), &ro), save == 0 ? 1 : 0) << "save " << save;
            ASSERT_EQ(zevFormFileWrite(handle, path("out.tfm").c_str()), 0);
            FormFileInfo info;
            ASSERT_EQ(readFormInfo(readBytes(path("out.tfm")), info, Version100Policy::kRefuse), kReadOk);
            ASSERT_EQ(info.fonts.size(), 1u) << "save " << save;
            EXPECT_STREQ(info.fonts[0].faceName, "Alpha");
            const PageData page = parsedPage(readBytes(path("out.tfm")), 0);
            for (i32 i = 0; i < page.count(kKindText2); ++i) {
                const auto* t = page.record<Text2Record>(kKindText2, i);
                // Skips records that are not valid or have no text length, so only records that
                // start a text are compared.
                if (t->head.valid == 1 && t->textLength > 0) {
                    EXPECT_EQ(t->fontNumber, info.fonts[0].number);
                }
            }
            // The next round reads a copy, because its save overwrites out.tfm.
            src = file("again.tfm", readBytes(path("out.tfm")));
        }
    }
}

// The edits are made directly in the slot's records, as the editor's calls would leave them, so
// the save has to compact the page and still carry over each attribute.
TEST_F(FormFileTest, SaveKeepsEveryObjectAttributeAndLeavesTheClipboardAlone) {
    std::string clipboard = "user's text";
    // Both clipboard services work on a local string, so a save that passed objects through the
    // clipboard would change it and fail the check below.
    rpt::platform::services().setClipboardText = [&](std::string_view t) { clipboard = t; return true; };
    rpt::platform::services().clipboardText = [&] { return std::optional<std::string>(clipboard); };

    FormBuilder b;
    b.addFont("Alpha");
    b.addPage("P");
    b.box(0, 0, 100, 100);
    b.box(200, 0, 100, 100);
    const auto a = b.line(0, 500, 1000, 0);
    const auto t = b.text(0, 800, 1000, 300, "locked", 0);
    // The group stands for the line and the text in the sequence, which leaves three entries: box,
    // box, group.
    b.group({a, t});
    b.addPage("Empty");
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, file("f.tfm", b.bytes()).c_str(), &ro), 1);

    // Edit page 1: delete the first box, lock and shade the second, select the text.
    PageData& p = ctx->slots[0].page;
    auto* seq = p.record<SeqEntry>(kKindSeq, 0);
    // Deleting takes three steps that must agree: the record is marked invalid, the two remaining
    // entries move down over the first, and the stale last entry and the sequence length are
    // corrected.
    p.record<Box2Record>(kKindBox2, 0)->head.valid = 0;
    std::memmove(seq, seq + 1, 2 * sizeof(SeqEntry));
    seq[2].valid = 0;
    ctx->slots[0].seqLength = 2;
    auto* box = p.record<Box2Record>(kKindBox2, 1);
    box->mark.locked = 1;
    box->ext.shadowOn = 1;
    box->ext.gradientColor1 = 0x123456;
    p.record<Text2Record>(kKindText2, 0)->head.selected = 1;
    p.record<Text2Record>(kKindText2, 0)->mark.locked = 1;
    // Matches the one text marked as selected above.
    ctx->selection.count = 1;
    ASSERT_EQ(zevPageChange(handle, 2), 0);  // the empty page is resident too

    ASSERT_EQ(zevFormFileWrite(handle, path("out.tfm").c_str()), 0);
    EXPECT_EQ(clipboard, "user's text");
    // Saving ends the selection in the context as well as in the file.
    EXPECT_EQ(ctx->selection.count, 0);
    const auto saved = readBytes(path("out.tfm"));
    const PageData s = parsedPage(saved, 0);
    ASSERT_EQ(s.count(kKindSeq), 2);
    // The deleted box is gone from the file, so the second box moves from index 1 to 0; its x of
    // 200 shows that the right one was kept.
    ASSERT_EQ(s.count(kKindBox2), 1);
    const auto* kept = s.record<Box2Record>(kKindBox2, 0);
    EXPECT_EQ(kept->x, 200);
    EXPECT_EQ(kept->mark.locked, 1);
    EXPECT_EQ(kept->ext.shadowOn, 1);
    EXPECT_EQ(kept->ext.gradientColor1, 0x123456);
    EXPECT_EQ(s.record<SeqEntry>(kKindSeq, 0)->kind, kKindBox2);
    EXPECT_EQ(s.record<SeqEntry>(kKindSeq, 1)->kind, kKindGroup);
    const auto* text = s.record<Text2Record>(kKindText2, 0);
    EXPECT_EQ(text->mark.locked, 1);
    // Selection is not stored, while the lock and the group membership are.
    EXPECT_EQ(text->head.selected, 0);
    EXPECT_EQ(text->head.groupMember, 1);
    const PageData empty = parsedPage(saved, 1);
    // An empty page must stay empty in each kind of record, the sequence included.
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(empty.count(k), 0) << k;
}

// The save goes through a temporary file, so the destination must keep its old bytes whether the
// save fails before writing, during it or for lack of a temporary path.
TEST_F(FormFileTest, FailedSavesLeaveTheDestinationUntouched) {
    const std::string src = file("f.tfm", threeFontForm().bytes());
    std::int32_t ro = 0;
    ASSERT_GE(zevFormFileRead(handle, src.c_str(), &ro), 0);
    const std::vector<u8> old = {'o', 'l', 'd'};
    const std::string dest = file("dest.tfm", old);

    ASSERT_EQ(::chmod(dest.c_str(), 0444), 0);
    EXPECT_EQ(zevFormFileWrite(handle, dest.c_str()), -14);
    EXPECT_EQ(readBytes(dest), old);
    // Writable again, so that the failures below do not stem from the file mode.
    ASSERT_EQ(::chmod(dest.c_str(), 0644), 0);

    // A write into the temporary file that fails part way.
    int writes = 0;
    rpt::platform::services().writeAt = [&](const std::string& p, std::uint64_t off, std::span<const u8> b) {
        // The first three writes go through and the fourth and later ones fail, which leaves a
        // partly written temporary file.
        return ++writes < 4 && rpt::platform::writeAtPosix(p, off, b);
    };
    EXPECT_LT(zevFormFileWrite(handle, dest.c_str()), 0);
    EXPECT_EQ(readBytes(dest), old);
    // Real writes return, so the last failure is due to the empty temporary path alone.
    rpt::platform::resetServices();

    ctx->tempFilePath.clear();
    EXPECT_EQ(zevFormFileWrite(handle, dest.c_str()), -1);
    EXPECT_EQ(readBytes(dest), old);
}

// First a page whose records and sequence agree is compacted, then one where they disagree is
// refused as a whole.
TEST_F(FormFileTest, GabageCollectionCompactsTheCurrentPageOrReportsArrayError) {
    FormBuilder b;
    b.addPage("P");
    b.box(0, 0, 100, 100);
    b.box(200, 0, 100, 100);
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, file("f.tfm", b.bytes()).c_str(), &ro), 0);
    PageData& p = ctx->slots[0].page;
    p.record<Box2Record>(kKindBox2, 0)->head.valid = 0;
    *p.record<SeqEntry>(kKindSeq, 0) = *p.record<SeqEntry>(kKindSeq, 1);
    // The second entry was copied to the first place, so its old place must be invalid and the
    // length must drop to 1.
    p.record<SeqEntry>(kKindSeq, 1)->valid = 0;
    ctx->slots[0].seqLength = 1;
    ASSERT_EQ(GabageCollection(handle), 0);
    ASSERT_EQ(ctx->slots[0].page.count(kKindBox2), 1);
    EXPECT_EQ(ctx->slots[0].page.record<Box2Record>(kKindBox2, 0)->x, 200);
    // The entry pointed to box 1 and has to follow the record to its new index 0.
    EXPECT_EQ(ctx->slots[0].page.record<SeqEntry>(kKindSeq, 0)->index, 0);

    // A valid record that no sequence entry reaches: nothing changes.
    ctx->slots[0].seqLength = 0;
    // A copy of all records, so that even a partial compaction before the error would show.
    const auto before = ctx->slots[0].page.records;
    // Has to exist before the call, or the message would not be recorded.
    rpt::platform::MessageRecorder messages;
    EXPECT_EQ(GabageCollection(handle), -1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Array Error");
    EXPECT_EQ(messages.messages()[0].caption, "");
    EXPECT_EQ(ctx->slots[0].page.records, before);
    // An unknown handle fails too.
    EXPECT_EQ(GabageCollection(0), -1);
}

// Prints pages "A" and "B" of a form file through the runtime library into `pdf`.
void printForm(const std::string& form, const std::string& pdf, const std::string& errors) {
    // The library's symbols stay local to this handle and are looked up by name. A fatal assertion
    // leaves only this function, so the calling test goes on and must notice a missing PDF itself.
    void* lib = ::dlopen(RPT_RPTC_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    auto sym = [&](const char* name) { return ::dlsym(lib, name); };
    // dlsym returns untyped addresses: these signatures must match the library's exactly, as
    // nothing checks them.
    auto create = reinterpret_cast<int (*)(int, int, const char*, const char*)>(sym("tbCreate"));
    auto setForm = reinterpret_cast<int (*)(int, const char*, int, const char*, int, int, int)>(sym("tbSetForm"));
    auto startDoc = reinterpret_cast<int (*)(int, const char*)>(sym("tbStartDoc"));
    auto draw = reinterpret_cast<int (*)(int, int)>(sym("tbDrawForm"));
    auto endPage = reinterpret_cast<int (*)(int)>(sym("tbEndPage"));
    auto endDoc = reinterpret_cast<int (*)(int)>(sym("tbEndDoc"));
    auto close = reinterpret_cast<int (*)(int)>(sym("tbClose"));
    ASSERT_TRUE(create && setForm && startDoc && draw && endPage && endDoc && close);
    const int job = create(9, 0, pdf.c_str(), errors.c_str());
    ASSERT_GT(job, 0);
    // The form is set before the document starts, and again for page "B" between ending one page
    // and drawing the next.
    ASSERT_EQ(setForm(job, form.c_str(), 0, "A", 100, 0, 0), 0);
    ASSERT_EQ(startDoc(job, "saved"), 0);
    EXPECT_EQ(draw(job, 1), -124);  // no font configuration: the text is left out and reported
    ASSERT_EQ(endPage(job), 0);
    ASSERT_EQ(setForm(job, form.c_str(), 0, "B", 100, 0, 0), 0);
    // Page "B" has only a circle and a line, so no font is needed and drawing succeeds.
    EXPECT_EQ(draw(job, 1), 0);
    ASSERT_EQ(endPage(job), 0);
    ASSERT_EQ(endDoc(job), 0);
    ASSERT_EQ(close(job), 0);
    ::dlclose(lib);
}

// The runtime loads the file the engine saved and prints it as it prints the form that was read.
TEST_F(FormFileTest, RuntimePrintsTheSavedFormLikeTheOriginal) {
    FormBuilder b;
    b.addFont("Arial", true, 0, 0x22);
    b.addPage("A");
    b.box(1440, 1440, 2880, 1440);
    b.text(1440, 3600, 5000, 400, "Saved by the engine", 0, 120);
    b.addPage("B");
    b.circle(1440, 1440, 2880, 2880);
    b.line(1440, 6000, 4000, 0);
    const std::string original = file("f.tfm", b.bytes());
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, original.c_str(), &ro), 1);
    // Edit page 1 so that the save rebuilds it: the box moves.
    ctx->slots[0].page.record<Box2Record>(kKindBox2, 0)->x = 7200;
    // The expected file is built without the engine: the form builder writes the same form with
    // the same box moved, so any difference in print comes from the engine's reading and saving.
    const std::string saved = path("saved.tfm");
    ASSERT_EQ(zevFormFileWrite(handle, saved.c_str()), 0);
    auto edited = b;
    // form() gives read-only access; the cast is used on the local copy `edited`, which is not
    // itself const.
    const_cast<FormToWrite&>(edited.form()).pages[0].record<Box2Record>(kKindBox2, 0)->x = 7200;
    const std::string expected = file("expected.tfm", edited.bytes());

    printForm(saved, path("saved.pdf"), path("err1.txt"));
    printForm(expected, path("expected.pdf"), path("err2.txt"));
    EXPECT_PDF_VALID(path("saved.pdf"));
    // Renders each PDF to one gray image per page, s-1.pgm and s-2.pgm, and likewise for "e".
    // Pixels are compared, so differences in the PDF bytes alone do not matter. The pdftoppm tool
    // must be on the path.
    ASSERT_EQ(std::system(("pdftoppm -r 30 -gray " + path("saved.pdf") + " " + path("s")).c_str()), 0);
    ASSERT_EQ(std::system(("pdftoppm -r 30 -gray " + path("expected.pdf") + " " + path("e")).c_str()), 0);
    for (const char* page : {"-1.pgm", "-2.pgm"}) {
        SCOPED_TRACE(page);
        const auto s = readBytes(path("s") + page);
        // A missing image reads as empty, and two missing images would compare as equal.
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s, readBytes(path("e") + page));
        // Something was drawn: the page is not blank paper.
        const std::size_t header = 15;  // "P5\nW H\n255\n" is shorter than any page here
        // The header is ASCII text, whose bytes are all below 128, so without skipping it even a
        // blank page would count as drawn on.
        EXPECT_TRUE(std::any_of(s.begin() + header, s.end(), [](u8 v) { return v < 128; }));
    }
}
