// Operator text of the graphics state, fill patterns and vector drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "pdf/tbfont.h"
#include "pdf/tbpdflib.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// What `op` appends to the page's content stream.
std::string written(CTbPdfLib& w, const std::function<void()>& op) {
    const std::size_t before = w.content().size();
    op();
    return w.content().substr(before);
}

// The search resumes behind each match, so occurrences never overlap; what must not be empty, or
// the loop would not move on.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(NumberTextTest, DecimalsAreTrimmedAndOverflowKeepsItsSign) {
    struct Case {
        void (*format)(double, char*);
        double value;
        const char* text;
    };
    // The length limit ignores the sign: 12345.678 takes nine characters and fits, 123456.789
    // would take ten and becomes 99999.999, with the minus put back for negative input. A tiny
    // negative value keeps its sign after rounding, so -0.0004 gives -0.
    const Case cases[] = {
        {decimal3, 0, "0"},           {decimal3, 1, "1"},
        {decimal3, 2, "2"},           {decimal3, 2.5, "2.5"},
        {decimal3, 0.3921, "0.392"},  {decimal3, -12.25, "-12.25"},
        {decimal3, -0.0004, "-0"},    {decimal3, 12345.678, "12345.678"},
        {decimal3, -12345.678, "-12345.678"},   // fits the field; only its sign makes it 10 long
        {decimal3, 123456.789, "99999.999"},    {decimal3, -123456.789, "-99999.999"},
        {decimal3, 1e9, "99999.999"},           {decimal2, 3.14159, "3.14"},
        {decimal2, -12345678.25, "-99999.99"},    {decimal1, 10.5, "10.5"},
        {decimal1, 1234567, "1234567"},         {decimal1, 12345678, "99999.9"},
    };
    for (const Case& c : cases) {
        char out[kNumTextSize];
        c.format(c.value, out);
        EXPECT_STREQ(out, c.text) << c.value;
    }
    // Components are fractions of 255, so 100 gives 0.392, except that 64, 128 and 192 come out as
    // exact quarters; 128 / 255 would have given 0.502. Negative input is taken as 0.
    const std::pair<int, const char*> colours[] = {{128, "0.5"}, {64, "0.25"}, {192, "0.75"}, {255, "1"},
                                                   {0, "0"},     {-1, "0"},    {100, "0.392"}};
    for (const auto& [component, text] : colours) {
        char out[kNumTextSize];
        CTbPdfLib::colorConv(component, out);
        EXPECT_STREQ(out, text) << component;
    }
}

// Each test gets a fresh writer with one open page of 300 x 200 points. Drawing calls take half
// points counted from the top left, while PDF counts from the bottom left, so (x, y) is written as
// (x / 2, 200 - y / 2). For example (600, 400) becomes 300 0.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { test::startOnePage(w, 300, 200); }
    CTbPdfLib w;
};

// The written width is (width - 1) / 2 and not below 0: 4 gives 1.5, while 1, 0 and -7 all give 0.
TEST_F(GraphicsTest, LineWidthIsWrittenMinusOneAndHalved) {
    const std::pair<int, const char*> cases[] = {{1, "0 w\r\n"}, {5, "2 w\r\n"}, {4, "1.5 w\r\n"},
                                                 {0, "0 w\r\n"}, {-7, "0 w\r\n"}};
    for (const auto& [width, text] : cases) {
        const int given = width;  // a lambda may not capture a structured binding in every compiler
        w.Grestore();             // forgets the width written last
        EXPECT_EQ(written(w, [&] { w.set_LineWidth(given); }), text) << width;
    }
    EXPECT_EQ(w.lineWidth(), 1);
}

