// The text and data-field dialog (textForm) without its widgets: every control of its eight tabs
// as the widget shows it. The filler copies the current text attributes into these controls, the
// control handlers change them, and the apply reads them back. A widget layer mirrors the model and
// forwards the user's actions; nothing here draws.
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
class ColorDialogPort;

inline const QString kTextFormCaption = QStringLiteral("文字プロパティ");

// Tabs of tabText, numbered from 1.
enum TextFormTab : int {
    kTextTabLayout = 1,   // 全体
    kTextTabFont = 2,     // ﾌｫﾝﾄ
    kTextTabText = 3,     // 文字 (text objects)
    kTextTabFormat = 4,   // 編集子 (data fields)
    kTextTab3D = 5,       // 3D
    kTextTabOutline = 6,  // 輪郭線
    kTextTabTransform = 7,  // 変形
    kTextTabQuery = 8,    // ｸｴﾘｰ/計算式
};
inline constexpr int kTextTabCount = 8;

// The transform kinds of the 変形 list, numbered from 1; kinds 19..22 have no amount.
inline constexpr std::int32_t kTransformKindCount = 26;

// One control as its widget shows it. Scroll bars use value with min, max and the two steps; an
// option group holds in value the index of the option that is on (-1 none) with min 0 and max the
// last index; check boxes use checked; text boxes and labels use text; lists hold their items and
// the selected index in value (-1 none); the colour panel holds its RGB back colour in value.
struct TextFormControl {
    std::int32_t value = 0;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    QString text;
    std::int32_t min = 0, max = 0;
    std::int32_t smallStep = 1, largeStep = 1;
    // Set by the user's actions since the dialog was filled. An apply writes the stored attribute back
    // for a control the user left alone, so a stored value the control cannot show survives it.
    bool touched = false;
};

// A scroll bar of the given range and steps.
inline TextFormControl TextFormBar(std::int32_t min, std::int32_t max, std::int32_t largeStep, std::int32_t smallStep = 1) {
    TextFormControl c;
    c.value = min;
    c.min = min;
    c.max = max;
    c.smallStep = smallStep;
    c.largeStep = largeStep;
    return c;
}

// An option group of count options, none on.
inline TextFormControl TextFormOptions(std::int32_t count) {
    TextFormControl c;
    c.value = -1;
    c.max = count - 1;
    return c;
}

// Whether a value lies in a bar's range or names one of a group's options.
inline bool TextFormCanShow(const TextFormControl& c, std::int32_t value) { return value >= c.min && value <= c.max; }

struct TextFormTabState {
    bool visible = true;
    bool enabled = true;
};

// The controls of textForm under their form names, tab by tab.
struct TextFormControls {
    // 全体
    TextFormControl OptionPlace = TextFormOptions(4);      // 左寄せ, 右寄せ, 中央揃え, 均等割付
    TextFormControl OptionTextAngle = TextFormOptions(4);  // 横書き, 縦書き, 横書き 逆, 縦書き 逆
    TextFormControl OptionLineFeed = TextFormOptions(3);   // 順改行, 逆改行, 改行なし
    TextFormControl optAlnV = TextFormOptions(3);          // 上詰め, 中央揃え, 下詰め (with 改行なし)
    TextFormControl CheckKinsoku, CheckWordlap;
    TextFormControl HScrollCharpitch = TextFormBar(-100, 100, 5), LabelCharpitch;
    TextFormControl HScrollLinepitch = TextFormBar(-100, 100, 5), LabelLinePitch;
    TextFormControl HScrollIndent = TextFormBar(-100, 100, 5), LabelIndent;
    TextFormControl HScrollDansuu = TextFormBar(1, 5, 1), LabelDansuu;
    TextFormControl HScrollDanPitch = TextFormBar(0, 100, 5), LabelDanpitch;
    TextFormControl HScrollFieldX = TextFormBar(-50, 50, 10), LabelFieldX;  // tenths of a millimetre
    TextFormControl HScrollFieldY = TextFormBar(-50, 50, 10), LabelFieldY;
    // Captions and frames that only follow the enabling rules.
    TextFormControl Label2;
    std::array<TextFormControl, 5> Label3;
    std::array<TextFormControl, 2> Label7;
    TextFormControl Frame3, Frame5, Frame10, Frame7;  // place, line feed, direction, fine offsets

