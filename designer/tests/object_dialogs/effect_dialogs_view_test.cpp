// The fill effect and effects dialogs as widgets, offscreen, opened by name through the registry:
// changed and cancelled they leave the designer state and the engine as they were, 適用 stays
// applied after ｷｬﾝｾﾙ, and the widgets show what their models hold.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/object_dialogs/effect_dialogs.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/shell/dialog_openers.h"
#include "widget_lookup.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

// Registers the dialogs against fakes and a state owned here. The opener parts hold pointers to
// these members, so the fixture has to outlive each dialog it opens.
struct EffectDialogsViewFixture {
    DesignerState s;
    CallLog log;
    FakeSidePanelServices panels{log};
    FakeEngineApi engine;
    FakePorts ports;
    DialogRegistry registry;
    EffectDialogsViewFixture() {
        DialogOpenerParts parts;
        parts.state = &s;
        parts.engine = &engine;
        parts.ports = ports.ports();
        parts.panels = &panels;
        registerEffectDialogs(registry, parts);
        s.g_lngEditState = 152;
    }
    // Opens the dialog by name and runs `act` on it once it is shown modally.
    void openAndRun(const QString& name, const std::function<void(QDialog&)>& act) {
        bool ran = false;
        // Opening a modal dialog blocks, so the action is queued first and runs inside the
        // dialog's own event loop. Capturing locals by reference works because open returns only
        // after the action has closed the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), name);
            ran = true;
            act(*dialog);
            // An action that leaves the dialog open, for instance after a failed assertion, would
            // otherwise block the test forever.
            if (dialog->isVisible()) dialog->reject();
        });
        // True means the dialog was found and shown, not that it was accepted: the tests here all
        // end in a cancel or a close.
        EXPECT_TRUE(registry.open(name));
        EXPECT_TRUE(ran);
    }
    // What the dialogs may change, to compare before and after.
    auto attributes() const {
        // make_tuple copies the values, so a snapshot taken before the dialog opens is not changed
        // by later edits to the state.
        return std::make_tuple(s.g_lngEffectAttr, s.FillPattern, s.TextFillPattern, s.g_lngForeColor.ForeColor,
                               s.g_lngForeColor.BackColor, s.g_lngModified);
    }
};

// Works for check boxes, tool buttons and push buttons alike through their common base. As with a
// real mouse click, a disabled button ignores it.
void click(QWidget& dialog, const QString& name) {
    if (auto* b = child<QAbstractButton>(dialog, name)) b->click();
}

}  // namespace

TEST(FillStyleView, ChangedThenCancelledLeavesEverything) {
    EffectDialogsViewFixture f;
    f.s.FillPattern = 3;
    f.s.g_lngForeColor = {0x0000FF, 0xFFFFFF};
    // Taken after the pattern and colours are set up, so the final comparison is against these
    // values and not the defaults.
    const auto before = f.attributes();
    f.ports.colorDialog.answer = 0xFF0000;
    f.openAndRun(QStringLiteral("frmFillStyle"), [](QDialog& d) {
        auto* tabs = child<QTabWidget>(d, QStringLiteral("SSActiveTabs1"));
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_FALSE(tabs->isTabVisible(0));
        EXPECT_FALSE(tabs->isTabVisible(1));
        EXPECT_FALSE(child<QWidget>(d, QStringLiteral("frmPattern2"))->isVisible());
        // The mark starts on the brush held in FillPattern, here 3, and must move to 10 on the
        // click below, leaving 3 unmarked.
        EXPECT_EQ(PanelColor(child<QWidget>(d, QStringLiteral("btnPattern(3)"))), kBrushMark);
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label1(10)"))->text(), QStringLiteral("水平と垂直のクロスハッチ"));
        click(d, QStringLiteral("btnPattern(10)"));
        EXPECT_EQ(PanelColor(child<QWidget>(d, QStringLiteral("btnPattern(10)"))), kBrushMark);
        EXPECT_NE(PanelColor(child<QWidget>(d, QStringLiteral("btnPattern(3)"))), kBrushMark);
        click(d, QStringLiteral("btnPtnColor(0)"));
        // The panel shows the colour dialog's answer at once, while the designer state still holds
        // the old colour 0x0000FF.
        EXPECT_EQ(PanelColor(child<QWidget>(d, QStringLiteral("pnlPtnColor(0)"))), 0xFF0000u);
        click(d, QStringLiteral("chkImage"));
        EXPECT_TRUE(child<QCheckBox>(d, QStringLiteral("chkImage"))->isChecked());
        click(d, QStringLiteral("CommandCancel"));
    });
    EXPECT_EQ(f.attributes(), before);
    EXPECT_TRUE(f.log.calls.isEmpty());
}

