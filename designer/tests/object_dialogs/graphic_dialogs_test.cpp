// The line dialog and the colour chooser as widgets, offscreen: what the controls show, that
// ｷｬﾝｾﾙ and the close box apply nothing, that 適用 stays applied, the chooser staying loaded while
// hidden, and the user colours reaching the settings file.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/shell/ini_settings.h"
#include "test_paths.h"
#include "tool_check.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

class RecordingRows final : public PropertyColorRows {
public:
    // Joins row number and text into one entry, so "1&H000000FF&" means row 1. Entries are
    // appended, so a second write to the same row would show as well.
    void setColorRow(int item, std::uint32_t, const QString& text) override { rows << QString::number(item) + text; }
    QStringList rows;
};

// Declared first in each test, so that it outlives the views and dialogs built on its members. The
// palette is filled in the constructor because the chooser tests expect known swatch colours, such
// as red at 6 and blue at 8.
struct Fixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    RecordingRows rows;
    FakePorts ports;
    Fixture() { InitColorPalette(s); }
};

// The attributes the line dialog writes, to compare before and after.
std::array<std::int32_t, 13> lineAttributes(const DesignerState& s) {
    // Gathered into one value so that a single comparison covers them. g_lngModified is among
    // them: cancelling must not mark the form as changed either. A new attribute needs the array
    // size raised with it.
    return {s.LStyle, s.Lwidth, s.LineCap, s.LineJoin, s.RoundSize, s.RoundPoint, s.gLineStyle, s.gLineWidth,
            s.gLineCap, s.g_lngModified, s.g_lngArrowAttr[0], s.g_lngArrowAttr[1], s.g_lngArrowAttr[2]};
}

