// The text and select-button dialogs on the real engine: the info strings the dialogs store read back
// as the bytes Python's cp932 codec writes; a select button's codes stand in its saved record;
// ｷｬﾝｾﾙ on either dialog's widgets leaves the saved form as it was; and a form made through the
// dialogs prints: new data fields laid out by their formats, a text set to 14 points, a select button
// the runtime finds by the name it was given, and texts of the extended CP932 rows, stored as CP932
// and as UTF-16, printed as themselves.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <span>

#include "designer/core/common/unicode_escapes.h"
#include "designer/core/document/field_names.h"
#include "designer/core/object_dialogs/select_button_form.h"
#include "designer/core/object_dialogs/text_form.h"
#include "designer/core/object_dialogs/text_form_values.h"
#include "designer/core/panels/field_lists.h"
#include "designer/core/panels/font_list.h"
#include "designer/core/panels/selection_reader.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/fakes/fake_list_controls.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/text_dialog_views.h"
#include "engine/zev_objects.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "model/formfile.h"
#include "pdf_words.h"
#include "platform/gdi.h"
#include "print_road.h"
#include "python_cp932.h"
#include "rtf_converter_use.h"
#include "test_paths.h"

using namespace rpt::designer;
using C = TextFormControls;

namespace {

constexpr std::int32_t kKindText = 19, kKindData = 20;

// A box on the page: left, top, width and height in twips.
using TextDialogsRoadBox = std::array<std::int32_t, 4>;

// The words whose middle lies inside the box, left to right (pdftotext's boxes are in points).
std::vector<Word> wordsIn(const std::vector<Word>& words, const TextDialogsRoadBox& box) {
    std::vector<Word> inside;
    for (const Word& w : words) {
        const double x = (w.xMin + w.xMax) * 10, y = (w.yMin + w.yMax) * 10;  // twips
        if (x >= box[0] && x <= box[0] + box[2] && y >= box[1] && y <= box[1] + box[3]) inside.push_back(w);
    }
    std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
    return inside;
}

class TextDialogsOnEngine : public ::testing::Test {
protected:
    // The engine lists the system's fonts through the screen's device context into its table and
    // the property panel's lists, as at the designer's start.
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        s.g_lngEngineHandle = engine.handle();
        s.g_lngStaticForm = 1;
        dc = rpt::platform::gdi::createImageDC(&screenImage, 96);
        ASSERT_NE(dc, 0);
        VbInfo display;
        display.dc = display.dc2 = dc;
        display.dpi = 96;
        ASSERT_EQ(engine.putVbInfo(display), 0);
        SetFontList(s, engine, messages, {&fonts, &sizes, &ratios});
        ASSERT_TRUE(messages.shown.empty());
        ASSERT_EQ(fonts.items.value(fonts.index), kDefaultFontFace);
    }
    void TearDown() override {
        engine.release();
        if (dc) rpt::platform::gdi::deleteDC(dc);
    }

    TextFormServices textServices() {
        return {engine,
                panels,
                messages,
                help,
                nullptr,
                {},
                [this] { return fonts.items; },
                [this] { return fonts.index; },
                [this](TextFormControls& c) { SetTextFormValues(s, c, messages); },
                [this](std::int32_t code) { return names.MakeNewFieldName(code); },
                [this](const QString& name) { namesAdded << name; },
                [this] { read(s.g_lngEditState / 10); }};
    }
    SelectButtonServices selectServices() {
        return {engine,
                panels,
                messages,
                help,
                {},
                [this](std::int32_t code) { return names.MakeNewFieldName(code); },
                [this](const QString& name) { namesAdded << name; }};
    }

    void read(std::int32_t kind) { ShowObjectProperties(s, {&engine, &panels, nullptr, {}}, kind); }

    // Selects the object under the form point and reads it into the state as a click does; its
    // engine kind.
    std::int32_t selectAt(std::int32_t x, std::int32_t y) {
        EXPECT_EQ(engine.objectsUnselect(), 0);
        std::int32_t kind = 0, index = 0;
        EXPECT_GE(engine.cursorGetObjectInfo(x, y, kind, index), 0);
        read(kind);
        SetObjectKind(s, kind == kKindText ? 195 : 205);
        return kind;
    }

    // A new data field drawn on the canvas: the dialog opens in state 201 and its OK creates it.
    void newDataField(const TextDialogsRoadBox& box, const QString& format) {
        s.g_intFieldKind = 1;
        s.g_lngSelX = box;
        SetObjectKind(s, 201);
        TextForm form(s, textServices());
        form.load();
        form.activate();
        form.editFormat(format);
        ASSERT_TRUE(form.ok());
        EXPECT_TRUE(form.controls().m_blnObjectExists);
        SetObjectKind(s, 202);
    }

