// The settings push to the engine and the printer reference context, on the recording engine:
// the four calls in order with their arguments, the cut and trimmed texts, refused values, and the
// replacement and release of the printer context.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "designer/core/common/ansi_text.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_drawing_contexts.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

using Numbers = std::vector<std::int32_t>;
using Names = std::vector<std::string>;

// Expected texts are written here in UTF-8 but compared as the cp932 bytes that the fake engine
// records, so each Japanese expectation passes through the same ConvertString conversion that the
// designer uses.
QByteArray sjis(const char* utf8) { return ConvertString(QString::fromUtf8(utf8)); }

// Fixture for a push against recording fakes. The push is built from the state, engine and ports
// declared before it, and members are initialised in declaration order, so it has to stay last.
struct PushTest : ::testing::Test {
    DesignerState s;
    FakeEngineApi engine;
    FakeDrawingContexts contexts;
    FakeScreen screen;
    RecordingMessages messages;
    EngineSettingsPush push{s, engine, {&contexts, &screen, &messages}};

    void SetUp() override {
        s.g_lngEngineHandle = engine.create();
        // Drops what create() recorded, so that a test's call list starts with the push itself.
        engine.clearCalls();
        s.g_lngZoom = 150;
        s.g_lngCurPage = 2;
        s.g_lngSurfaceWidth = 800, s.g_lngSurfaceHeight = 600;
        s.g_lngScrollX = 300, s.g_lngScrollY = 400;
        s.g_lngViewLeft = 20, s.g_lngViewTop = 27;
        // Mostly distinct values, here and below, make two swapped arguments show up as a mismatch
        // in the recorded numbers.
        s.g_lngDirtyRect = {10, 20, 30, 40};
        s.ColorMode = 1, s.ColorGrid = 0x808080, s.ColorPaper = 0xF0F0F0, s.FontPath = 1, s.g_lngFileSwitch = 0;
        s.FieldNameDraw = 1, s.KeyFieldDraw = 0, s.PrintMode = 1;
        // Both settings are needed for 777 to become the reference context; clearing either one
        // makes the push fall back to the screen's context.
        s.UsePrinterDriver = 1, s.g_lngPrinterDC = 777;
        s.g_lngReportPrintMode = 2, s.g_lngGridAttachMode = 3, s.PrinterDpi = 600, s.g_lngPasswordSet = 4242;
        s.g_strWorkFiles = {QStringLiteral("/tmp/w/a.tmp"), QStringLiteral("/tmp/w/b.tmp")};
        // The blanks around this name, the description, the page key and the query text are
        // deliberate: the expected bytes have none, which proves the trimming.
        s.g_strFormName = QStringLiteral("  売上伝票 ");
        s.g_strFormCreator = QStringLiteral("営業部");
        s.g_strFormDescription = QStringLiteral(" 月次 ");
        s.KinsokuCharHead = QStringLiteral("、。");
        s.KinsokuCharTail = QStringLiteral("「");
        s.ImageDir = QStringLiteral("/srv/images");
        // The two margins differ by one, 576 and 577, so that an exchange of horizontal and
        // vertical is noticed.
        s.g_lngPaperAttr = {5, 1, 11905, 16837, 10753, 15685, 576, 577};
        // These extents differ from the paper's on purpose. A page form sends the paper's 11905 x
        // 16837, a section form sends 9000 x 8000 and 8500 x 7500.
        s.g_lngPageExtent = {9000, 8000};
        s.g_lngDrawExtent = {8500, 7500};
        s.g_lngGridPitchX = 14400, s.g_lngGridPitchY = 7200;
        s.g_lngGridWidthIndex = {4, 5};
        s.g_strPageKey = QStringLiteral(" P1 ");
        s.g_strFormInfoKey = QStringLiteral("副題");
        s.g_strFormInfoText = QStringLiteral(" SELECT * FROM 売上 ");
        s.LabelPrint = -1, s.LabelNo0 = 2, s.LabelNo1 = 3, s.LabelSize0 = 4000, s.LabelSize1 = 3000;
        s.LabelGap0 = 100, s.LabelGap1 = 200;
    }
    // Finds the first recorded call of that name. A test that pushes more than once must clear the
    // calls in between, or it reads the arguments of the earlier push.
    const FakeEngineApi::Call& call(const std::string& name) const {
        for (const auto& c : engine.calls())
            if (c.name == name) return c;
        static const FakeEngineApi::Call none;
        ADD_FAILURE() << name << " not called";
        return none;
    }
    // The numbers expected from zevPutFormInfo with SetUp's state. The paper and drawing extents
    // are parameters because they are what differs between a page form and a section form;
    // margins, grid and label values stay the same.
    static Numbers formNumbers(std::int32_t w, std::int32_t h, std::int32_t dw, std::int32_t dh) {
        return {1, 5, 1, w, h, dw, dh, 576, 577, 14400, 7200, 4, 5, -1, 2, 3, 4000, 3000, 100, 200};
    }
};

