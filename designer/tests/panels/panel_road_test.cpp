// The property panel on the road, in the main window on the real engine: a box selected on the
// canvas is read into the panel, restyled and moved through its rows, saved with the File command
// and printed by the runtime; a label form is saved with its label settings pushed around the
// write, and the runtime prints it on its paper; the panel's dialogs placed beside the canvas go by
// the window's canvas frame; the window's services paint the fill sample and add a read form's
// missing fonts to the panel and to a loaded text dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "designer/core/document/file_commands.h"
#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/side_panel_column.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"
#include "window_canvas_fixture.h"

using namespace rpt::designer;

#ifdef RPT_RPTC_PATH
namespace {

using PanelRoadBox = std::array<std::int32_t, 4>;

class PanelRoad : public WindowCanvasTest {
protected:
    void prepareAttributes() override {
        s.g_lngEffectAttr.ShadowOn = 0;
        ResetEffectAttributes(s);
        s.FillPattern = 0;  // unfilled: the gaps of a dashed edge show the paper
    }
    void SetUp() override {
        WindowCanvasTest::SetUp();
        dir = testRoot() + QStringLiteral("/panel_road");
        QDir().mkpath(dir);
    }

    ui::PropertyPanel& panel() { return window->sidePanels().propertyPanel(); }
    // Opens a List row as a click on its label does and picks the entry of that text.
    void choose(int row, const QString& entry) {
        QTest::mouseClick(panel().rowLabel(RowKind::List, row), Qt::LeftButton);
        QComboBox* list = panel().rowList(RowKind::List, row);
        ASSERT_TRUE(list->isVisible());
        const int index = list->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        list->setCurrentIndex(index);
    }
    // Saves with the File command under the path, as the menu's Save does for a named form.
    bool save(const QString& name) {
        s.g_strCurrentFile = dir + QLatin1Char('/') + name;
        return window->fileCommands().m_subCmdFileSave();
    }

    QString dir;
};

// The pixels of a row or column of the page as dark (true) or light.
std::vector<bool> darkRun(const QImage& page, int from, int to, int fixed, bool alongRow) {
    std::vector<bool> run;
    for (int v = from; v <= to; ++v) run.push_back(qGray(alongRow ? page.pixel(v, fixed) : page.pixel(fixed, v)) < 128);
    return run;
}

}  // namespace

// A box drawn and then selected with a click on its edge is read back into the panel; "破線",
// 0.35 mm and Left 1440 chosen and typed in its rows reach the engine, the saved file and the
// printed page: the left edge one inch in, the top edge broken by gaps.
TEST_F(PanelRoad, ABoxRestyledAndMovedThroughTheRowsPrintsDashedOneInchIn) {
    tools.userClick(QStringLiteral("ID_Rect"));
    drag({200, 200}, {300, 260});
    const PanelRoadBox drawn{formX(200), formY(200), 100 * tpp, 60 * tpp};
    ASSERT_EQ(s.g_lngSelX, drawn);
    tools.userClick(QStringLiteral("ID_Select"));

    // Attributes that differ from the box's own: the selection reader puts the box's back.
    s.LStyle = 4;
    s.g_lngSelX = {};
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 230));
    ASSERT_EQ(s.g_lngEditState, 155);
    EXPECT_EQ(s.g_lngSelX, drawn);
    EXPECT_EQ(s.LStyle, 0);
    auto* left = qobject_cast<QLineEdit*>(panel().rowValue(RowKind::Num, 0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->text(), QString::number(drawn[0]));

    choose(5, QStringLiteral("破線"));
    choose(7, QStringLiteral("0.35"));
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, QStringLiteral("1440"));
    QTest::keyClick(left, Qt::Key_Tab);
    EXPECT_TRUE(ports.messages.shown.empty());

    BoxInfo box{};
    ExtAttrBlock ext{};
    ASSERT_EQ(engine.boxGet(box, ext), 0);
    EXPECT_EQ(box.x, 1440);
    EXPECT_EQ(box.y, drawn[1]);
    EXPECT_EQ(box.penStyle, 1);
    EXPECT_EQ(box.lineWidth, 65571);

    ASSERT_TRUE(save(QStringLiteral("dashed_box.tfm")));
    const std::string pdf = (dir + QStringLiteral("/dashed_box.pdf")).toStdString();
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, s.g_strCurrentFile.toStdString(), pdf, dir.toStdString());
    ASSERT_TRUE(printed.ok) << printed.error;
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;

    // At 144 dpi a pixel is 10 twips: the left edge at x 144 (0.35 mm is 2 pixels).
    const QImage page(QString::fromStdString(print_road::renderPng(pdf, 1, 144, dir.toStdString() + "/dashed_box")));
    ASSERT_FALSE(page.isNull());
    const int top = drawn[1] / 10, bottom = (drawn[1] + drawn[3]) / 10, right = (1440 + drawn[2]) / 10;
    const auto darkColumn = [&](int x) {
        int dark = 0;
        for (bool d : darkRun(page, top + 5, bottom - 5, x, false)) dark += d;
        return dark;
    };
    EXPECT_GT(darkColumn(143) + darkColumn(144) + darkColumn(145), 0) << "no left edge one inch in";
    EXPECT_EQ(darkColumn(139) + darkColumn(149), 0) << "the left edge lies elsewhere";
    // Along the top edge: dark dashes and light gaps, several of each.
    int dashes = 0, gaps = 0;
    for (int y = top - 2; y <= top + 2; ++y) {
        const std::vector<bool> run = darkRun(page, 144 + 10, right - 10, y, true);
        if (std::count(run.begin(), run.end(), true) == 0) continue;
        for (std::size_t i = 1; i < run.size(); ++i) {
            dashes += run[i] && !run[i - 1];
            gaps += !run[i] && run[i - 1];
        }
        break;
    }
    EXPECT_GE(dashes, 3);
    EXPECT_GE(gaps, 3);
}

