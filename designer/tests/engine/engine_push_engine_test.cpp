// The settings push and the printer reference context on the real engine: what the push sent comes
// back from the engine and from the saved form, a PDF printer's context has the printer's
// resolution, and a new form turned to A4 portrait prints on an A4 portrait page whatever the zoom.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"
#include "designer/fakes/fake_view_window.h"
#include "designer/ui/engine/image_contexts.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

namespace gdi = rpt::platform::gdi;
namespace printing = rpt::platform::printing;

class PushThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobalDefaults(s, {});
        s.g_lngEngineHandle = engine.create();
        ASSERT_GT(s.g_lngEngineHandle, 0);
        s.g_strWorkFiles = {testRoot() + QStringLiteral("/push.work"), testRoot() + QStringLiteral("/push.temp")};
        s.g_lngZoom = 100;
        s.g_lngCurPage = s.g_lngPageCount = 1;
        s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;
        canvas.fill(Qt::white);
        contexts.setSurface(kCanvasPageForm, &canvas, 1);
        contexts.setHorizontalRuler(false, &hRuler);
        contexts.setVerticalRuler(false, 0, &vRuler);
    }
    void TearDown() override {
        if (s.g_lngPrinterDC) gdi::deleteDC(s.g_lngPrinterDC);
        engine.release();
    }
    QByteArray saved(const QString& name) {
        const QString path = testRoot() + QLatin1Char('/') + name;
        EXPECT_EQ(engine.formFileWrite(path), 0);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    DesignerState s;
    LinkedEngineApi engine;
    QImage canvas{600, 400, QImage::Format_RGB32};
    QImage hRuler{600, 20, QImage::Format_RGB32}, vRuler{20, 400, QImage::Format_RGB32};
    ui::ImageDrawingContexts contexts;
    FakeScreen screen;
    RecordingMessages messages;
    EngineSettingsPush push{s, engine, {&contexts, &screen, &messages}};
};

}  // namespace

TEST_F(PushThroughEngine, WhatThePushSentComesBackFromTheEngineAndTheSavedHeader) {
    s.g_lngPaperAttr.PaperSize = 5;
    s.g_lngPaperAttr.PaperOrient = 1;
    CalcPaperArea(s);
    s.g_strPageKey = QStringLiteral(" 表紙 ");
    s.g_strFormInfoKey = QStringLiteral("副題");
    s.g_strFormInfoText = QStringLiteral(" SELECT 1 ");
    s.g_strFormName = QString(15, QChar(0x5E33)) + QStringLiteral("Aあ");  // 33 bytes
    s.g_strFormCreator = QStringLiteral("  作成者 ");
    s.g_strFormDescription = QStringLiteral("説明");
    push.PutEngineInfo();
    EXPECT_TRUE(messages.shown.empty());

    FormInfo form;
    ASSERT_GE(engine.getFormInfo(form), 0);
    EXPECT_EQ((std::array{form.paperSize, form.paperOrient, form.paperWidth, form.paperHeight, form.drawWidth,
                          form.drawHeight, form.drawMarginX, form.drawMarginY}),
              (std::array{5, 1, 11905, 16837, 10753, 15685, 576, 576}));
    EXPECT_EQ(form.pageText, QStringLiteral("副題"));
    EXPECT_EQ(form.queryText, QStringLiteral("SELECT 1"));
    EXPECT_EQ(engine.getPageKey(1), QStringLiteral("表紙"));
    FileInfo file;
    ASSERT_GE(engine.getFileInfo(file), 0);
    const QString cutName = QString(15, QChar(0x5E33)) + QStringLiteral("A");
    EXPECT_EQ(file.formName, cutName);
    EXPECT_EQ(file.creator, QStringLiteral("作成者"));
    EXPECT_EQ(file.description, QStringLiteral("説明"));

    saved(QStringLiteral("push_header.tfm"));
    const std::string dump =
        toolOutput(std::string(RPT_TFMDUMP_PATH) + " '" + testRootStd() + "/push_header.tfm'");
    EXPECT_NE(dump.find("form \"" + ConvertString(cutName).toStdString() + "\" by \"" +
                        ConvertString(QStringLiteral("作成者")).toStdString() + "\""),
              std::string::npos)
        << dump;
}