// Dash lengths depend on width and cap. With cap 0 the round line ends lengthen each painted dash:
// width 10 is written as 4.5 points, so [ 10 10 ] looks like 14.5 on and 5.5 off, close to the [
// 15 5 ] used with the flat cap 2. A dot can have length 0 with round ends, but flat ends would
// paint nothing for it, so width 20 with cap 2 uses [ 10 10 ].
TEST_F(GraphicsTest, DashPatternsFollowStyleWidthAndCap) {
    struct Case {
        int style, width, cap;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, 0, "[ 4  4 ] 0 d\r\n"},        {1, 10, 2, "[ 15  5 ] 0 d\r\n"},
        {1, 10, 0, "[ 10  10 ] 0 d\r\n"},     {2, 10, 0, "[ 0  9 ] 0 d\r\n"},
        {2, 2, 0, "[ 0  3 ] 0 d\r\n"},        {2, 20, 2, "[ 10  10 ] 0 d\r\n"},
        {3, 2, 0, "[ 3 1 1 1 ] 0 d\r\n"},     {3, 20, 0, "[ 20 20 2 20 ] 0 d\r\n"},
        {3, 10, 2, "[ 15 5 5 5 ] 0 d\r\n"},   {4, 20, 0, "[ 20 20 2 20 2 20] 0 d\r\n"},
        {0, 20, 0, "[] 0 d\r\n"},             {6, 20, 0, "[] 0 d\r\n"},
        {-1, 20, 0, "[] 0 d\r\n"},            {5, 20, 0, ""},
    };
    for (const Case& c : cases) {
        w.Grestore();   // forgets the dash written last
        // Cap and width go first because set_LineStyle builds the dash from them.
        w.set_LineCap(c.cap);
        w.set_LineWidth(c.width);
        EXPECT_EQ(written(w, [&] { w.set_LineStyle(c.style); }), c.text)
            << "style " << c.style << " width " << c.width << " cap " << c.cap;
    }
}

// The writer remembers what the stream holds and skips a setter that would repeat it. Cap codes
// are translated: 0 gives PDF's round cap 1 J, 1 the projecting square 2 J, 2 the butt cap 0 J; an
// unknown code such as 7 writes nothing.
TEST_F(GraphicsTest, PenIsWrittenOnlyWhenItChanges) {
    EXPECT_EQ(written(w, [&] { w.set_LineCap(0); }), "1 J\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineCap(0); }), "");
    EXPECT_EQ(written(w, [&] { w.set_LineCap(1); }), "2 J\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineCap(2); }), "0 J\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineCap(7); }), "");
    EXPECT_EQ(written(w, [&] { w.set_LineJoin(0); }), "1 j\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineJoin(1); }), "0 j\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineJoin(2); }), "2 j\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineJoin(2); }), "");
    // A restored graphics state and a new page forget the cached pen.
    w.set_LineCap(1);
    EXPECT_EQ(written(w, [&] { w.Grestore(); w.set_LineCap(1); }), "Q\r\n2 J\r\n");
    w.EndDrawObj();
    w.EndPage();
    w.StartPage();
    w.StartDrawObj();
    EXPECT_EQ(written(w, [&] { w.set_LineCap(1); }), "2 J\r\n");

    // Width and dash: the new stream wrote the thinnest solid pen.
    EXPECT_EQ(written(w, [&] { w.set_LineWidth(0); w.set_LineStyle(0); }), "");
    EXPECT_EQ(written(w, [&] { w.set_LineWidth(5); w.set_LineStyle(1); }), "2 w\r\n[ 5  5 ] 0 d\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineWidth(5); w.set_LineStyle(1); }), "");
    EXPECT_EQ(w.lineWidth(), 5);
    // A dash that follows the width changes with it; a null pen writes no dash and keeps the last.
    EXPECT_EQ(written(w, [&] { w.set_LineWidth(7); w.set_LineStyle(1); }), "3 w\r\n[ 7  7 ] 0 d\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineStyle(5); w.set_LineStyle(1); }), "");
    // Whatever the stream holds after a restore or in a new stream is written again.
    EXPECT_EQ(written(w, [&] { w.Grestore(); w.set_LineWidth(7); w.set_LineStyle(1); }),
              "Q\r\n3 w\r\n[ 7  7 ] 0 d\r\n");
    w.EndDrawObj();
    w.StartDrawObj();
    EXPECT_EQ(written(w, [&] { w.set_LineWidth(7); w.set_LineStyle(1); }), "3 w\r\n[ 7  7 ] 0 d\r\n");
}

// Packed colours hold red in the lowest byte, so 0xC04080 is red 0x80, green 0x40, blue 0xC0,
// written as 0.5 0.25 0.75. The fore colour sets both stroke (RG) and fill (rg), the line colour
// only the stroke, the text and fill colours only the fill.
TEST_F(GraphicsTest, ColoursAreWrittenAsFractions) {
    EXPECT_EQ(written(w, [&] { w.set_ForeColor(0x0000FF); }), "1 0 0 RG\r\n1 0 0 rg\r\n");
    EXPECT_EQ(written(w, [&] { w.set_ForeColor(0x0000FF); }), "") << "stroke and fill colours are cached";
    EXPECT_EQ(written(w, [&] { w.set_BackColor(0x808080); }), "");
    EXPECT_EQ(w.backColor(), (PdfRgb{128, 128, 128}));
    EXPECT_EQ(written(w, [&] { w.set_ForeColor(300, -5, 64); }), "1 0 0.25 RG\r\n1 0 0.25 rg\r\n");
    EXPECT_EQ(written(w, [&] { w.set_LineColor(0xC04080); }), "0.5 0.25 0.75 RG\r\n");
    EXPECT_EQ(written(w, [&] { w.set_TextColor(0x00FF00); }), "0 1 0 rg\r\n");
    EXPECT_EQ(w.lastFillColor(), (PdfRgb{0, 255, 0}));
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0xFFFFFF); }), "1 1 1 rg\r\n");
    EXPECT_EQ(written(w, [&] { w.set_TextOutlineColor(0xFF); }), "");
    EXPECT_EQ(w.set_BackMode(1), 0);
    EXPECT_EQ(w.set_BackMode(3), -1);
    EXPECT_EQ(w.backMode(), 1);
}

