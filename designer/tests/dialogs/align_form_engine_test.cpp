// The align-objects dialog on the real engine: the dialog's options and 実行 clicked offscreen, the
// objects read back from the engine.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/align_form_view.h"
#include "engine_forms.h"
#include "linked_engine_api.h"

using namespace rpt::designer;

namespace {

// Puts boxes and lines on a real engine, clicks the align dialog's controls and reads the geometry
// back through the engine, so dialog, state and engine are tested together. Objects are drawn by
// filling the selection rectangle in the state, turning it into an info block and handing that to
// the engine. Each sits in a row of its own, and selecting a row's rectangle is how a single
// object is read later. A test therefore draws, selects, runs the dialog and then measures, and
// has to select again after measuring.
class AlignThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        ResetV7Attributes(s);
        s.g_lngEffectAttr.ShadowType = 0;
        view = std::make_unique<ui::AlignFormView>(
            s, AlignFormServices{engine, messages, nullptr, [this] { ++redraws; }}, screen, nullptr);
        view->show();
    }
    void TearDown() override {
        // The view was handed the engine, so it goes before the engine is released.
        view.reset();
        engine.release();
    }

    // One object a row, 1000 twips apart, so that a row can be selected alone.
    void putBox(std::int32_t row, std::int32_t x, std::int32_t width) {
        // The four numbers are left, top, width and height in twips; GetBoxInfo builds the box
        // from them and the current attributes.
        s.g_lngSelX = {x, row * 1000, width, 300};
        GetBoxInfo(s, s.g_udtBoxInfo);
        ASSERT_EQ(engine.boxPut(s.g_udtBoxInfo, s.g_udtEffectInfo), 0);
    }
    void putLine(std::int32_t row, std::int32_t width) {
        s.g_lngSelX = {1000, row * 1000, width, 200};
        GetLineInfo(s, s.g_udtLineInfo);
        ASSERT_EQ(engine.linePut(s.g_udtLineInfo, s.g_udtEffectInfo), 0);
    }
    std::int32_t selectRows(std::int32_t first, std::int32_t last) {
        std::int32_t kind = 0;
        // The rectangle reaches from 200 above the first row to 500 below the top of the last. Row
        // 1 alone covers 800 to 1500, which holds a box from 1000 to 1300 and stops short of row 2
        // at 2000. The result is the number of objects selected.
        return engine.objectsSelect(kind, {0, first * 1000 - 200, 11000, (last - first) * 1000 + 700});
    }
    std::int32_t boxWidth(std::int32_t row) {
        // Reading replaces the current selection with this one row.
        EXPECT_EQ(selectRows(row, row), 1);
        BoxInfo box{};
        ExtAttrBlock ext{};
        EXPECT_EQ(engine.boxGet(box, ext), 0);
        return box.width;
    }
    std::int32_t lineWidth(std::int32_t row) {
        EXPECT_EQ(selectRows(row, row), 1);
        LineInfo line{};
        ExtAttrBlock ext{};
        EXPECT_EQ(engine.lineGet(line, ext), 0);
        return line.dx;
    }
    void run(int kind, int property) {
        // The controls are found by object name, with the option's index in brackets.
        view->findChild<QRadioButton*>(QStringLiteral("OptionObject(%1)").arg(kind))->click();
        view->findChild<QRadioButton*>(QStringLiteral("OptionProperty(%1)").arg(property))->click();
        view->findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    }

    LinkedEngineApi engine;
    DesignerState s;
    RecordingMessages messages;
    FakeScreen screen;
    int redraws = 0;
    std::unique_ptr<ui::AlignFormView> view;
};

constexpr int kBoxes = 3, kLeft = 0, kWidth = 2;

}  // namespace

TEST_F(AlignThroughEngine, BoxesTakeOneWidthAndTheSelectedLinesKeepTheirs) {
    putBox(1, 1000, 500);
    putBox(2, 2000, 800);
    putBox(3, 3000, 1200);
    putLine(4, 700);
    putLine(5, 900);
    ASSERT_EQ(selectRows(1, 5), 5);
    run(kBoxes, kWidth);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(redraws, 1);
    const std::int32_t width = boxWidth(1);
    EXPECT_EQ(boxWidth(2), width);
    EXPECT_EQ(boxWidth(3), width);
    // Which box sets the common width is left open; it only has to be one of the three originals.
    EXPECT_TRUE(width == 500 || width == 800 || width == 1200) << width;
    EXPECT_EQ(lineWidth(4), 700);
    EXPECT_EQ(lineWidth(5), 900);
}

TEST_F(AlignThroughEngine, TwoRunsAreUndoneOneStepAtATime) {
    putBox(1, 1000, 500);
    putBox(2, 2000, 800);
    ASSERT_EQ(selectRows(1, 2), 2);
    run(kBoxes, kWidth);
    run(kBoxes, kLeft);
    const auto left = [this](std::int32_t row) {
        EXPECT_EQ(selectRows(row, row), 1);
        BoxInfo box{};
        ExtAttrBlock ext{};
        EXPECT_EQ(engine.boxGet(box, ext), 0);
        return box.x;
    };
    EXPECT_EQ(left(1), left(2));
    std::int32_t kind = 0;
    // The measuring above left row 2 alone selected, so both boxes are selected again before the
    // undo.
    ASSERT_EQ(selectRows(1, 2), 2);
    engine.sousaUndo(kind);
    EXPECT_NE(left(1), left(2)) << "the first undo takes back the second run only";
    // The equal widths come from the first run, which must still stand after one undo.
    EXPECT_EQ(boxWidth(1), boxWidth(2));
    engine.sousaUndo(kind);
    EXPECT_NE(boxWidth(1), boxWidth(2));
}

TEST_F(AlignThroughEngine, OneObjectOfTheKindChangesNothingAndSaysNothing) {
    putBox(1, 1000, 500);
    putLine(2, 700);
    putLine(3, 900);
    ASSERT_EQ(selectRows(1, 3), 3);
    // Only one box is selected, so there is nothing to align it with. The run still ends in a
    // redraw, which is why two are counted below.
    run(kBoxes, kWidth);
    run(2, kWidth);  // the two lines take one width
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(boxWidth(1), 500);
    EXPECT_EQ(lineWidth(2), lineWidth(3));
}
