// The property panel's rows under the user's hands, offscreen at 15 twips a pixel: a double click
// on a Bool value, a choice in a List row, typing into a number row, the row buttons' dialogs placed
// at their anchor, the narrowed cells and the close button.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "designer/core/panels/side_panel_layout.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/toolbar_state.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_view_window.h"
#include "designer/ui/panels/dialog_placement.h"
#include "designer/ui/panels/property_editing.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/twips_geometry.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

QString editedCellText(const QWidget* cell) {
    if (auto* label = qobject_cast<const QLabel*>(cell)) return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(cell)) return edit->text();
    return QStringLiteral("<none>");
}

class Relayout final : public ToolbarWindow {
public:
    void setPageTitle(const QString&) override {}
    void resetFieldTitleColor() override {}
    void relayoutAtSplitter() override { ++count; }
    int count = 0;
};

// Joins the real panel and its editing object to recording fakes. An edit changes the shared state
// and is logged as a canvas call, and the panel is then refilled from that state, so a test can
// check the state, the log and the cell text separately.
class EditingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        panel.LoadPropertyRows();
        panel.InitPropertyPanel();
        // Leads the fake's refresh request back to the real panel. Without it a cell would keep
        // its old text after an edit.
        fakes.panels.onSetParamWindow = [this] { panel.g_subSetParamWindow(); };
        services.rows = {&fakes.panels, nullptr, &fakes.canvas, nullptr, &messages, {}};
        services.dialogs = &dialogs;
        services.closePanel = [this] { ClosePropertyPanel(state, tools, window, relayout); };
        dialogs.dialogs = &registry;
        dialogs.placer = &placer;
        dialogs.messages = &messages;
        dialogs.drawFillSampleBox = [this] { fakes.log.add("DrawFillSampleBox"); };
        state.g_lngDrawExtent = {16000, 11000};
        // Made after the rows are loaded and the services filled in, so whatever it takes from
        // them at construction is complete.
        editing = std::make_unique<PropertyPanelEditing>(state, panel, services);
        // 3000 by 6000 twips at 15 twips a pixel is 200 by 400 pixels.
        panel.resize(3000 / 15, 6000 / 15);
        panel.show();
        panel.activateWindow();
        // Qt gives keyboard focus only within the active window, and the tests close and apply
        // rows by moving the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    // Selects which rows apply and refills them straight from the state, without adding a canvas
    // call to the log. Attributes a test wants to see in the cells must be set before this.
    void refresh(std::int32_t editState) {
        state.g_lngEditState = editState;
        panel.g_subSetParamWindow();
    }
    // Keeps order and repeats, so comparing with a list of one entry also proves that the change
    // was applied once.
    QStringList applied() const { return fakes.log.calls.filter(QStringLiteral("ChangeSelectedAttributes")); }
    WindowRect twips(const QWidget* w) const { return twipsOf(*w, 15); }

    // Members are destroyed in reverse order, so the editing object goes first, while the panel,
    // services and state it works with still exist. Keep it last.
    DesignerState state;
    FakeScreen screen;
    FakeNeighbours fakes;
    RecordingMessages messages;
    ToolRegistry tools;
    RecordingViewWindow window{fakes.log};
    Relayout relayout;
    DialogRegistry registry;
    QWidget mainWindow;
    ShownDialogPlacer placer{state, screen, &mainWindow, [] { return nullptr; }};
    PropertyDialogServices dialogs;
    PropertyEditingServices services;
    PropertyPanel panel{state, screen, {}};
    std::unique_ptr<PropertyPanelEditing> editing;
};

}  // namespace

