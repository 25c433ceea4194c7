// The selection read into the current attributes from the real engine: every kind's record and
// string (shapes, texts, data fields, grids, barcodes, images, charts), a group's and several
// objects' boxes, the grid stored back once, and the edit state the commands after a paste or an
// undo get.
#include <gtest/gtest.h>

#include "designer/core/common/unicode_escapes.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/grid_info.h"
#include "designer/core/panels/row_editing.h"
#include "designer/core/panels/selection_reader.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_status_display.h"
#include "engine/zev_settings.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "python_cp932.h"
#include "rtf_converter_use.h"

using namespace rpt::designer;

namespace {

// First argument after the handle in undoEntries(). The tests compare only counts taken with this
// same argument, so the absolute figure does not matter to them.
constexpr std::int32_t kSelectionReaderEngineUndoEntries = 0;

// Copies the raw memory of a record, so one comparison covers its whole content, padding included.
// It suits plain records only: a member holding a pointer, such as a QString, would be compared by
// address.
template <typename T>
QByteArray bytesOf(const T& record) {
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// Two states share one engine. A test fills `made`, builds a record from it and puts that on the
// page, then reads the selected object into `s` and compares the two. `s` lives as long as the
// test, so values from an earlier read stay in it unless the test assigns a fresh state.
class ReaderOnEngine : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against an engine that did not
    // start.
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        // The fake panels write the kind code they are given into the state, which makes a code
        // sent through the panels visible as g_lngEditState.
        fakes.panels.onSetObjectKind = [this](std::int32_t code) { s.g_lngEditState = code; };
        // The services hold only pointers to fixture members and a lambda on `this`, so they stay
        // valid for the whole test.
        services.engine = &engine;
        services.panels = &fakes.panels;
        services.status = &status;
        services.selectFieldInSpread = [this](const QString& name) { marked = name; };
        s.g_strCurrentFile = QStringLiteral("/forms/a.tfm");
        // Left, top, width and height. A drag up or to the left has a negative width or height.
        made.g_lngSelX = {1440, 2160, 2880, 1440};
        // Larger than 16 bits can hold: 65571 - 65536 = 35, so a width narrowed anywhere on the
        // way to the engine and back would return as 35.
        made.Lwidth = 65571;
        made.LStyle = 3;
        made.g_lngForeColor = {0x0000FF, 0x00FF00};
        made.FillPattern = 2;
        made.g_lngTextAttr.FontSize = 105;
        made.g_lngTextAttr.FontItalic = 1;
    }
    // GoogleTest calls this after a failed SetUp too.
    void TearDown() override { engine.release(); }

    // The one object on the page selected as the commands select it: its kind.
    std::int32_t reselect() {
        // Stays 0 if selecting fails. ASSERT macros cannot be used in a function that returns a
        // value, so a failure is recorded and the test goes on with that kind.
        std::int32_t kind = 0;
        // Dropping the old selection first makes the kind come from a fresh selection, not from
        // what the put left selected.
        EXPECT_EQ(engine.objectsUnselect(), 0);
        EXPECT_GE(engine.objectsSelectAll(kind), 0);
        return kind;
    }
    // Deletion works on the selection, so everything is selected first. The results are not
    // checked because putBig() also calls this on a page that is still empty.
    void clearPage() {
        std::int32_t kind = 0;
        engine.objectsSelectAll(kind);
        engine.objectsDelete(0);
    }
    // Asks the engine library directly through its handle. The tests use the number only as a
    // before and after pair, to tell whether a read stored something.
    std::int32_t undoEntries() { return zevDbgUndoGet(engine.handle(), kSelectionReaderEngineUndoEntries); }
    // Gives an empty string when nothing has been written to the panel since it was last cleared.
    QString formNamePanel() { return status.panels[QStringLiteral("formname")]; }

    // A big object of the type with its info string, alone on the page and selected.
    std::int32_t putBig(std::int32_t fixed, std::int32_t type, std::int32_t field, const QString& info) {
        // reselect() selects whatever is on the page, so an object left from an earlier call would
        // turn the result into a multiple selection.
        clearPage();
        std::int32_t length = 0;
        EXPECT_EQ(engine.bigPut({720, 720, 2880, 1440}, fixed, type, length, field, info), 0) << info.toStdString();
        return reselect();
    }

