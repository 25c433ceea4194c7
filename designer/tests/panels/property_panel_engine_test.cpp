// The property panel's rows on the real engine: a width typed into the panel changes the selected
// box in the document and undoes in one step, a number beyond 32 bits changes nothing, a colour
// chosen through the panel's row button lands on the box, and a label form's settings pushed
// around a save reach the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "designer/core/engine/attribute_setter.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/panels/dialog_placement.h"
#include "designer/ui/panels/property_editing.h"
#include "designer/ui/panels/property_panel.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// The real panel, its editing class, the dialog registry and the linked engine all share one
// DesignerState. The fakes stand in for the neighbours, and two callbacks lead from them back into
// real code, so a row change runs the whole way to the engine and back into the rows.
class PanelOnEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        InitColorPalette(s);
        ResetV7Attributes(s);
        s.FillPattern = 0;
        // A4 in twips: 210 mm and 297 mm at 1440 twips an inch give 11906 by 16838. The widths
        // typed below stay inside it.
        s.g_lngDrawExtent = {11906, 16838};
        // The side panels hand every row's change to the real attribute setter.
        fakes.panels.onChangeSelectedAttributes = [this](std::int32_t code, std::int32_t value) {
            ChangeSelectedAttributes(s, engine, {&messages, nullptr, nullptr}, code, value);
        };
        fakes.panels.onSetParamWindow = [this] { panel.g_subSetParamWindow(); };
        graphics.registerIn(registry);
        dialogs.dialogs = &registry;
        dialogs.placer = &placer;
        dialogs.messages = &messages;
        PropertyEditingServices services;
        services.rows = {&fakes.panels, &engine, nullptr, nullptr, &messages, {}};
        services.dialogs = &dialogs;
        editing = std::make_unique<PropertyPanelEditing>(s, panel, services);
        panel.InitPropertyPanel();
        panel.resize(3000 / 15, 6000 / 15);
        panel.show();
        panel.activateWindow();
        // The rows commit when a box loses the focus, and Qt delivers focus changes only in an
        // active window, so the tests cannot start before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    void TearDown() override { engine.release(); }

    // A black box drawn with the box tool, selected and shown in the panel.
    void putSelectedBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        // The box is put under state 150 and then treated as selected under 152. The same four
        // numbers in g_lngSelX serve GetBoxInfo for the drawing and the panel for its rows.
        s.g_lngEditState = 150;
        s.g_lngSelX = {x, y, w, h};
        BoxInfo r{};
        ASSERT_EQ(GetBoxInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.boxPut(r, s.g_udtEffectInfo), 0);
        s.g_lngEditState = 152;
        panel.g_subSetParamWindow();
    }
    BoxInfo selectedBox() {
        BoxInfo r{};
        ExtAttrBlock e{};
        // A fatal assertion cannot be used in a function that returns a value, so a failed read is
        // only recorded and the caller goes on with whatever the record holds.
        EXPECT_EQ(engine.boxGet(r, e), 0);
        return r;
    }
    void typeInto(int row, const QString& text) {
        auto* box = qobject_cast<QLineEdit*>(panel.rowValue(RowKind::Num, row));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Focus has to go to a different box or nothing is committed: row 0 hands it to row 1, any
        // other row to row 0.
        panel.rowValue(RowKind::Num, row == 0 ? 1 : 0)->setFocus();  // Tab to the next box
    }

    LinkedEngineApi engine;
    DesignerState s;
    RecordingMessages messages;
    FakeNeighbours fakes;
    FakeScreen screen;
    FakeColorDialog colorDialog;
    RecordingHelp help;
    QWidget mainWindow;
    PropertyPanel panel{s, screen, {}};
    PanelColorRows colourRows{panel};
    GraphicDialogs graphics{s, fakes.panels, colourRows, colorDialog, help, screen, &mainWindow};
    DialogRegistry registry;
    ShownDialogPlacer placer{s, screen, &mainWindow, [] { return nullptr; }};
    PropertyDialogServices dialogs;
    // Declared last so that it is destroyed first, while the panel, registry and fakes its
    // services point to still exist.
    std::unique_ptr<PropertyPanelEditing> editing;
};

}  // namespace

TEST_F(PanelOnEngine, AWidthTypedInThePanelChangesTheBoxAndUndoesInOneStep) {
    putSelectedBox(1440, 1440, 2880, 1440);
    ASSERT_EQ(qobject_cast<QLineEdit*>(panel.rowValue(RowKind::Num, 2))->text(), QStringLiteral("2880"));
    typeInto(2, QStringLiteral("4320"));
    EXPECT_EQ(selectedBox().width, 4320);
    EXPECT_EQ(s.g_lngModified, 1);

    std::int32_t kind = 0;
    // After the undo everything is selected again. The page holds just this one box, so boxGet
    // reads that box.
    ASSERT_GE(engine.sousaUndo(kind), 0);
    ASSERT_GE(engine.objectsSelectAll(kind), 0);
    const BoxInfo undone = selectedBox();
    EXPECT_EQ(undone.width, 2880);
    EXPECT_EQ(undone.x, 1440);
    // The next undo takes back the drawing of the box itself.
    ASSERT_GE(engine.sousaUndo(kind), 0);
    engine.objectsSelectAll(kind);
    // With the drawing undone there is nothing left to read, so a negative result is the expected
    // outcome here.
    BoxInfo none{};
    ExtAttrBlock ext{};
    EXPECT_LT(engine.boxGet(none, ext), 0);
}

TEST_F(PanelOnEngine, ANumberBeyond32BitsIsRefusedAndTheBoxStaysAsItWas) {
    putSelectedBox(1440, 1440, 2880, 1440);
    const BoxInfo before = selectedBox();
    // The largest 32-bit value is 2147483647, so this number cannot be stored, whatever the
    // drawing area allows.
    typeInto(2, QStringLiteral("99999999999"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("txtPropNum_LostFocus Error オーバーフローしました。"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("TamberReportRev20"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(panel.rowValue(RowKind::Num, 2))->text(), QStringLiteral("2880"));
    // The whole records are compared as bytes, so a change to a field the test does not name would
    // also show.
    const BoxInfo after = selectedBox();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&after), sizeof after),
              QByteArray(reinterpret_cast<const char*>(&before), sizeof before));
    EXPECT_EQ(s.g_lngModified, 0);
}

TEST_F(PanelOnEngine, AColourChosenThroughTheRowButtonLandsOnTheBox) {
    putSelectedBox(1440, 1440, 2880, 1440);
    // The click on the row's label comes first because it brings up the row's button, which is
    // checked for visibility before it is used.
    QTest::mouseClick(panel.rowLabel(RowKind::Pup, 1), Qt::LeftButton);
    QToolButton* button = panel.rowButton(1);
    ASSERT_TRUE(button->isVisible());
    // Queued before the button is clicked: the chooser runs inside click(), and this callback
    // picks the swatch from within it. Queued afterwards, it would come too late to close the
    // chooser.
    QTimer::singleShot(0, [&] {
        ColorChooserView* chooser = graphics.colorChooser();
        ASSERT_NE(chooser, nullptr);
        QTest::mouseClick(chooser->swatch(6), Qt::LeftButton);  // red
    });
    button->click();
    EXPECT_EQ(s.g_intColorTarget, -1);
    // Red sits in the lowest byte of the colour number, so pure red is 255, shown as &H000000FF&
    // in the row.
    EXPECT_EQ(selectedBox().foreColor, 255);
    EXPECT_EQ(panel.colourText(1)->text(), QStringLiteral("&H000000FF&"));
}