    // ﾌｫﾝﾄ
    TextFormControl ComboScreenFont = TextFormOptions(0);  // value: the selected index of the items, -1 none
    QStringList ComboScreenFontItems;                      // the property panel's font list, in its order
    TextFormControl HScrollFontsize = TextFormBar(1, 200, 5), LabelFontsize;  // whole points
    TextFormControl HScrollYokobai = TextFormBar(25, 400, 5), LabelYokobai;   // percent
    TextFormControl HScrollFontangle = TextFormBar(0, 270, 90, 90), LabelFontangle;
    TextFormControl CheckBold, CheckItalic;
    TextFormControl OptionUnderline = TextFormOptions(8);   // なし, 破線, 点線, 一点鎖線, 二点鎖線, 一重線, 二重線, 太線
    TextFormControl OptionDeleteline = TextFormOptions(8);
    TextFormControl HScrollLineDistance = TextFormBar(0, 100, 10), LabelLineDistance;
    TextFormControl Frame4, Frame6;  // underline, strike-out

    // 文字: item 0 is shown with line feed, item 1 without (改行なし).
    std::array<TextFormControl, 2> txtStaticText;
    TextFormControl chkUnicode;
    TextFormControl lblTextCols;

    // 編集子
    TextFormControl txtFormat;

    // 3D
    TextFormControl fraStyle;
    TextFormControl optStyle = TextFormOptions(3);
    std::array<TextFormControl, 2> lblFrame;
    TextFormControl scrFrameSize = TextFormBar(0, 100, 10), LabelFrameSize;  // item 0 of each
    TextFormControl scrDegree = TextFormBar(0, 50, 5), LabelFrameDegree;

    // 輪郭線
    TextFormControl CheckOutline;
    TextFormControl frmOutlineType, frmOutlineWidth, fraLineCap, fraLineJoin, frmLineColor;
    TextFormControl OptionLineStyle = TextFormOptions(6);  // 実線, 破線, 点線, 一点鎖線, 二点鎖線, なし
    TextFormControl HScrollLwidth = TextFormBar(0, 1000, 5), LabelLwidth;  // hundredths of a millimetre
    TextFormControl optLineCap = TextFormOptions(3), optLineJoin = TextFormOptions(3);
    TextFormControl pnlLineColor, btnLineColor;  // pnlLineColor.value: RGB

    // 変形: ListView1.value is the selected kind 1..26 (0 none), pictTex.value the picture shown.
    TextFormControl chkTrans;
    TextFormControl ListView1 = TextFormBar(0, kTransformKindCount, 1), pictTex;
    TextFormControl lblTrans, lblTransValue;
    TextFormControl scrTransValue = TextFormBar(1, 100, 5);

    // ｸｴﾘｰ/計算式
    TextFormControl lblQuery, txtQuery, txtCalc;
    TextFormControl CheckKeyRegist;  // never visible

    // tabText, indexed by tab number (entry 0 unused), and the selected tab (0 none).
    std::array<TextFormTabState, kTextTabCount + 1> tabText{};
    int selectedTab = kTextTabLayout;

    // The dialog's members: False only while a new data field waits to be created (edit state 201);
    // the transform kind chosen in the list; the 編集子 tab's rebuild switch.
    bool m_blnObjectExists = true;
    std::int16_t m_intTransKind = 0;
    bool m_blnBuildFormat = true;
};

// The apply's messages, shown with this caption.
inline const QString kTextPropsCaption = QStringLiteral("文字属性");
inline const QString kEnterTextMessage = QStringLiteral("文字を入力して下さい。");
inline const QString kEnterFormatMessage = QStringLiteral("編集子を入力して下さい。");
inline const QString kTextApplyFailed = QStringLiteral("文字情報の初期設定に失敗しました。");

// The query and calculation boxes: characters they hold, and the CP932 bytes at which typed keys
// are refused.
inline constexpr int kTextFormBoxChars = 1024;
inline constexpr std::int32_t kQueryKeyBytes = 32767, kCalcKeyBytes = 256;