    LinkedEngineApi engine;
    DesignerState made, s;
    FakeNeighbours fakes;
    RecordingStatusDisplay status;
    SelectionReaderServices services;
    QString marked;
};

}  // namespace

// The blocks follow one pattern: put an object made from `made`, select it, read it into `s`,
// build the record again from `s` and compare bytes. Both states carry over from block to block,
// and clearing the page at the end of a block lets the next reselect() find one object only.
TEST_F(ReaderOnEngine, EachDrawnKindReadsBackIntoTheAttributesItWasMadeFrom) {
    {
        SCOPED_TRACE("box");
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, made.g_udtEffectInfo), 0);
        // Emptied so that the form path expected below must have been written by this read.
        status.panels.clear();
        // ShowObjectProperties() fills the attributes but leaves the edit state alone.
        // SetStateFromObject(), used in the later blocks, sets that as well.
        ShowObjectProperties(s, services, reselect());
        EXPECT_EQ(s.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(s.Lwidth, 65571);
        EXPECT_EQ(s.LStyle, 3);
        EXPECT_EQ(s.FillPattern, 2);
        BoxInfo again{};
        ASSERT_EQ(GetBoxInfo(s, again), AttributeResult::Ok);
        // Equal bytes also cover the record fields that have no expectation of their own.
        EXPECT_EQ(bytesOf(again), bytesOf(r));
        EXPECT_EQ(bytesOf(s.g_udtEffectInfo), bytesOf(made.g_udtEffectInfo));
        EXPECT_EQ(formNamePanel(), QStringLiteral("/forms/a.tfm"));
        EXPECT_EQ(fakes.log.calls.last(), QStringLiteral("ShowDefaultProperties()"));
        EXPECT_EQ(s.g_lngEditState, 0) << "the caller sets the edit state";
        clearPage();
    }
    {
        SCOPED_TRACE("line drawn up and left");
        // Runs from (4000, 4000) to (2500, 3300). The signs must survive the round trip, because a
        // box with positive sizes would no longer tell which way the line was drawn.
        made.g_lngSelX = {4000, 4000, -1500, -700};
        made.gLineWidth = 3;
        made.gLineStyle = 1;
        LineInfo r{};
        ASSERT_EQ(GetLineInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.linePut(r, made.g_udtEffectInfo), 0);
        SetStateFromObject(s, services, 1, reselect());
        // For one selected object the expected state is its kind times 10 plus 5: the polygon
        // below has kind 18 and gives 185, a grid has kind 9 and gives 95.
        EXPECT_EQ(s.g_lngEditState, 145);
        EXPECT_EQ(s.g_lngSelX, made.g_lngSelX);
        EXPECT_EQ(s.gLineWidth, 3);
        EXPECT_EQ(s.gLineStyle, 1);
        LineInfo again{};
        ASSERT_EQ(GetLineInfo(s, again), AttributeResult::Ok);
        EXPECT_EQ(bytesOf(again), bytesOf(r));
        clearPage();
    }
    {
        SCOPED_TRACE("circle and arc");
        made.g_lngSelX = {1440, 1440, 1440, 1440};
        CircleInfo c{};
        ASSERT_EQ(GetCircleInfo(made, c), AttributeResult::Ok);
        ASSERT_EQ(engine.circlePut(c, made.g_udtEffectInfo), 0);
        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 165);
        CircleInfo circle{};
        ASSERT_EQ(GetCircleInfo(s, circle), AttributeResult::Ok);
        EXPECT_EQ(bytesOf(circle), bytesOf(c));
        clearPage();

        // The two relative points have no expectations of their own. They are covered by comparing
        // the record rebuilt from `s` with the one put.
        made.ArcMode = 2;
        made.g_lngArcRelX1 = 100;
        made.g_lngArcRelY1 = 0;
        made.g_lngArcRelX2 = 0;
        made.g_lngArcRelY2 = 100;
        ArcInfo a{};
        ASSERT_EQ(GetArcInfo(made, a), AttributeResult::Ok);
        ASSERT_EQ(engine.arcPut(a, made.g_udtEffectInfo), 0);
        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 175);
        EXPECT_EQ(s.ArcMode, 2);
        ArcInfo arc{};
        ASSERT_EQ(GetArcInfo(s, arc), AttributeResult::Ok);
        EXPECT_EQ(bytesOf(arc), bytesOf(a));
        clearPage();
    }
    {
        SCOPED_TRACE("polygon");
        made.g_lngPolygonKind = 1;
        made.g_lngPolygonClosed = 1;
        // The call with number 0 comes before the real points, which are numbered 1 to 3. It adds
        // no point: the read below counts 3, and their box starts at 1000, not at 0.
        ASSERT_EQ(engine.pushPolygonPoint(0, 0, 0, 1, 1), 0);
        std::int32_t k = 0;
        for (const auto& p : {std::array{1000, 5000}, std::array{4000, 5200}, std::array{2500, 7000}})
            ASSERT_EQ(engine.pushPolygonPoint(p[0], p[1], ++k, 1, 1), 0);
        PolygonInfo r{};
        ASSERT_EQ(GetPolygonInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.polygonPut(r, made.g_udtEffectInfo), 0);
        const std::int32_t kind = reselect();
        ASSERT_EQ(kind, 18);
        ShowObjectProperties(s, services, kind);
        EXPECT_EQ(s.g_lngPolygonPointCount, 3);
        // X runs from 1000 to 4000 and Y from 5000 to 7000, hence 3000 by 2000. `made` still holds
        // the circle's box, so these numbers can only come from the points.
        EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{1000, 5000, 3000, 2000})) << "the points' box";
        PolygonInfo again{};
        ASSERT_EQ(GetPolygonInfo(s, again), AttributeResult::Ok);
        EXPECT_EQ(bytesOf(again), bytesOf(r));
        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 185);
        clearPage();
    }
    {
        SCOPED_TRACE("text in CP932");
        made.g_lngSelX = {1440, 8640, 5000, 500};
        // 11 characters but 14 bytes in CP932: the three kanji take two bytes each, the half-width
        // kana and the ASCII characters one each.
        const QString text = QStringLiteral("請求書 No.1 ｶﾅ");
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(made, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, made.g_udtEffectInfo, text), 0);
        // Drops the calls logged by earlier blocks, so the SetTextFormValues() found below belongs
        // to this read.
        fakes.log.calls.clear();
        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 195);
        EXPECT_EQ(s.g_strObjectString, text);
        // The length counts CP932 bytes, here 14, not characters.
        EXPECT_EQ(s.g_lngTextLength, pythonCp932(text).size());
        EXPECT_EQ(s.g_lngTextAttr, made.g_lngTextAttr);
        EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("SetTextFormValues()")));
        clearPage();
    }
    {
        SCOPED_TRACE("data field");
        made.g_lngSelX = {1440, 10080, 4000, 400};
        made.g_lngFieldNo = 4;
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(made, r), AttributeResult::Ok);
        // Five items parted by tabs: field name, format, calculation, query and keyword flag.
        // Their order is what the expectations below check.
        ASSERT_EQ(engine.dataPut(r, made.g_udtEffectInfo, QStringLiteral("顧客\t#,##0\tA+B\tselect name\t1")), 0);
        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 205);
        EXPECT_EQ(s.g_strFieldName, QStringLiteral("顧客"));
        EXPECT_EQ(s.g_strObjectString, QStringLiteral("#,##0"));
        EXPECT_EQ(s.g_strCalcExpression, QStringLiteral("A+B"));
        EXPECT_EQ(s.g_strQuery, QStringLiteral("select name"));
        EXPECT_EQ(s.g_strKeywordFlag, QStringLiteral("1"));
        EXPECT_EQ(s.g_lngFieldNo, 4);
        EXPECT_EQ(s.g_intFieldKind, 1);
        // The last used field name is kept per kind of object: 20 for a data field, 21 for a
        // select button, 9 for a grid, 12 for an image, 13 for a chart.
        EXPECT_EQ(s.g_strLastFieldNames[20], QStringLiteral("顧客"));
        EXPECT_EQ(marked, QStringLiteral("顧客"));
        clearPage();
    }
    {
        SCOPED_TRACE("select button");
        // A select button goes through the same record and the same put as a data field. The field
        // kind in the attributes sets it apart.
        made.g_intFieldKind = 2;
        made.g_lngSelectButtonAttr = {1, 2, 12, 3, 1, 2};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(made, r), AttributeResult::Ok);
        // The empty items keep their tabs, because an item is found by its position.
        ASSERT_EQ(engine.dataPut(r, made.g_udtEffectInfo, QStringLiteral("選択\t\t\t\t0")), 0);
        ShowObjectProperties(s, services, reselect());
        EXPECT_EQ(s.g_intFieldKind, 2);
        EXPECT_EQ(s.g_lngSelectButtonAttr, made.g_lngSelectButtonAttr);
        EXPECT_EQ(s.g_strLastFieldNames[21], QStringLiteral("選択"));
        EXPECT_EQ(s.g_strLastFieldNames[20], QStringLiteral("顧客")) << "a select button keeps the data field's entry";
    }
}