// The fill colour is written when the stream holds another one: a shape's own q...Q puts back
// the fill it found, a restore or a new stream leaves it unknown, and so does a hatched text,
// which sets a pattern as the fill without a q around it.
TEST_F(GraphicsTest, FillIsWrittenOnlyWhenTheStreamHoldsAnother) {
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x0000FF); }), "1 0 0 rg\r\n");
    EXPECT_EQ(written(w, [&] { w.set_TextColor(0x0000FF); }), "");
    EXPECT_EQ(w.lastFillColor(), (PdfRgb{255, 0, 0}));

    w.set_LineStyle(5);
    w.set_FillPattern(kFillDarkGrey);
    const std::string box = written(w, [&] { w.DrawBox(100, 100, 200, 200, 0, 0); });
    EXPECT_EQ(box.substr(0, 3), "q\r\n");
    EXPECT_NE(box.find("0.25 0.25 0.25 rg\r\n"), std::string::npos) << box;
    EXPECT_EQ(box.substr(box.size() - 3), "Q\r\n");
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x0000FF); }), "") << "the box's Q put the red back";
    // This grey was already written inside the box's q...Q. Had the cache kept it, the operator
    // would be skipped here and the next fill would come out red.
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x404040); }), "0.25 0.25 0.25 rg\r\n");

    EXPECT_EQ(written(w, [&] { w.Grestore(); w.set_FillColor(0x404040); }), "Q\r\n0.25 0.25 0.25 rg\r\n");
    w.EndDrawObj();
    w.set_ForeColor(0x00FF00);
    w.StartDrawObj();
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x00FF00); }), "") << "the new stream wrote the fore colour";
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x0000FF); }), "1 0 0 rg\r\n");

    w.set_BackMode(1);
    w.set_FillPattern(kHatchRising);
    w.fonts().set_PdfFont("Helvetica", "", 100, 0, 0, 100, 0);
    std::uint16_t failing = 0;
    const std::string hatched = written(w, [&] { w.fonts().DrawPdfText(200, 300, 0, 0, "A", 1, &failing); });
    EXPECT_NE(hatched.find(" scn\r\n"), std::string::npos) << hatched;
    EXPECT_EQ(hatched.find("Q\r\n"), std::string::npos) << "the pattern is not taken back: " << hatched;
    // Red was the last plain colour written, so a cache that overlooked the scn would skip it and
    // the next fill would be hatched.
    EXPECT_EQ(written(w, [&] { w.set_FillColor(0x0000FF); }), "1 0 0 rg\r\n");
}

