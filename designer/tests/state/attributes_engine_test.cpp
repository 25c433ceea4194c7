// The current drawing attributes through the real engine: every kind's getter, the engine's put and
// get and the setter give the attributes back; objects made from non-default attributes print in
// their colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// Sends drawing attributes from a designer state through the real engine and checks what arrives.
// SetUp creates the engine context, gives it its files and one page, and fills `made`. In the
// round-trip test each block runs getter, engine put, engine get into a new state and setter, then
// compares the two states. The printing test makes objects the same way, saves the form, prints it
// to PDF and looks at pixels; the last test paints fill samples into an image. The blocks of a
// test share `made`, so values set in one are still there in the next.
class AttributesThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/w.work");
        global.tempFile = testRoot() + QStringLiteral("/t.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        FormInfo f;
        f.paperSize = 9;
        f.paperOrient = 1;
        // In twips, 1440 to the inch, this is an upright page of 210 x 297 mm: 11906 / 1440 x 25.4
        // = 210.
        f.paperWidth = f.drawWidth = 11906;
        f.paperHeight = f.drawHeight = 16838;
        f.gridPitchX = f.gridPitchY = 14400;
        f.pageKey = QStringLiteral("P1");
        ASSERT_EQ(engine.putFormInfo(f), 0);
        // Has to come before the assignments below, which it would otherwise overwrite; attributes
        // they leave out keep their reset values.
        ResetV7Attributes(made);
        // Colours keep red in the low byte: 0x0000FF is red and 0x00FFFF is yellow.
        made.g_lngForeColor = {0x0000FF, 0x00FFFF};
        made.BackMode = 1;
        made.FillPattern = 1;
        // The low word is the width in hundredths of a millimetre, so 80 is 0.8 mm. Width, style
        // and cap differ between the outline members and the line members, whose names begin with
        // g, so a getter or setter that mixes them up is caught.
        made.Lwidth = 65536 + 80;
        made.gLineWidth = 65536 + 60;
        made.LStyle = 2;
        made.LineCap = 1;
        made.LineJoin = 2;
        made.gLineStyle = 1;
        made.gLineCap = 2;
        made.g_lngArrowAttr = {3, 2, 1, 3};
        made.g_lngEffectAttr.ShadowOn = 1;
        made.g_lngEffectAttr.ShadowType = 4;
        made.g_lngEffectAttr.ShadowColor = 0x808080;
        made.g_lngEffectAttr.ShadowOffsetX = -120;
        made.g_lngEffectAttr.OrdinarySlot = {25, 3, 500, 250};
    }
    // Runs after a failed assertion as well, so the context is released then too.
    void TearDown() override { engine.release(); }

    LinkedEngineApi engine;
    DesignerState made;
};

}  // namespace