#ifdef RPT_RTFCONV_PATH
// A text stored as UTF-16 arrives in its escape form, whole: 40 kanji of five-digit codes need every
// byte of a 4 x length + 3 buffer (an exact-size buffer, so a byte short would be an overflow).
TEST_F(ReaderOnEngine, Utf16TextArrivesWholeInItsEscapedForm) {
    const RtfConverterUse converter(RPT_RTFCONV_PATH);
    QString kanji;
    // 0x6F22 is 28450 and the last code is 28489, so all 40 have five digits and take the same
    // room when escaped.
    for (int i = 0; i < 40; ++i) kanji += QChar(char16_t(0x6F22 + i));  // 漢 and the 39 after it
    made.TextCharSet = 1;
    TextInfo r{};
    ASSERT_EQ(GetTextInfo(made, r), AttributeResult::Ok);
    ASSERT_EQ(engine.textPut(r, made.g_udtEffectInfo, EscapeUnicodeText(kanji)), 0);
    SetStateFromObject(s, services, 1, reselect());
    EXPECT_EQ(s.TextCharSet, 1);
    // Still the stored length: 40 characters of two bytes each. The escaped string is far longer
    // than that.
    EXPECT_EQ(s.g_lngTextLength, 80);
    // 322 characters. The buffer of 4 x 80 + 3 = 323 bytes leaves one byte beyond them.
    EXPECT_EQ(s.g_strObjectString.size(), 2 + 40 * 8) << "not cut to the byte length";
    EXPECT_EQ(UnescapeUnicodeText(s.g_strObjectString), kanji);
}
#endif

