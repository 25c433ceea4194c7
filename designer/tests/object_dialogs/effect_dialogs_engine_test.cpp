// The fill effect and effects dialogs on the real engine: the samples the engine paints into the
// dialog's images, a box's effects record as the shadow dialog leaves it (read back byte by byte
// with Python's struct), several objects left alone, and a hatched box and a shadowed text saved by
// the engine and printed by the runtime.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <algorithm>
#include <functional>
#include <vector>

#include "designer/core/engine/attribute_setter.h"
#include "designer/core/object_dialogs/fill_style_form.h"
#include "designer/core/object_dialogs/shadow_form.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/effect_dialogs.h"
#include "linked_engine_api.h"
#include "model/formfile.h"
#include "print_road.h"
#include "rendered_page.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

constexpr std::uint32_t kBlue = 0xFF0000, kWhite = 0xFFFFFF;  // red in the low byte

bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; }

class EffectDialogsOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/effects.work");
        global.tempFile = testRoot() + QStringLiteral("/effects.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        FormInfo form;
        form.paperSize = 9;
        form.paperOrient = 1;
        form.paperWidth = form.drawWidth = 11906;
        form.paperHeight = form.drawHeight = 16838;
        form.gridPitchX = form.gridPitchY = 14400;
        form.pageKey = QStringLiteral("P1");
        ASSERT_EQ(engine.putFormInfo(form), 0);
        VbInfo display;  // the screen's 96 dpi, colour drawing on
        display.colorFlag = 1;
        display.dpi = 96;
        ASSERT_EQ(engine.putVbInfo(display), 0);
        ResetV7Attributes(s);
        panels.onChangeSelectedAttributes = [this](std::int32_t code, std::int32_t value) {
            ChangeSelectedAttributes(s, engine, {&messages, nullptr, nullptr}, code, value);
        };
    }
    void TearDown() override { engine.release(); }

    void putSelectedBox(std::array<std::int32_t, 4> box) {
        s.g_lngEditState = 150;
        s.g_lngSelX = box;
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
        s.g_lngEditState = 152;
    }
    ExtAttrBlock selectedBoxEffects() {
        BoxInfo r{};
        ExtAttrBlock e{};
        EXPECT_EQ(engine.boxGet(r, e), 0);
        return e;
    }

    LinkedEngineApi engine;
    DesignerState s;
    RecordingMessages messages;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeScreen screen;  // 15 twips a pixel: 96 dpi
    FakeColorDialog colorDialog;
    RecordingHelp help;
    ui::FillSampleImages samples{screen, nullptr, {}};
    FillStyleForm fillForm{s, panels, engine, screen, colorDialog, help, samples};
    ShadowForm shadowForm{s, panels, colorDialog, help};
};

// Runs the fill dialog on the current attributes: the pattern colours, then a stock brush, OK.
void applyBrush(FillStyleForm& form, FakeColorDialog& colorDialog, int brush, std::uint32_t fore, std::uint32_t back) {
    form.load();
    form.activate();
    colorDialog.answer = fore;
    form.clickPatternColor(0);
    colorDialog.answer = back;
    form.clickPatternColor(1);
    form.clickStockBrush(brush);
    form.ok();
}

}  // namespace