TEST_F(GraphicsTest, PenSettersWaitForTheContentStream) {
    // This writer has no open stream. A width set now is not kept, as the -1 below shows, so
    // callers must set it after StartDrawObj; the colour is remembered.
    CTbPdfLib idle;
    idle.set_LineWidth(5);
    idle.set_LineStyle(1);
    idle.set_ForeColor(0xFF);
    EXPECT_EQ(idle.content(), "");
    EXPECT_EQ(idle.lineWidth(), -1);
    EXPECT_EQ(idle.foreColor(), (PdfRgb{255, 0, 0})) << "the colour itself is kept";
}

// Codes 0, 1, 5 and 11 already name patterns and map to themselves; larger ones are folded onto
// such patterns, so 14 gives 8, the /P8 of the box tests. Negative codes come back unchanged.
TEST(FillCodeTest, DesignerCodesReduceToTheWritersPatterns) {
    const std::pair<int, int> cases[] = {
        {0, 0},   {1, 1},   {5, 5},   {11, 11}, {12, 9},  {14, 8},  {16, 10}, {18, 11}, {25, 11}, {30, 7},
        {31, 6},  {33, 8},  {37, 3},  {39, 10}, {40, 11}, {213, 7}, {214, 6}, {219, 9}, {224, 8}, {236, 10},
        {244, 10}, {245, 11}, {300, 11}, {-1, -1}, {-40, -40}};
    for (const auto& [code, pattern] : cases) EXPECT_EQ(reduceFillCode(code), pattern) << code;
}

// The paint operator depends on fill and pen: B with both, f without a pen, S without a fill, and
// n with neither, which ends the path unpainted. The q...Q keeps the fill colour from leaking into
// later drawing.
TEST_F(GraphicsTest, StrokeAndFillFollowsPatternAndPen) {
    w.set_ForeColor(0);
    w.set_BackColor(0xFFFFFF);
    // Corners (20, 20) and (120, 60) give x 10, y 200 - 10 = 190 and width 50; the height is -20
    // because the rectangle runs down from its top edge.
    const std::string box = "10 190 50 -20 re\r\n";
    struct Case {
        int fill, backMode, style;
        std::string text;
    };
    // With back mode 2 a hatch first gets an opaque ground in the back colour. The rectangle is
    // then written twice, because f uses up the path and B needs it again. Fill 1 needs no rg,
    // since the stream already holds the black fore colour, and 37 is reduced to 3, the half grey.
    // The negative code drops even the outline.
    const Case cases[] = {
        {14, 2, 0, "q\r\n1 1 1 rg\r\n" + box + "f\r\n/Cs5 cs\r\n0 0 0 /P8 scn\r\n" + box + "B\r\nQ\r\n"},
        {14, 1, 0, "q\r\n/Cs5 cs\r\n0 0 0 /P8 scn\r\n" + box + "B\r\nQ\r\n"},
        {14, 1, 5, "q\r\n/Cs5 cs\r\n0 0 0 /P8 scn\r\n" + box + "f\r\nQ\r\n"},
        {0, 2, 0, "q\r\n" + box + "S\r\nQ\r\n"},
        {0, 2, 5, "q\r\n" + box + "n\r\nQ\r\n"},
        {1, 2, 0, "q\r\n" + box + "B\r\nQ\r\n"},
        {37, 2, 0, "q\r\n0.5 0.5 0.5 rg\r\n" + box + "B\r\nQ\r\n"},
        {2, 2, 5, "q\r\n0.25 0.25 0.25 rg\r\n" + box + "f\r\nQ\r\n"},
        {-3, 2, 0, "q\r\nQ\r\n"},
    };
    for (const Case& c : cases) {
        w.set_FillPattern(c.fill);
        w.set_BackMode(c.backMode);
        w.set_LineStyle(c.style);
        EXPECT_EQ(written(w, [&] { w.DrawBox(20, 20, 120, 60, 0, 0); }), c.text)
            << "fill " << c.fill << " mode " << c.backMode << " style " << c.style;
        EXPECT_EQ(w.path(), "");
    }
}

