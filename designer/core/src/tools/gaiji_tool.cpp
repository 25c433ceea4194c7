/*
 * Lets the user create or choose a gaiji file, lists its character codes and draws one of them in
 * a preview. The path box and the listed file are held apart: pathText_ follows the box, while
 * listedPath_ and codes_ are replaced together by refreshList. Loading, choosing and a successful
 * creation run refreshList and then drawImage, which needs the fresh codes.
 */
#include "designer/core/tools/gaiji_tool.h"

#include <cmath>

#include "designer/core/common/ports.h"
#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

std::int32_t GaijiPreviewPixels(int twips, std::int32_t twipsPerPixel) {
    if (twipsPerPixel <= 0) return 0;
    // With the default rounding mode, 30 twips at 12 per pixel is 2.5 and gives 2, while 42 is 3.5
    // and gives 4.
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(twips) / twipsPerPixel));  // halves to even
}

// Pads to four upper-case hex digits, so 0x9F becomes "009F".
QString GaijiCodeText(std::uint16_t code) {
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper().right(4);
}

GaijiTool::GaijiTool(DesignerState& state, EngineApi& engine, const GaijiToolPorts& ports)
    : s_(state), engine_(engine), ports_(ports) {}

std::int32_t GaijiTool::previewWidth() const { return GaijiPreviewPixels(kGaijiPreviewWidthTwips, ports_.twipsPerPixelX); }
std::int32_t GaijiTool::previewHeight() const { return GaijiPreviewPixels(kGaijiPreviewHeightTwips, ports_.twipsPerPixelY); }

void GaijiTool::load() {
    pathText_ = s_.GaijiFileName.left(kGaijiPathMaxLength);
    refreshList();
    drawImage(0);
}

// Changes the box text only; the list, the preview and the stored file name stay as they are.
void GaijiTool::setPathText(const QString& text) { pathText_ = text.left(kGaijiPathMaxLength); }

void GaijiTool::create() {
    std::int32_t result = engine_.makeGaijiFile(ports_.dialogDc, pathText_);
    if (result == EngineApi::kNotSent) result = -11;  // a path with no CP932 form names no file the engine can create
    MessageRequest message;
    message.title = kApplicationTitle;
    // Zero means no characters were registered. As with a failure, the stored file name and the
    // list are left alone.
    if (result == 0) {
        message.text = kGaijiNoneRegistered;
        ports_.messages.show(message);
        return;
    }
    if (result < 0) {
        message.text = engineFailureText(QStringLiteral("外字ファイル作成エラー"), result);
        ports_.messages.show(message);
        return;
    }
    message.text = QStringLiteral("外字ファイルを作成しました。外字の登録数は %1 個です。").arg(result);
    ports_.messages.show(message);
    // Stored only after the engine reports at least one character.
    s_.GaijiFileName = pathText_;
    refreshList();
    drawImage(0);
}

void GaijiTool::chooseFile() {
    FileDialogRequest request;
    request.title = kGaijiChooserTitle;
    request.filter = QStringLiteral("すべて|*.*");
    request.initialFolder = s_.g_strSelectedDirectory;
    request.fileName = s_.GaijiFileName;
    const std::optional<QString> chosen = ports_.files.openFile(request);
    if (!chosen) return;
    // The shortened path goes to both the box and the state, so the two agree after a choice.
    pathText_ = chosen->left(kGaijiPathMaxLength);
    s_.GaijiFileName = pathText_;
    refreshList();
    drawImage(0);
}

void GaijiTool::showCode(int line) { drawImage(line); }

void GaijiTool::refreshList() {
    // An empty path leaves the present list and picture in place.
    if (pathText_.isEmpty()) return;
    // A file without glyphs (missing, unreadable or empty) shows none: the previous file's lines
    // would otherwise stay and draw nothing.
    std::optional<std::vector<std::uint16_t>> codes = engine_.gaijiCodes(pathText_);
    if (!codes || codes->empty()) {
        listedPath_.clear();
        codes_.clear();
        codeLines_.clear();
        countText_.clear();
        selectedLine_ = -1;
        ports_.preview.clear();
        ports_.preview.refresh();
        return;
    }
    // Remembered because the box can be edited while this list is still shown; drawing must pair
    // each code with the file it was read from.
    listedPath_ = pathText_;
    codes_ = std::move(*codes);
    codeLines_.clear();
    for (std::uint16_t code : codes_) codeLines_.push_back(GaijiCodeText(code));
    countText_ = QString::number(codes_.size());
    // Matches the drawImage(0) that callers run next.
    selectedLine_ = 0;
}

void GaijiTool::drawImage(int line) {
    // Also covers an empty list and a line of -1; the selection then stays unchanged.
    if (codes_.empty() || line < 0 || line >= static_cast<int>(codes_.size())) return;
    selectedLine_ = line;
    // Drawn from the file the list came from, whatever the box holds now. Failures leave the picture.
    engine_.drawGaiji(ports_.preview.dc(), previewWidth(), previewHeight(), listedPath_,
                      codes_[static_cast<std::size_t>(line)]);
    ports_.preview.refresh();
}

}  // namespace rpt::designer
