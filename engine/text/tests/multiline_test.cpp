// The multi-line layout on a recording device with fixed advances: at 10 points the measuring
// font's half-width characters are 1,600 px wide and its full-width ones 3,200 px, all 3,200 px
// high, so on a 144-dpi target a half-width character takes 10 px and a line 20 px. Boxes are
// multiples of 36 twips, where the layout's integer steps come out exact.
#include "engine/text/multiline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../../render/tests/recording_surface.h"

namespace rpt::engine::text {
namespace {

using render::testing::RecordingSurface;

constexpr Handle kTarget = 5, kBackBuffer = 7;

struct Drawn {
    int dc = 0, x = 0, y = 0;
    std::string text;
    bool operator==(const Drawn&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{" << d.dc << " " << d.x << "," << d.y << " '" << d.text << "'}";
}

struct Rig {
    RecordingSurface device;
    render::SurfaceOverride use{device};
    std::unique_ptr<EngineContext> ctx = createContext();
    TextDrawEnv env;
    FixedAdvanceMeasurer measurer{1600, 3200, 3200};
    FixedAdvanceWideMeasurer wideMeasurer{1600, 3200, 3200};
    model::Text2Record record{};
    model::ExtAttrBlock ext{};

    explicit Rig(int dpi = 144, int outputKind = 1) {
        ctx->outputKind = outputKind;
        ctx->targetDc = kTarget;
        ctx->backBufferDc = kBackBuffer;
        ctx->fastPrint = 0;
        env.targetDc = kTarget;
        env.targetDpi = env.measureDpi = dpi;
        env.targetScale = env.measureScale = 144000 / dpi;
        env.zoom = 100;
        env.outputKind = outputKind;
        env.measureFont = 301;
        env.targetFont = 302;
        record.fontSize = 100;
        record.widthRatio = 100;
        record.linePitch = record.charPitch = 128;
        record.columns = 1;
        record.lineDistance = 50;
        record.fill = 1;
        record.backMode = 1;
        box(1440, 1440, 1440, 1440);
    }
    void box(i32 x, i32 y, i32 w, i32 h) {
        record.x = x, record.y = y, record.width = w, record.height = h;
    }
    SjisSetup setup() {
        SjisSetup s;
        s.target = s.reference = &measurer;
        return s;
    }
    WideSetup wideSetup() {
        WideSetup s;
        s.target = s.reference = &wideMeasurer;
        return s;
    }
    int draw(const std::string& text, int alignment = 0) {
        return DrawMultiLine2(*ctx, env, record, ext, text.c_str(), alignment, setup());
    }
    int drawWide(const std::u16string& text, int alignment = 0) {
        return DrawMultiLine2W(*ctx, env, record, ext, text.c_str(), alignment, wideSetup());
    }
    // Every character drawn, in order ("text" and "textw" calls).
    std::vector<Drawn> characters() const {
        std::vector<Drawn> out;
        for (const std::string& c : device.calls) {
            if (c.rfind("text ", 0) != 0 && c.rfind("textw ", 0) != 0) continue;
            std::istringstream in(c);
            std::string word, at;
            Drawn d;
            char comma = 0;
            in >> word >> d.dc >> d.x >> comma >> d.y;
            std::getline(in, d.text);
            if (!d.text.empty() && d.text[0] == ' ') d.text.erase(0, 1);
            out.push_back(d);
        }
        return out;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& c : device.calls)
            if (c.rfind("moveto ", 0) == 0 || c.rfind("lineto ", 0) == 0) out.push_back(c);
        return out;
    }
};

// Positions of the first character of each drawn line: a character whose predecessor stood on
// another row (or column for vertical text).
std::vector<std::pair<int, int>> lineStarts(const std::vector<Drawn>& chars, bool vertical = false) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const bool newLine = i == 0 || (vertical ? chars[i].x != chars[i - 1].x || chars[i].y < chars[i - 1].y
                                                 : chars[i].y != chars[i - 1].y || chars[i].x < chars[i - 1].x);
        if (newLine) out.emplace_back(chars[i].x, chars[i].y);
    }
    return out;
}

TEST(MultiLine, CharactersStepByTheirAdvanceAndLinesByTheFontSize) {
    Rig rig;
    ASSERT_EQ(rig.draw("AB\x82\xA0" "C\r\nD"), 0);
    const std::vector<Drawn> expected = {
        {kTarget, 144, 144, "A"}, {kTarget, 154, 144, "B"}, {kTarget, 164, 144, "\x82\xA0"},
        {kTarget, 184, 144, "C"}, {kTarget, 144, 164, "D"},
    };
    EXPECT_EQ(rig.characters(), expected);
}

