// The align-objects dialog (ObjResizeForm) without widgets: a kind and a coordinate are chosen, and
// 実行 gives the selected objects of that kind one value of that coordinate through the engine, as
// one undo step, then redraws the whole canvas. The dialog stays open for further runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/placement.h"

namespace rpt::designer {

class EngineApi;
class HelpPort;
class MessagesPort;
struct DesignerState;

struct AlignOption {
    const char* caption;  // UTF-8
    std::int32_t code;
};

// OptionObject(0..3): the object kinds that can be aligned.
inline constexpr std::array<AlignOption, 4> kAlignKinds{{
    {"文字列", 19},
    {"ﾃｷｽﾄﾌｨｰﾙﾄﾞ", 20},
    {"直線", 14},
    {"ボックス", 15},
}};
// OptionProperty(0..3): the coordinate codes.
inline constexpr std::array<AlignOption, 4> kAlignProperties{{
    {"横位置", 50},
    {"縦位置", 51},
    {"幅", 52},
    {"高さ", 53},
}};

inline const QString kAlignTitle = QStringLiteral("ｵﾌﾞｼﾞｪｸﾄを揃える");
inline const QString kAlignNoKind = QStringLiteral("オブジェクトの種類を選択して下さい。");
inline const QString kAlignNoProperty = QStringLiteral("プロパティを選択して下さい。");
inline const QString kAlignHelpTopic = QStringLiteral("オブジェクトのサイズや位置を揃え.htm");

// Where the dialog loads: 1440 twips right of and 720 below the main window's top left corner,
// a negative coordinate raised to 0.
WindowRect AlignFormPlacement(const WindowRect& mainWindow, WindowRect dialog);

struct AlignFormServices {
    EngineApi& engine;
    MessagesPort& messages;
    HelpPort* help = nullptr;
    std::function<void()> redrawCanvas;  // RedrawCanvas of the main window
};

class AlignForm {
public:
    AlignForm(DesignerState& state, AlignFormServices services) : s_(state), services_(std::move(services)) {}

    // The option turned on in each group; -1 while none is (as at every opening). An index
    // outside 0..3 turns the group off.
    void chooseKind(int index) { kind_ = validIndex(index); }
    void chooseProperty(int index) { property_ = validIndex(index); }
    int kind() const { return kind_; }
    int property() const { return property_; }

    // 実行: marks the form modified before anything else, asks for a missing kind first, then for a
    // missing coordinate; else aligns and redraws all.
    void CommandOk_Click();
    void CommandHelp_Click();

private:
    static int validIndex(int index) { return index >= 0 && index < 4 ? index : -1; }

    DesignerState& s_;
    AlignFormServices services_;
    int kind_ = -1;
    int property_ = -1;
};

}  // namespace rpt::designer
