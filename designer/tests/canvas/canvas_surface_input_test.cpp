// The drawing surface's keys, double clicks and picks on Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "designer/fakes/fake_ports.h"
#include "designer/ui/canvas/canvas_pointer_input.h"
#include "designer/ui/canvas/canvas_surface_input.h"

using namespace rpt::designer;
using ui::CanvasSurfaceInput;

namespace {

struct Surface {
    QWidget window;
    QWidget* surface = new QWidget(&window);
    FakeScreen screen;
    RecordingCursor cursor;
    QStringList seen;
    CanvasSurfaceInput* input = nullptr;

    Surface() {
        window.resize(300, 200);
        surface->setGeometry(0, 0, 300, 200);
        auto record = [this](const char* what) {
            return [this, what](std::int16_t b, std::int16_t, float x, float y) {
                seen << QStringLiteral("%1 %2 %3,%4").arg(QLatin1String(what)).arg(b).arg(x).arg(y);
            };
        };
        new CanvasPointerInput(surface, screen, {record("press"), {}, record("release")});
        input = new CanvasSurfaceInput(
            surface, screen, &cursor,
            {[this](std::int16_t code, std::int16_t shift) { seen << QStringLiteral("key %1 %2").arg(code).arg(shift); },
             [this](char16_t c) { seen << QStringLiteral("char %1").arg(int(c)); },
             [this] { seen << QStringLiteral("double"); },
             [this](float x, float y) { seen << QStringLiteral("drop %1,%2").arg(x).arg(y); }});
        window.show();
    }
};

}  // namespace

// A double click as the window system gives it reaches the handlers as press, release, double
// click, release: the double click takes the place of its second press, as the canvas handlers
// expect (a second press would start a drag of the object the first click chose).
TEST(CanvasSurfaceInput, ADoubleClickTakesThePlaceOfItsSecondPress) {
    Surface t;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
    QTest::mouseDClick(t.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(t.seen, (QStringList{QStringLiteral("press 1 150,300"), QStringLiteral("release 1 150,300"),
                                   QStringLiteral("double"), QStringLiteral("release 1 150,300")}));
    // Two clicks apart in time stay two clicks.
    t.seen.clear();
    QTest::mouseClick(t.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseClick(t.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 20), 1000);
    EXPECT_EQ(t.seen.count(QStringLiteral("press 1 150,300")), 2);
    EXPECT_FALSE(t.seen.contains(QStringLiteral("double")));
}

// A pick takes the next left click as its drop; its press and release reach no handler, and the
// pointer shows the pick until then.
TEST(CanvasSurfaceInput, APickTakesTheNextLeftClick) {
    Surface t;
    t.input->beginPick(CanvasSurfaceInput::Pick::Magnifier);
    EXPECT_EQ(t.cursor.current, PointerShape::Magnifier);
    QTest::mouseMove(t.surface, QPoint(30, 30));
    QTest::mouseClick(t.surface, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(t.seen, QStringList{QStringLiteral("drop 60,90")});
    EXPECT_EQ(t.input->pick(), CanvasSurfaceInput::Pick::None);
    EXPECT_EQ(t.cursor.current, PointerShape::Default);
    // The next click is an ordinary one again.
    t.seen.clear();
    QTest::mouseClick(t.surface, Qt::LeftButton, {}, QPoint(4, 6));
    EXPECT_EQ(t.seen, (QStringList{QStringLiteral("press 1 60,90"), QStringLiteral("release 1 60,90")}));

    // A right click on the surface ends the pick as a click elsewhere does, and goes on as usual.
    t.seen.clear();
    t.input->beginPick(CanvasSurfaceInput::Pick::Scissors);
    EXPECT_EQ(t.cursor.current, PointerShape::Scissors);
    QTest::mouseClick(t.surface, Qt::RightButton, {}, QPoint(4, 6));
    EXPECT_EQ(t.input->pick(), CanvasSurfaceInput::Pick::None);
    EXPECT_EQ(t.seen, (QStringList{QStringLiteral("press 2 60,90"), QStringLiteral("release 2 60,90")}));
}

TEST(CanvasSurfaceInput, KeysBecomeKeyCodesAndTypedCharacters) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::int16_t code;
        char16_t typed;
    };
    const Case cases[] = {
        {Qt::Key_Delete, {}, {}, 46, 0},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), 0, 3},
        {Qt::Key_X, Qt::ControlModifier, {}, 0, 24},  // without the control character as text
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("V"), 0, 22},
        {Qt::Key_V, {}, QStringLiteral("v"), 0, u'v'},
        {Qt::Key_Insert, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(CanvasSurfaceInput::keyCode(e), c.code);
        EXPECT_EQ(CanvasSurfaceInput::typedCharacter(e), c.typed);
    }
    Surface t;
    QTest::keyClick(t.surface, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(t.surface, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(t.seen, (QStringList{QStringLiteral("key 46 1"), QStringLiteral("char 22")}));
}