TEST_F(GraphicsTest, HatchPatternsAreWrittenOncePerDocumentAndListedPerPage) {
    w.set_FillPattern(14);
    w.DrawBox(0, 0, 10, 10, 0, 0);
    w.set_FillPattern(25);
    w.DrawBox(0, 0, 10, 10, 0, 0);
    w.EndDrawObj();
    ASSERT_EQ(w.EndPage(), 0);
    ASSERT_EQ(w.StartPage(), 0);
    ASSERT_EQ(w.StartDrawObj(), 0);
    w.set_FillPattern(15);   // the same horizontal hatch again
    w.DrawBox(0, 0, 10, 10, 0, 0);
    test::finish(w);
    const std::string doc = test::documentBytes(w);
    const std::string path = test::scratchDir() + "/hatch.pdf";
    test::writeFile(path, doc);
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;

    // Objects: page 7, content 8, hatch 8 as 9, hatch 11 as 10, page 11, content 12.
    EXPECT_EQ(count(doc, "/PatternType 1"), 2u);
    // The line across the middle of the 4 x 4 cell joins its neighbours into unbroken horizontal
    // lines. /Length 37 counts the content with its line ends, 20 + 7 + 7 + 3, without the line
    // break before endstream. /PaintType 2 means the pattern has no colour of its own, so scn has
    // to pass one.
    EXPECT_NE(doc.find("9 0 obj\r\n<< /Type /Pattern\r\n/PatternType 1\r\n/PaintType 2\r\n/TilingType 1\r\n"
                       "/BBox [0 0 4 4]\r\n/XStep 4\r\n/YStep 4\r\n/Resources 5 0 R\r\n/Length 37\r\n>>\r\nstream\r\n"
                       "[] 0 d 0 w 0 j 0 J\r\n0 2 m\r\n4 2 l\r\ns\r\n\r\nendstream\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_NE(doc.find("10 0 obj\r\n<< /Type /Pattern\r\n/PatternType 1\r\n/PaintType 2\r\n/TilingType 1\r\n"
                       "/BBox [0 0 5 5]\r\n"),
              std::string::npos);
    EXPECT_NE(doc.find("/Contents [ 8 0 R ]\r\n/MediaBox [ 0 0 300 200 ]\r\n/CropBox [ 0 0 300 200 ]\r\n"
                       "/Parent 4 0 R\r\n/Resources <<\r\n/ColorSpace << /Cs5 6 0 R >>\r\n"
                       "/Pattern <<\r\n/P8 9 0 R\r\n/P11 10 0 R\r\n>>\r\n"),
              std::string::npos);
    // The second page did not use hatch 11, so it lists only /P8, pointing at the same object 9 as
    // the first page.
    EXPECT_NE(doc.find("/Contents [ 12 0 R ]\r\n/MediaBox [ 0 0 300 200 ]\r\n/CropBox [ 0 0 300 200 ]\r\n"
                       "/Parent 4 0 R\r\n/Resources <<\r\n/ColorSpace << /Cs5 6 0 R >>\r\n"
                       "/Pattern <<\r\n/P8 9 0 R\r\n>>\r\n"),
              std::string::npos);
    EXPECT_NE(test::streamOf(path, 12).find("/Cs5 cs\r\n0 0 0 /P8 scn\r\n0 200 5 -5 re\r\nB\r\n"), std::string::npos);
}