TEST_F(EditingFixture, ADoubleClickOnTheItalicValueSwitchesItOffAndThePanelShowsIt) {
    state.g_lngTextAttr.FontItalic = 1;
    refresh(195);
    QWidget* italic = panel.rowValue(RowKind::Bool, 0);
    ASSERT_EQ(editedCellText(italic), QStringLiteral("True"));
    QTest::mouseDClick(italic, Qt::LeftButton);
    EXPECT_EQ(state.g_lngTextAttr.FontItalic, 0);
    EXPECT_EQ(applied(), QStringList{QStringLiteral("ChangeSelectedAttributes(30, 0)")});
    EXPECT_EQ(editedCellText(panel.rowValue(RowKind::Bool, 0)), QStringLiteral("False"));
    // The list never opened, and no later click opens it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait outlasts the double click interval by 50 ms, so a list opening held back for a
    // single click would have happened by now.
    EXPECT_FALSE(panel.rowList(RowKind::Bool, 0)->isVisible());
}

TEST_F(EditingFixture, AChoiceInTheMillimetreRowAppliesTheWidthAndEmptiesThePixelRow) {
    refresh(155);
    QLabel* label = panel.rowLabel(RowKind::List, 7);
    QTest::mouseClick(label, Qt::LeftButton);
    QComboBox* list = panel.rowList(RowKind::List, 7);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 128));
    list->setCurrentIndex(list->findText(QStringLiteral("0.35")));
    // 0.35 is kept as its hundredths, 35, on top of 65536. The same sum, 65571, is the value in
    // the logged call.
    EXPECT_EQ(state.Lwidth, 65536 + 35);
    EXPECT_EQ(applied(), QStringList{QStringLiteral("ChangeSelectedAttributes(4, 65571)")});
    // Rows 6 and 7 show the same width in two units, so a choice in one leaves the other blank.
    EXPECT_EQ(editedCellText(panel.rowValue(RowKind::List, 6)), QString());
    // Leaving the list closes the row with the list's text.
    panel.rowValue(RowKind::Num, 0)->setFocus();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editedCellText(panel.rowValue(RowKind::List, 7)), QStringLiteral("0.35"));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(EditingFixture, ANumberTypedAndLeftIsAppliedOnceAndReadOnlyFormsIgnoreTheRows) {
    refresh(155);
    auto* left = qobject_cast<QLineEdit*>(panel.rowValue(RowKind::Num, 0));
    left->setFocus();
    // The pending entry reads 0 while the field has the focus and is back at -1 once the number
    // has been applied.
    EXPECT_EQ(state.g_intPropNumPending[0], 0);
    EXPECT_EQ(state.g_intPropNumEditing, -1);
    // setText emits textChanged but not textEdited, and nothing presses Enter. It is the focus
    // moving to the next row that applies the number.
    left->setText(QStringLiteral("-20"));
    panel.rowValue(RowKind::Num, 1)->setFocus();
    // The negative position is raised to 0 before it is applied, so -20 appears neither in the
    // call nor in the cell.
    EXPECT_EQ(applied(), QStringList{QStringLiteral("ChangeSelectedAttributes(50, 0)")});
    EXPECT_EQ(left->text(), QStringLiteral("0"));
    EXPECT_EQ(state.g_intPropNumPending[0], -1);

    // Emptied so that the edit above can't be counted in the read-only half.
    fakes.log.calls.clear();
    state.g_lngReadOnly = 1;
    QTest::mouseClick(panel.rowLabel(RowKind::List, 5), Qt::LeftButton);
    EXPECT_FALSE(panel.rowList(RowKind::List, 5)->isVisible());
    left->setFocus();
    // setText changes even a field that refuses keys, so this checks that leaving the row applies
    // nothing, not merely that typing is blocked.
    left->setText(QStringLiteral("700"));
    panel.rowValue(RowKind::Num, 2)->setFocus();
    EXPECT_EQ(applied(), QStringList{});
}

