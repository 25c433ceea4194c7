// The chart dialog's wall and floor samples on the real engine, offscreen: the stored fills are
// painted when the dialog opens, and a fill chosen in the fill effect dialog reaches its working
// table and its sample, while the other sample and the chart's stored fills stay as they were.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "designer/core/object_dialogs/fill_style_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/charts/graph_forms.h"
#include "designer/ui/object_dialogs/effect_dialogs.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;  // red in the low byte
constexpr QRgb kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kWhitePixel = 0xFFFFFF;
constexpr std::int32_t kSelectedChart = 135;
constexpr int kSolidForeColour = 1;  // the stock brush "前景色で塗り潰し"

// The colours inside a sample, within the one-pixel outline the engine draws around a fill.
QSet<QRgb> insideColours(const QLabel* box) {
    QSet<QRgb> colours;
    const QImage image = box->pixmap().toImage();
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

class ChartSamplesOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        VbInfo display;  // the screen's 96 dpi, colour drawing on
        display.colorFlag = 1;
        display.dpi = 96;
        ASSERT_EQ(engine.putVbInfo(display), 0);
    }
    void TearDown() override { engine.release(); }

    // A stored 縦棒(3D) chart with a solid green floor and no wall fill, selected.
    void storeChart() {
        GraphAttributes a;
        a.g_lngGraphType = kGraphVerticalBar3D;
        a.g_lngSeriesCount = 1;
        ResizeGraphSeries(a);
        a.g_lngItemCount = 2;
        ResizeGraphItems(a);
        a.g_lngGraphData = {10, 20, 0};
        a.g_lngFloorFill = {kSolidForeColour, static_cast<std::int32_t>(kGreen), 0xFFFFFF, 0, 0, 0, 1, 100, 0, 0, 1};
        s.g_lngBigFixed = 1;
        s.g_strGraphInfo = GraphInfoToString(a, {QString(), 1, QString()}).value();
        s.g_lngGraphAttr = a;
        s.g_lngEditState = kSelectedChart;
    }
    GraphFormServices services() {
        GraphFormServices g;
        g.engine = &engine;
        g.messages = &messages;
        g.panels = &panels;
        // The fill effect dialog as the user works it: the fore colour red, the solid brush, OK.
        g.showFillEffects = [this] {
            FillSampleImages fillSamples{screen, nullptr, {}};
            FillStyleForm fill(s, panels, engine, screen, colorDialog, help, fillSamples);
            fill.load();
            fill.activate();
            colorDialog.answer = kRed;
            fill.clickPatternColor(0);
            fill.clickStockBrush(kSolidForeColour);
            fill.ok();
        };
        return g;
    }

    LinkedEngineApi engine;
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    FakeScreen screen;  // 15 twips a pixel
    FakeColorDialog colorDialog;
    RecordingHelp help;
};

TEST_F(ChartSamplesOnEngine, AWallFillChosenInTheFillDialogReachesItsTableAndItsSample) {
    storeChart();
    GraphFormView view(s, services(), &screen, nullptr);
    ASSERT_TRUE(view.load());
    auto* wall = view.findChild<QLabel*>(QStringLiteral("pictColor0"));
    auto* floor = view.findChild<QLabel*>(QStringLiteral("pictColor1"));
    ASSERT_TRUE(wall && floor);
    // 900 x 300 twips at 15 twips a pixel.
    EXPECT_EQ(wall->pixmap().size(), QSize(60, 20));
    EXPECT_EQ(insideColours(wall), (QSet<QRgb>{kWhitePixel}));  // fill code 0: left clear
    EXPECT_EQ(insideColours(floor), (QSet<QRgb>{kGreenPixel}));

    auto* wallButton = view.findChild<QPushButton*>(QStringLiteral("btn3DColor0"));
    ASSERT_TRUE(wallButton);
    ASSERT_TRUE(wallButton->isEnabled());  // a 3-D bar chart
    wallButton->click();

    EXPECT_EQ(s.g_lngGraphWallFill[0], kSolidForeColour);
    EXPECT_EQ(static_cast<std::uint32_t>(s.g_lngGraphWallFill[1]), kRed);
    EXPECT_EQ(insideColours(wall), (QSet<QRgb>{kRedPixel}));
    EXPECT_EQ(insideColours(floor), (QSet<QRgb>{kGreenPixel}));
    EXPECT_EQ(s.g_lngGraphAttr.g_lngWallFill[0], 0);  // stored only by OK or 適用
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
