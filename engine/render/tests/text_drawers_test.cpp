// Texts, data fields and check fields of both generations: fonts made once per font key, the
// measuring font's magnification, empty boxes, field values in report printing, check marks placed
// and sized in their box, key fields, and the built-in pictures against ImageMagick's reading.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/dib.h"
#include "engine/render/page_walk.h"
#include "engine/render/text_drawers.h"
#include "gui_app.h"
#include "page_fixture.h"
#include "platform/gdi.h"
#include "recording_surface.h"

namespace rpt::engine::render {
Surface& platformSurface();  // the platform's device, under the tests' recording ones
}

namespace rpt::engine::render::testing {
namespace {

namespace gdi = platform::gdi;
using Calls = std::vector<std::string>;

// Appears as the 7 in expected recordings such as "textcolor 7 255"; those strings spell the
// number out, so changing it here means changing them too.
constexpr Handle kMain = 7;

// Records the pixels of every StretchDIBits call as well.
class PictureRecordingSurface : public RecordingSurface {
public:
    // One entry per call. Kept apart from the recorded call lines, so a test that draws several
    // times clears both.
    std::vector<std::vector<std::uint8_t>> pictures;
    // Each pen as "style,width,colour" in decimal, for example "0,22,255". Clearing the recorded
    // calls leaves this list as it is.
    Calls pens;
    std::u16string wide;  // every UTF-16 character drawn, in drawing order
    int stretchDIBits(Handle dc, int x, int y, int w, int h, std::span<const std::uint8_t> bits, int sw, int sh,
                      std::uint32_t rop) override {
        // Copied at once, because a span doesn't own its pixels and they may be gone after the
        // call.
        pictures.emplace_back(bits.begin(), bits.end());
        return RecordingSurface::stretchDIBits(dc, x, y, w, h, bits, sw, sh, rop);
    }
    bool textOutW(Handle dc, int x, int y, std::u16string_view text) override {
        wide += text;
        return RecordingSurface::textOutW(dc, x, y, text);
    }
    Handle createPen(int style, int width, ColorRef c) override {
        pens.push_back(std::to_string(style) + "," + std::to_string(width) + "," + std::to_string(c));
        return RecordingSurface::createPen(style, width, c);
    }
};

// Gives the pixels a correctly drawn mark must hand to the surface. The check inside is not fatal,
// so a picture that fails to decode marks the test as failed and whatever px then holds is still
// returned.
std::vector<std::uint8_t> decoded(int mark, bool checked) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(decodeBitmap4(checkPictureFile(mark, checked), px, w, h));
    return px;
}

// Sets up a context where one pixel is one twip, so expected coordinates can be read straight from
// the record's box. The helpers add records to the page and values to the context, the draw
// functions run on them, and the tests then look at the recorded calls or at the text environment.
// Records must exist before reportPrinting() sizes the value tables, and setValue() needs those
// tables.
class TextDrawersTest : public PageFixture {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
    void SetUp() override {
        // The base class goes first, since the lines below already use its context.
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = kMain;
        ctx->referenceDc = 8;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 1440;  // one pixel per twip
        ctx->header.colorFlag = 1;
        FontEntry f{};
        f.trueType = 1;
        std::strcpy(f.faceName, "Arial");
        // The length of "Arial"; the two must change together.
        f.nameLength = 5;
        ctx->fonts.push_back(f);
        // No font chosen yet. A test can tell from a remaining -1 that a field was left before its
        // fonts were set up, and can write -1 again to have them chosen anew.
        env().fontNumber = -1;
        env().measureDpi = env().targetDpi = 1440;
        env().measureScale = env().targetScale = 100;
        env().zoom = 100;
        // The text environment holds its own copies of the device contexts. A test that swaps a
        // context must change it here and in ctx alike.
        env().targetDc = kMain;
        env().measureDc = 8;
    }
    TextDrawEnv& env() { return ctx->textEnv; }
    // Writes a little-endian value at a byte offset in the record. Callers name T so that the
    // number of bytes stored matches the field, as in put<i32> for textColor.
    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    // A second-generation text or data field with its text in the record.
    i32 text2(int kind, i32 x, i32 y, i32 w, i32 h, const std::string& text, i16 size = 100) {
        const i32 i = record(kind);
        // Data fields of the first generation are built through this same struct, which relies on
        // the fields set here lying at the same places in their record. First-generation static
        // texts are not; their test fills a TextRecord by hand.
        Text2Record& r = *reinterpret_cast<Text2Record*>(at(kind, i));
        r.x = x, r.y = y, r.width = w, r.height = h;
        r.fontSize = size;
        r.widthRatio = 100;
        r.linePitch = r.charPitch = 128;
        r.columns = 1;
        r.lineDistance = 50;
        r.fill = 1;
        r.backMode = 1;
        // Keep the text within r.text: the length counts all of it, while the copy below stops at
        // the end of the array.
        r.textLength = static_cast<i16>(text.size());
        std::memcpy(r.text, text.data(), std::min<std::size_t>(text.size(), sizeof r.text));
        return i;
    }
    i32 check(i32 w, i32 h, u8 mark, u8 size, u8 px, u8 py, u8 width = 11) {
        // The box starts at 0,0, so the recorded position of a mark is its offset within the box.
        const i32 i = text2(kKindData2, 0, 0, w, h, "flag\tx");
        Text2Record& r = *reinterpret_cast<Text2Record*>(at(kKindData2, i));
        // A check field takes its codes from attributes that a text uses otherwise: strikeOut and
        // kinsoku hold the horizontal and vertical placement, wordWrap the mark, lineFeed its size
        // and outline the line width of an ellipse.
        r.strikeOut = px, r.kinsoku = py, r.wordWrap = mark, r.lineFeed = size, r.outline = width;
        r.textColor = 0x0000FF;
        return i;
    }
    // Report printing with the page's data-field values allocated and empty.
    void reportPrinting() {
        ctx->printing = 1;
        // The tables are sized from the record counts of this moment, so a field added later has
        // no entry. The two zeros leave the other kinds without values.
        ctx->slots[0].fieldValues.allocate(static_cast<std::size_t>(recordCount(page(), kKindData)), 0, 0,
                                           static_cast<std::size_t>(recordCount(page(), kKindData2)));
    }
    void setValue(int kind, i32 index, const char* v) {
        // The table pointer is used unchecked, so reportPrinting() must have run, and index is the
        // record's own index on the page.
        FieldDataRecord& r = (*ctx->slots[0].fieldValues.dataTable(kind))[static_cast<std::size_t>(index)];
        r.length = static_cast<i16>(std::strlen(v));
        // No terminating zero is copied; the length alone marks the end. The value has to fit in
        // one chunk.
        std::memcpy(r.chunk, v, std::strlen(v));
    }
    Calls named(const char* word) const { return device.named(word); }

