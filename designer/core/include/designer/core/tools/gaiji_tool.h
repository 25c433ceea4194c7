// The gaiji file tool without its widgets: the path box, the code list with its count and the
// preview, written and filled through the engine. The widget mirrors what this model holds.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class FileDialogPort;
class MessagesPort;

inline const QString kGaijiToolCaption = QStringLiteral("外字ファイルの作成");
inline const QString kGaijiChooserTitle = QStringLiteral("外字ファイルの選択");
inline const QString kGaijiNoneRegistered = QStringLiteral("外字が登録されていません。");
inline constexpr int kGaijiPathMaxLength = 256;
// The preview box, in twips.
inline constexpr int kGaijiPreviewWidthTwips = 1875, kGaijiPreviewHeightTwips = 1815;

// The preview picture: a white surface the engine draws into through a device context.
class GaijiPreviewPort {
public:
    virtual ~GaijiPreviewPort() = default;
    virtual std::int32_t dc() = 0;
    // Paints the whole picture white.
    virtual void clear() = 0;
    // Shows what was drawn.
    virtual void refresh() = 0;
};

struct GaijiToolPorts {
    MessagesPort& messages;
    FileDialogPort& files;
    GaijiPreviewPort& preview;
    // The dialog's own device context, which the engine renders the characters compatibly with.
    std::int32_t dialogDc = 0;
    // Screen twips per pixel, across and down.
    std::int32_t twipsPerPixelX = 15, twipsPerPixelY = 15;
};

class GaijiTool {
public:
    GaijiTool(DesignerState& state, EngineApi& engine, const GaijiToolPorts& ports);

    // Load: the path box takes GaijiFileName; the list, count and preview follow that file.
    void load();
    // The user's typing: changes the box only, not the list or the setting.
    void setPathText(const QString& text);
    // 外字ファイルの作成: writes the file the box names and reports the result.
    void create();
    // …: chooses a file with the file dialog; the box, the setting and the list follow the choice.
    void chooseFile();
    // A click on list line i: previews that code.
    void showCode(int line);

    const QString& pathText() const { return pathText_; }
    const QStringList& codeLines() const { return codeLines_; }
    const QString& countText() const { return countText_; }
    int selectedLine() const { return selectedLine_; }
    // The preview's size in screen pixels.
    std::int32_t previewWidth() const;
    std::int32_t previewHeight() const;

private:
    void refreshList();
    void drawImage(int line);

    DesignerState& s_;
    EngineApi& engine_;
    GaijiToolPorts ports_;
    QString pathText_;
    // The file the list shows, and its codes (GaijiCodes); empty when it shows none.
    QString listedPath_;
    std::vector<std::uint16_t> codes_;
    QStringList codeLines_;
    QString countText_;
    int selectedLine_ = -1;
};

// A length of the preview in screen pixels: twips over twips per pixel, halves to even.
std::int32_t GaijiPreviewPixels(int twips, std::int32_t twipsPerPixel);

// A code as the list shows it: four upper-case hexadecimal digits.
QString GaijiCodeText(std::uint16_t code);

}  // namespace rpt::designer