// Edit state 152 with a width in hundredths of a millimetre and two rounded corners. The first
// half checks how the stored numbers are shown, the second changes several tabs and cancels, after
// which both the state and the call log must be as before.
TEST(LineFormView, ShowsTheModelAndCancelLeavesEverything) {
    Fixture f;
    f.s.g_lngEditState = 152;
    f.s.LStyle = 5;
    // 65536 marks a width in hundredths of a millimetre and the remainder is the amount: 65561 -
    // 65536 = 25, shown as bar 25 and 0.25 mm. Plain small numbers are dots.
    f.s.Lwidth = 65561;
    // Corner size is stored in hundredths of a millimetre and shown in tenths, so 250 becomes 2.5
    // mm on the label.
    f.s.RoundSize = 250;
    // One bit for each corner: 5 is 1 + 4, so corners 0 and 2 are rounded and corner 1 is square,
    // as the panels checked below show.
    f.s.RoundPoint = 5;
    const auto before = lineAttributes(f.s);
    LineFormView dialog(f.s, f.panels, f.ports.help, f.ports.screen, nullptr);
    dialog.load();
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(&dialog, QStringLiteral("OptionLineWidth(5)"))->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&dialog, QStringLiteral("OptionLineWidth2(1)"))->isChecked());
    EXPECT_EQ(child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(1)"))->value(), 25);
    // Only the bar of the chosen unit can be moved; the click on the dots option further down
    // swaps the two.
    EXPECT_FALSE(child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(0)"))->isEnabled());
    EXPECT_EQ(child<QLabel>(&dialog, QStringLiteral("LabelLwidth(1)"))->text(), QStringLiteral("0.25ﾐﾘ"));
    EXPECT_EQ(child<QLabel>(&dialog, QStringLiteral("LabelRound"))->text(), QStringLiteral("2.5ﾐﾘ"));
    auto* tabs = child<QTabWidget>(&dialog, QStringLiteral("SSActiveTabs1"));
    EXPECT_EQ((std::array<bool, 5>{tabs->isTabVisible(0), tabs->isTabVisible(1), tabs->isTabVisible(2),
                                   tabs->isTabVisible(3), tabs->isTabVisible(4)}),
              (std::array<bool, 5>{true, true, false, true, false}));
    EXPECT_EQ(PanelColor(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(0)"))), kCornerRounded);
    EXPECT_EQ(PanelColor(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(1)"))), kCornerSquare);
    EXPECT_EQ(PanelColor(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(2)"))), kCornerRounded);

    // The user changes every tab, then cancels.
    QTest::mouseClick(child<QRadioButton>(&dialog, QStringLiteral("OptionLineWidth(3)")), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(&dialog, QStringLiteral("OptionLineWidth2(0)")), Qt::LeftButton);
    EXPECT_TRUE(child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(0)"))->isEnabled());
    EXPECT_FALSE(child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(1)"))->isEnabled());
    child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(0)"))->setValue(8);
    EXPECT_EQ(child<QLabel>(&dialog, QStringLiteral("LabelLwidth(0)"))->text(), QStringLiteral("8ﾄﾞｯﾄ"));
    tabs->setCurrentIndex(3);
    // A preset size sets the bar and locks it: option 3 stands for 3 mm, which is 30 tenths.
    QTest::mouseClick(child<QRadioButton>(&dialog, QStringLiteral("OptionRoundSize(3)")), Qt::LeftButton);
    EXPECT_FALSE(child<QScrollBar>(&dialog, QStringLiteral("HScrollRound"))->isEnabled());
    EXPECT_EQ(child<QScrollBar>(&dialog, QStringLiteral("HScrollRound"))->value(), 30);
    // The button rounds all the corners at once, shown by corner 1, which was square. The click on
    // corner 3 afterwards toggles that one back.
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("RoundButton")), Qt::LeftButton);
    EXPECT_EQ(PanelColor(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(1)"))), kCornerRounded);
    QTest::mouseClick(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(3)")), Qt::LeftButton);
    EXPECT_EQ(PanelColor(child<QFrame>(&dialog, QStringLiteral("RoundCheckPic(3)"))), kCornerSquare);
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("CommandCancel")), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // None of the edits above may have reached the state, since the dialog works on its own copy
    // until it is applied.
    EXPECT_EQ(lineAttributes(f.s), before);
    EXPECT_TRUE(f.log.calls.isEmpty());
}

// Edit state 145 is a selected line, which has its own width, so gLineWidth is written and Lwidth
// must stay. Starting them at 2 and 7 makes a mix-up visible.
TEST(LineFormView, UpdateThenCancelKeepsWhatUpdateDid) {
    Fixture f;
    f.s.g_lngEditState = 145;
    f.s.gLineWidth = 2;
    f.s.Lwidth = 7;
    LineFormView dialog(f.s, f.panels, f.ports.help, f.ports.screen, nullptr);
    dialog.load();
    dialog.show();
    EXPECT_FALSE(child<QGroupBox>(&dialog, QStringLiteral("fraLineJoin"))->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(&dialog, QStringLiteral("fraLineCap"))->isEnabled());
    child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(0)"))->setValue(6);
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("CommandUpdate")), Qt::LeftButton);
    // Applying leaves the dialog open, so that more edits can follow before it is closed.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.s.gLineWidth, 6);
    // The width is sent to the selection first and the property display and parameter window are
    // refreshed after it, so the order of the list matters.
    EXPECT_EQ(f.log.calls, (QStringList{QStringLiteral("ChangeSelectedAttributes(4, 6)"),
                                        QStringLiteral("ShowDefaultProperties()"), QStringLiteral("g_subSetParamWindow()")}));
    child<QScrollBar>(&dialog, QStringLiteral("HScrollLwidth(0)"))->setValue(40);
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("CommandCancel")), Qt::LeftButton);
    // The 40 set after the apply is lost and the applied 6 stays: cancel drops what came after the
    // last apply and does not undo the apply itself.
    EXPECT_EQ(f.s.gLineWidth, 6);
    EXPECT_EQ(f.s.Lwidth, 7);
    EXPECT_EQ(f.log.calls.size(), 3);

    // ﾍﾙﾌﾟ asks for the selected tab's topic.
    dialog.load();
    dialog.show();
    child<QTabWidget>(&dialog, QStringLiteral("SSActiveTabs1"))->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("CommandHelp")), Qt::LeftButton);
    // The part after # leads to the section for the tab in front, here the second one.
    EXPECT_EQ(f.ports.help.topics, (std::vector<QString>{QStringLiteral("図形プロパティの設定.htm#２．線の端と接合部タブ")}));
}

TEST(ColorChooserView, LaysOutTheSwatchesAndAppliesALeftClick) {
    Fixture f;
    f.s.g_intColorTarget = -1;
    // Set before the chooser is built, because the panels are checked without any further load.
    f.s.g_lngUserColor[4] = 0x0000FF;
    ColorChooserView chooser(f.s, f.panels, f.rows, f.ports.colorDialog, f.ports.screen);
    EXPECT_EQ(chooser.size(), QSize(134, 181));
    // Positions come from twips at 15 to a pixel: a margin of 60 and a step of 315 give (60 + 315)
    // / 15 = 25. Swatch 7 lies one step in and one step down, and steps are 21 pixels for a 17
    // pixel swatch.
    EXPECT_EQ(chooser.swatch(7)->geometry(), QRect((60 + 315) / 15, (60 + 315) / 15, 17, 17));
    EXPECT_EQ(chooser.userPanel(2)->geometry().topLeft(), QPoint((60 + 630) / 15, 119));
    EXPECT_EQ(PanelColor(chooser.swatch(6)), 0x0000FFu);
    EXPECT_EQ(PanelColor(chooser.swatch(8)), 0xFF0000u);  // blue: red + 256 green + 65536 blue
    EXPECT_EQ(PanelColor(chooser.userPanel(4)), 0x0000FFu);
    chooser.show();

    // The close box applies nothing.
    chooser.close();
    EXPECT_TRUE(f.log.calls.isEmpty());
    EXPECT_EQ(f.s.g_lngModified, 0);

    chooser.show();
    // Press and release are sent separately so that the sunken frame can be seen in between. The
    // pick takes effect on release, which also hides the chooser.
    QTest::mousePress(chooser.swatch(6), Qt::LeftButton);
    EXPECT_EQ(chooser.swatch(6)->frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(chooser.swatch(6), Qt::LeftButton);
    EXPECT_EQ(chooser.swatch(6)->frameShadow(), QFrame::Raised);
    EXPECT_FALSE(chooser.isVisible());
    // Target -1 is the fore colour, shown in row 1 of the property panel; target 0 is the back
    // colour in row 2.
    EXPECT_EQ(f.s.g_lngForeColor.ForeColor, 255);
    EXPECT_EQ(f.rows.rows, QStringList{QStringLiteral("1&H000000FF&")});

    // A right click defines a user colour and applies nothing.
    chooser.show();
    f.ports.colorDialog.answer = 0x00FF00;
    QTest::mousePress(chooser.userPanel(1), Qt::RightButton);
    QTest::mouseRelease(chooser.userPanel(1), Qt::RightButton);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(PanelColor(chooser.userPanel(1)), 0x00FF00u);
    EXPECT_EQ(f.s.g_lngUserColor[1], 0x00FF00);
    // Still the one call from the left click above, so defining a user colour sent nothing to the
    // selection.
    EXPECT_EQ(f.log.calls.size(), 1);
}

// The hint under the user colours and the separating line stand out from the grey back colour.
TEST(ColorChooserView, TheHintAndTheLineShowOnTheGreyBack) {
    Fixture f;
    ColorChooserView chooser(f.s, f.panels, f.rows, f.ports.colorDialog, f.ports.screen);
    chooser.show();
    // Waits until the window is really on screen before it is grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const QImage shown = chooser.grab().toImage();
    auto darkIn = [&](const QRect& area) {
        int dark = 0;
        // QRect::bottom() and right() name the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) dark += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    auto* hint = chooser.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("ﾏｳｽ右ﾎﾞﾀﾝで色作成"));
    // Clipped to the image so that pixel() is not asked for a point outside it. More than 20 dark
    // pixels are wanted, enough to stand for text rather than a stray dot.
    EXPECT_GT(darkIn(hint->geometry() & shown.rect()), 20);
    auto* line = chooser.findChild<QFrame*>(QStringLiteral("Line1"));
    ASSERT_NE(line, nullptr);
    // A line dark over more than half the window's width counts as visible.
    EXPECT_GT(darkIn(line->geometry() & shown.rect()), shown.width() / 2);
}

// Two ways of leaving the chooser are compared: a pick hides it and keeps the object, while its
// close box destroys it, so the next use builds a new one. The line dialog is then opened through
// the same registry.
TEST(GraphicDialogs, ChooserStaysLoadedWhileHiddenAndReloadsAfterItsCloseBox) {
    Fixture f;
    QWidget mainWindow;
    GraphicDialogs dialogs(f.s, f.panels, f.rows, f.ports.colorDialog, f.ports.help, f.ports.screen, &mainWindow);
    DialogRegistry registry;
    dialogs.registerIn(registry);
    EXPECT_TRUE(registry.hasOpener(QStringLiteral("lwform")));
    EXPECT_TRUE(registry.hasOpener(QStringLiteral("frmColor")));

    f.s.g_intColorTarget = 0;
    // open() does not return until the dialog is left, so the click has to be queued beforehand;
    // the timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        ColorChooserView* chooser = dialogs.colorChooser();
        ASSERT_NE(chooser, nullptr);
        QTest::mouseClick(chooser->swatch(8), Qt::LeftButton);
    });
    EXPECT_TRUE(registry.open(QStringLiteral("frmColor")));
    EXPECT_EQ(f.s.g_lngForeColor.BackColor, 0xFF0000);
    // Asking without an argument returns the loaded chooser or null and does not create one, so a
    // non-null result proves that the pick merely hid it.
    ColorChooserView* kept = dialogs.colorChooser();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isVisible());

    // Recoloured while loaded, then unloaded by the close box and loaded again.
    f.ports.colorDialog.answer = 0x336699;
    dialogs.choosePaletteColor(4);
    // The hidden chooser is repainted at once, without being loaded again.
    EXPECT_EQ(PanelColor(kept->swatch(4)), 0x336699u);
    QTimer::singleShot(0, [&] { dialogs.colorChooser()->close(); });
    registry.open(QStringLiteral("frmColor"));
    // The close box schedules the deletion for later, and no event loop is running here to carry
    // it out. Flushing the deferred deletes makes it happen now; from this line on, kept points to
    // a destroyed object and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.colorChooser(), nullptr);
    // Passing true builds a new chooser. That swatch 4 still has the new colour shows it is kept
    // in the state and not in the widget.
    EXPECT_EQ(PanelColor(dialogs.colorChooser(true)->swatch(4)), 0x336699u);
    // 16711680 is 0xFF0000, the blue picked first. Recolouring swatch 4 and closing the chooser
    // added no call.
    EXPECT_EQ(f.log.calls, QStringList{QStringLiteral("ChangeSelectedAttributes(3, 16711680)")});

    // The line dialog opens modally and OK applies.
    f.s.g_lngEditState = 0;
    // The modal line dialog belongs to the opener, so the queued step finds it as the active modal
    // widget and presses OK there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<LineFormView*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOk")), Qt::LeftButton);
    });
    EXPECT_TRUE(registry.open(QStringLiteral("lwform")));
    EXPECT_EQ(f.log.calls.last(), QStringLiteral("ShowDefaultProperties()"));
    // Opening through the registry also records that the dialog has been centred.
    EXPECT_EQ(f.s.g_lngDialogCentred[QStringLiteral("lwform")], 1);
}

