// The align-objects dialog: its checks and its engine call on fakes, its placement, and the dialog's
// widgets driven offscreen.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "designer/core/canvas/edit_commands.h"
#include "designer/core/dialogs/align_form.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_engine_api.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/dialogs/align_form_view.h"
#include "designer/ui/shell/dialog_openers.h"

using namespace rpt::designer;

namespace {

// The services hold a pointer to help and a callback that captures this, so the fixture must
// outlive every form or view built on it. Each test declares it first and so destroys it last.
struct AlignFixture {
    DesignerState s;
    FakeEngineApi engine;
    RecordingMessages messages;
    RecordingHelp help;
    int redraws = 0;
    AlignFormServices services() {
        // The flag is checked inside the callback, at the moment of the redraw. A check after
        // CommandOk_Click would miss a form that raises the flag too late.
        return {engine, messages, &help, [this] {
                    ++redraws;
                    EXPECT_EQ(s.g_lngFullRedraw, 1) << "the canvas is rebuilt whole";
                }};
    }
    // Picks the alignment calls out of the engine's log by name, so that other calls of the same
    // run, such as the clip removal, don't disturb the comparison. Each entry is the call's
    // numbers in order: handle, kind code, property code.
    std::vector<std::vector<std::int32_t>> resizeCalls() const {
        std::vector<std::vector<std::int32_t>> out;
        for (const auto& c : engine.calls())
            if (c.name == "zevObjectsResize") out.push_back(c.numbers);
        return out;
    }
};

}  // namespace

TEST(AlignForm, AMissingChoiceIsAskedForKindFirstAndStillMarksTheForm) {
    struct Case {
        int kind, property;
        QString message;
    };
    // An index of -1 stands for no option chosen. The first row lacks both choices and still
    // expects the question for the kind, which fixes the order of the two checks.
    const Case cases[] = {
        {-1, -1, kAlignNoKind},
        {-1, 2, kAlignNoKind},
        {3, -1, kAlignNoProperty},
    };
    for (const Case& c : cases) {
        AlignFixture f;
        AlignForm form(f.s, f.services());
        form.chooseKind(c.kind);
        form.chooseProperty(c.property);
        form.CommandOk_Click();
        // The form counts as modified even though the run was refused, so the mark is set before
        // the choices are checked or independently of them.
        EXPECT_EQ(f.s.g_lngModified, 1);
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0],
                  (MessageRequest{c.message, kAlignTitle, MessageIcon::Exclamation, MessageButtons::Ok}));
        EXPECT_TRUE(f.resizeCalls().empty());
        EXPECT_EQ(f.redraws, 0);
    }
}

TEST(AlignForm, EachRunSendsTheKindAndCodeAndRedrawsTheWholeCanvas) {
    AlignFixture f;
    // Starts with a non-zero rectangle so that the zeros expected below can only come from the
    // run.
    f.s.g_lngDirtyRect = {10, 20, 30, 40};
    AlignForm form(f.s, f.services());
    const std::int32_t h = f.engine.handle();
    form.chooseKind(3);      // ボックス
    form.chooseProperty(2);  // 幅
    form.CommandOk_Click();
    form.chooseKind(0);      // 文字列
    form.chooseProperty(0);  // 横位置
    form.CommandOk_Click();
    // The kind's code comes from a table, not from an offset: option 3 gives 15 and option 0 gives
    // 19. The property codes follow the index here: option 2 gives 52 and option 0 gives 50.
    EXPECT_EQ(f.resizeCalls(), (std::vector<std::vector<std::int32_t>>{{h, 15, 52}, {h, 19, 50}}));
    EXPECT_EQ(f.redraws, 2);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(f.s.g_lngDirtyRect, (std::array<std::int32_t, 4>{}));
    // The clip of an earlier partial redraw is removed before the full one.
    const auto names = f.engine.callNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "zevPutClipInfo"), names.end());

    form.CommandHelp_Click();
    EXPECT_EQ(f.help.topics, std::vector<QString>{kAlignHelpTopic});
}

TEST(AlignForm, LoadsBesideTheMainWindowCornerAndNeverAtANegativeCoordinate) {
    const WindowRect dialog{0, 0, 3090, 2100};
    // The dialog sits 1440 right of and 720 below the main window's corner: 3000 + 1440 = 4440 and
    // 1500 + 720 = 2220. Its own size is kept.
    EXPECT_EQ(AlignFormPlacement({3000, 1500, 15000, 9000}, dialog), (WindowRect{4440, 2220, 3090, 2100}));
    // The same offsets give -1560 and -180 here, and each coordinate is raised to 0 by itself.
    EXPECT_EQ(AlignFormPlacement({-3000, -900, 15000, 9000}, dialog), (WindowRect{0, 0, 3090, 2100}));
}

TEST(AlignFormView, OptionsStartOffAndClosingLeavesTheFormAndEngineAlone) {
    AlignFixture f;
    FakeScreen screen;
    ui::AlignFormView view(f.s, f.services(), screen, nullptr);
    view.show();
    for (const char* group : {"OptionObject", "OptionProperty"})
        for (int i = 0; i < 4; ++i) {
            // The widgets are found by object name, index in brackets included, as in
            // "OptionObject(0)". Renaming one in the view breaks these tests though the dialog may
            // look the same.
            auto* option = view.findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(i));
            ASSERT_NE(option, nullptr) << group << i;
            EXPECT_FALSE(option->isChecked());
        }
    // click() goes through the button's signals as a user's click does, so the model's values
    // below prove that the view is wired to it.
    view.findChild<QRadioButton*>(QStringLiteral("OptionObject(1)"))->click();
    view.findChild<QRadioButton*>(QStringLiteral("OptionProperty(3)"))->click();
    EXPECT_EQ(view.model().kind(), 1);
    EXPECT_EQ(view.model().property(), 3);
    view.findChild<QPushButton*>(QStringLiteral("CommandCancel"))->click();
    EXPECT_FALSE(view.isVisible());
    // Choosing options alone doesn't mark the form; it is the run that sets the flag, as the tests
    // of the model show.
    EXPECT_EQ(f.s.g_lngModified, 0);
    EXPECT_TRUE(f.engine.calls().empty());
}

TEST(AlignFormView, RunKeepsTheDialogOpenAndSendsTheClickedChoices) {
    AlignFixture f;
    FakeScreen screen;
    ui::AlignFormView view(f.s, f.services(), screen, nullptr);
    view.show();
    view.findChild<QRadioButton*>(QStringLiteral("OptionObject(1)"))->click();
    view.findChild<QRadioButton*>(QStringLiteral("OptionProperty(1)"))->click();
    view.findChild<QPushButton*>(QStringLiteral("CommandOk"))->click();
    EXPECT_TRUE(view.isVisible());
    // Option 1 of both groups: kind code 20 and property code 51, after the engine's handle.
    EXPECT_EQ(f.resizeCalls(), (std::vector<std::vector<std::int32_t>>{{f.engine.handle(), 20, 51}}));
}

TEST(AlignFormView, TheEditCommandsNameFindsTheDialogAmongTheMainWindowsOpeners) {
    AlignFixture f;
    FakePorts ports;
    ui::DialogOpenerParts parts;
    parts.state = &f.s;
    parts.engine = &f.engine;
    parts.ports = ports.ports();
    DialogRegistry registry;
    ui::registerDialogOpeners(registry, parts);
    // Checks the registration under the name the edit commands use. The opener itself isn't run,
    // so a few parts are enough.
    EXPECT_TRUE(registry.hasOpener(kAlignDialog));
}
