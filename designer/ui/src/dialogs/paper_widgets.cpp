/*
 * Supplies building blocks for dialogs that set paper size, margins and label sheets: captions,
 * named boxes, small drawings, key filters and the refresh of a label panel. The build functions
 * return plain structs of pointers, while the Qt parent owns the widgets. A dialog builds its
 * widgets first, hands them to gatePaperBoxes to set up typing and Enter, and later pushes values
 * in through setBoxText, checkOnly and showLabelPanel. The code keeps no dialog state of its own.
 */
#include "designer/ui/dialogs/paper_widgets.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "designer/core/common/ansi_text.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/ui/common/helper_widgets.h"

namespace rpt::designer::ui {
namespace {

// Lets drawLabelSample, which draws through the LabelSamplePainter interface, paint with a
// QPainter. It holds only a reference, so the painter must stay alive and active while the adapter
// is in use.
class ImageSamplePainter final : public LabelSamplePainter {
public:
    explicit ImageSamplePainter(QPainter& painter) : p_(painter) {}
    void fillWhite(const SampleRect& r) override { p_.fillRect(QRectF(r.x, r.y, r.width, r.height), Qt::white); }
    void outline(const SampleRect& r, Line line) override {
        p_.setPen(QPen(Qt::black, 0, line == Line::Dotted ? Qt::DotLine : Qt::SolidLine));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(QRectF(r.x, r.y, r.width, r.height));
    }

private:
    QPainter& p_;
};

}  // namespace

const QStringList& paperOptionCaptions() {
    static const QStringList kCaptions{
        QStringLiteral("A3 297 x 420mm"), QStringLiteral("B4 257 x 364mm"), QStringLiteral("A4 210 x 297mm"),
        QStringLiteral("B5 182 x 257mm"), QStringLiteral("A5 148 x 210mm"), QStringLiteral("はがき 100 x 148mm"),
        QStringLiteral("15 x 11 inch"),   QStringLiteral("10 x 11 inch"),   QStringLiteral("ﾕｰｻﾞｰ定義ｻｲｽﾞ")};
    return kCaptions;
}

void setBoxText(QLineEdit* box, const QString& text) {
    // setText moves the cursor to the end and drops the selection, so a box that already shows the
    // text is left alone. That lets a refresh run after every keystroke without disturbing the
    // typing.
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    box->setText(text);
}

QLineEdit* lengthBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kPaperBoxChars);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// An auto-exclusive button that is checked refuses setChecked(false), so the exclusiveness is
// lifted for the call and put back afterwards. A button in an exclusive QButtonGroup follows the
// group instead and loses its mark only when another one is checked.
void checkOnly(QRadioButton* option, bool on) {
    option->setAutoExclusive(false);
    option->setChecked(on);
    option->setAutoExclusive(true);
}

QPixmap sheetPicture(bool lying) {
    const QSize size = lying ? QSize(40, 28) : QSize(28, 40);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // drawRect reaches one pixel further than the size it is given, hence the 9: on the 28-pixel
    // side the dotted line runs from 4 to 4 + 19 = 23, which leaves four pixels free at both ends.
    p.drawRect(4, 4, size.width() - 9, size.height() - 9);
    return picture;
}

MarginFrame buildMarginFrame(QWidget* parent) {
    MarginFrame m;
    auto* frame = new QGroupBox(QStringLiteral("余白"), parent);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    m.frame = frame;
    auto* layout = new QGridLayout(frame);
    const QString sides[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
    // Row and column of each box, in the order left, top, right, bottom that the margins array
    // also uses; the boxes surround the centre cell.
    const std::pair<int, int> cells[] = {{1, 0}, {0, 1}, {1, 2}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = lengthBox(frame, QStringLiteral("TextMargin%1").arg(i));
        m.margins[static_cast<std::size_t>(i)] = box;
        auto* cell = new QHBoxLayout;
        cell->addWidget(new QLabel(sides[i], frame));
        cell->addWidget(box);
        layout->addLayout(cell, cells[i].first, cells[i].second);
    }
    for (int i = 0; i < 2; ++i) {
        QLabel* picture = namedLabel(frame, QStringLiteral("imgPaper%1").arg(i + 1));
        picture->setPixmap(sheetPicture(i == 1));
        picture->setAlignment(Qt::AlignCenter);
        // Both pictures share the centre cell, so the dialog has to show just one of them at a
        // time.
        layout->addWidget(picture, 1, 1);
        m.pictures[static_cast<std::size_t>(i)] = picture;
    }
    return m;
}

// Returns true when the key has been dealt with here and must not reach the box, false when the
// box should handle it itself.
bool takeLabelNameKey(QLineEdit* nameBox, QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste)) {
        nameBox->insert(filterPastedLabelName(nameBox->text(), QGuiApplication::clipboard()->text()));
        return true;
    }
    const QString typed = key->text();
    if (key->key() == Qt::Key_Backspace || typed.isEmpty() || typed[0].unicode() < 0x20 ||
        (key->modifiers() & Qt::ControlModifier))
        return false;
    // The filter takes one-byte character codes: A gives 65, half-width ｱ is the byte 0xB1 and
    // gives 177, and a two-byte character gives -1. Going through unsigned char keeps 0xB1 from
    // turning negative.
    const QByteArray bytes = toCp932Lenient(typed);
    const auto code = bytes.size() == 1 ? static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]))
                                        : static_cast<std::int16_t>(-1);
    return filterLabelNameKey(nameBox->text(), code) == 0;
}

