// First-generation lines, boxes, circles, arcs and polygons on a recording device: the pen rule,
// rounded corners in the record's own units, arc kinds, straight and smooth polygons, black on
// white, and pens and brushes made only when their values change. Expected points are worked out
// by hand from the pixel mapping at one pixel per twip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "page_fixture.h"
#include "recording_surface.h"

namespace rpt::engine::render::testing {
namespace {

using Calls = std::vector<std::string>;

// Logs the pens and solid brushes made, with their style, width and colour.
class ObjectRecordingSurface : public RecordingSurface {
public:
    // Both lists grow in the order the objects are made and are separate from the inherited calls
    // log, so a test that clears calls still has to clear these itself.
    Calls pens, brushes;
    // Logs the request first and then hands it to the base class, so the base still supplies the
    // handle the drawing code goes on to use. Colours appear in decimal: 0x00FF00 is logged as
    // 65280.
    Handle createPen(int style, int width, ColorRef c) override {
        pens.push_back(std::to_string(style) + "," + std::to_string(width) + "," + std::to_string(c));
        return RecordingSurface::createPen(style, width, c);
    }
    Handle createSolidBrush(ColorRef c) override {
        brushes.push_back("solid " + std::to_string(c));
        return RecordingSurface::createSolidBrush(c);
    }
    Handle createHatchBrush(int hatch, ColorRef c) override {
        brushes.push_back("hatch " + std::to_string(hatch) + "," + std::to_string(c));
        return RecordingSurface::createHatchBrush(hatch, c);
    }
};

constexpr Handle kMain = 7;

// Each shape helper writes a raw record and returns its index within its kind, so a test can patch
// single fields with put before drawing. Fields a helper leaves out keep what record() put there.
class FirstGenShapesTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = kMain;
        ctx->referenceDc = 8;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 1440;  // one pixel per twip
        ctx->header.colorFlag = 1;
    }
    // Picks the geometry out of everything logged on the main DC, dropping state calls such as
    // bkcolor so that tests can compare exact lists. The test rfind(w, 0) == 0 means "starts
    // with", and the space that ends each word keeps a longer call name from matching.
    Calls drawing() const {
        Calls out;
        for (const auto& c : device.on(kMain))
            for (const char* w : {"moveto ", "lineto ", "rect ", "ellipse ", "arc ", "poly ", "path "})
                if (c.rfind(w, 0) == 0) out.push_back(c);
        return out;
    }
    // T decides how many bytes are stored and nothing checks it against the field, so callers
    // spell it out. A plain literal would deduce int and write four bytes over a two-byte field
    // and its neighbour.
    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    // The end is given as a distance from the start, not as a point: line(10, 20, 100, 50, 1) runs
    // to 110,70.
    i32 line(i32 x, i32 y, i32 dx, i32 dy, i32 lwidth) {
        const i32 i = record(kKindLine);
        put<i32>(kKindLine, i, offsetof(LineRecord, x), x);
        put<i32>(kKindLine, i, offsetof(LineRecord, y), y);
        put<i32>(kKindLine, i, offsetof(LineRecord, dx), dx);
        put<i32>(kKindLine, i, offsetof(LineRecord, dy), dy);
        put<i32>(kKindLine, i, offsetof(LineRecord, lineWidth), lwidth);
        put<i16>(kKindLine, i, offsetof(LineRecord, backMode), 1);
        return i;
    }
    // Fill 1 is the solid fill in the fore colour, so by default a box makes one solid brush as
    // well as its pen.
    i32 box(i32 x, i32 y, i32 w, i32 h, i32 lwidth = 1, i32 radius = 0, i16 corners = 0) {
        const i32 i = record(kKindBox);
        put<i32>(kKindBox, i, offsetof(BoxRecord, x), x);
        put<i32>(kKindBox, i, offsetof(BoxRecord, y), y);
        put<i32>(kKindBox, i, offsetof(BoxRecord, width), w);
        put<i32>(kKindBox, i, offsetof(BoxRecord, height), h);
        put<i32>(kKindBox, i, offsetof(BoxRecord, lineWidth), lwidth);
        put<i32>(kKindBox, i, offsetof(BoxRecord, cornerRadius), radius);
        put<i16>(kKindBox, i, offsetof(BoxRecord, roundCorners), corners);
        put<i16>(kKindBox, i, offsetof(BoxRecord, backMode), 1);
        put<i16>(kKindBox, i, offsetof(BoxRecord, fill), 1);
        return i;
    }
    // The start point is (400, 0) and the end point (0, 200), each with only its non-zero
    // coordinate written. The kind is the one thing that varies between calls.
    i32 arc(i16 kind) {
        const i32 i = record(kKindArc);
        put<i32>(kKindArc, i, offsetof(ArcRecord, width), 400);
        put<i32>(kKindArc, i, offsetof(ArcRecord, height), 200);
        put<i32>(kKindArc, i, offsetof(ArcRecord, startX), 400);
        put<i32>(kKindArc, i, offsetof(ArcRecord, endY), 200);
        put<i32>(kKindArc, i, offsetof(ArcRecord, lineWidth), 1);
        put<i16>(kKindArc, i, offsetof(ArcRecord, arcKind), kind);
        return i;
    }
    // Spreads the points over consecutive records of seven and returns the first, which alone
    // carries the count and the flags. The record count rounds up: 7 points give 13 / 7 = 1, 8
    // give 14 / 7 = 2. No other polygon record may be added in between, since the later points are
    // found by index from the first.
    i32 polygon(const std::vector<Point>& pts, i16 straight, i16 closed) {
        const i32 first = record(kKindPolygon);
        for (std::size_t k = 1; k < (pts.size() + 6) / 7; ++k) record(kKindPolygon);
        put<i32>(kKindPolygon, first, offsetof(PolygonRecord, pointCount), static_cast<i32>(pts.size()));
        put<i16>(kKindPolygon, first, offsetof(PolygonRecord, lineKind), straight);
        put<i16>(kKindPolygon, first, offsetof(PolygonRecord, closed), closed);
        put<i32>(kKindPolygon, first, offsetof(PolygonRecord, lineWidth), 1);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            // Point 7 goes to slot 0 of the second record, point 8 to slot 1.
            const i32 r = first + static_cast<i32>(k / 7);
            // The first point is stored as it is and the others as distances from that first
            // point, not from the one before: (1,1), (2,2), (3,3) become (1,1), (1,1), (2,2).
            const i32 dx = k == 0 ? pts[0].x : pts[k].x - pts[0].x, dy = k == 0 ? pts[0].y : pts[k].y - pts[0].y;
            put<i32>(kKindPolygon, r, offsetof(PolygonRecord, px) + 4 * (k % 7), dx);
            put<i32>(kKindPolygon, r, offsetof(PolygonRecord, py) + 4 * (k % 7), dy);
        }
        return first;
    }

    // Must be declared before useDevice, which is built from it. Members are destroyed in reverse
    // order, so the override goes before the surface it refers to.
    ObjectRecordingSurface device;
    SurfaceOverride useDevice{device};
};