// A label form, 2 x 6 labels of 100 x 47.8 mm on A4, saved with the File command: the paper's
// settings go to the engine before the write and one label's come back after it, and the runtime
// reads the label sheet and prints on A4.
TEST_F(PanelRoad, ALabelFormSavedWithItsSettingsPushedPrintsOnItsPaper) {
    PaperAttributes& paper = s.g_lngPaperAttr;
    paper.PaperSize = 9;
    paper.PaperOrient = 1;
    paper.PaperWidth = 11906;
    paper.PaperHeight = 16838;
    paper.DrawMarginX = paper.DrawMarginY = 283;
    paper.DrawWidth = 11906 - 2 * 283;
    paper.DrawHeight = 16838 - 2 * 283;
    s.LabelPrint = 1;
    s.LabelNo0 = 2;
    s.LabelNo1 = 6;
    s.LabelSize0 = 5669;  // 100 mm
    s.LabelSize1 = 2710;  // 47.8 mm
    s.LabelGap0 = s.LabelGap1 = 0;
    // The canvas shows one label with its margins, as the label form was opened.
    s.g_lngPageExtent = {5669 + 566, 2710 + 566};
    s.g_lngDrawExtent = {5669, 2710};
    s.g_lngSelX = {283, 283, 2000, 800};
    BoxInfo r{};
    ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
    ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);

    ASSERT_TRUE(save(QStringLiteral("labels.tfm")));
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.g_lngPageExtent, (std::array<std::int32_t, 2>{5669 + 566, 2710 + 566}));
    EXPECT_EQ(s.g_lngDrawExtent, (std::array<std::int32_t, 2>{5669, 2710}));
    FormInfo inEngine;
    ASSERT_EQ(engine.getFormInfo(inEngine), 0);
    EXPECT_EQ(inEngine.labelLayout, 1);
    EXPECT_EQ(inEngine.paperWidth, 11906) << "the form keeps its paper whatever the canvas shows";

    const std::string pdf = (dir + QStringLiteral("/labels.pdf")).toStdString();
    print_road::Options options;
    options.longs = {12, 13, 14, 15, 16};
    const print_road::Printed printed =
        print_road::printForm(RPT_RPTC_PATH, s.g_strCurrentFile.toStdString(), pdf, dir.toStdString(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.longs.at(12), 1);
    EXPECT_EQ(printed.longs.at(15), 2);
    EXPECT_EQ(printed.longs.at(16), 6);
    EXPECT_EQ(printed.longs.at(13), 1000);
    EXPECT_EQ(printed.longs.at(14), 478);
    std::string report;
    EXPECT_TRUE(print_road::qpdfCheck(pdf, &report)) << report;
    // A4 is 595.3 x 841.9 points; the runtime writes its media box in whole points.
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    double width = 0, height = 0;
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
    EXPECT_NEAR(width, 595.3, 1.0) << info;
    EXPECT_NEAR(height, 841.9, 1.0) << info;
}
// A dialog the panel places beside the canvas opens at the last canvas click, counted from the
// window's outer corner and the canvas frame's place in its client area (not where it showed itself).
TEST_F(PanelRoad, ADialogPlacedBesideTheCanvasGoesByTheCanvasFrame) {
    DialogPlacer* placer = window->sidePanels().propertyDialogs().placer;
    ASSERT_NE(placer, nullptr);
    s.g_lngClickX = 100 * tpp;
    s.g_lngClickY = 50 * tpp;
    const QPoint frame = window->canvasArea().pos();
    placer->placeBesideCanvas(QStringLiteral("probeForm"));
    QDialog dialog(window.get());
    dialog.setObjectName(QStringLiteral("probeForm"));
    dialog.resize(120, 80);
    dialog.move(700, 500);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), window->frameGeometry().topLeft() + frame + QPoint(100, 50));
}
// The window's selection reader: a selected text or big object fills the text dialog through the
// registry (once it registers), a fixed image names its file in the status bar's "formname" panel and a box
// selected next names the form again.
TEST_F(PanelRoad, TheWindowsReaderFillsTheTextDialogAndNamesTheFormOrImage) {
    int textFills = 0;
    window->dialogs().registerFiller(QStringLiteral("textForm"), [&textFills] { ++textFills; });
    s.g_strCurrentFile = dir + QStringLiteral("/reader.tfm");
    const auto selectOnly = [this] {
        std::int32_t kind = 0;
        EXPECT_EQ(engine.objectsSelectAll(kind), 1);
        return kind;
    };
    const auto clearPage = [this] {
        std::int32_t kind = 0;
        engine.objectsSelectAll(kind);
        engine.objectsDelete(0);
    };

    s.g_lngSelX = {1440, 1440, 2880, 720};
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("見出し")), 0);
    s.g_strObjectString.clear();
    window->panelServices().ShowObjectProperties(selectOnly());
    EXPECT_EQ(s.g_strObjectString, QStringLiteral("見出し"));
    EXPECT_EQ(textFills, 1);
    clearPage();

    std::int32_t length = 0;
    ASSERT_EQ(engine.bigPut({720, 720, 2880, 1440}, 1, 12, length, 0, QStringLiteral("\t2\t0\t/images/logo.png\t")), 0);
    window->panelServices().ShowObjectProperties(selectOnly());
    EXPECT_EQ(window->status().panel(QStringLiteral("formname"))->text(), QStringLiteral("/images/logo.png"));
    EXPECT_EQ(textFills, 2) << "a big object's read fills the text dialog too";
    clearPage();

    s.g_lngSelX = {1440, 1440, 2880, 720};
    BoxInfo box{};
    ASSERT_EQ(GetBoxInfo(s, box), AttributeResult::Ok);
    ASSERT_EQ(engine.boxPut(box, s.g_udtEffectInfo), 0);
    window->panelServices().ShowObjectProperties(selectOnly());
    EXPECT_EQ(window->status().panel(QStringLiteral("formname"))->text(), s.g_strCurrentFile);
    EXPECT_EQ(textFills, 2) << "a box's read does not";
}
TEST_F(PanelRoad, TheWindowPaintsTheFillSampleAndListsAFormsMissingFonts) {
    auto* sample = qobject_cast<QLabel*>(panel().rowValue(RowKind::Pup, 3));
    ASSERT_NE(sample, nullptr);
    const auto painted = [&](std::int32_t fill) {
        s.FillPattern = fill;
        s.g_lngForeColor = {0x0000FF, 0xFFFFFF};
        window->panelServices().ShowDefaultProperties();
        return sample->pixmap().toImage();
    };
    // The screen's device context and resolution, which the sample painter draws with.
    QImage screen(64, 64, QImage::Format_RGB32);
    const std::int32_t screenDc = rpt::platform::gdi::createImageDC(&screen, 96);
    VbInfo display;
    display.dc = display.dc2 = screenDc;
    display.dpi = 96;
    ASSERT_EQ(engine.putVbInfo(display), 0);
    const QImage solid = painted(1), empty = painted(0);
    EXPECT_EQ(solid.size(), QSize(1020 / tpp, 345 / tpp));
    EXPECT_NE(solid, empty);

    rpt::model::FormBuilder b;
    b.addFont("Ghost Sans");
    b.addPage("P1");
    b.text(1440, 1440, 6000, 600, "ghost", 0);
    const QString form = dir + QStringLiteral("/ghost_font.tfm");
    {
        const std::vector<rpt::model::u8> bytes = b.bytes();
        std::ofstream out(form.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TextFormControls textForm;
    QComboBox* fonts = panel().rowList(RowKind::List, 0);
    for (int i = 0; i < fonts->count(); ++i) textForm.ComboScreenFontItems << fonts->itemText(i);
    window->panelServices().setTextFormControls([&textForm] { return &textForm; });
    std::int32_t readOnly = 0;
    const std::int32_t added = engine.formFileRead(form, &readOnly);
    ASSERT_GE(added, 1);
    window->panelServices().AddFileFonts(added);
    ASSERT_GT(fonts->count(), 0);
    EXPECT_EQ(fonts->itemText(fonts->count() - 1), QStringLiteral("*Ghost Sans"));
    EXPECT_EQ(textForm.ComboScreenFontItems.size(), fonts->count());
    EXPECT_EQ(textForm.ComboScreenFontItems.back(), QStringLiteral("*Ghost Sans"));
    window->panelServices().setTextFormControls({});
    rpt::platform::gdi::deleteDC(screenDc);
}
#endif