TEST_F(ReaderOnEngine, AGridIsStoredOnceWithItsStringRebuiltAndFontNumberMinusOne) {
    // A string written for a narrower grid: the rebuild gives the last column the rest of the width.
    GridInfo info;
    info.g_strFieldName = QStringLiteral("明細");
    // The string is made for a width of 2880, while the grid is put with 4000. This mismatch is
    // what the rebuild has to even out.
    const auto narrow = MakeDefaultGridInfo({0, 0, 2880, 1440}, made.g_lngTextAttr, info);
    ASSERT_TRUE(narrow);
    GridValues put{720, 720, 4000, 1440, 0, 3, 130, 1, 0, 0, 110, 90, 0xFF, 0xEEEEEE};
    ASSERT_EQ(engine.gridPut(put, *narrow), 0);
    ASSERT_EQ(reselect(), 9);
    const std::int32_t undoBefore = undoEntries();

    // In this mode the string also arrives as stored, without the rebuild.
    s.g_lngReportPrintMode = 1;
    ShowObjectProperties(s, services, 9);
    EXPECT_EQ(undoEntries(), undoBefore) << "nothing is stored in report-print mode";
    EXPECT_EQ(s.g_strGridInfo, *narrow);

    // The same read in normal mode writes the rebuilt grid back to the engine, which shows as new
    // undo entries.
    s.g_lngReportPrintMode = 0;
    ShowObjectProperties(s, services, 9);
    const std::int32_t undoAfterStore = undoEntries();
    EXPECT_GT(undoAfterStore, undoBefore);
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{720, 720, 4000, 1440}));
    EXPECT_EQ(s.g_lngFieldNo, 3);
    EXPECT_EQ(s.g_lngTextAttr.CharPitch, 130);
    EXPECT_EQ(s.g_lngTextAttr.FontBold, 1);
    EXPECT_EQ(s.g_lngTextAttr.FontSize, 110);
    EXPECT_EQ(s.g_lngTextAttr.YokoBai, 90);
    EXPECT_EQ(s.g_lngForeColor.ForeColor, 0xFF);
    EXPECT_EQ(s.g_lngForeColor.BackColor, 0xEEEEEE);
    EXPECT_EQ(s.g_strFieldName, QStringLiteral("明細"));
    EXPECT_EQ(s.g_strLastFieldNames[9], QStringLiteral("明細"));
    // Parses with the box and text attributes `s` holds at the moment of the call, so it must be
    // called after the read whose string it checks.
    const auto columnWidths = [this](const QString& text) {
        GridInfo read;
        EXPECT_EQ(StringToGridInfo(text, s.g_lngSelX, s.g_lngTextAttr, read), 0);
        return read.g_lngGridAttr.ColWidth;
    };
    // The first column keeps 1440 and the last takes the rest: 4000 - 1440 = 2560.
    EXPECT_EQ(columnWidths(s.g_strGridInfo), (std::vector<std::int32_t>{1440, 2560}));
    // Read back from the engine itself, to show that the page was changed and not only the
    // attributes in `s`.
    GridValues stored;
    ASSERT_EQ(engine.gridGet(stored), 0);
    EXPECT_EQ(stored.fontNumber, -1);
    EXPECT_EQ(stored.textLength, pythonCp932(s.g_strGridInfo).size());
    EXPECT_EQ(engine.gridGetString(stored.textLength), pythonCp932(s.g_strGridInfo));
    EXPECT_EQ(s.g_lngTextLength, stored.textLength);

    ShowObjectProperties(s, services, 9);
    EXPECT_EQ(undoEntries(), undoAfterStore) << "a grid already in the current form is not stored again";
    EXPECT_EQ(s.g_lngTextAttr.FontNo, -1);

    // The store was one step: one undo gives the grid its font number and first string again.
    std::int32_t kind = 0;
    // The undo takes back the store made by the read, not the first put: the grid is still there
    // afterwards.
    ASSERT_GE(engine.sousaUndo(kind), 0);
    ASSERT_EQ(reselect(), 9);
    ASSERT_EQ(engine.gridGet(stored), 0);
    EXPECT_EQ(stored.fontNumber, 0);
    EXPECT_EQ(engine.gridGetString(stored.textLength), pythonCp932(*narrow));

    // The reduced read after an undo rebuilds the string in memory only.
    const std::int32_t undoAfterUndo = undoEntries();
    // Report-print mode is still 0 here, so it is this way of reading, not the mode, that keeps
    // the grid from being stored.
    SetStateFromObject(s, services, 1, 9);
    EXPECT_EQ(s.g_lngEditState, 95);
    EXPECT_EQ(undoEntries(), undoAfterUndo);
    ASSERT_EQ(engine.gridGet(stored), 0);
    EXPECT_EQ(stored.fontNumber, 0);
    // 明細 and its tab are three characters. g_strObjectString keeps the stored text, while
    // g_strGridInfo next to it holds the rebuilt one.
    EXPECT_EQ(s.g_strObjectString, narrow->mid(3)) << "the part behind the field name, as stored";
    EXPECT_EQ(columnWidths(s.g_strGridInfo), (std::vector<std::int32_t>{1440, 2560}));
    EXPECT_EQ(marked, QStringLiteral("明細"));
}