// A PDF-file printer opened for the paper: its context has the printer's resolution, replaces the
// old one and becomes the engine's reference context.
TEST_F(PushThroughEngine, APdfPrintersContextHasThePrintersResolution) {
    const std::string name = "PdfDesigner";
    printing::useSystemPrinters(false);
    ASSERT_TRUE(printing::registerPdfPrinter(name, testRootStd() + "/printer.pdf", 300));
    s.g_strPrinterName = QString::fromStdString(name);
    s.UsePrinterDriver = 1;
    s.g_lngPaperAttr.PaperSize = 5;
    s.g_lngPaperAttr.PaperOrient = 1;
    CalcPaperArea(s);
    push.GetPrinterDpi();
    const std::int32_t first = s.g_lngPrinterDC;
    ASSERT_NE(first, 0);
    EXPECT_EQ(gdi::getDeviceCaps(first, gdi::kLogPixelsX), 300);
    EXPECT_NEAR(gdi::getDeviceCaps(first, gdi::kHorzRes), 2480, 3);  // 210 mm at 300 dpi

    s.g_lngPaperAttr.PaperOrient = 2;
    CalcPaperArea(s);
    push.GetPrinterDpi();
    ASSERT_NE(s.g_lngPrinterDC, 0);
    EXPECT_NE(s.g_lngPrinterDC, first);
    EXPECT_EQ(gdi::getDeviceCaps(first, gdi::kLogPixelsX), 0);  // released
    EXPECT_NEAR(gdi::getDeviceCaps(s.g_lngPrinterDC, gdi::kHorzRes), 3508, 3);  // 297 mm

    // The engine measures the page's text on the reference context: a recording context of the
    // printer's resolution in its place sees the text's font selected while the page is drawn.
    ResetV7Attributes(s);
    s.g_lngSelX = {1440, 1440, 6000, 600};
    TextInfo text{};
    ASSERT_EQ(GetTextInfo(s, text), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(text, s.g_udtEffectInfo, QStringLiteral("測る文字")), 0);
    const std::int32_t printerDc = s.g_lngPrinterDC;
    const gdi::Handle recorder = gdi::createRecordingDC(printerDc);
    ASSERT_EQ(gdi::getDeviceCaps(recorder, gdi::kLogPixelsX), 300);
    s.g_lngPrinterDC = recorder;
    push.PutEngineInfo();
    engine.drawAllObj();
    bool fontSelected = false;
    for (const std::string& line : gdi::recordedCalls(recorder)) fontSelected |= line.rfind("selectObject font", 0) == 0;
    EXPECT_TRUE(fontSelected);
    s.g_lngPrinterDC = printerDc;
    push.PutEngineInfo();
    gdi::deleteDC(recorder);

    printing::unregisterPdfPrinter(name);
    printing::useSystemPrinters(true);
}

// A new form made by the File command, turned to portrait by the view command and saved through
// Save As, is printed by the runtime on an A4 portrait page; a zoom change alone, saved again,
// leaves the file as it was.
class NewFormRoad : public PushThroughEngine {
protected:
    void SetUp() override {
        PushThroughEngine::SetUp();
        fakes.canvas.onCalcPaperArea = [this] { CalcPaperArea(s); };
        fakes.canvas.onGetPrinterDpi = [this] { push.GetPrinterDpi(); };
        fakes.canvas.onPutEngineInfo = [this] { push.PutEngineInfo(); };
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = std::max(code, 0); };
        dialogs.onNewFile = [this] { CalcPaperArea(s); };  // the new form's paper: A4 landscape
    }
    Neighbours neighbours() {
        Neighbours n = fakes.neighbours();
        n.documentDialogs = &dialogs;
        return n;
    }
    ViewSettingsServices viewServices() {
        ViewSettingsServices v;
        v.ports = ports;
        v.neighbours = neighbours();
        v.window = &window;
        return v;
    }

    FakeNeighbours fakes;
    ScriptedDocumentDialogs dialogs{s, fakes.log};
    RecordingShell shell{fakes.log};
    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingViewWindow window{fakes.log};
    RecordingStatusDisplay status;
    RecordingMessages boxes{MessageAnswer::No};
    RecordingCursor cursor;
    FakeFileDialog fileDialog;
    RecordingEventPump events;
    ToolRegistry tools;
    Ports ports{.messages = &boxes, .fileDialog = &fileDialog, .events = &events, .cursor = &cursor, .screen = &screen};
    FieldNames fields{s, engine, ports, neighbours()};
    DocumentPages pages{s, engine, fields, {ports, neighbours(), &operations, &views, &status}};
    FormFileServices services{ports, neighbours(), &shell, &views, &status, &tools};
    FormFiles files{s, engine, pages, services};
    FileCommands commands{s, engine, pages, fields, files, services};
    ViewSettings view{s, tools, viewServices()};
};

TEST_F(NewFormRoad, ANewFormTurnedToPortraitPrintsOnA4PortraitWhateverTheZoom) {
    commands.m_subCmdFileNew();
    ASSERT_EQ((std::array{s.g_lngPaperAttr.PaperSize, s.g_lngPaperAttr.PaperOrient}), (std::array{5, 2}));
    view.ChangePaperOrient(1);
    const QString form = testRoot() + QStringLiteral("/new_portrait.tfm");
    fileDialog.answer = form;
    ASSERT_TRUE(commands.m_subCmdFileSaveAs());
    const QByteArray before = [&] {
        QFile f(form);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    const std::string pdf = testRootStd() + "/new_portrait.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    // 11905 x 16837 twips, cut to whole points by the runtime: A4 portrait as pdfinfo names it.
    const std::string info = toolOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Page size:       595 x 841 pts (A4)"), std::string::npos) << info;

    // The magnifier's zoom to 200 %, ended by its click on the canvas and pushed, then saved again.
    s.g_lngScaleIndex = 7;
    view.ChangeZoom(7);
    view.EndMagnifier();
    ASSERT_EQ(s.g_lngZoom, 200);
    push.PutEngineInfo();
    ASSERT_TRUE(commands.m_subCmdFileSave());
    QFile again(form);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
    EXPECT_TRUE(boxes.shown.empty());
}
