// Widgets shared by the dialogs that edit paper, margins and labels (the form information dialog
// and the form-creation wizard): length boxes, option groups that may show no choice, the sheet
// pictures and the label preview.
#pragma once

#include <array>

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "designer/core/label_sample.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

namespace rpt::designer::ui {

// The preview's surface: 3540 x 3510 twips at 15 twips a pixel.
inline constexpr int kLabelSampleWidth = 236, kLabelSampleHeight = 234;
// Paper, margin and label boxes hold 6 characters; the numeric key filter counts up to 10.
inline constexpr int kPaperBoxChars = 6, kPaperKeyLimit = 10;

// The captions of the paper options 3 to 11.
const QStringList& paperOptionCaptions();
// Writes a box's text without raising its edit signals.
void setBoxText(QLineEdit* box, const QString& text);
// A right-aligned length box of 6 characters.
QLineEdit* lengthBox(QWidget* parent, const QString& name);
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text = {});
// Chooses one option of a group from code: the group's exclusivity is lifted so that "none" can be shown.
void checkOnly(QRadioButton* option, bool on);
// A sheet drawn upright or lying, for the margin frame.
QPixmap sheetPicture(bool lying);
// The margin frame "余白" (SSFrame1): the left, top, right and bottom boxes (TextMargin0..3) around
// the upright and lying sheet pictures (imgPaper1, imgPaper2), which lie in one place.
struct MarginFrame {
    QWidget* frame = nullptr;
    std::array<QLineEdit*, 4> margins{};
    std::array<QLabel*, 2> pictures{};
};
MarginFrame buildMarginFrame(QWidget* parent);

// The sheet-name box's typed keys: a paste goes in without the characters a name cannot hold, cut
// within 32 bytes; a refused character is dropped. True when the key was dealt with here.
bool takeLabelNameKey(QLineEdit* nameBox, QKeyEvent* key);
// A length box selects its whole text on focus and on double-click; true when the event is used up.
bool selectAllOnEntry(QLineEdit* box, QEvent* event);
// The length boxes of a paper page and its sheet-name box.
struct PaperBoxes {
    std::array<QLineEdit*, 2> paperSize{};
    std::array<QLineEdit*, 4> margins{};
    std::array<QLineEdit*, 2> printArea{};
    std::array<QLineEdit*, 2> labelSize{}, labelGap{};
    QLineEdit* labelName = nullptr;
};
// Gives the boxes their typed-key filters: numeric keys, Enter moving along paper size and margins to
// `afterMargins` and along label size and gaps to `afterLabels`, "-" refused in the label lengths.
// Every box, the sheet-name box too, reports its events to `filter`.
void gatePaperBoxes(const PaperBoxes& boxes, QWidget* afterMargins, QWidget* afterLabels, QObject* filter);
// A length box's events on a paper page: the whole text is selected on entry (true: the event is
// used up), and a label size or gap box that loses focus calls `leave(gap, axis)`.
template <typename Leave>
bool takeLengthBoxEvent(const PaperBoxes& boxes, QLineEdit* box, QEvent* event, Leave&& leave) {
    if (selectAllOnEntry(box, event)) return true;
    if (event->type() != QEvent::FocusOut) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (box == boxes.labelSize[i]) leave(false, static_cast<int>(i));
        if (box == boxes.labelGap[i]) leave(true, static_cast<int>(i));
    }
    return false;
}
// The label preview painted on a white image of the preview's size.
QImage labelSampleImage(const LabelSampleValues& values);

}  // namespace rpt::designer::ui