TEST_F(AttributesThroughEngine, EveryKindComesBackAsItWasMade) {
    {
        SCOPED_TRACE("line");
        // Position, then extent, in twips: the line runs from (1440, 1440) to (4320, 2160).
        made.g_lngSelX = {1440, 1440, 2880, 720};
        LineInfo r{};
        ASSERT_EQ(GetLineInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.linePut(r, made.g_udtEffectInfo), 0);
        // A new state in each block, so nothing set on `made` can reach the comparison except
        // through the engine.
        DesignerState read;
        // The call names no object; which one it returns is left to the engine, so keep it
        // directly behind its put.
        ASSERT_EQ(engine.lineGet(read.g_udtLineInfo, read.g_udtEffectInfo), 0);
        SetLineInfo(read, read.g_udtLineInfo);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(read.gLineWidth, made.gLineWidth);
        EXPECT_EQ(read.gLineStyle, 1);
        EXPECT_EQ(read.gLineCap, 2);
        EXPECT_EQ(read.g_lngArrowAttr, made.g_lngArrowAttr);
        EXPECT_EQ(read.g_lngForeColor.ForeColor, 0x0000FF);
        EXPECT_EQ(read.g_lngEffectAttr.ShadowType, 4);
        EXPECT_EQ(read.g_lngEffectAttr.ShadowOffsetX, -120);
    }
    {
        SCOPED_TRACE("box");
        made.g_lngSelX = {1440, 2880, 2880, 1440};
        made.RoundSize = 300;
        made.RoundPoint = 5;
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, made.g_udtEffectInfo), 0);
        DesignerState read;
        ASSERT_EQ(engine.boxGet(read.g_udtBoxInfo, read.g_udtEffectInfo), 0);
        SetBoxInfo(read, read.g_udtBoxInfo);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(read.Lwidth, made.Lwidth);
        EXPECT_EQ(read.FillPattern, 1);
        EXPECT_EQ(read.BackMode, 1);
        EXPECT_EQ(read.RoundSize, 300);
        EXPECT_EQ(read.RoundPoint, 5);
        EXPECT_EQ(read.LStyle, 2);
        EXPECT_EQ(read.LineCap, 1);
        EXPECT_EQ(read.LineJoin, 2);
        EXPECT_EQ(read.g_lngForeColor.ForeColor, 0x0000FF);
        EXPECT_EQ(read.g_lngForeColor.BackColor, 0x00FFFF);
        EXPECT_EQ(read.g_lngEffectAttr.OrdinarySlot.FrameStyle, 3);
        EXPECT_EQ(read.g_lngEffectAttr.ShadowColor, 0x808080);
    }
    {
        SCOPED_TRACE("circle");
        made.g_lngSelX = {5760, 2880, 2880, 1440};
        CircleInfo r{};
        ASSERT_EQ(GetCircleInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.circlePut(r, made.g_udtEffectInfo), 0);
        DesignerState read;
        ASSERT_EQ(engine.circleGet(read.g_udtCircleInfo, read.g_udtEffectInfo), 0);
        SetCircleInfo(read, read.g_udtCircleInfo);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(read.Lwidth, made.Lwidth);
        EXPECT_EQ(read.LStyle, 2);
        EXPECT_EQ(read.LineCap, 1);
        EXPECT_EQ(read.g_lngForeColor.ForeColor, 0x0000FF);
        EXPECT_EQ(read.g_lngEffectAttr, made.g_lngEffectAttr);
    }
    {
        SCOPED_TRACE("arc");
        made.g_lngSelX = {1440, 5040, 2880, 2880};
        made.g_lngArcRelX1 = 2880;
        made.g_lngArcRelY1 = 1440;
        made.g_lngArcRelX2 = 1440;
        made.g_lngArcRelY2 = 0;
        made.ArcMode = 2;
        ArcInfo r{};
        ASSERT_EQ(GetArcInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.arcPut(r, made.g_udtEffectInfo), 0);
        DesignerState read;
        ASSERT_EQ(engine.arcGet(read.g_udtArcInfo, read.g_udtEffectInfo), 0);
        SetArcInfo(read, read.g_udtArcInfo);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(read.g_lngArcRelX1, 2880);
        EXPECT_EQ(read.g_lngArcRelY2, 0);
        EXPECT_EQ(read.ArcMode, 2);
        EXPECT_EQ(read.LineJoin, 2);
        // The arc does not keep the frame style: 3 went in as the second value of the slot and 0
        // is expected back, while the box and the circle return the 3.
        EXPECT_EQ(read.g_lngEffectAttr.OrdinarySlot, (EffectSlot{25, 0, 500, 250}));
    }
    {
        SCOPED_TRACE("polygon");
        // This call with zeros adds no point of its own: the four calls after it, numbered from 1,
        // must give a count of 4.
        ASSERT_EQ(engine.pushPolygonPoint(0, 0, 0, 0, 0), 0);
        ASSERT_EQ(engine.pushPolygonPoint(5760, 5040, 1, 0, 0), 0);
        ASSERT_EQ(engine.pushPolygonPoint(8640, 5040, 2, 0, 0), 0);
        ASSERT_EQ(engine.pushPolygonPoint(7200, 7920, 3, 0, 0), 0);
        ASSERT_EQ(engine.pushPolygonPoint(6000, 7000, 4, 0, 0), 0);
        made.g_lngPolygonKind = 0;
        made.g_lngPolygonClosed = 0;
        PolygonInfo r{};
        ASSERT_EQ(GetPolygonInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.polygonPut(r, made.g_udtEffectInfo), 0);
        DesignerState read;
        TwipsBox box;
        std::int32_t points = 0;
        ASSERT_EQ(engine.polygonGet(box, points, read.g_udtPolygonInfo, read.g_udtEffectInfo), 0);
        SetPolygonInfo(read, read.g_udtPolygonInfo);
        EXPECT_EQ(points, 4);
        // The box follows from the points: x runs from 5760 to 8640 and y from 5040 to 7920, so
        // both sides are 2880. The fourth point lies within these limits and does not change them.
        EXPECT_EQ(box, (TwipsBox{5760, 5040, 2880, 2880}));
        EXPECT_EQ(read.g_lngPolygonKind, 0);
        EXPECT_EQ(read.g_lngPolygonClosed, 0);
        EXPECT_EQ(read.g_lngArrowAttr, made.g_lngArrowAttr);
        EXPECT_EQ(read.Lwidth, made.Lwidth);
    }
    {
        SCOPED_TRACE("text");
        made.g_lngSelX = {1440, 8640, 5000, 500};
        made.g_lngTextAttr.FontSize = 140;
        made.g_lngTextAttr.FontBold = 1;
        made.g_lngTextAttr.TextPlace = 2;
        made.g_lngTextAttr.YokoBai = 150;
        made.g_lngOutlineAttr = {20, 0x00FF00, 1, 1, 2};
        made.g_lngFineOffsetX = {-5, 7};
        made.g_lngEffectAttr.TextSlot = {30, 2, 80, 0};
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, made.g_udtEffectInfo, QStringLiteral("請求書")), 0);
        DesignerState read;
        ASSERT_EQ(engine.textGet(read.g_udtTextInfo, read.g_udtEffectInfo), 0);
        SetTextInfo(read, read.g_udtTextInfo);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(read.g_lngTextAttr, made.g_lngTextAttr);
        EXPECT_EQ(read.g_lngOutlineAttr, made.g_lngOutlineAttr);
        EXPECT_EQ(read.g_lngFineOffsetX, made.g_lngFineOffsetX);
        // The three characters count as 6, two for each full-width one, so this length is not the
        // number of QChars.
        EXPECT_EQ(read.g_lngTextLength, 6);
        EXPECT_EQ(read.TextFillPattern, 1);
        EXPECT_EQ(read.g_lngEffectAttr.TextSlot, made.g_lngEffectAttr.TextSlot);
    }
    {
        SCOPED_TRACE("select button");
        // The kind has to be set before GetDataInfo. Kind 2 is compared by its button attributes,
        // kind 1 further down by its text and outline attributes.
        made.g_intFieldKind = 2;
        made.g_lngSelX = {1440, 9360, 1000, 300};
        made.g_lngFieldNo = 3;
        made.g_lngSelectButtonAttr = {12, 13, 14, 12, 11, 1};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(made, r), AttributeResult::Ok);
        // Five tabs part the string into six fields, empty ones included, and the text field's
        // string below has five as well.
        ASSERT_EQ(engine.dataPut(r, made.g_udtEffectInfo, QStringLiteral("CHECK\t&\t\t\t\t")), 0);
        DesignerState read;
        ASSERT_EQ(engine.dataGet(read.g_udtDataInfo, read.g_udtEffectInfo), 0);
        SetDataInfo(read, read.g_udtDataInfo);
        EXPECT_EQ(read.g_intFieldKind, 2);
        EXPECT_EQ(read.g_lngSelectButtonAttr, made.g_lngSelectButtonAttr);
        EXPECT_EQ(read.g_lngFieldNo, 3);
        EXPECT_EQ(read.g_lngSelX, made.g_lngSelX);
    }
    {
        SCOPED_TRACE("text field");
        made.g_intFieldKind = 1;
        made.g_lngSelX = {1440, 10080, 4000, 400};
        made.g_lngFieldNo = 4;
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.dataPut(r, made.g_udtEffectInfo, QStringLiteral("顧客\t&&&&\t\t\t0\t")), 0);
        DesignerState read;
        ASSERT_EQ(engine.dataGet(read.g_udtDataInfo, read.g_udtEffectInfo), 0);
        SetDataInfo(read, read.g_udtDataInfo);
        EXPECT_EQ(read.g_intFieldKind, 1);
        // These text and outline values were last set in the text block, so the order of the
        // blocks decides what is compared here.
        EXPECT_EQ(read.g_lngTextAttr, made.g_lngTextAttr);
        EXPECT_EQ(read.g_lngOutlineAttr, made.g_lngOutlineAttr);
        EXPECT_EQ(read.g_lngFieldNo, 4);
        EXPECT_EQ(read.g_lngEffectAttr.TextSlot, made.g_lngEffectAttr.TextSlot);
    }
}