// Brush 8 is applied and brush 9 is only picked afterwards, so the cancel must drop 9 and keep 8.
TEST(FillStyleView, AppliedThenCancelledKeepsTheApply) {
    EffectDialogsViewFixture f;
    f.s.FillPattern = 3;
    f.openAndRun(QStringLiteral("frmFillStyle"), [](QDialog& d) {
        click(d, QStringLiteral("btnPattern(8)"));
        click(d, QStringLiteral("CommandUpdate"));
        click(d, QStringLiteral("btnPattern(9)"));
        click(d, QStringLiteral("CommandCancel"));
    });
    EXPECT_EQ(f.s.FillPattern, 8);
    EXPECT_EQ(f.s.g_lngModified, 1);
    // Only the changed pattern is sent, under code 6, and the property window is refreshed after
    // it. The later cancel adds no call.
    EXPECT_EQ(f.log.calls, (QStringList{"ChangeSelectedAttributes(6, 8)", "ShowDefaultProperties()"}));
}

TEST(ShadowView, ChangedThenCancelledLeavesEverything) {
    EffectDialogsViewFixture f;
    const auto before = f.attributes();
    f.openAndRun(QStringLiteral("frmShadow"), [](QDialog& d) {
        auto* escapement = child<QScrollBar>(d, QStringLiteral("HScrollEscapement"));
        // The slant bar stays disabled until the shadow is switched on and a shape is picked.
        EXPECT_FALSE(escapement->isEnabled());
        click(d, QStringLiteral("chkShadow"));
        click(d, QStringLiteral("rbnShadowType(4)"));
        EXPECT_TRUE(escapement->isEnabled());
        EXPECT_TRUE(child<QToolButton>(d, QStringLiteral("rbnShadowType(4)"))->isChecked());
        click(d, QStringLiteral("chkFadeout"));
        // Shadow and fade-out exclude each other: ticking fade-out clears the shadow box, which
        // disables the slant bar again.
        EXPECT_FALSE(child<QCheckBox>(d, QStringLiteral("chkShadow"))->isChecked());
        EXPECT_FALSE(escapement->isEnabled());
        click(d, QStringLiteral("opt3DColor(0)"));
        EXPECT_FALSE(child<QPushButton>(d, QStringLiteral("btn3DColor(1)"))->isEnabled());
        // The bar counts hundredths of a millimetre, so -500 reads as -5.00mm.
        child<QScrollBar>(d, QStringLiteral("HScrollOffset(0)"))->setValue(-500);
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblOffset(0)"))->text(), QStringLiteral("-5.00mm"));
        // QDialog turns a close into a reject, which hides the dialog, so the helper's own reject
        // is skipped.
        d.close();  // the close box acts as ｷｬﾝｾﾙ
    });
    EXPECT_EQ(f.attributes(), before);
    EXPECT_TRUE(f.log.calls.isEmpty());
}

TEST(ShadowView, AppliedThenCancelledKeepsTheApply) {
    EffectDialogsViewFixture f;
    // In this mode the shadow box and the fade-out frame are disabled, but the apply button still
    // works.
    f.s.PrintMode = 1;
    f.openAndRun(QStringLiteral("frmShadow"), [](QDialog& d) {
        EXPECT_FALSE(child<QCheckBox>(d, QStringLiteral("chkShadow"))->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, QStringLiteral("frmFadeout"))->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, QStringLiteral("CommandUpdate"))->isEnabled());
        click(d, QStringLiteral("CommandUpdate"));
        click(d, QStringLiteral("CommandCancel"));
    });
    EXPECT_EQ(f.s.g_lngModified, 1);
    // Applying without any edit still sends the foreground colour under code 2, refreshes both
    // windows in this order and marks the form modified.
    EXPECT_EQ(f.log.calls,
              (QStringList{"ChangeSelectedAttributes(2, 0)", "g_subSetParamWindow()", "ShowDefaultProperties()"}));
}
