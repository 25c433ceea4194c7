/*
 * Routes the platform layer's message boxes and help calls to the designer's ports while a
 * PlatformBridge lives. Its handlers stand in the shared services table and translate byte
 * strings, style numbers and help requests on the way. The ports are held by reference and must
 * outlive the bridge; nested bridges must end in reverse order, as each puts back the handlers it
 * found.
 */
#include "designer/ui/common/platform_bridge.h"

#include "designer/core/common/ansi_text.h"
#include "platform/services.h"

namespace rpt::designer::ui {
namespace {

QString fromBytes(const std::string& s) { return fromCp932(QByteArrayView(s.data(), static_cast<qsizetype>(s.size()))); }

}  // namespace

MessageRequest engineMessage(const std::string& text, const std::string& caption, int style) {
    MessageRequest r;
    r.text = fromBytes(text);
    r.title = caption.empty() ? kMessageTitle : fromBytes(caption);
    // The low four bits choose the buttons and the next four the icon; higher bits are ignored.
    // Style 35 splits into 3 and 32, and 32 is the question icon.
    switch (style & 0x0F) {
        case platform::kMsgOkCancel: r.buttons = MessageButtons::OkCancel; break;
        case platform::kMsgYesNoCancel: r.buttons = MessageButtons::YesNoCancel; break;
        case platform::kMsgYesNo: r.buttons = MessageButtons::YesNo; break;
        default: r.buttons = MessageButtons::Ok; break;
    }
    switch (style & 0xF0) {
        case 16: r.icon = MessageIcon::Critical; break;
        case 32: r.icon = MessageIcon::Question; break;
        case 48: r.icon = MessageIcon::Exclamation; break;
        case 64: r.icon = MessageIcon::Information; break;
        default: r.icon = MessageIcon::None; break;
    }
    return r;
}

QString engineHelpTopic(const std::string& request) {
    // The page follows the last "::", less one leading slash: "book.chm::/page.htm" becomes
    // "page.htm".
    const auto at = request.rfind("::");
    if (at == std::string::npos) return fromBytes(request);
    std::string topic = request.substr(at + 2);
    if (!topic.empty() && (topic.front() == '\\' || topic.front() == '/')) topic.erase(0, 1);
    return fromBytes(topic);
}

PlatformBridge::PlatformBridge(MessagesPort& messages, HelpPort& help)
    : previousMessage_(platform::services().message), previousHelp_(platform::services().showHelp) {
    platform::services().message = [&messages](const std::string& text, const std::string& caption, int style) {
        return static_cast<int>(messages.show(engineMessage(text, caption, style)));
    };
    platform::services().showHelp = [&help](const std::string& request) { return help.showTopic(engineHelpTopic(request)); };
}

PlatformBridge::~PlatformBridge() {
    platform::services().message = previousMessage_;
    platform::services().showHelp = previousHelp_;
}

}  // namespace rpt::designer::ui