// The ellipse's control points lie about 0.55 radii from the axes: 0.55 x 100 = 55, and 0.55 x 50
// = 27.5, cut to 27. In points that is 50 + 27.5 = 77.5 across and 175 + 13.5 = 188.5 up.
TEST_F(GraphicsTest, ShapesAndPaths) {
    // Corners in any order give the same rectangle.
    const std::string box = written(w, [&] { w.DrawBox(20, 20, 120, 60, 0, 0); });
    EXPECT_EQ(written(w, [&] { w.DrawBox(120, 60, 20, 20, 7, 9); }), box);
    EXPECT_EQ(written(w, [&] { w.DrawLine(0, 0, 600, 400); }), "0 200 m\r\n300 0 l\r\nS\r\n");
    // A 200 x 100 ellipse: control offsets of 55 and 27 device units.
    EXPECT_EQ(written(w, [&] { w.DrawEllipse(0, 0, 200, 100); }),
              "q\r\n50 200 m\r\n77.5 200 100 188.5 100 175 c\r\n100 161.5 77.5 150 50 150 c\r\n"
              "22.5 150 0 161.5 0 175 c\r\n0 188.5 22.5 200 50 200 c\r\nS\r\nQ\r\n");
    const tagPPoint tri[] = {{0, 0}, {20, 0}, {20, 10}};
    EXPECT_EQ(written(w, [&] { EXPECT_EQ(w.Polygon(tri, 3), 1); }),
              "q\r\n 0 200 m  10 200 l  10 195 l  0 200 l S\r\nQ\r\n");
    EXPECT_EQ(written(w, [&] { EXPECT_EQ(w.Polyline(tri, 3), 1); }), " 0 200 m  10 200 l  10 195 l  S\r\n");
    // Seven points are a start and two curves of three points each. PolyBezierTo gets only three,
    // since its curve starts at the current position, here the end of LineTo.
    const tagPPoint curve[] = {{0, 0}, {2, 0}, {4, 2}, {4, 4}, {4, 6}, {2, 8}, {0, 8}};
    w.BeginPath();
    w.PolyBezier(curve, 7);
    w.MoveToEx(1, 1);
    w.LineTo(3, 3);
    w.PolyBezierTo(curve + 1, 3);
    EXPECT_EQ(w.path(), " 0 200 m  1 200  2 199  2 198 c\r\n 2 197  1 196  0 196 c\r\n"
                        "0.5 199.5 m 1.5 198.5 l  1 200  2 199  2 198 c\r\n");
    const std::string path = w.path();
    EXPECT_EQ(written(w, [&] { w.Stroke(); }), path + " S\r\n");
    EXPECT_EQ(w.path(), "");
    // No points: nothing drawn, nothing read.
    const std::string before = w.content();
    EXPECT_EQ(w.Polygon(nullptr, 0), 0);
    EXPECT_EQ(w.Polyline(tri, 0), 0);
    EXPECT_EQ(w.PolyBezier(tri, -1), 0);
    EXPECT_EQ(w.content(), before);
    EXPECT_EQ(written(w, [&] { w.Gsave(); }), "q\r\n");
}

TEST_F(GraphicsTest, ArcsRunWholeDegreesFromStartToEnd) {
    w.SetFormSize(200, 200, 0, 0, 0, 0);
    // Angles start straight below the centre and grow counterclockwise as seen on the page.
    // Offsets have y pointing down, so right is 90, top 180, left 270, and straight down 360, not
    // 0. A zero offset has no direction and is given 90.
    EXPECT_DOUBLE_EQ(CTbPdfLib::m_dblfunGetKakudo(100, 0), 90);
    EXPECT_DOUBLE_EQ(CTbPdfLib::m_dblfunGetKakudo(0, -100), 180);
    EXPECT_DOUBLE_EQ(CTbPdfLib::m_dblfunGetKakudo(-1, 0), 270);
    EXPECT_DOUBLE_EQ(CTbPdfLib::m_dblfunGetKakudo(0, 5), 360);
    EXPECT_DOUBLE_EQ(CTbPdfLib::m_dblfunGetKakudo(0, 0), 90);

    // Quarter arc from the rightmost to the topmost point: a move, lines at 90..179, the end.
    const std::string quarter = written(w, [&] { w.DrawArc(1, 0, 0, 0, 200, 200, 200, 100, 100, 0); });
    EXPECT_EQ(quarter.rfind("100 150 m ", 0), 0u) << quarter.substr(0, 40);
    EXPECT_EQ(count(quarter, " l "), 91u);
    // Points are rounded to whole drawing units before halving: at 91 degrees the arc is 100 x sin
    // 1° = 1.75 units above the centre, rounded to 2, so y is 150 + 1.
    EXPECT_EQ(quarter.rfind("100 150 m 100 150 l 100 151 l ", 0), 0u) << "90 degrees, then 91";
    EXPECT_EQ(quarter.substr(quarter.size() - 34), " 51.5 200 l 51 200 l 50 200 l  S\r\n");

    // Clockwise, the same end points take the long way round: 90..0, 360..181.
    w.set_ArcDirection(0);
    // From 90 down to 0 there are 91 lines, from 360 down to 181 another 180, and the end point
    // makes 272.
    EXPECT_EQ(count(written(w, [&] { w.DrawArc(1, 0, 0, 0, 200, 200, 200, 100, 100, 0); }), " l "), 272u);
    w.set_ArcDirection(1);

    // Start and end in the same whole degree: once around the ellipse.
    EXPECT_EQ(count(written(w, [&] { w.DrawArc(1, 0, 0, 0, 200, 200, 200, 100, 200, 99); }), " l "), 361u);

    // Pie: back to the centre and the start; chord: straight back to the start.
    const std::string pie = written(w, [&] { w.DrawArc(2, 0, 0, 0, 200, 200, 200, 100, 100, 0); });
    EXPECT_NE(pie.find("50 200 l 50 150 l 100 150 l S\r\nQ\r\n"), std::string::npos) << pie.substr(pie.size() - 60);
    const std::string chord = written(w, [&] { w.DrawArc(3, 0, 0, 0, 200, 200, 200, 100, 100, 0); });
    EXPECT_NE(chord.find("50 200 l 100 150 l S\r\nQ\r\n"), std::string::npos);
    // A continued arc joins the path with a line and paints nothing.
    w.BeginPath();
    const std::string more = written(w, [&] { w.DrawArc(1, 1, 0, 0, 200, 200, 200, 100, 100, 0); });
    EXPECT_EQ(more, "");
    EXPECT_EQ(w.path().rfind("100 150 l ", 0), 0u);
    // A degenerate box stays at its centre without dividing by zero.
    EXPECT_EQ(count(written(w, [&] { w.DrawArc(1, 0, 10, 10, 10, 10, 20, 10, 10, 0); }), "5 195 l "), 91u);
}

}  // namespace
}  // namespace rpt::pdf

