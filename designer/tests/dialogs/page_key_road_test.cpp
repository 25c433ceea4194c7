// The page key's road: page 2 of a form gets its key through the key dialog and its field order
// through the field-order dialog, the form is saved, the saved page is read back with the form
// file's reader, and the runtime loads that page by its key and prints its own text.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <map>
#include <string>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/dialogs/page_key_view.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "model/formfile.h"
#include "model/records.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
namespace model = rpt::model;

namespace {

const QString kKey = QStringLiteral("請求書明細");

// The data fields of a saved page by name, with their field numbers, as the form file's reader
// finds them; empty when the page cannot be read.
std::map<std::string, int> savedFieldNumbers(const QByteArray& file, int pageIndex) {
    const std::span bytes(reinterpret_cast<const model::u8*>(file.constData()), static_cast<std::size_t>(file.size()));
    model::FormFileInfo info;
    model::PageData page;
    if (model::readFormInfo(bytes, info, model::Version100Policy::kAccept) != model::kReadOk ||
        model::readPage(bytes, info, pageIndex, page) != model::kReadOk)
        return {};
    std::map<std::string, int> numbers;
    const model::i32 count = page.count(model::kKindData2);
    for (model::i32 i = 0; i < count;) {
        const auto* r = page.record<model::Data2Record>(model::kKindData2, i);
        // The names here are shorter than the first record's text, which ends the name at a TAB.
        const std::string text(r->text, strnlen(r->text, sizeof r->text));
        numbers[text.substr(0, text.find('\t'))] = r->fieldNumber;
        i += model::textRecordCount(r->textLength);
    }
    return numbers;
}

}  // namespace

TEST(PageKeyRoad, PageTwosKeyAndFieldOrderAreSavedAndTheRuntimeLoadsThePageByItsKey) {
    LinkedEngineApi engine;
    ASSERT_TRUE(startA4Engine(engine));
    DesignerState s;
    ResetV7Attributes(s);
    s.g_lngTextAttr.FontSize = 200;
    auto putText = [&](const QString& text, std::int32_t y) {
        s.g_lngSelX = {1440, y, 6000, 600};
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, s.g_udtEffectInfo, text), 0);
    };
    auto putField = [&](const QString& name, std::int32_t y) {
        s.g_intFieldKind = 1;
        s.g_lngSelX = {1440, y, 4000, 600};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.dataPut(r, s.g_udtEffectInfo, name + QStringLiteral("\t&&&&&&&&\t\t\t0\t")), 0);
    };
    putText(QStringLiteral("FIRSTPAGE"), 1440);
    putField(QStringLiteral("F1"), 2880);

    // Page 2, made current as the page bar does, with its own text and three fields.
    ASSERT_GE(engine.pageInsert(2), 0);
    ASSERT_EQ(engine.pageChange(2), 0);
    ASSERT_EQ(engine.putFormInfo(a4FormInfo(QString())), 0);
    s.g_lngCurPage = 2;
    ASSERT_EQ(ReadFormAndFileInfo(s, engine), 0);
    ASSERT_EQ(s.g_lngPageCount, 2);
    putText(QStringLiteral("SECONDPAGE"), 1440);
    putField(QStringLiteral("F1"), 2880);
    putField(QStringLiteral("F2"), 3600);
    putField(QStringLiteral("F3"), 4320);

    // The field order: F3 dragged onto the first entry.
    FakePorts ports;
    FakeNeighbours fakes;
    FieldNames fields(s, engine, ports.ports(), fakes.neighbours());
    fields.ChangeFieldOrder(0);
    {
        ui::FieldSortView order(s, {fields, ports.messages, nullptr, &fakes.panels}, ports.screen, nullptr);
        order.load();
        order.show();
        QListWidget* list = order.list();
        ASSERT_EQ(list->count(), 3);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        order.findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    }
    EXPECT_EQ(engine.fieldNamesSorted().value_or(QStringList{"failed"}), (QStringList{"F3", "F1", "F2"}));

    // The key, typed into the key dialog and stored by Enter.
    int pageLists = 0;
    {
        ui::PageKeyView keyDialog(s, {engine, ports.messages, [&] { ++pageLists; }, nullptr}, s.g_strPageKey, nullptr);
        keyDialog.show();
        EXPECT_EQ(keyDialog.windowTitle(), QStringLiteral("ページキーの指定"));
        keyDialog.keyBox()->setText(kKey);
        QTest::keyClick(keyDialog.keyBox(), Qt::Key_Return);
        EXPECT_FALSE(keyDialog.isVisible());
    }
    EXPECT_EQ(pageLists, 1);
    EXPECT_EQ(s.g_strPageKey, kKey);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_TRUE(ports.messages.shown.empty());

    const QString saved = testRoot() + QStringLiteral("/page_key_road.tfm");
    ASSERT_EQ(engine.formFileWrite(saved), 0);
    engine.release();

    // The saved form, read with the form file's reader: page 2 carries the key and the new numbers.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::span span(reinterpret_cast<const model::u8*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    model::FormFileInfo info;
    ASSERT_EQ(model::readFormInfo(span, info, model::Version100Policy::kAccept), model::kReadOk);
    ASSERT_EQ(info.pages.size(), 2u);
    EXPECT_EQ(model::pageKey(info.pages[1]), toCp932Lossless(kKey)->toStdString());
    EXPECT_EQ(model::findPageByKey(info, toCp932Lossless(kKey)->constData()), 1);
    EXPECT_EQ(savedFieldNumbers(bytes, 1), (std::map<std::string, int>{{"F3", 1}, {"F1", 2}, {"F2", 3}}));

    // The runtime loads page 2 by its key (a UTF-8 job) and prints it alone.
    print_road::Options options;
    options.pageKey = kKey.toStdString();
    const std::string pdf = testRootStd() + "/page_key_road.pdf";
    const print_road::Printed printed = print_road::printForm(
        RPT_RPTC_PATH, saved.toStdString(), pdf, testRootStd(), {{{"F1", "ALPHA"}, {"F3", "GAMMA"}}}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_EQ(print_road::pdfPageCount(pdf), 1);
    const std::string text = print_road::pdfText(pdf, 1);
    EXPECT_NE(text.find("SECONDPAGE"), std::string::npos) << text;
    // The field values fill their formats' character cells, which the layout text spaces out.
    std::string packed = text;
    std::erase(packed, ' ');
    EXPECT_NE(packed.find("ALPHA"), std::string::npos) << text;
    EXPECT_NE(packed.find("GAMMA"), std::string::npos) << text;
    EXPECT_EQ(text.find("FIRSTPAGE"), std::string::npos) << text;
}