// Uses the real property panel instead of the recording rows, to check the path from a pick
// through the adapter to the row's widgets.
TEST(GraphicDialogs, APickShowsOnThePropertyPanelsColourRow) {
    Fixture f;
    PropertyPanel panel(f.s, f.ports.screen, {});
    // The rows must exist before the pick, since the adapter writes into them.
    panel.LoadPropertyRows();
    PanelColorRows rows(panel);
    ColorChooser chooser(f.s, f.panels, rows, f.ports.colorDialog);
    f.s.g_intColorTarget = 0;
    ASSERT_TRUE(chooser.clickSwatch(7));  // green
    ASSERT_NE(panel.colourText(2), nullptr);
    EXPECT_EQ(panel.colourText(2)->text(), QStringLiteral("&H0000FF00&"));
    ASSERT_NE(panel.rowValue(RowKind::Pup, 2), nullptr);
    // The row's value is drawn in the picked colour as well, through the text colour of its
    // palette.
    EXPECT_EQ(panel.rowValue(RowKind::Pup, 2)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

// Defines the first and last of the six user colours, so that an index shifted by one in saving
// would show.
TEST(GraphicDialogs, UserColoursReachTheSettingsFile) {
    Fixture f;
    const QString path = testRoot() + QStringLiteral("/user_colours.ini");
    ColorChooser chooser(f.s, f.panels, f.rows, f.ports.colorDialog);
    f.ports.colorDialog.answer = 0x123456;
    ASSERT_TRUE(chooser.defineUserColor(0));
    f.ports.colorDialog.answer = 0xFFFFFF;
    ASSERT_TRUE(chooser.defineUserColor(5));
    IniSettings ini(path);
    SettingsServices services;
    services.store = &ini;
    ASSERT_TRUE(SaveAllSettings(f.s, services));
    // Reads the file with an independent INI parser, so a mistake shared by our own reading and
    // writing cannot hide. optionxform=str keeps the case of the keys, which configparser would
    // otherwise turn to lower case.
    const std::string out = toolOutput(
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1], encoding='utf-8'); print(*[c['Startup']['PaletteColor%d' % i] for i in range(6)])\" '" +
        path.toStdString() + "'");
    // Colours are written in decimal: 0x123456 is 1193046 and 0xFFFFFF is 16777215. The four
    // colours not defined are saved as 0 and not left out.
    EXPECT_EQ(out, "1193046 0 0 0 0 16777215\n");
}

}  // namespace
