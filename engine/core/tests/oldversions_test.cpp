// Version probe, password digest and the conversion of old forms.
#include <array>
#include <cstring>

#include "engine/zev_formfile.h"
#include "form_builder.h"
#include "formfile_fixture.h"
#include "model/pagecheck.h"

using namespace rpt::engine;
using namespace rpt::engine::testing;
using namespace rpt::model;
using rpt::loadLE;
using rpt::storeLE;

namespace {

// One page of an old file: records of kinds 0 to 10 and the twelve page settings.
struct OldPage {
    // The bytes of each kind's records sit back to back in one vector, indexed by kind number. The
    // matching entry in `counts` says how many there are, since nothing in the bytes separates
    // them.
    std::array<std::vector<u8>, 11> records;
    std::array<i32, 11> counts{};
    std::array<i32, 12> settings{};

    template <typename R>
    i32 add(int kind, const R& r) {
        // The record is stored as its raw memory image, so its in-memory layout is its file
        // layout. The value returned is the count before the increment, which is the zero-based
        // index within that kind: the first box gets 0, the second 1. Sequence entries and group
        // members refer to records by this index.
        const auto* p = reinterpret_cast<const u8*>(&r);
        records[kind].insert(records[kind].end(), p, p + sizeof r);
        return counts[kind]++;
    }
    // Call this with an index that `add` returned for the same kind. Entries land in call order,
    // and the conversion test expects to find them in that order.
    void seq(int kind, i32 index) { add(kKindSeq, SeqEntry{1, static_cast<i16>(kind), 0, 0, 0, index}); }
};

// Synthesises a file of an old version: 616-byte header for 201 and 501, else 416; 1184-byte
// blocks for 501, else 92, followed by 20 bytes in version-100 files (check word 100).
std::vector<u8> oldForm(int version, const std::vector<OldPage>& pages, i32 textPattern, bool version100 = false,
                        int fonts = 0) {
    // Fields not set below stay zero, including the print mode and the password digest. That lets
    // the tests tell values the conversion supplies from values it copies.
    FormHeader h{};
    h.magic = kFormMagic;
    h.version = static_cast<i16>(version);
    std::strcpy(h.formName, "old form");
    h.pageCount = static_cast<i32>(pages.size());
    h.fontCount = fonts;
    h.textPatternSwitch = textPattern;
    h.drawingSetting = 1;
    h.colorFlag = 1;
    h.checkWord = version100 ? 100 : computeCheckWord(h);
    const bool long616 = version == 201 || version == 501;
    const std::size_t headerBytes = long616 ? 616 : 416;
    const std::size_t block = version == 501 ? 1184 : 92;
    // The data start is worked out before the tables are written, so 44 and 42 must equal the
    // sizes of the page and font entries appended below. A 501 form with one page and two fonts
    // gives 616 + 44 + 84 = 744.
    h.dataStart = static_cast<i32>(headerBytes + 44 * pages.size() + 42 * fonts);

    std::vector<u8> out(headerBytes);
    const auto* hp = reinterpret_cast<const u8*>(&h);
    if (long616) {
        std::memcpy(out.data(), hp, 616);
    } else {
        // The short header is the long one without bytes 392 to 591: the first 392 bytes, then the
        // last 24, making 416. The page count, at 592 in the long header, therefore lands at 392.
        std::memcpy(out.data(), hp, 392);
        std::memcpy(out.data() + 392, hp + 592, 24);
    }
    std::vector<u8> data;
    std::vector<PageEntry> entries;
    for (const auto& p : pages) {
        PageEntry e{};
        // Offsets count from the start of the page data, not of the file, so the first page has
        // offset 0 whatever the header and tables take up.
        e.offset = static_cast<i32>(data.size());
        std::strcpy(e.key, "old");
        // Eleven counts fill bytes 0 to 43 and twelve settings bytes 44 to 91, which is the whole
        // 92-byte block. In a 1184-byte block the rest stays zero.
        std::vector<u8> b(block);
        for (int k = 0; k < 11; ++k) storeLE<i32>(b.data() + 4 * k, p.counts[k]);
        for (int s = 0; s < 12; ++s) storeLE<i32>(b.data() + 44 + 4 * s, p.settings[s]);
        data.insert(data.end(), b.begin(), b.end());
        // The trailer is filled with a nonzero byte so that a reader that fails to skip it takes
        // its first record from the wrong place and sees garbage rather than harmless zeros.
        if (version100) data.insert(data.end(), kVersion100BlockTrailer, u8{0xEE});
        // Records follow in rising kind order with no padding, so a reader finds each array from
        // the counts alone. The page length taken next covers block, trailer and records.
        for (const auto& r : p.records) data.insert(data.end(), r.begin(), r.end());
        e.length = static_cast<i32>(data.size()) - e.offset;
        entries.push_back(e);
    }
    const auto* ep = reinterpret_cast<const u8*>(entries.data());
    out.insert(out.end(), ep, ep + entries.size() * sizeof(PageEntry));
    // Font entries must come directly after the page entries, and the data after both, to agree
    // with the data start stored in the header.
    for (int f = 0; f < fonts; ++f) {
        FontEntry fe{};
        fe.number = static_cast<i16>(f);
        std::strcpy(fe.faceName, "Old face");
        fe.nameLength = 8;
        const auto* fp = reinterpret_cast<const u8*>(&fe);
        out.insert(out.end(), fp, fp + sizeof fe);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A page of one first-generation object of every kind, the line and the text inside a group.
OldPage everyKind() {
    OldPage p;
    // Settings are positional: index 2 is the paper width 11906, index 7 the vertical drawing
    // margin 200 and index 11 the grid height index 4, which the tests look up by name.
    p.settings = {9, 1, 11906, 16838, 11000, 16000, 100, 200, 14400, 14400, 3, 4};
    LineRecord line{};
    line.head.valid = 1;
    // A grouped object gets no sequence entry of its own. It is reached through the group's member
    // list, so the line and the text skip the `seq` call that the other objects get.
    line.head.groupMember = 1;
    // A negative width stands for a pen style: -2 converts to width 0 and style 2. The shapes
    // below use different negative values so that a mixed-up record shows.
    line.lineWidth = -2;
    line.dx = 1000;
    const i32 li = p.add(kKindLine, line);
    BoxRecord rounded{};
    rounded.head.valid = 1;
    rounded.cornerRadius = 200;
    rounded.roundCorners = 15;
    rounded.lineWidth = -1;
    p.seq(kKindBox, p.add(kKindBox, rounded));
    // The copy keeps the corner radius of 200, so a radius alone cannot account for the different
    // line caps and joins expected of the two boxes after conversion.
    BoxRecord square = rounded;
    square.roundCorners = 0;
    square.lineWidth = 3;
    p.seq(kKindBox, p.add(kKindBox, square));
    CircleRecord circle{};
    circle.head.valid = 1;
    circle.lineWidth = -3;
    p.seq(kKindCircle, p.add(kKindCircle, circle));
    ArcRecord arc{};
    arc.head.valid = 1;
    arc.lineWidth = -4;
    p.seq(kKindArc, p.add(kKindArc, arc));
    PolygonRecord poly{};
    poly.head.valid = 1;
    poly.pointCount = 2;
    poly.lineWidth = -1;
    p.seq(kKindPolygon, p.add(kKindPolygon, poly));
    TextRecord text{};
    text.head.valid = 1;
    text.head.groupMember = 1;
    text.textLength = 3;
    std::memcpy(text.text, "abc", 3);
    // Outline together with fill 1 is the combination the conversion resolves by dropping the
    // outline. The data field below pairs the outline with fill 3 instead, where it survives.
    text.outline = 1;
    text.fill = 1;
    const i32 ti = p.add(kKindText, text);
    DataRecord data{};
    data.head.valid = 1;
    data.textLength = 2;
    std::memcpy(data.text, "f1", 2);
    data.fill = 3;
    data.outline = 1;
    data.fieldNumber = 7;
    p.seq(kKindData, p.add(kKindData, data));
    GroupRecord group{};
    group.head.valid = 1;
    // Members are kind and index pairs, so the conversion has to rewrite the kinds here as well as
    // in the sequence list, or the group would point into emptied arrays.
    group.memberCount = 2;
    group.memberKinds[0] = kKindLine;
    group.memberIndexes[0] = li;
    group.memberKinds[1] = kKindText;
    group.memberIndexes[1] = ti;
    p.seq(kKindGroup, p.add(kKindGroup, group));
    BigRecord big{};
    big.head.valid = 1;
    big.type = kBigImage;
    p.seq(kKindBig, p.add(kKindBig, big));
    return p;
}

// `index` is zero-based. The checks are non-fatal, so a page that fails to read is still returned
// and the caller's own expectations fail as well.
PageData convertedPage(const std::vector<u8>& file, int index = 0) {
    FormFileInfo info;
    EXPECT_EQ(readFormInfo(file, info, Version100Policy::kRefuse), kReadOk);  // as the runtime reads it
    PageData page;
    EXPECT_EQ(readPage(file, info, index, page), kReadOk);
    EXPECT_TRUE(checkPageChains(page));
    return page;
}

// Compares the whole block byte for byte with freshly initialised defaults. Callers pass variant 0
// for lines and polygons and 1 for text, and the variant must match the object's kind.
bool defaultEffects(const ExtAttrBlock& b, int textVariant) {
    ExtAttrBlock d;
    InitObjectDefaults(d, textVariant);
    return std::memcmp(&b, &d, sizeof d) == 0;
}

}  // namespace

TEST_F(FormFileTest, VersionProbeAndPasswordDigest) {
    FormBuilder b;
    b.addPage("P");
    b.header().passwordDigest = zevGetPassword("secret");
    const std::string withPassword = file("pw.tfm", b.bytes());
    EXPECT_EQ(zevCheckFormFileVersion(withPassword.c_str()), 801);
    EXPECT_EQ(zevCheckFormFileVersion(file("three.tfm", {1, 2, 3}).c_str()), -2);
    EXPECT_EQ(zevCheckFormFileVersion(path("missing.tfm").c_str()), -1);
    EXPECT_EQ(zevCheckFormFileVersion(nullptr), -1);

    EXPECT_EQ(zevGetPassword(nullptr), 0);
    EXPECT_EQ(zevGetPassword(""), 0);
    EXPECT_EQ(zevGetPassword("secret"), passwordDigest("secret"));
    EXPECT_NE(zevGetPassword("secret"), zevGetPassword("secreT"));
    EXPECT_NE(zevGetPassword("ab"), zevGetPassword("ba"));  // positions weigh

    // The digest comes back exactly as stored in the header. A result of 0 covers a form without a
    // password, a missing file and a file too short to hold a header, so callers cannot tell these
    // apart.
    EXPECT_EQ(zevReadFilePassword(withPassword.c_str()), zevGetPassword("secret"));
    b.header().passwordDigest = 0;
    EXPECT_EQ(zevReadFilePassword(file("nopw.tfm", b.bytes()).c_str()), 0);
    EXPECT_EQ(zevReadFilePassword(path("missing.tfm").c_str()), 0);
    // At 635 bytes the file is one short of the 636-byte header. Its 0xFF filling would give a
    // nonzero digest if the field were read despite the missing byte.
    EXPECT_EQ(zevReadFilePassword(file("short.tfm", std::vector<u8>(635, 0xFF)).c_str()), 0);
}

TEST_F(FormFileTest, Version501ConvertsEveryFirstGenerationKind) {
    const std::string src = file("old.tfm", oldForm(501, {everyKind()}, 0, false, 2));
    const auto sourceBefore = readBytes(src);
    const std::string dst = path("new.tfm");
    ASSERT_EQ(zevFileConvVer7(src.c_str(), dst.c_str()), 0);
    EXPECT_EQ(readBytes(src), sourceBefore);

    const auto out = readBytes(dst);
    FormFileInfo info;
    ASSERT_EQ(readFormInfo(out, info, Version100Policy::kRefuse), kReadOk);
    EXPECT_EQ(info.header.version, 801);
    // The source form leaves the print mode at zero, so this 1 is supplied by the conversion.
    EXPECT_EQ(info.header.printMode, 1);
    EXPECT_EQ(info.header.passwordDigest, 0);
    EXPECT_STREQ(info.header.formName, "old form");
    // The data start moves with the longer header: 636 + 44 + 84 = 764, against 744 in the source.
    EXPECT_EQ(info.header.dataStart, 636 + 44 + 2 * 42);
    EXPECT_STREQ(info.fonts[1].faceName, "Old face");
    EXPECT_EQ(pageKey(info.pages[0]), "old");
    EXPECT_EQ(info.pages[0].offset, 0);

    const PageData p = convertedPage(out);
    EXPECT_EQ(p.block.info.settings[kSetDrawMarginY], 200);
    EXPECT_EQ(p.block.info.settings[kSetGridHeightIndex], 4);
    // The first-generation arrays must end up empty, not merely be copied: a record left behind
    // would exist in both generations.
    for (int k = kKindLine; k <= kKindData; ++k) EXPECT_EQ(p.count(k), 0) << k;
    // The new page block takes 1224 bytes and the eight sequence entries 12 each. With the
    // converted objects the page comes to 2648 bytes, so a record written at its old size would
    // show here.
    EXPECT_EQ(info.pages[0].length, static_cast<i32>(1224 + 8 * 12 + 92 + 108 + 108 + 2 * 116 + 112 + 128 + 180 + 2 * 184));

    const auto* line = p.record<Line2Record>(kKindLine2, 0);
    EXPECT_EQ(line->lineWidth, 0);
    EXPECT_EQ(line->penStyle, 2);
    EXPECT_EQ(line->dx, 1000);
    EXPECT_TRUE(defaultEffects(line->ext, 0));
    const auto* rounded = p.record<Box2Record>(kKindBox2, 0);
    EXPECT_EQ(rounded->penStyle, 1);
    EXPECT_EQ(rounded->lineCap, 0);
    EXPECT_EQ(rounded->lineJoin, 0);
    const auto* square = p.record<Box2Record>(kKindBox2, 1);
    EXPECT_EQ(square->lineWidth, 3);  // positive widths stay
    EXPECT_EQ(square->penStyle, 0);
    EXPECT_EQ(square->lineCap, 1);
    EXPECT_EQ(square->lineJoin, 1);
    EXPECT_EQ(p.record<Circle2Record>(kKindCircle2, 0)->penStyle, 3);
    EXPECT_EQ(p.record<Arc2Record>(kKindArc2, 0)->penStyle, 4);
    EXPECT_EQ(p.record<Polygon2Record>(kKindPolygon2, 0)->penStyle, 1);
    EXPECT_TRUE(defaultEffects(p.record<Polygon2Record>(kKindPolygon2, 0)->ext, 0));
    const auto* text = p.record<Text2Record>(kKindText2, 0);
    EXPECT_EQ(text->outline, 0);  // outline with character fill 1 is dropped
    EXPECT_EQ(text->fill, 1);
    EXPECT_TRUE(defaultEffects(text->ext, 1));
    const auto* data = p.record<Data2Record>(kKindData2, 0);
    EXPECT_EQ(data->outline, 1);  // fill 3: the outline stays
    // The fill depends on the form's text pattern switch as well as on the record: the same fill
    // of 3 stays 3 when the switch is 1, as the next test shows.
    EXPECT_EQ(data->fill, 1);     // text pattern switch 0: characters filled plainly
    EXPECT_EQ(data->fieldNumber, 7);

    // Sequence entries and group members name the new kinds.
    std::vector<int> kinds;
    for (i32 i = 0; i < p.count(kKindSeq); ++i) kinds.push_back(p.record<SeqEntry>(kKindSeq, i)->kind);
    // Eight entries for ten objects, since the grouped line and text have none. The order is that
    // of creation; the group (1) and the big object (10) keep their kind numbers, while the others
    // move to second-generation ones.
    EXPECT_EQ(kinds, (std::vector<int>{15, 15, 16, 17, 18, 20, 1, 10}));
    const auto* group = p.record<GroupRecord>(kKindGroup, 0);
    EXPECT_EQ(group->memberKinds[0], kKindLine2);
    EXPECT_EQ(group->memberKinds[1], kKindText2);
    EXPECT_EQ(p.record<BigRecord>(kKindBig, 0)->type, kBigImage);

    // The designer then reads the converted file.
    std::int32_t ro = 0;
    EXPECT_EQ(zevFormFileRead(handle, dst.c_str(), &ro), 1);
    EXPECT_EQ(zevGetVersion(handle), 801);
}

TEST_F(FormFileTest, ShortHeaderVersionsConvertWithTheirPageSettings) {
    OldPage page = everyKind();
    struct Case {
        const char* name;
        int version;
        bool version100;
        i32 textPattern;
    };
    // The version-100 case carries version number 101 and is told apart by its check word of 100,
    // so it also exercises skipping the 20-byte trailer. Version 201 pairs the long header with
    // the short block.
    for (const Case c : {Case{"101", 101, false, 1}, Case{"201", 201, false, 1}, Case{"version 100", 101, true, 1}}) {
        SCOPED_TRACE(c.name);
        const std::string src = file("old.tfm", oldForm(c.version, {page, page}, c.textPattern, c.version100));
        // All three cases write to the same path, so the later ones also show that an existing
        // target is replaced.
        const std::string dst = path("new.tfm");
        ASSERT_EQ(zevFileConvVer7(src.c_str(), dst.c_str()), 0);
        const auto out = readBytes(dst);
        for (int i = 0; i < 2; ++i) {
            const PageData p = convertedPage(out, i);
            EXPECT_EQ(p.block.info.settings[kSetPaperWidth], 11906);
            EXPECT_EQ(p.block.info.settings[kSetGridHeightIndex], 4);
            EXPECT_EQ(p.count(kKindText2), 1);
            EXPECT_EQ(p.record<Data2Record>(kKindData2, 0)->fill, 3);  // switch 1 keeps the fill
            EXPECT_EQ(p.record<Line2Record>(kKindLine2, 0)->penStyle, 2);
        }
        FormFileInfo info;
        ASSERT_EQ(readFormInfo(out, info, Version100Policy::kRefuse), kReadOk);
        // Converted pages lie back to back: the second starts where the first ends. Offsets
        // carried over from the old file would be wrong, because the records have changed size.
        EXPECT_EQ(info.pages[1].offset, info.pages[0].length);
        EXPECT_EQ(info.header.printMode, 1);
    }
}

TEST_F(FormFileTest, ConversionRefusals) {
    const auto good = oldForm(501, {everyKind()}, 0);
    const auto good101 = oldForm(101, {everyKind()}, 0);
    const auto cut = [](const std::vector<u8>& f, std::size_t n) { return std::vector<u8>(f.begin(), f.begin() + n); };
    // Overwrites the page count in place at its long-header offset of 592, so this helper suits
    // the 501 form and not the 416-byte header.
    auto withPages = [&](i32 pages) {
        auto f = good;
        storeLE<i32>(f.data() + 592, pages);
        return f;
    };
    FormBuilder b;
    b.addPage("P");
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        int code;
    };
    // Each cut ends inside the part its code names: 616 + 20 within the first 44-byte page entry,
    // 616 + 44 + 1000 within the 1184-byte block, 416 + 44 + 50 within the 92-byte block. Dropping
    // the last byte leaves the final record incomplete. A count of 20000 would need 880000 bytes
    // of page table.
    const Case cases[] = {
        {"3 bytes", {1, 2, 3}, -3},
        {"version 801", b.bytes(), -4},
        {"short 616 header", cut(good, 600), -5},
        {"short 416 header", cut(good101, 400), -6},
        {"page table short", cut(good, 616 + 20), -9},
        {"page count beyond the format", withPages(20000), -9},
        {"short 1184 block", cut(good, 616 + 44 + 1000), -21},
        {"short 92 block", cut(good101, 416 + 44 + 50), -20},
        {"short records", cut(good, good.size() - 1), -23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own output name, so a file left by an earlier case cannot upset the
        // existence check below.
        const std::string dst = path(std::string("out_") + c.name);
        EXPECT_EQ(zevFileConvVer7(file("src.tfm", c.bytes).c_str(), dst.c_str()), c.code);
        // This selects -3 and -4, the refusals that must come before the output is created. For
        // the later codes the test makes no claim about a leftover file.
        if (c.code >= -4) {
            EXPECT_FALSE(std::filesystem::exists(dst));
        }
    }
    EXPECT_EQ(zevFileConvVer7(path("missing.tfm").c_str(), path("x").c_str()), -1);
    EXPECT_EQ(zevFileConvVer7(file("src.tfm", good).c_str(), path("no/such/dir/x").c_str()), -2);
}

// A form read straight from an old file saves as version 801 (result 4 below 501): its unvisited pages are
// laid out anew, and the context goes on reading its pages from the saved layout.
TEST_F(FormFileTest, OldFormReadDirectlySavesAsVersion801) {
    OldPage first = everyKind();
    OldPage second = everyKind();
    // The two pages are otherwise identical, so the width 12345 is what shows that page 2 was read
    // and not page 1 again.
    second.settings[kSetPaperWidth] = 12345;
    std::int32_t ro = 0;
    ASSERT_EQ(zevFormFileRead(handle, file("old.tfm", oldForm(201, {first, second}, 1)).c_str(), &ro), 0);
    ASSERT_EQ(zevFormFileWrite(handle, path("new.tfm").c_str()), 4);
    const auto saved = readBytes(path("new.tfm"));
    for (int i = 0; i < 2; ++i) {
        const PageData p = convertedPage(saved, i);
        // Saving differs from converting: the line stays in its old array with its width of -2,
        // where the conversion would give a second-generation line of width 0 and style 2.
        EXPECT_EQ(p.count(kKindLine), 1);  // first-generation records kept as they stand
        EXPECT_EQ(p.record<LineRecord>(kKindLine, 0)->lineWidth, -2);
    }
    EXPECT_EQ(convertedPage(saved, 1).block.info.settings[kSetPaperWidth], 12345);
    // Page numbers are one-based here, so this is the page at index 1 above. It is first visited
    // after the save, so its entry must already match the new layout.
    ASSERT_EQ(zevPageChange(handle, 2), 0);
    EXPECT_EQ(ctx->slots[ctx->currentSlot].page.block.info.settings[kSetPaperWidth], 12345);
    EXPECT_EQ(ctx->slots[ctx->currentSlot].page.count(kKindGroup), 1);
}