TEST_F(EffectDialogsOnEngine, TheHatchSampleRepeatsEveryEightPixelsAndPreviewsNeedAType) {
    s.FillPattern = 0;
    fillForm.load();
    for (int j = 0; j < 4; ++j) {
        const QImage& preview = samples.variantImage(j);
        ASSERT_FALSE(preview.isNull());
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) ASSERT_EQ(preview.pixel(x, y) & 0xFFFFFF, 0u) << j;
    }
    fillForm.clickGradientType(0);  // 横: now the engine paints the previews
    std::vector<std::vector<QRgb>> rowColours(4);
    for (int j = 0; j < 4; ++j) {
        const QImage& preview = samples.variantImage(j);
        int painted = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) painted += (preview.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_GT(painted, preview.width() * preview.height() / 4) << j;
        // A top-to-bottom gradient inside the outline: each row one colour, not every row the same.
        for (int y = 1; y < preview.height() - 1; ++y) {
            const QRgb first = preview.pixel(1, y);
            for (int x = 2; x < preview.width() - 1; ++x) ASSERT_EQ(preview.pixel(x, y), first) << j << " at " << x << "," << y;
            rowColours[static_cast<std::size_t>(j)].push_back(first);
        }
        const auto& rows = rowColours[static_cast<std::size_t>(j)];
        EXPECT_NE(std::adjacent_find(rows.begin(), rows.end(), std::not_equal_to<>()), rows.end()) << j;
    }
    // Each variant runs its own way.
    for (int j = 0; j < 4; ++j)
        for (int k = j + 1; k < 4; ++k) EXPECT_NE(rowColours[static_cast<std::size_t>(j)], rowColours[static_cast<std::size_t>(k)]) << j << k;

    colorDialog.answer = kBlue;
    fillForm.clickPatternColor(0);
    fillForm.clickStockBrush(8);  // 水平ハッチ
    const QImage& sample = samples.sampleImage();
    ASSERT_EQ(sample.size(), QSize(81, 75));
    std::vector<int> blueRows;
    for (int y = 2; y < sample.height() - 2; ++y) {
        const bool blue = isBlue(sample.pixel(40, y));
        if (blue) blueRows.push_back(y);
        // A hatch line runs across the whole box; between the lines the box stays white.
        EXPECT_EQ(isBlue(sample.pixel(20, y)), blue) << y;
        if (!blue) {
            EXPECT_EQ(sample.pixel(40, y) & 0xFFFFFF, 0xFFFFFFu) << y;
        }
    }
    ASSERT_GE(blueRows.size(), 8u);
    for (std::size_t i = 1; i < blueRows.size(); ++i) EXPECT_EQ(blueRows[i] - blueRows[i - 1], 8) << blueRows[i];
}

TEST_F(EffectDialogsOnEngine, TheShadowDialogFillsTheEffectsRecordByItsByteMap) {
    putSelectedBox({1440, 1440, 2880, 1440});
    shadowForm.load();
    shadowForm.clickShadow(true);
    shadowForm.clickShape(3);  // 右下
    shadowForm.changeBar(kBarOffsetX, -500);
    shadowForm.changeBar(kBarOffsetY, 3000);
    shadowForm.changeBar(kBarShadowSize, 150);
    shadowForm.changeBar(kBarTransparency, 99);
    shadowForm.changeBar(kBarShadowSoftEdge, 700);
    shadowForm.changeBar(kBar3DOffsetX, 1999);
    shadowForm.clickColorOption(0);  // refused: the fade-out frame is off
    colorDialog.answer = 0x123456;
    shadowForm.clickShadowColor();
    shadowForm.ok();

    const ExtAttrBlock e = selectedBoxEffects();
    const QString file = testRoot() + QStringLiteral("/box_effects.bin");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(&e), sizeof e);
    }
    const std::string fields = toolOutput(
        "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); assert len(d)==56; "
        "print(*struct.unpack('<12B2h2i4Bi3h2B2h2i2h', d))\" '" + file.toStdString() + "'");
    // bytes 0..11, frame sizes, gradient colours, shadow type/size/slant/transparency, shadow colour,
    // shadow offsets and soft edge, 3-D mode and count, 3-D offsets, 3-D colours, soft-edge size, reserved
    EXPECT_EQ(fields,
              "1 100 1 1 0 50 50 50 0 50 25 0 500 250 0 16777215 4 150 45 99 1193046 -500 3000 700 0 2 1999 200 0 "
              "16777215 300 0\n");
}

