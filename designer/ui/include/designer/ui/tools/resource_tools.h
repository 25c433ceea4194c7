// The gaiji file tool (frmGaiji) and the font-metrics file tool (fontForm) on Qt widgets, and
// their opener, which registers both by name.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QImage>

#include "designer/core/common/placement.h"
#include "designer/core/dialogs/folder_picker.h"
#include "designer/core/shell/menu_commands.h"  // the tools' dialog names
#include "designer/core/tools/gaiji_tool.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace rpt::designer {
class CursorPort;
class DialogRegistry;
class EventPumpPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

// The preview picture box: a white image with a device context the engine draws into.
class GaijiPreview final : public QWidget, public GaijiPreviewPort {
    Q_OBJECT
public:
    GaijiPreview(int width, int height, QWidget* parent);
    ~GaijiPreview() override;
    std::int32_t dc() override { return dc_; }
    void clear() override;
    void refresh() override;
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::int32_t dc_ = 0;
};

// frmGaiji: "外字ファイルの作成".
class GaijiForm final : public QDialog {
    Q_OBJECT
public:
    GaijiForm(DesignerState& state, EngineApi& engine, MessagesPort& messages, FileDialogPort& files,
              const ScreenMetrics& screen, QWidget* owner);
    ~GaijiForm() override;

    const GaijiTool& model() const { return *tool_; }
    QLineEdit* pathBox() const { return path_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* closeButton() const { return close_; }
    QListWidget* codeList() const { return codes_; }
    QLabel* countLabel() const { return count_; }
    GaijiPreview* preview() const { return preview_; }

private:
    void mirror();

    QImage surface_;  // the dialog's own drawing surface, the model of the engine's renderer
    std::int32_t surfaceDc_ = 0;
    GaijiPreview* preview_ = nullptr;
    std::unique_ptr<GaijiTool> tool_;
    QLineEdit* path_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* close_ = nullptr;
    QListWidget* codes_ = nullptr;
    QLabel* count_ = nullptr;
    bool mirroring_ = false;
};

struct FontFormServices {
    MessagesPort& messages;
    EventPumpPort& events;
    CursorPort* cursor = nullptr;
    // The entries of the property panel's font list, cmbPropList(0), in its order.
    std::function<QStringList()> fontNames;
};

// fontForm: "フォント情報ファイルの作成". OK writes the selected fonts' files and leaves it open.
class FontForm final : public QDialog {
    Q_OBJECT
public:
    FontForm(DesignerState& state, EngineApi& engine, const FontFormServices& services, QWidget* owner);

    QLabel* folderLabel() const { return folderLabel_; }
    QTreeView* folderTree() const { return tree_; }
    QListWidget* fontList() const { return fonts_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Opens a folder as a double click in the tree does; false (with the warning) when it cannot be read.
    bool openFolder(const QString& path);
    // OK: the selected fonts in list order, written into the shown folder.
    void writeSelected();

private:
    EngineApi& engine_;
    FontFormServices services_;
    FolderPicker picker_;
    QLabel* folderLabel_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QListWidget* fonts_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

struct DialogOpenerParts;

// Registers "frmGaiji" and "fontForm": each opener shows its tool modally over the owner, built
// afresh. Without message, file dialog and event ports neither is registered.
void registerResourceTools(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
