// The three choice lists of the property panel that the text attributes use: the engine's fonts
// (list index = FontNo), the sizes "1" to "200" points and the width ratios "25" to "400" percent.
#pragma once

#include <cstdint>
#include <initializer_list>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class ListControl;
class MessagesPort;

inline const QString kDefaultFontFace = QStringLiteral("ＭＳ ゴシック");
inline const QString kFontListFailed = QStringLiteral("フォントの取得に失敗しました。");
inline const QString kFontNamesFailed = QStringLiteral("フォントの取得に失敗しました。2");

// cmbPropList(0), (1) and (2) of the property panel.
struct FontChoiceLists {
    ListControl* fontName = nullptr;
    ListControl* fontSize = nullptr;
    ListControl* widthRatio = nullptr;
};

// Has the engine enumerate its fonts and fills the three lists, selecting FontNo (the first
// "ＭＳ ゴシック" while FontNo is 0; the first font for a number beyond the list, which keeps the
// number), FontSize / 10 points and YokoBai percent. When the engine lists no font, or cannot hand
// the names over, the critical message says so and no list changes. A listing shorter than the
// count the engine reported ends the font list early. The lists are filled with g_intToolSuppress
// held, so their handlers take none of it for the user's choice.
void SetFontList(DesignerState& s, EngineApi& engine, MessagesPort& messages, const FontChoiceLists& lists);

// The fonts a form or parts file named that the system lacks: the engine appended `count` entries
// to its table, and their faces, each as "*" and the face, go to the end of every list given (the
// panel's font list and the text dialog's ComboScreenFont; a null list is skipped), so that list
// indexes stay font numbers. When the engine cannot hand the faces over no list changes.
void AddFileFonts(EngineApi& engine, std::int32_t count, std::initializer_list<ListControl*> lists);

}  // namespace rpt::designer