TEST_F(EffectDialogsOnEngine, SeveralObjectsKeepTheirEffects) {
    putSelectedBox({1440, 1440, 1440, 1440});
    putSelectedBox({4320, 1440, 1440, 1440});
    std::int32_t kind = 0;
    engine.objectsSelectAll(kind);
    s.g_lngEditState = 210;
    for (const bool shadow : {true, false}) {
        shadowForm.load();
        shadowForm.clickShadow(shadow);
        shadowForm.clickSoftEdge(!shadow);
        colorDialog.answer = 0x0000FF;
        shadowForm.clickSoftEdgeColor();
        shadowForm.ok();
    }
    EXPECT_EQ(s.g_lngEffectAttr.Effect3DMode, 25);
    for (std::int32_t left : {1440, 4320}) {
        engine.objectsUnselect();
        ASSERT_GE(engine.objectsSelect(kind, {left - 100, 1340, 1640, 1640}), 0);
        BoxInfo box{};
        ExtAttrBlock e{};
        ASSERT_EQ(engine.boxGet(box, e), 0);
        EXPECT_EQ(e.shadowOn, 0) << left;
        EXPECT_EQ(e.effect3dOn, 0) << left;
        EXPECT_EQ(box.foreColor, 0) << left;
    }
}

#ifdef RPT_RPTC_PATH
TEST_F(EffectDialogsOnEngine, AHatchedBoxAndAShadowedTextAreSavedAndPrinted) {
    // The box from (1440, 1440) to (4320, 2880) twips, cross-hatched in blue on white.
    putSelectedBox({1440, 1440, 2880, 1440});
    applyBrush(fillForm, colorDialog, 10, kBlue, kWhite);
    EXPECT_EQ(s.FillPattern, 10);

    // A text under it, given the shadow toward the lower right.
    ASSERT_EQ(engine.objectsUnselect(), 0);
    s.g_lngSelX = {1440, 4320, 2880, 720};
    s.g_lngTextAttr.FontSize = 240;
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("影")), 0);
    s.g_lngEditState = 195;
    shadowForm.load();
    shadowForm.clickShadow(true);
    shadowForm.clickShape(3);
    shadowForm.ok();

    const QString form = testRoot() + QStringLiteral("/effects.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    {
        QFile in(form);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const std::span file(reinterpret_cast<const rpt::model::u8*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        rpt::model::FormFileInfo info;
        ASSERT_EQ(rpt::model::readFormInfo(file, info, rpt::model::Version100Policy::kAccept), rpt::model::FormReadError{});
        rpt::model::PageData page;
        ASSERT_EQ(rpt::model::readPage(file, info, 0, page), rpt::model::FormReadError{});
        ASSERT_EQ(page.count(rpt::model::kKindText2), 1);
        const auto* saved = page.record<rpt::model::Text2Record>(rpt::model::kKindText2, 0);
        EXPECT_EQ(saved->ext.shadowOn, 1);
        EXPECT_EQ(saved->ext.shadowType, 4);
        ASSERT_EQ(page.count(rpt::model::kKindBox2), 1);
        EXPECT_EQ(page.record<rpt::model::Box2Record>(rpt::model::kKindBox2, 0)->ext.shadowOn, 0);
    }

    const std::string pdf = testRootStd() + "/effects.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;

    // At 288 dpi a pixel is 5 twips: the box spans x 288..864, y 288..576. Along a row inside it
    // blue hatch lines and white gaps alternate at one pitch.
    const RenderedPage page = renderPage(pdf, 1, 288, "-aa no -aaVector no");
    const auto blue = [&](int x, int y) {
        const std::uint32_t c = page.at(x, y);
        return (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) > 200;
    };
    int row = -1;  // a row between two horizontal lines of the hatch
    for (int y = 320; y < 540 && row < 0; ++y) {
        bool anyWhite = false;
        for (int x = 320; x < 832; ++x) anyWhite = anyWhite || page.white(x, y);
        if (anyWhite) row = y;
    }
    ASSERT_GE(row, 0) << "no white inside the box";
    std::vector<int> lineStarts;
    bool was = blue(319, row);
    for (int x = 320; x < 832; ++x) {
        const bool now = blue(x, row);
        EXPECT_TRUE(now || page.white(x, row)) << x;  // blue or white, nothing else
        if (now && !was) lineStarts.push_back(x);
        was = now;
    }
    ASSERT_GE(lineStarts.size(), 5u);
    const int pitch = lineStarts[1] - lineStarts[0];
    EXPECT_GT(pitch, 2);
    for (std::size_t i = 1; i < lineStarts.size(); ++i)
        EXPECT_NEAR(lineStarts[i] - lineStarts[i - 1], pitch, 1) << lineStarts[i];
}
#endif