// Comparing the whole list of names with this one checks the order and also catches a missing,
// repeated or additional call.
const Names kPushCalls = {"zevPutVbInfo", "zevPutVbInfo2", "zevPutGlbInfo", "zevPutFormInfo"};

}  // namespace

TEST_F(PushTest, APageFormSendsTheFourCallsWithThePrintersContext) {
    push.PutEngineInfo();
    ASSERT_EQ(engine.callNames(), kPushCalls);
    EXPECT_EQ(call("zevPutVbInfo").numbers, (Numbers{1, 1, 100, 1000, 777, 96, 150, 2, 800, 600, 300, 400, 10, 20,
                                                     30, 40, 1, 0x808080, 0xF0F0F0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(call("zevPutVbInfo2").numbers, (Numbers{1, 0}));
    EXPECT_EQ(call("zevPutGlbInfo").numbers, (Numbers{1, 2, 3000, 3001, 276, 3, 600, 4242}));
    EXPECT_EQ(call("zevPutGlbInfo").bytes,
              (std::vector<QByteArray>{"/tmp/w/a.tmp", "/tmp/w/b.tmp", sjis("売上伝票"), sjis("営業部"), sjis("月次"),
                                       sjis("、。"), sjis("「"), "/srv/images"}));
    EXPECT_EQ(call("zevPutFormInfo").numbers, formNumbers(11905, 16837, 10753, 15685));
    EXPECT_EQ(call("zevPutFormInfo").bytes,
              (std::vector<QByteArray>{"P1", sjis("副題"), sjis("SELECT * FROM 売上")}));
    // A page form keeps its scroll origin and view position.
    EXPECT_EQ((std::array{s.g_lngScrollX, s.g_lngScrollY, s.g_lngViewLeft, s.g_lngViewTop}),
              (std::array{300, 400, 20, 27}));
    EXPECT_TRUE(messages.shown.empty());
}

// The screen's context measures text unless the printer driver is on and a printer context exists;
// the drawing resolution follows the screen's twips per pixel.
TEST_F(PushTest, TheReferenceContextAndTheScreenResolution) {
    const struct {
        // The resolution is 1440 twips per inch divided by the twips per pixel: 15 gives 96, 12
        // gives 120 and 9 gives 160. The third row shows that UsePrinterDriver 2 does not count as
        // on, even with a printer context present.
        std::int32_t usePrinter, printerDc, twipsPerPixel, reference, dpi;
    } cases[] = {
        {1, 0, 15, FakeDrawingContexts::kScreenDc, 96},
        {0, 777, 15, FakeDrawingContexts::kScreenDc, 96},
        {2, 777, 12, FakeDrawingContexts::kScreenDc, 120},
        {1, 777, 9, 777, 160},
    };
    for (const auto& c : cases) {
        engine.clearCalls();
        s.UsePrinterDriver = c.usePrinter;
        s.g_lngPrinterDC = c.printerDc;
        screen.screen.twipsPerPixelX = c.twipsPerPixel;
        push.PutEngineInfo();
        // In the numbers of zevPutVbInfo, index 4 is the reference context and index 5 the drawing
        // resolution.
        EXPECT_EQ(call("zevPutVbInfo").numbers[4], c.reference) << c.usePrinter << "/" << c.printerDc;
        EXPECT_EQ(call("zevPutVbInfo").numbers[5], c.dpi) << c.twipsPerPixel;
    }
}

TEST_F(PushTest, ASectionFormSendsItsExtentsFromAnUnscrolledSurface) {
    // Zero selects the section form; SetUp leaves this field at its default, with which the push
    // treats the form as a page form.
    s.g_lngStaticForm = 0;
    s.g_lngCurPage = 3;
    s.g_objCanvas = 2;
    push.PutEngineInfo();
    ASSERT_EQ(engine.callNames(), kPushCalls);
    EXPECT_EQ(call("zevPutVbInfo").numbers, (Numbers{1, 1, 202, 2002, 777, 96, 150, 3, 800, 600, 0, 0, 10, 20, 30, 40,
                                                     1, 0x808080, 0xF0F0F0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(call("zevPutGlbInfo").numbers, (Numbers{1, 2, 3100, 4002, 276, 3, 600, 4242}));
    EXPECT_EQ(call("zevPutFormInfo").numbers, formNumbers(9000, 8000, 8500, 7500));
    // The push does more than send zeros: it also resets the scroll origin and view position in
    // the designer's state, which SetUp had made non-zero.
    EXPECT_EQ((std::array{s.g_lngScrollX, s.g_lngScrollY, s.g_lngViewLeft, s.g_lngViewTop}), (std::array{0, 0, 0, 0}));
}

TEST_F(PushTest, NothingIsSentWithoutHandleZoomOrPage) {
    for (std::int32_t DesignerState::*field :
         {&DesignerState::g_lngEngineHandle, &DesignerState::g_lngZoom, &DesignerState::g_lngCurPage}) {
        // Each field is cleared alone and the state restored afterwards, so each of the three is
        // shown to stop the push by itself.
        DesignerState copy = s;
        s.*field = 0;
        push.PutEngineInfo();
        EXPECT_TRUE(engine.calls().empty());
        s = copy;
    }
}

// Texts are cut at a character boundary: a 33-byte name ending in a double-byte character arrives
// as 31 bytes that Python's cp932 codec reads without error.
TEST_F(PushTest, LongTextsAreCutAtACharacterBoundary) {
    s.g_strFormName = QString(15, QChar(0x5E33)) + QStringLiteral("Aあ");  // 帳 x 15, A, あ: 33 bytes
    // Three single bytes and 14 double-byte characters make 31 bytes; the 15th character would end
    // at byte 33, so it is dropped whole.
    s.g_strPageKey = QStringLiteral("KEY") + QString(15, QChar(0x3042));    // 33 bytes
    // 1023 single bytes and one double-byte character make 1025 bytes. The last character is left
    // out entirely and 1023 bytes remain.
    s.g_strFormInfoText = QString(1023, QLatin1Char('q')) + QStringLiteral("表");
    push.PutEngineInfo();
    const QByteArray name = call("zevPutGlbInfo").bytes[2];
    ASSERT_EQ(name.size(), 31);
    EXPECT_EQ(call("zevPutFormInfo").bytes[0].size(), 31);
    EXPECT_EQ(call("zevPutFormInfo").bytes[2], QByteArray(1023, 'q'));

    // The raw bytes go to Python through a file, so no shell quoting or text conversion can change
    // them on the way.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("name.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name);
    file.close();
    // Python's decode is strict by default and raises an error on half a character. The 31 bytes
    // must give 16 characters: 15 double-byte ones and the A.
    const std::string decoded = toolOutput("/usr/bin/python3 -c \"import sys; t=open(sys.argv[1],'rb').read()"
                                           ".decode('cp932'); print(len(t))\" '" +
                                           file.fileName().toStdString() + "'");
    EXPECT_EQ(decoded, "16\n");
}

// A value the engine cannot take is replaced by the one it holds, and reported once per value.
TEST_F(PushTest, RefusedValuesKeepTheEnginesValueAndAreReportedOnce) {
    push.PutEngineInfo();  // the engine takes these paths
    engine.clearCalls();
    // Scripts the name and page key that the engine is to report as its own, which the push must
    // send in place of the refused ones.
    engine.scriptText("zevGetFileInfo", sjis("元の帳票"));
    engine.scriptPageKeys({"OLDKEY"});
    // The scripted key list has one entry, so the current page has to be page 1 for the key to be
    // found.
    s.g_lngCurPage = 1;
    // An emoji has no cp932 encoding, so this name and the page key below cannot be converted; the
    // work file path is refused for its length of 305 bytes.
    s.g_strFormName = QStringLiteral("売上😀");
    s.g_strPageKey = QStringLiteral("\U0001F600");
    s.g_strWorkFiles[0] = QStringLiteral("/tmp/") + QString(300, QLatin1Char('x'));
    push.PutEngineInfo();
    const auto& glb = call("zevPutGlbInfo");
    EXPECT_EQ(glb.bytes[0], "/tmp/w/a.tmp");
    EXPECT_EQ(glb.bytes[2], sjis("元の帳票"));
    // Refusal works value by value: the creator in the same call still arrives unchanged.
    EXPECT_EQ(glb.bytes[3], sjis("営業部"));
    EXPECT_EQ(call("zevPutFormInfo").bytes[0], "OLDKEY");
    // The messages come in the order in which the values are sent: work file and form name with
    // zevPutGlbInfo, then the page key with zevPutFormInfo.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("作業ファイル ")));
    EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("帳票名 ")));
    EXPECT_TRUE(messages.shown[2].text.startsWith(QStringLiteral("ページキー ")));

    push.PutEngineInfo();  // the same values: no second message
    EXPECT_EQ(messages.shown.size(), 3u);
    // A different refused name is reported again, while the path and page key, refused as before,
    // stay silent: three messages become four.
    s.g_strFormName = QStringLiteral("別😀");
    push.PutEngineInfo();
    EXPECT_EQ(messages.shown.size(), 4u);
}

TEST_F(PushTest, APrinterContextForThePaperReplacesTheOldOne) {
    s.g_strPrinterName = QStringLiteral("PdfPrinter");
    s.g_lngPrinterDC = 777;
    engine.scriptResult("zevGetPrinterDC", 0);  // cannot be opened: the old one stays
    push.GetPrinterDpi();
    const Names names = engine.callNames();
    EXPECT_EQ(names[0], "zevGetPrinterDC");
    // The paper goes out in tenths of a millimetre: 11905 twips / 1440 * 254 is 2100, and 16837
    // gives 2970. PaperSize 5 is sent as 9.
    EXPECT_EQ(engine.calls()[0].numbers, (Numbers{1, 1, 9, 2100, 2970}));
    EXPECT_EQ(engine.calls()[0].bytes, (std::vector<QByteArray>{"PdfPrinter"}));
    EXPECT_EQ(s.g_lngPrinterDC, 777);
    EXPECT_TRUE(contexts.released.empty());
    // The four push calls follow even though no new context was opened.
    EXPECT_EQ(Names(names.begin() + 1, names.end()), kPushCalls);

    engine.clearCalls();
    engine.scriptResult("zevGetPrinterDC", 888);
    s.g_lngPaperAttr = {12, 2, 14400, 15840, 0, 0, 0, 0};  // a user size, landscape
    push.GetPrinterDpi();
    // 14400 twips are 10 inches, hence 2540, and 15840 are 11 inches, hence 2794. The user size 12
    // is sent as 256.
    EXPECT_EQ(engine.calls()[0].numbers, (Numbers{1, 2, 256, 2540, 2794}));
    EXPECT_EQ(s.g_lngPrinterDC, 888);
    // The old context is released exactly once, and the push that follows names 888, so the engine
    // is not left measuring on the released 777.
    EXPECT_EQ(contexts.released, (std::map<std::int32_t, int>{{777, 1}}));
    EXPECT_EQ(call("zevPutVbInfo").numbers[4], 888);

    // A printer name the engine cannot take opens nothing; the push still runs.
    engine.clearCalls();
    s.g_strPrinterName = QStringLiteral("Printer😀");
    push.GetPrinterDpi();
    // The list holds no zevGetPrinterDC: the name is refused before the engine is asked, and the
    // context 888 stays in use.
    EXPECT_EQ(engine.callNames(), kPushCalls);
    EXPECT_EQ(s.g_lngPrinterDC, 888);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("プリンタ名 ")));
}