TEST_F(FirstGenShapesTest, PensFollowTheLineWidthRule) {
    struct Case {
        const char* what;
        int kind;
        i32 lwidth;
        const char* pen;  // style, width, colour
    };
    // A negative width selects a pen style by its size and gives width 0, so -4 becomes style 4.
    // Zero is where the kinds differ: a line gets a one-pixel pen, a box the null pen, style 5.
    // INT32_MIN has no positive counterpart in 32 bits and must still end as a solid pen.
    const Case cases[] = {
        {"line width 0 draws like width 1", kKindLine, 0, "0,1,0"},
        {"line width 1", kKindLine, 1, "0,1,0"},
        {"line width -2 is dotted and thinnest", kKindLine, -2, "2,0,0"},
        {"line width -4 is dash-dot-dot", kKindLine, -4, "4,0,0"},
        {"a style no dialog writes draws solid", kKindLine, INT32_MIN, "0,0,0"},
        {"box width 0 has no outline", kKindBox, 0, "5,0,0"},
        {"box width 3", kKindBox, 3, "0,3,0"},
        {"box width -1 is dashed", kKindBox, -1, "1,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.pens.clear();
        // The first two cases expect the same pen, so one kept from the case before could leave
        // the log empty.
        ctx->attrs.penWidth = 12345;  // nothing cached
        const i32 i = c.kind == kKindLine ? line(0, 0, 100, 0, c.lwidth) : box(0, 0, 100, 100, c.lwidth);
        ASSERT_EQ((c.kind == kKindLine ? DrawLine : DrawBox)(*ctx, i), 0);
        EXPECT_EQ(device.pens, Calls{c.pen});
    }
}

TEST_F(FirstGenShapesTest, ABoxWithoutOutlineKeepsItsFill) {
    const i32 i = box(100, 100, 300, 200, 0);
    put<i32>(kKindBox, i, offsetof(BoxRecord, foreColor), 0x00FF00);
    ASSERT_EQ(DrawBox(*ctx, i), 0);
    // The null pen still carries the record's fore colour, 0x00FF00, which the solid brush shares.
    EXPECT_EQ(device.pens, Calls{"5,0,65280"});
    EXPECT_EQ(device.brushes, Calls{"solid 65280"});
    // The right and bottom are one past 100 + 300 and 100 + 200, because a GDI rectangle leaves
    // out its last column and row.
    EXPECT_EQ(drawing(), Calls{"rect 7 100,100,401,301"});
}

TEST_F(FirstGenShapesTest, ALinePaintsItsEndPixel) {
    ASSERT_EQ(DrawLine(*ctx, line(10, 20, 100, 50, 1)), 0);
    // GDI's LineTo stops short of its end point, so a second step one pixel to the right is what
    // paints 110,70.
    EXPECT_EQ(drawing(), (Calls{"moveto 7 10,20", "lineto 7 110,70", "lineto 7 111,70"}));
}

TEST_F(FirstGenShapesTest, RoundedCornersTakeTheSmallestOfRadiusAndSidesAsTheyStand) {
    // min(600, 1000, 400) = 400 (0.01 mm against twips); mm2px(400, 1440) = 400000 / 1763 = 226.
    box(100, 100, 1000, 400, 1, 600, 15);
    ASSERT_EQ(DrawBox(*ctx, 0), 0);
    // The box spans 100 to 1100 across and 100 to 500 down. Each corner curve starts and ends 226
    // from the corner, with control points half of that, 113, away: 500 - 113 = 387 and 100 + 113
    // = 213. Two radii make 452, more than the height of 400, so the left side runs from 326 back
    // up to 274.
    const Calls expected = {
        "path 7 0",
        "moveto 7 100,326",
        "lineto 7 100,274", "poly 7 100,387,213,500,326,500",
        "lineto 7 874,500", "poly 7 987,500,1100,387,1100,274",
        "lineto 7 1100,326", "poly 7 1100,213,987,100,874,100",
        "lineto 7 326,100", "poly 7 213,100,100,213,100,326",
        "path 7 1", "path 7 2"};
    EXPECT_EQ(drawing(), expected);

    // The radius scales with the zoom: 226 x 50 / 100 = 113 at half size.
    device.calls.clear();
    // The corner at 100,100 moves to 50,50, so the path starts at 50 + 113 = 163 down.
    ctx->zoom = 50;
    ASSERT_EQ(DrawBox(*ctx, 0), 0);
    ASSERT_GE(drawing().size(), 2u);
    EXPECT_EQ(drawing()[1], "moveto 7 50,163");

    // Without corner flags the radius is ignored.
    device.calls.clear();
    ctx->zoom = 100;
    // This is the second box record, hence index 1 below; the rounded one stays at index 0.
    box(100, 100, 1000, 400, 1, 600, 0);
    ASSERT_EQ(DrawBox(*ctx, 1), 0);
    EXPECT_EQ(drawing(), Calls{"rect 7 100,100,1101,501"});
}

TEST_F(FirstGenShapesTest, ArcKindsOneToThreeDrawAndOthersDrawNothing) {
    for (i16 kind : {1, 2, 3, 4, 0, -1}) {
        SCOPED_TRACE(kind);
        device.calls.clear();
        // An unknown kind is not an error: the call still returns 0 and just draws nothing.
        ASSERT_EQ(DrawArc(*ctx, arc(kind)), 0);
        if (kind >= 1 && kind <= 3) EXPECT_EQ(drawing(), Calls{"arc 7 0,0,400,200,400,0,0,200"});
        else EXPECT_TRUE(drawing().empty());
    }
}

TEST_F(FirstGenShapesTest, PolygonsAreStraightOrSmoothedThroughMidpoints) {
    const std::vector<Point> three = {{0, 0}, {100, 0}, {100, 100}};
    const std::vector<Point> four = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<Point> five = {{0, 0}, {100, 0}, {200, 100}, {100, 200}, {0, 100}};
    struct Case {
        const char* what;
        std::vector<Point> pts;
        i16 straight, closed;
        Calls expected;
    };
    // Smooth outlines are cubics, so they take 1 + 3n points. Open five adds the midpoints
    // (150,150) and (50,150) to its own points. Closed shapes start and end at the middle of the
    // first edge, (50,0). Closed five has a control point too few for that pattern, so its closing
    // edge from (0,100) to (0,0) is cut at thirds instead, giving 66 and 33 in whole pixels.
    const Case cases[] = {
        {"three smooth points are joined straight", three, 0, 0, {"poly 7 0,0,100,0,100,100"}},
        {"straight closed four", four, 1, 1, {"poly 7 0,0,100,0,100,100,0,100"}},
        {"open four: one cubic", four, 0, 0, {"poly 7 0,0,100,0,100,100,0,100"}},
        {"open five: seven points", five, 0, 0, {"poly 7 0,0,100,0,200,100,150,150,100,200,50,150,0,100"}},
        {"closed four: seven points in a filled path", four, 0, 1,
         {"path 7 0", "poly 7 50,0,100,0,100,100,50,100,0,100,0,0,50,0", "path 7 1", "path 7 2"}},
        {"closed five: ten points", five, 0, 1,
         {"path 7 0", "poly 7 50,0,100,0,200,100,150,150,100,200,0,100,0,66,0,33,0,0,50,0", "path 7 1", "path 7 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty list, so no records of the previous polygon stand beside
        // the new one.
        page().records[kKindPolygon].clear();
        device.calls.clear();
        ASSERT_EQ(DrawPolygon(*ctx, polygon(c.pts, c.straight, c.closed)), 0);
        EXPECT_EQ(drawing(), c.expected);
    }
}

TEST_F(FirstGenShapesTest, PolygonCountsAreBoundedByTheirRecords) {
    const i32 none = polygon({{1, 1}}, 1, 0);
    put<i32>(kKindPolygon, none, offsetof(PolygonRecord, pointCount), 0);
    EXPECT_EQ(DrawPolygon(*ctx, none), -1);
    // Has to be the last polygon record: a count of 8 needs a second one, and there must be none
    // after it to find.
    const i32 past = polygon({{1, 1}, {2, 2}}, 1, 0);
    // INT32_MAX covers a count that would overflow if it were rounded up to whole records in 32
    // bits.
    for (i32 count : {8, INT32_MAX}) {
        put<i32>(kKindPolygon, past, offsetof(PolygonRecord, pointCount), count);
        EXPECT_EQ(DrawPolygon(*ctx, past), -1) << count;
    }
    EXPECT_TRUE(drawing().empty());
    // Fourteen points fill exactly the two records they need.
    std::vector<Point> pts;
    for (int k = 0; k < 14; ++k) pts.push_back({k * 10, k % 2 * 10});
    page().records[kKindPolygon].clear();
    EXPECT_EQ(DrawPolygon(*ctx, polygon(pts, 1, 0)), 0);
    EXPECT_EQ(drawing().size(), 1u);
}

TEST_F(FirstGenShapesTest, BlackOnWhiteTurnsARedBoxWithABlueFillBlack) {
    ctx->header.colorFlag = 0;
    // If white were already recorded here, the background colour might not be set again and the
    // search for the bkcolor call below would prove nothing.
    ctx->attrs.bkColor = 0x00FFFF;  // something else than white was set before
    const i32 i = box(0, 0, 100, 100, 2);
    // Red is the low byte of a ColorRef, so this is red and 0xFF0000 below is blue.
    put<i32>(kKindBox, i, offsetof(BoxRecord, foreColor), 0x0000FF);
    put<i32>(kKindBox, i, offsetof(BoxRecord, backColor), 0xFF0000);
    ASSERT_EQ(DrawBox(*ctx, i), 0);
    EXPECT_EQ(device.pens, Calls{"0,2,0"});
    EXPECT_EQ(device.brushes, Calls{"solid 0"});
    const Calls state = device.on(kMain);
    EXPECT_NE(std::find(state.begin(), state.end(), "bkcolor 7 " + std::to_string(0xFFFFFF)), state.end());
    // The attributes hold the colours as drawn, white and black, not the record's own blue and
    // red.
    EXPECT_EQ(ctx->attrs.bkColor, 0xFFFFFF);
    EXPECT_EQ(ctx->attrs.penColor, 0);
}

TEST_F(FirstGenShapesTest, PensAndBrushesAreMadeOnlyWhenTheirValuesChange) {
    const i32 a = box(0, 0, 100, 100, 1), b = box(200, 0, 100, 100, 1), c = box(400, 0, 100, 100, 1);
    put<i16>(kKindBox, c, offsetof(BoxRecord, fill), 6);  // a hatch: a new brush, the same pen
    // No record colour equals -1, so the first box has to make its pen and the count of one below
    // is exact.
    ctx->attrs.penColor = -1;  // the walk's own pen is not the records'
    ASSERT_EQ(DrawBox(*ctx, a), 0);
    ASSERT_EQ(DrawBox(*ctx, b), 0);
    ASSERT_EQ(DrawBox(*ctx, c), 0);
    EXPECT_EQ(device.pens.size(), 1u);
    ASSERT_EQ(device.brushes.size(), 2u);
    EXPECT_EQ(device.brushes[0], "solid 0");
    // Only the start is compared, which leaves the hatch number and colour open.
    EXPECT_EQ(device.brushes[1].rfind("hatch ", 0), 0u);
    EXPECT_EQ(ctx->attrs.brushStyle, 6);
    // On the printer every object makes its own.
    device.pens.clear(), device.brushes.clear();
    ctx->outputKind = kOutputPrinter;
    ASSERT_EQ(DrawBox(*ctx, a), 0);
    // The second box is the telling one: the first needs a new brush after the hatch in any case,
    // while this one repeats the values just used and still gets its own pen and brush.
    ASSERT_EQ(DrawBox(*ctx, b), 0);
    EXPECT_EQ(device.pens.size(), 2u);
    EXPECT_EQ(device.brushes.size(), 2u);
}

TEST_F(FirstGenShapesTest, ShapesOutsideTheClipAreCulled) {
    // Indices count per kind, so the line and the box below are both number 0.
    ctx->clip = {0, 0, 1000, 1000};
    line(5000, 5000, 100, 0, 1);
    box(5000, 0, 100, 100);
    EXPECT_EQ(DrawLine(*ctx, 0), 0);
    EXPECT_EQ(DrawBox(*ctx, 0), 0);
    // Looks at all calls on the DC and not just the geometry, so a culled shape may not even
    // change its state.
    EXPECT_EQ(device.on(kMain), Calls{});
    // Within the clip's 100-twip margin it is drawn.
    put<i32>(kKindBox, 0, offsetof(BoxRecord, x), 1050);
    // A left edge at 1050 is past the clip's 1000 but short of 1100, where the margin ends.
    EXPECT_EQ(DrawBox(*ctx, 0), 0);
    EXPECT_EQ(drawing().size(), 1u);
}

// The sequence records fix the order of drawing, so the call names must come out in the order the
// shapes were added. The line accounts for three of them: a moveto, the lineto, and the extra
// lineto for its end pixel.
TEST_F(FirstGenShapesTest, TheWalkDrawsEveryFirstGenerationShape) {
    seq(kKindLine, line(0, 0, 10, 0, 1));
    seq(kKindBox, box(0, 0, 10, 10));
    const i32 c = record(kKindCircle);
    put<i32>(kKindCircle, c, offsetof(CircleRecord, width), 10);
    seq(kKindCircle, c);
    seq(kKindArc, arc(2));
    seq(kKindPolygon, polygon({{0, 0}, {5, 5}}, 1, 0));
    ASSERT_EQ(drawAllObjects(*ctx), 0);
    Calls kinds;
    for (const std::string& call : drawing()) kinds.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(kinds, (Calls{"moveto", "lineto", "lineto", "rect", "ellipse", "arc", "poly"}));
}

}  // namespace
}  // namespace rpt::engine::render::testing
