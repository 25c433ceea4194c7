// The file information dialog without its widgets: the five texts a form file carries about itself
// (name, creator, description and the two line-break lists), the three hidden flags, the boxes'
// keys and limits, its placement, and OK storing the values and handing them to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "designer/core/common/placement.h"

namespace rpt::designer {

struct DesignerState;
class CanvasServices;
class DocumentPages;
class EngineApi;
class MessagesPort;
class SidePanelServices;
class ToolRegistry;

inline const QString kFileInfoCaption = QStringLiteral("ファイル情報");
inline const QString kFileInfoCancelQuestion = QStringLiteral("保存しないで終了してもよろしいですか。");
inline const QString kHelpFile = QStringLiteral("RODARERO.chm");
inline const QString kFileInfoHelpTopic = QStringLiteral("フォームファイル情報の設定.htm");
// The dialog's designed size and the place of every opening after the first, twips.
inline constexpr WindowRect kFileInfoDesignedRect{3105, 2700, 7410, 3900};

// The five text boxes in their Enter order.
enum class FileInfoBox : int { FormName, Creator, Description, KinsokuHead, KinsokuTail };
inline constexpr int kFileInfoBoxCount = 5;
// Where Enter moves the focus from a box: the next box, then OK (or ｷｬﾝｾﾙ while OK is disabled).
enum class FileInfoFocus : int { FormName, Creator, Description, KinsokuHead, KinsokuTail, Ok, Cancel };

// The CP932 byte limit of each box, which typed keys and pasted text are judged by.
std::int32_t FileInfoByteLimit(FileInfoBox box);

struct FileInfoControls {
    std::array<QString, kFileInfoBoxCount> text;  // by FileInfoBox
    bool fontPath = false, colorMode = false, printMode = false;  // the hidden check boxes
    bool okEnabled = true;
    const QString& box(FileInfoBox b) const { return text[static_cast<std::size_t>(b)]; }
};

struct FileInfoServices {
    CanvasServices* canvas = nullptr;     // PutEngineInfo, RedrawCanvas
    SidePanelServices* panels = nullptr;  // ShowDefaultProperties
    DocumentPages* pages = nullptr;       // SetPageList
    ToolRegistry* tools = nullptr;        // ID_PrintMode
    MessagesPort* messages = nullptr;
};

class FileInfoDialog {
public:
    FileInfoDialog(DesignerState& state, EngineApi& engine, const FileInfoServices& services);

    // Loads the dialog: fills the controls from the designer's state and places it, centred over
    // the owner the first time after start-up and at its designed place later. `width` and
    // `height` are the size the dialog shows with (twips): its designed size, grown where its
    // controls need more, so that the centring holds for what is shown.
    void open();
    WindowRect place(const WindowRect& owner, std::int32_t width, std::int32_t height, const ScreenMetrics& screen) const;
    bool centred() const { return centred_; }

    // A box's new text as typed or pasted: refused (the box keeps its text, false) when it is over
    // the box's byte limit or holds a character without a CP932 form.
    bool editText(FileInfoBox box, const QString& text);
    // A key typed into a box: Enter (13) is consumed and gives the control that takes the focus;
    // any other key goes through the byte filter (a refused key becomes 0).
    std::optional<FileInfoFocus> keyPress(FileInfoBox box, std::int16_t& key) const;
    void setFlags(bool fontPath, bool colorMode, bool printMode);

    // 初期値に戻す: the default lists in the two line-break boxes; nothing is stored.
    void clickDefaults();
    // OK: stores and applies the values; false (nothing done) while OK is disabled.
    bool ok();
    // ｷｬﾝｾﾙ: true when the dialog closes; after a change only when the user agrees.
    bool cancel();
    bool changed() const;
    void help();

    const FileInfoControls& controls() const { return c_; }

private:
    DesignerState& s_;
    EngineApi& engine_;
    FileInfoServices services_;
    FileInfoControls c_;
    bool centred_ = false;
};

}  // namespace rpt::designer
