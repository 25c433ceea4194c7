// Puts the designer's message box and help viewer into platform's services table, so that the
// engine's own boxes and help requests reach the designer's ports. The previous entries return when
// the bridge goes.
#pragma once

#include <functional>
#include <string>

#include "designer/core/common/ports.h"

namespace rpt::designer::ui {

// A box as the engine asks for it: Shift-JIS text and caption, a style of buttons (0 OK, 1 OK and
// Cancel, 3 Yes, No and Cancel, 4 Yes and No) plus an icon (16 critical, 32 question,
// 48 exclamation, 64 information).
MessageRequest engineMessage(const std::string& text, const std::string& caption, int style);
// The topic of a help request "folder\file::\topic"; the whole request when it names none.
QString engineHelpTopic(const std::string& request);

class PlatformBridge {
public:
    PlatformBridge(MessagesPort& messages, HelpPort& help);
    ~PlatformBridge();
    PlatformBridge(const PlatformBridge&) = delete;
    PlatformBridge& operator=(const PlatformBridge&) = delete;

private:
    std::function<int(const std::string&, const std::string&, int)> previousMessage_;
    std::function<bool(const std::string&)> previousHelp_;
};

}  // namespace rpt::designer::ui