// A case turns attributes into an info string, puts it as a big object of type 11, reads it back
// and writes it again. An item lost or misplaced in reading would make the second string differ
// from the first.
TEST_F(ReaderOnEngine, BarcodesReadEveryKindsItemsAndTheirDataOrQuery) {
    BarcodeAttributes linear;
    linear.Kind = kBarcodeCode39;
    linear.Direction = 1;
    linear.Length = 120;
    // All eight widths differ, so two items read in the wrong order would show.
    linear.BarWidth = {20, 40, 60, 80};
    linear.SpaceWidth = {25, 45, 65, 85};
    linear.CharGap = 30;
    linear.CheckDigit = 1;
    linear.FixedCode = QStringLiteral("ABC-123");
    BarcodeAttributes qr;
    qr.Kind = kBarcodeQr;
    qr.QRLevel = 2;
    qr.QRVersion = 5;
    qr.QRMaskNo = 3;
    qr.QRSize = 150;
    qr.Direction = 2;
    qr.FixedCode = QStringLiteral("https://例.jp/");
    BarcodeAttributes micro = qr;
    micro.Kind = kBarcodeMicroQr;
    micro.MQRLevel = 1;
    micro.MQRVersion = 2;
    micro.MQRMaskNo = 1;
    micro.MQRSize = 80;
    BarcodeAttributes pdf;
    pdf.Kind = kBarcodePdf417;
    pdf.PDFLevel = 4;
    pdf.PDFCols = 6;
    pdf.PDFRows = 12;
    pdf.PDFAspect = 150;
    pdf.Length = 40;
    pdf.Direction = 3;
    BarcodeAttributes mpdf;
    mpdf.Kind = kBarcodeMicroPdf417;
    mpdf.MPDFSize = 20;
    mpdf.MPDFAspect = 120;
    mpdf.Length = 35;
    struct Case {
        const char* name;
        BarcodeAttributes attr;
        // 1 means the code is held in the object itself, 0 that it comes from the field or its
        // query.
        std::int32_t fixed;
        QString query;
    };
    const Case cases[] = {
        {"linear, fixed", linear, 1, {}},
        {"QR, fixed", qr, 1, {}},
        {"Micro QR, fixed", micro, 1, {}},
        {"PDF417, from its field", pdf, 0, QStringLiteral("select code from t")},
        {"MicroPDF417, from its field", mpdf, 0, QStringLiteral("select 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarcodeSource source{QStringLiteral("BC1"), c.fixed, c.query};
        const auto info = BarcodeInfoToString(c.attr, source);
        ASSERT_TRUE(info);
        // A fresh state, so that items left by the previous case cannot satisfy the expectations.
        // The services do not point at `s`, and the edit state lambda reaches the same member.
        s = DesignerState{};
        ShowObjectProperties(s, services, putBig(c.fixed, 11, 7, *info));
        EXPECT_EQ(s.g_lngBigType, 11);
        EXPECT_EQ(s.g_lngBigFixed, c.fixed);
        EXPECT_EQ(s.g_lngFieldNo, 7);
        EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{720, 720, 2880, 1440}));
        EXPECT_EQ(s.g_strBarcodeInfo, *info);
        // ShowObjectProperties() gives no field name for a fixed barcode. SetStateFromObject()
        // further down gives BC1 in all the cases, fixed ones included.
        EXPECT_EQ(s.g_strFieldName, c.fixed == 1 ? QString() : QStringLiteral("BC1"));
        EXPECT_EQ(s.g_strQuery, c.query);
        EXPECT_EQ(s.g_lngBarcodeAttr.FixedCode, c.fixed == 1 ? c.attr.FixedCode : QString());
        // Written again from what was read, with the name the object had: the same string.
        const auto again = BarcodeInfoToString(s.g_lngBarcodeAttr, {QStringLiteral("BC1"), c.fixed, s.g_strQuery});
        EXPECT_EQ(again, info);
        EXPECT_TRUE(fakes.log.calls.contains(QStringLiteral("SetTextFormValues()")));

        SetStateFromObject(s, services, 1, reselect());
        EXPECT_EQ(s.g_lngEditState, 115);
        EXPECT_EQ(s.g_strFieldName, QStringLiteral("BC1"));
        EXPECT_EQ(marked, QStringLiteral("BC1"));
    }
    {
        SCOPED_TRACE("the earlier QR kind 10 reads as 11");
        auto info = BarcodeInfoToString(qr, {QStringLiteral("Q"), 1, {}});
        ASSERT_TRUE(info);
        // The string starts with the name and then the kind. Searching with the name in front
        // changes the kind only, not another item that happens to be 11.
        info->replace(QStringLiteral("Q\t11\t"), QStringLiteral("Q\t10\t"));
        s = DesignerState{};
        ShowObjectProperties(s, services, putBig(1, 11, 0, *info));
        EXPECT_EQ(s.g_lngBarcodeAttr.Kind, 11);
        // The items behind the kind are read from the same places as for kind 11.
        EXPECT_EQ(s.g_lngBarcodeAttr.QRSize, 150);
        EXPECT_EQ(s.g_lngBarcodeAttr.FixedCode, qr.FixedCode);
    }
    {
        SCOPED_TRACE("a string cut short reads its missing items as 0");
        s = DesignerState{};
        // Only the name, the kind and the direction are present.
        ShowObjectProperties(s, services, putBig(0, 11, 0, QStringLiteral("F\t3\t1\t")));
        EXPECT_EQ(s.g_lngBarcodeAttr.Kind, 3);
        EXPECT_EQ(s.g_lngBarcodeAttr.Direction, 1);
        EXPECT_EQ(s.g_lngBarcodeAttr.Length, 0);
        EXPECT_EQ(s.g_lngBarcodeAttr.CheckDigit, 0);
        EXPECT_EQ(s.g_strQuery, QString());
    }
}

