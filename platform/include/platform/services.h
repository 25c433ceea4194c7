// The operating-system services that the engine and the designer use, behind one replaceable
// table. The defaults are the Qt implementations; tests swap single entries (a message recorder,
// a clipboard in memory, a failing file write) and restore the table afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace rpt::platform {

// Message-box styles and answers, with the values the engine's callers compare against.
enum MessageStyle : int { kMsgOk = 0, kMsgOkCancel = 1, kMsgYesNoCancel = 3, kMsgYesNo = 4 };
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// One installed font family as a font enumeration reports it. The face is Shift-JIS.
struct FontFamily {
    std::string face;
    bool trueType = false;      // scalable outline font
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;   // 128 for families that cover Japanese, else 0
};

struct Resolution {
    int x = 96;
    int y = 96;
};

// A face name that forms use (Shift-JIS) and the installed family drawn for it (UTF-8).
struct FaceMapping {
    std::string face;
    std::string family;
};

struct Services {
    // Shows a message (Shift-JIS text and caption) and returns the answer.
    std::function<int(const std::string& text, const std::string& caption, int style)> message;
    // The system clipboard as text, in Shift-JIS bytes.
    std::function<bool(std::string_view bytes)> setClipboardText;
    std::function<std::optional<std::string>()> clipboardText;
    // Installed font families, in the order the system lists them.
    std::function<std::vector<FontFamily>()> fontFamilies;
    // Pixels per inch of the screen.
    std::function<Resolution()> screenResolution;
    // Folder that help files are looked up in (the system folder of the original platform).
    std::function<std::string()> systemDirectory;
    // Displays a help topic named by a path; false when no help viewer is available.
    std::function<bool(const std::string& topicPath)> showHelp;
    // Writes bytes at an offset of a file, creating it when missing; false unless all were written
    // and the file was closed without error.
    std::function<bool(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes)> writeAt;
    // Horizontal pixels per inch of a device context (gdi.h), the screen's for other values.
    std::function<int(std::int32_t dc)> devicePixelsPerInch;
    // Converts RTF text into UTF-16LE in `out` (see rtf.h); nullopt when no converter can be loaded.
    std::function<std::optional<int>(const char* rtf, std::span<std::uint8_t> out)> convertRtf;
    // The device layer's fonts: faces looked up here (exactly, then without case for ASCII
    // names) are drawn with the mapped family; other faces are asked of the system by name.
    // Fonts take their family when they are made: a change reaches fonts made after it.
    std::vector<FaceMapping> faceMap;
    // The TrueType file of the user-defined characters (a path in the file system's bytes), empty
    // for none. The user codes of code page 932 (U+E000 to U+E757) are drawn from it where it has
    // a glyph and from no other font; the rest of them show the face's missing glyph. Fonts take
    // it when they are made.
    std::string userCharacterFont;
};

// The process-wide table.
RPT_PLATFORM_API Services& services();
// Restores every entry to its default.
RPT_PLATFORM_API void resetServices();
RPT_PLATFORM_API Services defaultServices();
// The face mapping the table starts with.
RPT_PLATFORM_API std::vector<FaceMapping> defaultFaceMap();

// Replaces the family of the face-map entry that a font of `face` would find (exact, then
// without case for ASCII names), or adds an entry when there is none. Answers the family it
// replaced, nullopt when the entry is new. An empty family removes the entry.
RPT_PLATFORM_API std::optional<std::string> setFaceMapping(std::string_view face, std::string family);
// The family a face maps to, nullopt for a face the map does not name.
RPT_PLATFORM_API std::optional<std::string> mappedFamily(std::string_view face);

// Shorthands over the table.
inline int showMessage(const std::string& text, const std::string& caption, int style = kMsgOk) {
    return services().message(text, caption, style);
}

// Records every message instead of showing it, for as long as it lives, and answers `answer`.
class RPT_PLATFORM_API MessageRecorder {
public:
    struct Message {
        std::string text;
        std::string caption;
        int style;
    };
    explicit MessageRecorder(int answer = kAnswerOk);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    const std::vector<Message>& messages() const { return messages_; }

private:
    std::vector<Message> messages_;
    std::function<int(const std::string&, const std::string&, int)> previous_;
};

// A private transfer slot beside the system clipboard. While one lives, the table's clipboard
// entries read and write its text instead, so the engine's copy and paste go through it and the
// system clipboard, with whatever the user copied there, stays untouched. Slots nest; each puts
// back the entries it found.
class RPT_PLATFORM_API PrivateClipboard {
public:
    explicit PrivateClipboard(std::string text = {});
    ~PrivateClipboard();
    PrivateClipboard(const PrivateClipboard&) = delete;
    PrivateClipboard& operator=(const PrivateClipboard&) = delete;
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::function<bool(std::string_view)> previousSet_;
    std::function<std::optional<std::string>()> previousGet_;
};

}  // namespace rpt::platform
