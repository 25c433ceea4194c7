// The release joined into the main window, offscreen on the real engine: gestures on the window's
// drawing surface, with the tools armed from the toolbar, create and select objects that the engine
// holds and its form file keeps, a text click opens the window's in-place entry, and a barcode
// takes the size the engine measures and prints its field's data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "barcode_read.h"
#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/shell/main_window.h"
#include "engine/zev_objects.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "print_road.h"
#include "python_cp932.h"
#include "test_paths.h"
#include "window_canvas_fixture.h"

using namespace rpt::designer;

namespace {

using Box = std::array<std::int32_t, 4>;

class ReleaseInWindow : public WindowCanvasTest {
protected:
    void SetUp() override {
        WindowCanvasTest::SetUp();
        s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;  // the form's grid of 144 twips
    }

    // The box the engine holds under a form position on its left edge (an unfilled box is not hit
    // inside); nullopt when no box is there.
    static std::optional<Box> boxOnLeftEdge(EngineApi& e, std::int32_t x, std::int32_t y) {
        e.objectsUnselect();
        std::int32_t kind = 0, index = 0;
        if (e.cursorGetObjectInfo(x, y, kind, index) != rpt::model::kKindBox2) return std::nullopt;
        BoxInfo r{};
        ExtAttrBlock ext{};
        if (e.boxGet(r, ext) != 0) return std::nullopt;
        return Box{r.x, r.y, r.width, r.height};
    }

    // The form saved and printed as one PDF page; empty when the print failed (reported).
    std::string printPage(const QString& name) {
        const QString form = testRoot() + QLatin1Char('/') + name + QStringLiteral(".tfm");
        EXPECT_EQ(engine.formFileWrite(form), 0);
        const std::string pdf = testRootStd() + "/" + name.toStdString() + ".pdf";
        const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
        EXPECT_TRUE(printed.ok) << printed.error;
        if (!printed.ok) return {};
        EXPECT_PDF_VALID(pdf);
        return pdf;
    }
};

}  // namespace

// The box tool chosen on the toolbar, a drag on the canvas: the engine holds the box, the form
// file keeps it, and the tool stays armed with the new box selected.
TEST_F(ReleaseInWindow, ABoxDrawnWithTheToolbarsToolIsKeptByTheFormFile) {
    tools.userClick(QStringLiteral("ID_Rect"));
    ASSERT_EQ(s.g_lngEditState, 150);
    drag({40, 60}, {120, 100});
    const Box expected{formX(40), formY(60), 80 * tpp, 40 * tpp};
    EXPECT_EQ(s.g_lngEditState, 152);
    EXPECT_EQ(s.g_lngSelX, expected);
    EXPECT_EQ(s.g_lngModified, 1);
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(boxOnLeftEdge(engine, expected[0], expected[1] + 100), expected);

    const QString path = testRoot() + QStringLiteral("/release_window_box.tfm");
    ASSERT_EQ(engine.formFileWrite(path), 0);
    LinkedEngineApi reread;
    ASSERT_TRUE(startA4Engine(reread));
    ASSERT_GE(reread.formFileRead(path, nullptr), 0);
    EXPECT_EQ(boxOnLeftEdge(reread, expected[0], expected[1] + 100), expected);
    reread.release();

    // Printed at 144 dots per inch (10 twips a dot): ink within 2 dots of each edge's midpoint,
    // none just outside the box.
    const std::string pdf = printPage(QStringLiteral("release_window_box"));
    ASSERT_FALSE(pdf.empty());
    const std::string png = print_road::renderPng(pdf, 1, 144, testRootStd() + "/release_window_box");
    const QImage page(QString::fromStdString(png));
    ASSERT_FALSE(page.isNull());
    const auto inkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (page.valid(x + dx, y + dy) && qGray(page.pixel(x + dx, y + dy)) < 128) return true;
        return false;
    };
    const int left = expected[0] / 10, top = expected[1] / 10;
    const int right = (expected[0] + expected[2]) / 10, bottom = (expected[1] + expected[3]) / 10;
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    EXPECT_TRUE(inkNear(left, midY));
    EXPECT_TRUE(inkNear(right, midY));
    EXPECT_TRUE(inkNear(midX, top));
    EXPECT_TRUE(inkNear(midX, bottom));
    EXPECT_FALSE(inkNear(left - 6, midY));
    EXPECT_FALSE(inkNear(right + 6, midY));
    EXPECT_FALSE(inkNear(midX, top - 6));
    EXPECT_FALSE(inkNear(midX, bottom + 6));
    std::remove(png.c_str());

    // A click with the tool, where nothing was dragged, makes no box and keeps the tool armed.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(s.g_lngEditState, 150);
    EXPECT_FALSE(boxOnLeftEdge(engine, formX(300), formY(300)));
}