TEST(MultiLine, GaijiCharactersAreMeasuredAndDrawnLikeOthers) {
    Rig rig;
    ASSERT_EQ(rig.draw("A\xF0\x40" "B\xF9\xFC"), 0);
    const std::vector<Drawn> expected = {
        {kTarget, 144, 144, "A"}, {kTarget, 154, 144, "\xF0\x40"}, {kTarget, 174, 144, "B"},
        {kTarget, 184, 144, "\xF9\xFC"}};
    EXPECT_EQ(rig.characters(), expected);
    Rig wide;
    ASSERT_EQ(wide.drawWide(u"A\uE000B"), 0);
    std::vector<int> xs;
    for (const Drawn& d : wide.characters()) xs.push_back(d.x);
    EXPECT_EQ(xs, (std::vector<int>{144, 154, 174}));
}

TEST(MultiLine, EffectPassesHandTheCharactersToTheRenderers) {
    struct Case {
        const char* name;
        EffectPass pass;
        u8 shadowType, mode3d, frameStyle;
        i16 frameSize;
        i32 fastPrint;
        bool drawnPlainly;
    };
    const Case cases[] = {
        {"shadow pass", EffectPass::Shadow, 1, 0, 0, 0, 0, false},
        {"shadow pass without a shadow type draws the text", EffectPass::Shadow, 0, 0, 0, 0, 0, true},
        {"3-D pass", EffectPass::ThreeD, 0, 21, 0, 0, 0, false},
        {"bevelled characters", EffectPass::Plain, 0, 0, 1, 20, 0, false},
        {"bevel without a size draws the text", EffectPass::Plain, 0, 0, 1, 0, 0, true},
        {"fast print mode draws no effect", EffectPass::Shadow, 1, 0, 1, 20, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.ctx->fastPrint = c.fastPrint;
        rig.ext.shadowType = c.shadowType;
        rig.ext.mode3d = c.mode3d;
        rig.ext.frameStyle = c.frameStyle;
        rig.ext.frameSize1 = c.frameSize;
        SjisSetup setup = rig.setup();
        setup.pass = c.pass;
        ASSERT_EQ(DrawMultiLine2(*rig.ctx, rig.env, rig.record, rig.ext, "AB", 0, setup), 0);
        EXPECT_EQ(rig.characters().size(), c.drawnPlainly ? 2u : 0u);
    }
}

TEST(MultiLine, OneLineModeDrawsOnlyTheFirstLineAndPrintersFitHalfACharacterMore) {
    // 1,440 twips hold 14.4 half-width characters: the screen draws 14, a printer 15.
    const std::string text(40, 'A');
    Rig screen;
    screen.record.lineFeed = 2;
    ASSERT_EQ(screen.draw(text), 0);
    EXPECT_EQ(screen.characters().size(), 14u);
    EXPECT_EQ(lineStarts(screen.characters()).size(), 1u);

    Rig printer(144, 9);
    printer.record.lineFeed = 2;
    ASSERT_EQ(printer.draw(text), 0);
    const auto chars = printer.characters();
    ASSERT_EQ(chars.size(), 15u);
    EXPECT_EQ(chars.front().dc, kBackBuffer);  // a page bitmap draws into its back buffer
    EXPECT_EQ(chars.back().x, 144 + 140);
}

TEST(MultiLine, ColumnsAndLineFeedDirections) {
    // 32 characters, 8 to a column line; three columns with 10 points between them. Across a
    // 2,880-twip box each column is 827 px wide plus a gap of 198 px (the layout's truncations).
    const std::string text = std::string(8, 'A') + std::string(8, 'B') + std::string(8, 'C') + std::string(8, 'D');
    struct Case {
        const char* name;
        u8 lineFeed;
        i16 direction;
        i32 w, h;
        std::vector<std::pair<int, int>> starts;
    };
    const Case cases[] = {
        // Reverse line feed fills from the last column upwards; three lines fit a column.
        {"reverse, horizontal", 1, 0, 2880, 720, {{349, 196}, {349, 176}, {349, 156}, {246, 196}}},
        // Forward: the first column from the top.
        {"forward, horizontal", 0, 0, 2880, 720, {{144, 144}, {144, 164}, {144, 184}, {246, 144}}},
        // Vertical columns (1,787 px high) are stacked; reverse starts at the bottom one and its
        // lines go rightwards.
        {"reverse, vertical", 1, 1, 720, 5760, {{144, 541}, {164, 541}, {184, 541}, {144, 342}}},
        // Vertical forward: the first line at the right edge, the next ones to its left.
        {"forward, vertical", 0, 1, 720, 5760, {{196, 144}, {176, 144}, {156, 144}, {196, 342}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.box(1440, 1440, c.w, c.h);
        rig.record.columns = 3;
        rig.record.columnGap = 10;
        rig.record.lineFeed = c.lineFeed;
        rig.record.direction = c.direction;
        ASSERT_EQ(rig.draw(text), 0);
        const auto chars = rig.characters();
        ASSERT_EQ(chars.size(), 32u);
        EXPECT_EQ(lineStarts(chars, c.direction == 1), c.starts);
    }
}

TEST(MultiLine, AColumnLowerThanOneLineMovesEvenTheFirstLine) {
    Rig rig;
    rig.box(1440, 1440, 2880, 180);
    rig.record.columns = 2;
    rig.record.columnGap = 10;
    ASSERT_EQ(rig.draw("AB"), 0);
    // 180 twips hold no 10-point line: the first line goes to column 1, a column (1,340 px) and
    // a gap (198 px) to the right.
    EXPECT_EQ(rig.characters(), (std::vector<Drawn>{{kTarget, 297, 144, "A"}, {kTarget, 307, 144, "B"}}));
}

TEST(MultiLine, VerticalForwardTextStartsAtTheRightEdge) {
    Rig rig;
    rig.record.direction = 1;
    ASSERT_EQ(rig.draw("\x82\xA0\x82\xA2\r\n\x82\xA4"), 0);
    // The box's right edge is 288; a character is 20 px wide; lines step leftwards by 20.
    const std::vector<Drawn> expected = {
        {kTarget, 268, 144, "\x82\xA0"}, {kTarget, 268, 164, "\x82\xA2"}, {kTarget, 248, 144, "\x82\xA4"}};
    EXPECT_EQ(rig.characters(), expected);
}

TEST(MultiLine, WordWrapJustifiesEveryLineButTheLastOfAParagraph) {
    Rig rig;
    rig.record.wordWrap = 1;
    ASSERT_EQ(rig.draw("aaaaa bbbbb ccccc"), 0);
    const auto chars = rig.characters();
    ASSERT_EQ(chars.size(), 16u);  // the blank that ends the first line is dropped
    // 11 characters spread over 1,440 twips: 5.44 M LU of room in 10 gaps, 13.4 px a step.
    for (int j = 0; j < 11; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(chars[static_cast<std::size_t>(j)].x, (144000 + 13400 * j) / 1000);
        EXPECT_EQ(chars[static_cast<std::size_t>(j)].y, 144);
    }
    EXPECT_EQ(chars[10].x + 10, 288);  // the line ends at the box's edge
    for (int j = 0; j < 5; ++j) EXPECT_EQ(chars[static_cast<std::size_t>(11 + j)].x, 144 + 10 * j);
}

TEST(MultiLine, AlignmentPlacesTheLineInItsRoom) {
    struct Case {
        int alignment;
        std::string text;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {0, "AB", {144, 154}},
        {1, "AB", {268, 278}},
        {2, "AB", {206, 216}},
        {3, "A", {144}},          // justify with one character: at the start
        {3, "AB", {144, 278}},    // two characters: one at each end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Rig rig;
        ASSERT_EQ(rig.draw(c.text, c.alignment), 0);
        std::vector<int> xs;
        for (const Drawn& d : rig.characters()) xs.push_back(d.x);
        EXPECT_EQ(xs, c.xs);
    }
}

TEST(MultiLine, ReversedWritingStartsAtTheLeftEdgeAndAnIndentShortensWithoutMoving) {
    Rig rig;
    rig.record.direction = 2;
    rig.record.indent = 10;  // 10 points: the first line holds 12 characters instead of 14
    ASSERT_EQ(rig.draw("ABCDEFGHIJKLMNOP"), 0);
    std::string row1, row2;
    const auto chars = rig.characters();
    ASSERT_EQ(chars.size(), 16u);
    for (const Drawn& d : chars) (d.y == 144 ? row1 : row2) += d.text;
    EXPECT_EQ(row1, "LKJIHGFEDCBA");
    EXPECT_EQ(row2, "PONM");
    EXPECT_EQ(chars[0].x, 144);
    EXPECT_EQ(chars[12].x, 144);

    Rig forward;
    forward.record.indent = 10;
    ASSERT_EQ(forward.draw("ABCDEFGHIJKLMNOP"), 0);
    EXPECT_EQ(forward.characters()[0].x, 164);   // 10 points at 144 dpi
    EXPECT_EQ(forward.characters()[12].x, 144);  // the second line of the paragraph is not indented
}

TEST(MultiLine, ALineDrawsAtMost257BytesAndTheNextLineStartsAfterIt) {
    Rig rig;
    rig.box(1440, 1440, 36000, 1440);
    ASSERT_EQ(rig.draw(std::string(300, 'A') + "\r\nB"), 0);
    const auto chars = rig.characters();
    ASSERT_EQ(chars.size(), 258u);
    EXPECT_EQ(chars[256].x, 144 + 2560);
    EXPECT_EQ(chars.back(), (Drawn{kTarget, 144, 164, "B"}));
}

TEST(MultiLine, DoubleUnderlineAndStrikeOut) {
    // Two lines 2g apart under the line (g = 0.5 mm = 2 px at 144 dpi); for vertical text left of it.
    Rig horizontal;
    horizontal.record.underline = 6;
    ASSERT_EQ(horizontal.draw("AB"), 0);
    EXPECT_EQ(horizontal.lines(), (std::vector<std::string>{"moveto 5 144,164", "lineto 5 164,164",
                                                            "moveto 5 144,168", "lineto 5 164,168"}));
    Rig vertical;
    vertical.record.direction = 1;
    vertical.record.underline = 6;
    ASSERT_EQ(vertical.draw("AB"), 0);
    EXPECT_EQ(vertical.lines(), (std::vector<std::string>{"moveto 5 268,144", "lineto 5 268,184",
                                                          "moveto 5 264,144", "lineto 5 264,184"}));
    Rig struck;
    struck.record.strikeOut = 6;
    ASSERT_EQ(struck.draw("AB"), 0);
    EXPECT_EQ(struck.lines(), (std::vector<std::string>{"moveto 5 144,152", "lineto 5 164,152",
                                                        "moveto 5 144,156", "lineto 5 164,156"}));
}

TEST(MultiLine, TextClipSwitchClipsToTheBoxAndRestoresTheFrameClip) {
    Rig rig;
    rig.env.textClip = 1;
    ASSERT_EQ(rig.draw("A"), 0);
    // Left and right half a character wider (2B = 20 px), the top one line higher.
    EXPECT_EQ(rig.device.named("cliprect"),
              (std::vector<std::string>{"cliprect 5 124,124,308,288", "cliprect 5 none"}));
}

TEST(MultiLine, SpecialFaceDrawsTheWholeTextOnce) {
    Rig rig;
    SjisSetup setup = rig.setup();
    setup.specialFace = true;
    const std::string text = "(00)1234 5678";
    ASSERT_EQ(DrawMultiLine2(*rig.ctx, rig.env, rig.record, rig.ext, text.c_str(), 0, setup), 0);
    EXPECT_EQ(rig.characters(), (std::vector<Drawn>{{kTarget, 144, 144, text}}));
}

TEST(MultiLine, OutlinedCharactersAreDrawnAsPathsWithTheCallersPen) {
    Rig rig;
    rig.record.outline = 1;
    SjisSetup setup = rig.setup();
    setup.trueType = true;
    ASSERT_EQ(DrawMultiLine2(*rig.ctx, rig.env, rig.record, rig.ext, "A", 0, setup), 0);
    EXPECT_TRUE(rig.characters().empty()) << "without a pen the line is not drawn";

    setup.outlinePen = rig.device.createPen(0, 1, 0);
    rig.device.calls.clear();
    ASSERT_EQ(DrawMultiLine2(*rig.ctx, rig.env, rig.record, rig.ext, "A", 0, setup), 0);
    // Begin, end, stroke and fill; the pen the outline pen replaced (the DC's first pen) goes back.
    const std::string pen = std::to_string(setup.outlinePen);
    const std::vector<std::string> expected = {"select 5 " + pen, "path 5 0", "bkmode 5 1", "text 5 144,144 A",
                                               "path 5 1",         "path 5 2", "select 5 2000"};
    EXPECT_EQ(rig.device.calls, expected);
}


TEST(MultiLine, AWideBoxBreaksAlikeAtEveryResolution) {
    // 40,000 twips (about 70 cm): the box's measures pass 32 bits at every resolution.
    std::string text;
    for (int i = 0; i < 300; ++i) text += i % 3 == 2 ? "\x82\xA0" : "A";
    text += "\r\n" + text;
    auto draw = [&](int dpi) {
        Rig rig(dpi);
        rig.measurer = FixedAdvanceMeasurer(4800, 9600, 3200);  // four lines to a paragraph
        rig.box(720, 720, 40000, 2000);
        EXPECT_EQ(rig.draw(text), 0);
        return rig.characters();
    };
    const std::vector<Drawn> base = draw(144);
    ASSERT_EQ(base.size(), 600u);
    EXPECT_EQ(lineStarts(base).size(), 8u);
    for (int dpi : {600, 1200}) {
        SCOPED_TRACE(dpi);
        const std::vector<Drawn> fine = draw(dpi);
        ASSERT_EQ(fine.size(), base.size());
        EXPECT_EQ(lineStarts(fine).size(), lineStarts(base).size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_EQ(fine[i].text, base[i].text);
            EXPECT_NEAR(fine[i].x * 144.0 / dpi, base[i].x, 1.0) << i;
            EXPECT_NEAR(fine[i].y * 144.0 / dpi, base[i].y, 1.0) << i;
        }
    }
}

TEST(MultiLine, Utf16TextDrawsOutputCharactersAndEndsLinesAtALoneCR) {
    Rig rig;
    ASSERT_EQ(rig.drawWide(u"e\u0951\u0952B\rC"), 0);
    // One call for the base and its marks; the lone CR starts a new line.
    const std::vector<Drawn> expected = {{kTarget, 144, 144, ""}, {kTarget, 154, 144, ""}, {kTarget, 144, 164, ""}};
    EXPECT_EQ(rig.characters(), expected);
}

TEST(MultiLine, FirstGenerationEnginesTakeTheAlignmentFromTheRecord) {
    Rig rig;
    model::DataRecord record{};
    std::memcpy(&record, &rig.record, sizeof record);  // the first generation is the prefix
    record.align = 1;
    const TextAttributes attrs = textAttributesOf(record);
    ASSERT_EQ(DrawMultiLine(*rig.ctx, rig.env, attrs, "AB", rig.setup()), 0);
    ASSERT_EQ(DrawMultiLineW(*rig.ctx, rig.env, attrs, u"A\u0951", rig.wideSetup()), 0);
    const auto chars = rig.characters();
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].x, 268);
    EXPECT_EQ(chars[1].x, 278);
    // Unit by unit: the mark is a full-width character of its own, drawn after the letter.
    EXPECT_EQ(chars[2].x, 288 - 30);
    EXPECT_EQ(chars[3].x, 288 - 20);
}

TEST(MultiLine, TurnedCharactersKeepTheirCell) {
    // Values of the margin table (Python's floating point, cut); the two halves of the table meet
    // at their boundaries, so neighbouring angles lie close.
    struct Case {
        int degrees;
        bool doubleByte;
        i32 w, h;
        i64 x, y;
    };
    const Case cases[] = {
        {90, true, 3200, 3200, 241404, 3409479},      {126, true, 3200, 3200, 1564458, 3862462},
        {127, true, 3200, 3200, 1603949, 3862738},    {306, true, 3200, 3200, 1635541, -662462},
        {307, true, 3200, 3200, 1596050, -662738},    {146, false, 1600, 3200, 790633, 3388829},
        {147, false, 1600, 3200, 821854, 3388720},    {326, false, 1600, 3200, 809366, -188829},
        {327, false, 1600, 3200, 778145, -188720},    {360, false, 1600, 3200, -192535, 111755},
        {361, true, 3200, 3200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Margin m = GetMarginByFontAngle(c.degrees, c.doubleByte, c.w, c.h);
        EXPECT_EQ(m.x, c.x);
        EXPECT_EQ(m.y, c.y);
    }
}

TEST(MultiLine, RecordValuesOutOfRangeAreBounded) {
    model::Text2Record r{};
    r.columns = 9;
    r.columnGap = 250;
    r.widthRatio = 0;
    r.fontSize = -5;
    r.indent = 30000;
    r.lineDistance = -1;
    r.fineX = 999;
    r.fineY = -999;
    const TextAttributes a = textAttributesOf(r);
    EXPECT_EQ(a.columns, 1);
    EXPECT_EQ(a.columnGap, 100);
    EXPECT_EQ(a.widthRatio, 25);
    EXPECT_EQ(a.fontSize, 1);
    EXPECT_EQ(a.indent, 100);
    EXPECT_EQ(a.lineDistance, 0);
    EXPECT_EQ(a.fineX, 50);
    EXPECT_EQ(a.fineY, -50);

    // A box of extreme size lays out without overflow (the sanitizers watch the arithmetic).
    for (i32 side : {INT32_MAX, INT32_MIN, 0, -1}) {
        Rig rig;
        rig.box(side, side, side, side);
        rig.record.columns = 5;
        rig.record.indent = -100;
        rig.record.charPitch = 0;
        rig.record.underline = 6;
        rig.env.textClip = 1;
        EXPECT_EQ(rig.draw("AB\x82\xA0\r\nCD"), 0);
    }
}

}  // namespace
}  // namespace rpt::engine::text
