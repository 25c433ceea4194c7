// The File commands of the main window: a new form, opening a form file or a recent one, saving
// under the current name or a new one. Reading goes through FormFiles, writing through the engine.
#pragma once

#include <cstdint>

#include <QString>

#include "designer/core/document/form_files.h"

namespace rpt::designer {

class FieldNames;

inline const QString kFormFileFilter = QStringLiteral("ﾌｫｰﾑ(*.tfm)|*.tfm|すべて|*.*");
inline const QString kFormFileExtension = QStringLiteral("tfm");
inline const QString kOpenDialogTitle = QStringLiteral("フォームファイルを開く");
inline const QString kSaveDialogTitle = QStringLiteral("フォームファイルの新規保存");
inline const QString kSaveChangesQuestion = QStringLiteral("変更分を保存しますか。");
inline const QString kWriteFailed = QStringLiteral("ファイルへの書き込みに失敗しました。");
inline const QString kWriteError = QStringLiteral("ファイル書き込みエラー");
inline const QString kFirstSectionName = QStringLiteral("ｾｸｼｮﾝ1");
// The engine's write result that asks for the document to be read back, and that of a target it
// could not replace.
inline constexpr std::int32_t kWriteReadBack = 4;
inline constexpr std::int32_t kWriteTargetNotReplaced = -14;

QString OverwriteQuestion(const QString& path);
QString ReadOnlyTargetText(const QString& path);
QString WriteToFailedText(const QString& path, std::int32_t code);

class FileCommands {
public:
    FileCommands(DesignerState& state, EngineApi& engine, DocumentPages& pages, FieldNames& fields, FormFiles& files,
                 const FormFileServices& services)
        : s_(state), engine_(engine), pages_(pages), fields_(fields), files_(files), services_(services) {}

    // The command of a File tool: ID_New, ID_Open, ID_Save (Save As for a read-only form),
    // ID_File4, ID_LastFile1 .. ID_LastFile6; other ids do nothing.
    void m_subCmdFileCommand(const QString& id);

    void m_subCmdFileNew();
    void m_subCmdFileOpen();
    // True when the form was written.
    bool m_subCmdFileSave();
    bool m_subCmdFileSaveAs();
    void m_subCmdFileLastFile(std::int16_t n);
    // The unsaved-changes question before another form replaces the open one (nothing is asked of
    // an unmodified or read-only form): false when the caller must stop.
    bool askToSaveChanges();

private:
    // The unsaved-changes question: false when the command must stop (Cancel, or a save that
    // failed or was cancelled).
    bool saveChangesFirst(bool ask);
    // The write sequence on the path; `version` above 0 is set in the engine before the write.
    std::int32_t write(const QString& path, std::int32_t version);
    void afterWrite();
    FileDialogRequest dialogRequest(const QString& title, const QString& defaultExtension, bool askOverwrite) const;
    void statusPanels();
    void setPointer(PointerShape shape);
    MessageAnswer show(const QString& text, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);

    DesignerState& s_;
    EngineApi& engine_;
    DocumentPages& pages_;
    FieldNames& fields_;
    FormFiles& files_;
    FormFileServices services_;
};

}  // namespace rpt::designer