// A band drawn with the select tool around one box selects it (and not the one it only crosses);
// a band over nothing leaves the select tool.
TEST_F(ReleaseInWindow, ABandAroundABoxSelectsIt) {
    tools.userClick(QStringLiteral("ID_Rect"));
    drag({100, 100}, {140, 120});
    drag({300, 100}, {400, 120});
    const Box inside{formX(100), formY(100), 40 * tpp, 20 * tpp};
    tools.userClick(QStringLiteral("ID_Select"));
    ASSERT_EQ(s.g_lngEditState, 0);

    drag({90, 90}, {350, 130});  // wholly around the first, across the second
    EXPECT_EQ(s.g_lngEditState, 155);
    EXPECT_EQ(s.g_lngSelX, inside);  // the selection read into the current attributes
    BoxInfo r{};
    ExtAttrBlock ext{};
    ASSERT_EQ(engine.boxGet(r, ext), 0);
    EXPECT_EQ((Box{r.x, r.y, r.width, r.height}), inside);

    drag({500, 400}, {560, 450});
    EXPECT_EQ(s.g_lngEditState, 0);
    std::int32_t kind = 0;
    EXPECT_EQ(engine.objectsSelect(kind, {0, 0, 1, 1}), 0) << "nothing stays selected";
}

// A click with the text tool opens the in-place entry over the new frame; what is typed there is
// stored as a text when the canvas is clicked again, and that click opens the next entry.
TEST_F(ReleaseInWindow, ATextToolClickOpensTheInPlaceEntry) {
    tools.userClick(QStringLiteral("ID_Text"));
    ASSERT_EQ(s.g_lngEditState, 190);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(s.g_lngEditState, 191);
    EXPECT_EQ(s.g_lngSelX[0], formX(100));
    EXPECT_EQ(s.g_lngSelX[1], formY(80));
    EXPECT_EQ(s.g_lngSelX[2], 2880);  // the default frame on the grid
    EXPECT_EQ(s.g_lngSelX[3], 1440);
    ui::TextEntryBoxView* box = window->textEntryBoxes().pageView(0);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(s.g_lngSelX[2] / tpp, s.g_lngSelX[3] / tpp));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->plainText().isEmpty());

    const QString typed = QStringLiteral("御請求書 2024");
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, box, c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    EXPECT_EQ(box->plainText(), typed);
    const Box frame = s.g_lngSelX;
    // The tool is still armed: the click stores the text and opens an empty entry where it was.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(600, 600));
    QApplication::processEvents();
    EXPECT_TRUE(ports.messages.shown.empty());
    EXPECT_EQ(s.g_lngEditState, 191);
    EXPECT_EQ(s.g_lngSelX, (Box{formX(600), formY(600), 2880, 1440}));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->plainText().isEmpty());

    engine.objectsUnselect();
    std::int32_t kind = 0, index = 0;
    ASSERT_EQ(engine.cursorGetObjectInfo(frame[0] + 50, frame[1] + 50, kind, index), rpt::model::kKindText2);
    char stored[64] = {};
    ASSERT_EQ(zevTextGetString(engine.handle(), stored, 0), 0);
    EXPECT_EQ(QByteArray(stored), pythonCp932(typed));

    // The printed page holds the text; pdftotext spaces full-width characters apart.
    const std::string pdf = printPage(QStringLiteral("release_window_text"));
    ASSERT_FALSE(pdf.empty());
    const QString printedText = QString::fromStdString(print_road::pdfText(pdf, 1)).remove(QLatin1Char(' '));
    EXPECT_TRUE(printedText.contains(QStringLiteral("御請求書2024"))) << printedText.toStdString();
}

// A click with the barcode tool: an EAN-13 of the engine's measured size at the click, its field
// named by the window; its dialog, filled from the new string, shows once and is cancelled. Saved and
// printed with data on that field, the printed symbol reads as the data with its check digit.
TEST_F(ReleaseInWindow, ABarcodeClickMakesAMeasuredBarcodeThatPrintsItsFieldData) {
    tools.userClick(QStringLiteral("ID_Barcode"));
    ASSERT_EQ(s.g_lngEditState, 110);
    QStringList shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    closer.start(0);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 80));
    closer.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("rpt::designer::ui::BarFormView")});
    EXPECT_EQ(s.g_lngEditState, 112);
    const BarcodeMeasure measured = MeasureBarcodeSample(engine, s.g_lngBarcodeAttr);
    ASSERT_GT(measured.result, 0);
    ASSERT_GT(measured.width, 0);
    EXPECT_EQ(s.g_lngSelX, (Box{formX(100), formY(80), measured.width, 567}));  // bars 10 mm high

    const std::optional<QStringList> names = engine.fieldNamesSorted();
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 1);
    const QString path = testRoot() + QStringLiteral("/release_window_barcode.tfm");
    ASSERT_EQ(engine.formFileWrite(path), 0);

    print_road::Options options;
    options.barcodes = {{{names->front().toStdString(), "490123456789"}}};
    const std::string pdf = testRootStd() + "/release_window_barcode.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, path.toStdString(), pdf, testRootStd(), {}, options);
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    const std::string png = print_road::renderPng(pdf, 1, 300, testRootStd() + "/release_window_barcode");
    expectBarcodeReads(png, "EAN-13:4901234567894", nullptr, "");
    std::remove(png.c_str());
}
