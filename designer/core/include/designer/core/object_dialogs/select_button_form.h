// The select-button dialog (checkBox) without its widgets: the shape, size, frame line width, place
// in the field's frame and the radio-button maximum of a select button. It shows the current
// select-button attributes, and its apply stores the choices back and creates the new field or
// changes the selected one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>
#include <QStringList>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class SidePanelServices;
class MessagesPort;
class HelpPort;

inline const QString kSelectButtonCaption = QStringLiteral("ｾﾚｸﾄﾎﾞﾀﾝ");
inline const QString kSelectButtonMessageTitle = QStringLiteral("セレクトボタン");
inline const QString kChooseShapeMessage = QStringLiteral("形状を選択して下さい。");
inline const QString kChooseSizeMessage = QStringLiteral("サイズを選択して下さい。");
inline const QString kChooseLineWidthMessage = QStringLiteral("線の幅を選択して下さい。");
inline const QString kChooseHPosMessage = QStringLiteral("横位置を選択して下さい。");
inline const QString kChooseVPosMessage = QStringLiteral("縦位置を選択して下さい。");
inline const QString kSelectButtonHelpTopic = QStringLiteral("セレクトボタンフィールド.htm");
inline const QStringList kSelectButtonLineWidths{"0.2mm", "0.4mm", "0.6mm", "0.8mm", "1.0mm"};
inline const QStringList kSelectButtonSizes{"3.5mm", "4.0mm", "4.5mm", "5.0mm", "6.0mm"};

// Codes are the stored value less this base (style: less 10, numbered from option 1).
inline constexpr std::int32_t kSelectCodeBase = 11;
inline constexpr int kSelectStyleCount = 9, kSelectSizeCount = 5, kSelectLineWidthCount = 5, kSelectPlaceCount = 3;
inline constexpr std::int32_t kMaxSelectLimit = 99;

struct SelectButtonControls {
    int style = 0;       // optStyle 1..9 on, 0 none
    int size = -1;       // optSize 0..4, -1 none
    int lineWidth = -1;  // cmbLwidth index, -1 none
    bool lineWidthEnabled = false;  // cmbLwidth and lblLwidth
    int hpos = -1, vpos = -1;       // optHptr, optVptr 0..2, -1 none
    bool optionType = false;        // chkOptionType
    bool spinEnabled = false;       // spinSelMax
    // "_1" fields show Label1, spinSelMax and lblSelMax; the others show Label2 instead.
    bool maximumShown = false;
    bool lblSelMaxShown = false;
    QString lblSelMax;              // the number, or empty
    std::int32_t maxSelect = 0;     // the spin's value, stored only by an apply
};

struct SelectButtonServices {
    EngineApi& engine;
    SidePanelServices& panels;  // RefreshFieldList
    MessagesPort& messages;
    HelpPort& help;
    std::function<void()> redrawDirtyRect;
    std::function<QString(std::int32_t)> makeNewFieldName;
    std::function<void(const QString&)> addFieldNameItem;
};

class SelectButtonForm {
public:
    SelectButtonForm(DesignerState& state, SelectButtonServices services);

    void load();

    void clickStyle(int option);  // 1..9
    void clickSize(int option);
    void chooseLineWidth(int index);
    void clickHPos(int option);
    void clickVPos(int option);
    void clickOptionType(bool on);
    void spinDown();
    void spinUp();

    // ApplySelectButton: false after a message, with nothing stored.
    bool ApplySelectButton();
    bool ok() { return ApplySelectButton(); }
    void update() { ApplySelectButton(); }
    void help();

    const SelectButtonControls& controls() const { return c_; }
    bool fieldExists() const { return exists_; }

private:
    bool refuse(const QString& message);
    void showMaximum();

    DesignerState& s_;
    SelectButtonServices services_;
    SelectButtonControls c_;
    bool exists_ = true;
};

}  // namespace rpt::designer
