// Widgets shared by the dialogs that edit paper, margins and labels (the form information dialog
// and the form-creation wizard): length boxes, option groups that may show no choice, the sheet
// pictures and the label preview.
#pragma once

#include <array>

#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QString>
#include <QStringList>

#include "designer/core/dialogs/label_sample.h"

class QKeyEvent;
class QLabel;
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
// The label page's controls by axis (0 across, 1 down) and its unit caption, named alike in both
// dialogs, which lay them out in their own tables: the count's scroll bar and caption, the paper,
// margin and (hidden) print area summary, and the size and gap boxes.
struct LabelPanelWidgets {
    std::array<QScrollBar*, 2> labelNo{};
    std::array<QLabel*, 2> lblLabelNo{}, lblPaperSize{}, lblPrintSize{}, lblMargin{}, lblMargin2{};
    std::array<QLineEdit*, 2> labelSize{}, labelGap{};
    QLabel* lblScaleMode = nullptr;
};
LabelPanelWidgets buildLabelPanelWidgets(QWidget* parent);
// The user's count changes and size and gap edits go to the model's changeLabelNo, editLabelSize and
// editLabelGap through `forward`, which runs the call and shows the model again.
template <typename Model, typename Forward>
void connectLabelPanel(const LabelPanelWidgets& w, QObject* receiver, Model& model, Forward forward) {
    for (int i = 0; i < 2; ++i) {
        const auto a = static_cast<std::size_t>(i);
        QObject::connect(w.labelNo[a], &QScrollBar::valueChanged, receiver,
                         [&model, forward, i](int value) { forward([&] { model.changeLabelNo(i, value); }); });
        QObject::connect(w.labelSize[a], &QLineEdit::textEdited, receiver,
                         [&model, forward, i](const QString& text) { forward([&] { model.editLabelSize(i, text); }); });
        QObject::connect(w.labelGap[a], &QLineEdit::textEdited, receiver,
                         [&model, forward, i](const QString& text) { forward([&] { model.editLabelGap(i, text); }); });
    }
}
// Writes the model's label texts into the widgets without raising the boxes' edit signals.
void showLabelPanel(const LabelPanelWidgets& w, const LabelPanelTexts& texts);
// The label preview painted on a white image of the preview's size.
QImage labelSampleImage(const LabelSampleValues& values);

}  // namespace rpt::designer::ui