    // A text as the in-place entry stores it, selected.
    void putText(const TextDialogsRoadBox& box, const QString& text) {
        s.g_lngSelX = box;
        s.TextCharSet = 0;
        TextInfo info{};
        ASSERT_EQ(GetTextInfo(s, info), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(info, s.g_udtEffectInfo, text), 0);
        ASSERT_EQ(selectAt(box[0] + 100, box[1] + 100), kKindText);
    }

    // A new select button drawn on the canvas and created by the dialog's OK: a frame shape, so the
    // line width is asked for too.
    void newSelectButton(const TextDialogsRoadBox& box) {
        s.g_intFieldKind = 2;
        s.g_lngSelX = box;
        SetObjectKind(s, 201);
        SelectButtonForm form(s, selectServices());
        form.load();
        form.clickStyle(8);
        form.clickSize(2);
        form.chooseLineWidth(1);
        form.clickHPos(1);
        form.clickVPos(2);
        ASSERT_TRUE(form.ok());
        SetObjectKind(s, 202);
    }

    // The selected data field's info string as zevDataGetString gives it.
    QByteArray storedDataString() {
        QByteArray bytes(4096, '\0');
        EXPECT_EQ(zevDataGetString(engine.handle(), bytes.data()), 0);
        return QByteArray(bytes.constData());
    }

    QByteArray savedForm(const QString& name) { return savedFormBytes(engine, name); }

    LinkedEngineApi engine;
    QImage screenImage{64, 64, QImage::Format_RGB32};
    std::int32_t dc = 0;
    MemoryListControl fonts, sizes, ratios;
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingMessages messages;
    RecordingHelp help;
    FieldNames names{s, engine, Ports{}, Neighbours{}};
    QStringList namesAdded;
};

// The select-button record of a saved page, found by its style byte.
const rpt::model::u8* selectButtonRecord(const rpt::model::PageData& page) {
    for (int i = 0; i < page.count(rpt::model::kKindData2); ++i) {
        const auto* r = reinterpret_cast<const rpt::model::u8*>(page.record<rpt::model::Data2Record>(rpt::model::kKindData2, i));
        if (r[35] > 10) return r;
    }
    return nullptr;
}

}  // namespace

TEST_F(TextDialogsOnEngine, InfoStringsReadBackAsPythonWritesThem) {
    // A new field: its made name, the format as typed, no calculation, no query, keyword flag 0.
    newDataField({1440, 1440, 2880, 400}, QStringLiteral("#,##0"));
    EXPECT_TRUE(messages.shown.empty());
    const QString made = s.g_strFieldName;
    EXPECT_FALSE(made.isEmpty());
    EXPECT_EQ(namesAdded, QStringList{made});
    ASSERT_EQ(selectAt(1540, 1540), kKindData);
    EXPECT_EQ(storedDataString(), pythonCp932(made + QStringLiteral("\t#,##0\t\t\t0")));

    // A field from a file whose name carries blanks and a query, changed in a section form: the
    // name goes back trimmed, the query empty, the format as typed with its blank.
    DataInfo record{};
    s.g_intFieldKind = 1;
    s.g_lngSelX = {1440, 2880, 2880, 400};
    s.g_lngFieldNo = engine.nextFieldNo();
    ASSERT_EQ(GetDataInfo(s, record), AttributeResult::Ok);
    ASSERT_EQ(engine.dataPut(record, s.g_udtEffectInfo, QStringLiteral(" 金額 \t0\t\tSELECT 金額 FROM 売上\t0")), 0);
    ASSERT_EQ(selectAt(1540, 2980), kKindData);
    EXPECT_EQ(s.g_strQuery, QStringLiteral("SELECT 金額 FROM 売上"));
    s.g_lngStaticForm = 0;
    TextForm form(s, textServices());
    form.load();
    form.activate();
    form.editFormat(QStringLiteral("￥#,##0 "));
    form.editCalc(QStringLiteral("数量*単価"));
    ASSERT_TRUE(form.ok());
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(selectAt(1540, 2980), kKindData);
    EXPECT_EQ(storedDataString(), pythonCp932(QStringLiteral("金額\t￥#,##0 \t数量*単価\t\t0")));

    // A select button's string is its name and the "&" picture.
    s.g_lngStaticForm = 1;
    newSelectButton({1440, 4320, 400, 400});
    ASSERT_EQ(selectAt(1540, 4420), kKindData);
    EXPECT_EQ(s.g_intFieldKind, 2);
    EXPECT_EQ(storedDataString(), pythonCp932(s.g_strFieldName.trimmed() + QStringLiteral("\t&\t\t\t")));
}

