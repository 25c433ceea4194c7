#include "platform/services.h"

#include "platform/files.h"
#include "platform/rtf.h"

namespace rpt::platform {

// Qt implementations, in qt_services.cpp.
int qtShowMessage(const std::string& text, const std::string& caption, int style);
bool qtSetClipboardText(std::string_view bytes);
std::optional<std::string> qtClipboardText();
std::vector<FontFamily> qtFontFamilies();
Resolution qtScreenResolution();
bool qtShowHelp(const std::string& topicPath);
std::string qtSystemDirectory();

Services defaultServices() {
    Services s;
    s.message = qtShowMessage;
    s.setClipboardText = qtSetClipboardText;
    s.clipboardText = qtClipboardText;
    s.fontFamilies = qtFontFamilies;
    s.screenResolution = qtScreenResolution;
    s.systemDirectory = qtSystemDirectory;
    s.showHelp = qtShowHelp;
    s.writeAt = writeAtPosix;
    s.devicePixelsPerInch = [](std::int32_t) { return qtScreenResolution().x; };
    s.convertRtf = convertRtfWithInstalledConverter;
    return s;
}

Services& services() {
    static Services s = defaultServices();
    return s;
}

void resetServices() { services() = defaultServices(); }

MessageRecorder::MessageRecorder(int answer) : previous_(services().message) {
    services().message = [this, answer](const std::string& text, const std::string& caption, int style) {
        messages_.push_back({text, caption, style});
        return answer;
    };
}

MessageRecorder::~MessageRecorder() { services().message = previous_; }

}  // namespace rpt::platform