// Label texts of the bars: "12ﾎﾟｲﾝﾄ", "-4.8ﾐﾘ" (tenths of a millimetre, "#0.0"), the underline
// distance (v - 50) / 10 in millimetres, the outline width in hundredths ("0.00"), "150%", "90ﾟ", "3段".
QString TextFormPointText(std::int32_t points);
QString TextFormTenthsText(std::int32_t tenths);
QString TextFormLineDistanceText(std::int32_t value);
QString TextFormOutlineWidthText(std::int32_t hundredths);
QString TextFormPercentText(std::int32_t percent);
QString TextFormAngleText(std::int32_t degrees);
QString TextFormColumnsText(std::int32_t columns);
// The rotation bar snaps to 0, 90, 180 or 270: at most 44, 134, 224, else 270.
std::int32_t SnapFontAngle(std::int32_t value);
// The help topic of a tab (0: none selected).
QString TextFormHelpTopic(int tab);

// What the dialog calls of the rest of the designer. A missing function skips its step.
struct TextFormServices {
    EngineApi& engine;
    SidePanelServices& panels;  // ShowDefaultProperties, g_subSetParamWindow, RefreshFieldList
    MessagesPort& messages;
    HelpPort& help;
    ColorDialogPort* colorDialog = nullptr;
    // The canvas redraw within the dirty rectangle.
    std::function<void()> redrawDirtyRect;
    // The property panel's font list and its selected index.
    std::function<QStringList()> fontNames;
    std::function<std::int32_t()> fontIndex;
    // Copies the current text attributes into the controls (SetTextFormValues).
    std::function<void(TextFormControls&)> fillControls;
    // A new field's default name (MakeNewFieldName) and its entry in the field-name list.
    std::function<QString(std::int32_t)> makeNewFieldName;
    std::function<void(const QString&)> addFieldNameItem;
    // Reads the selected object back into the current attributes after the engine refused a change.
    std::function<void()> rereadSelection;
};

// The bars with their labels and label texts, for the handlers and the widget.
struct TextFormBarSpec {
    TextFormControl TextFormControls::*bar;
    TextFormControl TextFormControls::*label;  // null: the bar has no label of its own
    QString (*labelText)(std::int32_t);
};
const std::array<TextFormBarSpec, 15>& TextFormBars();

class TextForm {
public:
    TextForm(DesignerState& state, TextFormServices services);

    // The Load event. True at the first load of the run: the dialog centres itself over the main window.
    bool load();
    // The activation: the transform and print-mode enabling, the tabs by object kind, the text or format.
    void activate();

    // The user's actions; they change no attribute until an apply.
    void changeBar(TextFormControl TextFormControls::*bar, std::int32_t value);
    void chooseOption(TextFormControl TextFormControls::*group, std::int32_t index);
    void setCheck(TextFormControl TextFormControls::*box, bool on);
    void chooseFont(std::int32_t index);
    void chooseTransform(std::int32_t kind);
    void editText(int box, const QString& text);  // txtStaticText(box)
    // A key about to be typed into txtStaticText(box): the counter shows the bytes with it appended.
    void keyInText(int box, QChar key);
    void editFormat(const QString& format);
    void editQuery(const QString& text);
    void editCalc(const QString& text);
    // Whether the query or calculation box may take a typed key (Backspace always), or hold the
    // text a paste or an edit would leave.
    bool acceptsKey(TextFormControl TextFormControls::*box, QChar key) const;
    bool acceptsText(TextFormControl TextFormControls::*box, const QString& resulting) const;
    // The outline colour button: the colour dialog from the panel's colour.
    void chooseLineColor();
    // False for a tab that is hidden or disabled.
    bool selectTab(int tab);

    // ApplyTextProps: true when applied or nothing needed applying.
    bool ApplyTextProps();
    // OK: true when the dialog closes. 適用 keeps it open.
    bool ok();
    void update();
    void help();

    const TextFormControls& controls() const { return c_; }
    TextFormControls& controls() { return c_; }

private:
    struct Values;
    Values currentValues() const;
    Values newValues() const;
    bool isDataField() const;
    bool sendToEngine(const Values& v, bool textChanged);
    bool failed();
    void setOutlineEnabling();
    void setTransValueEnabling(std::int32_t kind);
    void setTextExtItems(bool transformOn);
    void setLabel(TextFormControl TextFormControls::*bar);
    void showTextLength(const QString& text);

    DesignerState& s_;
    TextFormServices services_;
    TextFormControls c_;
    std::array<std::uint32_t, 16> customColors_{};
};

}  // namespace rpt::designer
