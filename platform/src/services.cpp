/*
 * Keeps the one table of platform services that the engine reaches through services(), filled on
 * first use with the Qt, POSIX and GDI implementations. Its entries can be replaced while the
 * program runs; MessageRecorder and PrivateClipboard do that for their own lifetime and then put
 * back what they found. The table also carries the map from font faces to installed families,
 * which setFaceMapping edits and mappedFamily reads, so resetServices discards edited mappings
 * along with replaced functions.
 */
#include "platform/services.h"

#include "platform/files.h"
#include "platform/gdi.h"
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

std::vector<FaceMapping> defaultFaceMap() {
    // The Japanese faces in Shift-JIS; the Latin ones go to the metric-compatible families.
    return {
        {"\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9", "IPAMincho"},                      // MS Mincho
        {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "IPAGothic"},    // MS Gothic
        {"\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9", "IPAPMincho"},              // MS P Mincho
        {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "IPAPGothic"},  // MS P Gothic
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"CN-EAN128S", "IPAGothic"},
    };
}

namespace {

// Folds only A to Z and ignores the locale, so "ARIAL" equals "Arial" while bytes above 0x7F must
// match exactly.
bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The entry a font of the face finds: the exact name first, then the name without case.
std::vector<FaceMapping>::iterator entryOf(std::vector<FaceMapping>& map, std::string_view face) {
    // Two full passes, so an exact name late in the map wins over an earlier one that differs in
    // case.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->face == face) return it;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (asciiEqualNoCase(it->face, face)) return it;
    return map.end();
}

}  // namespace

std::optional<std::string> setFaceMapping(std::string_view face, std::string family) {
    auto& map = services().faceMap;
    const auto it = entryOf(map, face);
    // An empty family means removal, so for an unknown face there is nothing to do. A face found
    // without regard to case keeps the entry's spelling: mapping "ARIAL" changes the "Arial"
    // entry.
    if (it == map.end()) {
        if (!family.empty()) map.push_back({std::string(face), std::move(family)});
        return std::nullopt;
    }
    // Taken out before the entry is erased or overwritten, so the caller can restore it later.
    std::string previous = std::move(it->family);
    if (family.empty()) map.erase(it);
    else it->family = std::move(family);
    return previous;
}

std::optional<std::string> mappedFamily(std::string_view face) {
    auto& map = services().faceMap;
    const auto it = entryOf(map, face);
    if (it == map.end()) return std::nullopt;
    return it->family;
}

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
    s.devicePixelsPerInch = [](std::int32_t dc) {
        const int dpi = gdi::getDeviceCaps(dc, gdi::kLogPixelsX);
        return dpi > 0 ? dpi : qtScreenResolution().x;  // not a DC of the table: the screen's
    };
    s.convertRtf = convertRtfWithInstalledConverter;
    s.faceMap = defaultFaceMap();
    return s;
}

Services& services() {
    static Services s = defaultServices();
    return s;
}

// Assigns into the same object, so references from services() stay good.
void resetServices() { services() = defaultServices(); }

// The handler captures this object, so it must not outlive it. Nested recorders have to end in
// reverse order, because each restores the handler it found.
MessageRecorder::MessageRecorder(int answer) : previous_(services().message) {
    services().message = [this, answer](const std::string& text, const std::string& caption, int style) {
        messages_.push_back({text, caption, style});
        return answer;
    };
}

MessageRecorder::~MessageRecorder() { services().message = previous_; }

// Both functions are replaced together, so a copy and a paste meet in text_ and the system
// clipboard is left alone.
PrivateClipboard::PrivateClipboard(std::string text)
    : text_(std::move(text)), previousSet_(services().setClipboardText), previousGet_(services().clipboardText) {
    services().setClipboardText = [this](std::string_view bytes) {
        text_.assign(bytes);
        return true;
    };
    services().clipboardText = [this]() -> std::optional<std::string> { return text_; };
}

PrivateClipboard::~PrivateClipboard() {
    services().setClipboardText = previousSet_;
    services().clipboardText = previousGet_;
}

}  // namespace rpt::platform