#ifdef RPT_RPTC_PATH
TEST_F(AttributesThroughEngine, ObjectsFromTheCurrentAttributesPrintInTheForeColour) {
    made.g_lngForeColor = {0x0000FF, 0xFFFFFF};  // red outlines
    // The low word 100 makes 1 mm, which at 72 dpi is about 2.8 pixels (72 / 25.4), so an outline
    // fills a good part of a 5 x 5 window.
    made.Lwidth = made.gLineWidth = 65536 + 100;  // 1 mm
    made.FillPattern = 1;
    made.g_lngEffectAttr.ShadowOn = 0;
    made.g_lngArrowAttr = {1, 3, 1, 3};
    ResetEffectAttributes(made);
    // Colour drawing on: the saved form's header carries it to the runtime.
    VbInfo display;
    display.colorFlag = 1;
    display.dpi = 96;
    ASSERT_EQ(engine.putVbInfo(display), 0);

    // Height 0 makes a level line from x 1440 to 5760; its middle, 3600, is where the first probe
    // sits.
    made.g_lngSelX = {1440, 1440, 4320, 0};
    LineInfo line{};
    ASSERT_EQ(GetLineInfo(made, line), AttributeResult::Ok);
    ASSERT_EQ(engine.linePut(line, made.g_udtEffectInfo), 0);
    made.g_lngSelX = {1440, 2880, 2880, 1440};
    BoxInfo box{};
    ASSERT_EQ(GetBoxInfo(made, box), AttributeResult::Ok);
    ASSERT_EQ(engine.boxPut(box, made.g_udtEffectInfo), 0);
    made.g_lngSelX = {5760, 2880, 2880, 1440};
    CircleInfo circle{};
    ASSERT_EQ(GetCircleInfo(made, circle), AttributeResult::Ok);
    ASSERT_EQ(engine.circlePut(circle, made.g_udtEffectInfo), 0);

    const QString form = testRoot() + QStringLiteral("/attributes.tfm");
    // The form goes to disk because printForm is given only its path, not the engine that holds
    // the objects.
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/attributes.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;

    // At 72 dpi one pixel is 20 twips; every outline carries red.
    const std::string png = print_road::renderPng(pdf, 1, 72, testRootStd() + "/attributes");
    // The probes sit on the middles of the outlines. The circle fills 2880 x 1440 from (5760,
    // 2880): its left end is at y 2880 + 720 = 3600 and its top at x 5760 + 1440 = 7200, which
    // gives pixels (288, 180) and (360, 144).
    struct Probe {
        const char* what;
        int x, y;
    } probes[] = {
        {"line", (1440 + 2160) / 20, 1440 / 20},
        {"box left edge", 1440 / 20, 3600 / 20},
        {"box top edge", 2880 / 20, 2880 / 20},
        {"circle left end", 5760 / 20, 3600 / 20},
        {"circle top", 7200 / 20, 2880 / 20},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        // ImageMagick lists the 5 x 5 pixels around the probe as "x,y: (r,g,b) ..." lines.
        const std::string pixels = toolOutput("convert '" + png + "' -crop 5x5+" + std::to_string(p.x - 2) + "+" +
                                              std::to_string(p.y - 2) + " -depth 8 txt:-");
        // One red pixel among the 25 is enough, which leaves room for rounding in the renderer.
        bool red = false;
        std::size_t at = 0;
        // The bracket is part of the search text, so a heading line without one is passed over.
        // The step at the end of the loop moves off the match; without it the same pixel would be
        // found for ever.
        while ((at = pixels.find(": (", at)) != std::string::npos) {
            int r = 0, g = 0, b = 0;
            // The limits accept a red softened at the edge, yet white fails on green and blue, and
            // black fails on red.
            if (std::sscanf(pixels.c_str() + at, ": (%d,%d,%d", &r, &g, &b) == 3 && r > 200 && g < 80 && b < 80)
                red = true;
            ++at;
        }
        EXPECT_TRUE(red) << pixels;
    }
}
#endif

