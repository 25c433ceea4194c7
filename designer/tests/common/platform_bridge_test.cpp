// The engine's boxes and help requests, as platform's services table carries them, reach the
// designer's ports once the bridge is installed, and the previous entries return after it.
#include <gtest/gtest.h>

#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/platform_bridge.h"
#include "platform/services.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

TEST(PlatformBridge, EngineBoxesAndHelpReachThePorts) {
    RecordingMessages messages(MessageAnswer::Yes);
    RecordingHelp help;
    {
        PlatformBridge bridge(messages, help);
        // "保存しますか" in Shift-JIS, Yes/No with the question icon, and a box without a caption.
        EXPECT_EQ(rpt::platform::showMessage("\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9", "Engine", 4 + 32),
                  static_cast<int>(MessageAnswer::Yes));
        rpt::platform::showMessage("Array Error", "", rpt::platform::kMsgOk);
        rpt::platform::services().showHelp("/usr/share\\RODARERO.chm::\\TAMBER_REPORT\x82\xcc\x8aT\x97v.htm");
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], (MessageRequest{QStringLiteral("保存しますか"), QStringLiteral("Engine"),
                                                 MessageIcon::Question, MessageButtons::YesNo}));
    EXPECT_EQ(messages.shown[1].title, kMessageTitle);
    EXPECT_EQ(messages.shown[1].buttons, MessageButtons::Ok);
    ASSERT_EQ(help.topics.size(), 1u);
    EXPECT_EQ(help.topics[0], QStringLiteral("TAMBER_REPORTの概要.htm"));

    // Gone with the bridge: the default handler answers without reaching the fake.
    rpt::platform::showMessage("after", "", rpt::platform::kMsgOk);
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST(PlatformBridge, EngineStylesMapToButtonsAndIcons) {
    struct Case {
        int style;
        MessageButtons buttons;
        MessageIcon icon;
    } cases[] = {
        {0, MessageButtons::Ok, MessageIcon::None},
        {1 + 48, MessageButtons::OkCancel, MessageIcon::Exclamation},
        {3 + 64, MessageButtons::YesNoCancel, MessageIcon::Information},
        {16, MessageButtons::Ok, MessageIcon::Critical},
    };
    for (const Case& c : cases) {
        const MessageRequest r = engineMessage("t", "c", c.style);
        EXPECT_EQ(r.buttons, c.buttons) << c.style;
        EXPECT_EQ(r.icon, c.icon) << c.style;
    }
}