// A double click is swallowed, because the line edit would otherwise go on to select a single
// word. A focus event is passed on, since the box needs it to show its cursor.
bool selectAllOnEntry(QLineEdit* box, QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonDblClick) return false;
    SelectAllText(box);
    return event->type() == QEvent::MouseButtonDblClick;
}

LabelPanelWidgets buildLabelPanelWidgets(QWidget* parent) {
    LabelPanelWidgets w;
    w.lblScaleMode = namedLabel(parent, QStringLiteral("lblScaleMode"));
    for (int i = 0; i < 2; ++i) {
        const auto a = static_cast<std::size_t>(i);
        w.lblPaperSize[a] = namedLabel(parent, QStringLiteral("lblPaperSize%1").arg(i));
        w.lblMargin[a] = namedLabel(parent, QStringLiteral("lblMargin%1").arg(i));
        w.lblMargin2[a] = namedLabel(parent, QStringLiteral("lblMargin2%1").arg(i));
        w.lblPrintSize[a] = namedLabel(parent, QStringLiteral("lblPrintSize%1").arg(i));
        w.lblPrintSize[a]->hide();
        w.lblLabelNo[a] = namedLabel(parent, QStringLiteral("lblLabelNo%1").arg(i));
        w.lblLabelNo[a]->setAlignment(Qt::AlignCenter);
        w.labelNo[a] = new QScrollBar(Qt::Horizontal, parent);
        w.labelNo[a]->setObjectName(QStringLiteral("scrLabelNo%1").arg(i));
        w.labelNo[a]->setRange(1, i == 0 ? kMaxLabelsAcross : kMaxLabelsDown);
        w.labelSize[a] = lengthBox(parent, QStringLiteral("txtLabelSize%1").arg(i));
        w.labelGap[a] = lengthBox(parent, QStringLiteral("txtLabelGap%1").arg(i));
    }
    return w;
}

void showLabelPanel(const LabelPanelWidgets& w, const LabelPanelTexts& texts) {
    for (std::size_t i = 0; i < 2; ++i) {
        // Unlike setBoxText, setValue signals a changed number, so a dialog that listens to the
        // scroll bars must ignore them while this runs.
        w.labelNo[i]->setValue(texts.labelNo[i]);
        w.lblLabelNo[i]->setText(QString::number(texts.labelNo[i]));
        w.lblPaperSize[i]->setText(texts.lblPaperSize[i]);
        w.lblPrintSize[i]->setText(texts.lblPrintSize[i]);
        w.lblMargin[i]->setText(texts.lblMargin[i]);
        w.lblMargin2[i]->setText(texts.lblMargin2[i]);
        setBoxText(w.labelSize[i], texts.labelSize[i]);
        setBoxText(w.labelGap[i], texts.labelGap[i]);
    }
    w.lblScaleMode->setText(texts.lblScaleMode);
}

QImage labelSampleImage(const LabelSampleValues& values) {
    QImage image(kLabelSampleWidth, kLabelSampleHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    ImageSamplePainter adapter(painter);
    drawLabelSample(adapter, kLabelSampleWidth, kLabelSampleHeight, values);
    painter.end();
    return image;
}

void gatePaperBoxes(const PaperBoxes& boxes, QWidget* afterMargins, QWidget* afterLabels, QObject* filter) {
    TypedKeyGate::numeric(boxes.paperSize[0], boxes.paperSize[1], kPaperKeyLimit);
    TypedKeyGate::numeric(boxes.paperSize[1], boxes.margins[0], kPaperKeyLimit);
    for (std::size_t i = 0; i < boxes.margins.size(); ++i) {
        QWidget* next = i + 1 < boxes.margins.size() ? boxes.margins[i + 1] : afterMargins;
        TypedKeyGate::numeric(boxes.margins[i], next, kPaperKeyLimit);
    }
    for (QLineEdit* box : boxes.printArea) TypedKeyGate::numeric(box, nullptr, kPaperKeyLimit);
    const std::array<QLineEdit*, 4> lengths{boxes.labelSize[0], boxes.labelSize[1], boxes.labelGap[0],
                                            boxes.labelGap[1]};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        QWidget* next = i + 1 < lengths.size() ? lengths[i + 1] : afterLabels;
        new TypedKeyGate(lengths[i], next, acceptsLabelLengthKey);
    }
    // Qt asks the filter installed last first, so this one sees an event before filters put on the
    // box earlier. The margins need their own loop because their array has a different length from
    // these pairs.
    for (const auto* group : {&boxes.paperSize, &boxes.printArea, &boxes.labelSize, &boxes.labelGap})
        for (QLineEdit* box : *group) box->installEventFilter(filter);
    for (QLineEdit* box : boxes.margins) box->installEventFilter(filter);
    boxes.labelName->installEventFilter(filter);
}

}  // namespace rpt::designer::ui