namespace rpt::pdf {
namespace {

// The writer's number texts against printf's rounding, over the values drawing produces: half
// device units, colour fractions, millimetres in points, and values near rounding ties.
TEST(NumberTextTest, AgreesWithPrintfRounding) {
    // Rounds the absolute value, trims, saturates, and puts the sign back last. That keeps the
    // minus out of the length check and gives -0 for tiny negative values.
    auto reference = [](double v, int decimals) {
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v));
        std::string s = text;
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        if (s.size() >= 10) s = "99999.999";
        return (v < 0 ? "-" : "") + s;
    };
    std::vector<double> values;
    for (int i = -200000; i <= 200000; i += 7) values.push_back(i / 2.0);
    for (int c = 0; c <= 255; ++c) values.push_back(c / 255.0);
    for (int v = -30000; v <= 30000; v += 3) values.push_back(v * 72.0 / 2540.0);
    // k / 2000 steps by 0.0005, so every odd k lies at a tie in the third decimal; k % 3 - 1
    // shifts the value by -1e-13, 0 or 1e-13, to just below, at or just above it.
    for (int k = 0; k < 20000; ++k) values.push_back(k / 2000.0 + 1e-13 * (k % 3 - 1));
    for (double v : values) {
        char ours[kNumTextSize];
        decimal3(v, ours);
        if (v == 0 || v == 1) continue;  // written as literals
        EXPECT_EQ(std::string(ours), reference(v, 3)) << v;
    }
    // Device coordinates in half points take an integer route that must write the same texts.
    std::vector<long long> halves = {0, 1, 2, 3, -1, -2, -3, 19999999, 20000000, -19999999, -20000000,
                                     199999999, 200000000, (1LL << 52) - 1, 1LL << 52, -(1LL << 52), 1LL << 62};
    for (long long h = -3000001; h <= 3000001; h += 997) halves.push_back(h);
    for (long long h : halves) {
        char viaHalves[kNumTextSize], viaDouble[kNumTextSize];
        decimalHalves(h, viaHalves);
        // Each h listed converts to double exactly, being at most 2^52 in size or the power 2^62,
        // and halving is exact too, so a difference can only come from the formatting.
        decimal3(static_cast<double>(h) / 2, viaDouble);
        EXPECT_STREQ(viaHalves, viaDouble) << h;
    }
}

}  // namespace
}  // namespace rpt::pdf