TEST_F(AttributesThroughEngine, FillSamplesPaintIntoADeviceContext) {
    // The property panel's sample box: 1020 x 345 twips are 68 x 23 pixels at 15 twips a pixel.
    FakeScreen screen({28800, 17280, 15, 15});
    struct Case {
        const char* what;
        std::int32_t fill;
        bool (*check)(const QImage&);
    } cases[] = {
        {"a plain fill in the fore colour", 1,
         [](const QImage& i) { return i.pixelColor(34, 11) == QColor(255, 0, 0); }},
        {"a two-colour gradient from black to white", 101,
         [](const QImage& i) {
             // Takes the middle row and the middle column, so a gradient is found whether it runs
             // across or down; the outermost pixels are left out. A plain fill with a frame would
             // give two colours, which is too few.
             QSet<QRgb> colours;
             for (int x = 1; x < 67; ++x) colours.insert(i.pixel(x, 11));
             for (int y = 1; y < 22; ++y) colours.insert(i.pixel(34, y));
             return colours.size() > 4;
         }},
        {"code 250 draws nothing", 250, [](const QImage& i) { return i.pixelColor(34, 11) == QColor(Qt::white); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts white in each case, so code 250 is recognised by an unchanged centre pixel. The
        // image has to outlive the device context that draws on it.
        QImage image(68, 23, QImage::Format_RGB32);
        image.fill(Qt::white);
        const std::int32_t dc = rpt::platform::gdi::createImageDC(&image, 96);
        ASSERT_NE(dc, 0);
        VbInfo display;
        // The engine gets the new handle in each round, since the one from the round before has
        // been deleted.
        display.dc = dc;
        display.dpi = 96;
        display.colorFlag = 1;
        ASSERT_EQ(engine.putVbInfo(display), 0);
        DrawFillSample(engine, screen, dc, kFillSampleWidth, kFillSampleHeight, c.fill, 0x0000FF, 0xFFFFFF, 0, 0, 0, 2, 0,
                       0xFFFFFF, 50, 1);
        // Deleted before the pixels are read and before the image goes out of scope at the end of
        // the round.
        rpt::platform::gdi::deleteDC(dc);
        EXPECT_TRUE(c.check(image));
    }
}