TEST_F(ReaderOnEngine, ImagesAndChartsReadTheirItemsAndNameTheFixedImageInTheStatusBar) {
    made.g_strFieldName = QStringLiteral("IMG");
    made.BackMode = 1;
    made.g_lngImageDpi = 300;
    made.g_lngBigFixed = 1;
    made.g_strImageFile = QStringLiteral("/images/ロゴ.png");
    ShowObjectProperties(s, services, putBig(1, 12, 0, ImageInfoString(made)));
    EXPECT_EQ(s.BackMode, 1);
    EXPECT_EQ(s.g_lngImageDpi, 300);
    EXPECT_EQ(s.g_strImageFile, made.g_strImageFile);
    EXPECT_EQ(s.g_strQuery, QString());
    // As with barcodes, a fixed image gives no field name, although the string was made with IMG.
    EXPECT_EQ(s.g_strFieldName, QString());
    EXPECT_EQ(formNamePanel(), made.g_strImageFile);
    SetStateFromObject(s, services, 1, reselect());
    EXPECT_EQ(s.g_lngEditState, 125);

    made.g_lngBigFixed = 0;
    made.BackMode = 2;
    made.g_lngImageDpi = 0;
    made.g_strQuery = QStringLiteral("select photo");
    // A leftover name, so the empty one expected below shows that reading an image from a field
    // clears it.
    s.g_strImageFile = QStringLiteral("/old.png");
    ShowObjectProperties(s, services, putBig(0, 12, 5, ImageInfoString(made)));
    EXPECT_EQ(s.BackMode, 2);
    EXPECT_EQ(s.g_lngImageDpi, 0);
    EXPECT_EQ(s.g_strQuery, QStringLiteral("select photo"));
    EXPECT_EQ(s.g_strImageFile, QString());
    EXPECT_EQ(s.g_strFieldName, QStringLiteral("IMG"));
    EXPECT_EQ(s.g_strLastFieldNames[12], QStringLiteral("IMG"));
    // An image from a field has no file to show, so the panel goes back to the form's path.
    EXPECT_EQ(formNamePanel(), QStringLiteral("/forms/a.tfm"));

    const QString chart = QStringLiteral("売上\t2\t0\t5\t0\t5\t0\t5\t");
    ShowObjectProperties(s, services, putBig(0, 13, 6, chart));
    EXPECT_EQ(s.g_strGraphInfo, chart);
    EXPECT_EQ(s.g_strFieldName, QStringLiteral("売上"));
    EXPECT_EQ(s.g_strLastFieldNames[13], QStringLiteral("売上"));
    SetStateFromObject(s, services, 1, reselect());
    EXPECT_EQ(s.g_lngEditState, 135);
    // 売上 and its tab are the three characters left out.
    EXPECT_EQ(s.g_strObjectString, chart.mid(3));

    // A whole chart is read into the chart attributes at once.
    const QString line = QStringLiteral("折れ線\t7\t0\t5\t0\t5\t0\t5\t0\t100\t20\t0\t\tV7\t1\t") +
                         QStringLiteral("0\t").repeated(22) + QStringLiteral("1\t東京\t4\t0\t0\t0\t0\t0\t0\tSELECT a\t");
    // The chart type 7 stands right behind the name and the query is the last item, so these
    // expectations reach both ends of the string.
    ShowObjectProperties(s, services, putBig(0, 13, 8, line));
    EXPECT_EQ(s.g_lngGraphAttr.g_lngGraphType, 7);
    EXPECT_EQ(s.g_lngGraphAttr.g_lngLegendOff, 1);
    EXPECT_EQ(s.g_lngGraphAttr.g_strSeriesName.at(0), QStringLiteral("東京"));
    EXPECT_EQ(s.g_strQuery, QStringLiteral("SELECT a"));
}