    PictureRecordingSurface device;
    // Declared after device so that it is destroyed first: the override ends while the surface it
    // points to still exists.
    SurfaceOverride useDevice{device};
};

TEST_F(TextDrawersTest, TextsWithOneFontKeyShareTheirFontsAndAColourChangeKeepsThem) {
    const i32 a = text2(kKindText2, 0, 0, 2000, 400, "one");
    const i32 b = text2(kKindText2, 0, 500, 2000, 400, "two");
    const i32 c = text2(kKindText2, 0, 1000, 2000, 400, "three", 200);
    // Text b now differs from a in its characters, position and colour, but not in anything that
    // belongs to the font key.
    put<i32>(kKindText2, b, offsetof(Text2Record, textColor), 0x0000FF);
    ASSERT_EQ(DrawStaticText2(*ctx, a), 0);
    const i32 measure = env().measureFont, target = env().targetFont;
    // Without these two checks, comparing handles below would also succeed if no font had ever
    // been made and both stayed 0.
    ASSERT_NE(measure, 0);
    ASSERT_NE(target, 0);
    // Drops what the first text recorded, so the colours below come from b alone.
    device.calls.clear();
    ASSERT_EQ(DrawStaticText2(*ctx, b), 0);
    EXPECT_EQ(env().measureFont, measure);
    EXPECT_EQ(env().targetFont, target);
    const Calls colours = named("textcolor");
    // The loop after this would pass on an empty list.
    ASSERT_FALSE(colours.empty());
    for (const std::string& c : colours) EXPECT_EQ(c, "textcolor 7 255");
    // Another size makes both anew.
    ASSERT_EQ(DrawStaticText2(*ctx, c), 0);
    EXPECT_NE(env().measureFont, measure);
    EXPECT_EQ(env().fontSize, 200);
    // On a printer every text makes its fonts.
    ctx->outputKind = kOutputPrinter;
    // The same record is drawn a second time, so a different handle can't come from a changed size
    // or face.
    const i32 before = env().measureFont;
    ASSERT_EQ(DrawStaticText2(*ctx, c), 0);
    EXPECT_NE(env().measureFont, before);
}

TEST_F(TextDrawersTest, LargeSizesAreMeasuredAtAHalfAndAQuarterOfTheMagnification) {
    // The measuring font's cell is FontSize x 2 x 100 / scale x (K / dpi) / 100 pixels: with
    // K halved at 600 and quartered at 1200 both come out at 12,000 pixels at 1440 dpi, and a size
    // of 500 at full K at 20,000 (at most 2,304,000 / 1440 = 1,600 %).
    QImage image(8, 8, QImage::Format_RGB32);
    // Eight by eight pixels are enough, as the image only carries the context whose font is
    // measured.
    const Handle reference = gdi::createImageDC(&image, 1440);
    ASSERT_NE(reference, 0);
    SurfaceOverride platformDevice{platformSurface()};  // fonts and DCs of the platform for this test
    std::vector<int> heights;
    for (i16 size : {500, 600, 1200}) {
        SCOPED_TRACE(size);
        // Leaves one record per pass, so each size is drawn on its own.
        page().records[kKindText2].clear();
        const i32 i = text2(kKindText2, 0, 0, 2000, 2000, "x", size);
        ctx->referenceDc = env().measureDc = reference;
        // Forces a new choice of font for this size.
        env().fontNumber = -1;
        ASSERT_EQ(DrawStaticText2(*ctx, i), 0);
        gdi::TextMetrics tm{};
        // Reads the font that is still selected in the reference context, so this depends on the
        // draw call leaving its measuring font there.
        ASSERT_TRUE(gdi::getTextMetrics(reference, &tm));
        heights.push_back(tm.height);
    }
    EXPECT_EQ(heights[1], heights[2]);
    // At full magnification the sizes 500, 600 and 1200 would give 20,000, 24,000 and 48,000
    // pixels. A half of the second and a quarter of the third are both 12,000, which is 3/5 of the
    // first. The 2 % leaves room for rounding in the font's metrics.
    EXPECT_NEAR(heights[0] * 3.0 / 5.0, heights[1], heights[1] * 0.02);
    gdi::deleteDC(reference);
}

TEST_F(TextDrawersTest, AnEmptyTextBoxDrawsNothingButAnEmptyDataFieldReachesTheLayout) {
    const i32 t = text2(kKindText2, 100, 100, 1000, 0, "text");
    ASSERT_EQ(DrawStaticText2(*ctx, t), 0);
    // The height of 0 ends the call before a font is chosen, and the call still reports success.
    EXPECT_EQ(env().fontNumber, -1);
    EXPECT_TRUE(device.on(kMain).empty());
    const i32 d = text2(kKindData2, 100, 100, 1000, 0, "name\tshown");
    ASSERT_EQ(DrawData2(*ctx, d), 0);
    EXPECT_EQ(env().fontNumber, 0);  // its fonts were made for the layout
}

TEST_F(TextDrawersTest, AnUnsetValueInReportPrintingDrawsOnlyTheOverlays) {
    struct Case {
        const char* what;
        int kind;
        // table: whether values are allocated; area: whether dataDisplay is on. With a table the
        // value is there but was never set.
        bool table, area;
        std::size_t rects, texts;
    };
    const Case cases[] = {
        {"second generation, area on", kKindData2, true, true, 1, 0},
        {"second generation, area off", kKindData2, true, false, 0, 0},
        {"second generation, no value table: the area only", kKindData2, false, true, 1, 0},
        {"first generation, area on", kKindData, true, true, 1, 0},
        {"first generation, no value table: the area only", kKindData, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page().records[kKindData].clear();
        page().records[kKindData2].clear();
        ctx->slots[0].fieldValues.clear();
        device.calls.clear();
        const i32 i = text2(c.kind, 0, 0, 2000, 400, "name\tshown");
        // Set here as well, because the cases without a table skip reportPrinting() and must still
        // count as printing.
        ctx->printing = 1;
        if (c.table) reportPrinting();
        ctx->dataDisplay = c.area ? 1 : 0;
        ASSERT_EQ((c.kind == kKindData ? DrawData : DrawData2)(*ctx, i), 0);
        EXPECT_EQ(named("rect").size(), c.rects);
        // Zero in every case: the display text "shown" must not stand in for a value that is not
        // there.
        EXPECT_EQ(named("text").size(), c.texts);
    }
    // The field-name overlay still comes with the switch on.
    device.calls.clear();
    // Only the part before the first tab is drawn, at the corner of the box: "name" out of
    // "name\tshown".
    ctx->fieldNameDisplay = 1;
    ctx->dataDisplay = 0;
    page().records[kKindData].clear();
    const i32 named2 = text2(kKindData2, 0, 0, 2000, 400, "name\tshown");
    reportPrinting();
    ASSERT_EQ(DrawData2(*ctx, named2), 0);
    EXPECT_EQ(named("text"), Calls{"text 7 0,0 name"});
}

TEST_F(TextDrawersTest, UnicodeValuesAreDrawnInDisplayOrder) {
    // An Arabic word around a number, set as a UTF-16 value: its letters are drawn turned round, the
    // digits in their order, the Latin word as it stands.
    const i32 i = text2(kKindData2, 0, 0, 9000, 400, "name\tshown");
    reportPrinting();
    // A reference, so that the value goes into the context's own table and not into a copy.
    auto& table = *ctx->slots[0].fieldValues.dataTable(kKindData2);
    ASSERT_TRUE(model::storeUtf16Value(table, i, u"No \u0627\u0628 12 \u062C\u062F"));
    ASSERT_EQ(DrawData2(*ctx, i), 0);
    // Each Arabic word is turned round by itself: 0627 0628 is drawn as 0628 0627, and that word
    // still comes before the 12. The string follows the order of drawing, not the horizontal
    // positions.
    EXPECT_EQ(device.wide, u"No \u0628\u0627 12 \u062F\u062C");
}

TEST_F(TextDrawersTest, DataFieldsShowTheirDisplayTextInTheDesignerAndTheirValueInReportPrinting) {
    struct Case {
        const char* what;
        int kind;
        bool printing;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"second generation in the designer", kKindData2, false, "12345", "shown"},
        {"second generation printed", kKindData2, true, "12345", "12345"},
        {"first generation in the designer", kKindData, false, "12345", "shown"},
        {"first generation printed", kKindData, true, "12345", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page().records[kKindData].clear();
        page().records[kKindData2].clear();
        ctx->slots[0].fieldValues.clear();
        device.calls.clear();
        const i32 i = text2(c.kind, 0, 0, 4000, 600, "name\tshown\t\t\t");
        // Called even for the designer cases, so that they hold a value too and must pass it over.
        // It switches printing on, which is why the case's own setting comes after it.
        reportPrinting();
        ctx->printing = c.printing ? 1 : 0;
        setValue(c.kind, i, c.value);
        ASSERT_EQ((c.kind == kKindData ? DrawData : DrawData2)(*ctx, i), 0);
        std::string drawn;
        // Takes what follows the last blank of a line such as "text 7 0,0 name" and joins the
        // pieces, so the result doesn't depend on how the layout split the text. It works only for
        // texts without blanks.
        for (const std::string& call : named("text")) drawn += call.substr(call.rfind(' ') + 1);
        EXPECT_EQ(drawn, c.shown);
    }
}

TEST_F(TextDrawersTest, StaticTextsOfBothGenerationsReachTheirLayout) {
    text2(kKindText2, 0, 0, 4000, 600, "second");
    const i32 first = record(kKindText);
    TextRecord& r = *reinterpret_cast<TextRecord*>(at(kKindText, first));
    // Placed below the other text, whose box ends at 600.
    r.x = 0, r.y = 1000, r.width = 4000, r.height = 600;
    r.fontSize = 100, r.widthRatio = 100, r.linePitch = r.charPitch = 128, r.columns = 1, r.lineDistance = 50;
    r.fill = 1, r.backMode = 1, r.textLength = 5;
    std::memcpy(r.text, "first", 5);
    ASSERT_EQ(DrawStaticText2(*ctx, 0), 0);
    ASSERT_EQ(DrawStaticText(*ctx, first), 0);
    std::string drawn;
    for (const std::string& call : named("text")) drawn += call.substr(call.rfind(' ') + 1);
    EXPECT_EQ(drawn, "secondfirst");
    // Report printing of texts only (output kind 5) fetches and draws nothing.
    device.calls.clear();
    ctx->printing = 1;
    ctx->outputKind = kOutputNoShapes5;
    // Both calls still return 0: a text left out by the output kind is no error.
    ASSERT_EQ(DrawStaticText2(*ctx, 0), 0);
    ASSERT_EQ(DrawStaticText(*ctx, first), 0);
    EXPECT_TRUE(named("text").empty());
}

TEST_F(TextDrawersTest, BevelledTextsMeasureTheirStrokeOutsideFastPrint) {
    const i32 i = text2(kKindText2, 0, 0, 4000, 1000, "W", 300);
    Text2Record& r = *reinterpret_cast<Text2Record*>(at(kKindText2, i));
    r.ext.frameStyle = 1;
    r.ext.frameSize1 = 100;
    // Starts from 0, so any other value afterwards proves that a measurement took place.
    ctx->strokeWidth = 0;
    ctx->fastPrint = 1;  // fast print: no effects, no measuring
    ASSERT_EQ(DrawStaticText2(*ctx, i), 0);
    EXPECT_EQ(ctx->strokeWidth, 0);
    ctx->fastPrint = 0;
    // The stroke is measured off-screen on the platform's device and fonts.
    SurfaceOverride platformDevice{platformSurface()};
    QImage canvas(64, 64, QImage::Format_RGB32), measuring(8, 8, QImage::Format_RGB32);
    // Both copies of each context are replaced, in ctx and in the text environment; otherwise part
    // of the drawing would still use the fixture's handles.
    ctx->targetDc = ctx->canvasDc = env().targetDc = gdi::createImageDC(&canvas, 1440);
    ctx->referenceDc = env().measureDc = gdi::createImageDC(&measuring, 1440);
    ASSERT_EQ(DrawStaticText2(*ctx, i), 0);
    // Only the sign is checked, as the exact width depends on the font the platform supplies.
    EXPECT_GT(ctx->strokeWidth, 0);
    EXPECT_EQ(env().effectFont, 0);  // the effect font lives for one text only
    // Deleted while the platform's device is still in place and the images under the contexts
    // still exist.
    gdi::deleteDC(ctx->targetDc);
    gdi::deleteDC(ctx->referenceDc);
}

TEST_F(TextDrawersTest, ATransformedTextIsLaidOutOnlyInFastPrint) {
    const i32 i = text2(kKindText2, 0, 0, 4000, 600, "bent");
    reinterpret_cast<Text2Record*>(at(kKindText2, i))->ext.textTransform = 3;
    ASSERT_EQ(DrawStaticText2(*ctx, i), 0);
    // Handed to the transformed-text renderer: the characters go to its off-screen images only.
    for (const std::string& c : device.on(kMain)) EXPECT_NE(c.rfind("text ", 0), 0u) << c;
    device.calls.clear();
    ctx->fastPrint = 1;
    ASSERT_EQ(DrawStaticText2(*ctx, i), 0);
    // One call for each letter of "bent": fast print drops the transformation and uses the
    // ordinary layout.
    EXPECT_EQ(named("text").size(), 4u);
}

TEST_F(TextDrawersTest, CheckPicturesAreCentredAndCheckedOnlyForTheValueOne) {
    // 2000 x 1000 twips: W = 3528, H = 1764 (0.01 mm); a 450 mark sits 1539 and 657 in, that is
    // 872 and 372 twips; its side is mmtotp(450) = 255 pixels at 1440 dpi.
    const i32 i = check(2000, 1000, 12, 13, 12, 12);
    struct Case {
        const char* what;
        bool printing;
        const char* value;  // null: never set
        bool checked;
    };
    const Case cases[] = {
        {"designer: always checked", false, nullptr, true},
        {"value 1", true, "1", true},
        {"value 0", true, "0", false},
        {"no value", true, nullptr, false},
        {"value 11", true, "11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.calls.clear();
        device.pictures.clear();
        // Back to the designer's state first; reportPrinting() then turns printing on only for the
        // cases that need it, with a table free of the last case's value.
        ctx->printing = 0;
        ctx->slots[0].fieldValues.clear();
        if (c.printing) reportPrinting();
        if (c.value) setValue(kKindData2, i, c.value);
        ASSERT_EQ(DrawData2(*ctx, i), 0);
        // The picture is 92 pixels square and is stretched to the mark's 255.
        EXPECT_EQ(named("stretchdib"), Calls{"stretchdib 7 872,372,255,255,92,92"});
        EXPECT_EQ(named("stretch"), Calls{"stretch 7 4"});
        // Fatal, because the next line reads the first picture.
        ASSERT_EQ(device.pictures.size(), 1u);
        EXPECT_EQ(device.pictures[0], decoded(12, c.checked));
    }
    // If both pictures were alike, the comparisons above could not tell a checked mark from an
    // unchecked one.
    EXPECT_NE(decoded(12, true), decoded(12, false));
}

TEST_F(TextDrawersTest, CheckEllipsesAreDrawnOnlyWhenChecked) {
    // Mark 18 of size 13: 675 x 450, placed 1426 and 657 in: 808, 372 twips, 382 x 255 pixels;
    // line width code 12 (40): mm2px(40, 1440) = 22.
    const i32 i = check(2000, 1000, 18, 13, 12, 12, 12);
    reportPrinting();
    setValue(kKindData2, i, "1");
    ASSERT_EQ(DrawData2(*ctx, i), 0);
    // The call takes corners, not a size: 808 + 382 = 1190 and 372 + 255 = 627.
    EXPECT_EQ(named("ellipse"), Calls{"ellipse 7 808,372,1190,627"});
    EXPECT_EQ(device.pens, Calls{"0,22,255"});  // the field's colour, kept in black and white too
    device.calls.clear();
    // Same length as before, so this simply overwrites the "1".
    setValue(kKindData2, i, "0");
    ASSERT_EQ(DrawData2(*ctx, i), 0);
    EXPECT_TRUE(named("ellipse").empty());
}

TEST_F(TextDrawersTest, CheckCodesOutsideTheirRangesDrawNothing) {
    struct Case {
        const char* what;
        // Each case puts a single code out of range and keeps the others at usable values, so that
        // code alone must stop the drawing.
        u8 mark, size, px, py, width;
    };
    const Case cases[] = {
        {"mark 20", 20, 13, 12, 12, 11},   {"mark 255", 255, 13, 12, 12, 11}, {"size 10", 12, 10, 12, 12, 11},
        {"size 16", 17, 16, 12, 12, 11},   {"placement x 14", 12, 13, 14, 12, 11},
        {"placement y 10", 12, 13, 12, 10, 11}, {"ellipse width 16", 17, 13, 12, 12, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page().records[kKindData2].clear();
        device.calls.clear();
        const i32 i = check(2000, 1000, c.mark, c.size, c.px, c.py, c.width);
        // An unknown code is passed over silently: the call returns 0 and nothing appears.
        ASSERT_EQ(DrawData2(*ctx, i), 0);
        EXPECT_TRUE(named("stretchdib").empty());
        EXPECT_TRUE(named("ellipse").empty());
        EXPECT_EQ(env().fontNumber, -1);  // not laid out as a text either
    }
    // A box too small for the mark puts it at the box's corner.
    page().records[kKindData2].clear();
    device.calls.clear();
    ASSERT_EQ(DrawData2(*ctx, check(100, 100, 11, 15, 13, 13)), 0);
    // The mark keeps its full 340 pixels. Centring or aligning it in 100 would give a negative
    // offset, since 100 - 340 = -240, and the offset is held at 0.
    EXPECT_EQ(named("stretchdib"), Calls{"stretchdib 7 0,0,340,340,92,92"});
}

TEST_F(TextDrawersTest, BoxesAtTheEndsOfTheCoordinateRangeAreDrawnWithoutOverflow) {
    // Every overlay and mark of fields whose boxes reach past the range (UBSan checks the sums).
    ctx->fieldNameDisplay = ctx->keyFieldDisplay = ctx->dataDisplay = 1;
    // The value serves as position and size at once, so a right edge worked out as x + width in 32
    // bits would leave the range at both ends.
    for (i32 x : {INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(x);
        page().records[kKindData].clear();
        page().records[kKindData2].clear();
        const i32 d1 = text2(kKindData, x, x, x, x, "a\tb");
        const i32 d2 = text2(kKindData2, x, x, x, x, "a\tb");
        const i32 c = check(x, x, 12, 13, 13, 13);
        for (i32 k : {d2, c}) {
            Text2Record& r = *reinterpret_cast<Text2Record*>(at(kKindData2, k));
            // check() always puts its box at 0,0, so the position has to be moved to the limit
            // afterwards.
            r.x = r.y = x;
        }
        reportPrinting();
        setValue(kKindData, d1, "1");
        setValue(kKindData2, d2, "1");
        // Only the return values are compared; what lands on the surface for such boxes is left
        // open.
        EXPECT_EQ(DrawData(*ctx, d1), 0);
        EXPECT_EQ(DrawData2(*ctx, d2), 0);
        EXPECT_EQ(DrawData2(*ctx, c), 0);
    }
}

TEST_F(TextDrawersTest, KeyFieldsAreMarkedByTheirTabs) {
    struct Case {
        const char* text;
        int key;
    };
    // No tab means no key field, and one to three tabs mean a key field. With four tabs the fifth
    // part decides: "0" says no, "1" says yes.
    const Case cases[] = {{"plain", 0}, {"name\tshown", 1}, {"a\tb\tc\td", 1}, {"a\tb\tc\td\t0", 0}, {"a\tb\tc\td\t1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page().records[kKindData2].clear();
        const i32 i = text2(kKindData2, 0, 0, 100, 100, c.text);
        EXPECT_EQ(IsKeyField2(page(), i), c.key);
        // Marking returns 0 for a key field and -1 for a field that is not one.
        EXPECT_EQ(MarkKeyField2(*ctx, page(), i), c.key ? 0 : -1);
    }
}

TEST_F(TextDrawersTest, OnlyTheOldPlatformFamilyPrintsEffectsBevelledInBlackAndWhite) {
    // The same block is carried through the whole test and each step changes a little of it, so
    // the order of the steps matters.
    ExtAttrBlock fx{};
    fx.shadowOn = 1;
    fx.shadowType = 3;
    ctx->outputKind = kOutputPrinter;
    ctx->header.colorFlag = 0;
    ctx->platformId = kPlatformIdNt;
    EXPECT_EQ(IsMonoEffectPrint(*ctx, fx), 0);
    ctx->platformId = 1;
    EXPECT_EQ(IsMonoEffectPrint(*ctx, fx), 1);
    fx.shadowType = 7;  // inner shadows stay
    EXPECT_EQ(IsMonoEffectPrint(*ctx, fx), 0);
    // The shadow type is still 7, so it is the 3-D effect alone that turns the answer to 1.
    fx.effect3dOn = 1, fx.mode3d = 22;
    EXPECT_EQ(IsMonoEffectPrint(*ctx, fx), 1);
    ctx->header.colorFlag = 1;
    EXPECT_EQ(IsMonoEffectPrint(*ctx, fx), 0);
}

// Returns what the command writes to standard output, empty if it could not be started and
// "failed" if it ended with an error, such as a program that is not installed. Neither can pass
// for the expected output.
std::string run(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[65536];
    // Appends by count, not as a C string, because pixel data contains zero bytes.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    return ::pclose(p) == 0 ? out : std::string("failed");
}

TEST(CheckPictures, ImageMagickReadsThemAsOurDecoderDoes) {
    // The leading colons are needed: inside this namespace a plain testing would mean the
    // project's own one. GoogleTest's path ends in a separator, so file names are appended
    // directly.
    const std::string dir = ::testing::TempDir();
    // These marks are pictures; the tests draw 18 as an ellipse, and 17 has no bitmap that
    // decodes.
    for (int mark = 11; mark <= 16; ++mark) {
        for (bool checked : {true, false}) {
            SCOPED_TRACE(std::to_string(mark) + (checked ? " checked" : " unchecked"));
            const auto file = checkPictureFile(mark, checked);
            const std::string path = dir + "check" + std::to_string(mark) + (checked ? "on" : "off") + ".bmp";
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before the commands below read it.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                       static_cast<std::streamsize>(file.size()));
            EXPECT_EQ(run("identify -format '%w %h %z %C' '" + path + "'"), "92 92 4 RLE");
            const std::string rgb = run("convert '" + path + "' -depth 8 rgb:-");
            // Fatal, as the loop below indexes both buffers up to this size.
            ASSERT_EQ(rgb.size(), 92u * 92u * 3u);
            std::vector<std::uint8_t> ours;
            int w = 0, h = 0;
            ASSERT_TRUE(decodeBitmap4(file, ours, w, h));
            ASSERT_EQ(ours.size(), 92u * 92u * 3u);  // 276-byte rows need no padding
            std::size_t differing = 0;
            // ImageMagick writes red, green, blue and the decoder blue, green, red, so the outer
            // bytes are compared crosswise. Counting gives one failure message instead of up to
            // 8,464, one per pixel.
            for (std::size_t k = 0; k < ours.size(); k += 3)
                if (static_cast<std::uint8_t>(rgb[k]) != ours[k + 2] ||
                    static_cast<std::uint8_t>(rgb[k + 1]) != ours[k + 1] ||
                    static_cast<std::uint8_t>(rgb[k + 2]) != ours[k])
                    ++differing;
            EXPECT_EQ(differing, 0u);
            // The checked picture holds ink beyond its frame.
            std::size_t dark = 0;
            // The first byte of each pixel is its blue part; below half it counts as dark.
            for (std::size_t k = 0; k < ours.size(); k += 3) dark += ours[k] < 128;
            EXPECT_GT(dark, 500u);
        }
    }
}

TEST(CheckPictures, DamagedBitmapsAreRefused) {
    const auto good = checkPictureFile(11, true);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // A writable copy, filled again from the good file before each new kind of damage so that only
    // one is tested at a time.
    std::vector<std::uint8_t> bad(good.begin(), good.end());
    // The two headers of a bitmap file take 14 + 40 = 54 bytes, so 40 bytes end inside the second
    // one.
    EXPECT_FALSE(decodeBitmap4(std::span(bad).first(40), px, w, h));
    storeLE<i32>(bad.data() + 18, 100000);  // width
    EXPECT_FALSE(decodeBitmap4(bad, px, w, h));
    bad.assign(good.begin(), good.end());
    storeLE<std::uint32_t>(bad.data() + 10, 0x7FFFFFFF);  // data past the file
    EXPECT_FALSE(decodeBitmap4(bad, px, w, h));
    bad.assign(good.begin(), good.end());
    bad.resize(bad.size() / 2);  // a stream cut short decodes what it holds
    EXPECT_TRUE(decodeBitmap4(bad, px, w, h));
    // A mark without a picture must be refused as well, not decoded as an empty image.
    EXPECT_FALSE(decodeBitmap4(checkPictureFile(17, true), px, w, h));
}

}  // namespace
}  // namespace rpt::engine::render::testing
