/*
 * Carries the settings of an image object between the designer state, a set of form controls and
 * the engine. load fills the controls from the state, and the click and change handlers then work
 * on the controls, keeping dependent ones in step. ApplyImageProps checks the chosen file, writes
 * the settings to the state, sends them to the engine and takes over the new box only if the
 * engine accepts. update runs that and then refreshes the side panel.
 */
#include "designer/core/object_dialogs/image_form.h"

#include <cstdlib>
#include <limits>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"
#include "model/records.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kBackTransparent = 1, kBackOpaque = 2;
constexpr std::int32_t kTwipsPerInch = 1440;

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

// Four items with a TAB between them and none at the end, unlike the grid string. The source is a
// file name for a fixed image and the query text otherwise.
QString ImageInfoString(const QString& fieldName, std::int32_t backMode, std::int32_t dpi, const QString& source) {
    return fieldName + u'\t' + QString::number(backMode) + u'\t' + QString::number(dpi) + u'\t' + source;
}

// Converts pixels to twips as pixels * 1440 / dpi in whole numbers, rounding halves to even. 100
// pixels at 96 dpi give 1500; at 64 dpi, 1 pixel is 22.5 and gives 22, while 3 pixels are 67.5 and
// give 68. The sign of pixels is dropped, and a dpi of 0 or less or a result beyond 32 bits gives
// nullopt.
std::optional<std::int32_t> ImageTwips(std::int32_t pixels, std::int32_t dpi) {
    if (dpi <= 0) return std::nullopt;
    const std::int64_t n = std::llabs(static_cast<std::int64_t>(pixels)) * kTwipsPerInch;
    std::int64_t q = n / dpi;
    const std::int64_t twiceRest = 2 * (n % dpi);
    if (twiceRest > dpi || (twiceRest == dpi && (q & 1) != 0)) ++q;
    if (q > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(q);
}

QString ImageCheckMessage(std::int32_t result, const QString& name) {
    const QString file = QStringLiteral("ファイル ") + name;
    switch (result) {
    case -5: return file + QStringLiteral(" は、未対応のイメージ形式です。");
    // A bitmap whose information header is cut short is no image either.
    case -3: case -4: return file + QStringLiteral(" は、有効なイメージ形式ではありません。");
    default: return file + QStringLiteral(" が読み込めません。");
    }
}

ImageForm::ImageForm(DesignerState& state, ObjectDialogContext context) : s_(state), x_(context) {}

void ImageForm::load() {
    // The reset has to come first: clickDpi does nothing when its index is already selected, so a
    // choice left from an earlier load could keep the label and bar from being refreshed.
    c_ = ImageFormControls{};
    const bool fixed = s_.g_lngBigFixed != 0;
    clickShubetu(fixed ? 1 : 0);
    c_.TextImageFileName = fixed ? s_.g_strImageFile : QString();
    c_.OptionBackMode = s_.BackMode == kBackTransparent ? 0 : 1;
    clickDpi(s_.g_lngImageDpi != 0 ? 1 : 0);
}

void ImageForm::clickShubetu(int index) {
    if (index != 0 && index != 1) return;
    c_.OptionShubetu = index;
    c_.fileEnabled = index == 1;
}

void ImageForm::setFileName(const QString& text) { c_.TextImageFileName = text; }

// Choosing the option already selected is ignored, so a bar position the user has set is not
// overwritten from the state.
void ImageForm::clickDpi(int index) {
    if ((index != 0 && index != 1) || index == c_.OptionDpi) return;
    c_.OptionDpi = index;
    c_.dpiEnabled = index == 1;
    if (index == 0) {
        c_.LabelDpi.clear();
        return;
    }
    // A resolution the bar cannot show (0 for an image fitted to its frame) leaves the bar where it is.
    if (inRange(s_.g_lngImageDpi, kImageDpiMin, kImageDpiMax)) c_.HScrollDpi = s_.g_lngImageDpi;
    refreshDpiLabel();
}

// A value outside the bar's range is refused and leaves both bar and label unchanged.
bool ImageForm::changeDpi(std::int32_t dpi) {
    if (!inRange(dpi, kImageDpiMin, kImageDpiMax)) return false;
    c_.HScrollDpi = dpi;
    refreshDpiLabel();
    return true;
}

void ImageForm::refreshDpiLabel() { c_.LabelDpi = QString::number(c_.HScrollDpi) + QStringLiteral("dpi"); }

void ImageForm::clickBackMode(int index) {
    if (index == 0 || index == 1) c_.OptionBackMode = index;
}

void ImageForm::chooseFile() {
    // The typed name goes into the state at once, so it stays there even if the chooser is
    // cancelled or there is no dialog port. A picked file changes only the text control until the
    // settings are applied.
    s_.g_strImageFile = c_.TextImageFileName;
    if (!x_.ports.fileDialog) return;
    FileDialogRequest request;
    request.title = kImageChooserTitle;
    request.filter = kImageChooserFilter;
    request.defaultExtension = QStringLiteral("bmp");
    const QString typed = TrimBlanks(s_.g_strImageFile);
    request.fileName = s_.g_strImageFile;
    // The typed path's folder, else the folder last picked.
    request.initialFolder = typed.contains(u'/') ? GetDirName(typed) : s_.g_strSelectedDirectory;
    request.askOverwrite = false;
    if (const auto chosen = x_.ports.fileDialog->openFile(request)) c_.TextImageFileName = *chosen;
}

void ImageForm::help() {
    if (x_.ports.help) x_.ports.help->showTopic(kImageHelpTopic);
}

void ImageForm::message(const QString& text, MessageIcon icon) {
    if (x_.ports.messages) x_.ports.messages->show({text, kImageTitle, icon, MessageButtons::Ok});
}

// Returns true only when the engine has accepted the change. A missing name or a failed file check
// returns before any setting in the state is altered.
bool ImageForm::ApplyImageProps() {
    ClearDirtyRect(s_);
    const bool fixed = c_.OptionShubetu == 1;
    const QString name = TrimBlanks(c_.TextImageFileName);
    // Filled only by the file check, so for a variable image both stay 0 and the sizing step below
    // is skipped.
    std::int32_t pixelsX = 0, pixelsY = 0;
    if (fixed) {
        if (name.isEmpty()) {
            message(QStringLiteral("ファイルを指定して下さい。"), MessageIcon::Exclamation);
            return false;
        }
        const std::int32_t checked = x_.engine.checkImageFile(name, pixelsX, pixelsY);
        if (checked < 0) {
            message(ImageCheckMessage(checked, name), MessageIcon::Exclamation);
            return false;
        }
    }
    s_.g_lngModified = 1;
    SidePanelServices* panels = x_.neighbours.panels;
    if (c_.OptionShubetu == 0) {
        MakeBigObjectVariable(s_, x_, model::kBigImage);
    } else if (fixed) {
        s_.g_lngBigFixed = 1;
        s_.g_strImageFile = name;
    }
    s_.BackMode = c_.OptionBackMode == 0 ? kBackTransparent : kBackOpaque;
    s_.g_lngImageDpi = c_.OptionDpi == 0 ? 0 : c_.HScrollDpi;

    auto& box = s_.g_lngSelX;
    // The old box is added here and the new one after the change, so the dirty area covers both
    // where the image was and where it ends up.
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    // Works on a copy, so the selection keeps its old box if the conversion fails or the engine
    // refuses.
    std::array<std::int32_t, 4> sized = box;
    // Only a fixed image with a resolution gets its size from its pixels: 800 by 600 at 96 dpi
    // becomes 12000 by 9000 twips. With the resolution at 0 the frame keeps its size.
    if (s_.g_lngBigFixed == 1 && s_.g_lngImageDpi > 0 && pixelsX != 0 && pixelsY != 0) {
        const auto w = ImageTwips(pixelsX, s_.g_lngImageDpi), h = ImageTwips(pixelsY, s_.g_lngImageDpi);
        if (!w || !h) return false;  // an image too large for a box: nothing is sent
        sized[2] = *w;
        sized[3] = *h;
    }
    const QString source = s_.g_lngBigFixed == 1 ? TrimBlanks(s_.g_strImageFile) : TrimBlanks(s_.g_strQuery);
    const QString info = ImageInfoString(s_.g_strFieldName, s_.BackMode, s_.g_lngImageDpi, source);
    s_.g_lngBigType = model::kBigImage;
    std::int32_t length = 0;
    const std::int32_t r = x_.engine.bigChange2({sized[0], sized[1], sized[2], sized[3]}, s_.g_lngBigFixed,
                                                model::kBigImage, length, s_.g_lngFieldNo, info);
    if (r < 0) {
        ReportRefusedBigChange(s_, x_, kImageUpdateFailed, kImageTitle);
        return false;
    }
    s_.g_lngTextLength = length;
    box = sized;
    if (s_.g_lngBigFixed == 0 && panels) panels->StoreLastFieldName(model::kBigImage);
    AddDirtyRect(s_, box[0], box[1], box[2], box[3]);
    RefreshAfterBigChange(s_, x_);
    return true;
}

// The panel is refreshed whether or not the settings were accepted.
void ImageForm::update() {
    ApplyImageProps();
    if (x_.neighbours.panels) x_.neighbours.panels->g_subSetParamWindow();
}

}  // namespace rpt::designer