TEST_F(EditingFixture, RowButtonsOpenTheirDialogsWithTheRightEdgeAtTheAnchor) {
    refresh(155);
    PupButtonGeometry g;
    g.buttonLeft = 2705;  // the anchor on a whole pixel
    g.buttonTop = 300;
    g.windowLeft = 3000;
    g.windowTop = 1500;
    // The source returns the current g by reference capture, so changing surfaceTop below moves
    // the anchor for the next click without setting a new source.
    editing->setButtonGeometrySource([&g](int) { return g; });
    std::vector<QRect> shown;
    registry.registerOpener(QStringLiteral("frmFillStyle"), [&] {
        QDialog dialog;
        // The object name matches the key the dialog is opened under, as the placer has to
        // recognise the dialog when it shows. Its frame is recorded before it goes out of scope.
        dialog.setObjectName(QStringLiteral("frmFillStyle"));
        dialog.resize(200, 100);
        dialog.show();
        shown.push_back(dialog.frameGeometry());
    });
    QTest::mouseClick(panel.rowLabel(RowKind::Pup, 3), Qt::LeftButton);
    QToolButton* button = panel.rowButton(3);
    ASSERT_TRUE(button->isVisible());
    button->click();
    g.surfaceTop = -600;  // rows scrolled down by 600 twips
    button->click();
    ASSERT_EQ(shown.size(), 2u);
    // In twips the anchor is 6075 across and 3180 down, which is pixel 405 and 212. Scrolling by
    // 600 twips lifts the second dialog by 40 pixels, to 172.
    const int anchorX = (2705 + 370 + 3000) / 15, anchorY = (300 + 1380 + 1500) / 15;
    // QRect::right() is the last pixel inside the frame, one less than the edge itself.
    EXPECT_EQ(shown[0].right() + 1, anchorX);
    EXPECT_EQ(shown[0].top(), anchorY);
    EXPECT_EQ(shown[1].top(), anchorY - 600 / 15);

    // The colour rows: the chooser, then the fill sample redrawn in the new colours.
    registry.registerOpener(QStringLiteral("frmColor"), [&] { fakes.log.add("frmColor", {QString::number(state.g_intColorTarget)}); });
    QTest::mouseClick(panel.colourText(2), Qt::LeftButton);
    panel.rowButton(2)->click();
    // The filter keeps the order of the log, so this also proves that the sample is drawn after
    // the chooser. The 0 is the colour target read inside the opener, so it must be set before the
    // dialog opens.
    EXPECT_EQ(fakes.log.calls.filter(QRegularExpression("frmColor|DrawFillSampleBox")),
              (QStringList{"frmColor(0)", "DrawFillSampleBox()"}));
}

TEST_F(EditingFixture, ActivatingAColourRowNarrowsItsTextCellAndLeavingRestoresIt) {
    refresh(155);
    const PropertyGeometry g = panel.geometry();
    QTest::mouseClick(panel.rowLabel(RowKind::Pup, 1), Qt::LeftButton);
    // One 285 is taken off for the swatch and one for the button. After the row is left only the
    // swatch's remains.
    EXPECT_EQ(twips(panel.colourText(1)).width, g.valueWidth - 285 - 285);
    panel.rowValue(RowKind::Num, 0)->setFocus();
    EXPECT_FALSE(panel.rowButton(1)->isVisible());
    EXPECT_EQ(twips(panel.colourText(1)).width, g.valueWidth - 285);

    // A panel narrower than the swatch and the button: no room for the colour's text.
    panel.resize(2000 / 15, 6000 / 15);
    QTest::mouseClick(panel.rowLabel(RowKind::Pup, 1), Qt::LeftButton);
    // The two deductions exceed the value column here, and the width stops at 0 instead of turning
    // negative.
    EXPECT_EQ(twips(panel.colourText(1)).width, 0);
}

TEST_F(EditingFixture, TheCloseButtonHidesThePanelAndUnchecksItsCommand) {
    // The command, the state flag and the window's flag all start as on, so each check below sees
    // a real change. The click reaches ClosePropertyPanel through the closePanel service set in
    // SetUp.
    tools.setState(QStringLiteral("ID_DispProp"), 1);
    state.DispProp = 1;
    window.propertyPanel = true;
    panel.closeButton()->click();
    EXPECT_EQ(tools.tool("ID_DispProp").state, 0);
    EXPECT_EQ(state.DispProp, 0);
    EXPECT_FALSE(window.propertyPanel);
    EXPECT_EQ(relayout.count, 1);
}
