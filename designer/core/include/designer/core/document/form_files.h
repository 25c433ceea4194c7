// Bringing a form file into the engine and taking it out again: the version check, the conversion
// of old files, the password, the read, and setting the main window up for the new document; the
// close that leaves an empty document; and the copy of the form and file information from the
// engine into the designer's globals.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

class DocumentPages;
class EngineApi;
class PageViewControls;
class StatusDisplay;
class ToolRegistry;
struct DesignerState;

// Designer operations the form files call that other parts of the main window own.
class ShellOperations {
public:
    virtual ~ShellOperations() = default;
    // Enables or disables the clipboard edit tools.
    virtual void m_subActiveToolbarEnable(bool enabled) = 0;
    // Back to form-design mode (refused when the designer is dedicated to report printing).
    virtual void mnuDispFormCreate_Click() = 0;
    // Applies the tool set of the form kind.
    virtual void g_subSetStaticMode() = 0;
    virtual void SetOrientTools(std::int32_t orientation) = 0;
    virtual void SetPaperTools(std::int32_t paperSize) = 0;
    virtual void SetGridIndexX(std::int32_t index) = 0;
    virtual void SetGridIndexY(std::int32_t index) = 0;
    // The main window's resize handler (schedules the layout).
    virtual void Form_Resize() = 0;
    // Makes the drawing tool of the code current (0 the selection tool).
    virtual void SelectDrawTool(std::int32_t code) = 0;
    // Whether the page panel SSPanelPage is shown.
    virtual bool pagePanelVisible() = 0;
};

// Enables or disables the tools that write the form file (save, save-as, password): off for a
// form opened read-only.
void EnableFileWriteTools(ToolRegistry& tools, bool enabled);

inline const QString kReadFailed = QStringLiteral("ファイルの読み込みに失敗しました。");
inline const QString kConvertFailed = QStringLiteral("ファイルのコンバートに失敗しました。");
inline const QString kConvertQuestion =
    QStringLiteral("このファイルは旧バージョンのフォーマットです。新バージョンのフォーマットにコンバートしてもよろしいですか？");
inline const QString kConvertMarginNotice =
    QStringLiteral("新バージョンに変換すると、印字マージンが変更されます。印字マージンはフォーム情報で調整して下さい。");
inline const QString kOldMarginNotice = QStringLiteral(
    "このファイルは旧バージョンのフォーマットです。新バージョンで保存すると、印字マージンが変更されます。印字マージンはフォーム情報で調整して下さい。");
inline const QString kOpenError = QStringLiteral("ﾌｫｰﾑﾌｧｲﾙ読み込みｴﾗｰ");
inline const QString kCloseError = QStringLiteral("NewFileModeError ");

// Form versions of the file header.
inline constexpr std::int32_t kLastConvertedVersion = 700;
inline constexpr std::int32_t kLastOldMarginVersion = 800;
inline constexpr std::int32_t kPageFormVersion = 801;
inline constexpr std::int32_t kSectionVersion = 901;
// The read result of a section form with more sections than the section view holds.
inline constexpr std::int32_t kTooManySections = -5;

// The text of the notice after a conversion, naming the backup that keeps the old file.
QString ConvertedNotice(const QString& backup);
// The first free backup name of an old file: path + "." + version, then with ".1", ".2", ...
// nullopt when none of the first 1000 is free.
std::optional<QString> FreeBackupName(const QString& path, std::int32_t version);

struct FormFileServices {
    Ports ports;
    Neighbours neighbours;
    ShellOperations* shell = nullptr;
    PageViewControls* views = nullptr;
    StatusDisplay* status = nullptr;
    ToolRegistry* tools = nullptr;
};

class FormFiles {
public:
    FormFiles(DesignerState& state, EngineApi& engine, DocumentPages& pages, const FormFileServices& services)
        : s_(state), engine_(engine), pages_(pages), services_(services) {}
    FormFiles(const FormFiles&) = delete;
    FormFiles& operator=(const FormFiles&) = delete;

    // 0 opened, -1 not opened; failures are reported here.
    std::int32_t OpenFormFile(const QString& path);
    void CloseFormFile();
    // 0 read, -1 the engine refused.
    std::int32_t GetFormFileInfo();

private:
    // The version check and what it asks: the version to read as, or nullopt to stop (-1).
    std::optional<std::int32_t> checkVersion(const QString& path, bool& passwordOwed);
    bool convert(const QString& path, std::int32_t version);
    bool askPassword(const QString& path, std::int32_t version, bool& passwordOwed);
    std::int32_t readAndSetUp(const QString& path, std::int32_t version, bool passwordOwed);
    void closeSteps();
    void readFailed(const QString& path, std::int32_t code);

    void setPointer(PointerShape shape);
    MessageAnswer show(const QString& text, const QString& title, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok);

    DesignerState& s_;
    EngineApi& engine_;
    DocumentPages& pages_;
    FormFileServices services_;
};

}  // namespace rpt::designer