TEST_F(TextDialogsOnEngine, ASelectButtonKeepsItsCodesInTheSavedRecord) {
    newSelectButton({1440, 1440, 400, 400});
    ASSERT_TRUE(messages.shown.empty());
    ASSERT_EQ(namesAdded.size(), 1);

    // Renamed in the property panel to a first member of a group, it offers the maximum.
    ASSERT_EQ(selectAt(1540, 1540), kKindData);
    FieldLists lists(s, engine, FieldListServices{});
    ASSERT_TRUE(lists.ChangeFieldName(QStringLiteral("CHK_1")));
    ASSERT_EQ(selectAt(1540, 1540), kKindData);
    ASSERT_EQ(s.g_strFieldName, QStringLiteral("CHK_1"));
    SelectButtonForm form(s, selectServices());
    form.load();
    EXPECT_TRUE(form.controls().maximumShown);
    form.clickOptionType(true);
    for (int i = 0; i < 3; ++i) form.spinUp();
    ASSERT_TRUE(form.ok());

    const QByteArray bytes = savedForm(QStringLiteral("select_button.tfm"));
    const std::span file(reinterpret_cast<const rpt::model::u8*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    rpt::model::FormFileInfo info;
    ASSERT_EQ(rpt::model::readFormInfo(file, info, rpt::model::Version100Policy::kAccept), rpt::model::FormReadError{});
    rpt::model::PageData page;
    ASSERT_EQ(rpt::model::readPage(file, info, 0, page), rpt::model::FormReadError{});
    const rpt::model::u8* r = selectButtonRecord(page);
    ASSERT_NE(r, nullptr);
    // Across 12, down 13, style 18 (option 8), size 13, line width 12, at most 3 at once.
    EXPECT_EQ(r[33], 12);
    EXPECT_EQ(r[34], 13);
    EXPECT_EQ(r[35], 18);
    EXPECT_EQ(r[36], 13);
    EXPECT_EQ(r[37], 12);
    EXPECT_EQ(static_cast<std::int16_t>(r[40] | (r[41] << 8)), 3);
}

TEST_F(TextDialogsOnEngine, CancelOnTheWidgetsLeavesTheSavedFormAsItWas) {
    putText({1440, 1440, 4320, 600}, QStringLiteral("御請求書"));
    newSelectButton({1440, 2880, 400, 400});
    ASSERT_EQ(selectAt(1540, 2980), kKindData);
    FieldLists(s, engine, FieldListServices{}).ChangeFieldName(QStringLiteral("CHK_1"));
    const QByteArray before = savedForm(QStringLiteral("cancel_before.tfm"));
    RecordingBeep beep;
    FakeScreen screen;

    ASSERT_EQ(selectAt(1540, 1540), kKindText);
    const TextAttributes attributes = s.g_lngTextAttr;
    {
        ui::TextFormView view(s, textServices(), beep, nullptr, screen, nullptr);
        view.load();
        view.findChild<QScrollBar*>(QStringLiteral("HScrollFontsize"))->setValue(14);
        view.findChild<QCheckBox*>(QStringLiteral("CheckBold"))->click();
        view.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
        EXPECT_EQ(view.result(), QDialog::Rejected);
    }
    EXPECT_EQ(s.g_lngTextAttr, attributes);

    ASSERT_EQ(selectAt(1540, 2980), kKindData);
    const SelectButtonAttributes codes = s.g_lngSelectButtonAttr;
    {
        ui::SelectButtonView view(s, selectServices(), nullptr);
        view.load();
        view.findChild<QCheckBox*>(QStringLiteral("chkOptionType"))->click();
        view.findChild<QToolButton*>(QStringLiteral("spinSelMaxUp"))->click();
        view.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
        EXPECT_EQ(view.result(), QDialog::Rejected);
    }
    EXPECT_EQ(s.g_lngSelectButtonAttr, codes);
    EXPECT_EQ(savedForm(QStringLiteral("cancel_after.tfm")), before);
}

#if defined(RPT_RPTC_PATH) && defined(RPT_RTFCONV_PATH)
TEST_F(TextDialogsOnEngine, AFormMadeThroughTheDialogsPrints) {
    const RtfConverterUse converter(RPT_RTFCONV_PATH);

    // Two new fields: "#,##0" holds four digits (the runtime refuses 12345 there), "##,##0" five.
    const TextDialogsRoadBox fourBox{1440, 1000, 2880, 400}, fiveBox{1440, 1600, 2880, 400};
    newDataField(fourBox, QStringLiteral("#,##0"));
    const std::string four = s.g_strFieldName.toStdString();
    newDataField(fiveBox, QStringLiteral("##,##0"));
    const std::string five = s.g_strFieldName.toStdString();
    ASSERT_NE(four, five);

    // The size bar at 14 points on a stored text.
    const TextDialogsRoadBox titleBox{1440, 2400, 5760, 600};
    putText(titleBox, QStringLiteral("御請求書"));
    {
        TextForm form(s, textServices());
        form.load();
        form.activate();
        form.changeBar(&C::HScrollFontsize, 14);
        ASSERT_TRUE(form.ok());
        TextInfo record{};
        ExtAttrBlock effects{};
        ASSERT_EQ(engine.textGet(record, effects), 0);
        EXPECT_EQ(record.fontSize, 140);
    }
    // The extended CP932 rows typed over a stored text: once as CP932, once as UNICODE (UTF-16).
    const QString extended = QStringLiteral("①㈱");
    const TextDialogsRoadBox ansiBox{1440, 3400, 4320, 600}, unicodeBox{1440, 4400, 4320, 600};
    for (const bool unicode : {false, true}) {
        putText(unicode ? unicodeBox : ansiBox, QStringLiteral("仮"));
        TextForm form(s, textServices());
        form.load();
        form.activate();
        if (unicode) form.setCheck(&C::chkUnicode, true);
        form.editText(0, extended);
        ASSERT_TRUE(form.ok());
        TextInfo record{};
        ExtAttrBlock effects{};
        ASSERT_EQ(engine.textGet(record, effects), 0);
        EXPECT_EQ(record.rtf, unicode ? 1 : 0);
    }

    newSelectButton({1440, 5400, 400, 400});
    ASSERT_EQ(selectAt(1540, 5500), kKindData);
    ASSERT_TRUE(FieldLists(s, engine, FieldListServices{}).ChangeFieldName(QStringLiteral("CHK_1")));
    EXPECT_TRUE(messages.shown.empty());

    const QString form = testRoot() + QStringLiteral("/text_dialogs_road.tfm");
    ASSERT_EQ(engine.formFileWrite(form), 0);
    const std::string pdf = testRootStd() + "/text_dialogs_road.pdf";
    print_road::Options options;
    options.fontConfig = "ＭＳ ゴシック,fixed.fmi,IPAGothic,ipag.ttf\nDEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    const print_road::Printed printed = print_road::printForm(
        RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd(), {{{four, "1234"}, {five, "12345"}, {"CHK_1", "1"}}}, options);
    // The runtime finds every field by its name: tbSetFieldText answered 0 for each.
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);

    // Each box holds its own text, left to right.
    const std::vector<Word> words = pdfWords(pdf);
    const auto textIn = [&words](const TextDialogsRoadBox& box) {
        std::string joined;
        for (const Word& w : wordsIn(words, box)) joined += w.text;
        return joined;
    };
    EXPECT_EQ(textIn(fourBox), "1,234");
    EXPECT_EQ(textIn(fiveBox), "12,345");
    EXPECT_EQ(textIn(titleBox), "御請求書");
    EXPECT_EQ(textIn(ansiBox), "①㈱");
    EXPECT_EQ(textIn(unicodeBox), "①㈱");

    // The title's characters stand 14 points high from its box's left edge and, full-width, run
    // 4 x 14 points wide.
    const std::vector<Word> title = wordsIn(words, titleBox);
    ASSERT_EQ(title.size(), 4u);
    for (const Word& w : title) EXPECT_NEAR(w.yMax - w.yMin, 14.0, 0.5) << w.text;
    EXPECT_NEAR(title.front().xMin, titleBox[0] / 20.0, 0.5);
    EXPECT_NEAR(title.back().xMax - title.front().xMin, 4 * 14.0, 1.0);
    // The UTF-16 text is laid out full-width too: its second character starts one em on.
    const std::vector<Word> unicodeWords = wordsIn(words, unicodeBox);
    ASSERT_EQ(unicodeWords.size(), 2u);
    EXPECT_NEAR(unicodeWords[1].xMin - unicodeWords[0].xMin, 14.0, 1.0);
}
#endif
