// The image dialog (ImageForm) without its widgets, and the image info string. The dialog decides
// whether an image object shows one fixed file or the image its field supplies at print time, how it
// is sized in its frame and whether it is drawn transparently; the apply checks a fixed file
// through the engine, sizes the box from the image's pixels at a chosen resolution and replaces the
// object with its rebuilt string.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "designer/core/object_dialogs/bar_form.h"

namespace rpt::designer {

struct DesignerState;

// The four items of an image object's string, joined by TABs with none after the last: the field
// name, the back mode (1 transparent, 2 opaque), the resolution (0 fitted to the frame, else dots
// per inch) and the fixed file's path or the variable image's query.
QString ImageInfoString(const QString& fieldName, std::int32_t backMode, std::int32_t dpi, const QString& source);

// An image of `pixels` at `dpi` in twips: pixels x 1440 / dpi, halves to even, taken in 64 bits;
// a negative count (a bitmap stored top-down) counts by its size. nullopt when the result does not
// fit 32 bits or dpi is not positive.
std::optional<std::int32_t> ImageTwips(std::int32_t pixels, std::int32_t dpi);

inline constexpr std::int32_t kImageDpiMin = 10, kImageDpiMax = 1200, kImageDpiOpening = 300;
inline constexpr std::int32_t kImageFileNameLimit = 256;  // characters, and CP932 bytes
inline const QString kImageTitle = QStringLiteral("イメージ");
inline const QString kImageUpdateFailed = QStringLiteral("イメージ情報の更新に失敗しました。");
inline const QString kImageHelpTopic = QStringLiteral("イメージプロパティの設定.htm");
inline const QString kImageChooserTitle = QStringLiteral("イメージファイルの選択");
inline const QString kImageChooserFilter = QStringLiteral(
    "BMP - Windowsﾋﾞｯﾄﾏｯﾌﾟ|*.bmp|DIB - Windows DIB|*.dib|JPEG|*.jpg;*.jpeg|PNG - ﾎﾟｰﾀﾌﾞﾙﾈｯﾄﾜｰｸｸﾞﾗﾌｨｯｸｽ|*.png|"
    "TIF - Tagged Image File Format|*.tif;*.tiff|すべて|*.*");

// The message for a refused file check, by the check's result.
QString ImageCheckMessage(std::int32_t result, const QString& name);

struct ImageFormControls {
    std::int32_t OptionShubetu = -1;  // 0 variable, 1 fixed
    QString TextImageFileName;
    bool fileEnabled = false;         // TextImageFileName, CommandFileName and LabelFileName
    std::int32_t OptionDpi = -1;      // 0 fitted to the frame, 1 by resolution
    std::int32_t HScrollDpi = kImageDpiOpening;
    bool dpiEnabled = false;          // HScrollDpi and LabelDpi
    QString LabelDpi;
    std::int32_t OptionBackMode = -1;  // 0 transparent, 1 opaque
};

class ImageForm {
public:
    ImageForm(DesignerState& state, ObjectDialogContext context);

    // Fills the controls from the current image's globals.
    void load();

    // The user's actions.
    void clickShubetu(int index);
    void setFileName(const QString& text);
    void clickDpi(int index);
    bool changeDpi(std::int32_t dpi);
    void clickBackMode(int index);
    // The file chooser: the box takes the chosen file's path and keeps its text when none is chosen.
    void chooseFile();
    void help();

    // OK: true when the object was replaced (the dialog then closes); false when a check refused
    // the input or the engine refused the change.
    bool ApplyImageProps();
    // 適用: applies, then rebuilds the property panel whatever the result.
    void update();

    const ImageFormControls& controls() const { return c_; }

private:
    void refreshDpiLabel();
    void message(const QString& text, MessageIcon icon);

    DesignerState& s_;
    ObjectDialogContext x_;
    ImageFormControls c_;
};

}  // namespace rpt::designer
