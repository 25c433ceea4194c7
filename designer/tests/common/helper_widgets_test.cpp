// The helpers' Qt adapters offscreen: a combo box selected by code while its click handler stands
// aside, the byte and password filters of text boxes against typed keys and pastes, and the printer
// metrics of a platform printer DC, and a text box selecting its whole text on a double click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "designer/core/common/ansi_text.h"
#include "designer/core/panels/font_list.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/helper_widgets.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "test_paths.h"
#include "typed_keys.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;


// SelectComboText and the handler meet in g_intComboSuppress: the flag is -1 while code changes
// the selection and 0 again afterwards, so a handler that reads it can tell code from user. The
// signal itself still fires; ignoring it is the handler's job.
TEST(ComboBoxList, TheClickHandlerStandsAsideWhileCodeSelects) {
    DesignerState s;
    QComboBox combo;  // a drop-down list, as ComboFieldName is
    ComboBoxList list(&combo);
    // The field-name list's click handler: it acts on the user's choice only.
    QStringList acted;
    // Holds the flag's value at each signal, which separates a signal that came and was ignored
    // from one that never came.
    std::vector<std::int16_t> seen;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&](int index) {
        seen.push_back(s.g_intComboSuppress);
        if (s.g_intComboSuppress == -1) return;
        acted << combo.itemText(index);
    });
    for (const char* name : {"TEXT1", "GRID1", "TEXT2"}) list.addItem(QString::fromUtf8(name));
    // A plain QComboBox that isn't editable makes its first item current when it is added, and
    // signals that. The adapter has to keep the index at -1 and stay silent, or loading a list
    // would look like a choice.
    EXPECT_EQ(combo.currentIndex(), -1);  // filling selects nothing and raises no click
    EXPECT_TRUE(seen.empty());

    SelectComboText(s, list, QStringLiteral("GRID1"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(seen, (std::vector<std::int16_t>{-1}));
    EXPECT_TRUE(acted.isEmpty());
    EXPECT_EQ(s.g_intComboSuppress, 0);

    // The user's choice reaches the handler.
    combo.show();
    combo.setFocus();
    // The key moves the choice from index 1 to 2 while the flag is 0, so the handler goes past its
    // early return.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(acted, QStringList{"TEXT2"});

    // No match: the drop-down list keeps its choice; an editable combo shows the text.
    SelectComboText(s, list, QStringLiteral("NONE"));
    EXPECT_EQ(combo.currentIndex(), 2);
    QComboBox editable;
    editable.setEditable(true);
    ComboBoxList editableList(&editable);
    editableList.addItem(QStringLiteral("A"));
    SelectComboText(s, editableList, QStringLiteral("帳票"));
    EXPECT_EQ(editable.currentText(), QStringLiteral("帳票"));
}

// The font names travel from the engine as one comma-separated byte string, which SetFontList
// splits into the first combo. It guards its changes with g_intToolSuppress, a different flag from
// the one SelectComboText uses.
TEST(ComboBoxList, FontListsFillWidgetsWithoutClicks) {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    const QByteArray names = ConvertString(QStringLiteral("Arial,ＭＳ 明朝,ＭＳ ゴシック,"));
    engine.enumFontCount = 3;
    // The length is in bytes of the converted text, not in characters, and must agree with the
    // scripted answer. The count of 3 matches the three names, each closed by a comma.
    engine.enumFontTotalLength = static_cast<std::int32_t>(names.size());
    engine.scriptText("zevGetFontName", names);
    QComboBox fonts, sizes, ratios;
    ComboBoxList fontList(&fonts), sizeList(&sizes), ratioList(&ratios);
    int userClicks = 0;
    for (QComboBox* c : {&fonts, &sizes, &ratios})
        QObject::connect(c, &QComboBox::currentIndexChanged, [&] {
            if (s.g_intToolSuppress != -1) ++userClicks;
        });
    SetFontList(s, engine, messages, {&fontList, &sizeList, &ratioList});
    // This is the third name of the list, so the result can't come from a combo that merely took
    // its first item.
    EXPECT_EQ(fonts.currentText(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(sizes.currentText(), QStringLiteral("12"));
    EXPECT_EQ(ratios.currentText(), QStringLiteral("100"));
    EXPECT_EQ(userClicks, 0);
}

TEST(TextBoxFilter, TypedKeysAndPastesWithinTheLimits) {
    QLineEdit password;
    new TextBoxFilter(&password, TextBoxFilter::Kind::Password, 8);
    password.show();
    password.setFocus();
    // Each key is judged alone, and a refused one doesn't stop those after it: the hyphen, the
    // space and both kana drop out, leaving 6 of the 8 bytes allowed.
    type(&password, QStringLiteral("ab-c d9Zｱあ"));
    EXPECT_EQ(password.text(), QStringLiteral("abcd9Z"));

    // A paste is taken whole or not at all: the hyphen keeps x and y out too.
    QApplication::clipboard()->setText(QStringLiteral("x-y"));
    QTest::keySequence(&password, QKeySequence::Paste);
    EXPECT_EQ(password.text(), QStringLiteral("abcd9Z"));  // a character outside the letters and digits
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keySequence(&password, QKeySequence::Paste);
    EXPECT_EQ(password.text(), QStringLiteral("abcd9Z"));  // 9 bytes: over the limit
    // 6 bytes plus 2 make exactly 8, so the limit itself is still allowed.
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QTest::keySequence(&password, QKeySequence::Paste);
    EXPECT_EQ(password.text(), QStringLiteral("abcd9ZXY"));
    QTest::keyClick(&password, Qt::Key_A);
    EXPECT_EQ(password.text(), QStringLiteral("abcd9ZXY"));  // at the limit
    // Editing keys have to pass even when the box is full, or the user couldn't shorten the text.
    QTest::keyClick(&password, Qt::Key_Backspace);
    EXPECT_EQ(password.text(), QStringLiteral("abcd9ZX"));

    QLineEdit name;
    // The limit counts code page 932 bytes: 2 + 2 + 1 gives 5, another double-byte character would
    // make 7, and a single-byte one fills it to 6.
    new TextBoxFilter(&name, TextBoxFilter::Kind::ByteLimit, 6);
    name.show();
    name.setFocus();
    type(&name, QStringLiteral("あいa"));
    EXPECT_EQ(name.text(), QStringLiteral("あいa"));  // 5 bytes
    type(&name, QStringLiteral("う"));
    EXPECT_EQ(name.text(), QStringLiteral("あいa"));  // a double-byte character needs two bytes
    type(&name, QStringLiteral("ｱ"));
    EXPECT_EQ(name.text(), QStringLiteral("あいaｱ"));  // half-width katakana is one byte
    name.clear();
    // Four characters of two bytes each exceed 6, and the paste isn't cut to the three that would
    // fit.
    QApplication::clipboard()->setText(QStringLiteral("請求書控"));
    QTest::keySequence(&name, QKeySequence::Paste);
    EXPECT_EQ(name.text(), QString());  // 8 bytes
    QApplication::clipboard()->setText(QStringLiteral("請求書"));
    QTest::keySequence(&name, QKeySequence::Paste);
    EXPECT_EQ(name.text(), QStringLiteral("請求書"));
    // Text the program sets stands as it is.
    name.setText(QStringLiteral("長い名前の帳票です"));
    // Nine characters are 18 bytes, three times the limit: the filter acts on typed and pasted
    // input, not on setText.
    EXPECT_EQ(name.text(), QStringLiteral("長い名前の帳票です"));
    // With the cursor inside the text, a selection that ran from the cursor would not start at 0.
    name.setCursorPosition(3);
    SelectAllText(&name);
    EXPECT_EQ(name.selectionStart(), 0);
    EXPECT_EQ(name.selectedText(), QStringLiteral("長い名前の帳票です"));
}

// By default a double click in a QLineEdit selects one word. Both texts contain a space, so a word
// selection would fall short of the whole text.
TEST(SelectWholeText, ADoubleClickTakesTheWholeTextAndTheFocusOnlyWhereAsked) {
    QWidget window;
    auto* plain = new QLineEdit(QStringLiteral("ab cd.ef"), &window);
    auto* onFocus = new QLineEdit(QStringLiteral("12.5 mm"), &window);
    onFocus->move(0, 40);
    SelectWholeTextOnDoubleClick(plain);
    SelectWholeTextOnDoubleClick(onFocus, true);
    window.show();
    window.activateWindow();
    // Focus events reach a widget only in the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QLineEdit* box : {plain, onFocus}) {
        box->deselect();
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        EXPECT_EQ(box->selectedText(), box->text());
    }
    plain->deselect();
    onFocus->deselect();
    // Focus goes to the other box first because setFocus on a box that already has it sends no
    // focus event, and the selection hangs on that event.
    plain->setFocus();
    EXPECT_EQ(plain->selectedText(), QString());
    onFocus->setFocus();
    EXPECT_EQ(onFocus->selectedText(), QStringLiteral("12.5 mm"));
}

TEST(WindowPlacementOnWidgets, SavedWindowAndDialogBesideTheCanvas) {
    // Sizes are in twips at 15 to a pixel, so this screen is 1280 by 800 pixels.
    const ScreenMetrics screen{1280 * 15, 800 * 15, 15, 15};
    QWidget window;
    // A saved position of all zeros stands for none saved, and the default size of 8000 by 5000
    // twips applies: 533 by 333 pixels after integer division.
    SetFormPosition(&window, {0, 0, 0, 0}, screen);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    EXPECT_EQ(window.size(), QSize(8000 / 15, 5000 / 15));
    // 30000 twips are 2000 pixels, so the width is cut to 1280 and the left edge goes from 10 to
    // 0. The top is kept: 300 / 15 = 20.
    SetFormPosition(&window, {150, 300, 30000, 3000}, screen);  // wider than the screen
    EXPECT_EQ(window.pos(), QPoint(0, 20));
    EXPECT_EQ(window.width(), 1280);

    QWidget main;
    main.move(100, 50);
    main.resize(800, 600);
    auto* frame = new QWidget(&main);
    frame->move(8, 40);
    QWidget dialog;
    dialog.resize(300, 200);
    DesignerState s;
    s.g_lngClickX = 1500;  // 100 pixels
    s.g_lngClickY = 750;   // 50 pixels
    // The click is relative to the frame, and the frame to the main window, so the three offsets
    // add up once the click is turned into pixels: x 208, y 140.
    PlaceDialogBesideCanvas(s, &dialog, &main, frame, screen);
    EXPECT_EQ(dialog.pos(), QPoint(100 + 8 + 100, 50 + 40 + 50));
    // Unclamped, x would be 100 + 8 + 1200 = 1308. Only x is pulled back, to 980; y stays at 140.
    s.g_lngClickX = 1200 * 15;  // near the right edge: it ends at the edge
    PlaceDialogBesideCanvas(s, &dialog, &main, frame, screen);
    EXPECT_EQ(dialog.pos(), QPoint(1280 - 300, 50 + 40 + 50));
    PlaceDialogBesideCanvas(s, &dialog, &main, nullptr, screen);  // no frame: unchanged
    EXPECT_EQ(dialog.pos(), QPoint(1280 - 300, 50 + 40 + 50));
}

TEST(QtPrinterMetrics, ResolutionOfAPrinterDcAndNoneElsewhere) {
    namespace printing = rpt::platform::printing;
    // Registration comes first because createPrinterDC finds the printer by this name.
    ASSERT_TRUE(printing::registerPdfPrinter("helpers-600", testRootStd() + "/helpers.pdf", 600));
    printing::PrinterSettings settings;
    const auto dc = printing::createPrinterDC("helpers-600", settings);
    ASSERT_NE(dc, 0);
    QtPrinterMetrics metrics;
    EXPECT_EQ(metrics.deviceCaps(dc, PrinterMetricsPort::kLogPixelsX), 600);
    EXPECT_EQ(metrics.deviceCaps(dc, PrinterMetricsPort::kLogPixelsY), 600);
    DesignerState s;
    // Starting from 7 shows that GetPrinterOffset writes the zeros itself.
    s.g_lngPrinterOffset = {7, 7};
    GetPrinterOffset(s, metrics, dc);
    EXPECT_EQ(s.g_lngPrinterOffset, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_TRUE(rpt::platform::gdi::deleteDC(dc));
    printing::unregisterPdfPrinter("helpers-600");

    QImage image(10, 10, QImage::Format_RGB32);
    // Although this DC is made with 96 dpi, the metrics answer 0, so a caller must be ready for a
    // zero resolution before dividing by it.
    const auto screenDc = rpt::platform::gdi::createImageDC(&image, 96);
    EXPECT_EQ(metrics.deviceCaps(screenDc, PrinterMetricsPort::kLogPixelsX), 0);  // no printer
    rpt::platform::gdi::deleteDC(screenDc);
}
