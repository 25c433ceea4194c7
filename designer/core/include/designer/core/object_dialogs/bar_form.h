// The barcode dialog (barForm) without its widgets: the kind, fixed or field data, the direction,
// the check digit, the bar and space geometry of the linear kinds and the symbol options of the
// two-dimensional kinds. It edits one selected barcode object: the apply writes the controls into
// the barcode attributes, has the engine measure the symbol, sizes the box from the measurement
// and replaces the object. A widget layer mirrors `controls()` and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>

#include <QString>

#include "designer/core/object_dialogs/barcode_info.h"
#include "designer/core/object_dialogs/object_dialog_context.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;

// Tabs by number: 1 whole, 2 size, 3 QR, 4 Micro QR, 5 PDF417, 6 MicroPDF417.
enum BarFormTab : int { kBarTabWhole = 1, kBarTabSize, kBarTabQr, kBarTabMicroQr, kBarTabPdf, kBarTabMicroPdf };
inline constexpr int kBarTabCount = 6;

// The fixed data's limit in CP932 bytes; the text box holds at most 3000 characters.
inline constexpr std::int32_t kBarcodeDataBytes = 1000, kBarcodeDataChars = 3000;

// The scroll bars, each with its value panel.
enum BarScroll : int {
    kBarLength,
    kBarWidth0, kBarWidth1, kBarWidth2, kBarWidth3,
    kSpaceWidth0, kSpaceWidth1, kSpaceWidth2, kSpaceWidth3,
    kCharGap,
    kQrSize, kMicroQrSize, kPdfHeight, kPdfAspect, kMicroPdfHeight, kMicroPdfAspect,
    kBarScrollCount
};

// The drop-down lists; an index of -1 is no entry chosen.
enum BarList : int {
    kQrVersionList, kQrMaskList, kMicroQrVersionList, kMicroQrMaskList,
    kPdfLevelList, kPdfColumnsList, kPdfRowsList, kMicroPdfSizeList,
    kBarListCount
};

struct BarScrollControl {
    std::int32_t value = 0, min = 0, max = 0, largeChange = 10;
    bool enabled = true;
    QString panel;
    bool operator==(const BarScrollControl&) const = default;
};

struct BarFormControls {
    std::int32_t OptionShubetu = -1;  // 0 variable, 1 fixed, -1 none chosen
    QString TextBarcode;
    bool TextBarcodeEnabled = false;   // and LabelCode
    std::int32_t OptionBar = -1;       // the kind, -1 none chosen
    std::int32_t OptionAngle = -1;     // direction 0..3
    bool CheckDigit = false, CheckDigitEnabled = true;
    std::array<BarScrollControl, kBarScrollCount> scroll{};
    std::array<std::int32_t, kBarListCount> list{};
    std::int32_t OptionQrLevel = -1, OptionMQrLevel = -1;
    QString frameBarLength, frameBarWidth, frameCharGap, frameSpaceWidth;
    std::array<bool, kBarTabCount + 1> tabOn{};  // by tab number 1..6
    int selectedTab = kBarTabWhole;
    QString focus;  // the control a refused apply put the focus on
};

// The entries of the lists, in order.
QStringList BarListEntries(BarList list);
// The text of a scroll bar's value panel.
QString BarScrollPanelText(BarScroll scroll, std::int32_t value);

inline const QString kBarcodeTitle = QStringLiteral("バーコード");
inline const QString kBarcodeErrorMessage = QStringLiteral("バーコードエラー");
inline const QString kBarcodeUpdateFailed = QStringLiteral("バーコード情報の更新に失敗しました。");
inline const QString kBarcodeNoDataMessage = QStringLiteral("出力コードを指定して下さい。");
inline const QString kBarcodeHelpTopic = QStringLiteral("バーコードプロパティの設定.htm");

class BarForm {
public:
    BarForm(DesignerState& state, ObjectDialogContext context);

    // Fills the controls as SetBarFormValues does: the fixed or variable choice, the data, the kind
    // (with its adaptation), the direction, then the stored values over the kind's first ones.
    void load(const BarFormValues& values);

    // The user's actions. A value outside its control's range or list is refused (false).
    void clickShubetu(int index);
    void clickKind(std::int32_t kind);
    void clickAngle(int direction);
    void setCheckDigit(bool on);
    void setFixedCode(const QString& text);
    bool changeScroll(BarScroll scroll, std::int32_t value);
    bool selectList(BarList list, std::int32_t index);
    void clickQrLevel(int level);
    void clickMicroQrLevel(int level);
    bool selectTab(int tab);
    void help();

    // OK and 適用: true when the object was replaced; false when a check, the measurement or the
    // engine stopped the apply (the message is shown, the object keeps its record).
    bool ApplyBarcodeProps();
    bool ok() { return ApplyBarcodeProps(); }

    const BarFormControls& controls() const { return c_; }

private:
    void setScroll(BarScroll scroll, std::int32_t value);
    void setRange(BarScroll scroll, std::int32_t min, std::int32_t max, std::int32_t largeChange);
    void deriveWidths(BarScroll first);
    bool refuse(const QString& text, int tab, const QString& focus);
    void message(const QString& text, MessageIcon icon);
    bool storeKindValues(std::int32_t kind);

    DesignerState& s_;
    ObjectDialogContext x_;
    BarFormControls c_;
};

}  // namespace rpt::designer
