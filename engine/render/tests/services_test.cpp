// Pixel mapping, culling, line widths, unit conversions, the field splitter, big-object data and
// the key-field test.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/draw_services.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

class ServicesTest : public PageFixture {};

TEST_F(ServicesTest, PixelMappingAppliesZoomOriginsAndDpiInOrder) {
    ctx->zoom = 150;
    ctx->dpi = 96;
    // Both x offsets are twips and act after the zoom but before the dpi scaling: 30 is added and
    // 10 taken off, so 1500 becomes 1520 and not some multiple of it.
    ctx->viewDisplacementX = 30;
    ctx->viewOriginX = 10;
    // (1000 x 150 / 100 + 30 - 10) x 96 / 1440 = 1520 x 96 / 1440 = 101
    EXPECT_EQ(pixelX(*ctx, 1000), 101);
    EXPECT_EQ(pixelY(*ctx, -1000), -100);  // truncated toward zero
    // At zoom 100 and 1440 dpi one twip is one pixel, so only the net offset of 20 shows. The
    // product 2'000'000'000 x 100 needs a 64-bit intermediate even though the result still fits in
    // 32 bits.
    ctx->zoom = 100;
    ctx->dpi = 1440;
    EXPECT_EQ(pixelX(*ctx, 2'000'000'000), 2'000'000'020);  // the product passes 32 bits
}

TEST_F(ServicesTest, ClipCullingGrowsTheClipBy100Twips) {
    // Left, top, width, height: grown by 100 on each side, the clip runs from 900 to 1600 both
    // ways. Touching counts as inside, so a box ending at 900 passes and one ending at 899 does
    // not.
    ctx->clip = {1000, 1000, 500, 500};
    EXPECT_EQ(IsInClip(*ctx, 0, 0, 900, 900), 1);
    EXPECT_EQ(IsInClip(*ctx, 0, 0, 899, 899), 0);
    EXPECT_EQ(IsInClip(*ctx, 1700, 1700, -100, -100), 1);  // boxes extend left and up
    // Only x rejects this box: 1601 is one past the grown right edge, while 1200 lies well inside
    // vertically.
    EXPECT_EQ(IsInClip(*ctx, 1601, 1200, 10, 10), 0);
    EXPECT_TRUE(culled(*ctx, 0, 0, 899, 899));
    // A clip without size switches culling off: the box that was culled just above must now be
    // drawn.
    ctx->clip = {1000, 1000, 0, 0};
    EXPECT_FALSE(culled(*ctx, 0, 0, 899, 899));
}

TEST_F(ServicesTest, LineWidths) {
    ctx->dpi = 300;
    ctx->zoom = 100;
    // Adding 0x10000 marks a metric width in 0.01 mm, scaled by dpi and zoom: 254 x 300 / 2540 =
    // 30.
    EXPECT_EQ(GetLineWidth(*ctx, 0x10000 + 254), 30);
    ctx->zoom = 200;
    EXPECT_EQ(GetLineWidth(*ctx, 0x10000 + 254), 60);
    ctx->zoom = 100;
    ctx->lineWidthDpi = 96;  // screen widths rescale from the design dpi
    ctx->outputKind = 1;
    // 2 x 300 / 96 = 6.25, cut to 6.
    EXPECT_EQ(GetLineWidth(*ctx, 2), 6);
    ctx->outputKind = 2;  // but not on the printer
    EXPECT_EQ(GetLineWidth(*ctx, 2), 2);
    ctx->dpi = 0;
    EXPECT_EQ(GetLineWidth(*ctx, 0x10000 + 254), 0);
}

TEST_F(ServicesTest, UnitConversions) {
    // 1000 x 2540 / 1440 = 1763.9, so this conversion rounds to the nearest 0.01 mm.
    EXPECT_EQ(tp2mm(1000), 1764);
    EXPECT_EQ(tp2mm(0), 0);
    EXPECT_EQ(rftp2mm10(1440), 254);
    EXPECT_EQ(rftp2mm10(4), 0);  // (1016 + 253) / 1440
    EXPECT_EQ(rftp2mm10(6), 1);  // (1524 + 253) / 1440
    EXPECT_EQ(px2mm(300, 300), 2544);
    EXPECT_EQ(px2mm(5, 0), 0);
    EXPECT_EQ(mm2px(254, 300), 30);
    EXPECT_EQ(mm2px(254, 0), 0);
    EXPECT_EQ(tp2px(1440, 300), 300);
    // The result is (n - 1) / 2 in whole numbers: 3 / 2 = 1 and 4 / 2 = 2.
    EXPECT_EQ(centerpix(4), 1);
    EXPECT_EQ(centerpix(5), 2);
}

TEST_F(ServicesTest, GetWordByCodeSplitsOnDelimitersOutsideDoubleByteCharacters) {
    std::string out;
    // The return value is the offset just past the field's delimiter, where the next field starts.
    // The last field, and any index beyond it, give length + 1, here 9; a negative index gives -1.
    EXPECT_EQ(getWordByCode(1, 8, "ab,cd,ef", out, ','), 6);
    EXPECT_EQ(out, "cd");
    EXPECT_EQ(getWordByCode(2, 8, "ab,cd,ef", out, ','), 9);
    EXPECT_EQ(out, "ef");
    EXPECT_EQ(getWordByCode(5, 8, "ab,cd,ef", out, ','), 9);
    EXPECT_EQ(out, "");
    EXPECT_EQ(getWordByCode(-1, 8, "ab,cd,ef", out, ','), -1);
    // 0x81 0x2C is one character whose second byte is the comma: it does not split.
    const char sjis[] = "\x81\x2C" "a,b";
    // Field 0 is three bytes long, so the next one starts at 4. The literals are written in two
    // pieces because the a would otherwise be read as another hex digit of \x2C.
    EXPECT_EQ(getWordByCode(0, 5, sjis, out, ','), 4);
    EXPECT_EQ(out, std::string("\x81\x2C" "a"));
    std::u16string w;
    EXPECT_EQ(getWordByCodeW(1, 8, u"ab,cd,ef", w, u','), 6);
    EXPECT_EQ(w, u"cd");
}

TEST_F(ServicesTest, BigTextJoinsTheChainAsFarAsTheArrayHoldsIt) {
    const std::string data(150, 'x');
    const i32 first = record(kKindBig);
    record(kKindBig);
    // The stored length claims 150 bytes, but two records of 70 hold only 140, so the join must
    // stop at the end of the array and not trust the length.
    storeLE<i16>(at(kKindBig, first) + offsetof(BigRecord, dataLength), static_cast<i16>(data.size()));
    for (std::size_t i = 0; i < 140; ++i) at(kKindBig, first + static_cast<i32>(i / 70))[36 + i % 70] = 'x';
    EXPECT_EQ(GetBigText(page(), first), std::string(140, 'x'));  // the third record is missing
}

TEST_F(ServicesTest, KeyFieldsByTheirTabs) {
    const struct {
        std::string text;
        int key;
    } cases[] = {{"NAME", 0}, {"NAME\tF", 1}, {"N\t1\t2\t3", 1}, {"N\t1\t2\t3\t0", 0}, {"N\t1\t2\t3\t1", 1},
                 {"N\t1\t2\t3\t", 1}, {std::string(40, 'a') + "\t\t\t\t0x", 0}};
    // A text without a tab is no key field. With one it is a key, unless a 0 follows the fourth
    // tab.
    for (const auto& c : cases) {
        page().records[kKindData].clear();
        // Text is stored 32 bytes to a record, rounded up. The last case has 46 bytes, so its 0,
        // at offset 44, is found only by reading on into the second record.
        const int n = static_cast<int>(c.text.size() + 31) / 32;
        for (int i = 0; i < n; ++i) record(kKindData);
        storeLE<i16>(at(kKindData, 0) + offsetof(DataRecord, textLength), static_cast<i16>(c.text.size()));
        for (std::size_t i = 0; i < c.text.size(); ++i)
            at(kKindData, static_cast<i32>(i / 32))[offsetof(DataRecord, text) + i % 32] = static_cast<u8>(c.text[i]);
        EXPECT_EQ(IsKeyField(page(), 0), c.key) << c.text;
    }
}

TEST_F(ServicesTest, KeyFieldMarkAndFieldNameDrawOnTheMainDC) {
    RecordingSurface device;
    SurfaceOverride use(device);
    ctx->targetDc = 1;
    ctx->outputKind = 1;
    EXPECT_EQ(DrawKeyFieldMark(*ctx, 1, 2, 3, 4), 0);
    EXPECT_EQ(device.named("rect"), (std::vector<std::string>{"rect 1 1,2,3,4"}));
    EXPECT_EQ(device.named("rop2").front(), "rop2 1 14");  // R2_MERGEPENNOT, then put back
    EXPECT_EQ(device.named("delete").size(), 2u);
    // Forget the mark's calls, so that the checks below see only what DrawFieldName does.
    device.calls.clear();
    DrawFieldName(*ctx, 1440, 0, "CUSTOMER\tformat");
    // 1440 twips land on pixel 300, and the name ends at its first tab.
    EXPECT_EQ(device.named("text"), (std::vector<std::string>{"text 1 300,0 CUSTOMER"}));
    EXPECT_EQ(device.named("bkmode"), (std::vector<std::string>{"bkmode 1 2", "bkmode 1 0"}));
}

}  // namespace
}  // namespace rpt::engine::render::testing