// Two separate boxes are selected together and then grouped, and both ways must give the same
// surrounding box.
TEST_F(ReaderOnEngine, GroupsAndSeveralObjectsGiveOnlyTheirBox) {
    BoxInfo r{};
    ASSERT_EQ(GetBoxInfo(made, r), AttributeResult::Ok);
    ASSERT_EQ(engine.boxPut(r, made.g_udtEffectInfo), 0);
    made.g_lngSelX = {7200, 7200, 1440, 720};
    ASSERT_EQ(GetBoxInfo(made, r), AttributeResult::Ok);
    ASSERT_EQ(engine.boxPut(r, made.g_udtEffectInfo), 0);
    std::int32_t kind = 0;
    ASSERT_EQ(engine.objectsSelectAll(kind), 2);

    // Count 0 changes nothing.
    s.g_lngEditState = 7;
    SetStateFromObject(s, services, 0, 21);
    EXPECT_EQ(s.g_lngEditState, 7);
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{}));

    SetStateFromObject(s, services, 2, kind);
    EXPECT_EQ(s.g_lngEditState, 210);
    // The boxes end at 4320 by 3600 and at 8640 by 7920. From 1440, 2160 to the farther corner
    // that is 7200 by 5760.
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{1440, 2160, 7200, 5760}));

    ASSERT_GE(engine.objectsGroup(1), 0);
    fakes.log.calls.clear();
    s.g_lngSelX = {};
    // The boxes were drawn with width 65571, so reading a member would replace this 1.
    s.Lwidth = 1;
    ShowObjectProperties(s, services, 1);
    EXPECT_EQ(s.g_lngSelX, (std::array<std::int32_t, 4>{1440, 2160, 7200, 5760}));
    EXPECT_EQ(s.Lwidth, 1) << "no member is read";
    EXPECT_TRUE(fakes.log.calls.filter(QStringLiteral("ShowDefaultProperties")).isEmpty());
    SetStateFromObject(s, services, 1, 1);
    EXPECT_EQ(s.g_lngEditState, 15);

    // A getter the engine refuses (the group is not a box) leaves the attributes as they were.
    const DesignerState before = s;
    // Asks for a box while the selection is a group. The box and the record in `s` must survive
    // the failed read.
    ShowObjectProperties(s, services, 15);
    EXPECT_EQ(s.g_lngSelX, before.g_lngSelX);
    EXPECT_EQ(bytesOf(s.g_udtBoxInfo), bytesOf(before.g_udtBoxInfo));
}
