/*
 * Builds two modal property dialogs, one for text attributes and one for select buttons, and
 * registers functions that open them by form name. Each view owns a form object that holds the
 * values, while the widgets only show them: a handler passes the user's change to the form, and
 * mirror() copies the form's controls back onto the widgets. The constructor builds the widgets,
 * load() fills the form and mirrors it, and only then does exec() run the dialog. In the text
 * dialog, mirror() touches widgets from several tabs, so it must not run before every tab is
 * built.
 */
#include "designer/ui/object_dialogs/text_dialog_views.h"

#include <memory>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/formats/format_views.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

namespace {

using C = TextFormControls;

// The lowest byte is red, then green, then blue, which is the reverse of Qt's own QRgb order. For
// example 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF; bits above the third byte are
// dropped.
QColor fromRgb(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The order of the texts matters to callers that build radio groups: the position of a caption
// becomes the id of its button, and that id is the value exchanged with the form.
QStringList captions(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list << QString::fromUtf8(t);
    return list;
}

// Refuses the typed keys the model refuses; what an edit or a paste leaves is checked on textEdited.
class LimitedLineEdit final : public QLineEdit {
public:
    explicit LimitedLineEdit(std::function<bool(QChar)> accepts) : accepts_(std::move(accepts)) {
        // The length limit is enforced by QLineEdit itself, so it also cuts pasted text, which
        // keyPressEvent() does not filter.
        setMaxLength(kTextFormBoxChars);
        SelectWholeTextOnDoubleClick(this);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Arrow keys carry no text, and Backspace or Ctrl+V carry a control character that is not
        // printable, so editing keys and shortcuts fall through to the base class. Only a single
        // printable character is put to the predicate.
        const QString typed = e->text();
        if (typed.size() == 1 && typed[0].isPrint() && !accepts_(typed[0])) return;
        QLineEdit::keyPressEvent(e);
    }

private:
    // Must hold a callable: an empty std::function would throw at the first printable key.
    std::function<bool(QChar)> accepts_;
};

}  // namespace

// Draws a sample icon for one transform kind by bending two parallel lines. The remainder by 4
// picks the shape and the remainder by 5 the depth, so kind 9 is a wave (9 % 4 = 1) of depth 12 (4
// + 4 * 2) with two periods (1 + 9 / 9).
QPixmap TransformPicture(int kind) {
    // Each kind bends a band of text its own way: an arch, a wave or a slant of its own degree.
    QPixmap picture(48, 32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    QPainterPath top, bottom;
    // Runs from 4 to 12 pixels in steps of 2.
    const double depth = 4 + (kind % 5) * 2;
    for (int x = 4; x <= 44; ++x) {
        // Goes from 0 at the left end (x = 4) to 1 at the right end (x = 44), so the formulas
        // below do not depend on the pixel width.
        const double t = (x - 4) / 40.0;
        double up = 0, down = 0;
        switch (kind % 4) {
        case 0: up = -depth * qSin(t * M_PI); down = up; break;                      // arch
        case 1: up = depth * qSin(t * 2 * M_PI * (1 + kind / 9)); down = -up; break;  // wave
        case 2: up = -depth * t; down = depth * t; break;                            // widening
        default: up = depth * (t - 0.5); down = up; break;                           // slant
        }
        const QPointF a(x, 10 + up), b(x, 22 + down);
        // The first point has to start the path; a lineTo() on an empty path would draw a stray
        // line from the origin (0, 0).
        if (x == 4) {
            top.moveTo(a);
            bottom.moveTo(b);
        } else {
            top.lineTo(a);
            bottom.lineTo(b);
        }
    }
    p.drawPath(top);
    p.drawPath(bottom);
    // Kinds that lie 20 apart share both remainders and, apart from the waves, give the same
    // curve, so the number is what tells them apart.
    p.drawText(QRect(0, 0, 48, 32), Qt::AlignBottom | Qt::AlignRight, QString::number(kind));
    return picture;
}

// Draws the icon for one select button style. Styles 1 to 3 have a heavy frame with an inner grey
// line and 4 to 6 a thin one, each run going through tick, cross and dot. Styles 7 to 9 are an
// empty square, a wide box and a tall box.
QPixmap SelectButtonPicture(int style) {
    QPixmap picture(28, 28);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const bool sunken = style <= 3;
    // Repeats every three styles: style 5 gives (5 - 1) % 3 = 1, a cross in a thin frame, and
    // style 2 the same cross in a heavy one.
    const int shape = (style - 1) % 3;  // tick, cross, dot
    QRect box(4, 4, 20, 20);
    if (style == 8) box = QRect(2, 8, 24, 12);
    if (style == 9) box = QRect(8, 2, 12, 24);
    p.setPen(QPen(Qt::black, sunken ? 2 : 1));
    // Only the dot styles, 3 and 6, get a round frame. The test on the style keeps 9 out, whose
    // shape also works out as 2.
    if (style <= 6 && shape == 2) p.drawEllipse(box);
    else p.drawRect(box);
    // The remaining styles are a bare frame, so they leave before any mark is drawn.
    if (style >= 7) return picture;
    if (sunken) {
        p.setPen(QPen(Qt::gray, 1));
        p.drawLine(box.topLeft() + QPoint(2, 2), box.topRight() + QPoint(-2, 2));
    }
    p.setPen(QPen(Qt::black, 2));
    if (shape == 0) p.drawPolyline(QPolygon({QPoint(8, 14), QPoint(12, 19), QPoint(20, 8)}));
    else if (shape == 1) {
        p.drawLine(9, 9, 19, 19);
        p.drawLine(19, 9, 9, 19);
    } else {
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(14, 14), 4, 4);
    }
    return picture;
}

// TextFormView -----------------------------------------------------------------------------------

TextFormView::TextFormView(DesignerState& state, TextFormServices services, BeepPort& beep, ClipboardPort* clipboard,
                           const ScreenPort& screen, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), form_(state, std::move(services)), screen_(screen), mainWindow_(mainWindow) {
    // The same name is the key under which registerTextDialogs() registers the opener.
    setObjectName(kTextFormName);
    setWindowTitle(kTextFormCaption);
    setModal(true);

    // Created without a parent; addTab() below hands it over to the tab widget, which then deletes
    // it with the dialog.
    formatView_ = new FormatView(FormatVariant::kTextDialog, beep, clipboard);
    formatView_->setObjectName(QStringLiteral("FormatPage"));

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabText"));
    // The order of the pages is fixed by the form: page index plus one is the tab number given to
    // selectTab(), and mirror() uses the same offset for the visible and enabled flags. Moving or
    // inserting a page would pair the pages with the wrong flags.
    tabs_->addTab(buildLayoutTab(), QStringLiteral("全体"));
    tabs_->addTab(buildFontTab(), QStringLiteral("ﾌｫﾝﾄ"));
    tabs_->addTab(buildTextTab(), QStringLiteral("文字"));
    tabs_->addTab(formatView_, QStringLiteral("編集子"));
    tabs_->addTab(build3DTab(), QStringLiteral("3D"));
    tabs_->addTab(buildOutlineTab(), QStringLiteral("輪郭線"));
    tabs_->addTab(buildTransformTab(), QStringLiteral("変形"));
    tabs_->addTab(buildQueryTab(), QStringLiteral("ｸｴﾘｰ/計算式"));
    // Connected only after all pages are added. Adding the first page already changes the current
    // index, and a mirror() at that moment would reach widgets that do not exist yet.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (mirroring_) return;
        form_.selectTab(index + 1);
        mirror();
    });

    // The helper returns the buttons as OK, cancel, update, help, while the row below shows update
    // before cancel. The names bound here keep the two orders apart.
    const auto [ok, cancel, update, helpButton] = PropertyDialogButtons(
        this,
        [this] {
            // The format page does not report its edits to the form, so its text has to be fetched
            // before ok() applies the values.
            takeTexts();
            if (form_.ok()) return true;
            // When ok() gives false, the widgets are brought back in line with the form's controls
            // before the result goes back to the button helper.
            mirror();
            return false;
        },
        [this] {
            takeTexts();
            form_.update();
            // Update leaves the dialog's values on view, so they are mirrored whatever the form
            // did with them.
            mirror();
        },
        [this] { form_.help(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok, update, cancel, helpButton}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

// Creates a scroll bar tied to one control of the form. The pointer to member is stored with the
// widget, so mirror() can find the control for each bar in a plain loop, and a new bar needs no
// code there.
QScrollBar* TextFormView::bar(Member member, const QString& name) {
    auto* b = new QScrollBar(Qt::Horizontal);
    b->setObjectName(name);
    b->setMinimumWidth(160);
    bars_.push_back({member, b});
    // The whole dialog is mirrored after a change, not just this bar, because the text beside the
    // bar is a control of its own and the form may adjust other values too.
    const auto changed = [this, member](int value) {
        if (mirroring_) return;
        form_.changeBar(member, value);
        mirror();
    };
    connect(b, &QScrollBar::valueChanged, this, changed);
    return b;
}

// Creates an output field that stays empty until mirror() writes the text of its control; it has
// no handler of its own.
QLabel* TextFormView::label(Member member, const QString& name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(80);
    labels_.push_back({member, l});
    return l;
}

// Creates a framed set of radio buttons for one control. Button i has the id i and the object name
// "name(i)", and mirror() checks the button whose id equals the value of the control, so options
// must be listed in the order of the form's values.
QWidget* TextFormView::group(Member member, const QString& name, const QString& caption, const QStringList& options) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    auto* buttons = new QButtonGroup(frame);
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i]);
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        buttons->addButton(option, i);
        layout->addWidget(option);
    }
    groups_.push_back({member, buttons});
    // The signal comes from clicks only, not from setChecked(), so checking a button in code does
    // not reach the form.
    connect(buttons, &QButtonGroup::idClicked, this, [this, member](int id) {
        if (mirroring_) return;
        form_.chooseOption(member, id);
        mirror();
    });
    return frame;
}

QCheckBox* TextFormView::check(Member member, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    checks_.push_back({member, box});
    // Unlike a click signal, toggled also fires when code changes the box, which is why mirror()
    // blocks the signals of the box while setting it.
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
        if (mirroring_) return;
        form_.setCheck(member, on);
        mirror();
    });
    return box;
}

// Joins a bar with the label that shows its value as text. They are separate controls of the form,
// so both members must be given as a matching pair; the caption is not bound and keeps its look
// when the bar is disabled.
QWidget* TextFormView::barRow(const QString& caption, Member barMember, const QString& barName, Member labelMember,
                              const QString& labelName) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    layout->addWidget(bar(barMember, barName), 1);
    layout->addWidget(label(labelMember, labelName));
    return row;
}

// Puts four radio groups in the first row, with the bars under the first three columns and the
// check boxes under the fourth.
QWidget* TextFormView::buildLayoutTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(group(&C::OptionPlace, QStringLiteral("OptionPlace"), QStringLiteral("文字揃え"),
                          captions({"左寄せ", "右寄せ", "中央揃え", "均等割付"})), 0, 0);
    grid->addWidget(group(&C::OptionTextAngle, QStringLiteral("OptionTextAngle"), QStringLiteral("文字方向"),
                          captions({"横書き", "縦書き", "横書き 逆", "縦書き 逆"})), 0, 1);
    grid->addWidget(group(&C::OptionLineFeed, QStringLiteral("OptionLineFeed"), QStringLiteral("改行"),
                          captions({"順改行", "逆改行", "改行なし"})), 0, 2);
    grid->addWidget(group(&C::optAlnV, QStringLiteral("optAlnV"), QStringLiteral("縦位置"),
                          captions({"上詰め", "中央揃え", "下詰め"})), 0, 3);
    auto* bars = new QVBoxLayout;
    bars->addWidget(barRow(QStringLiteral("文字間"), &C::HScrollCharpitch, QStringLiteral("HScrollCharpitch"),
                           &C::LabelCharpitch, QStringLiteral("LabelCharpitch")));
    bars->addWidget(barRow(QStringLiteral("行間"), &C::HScrollLinepitch, QStringLiteral("HScrollLinepitch"),
                           &C::LabelLinePitch, QStringLiteral("LabelLinePitch")));
    bars->addWidget(barRow(QStringLiteral("字下げ"), &C::HScrollIndent, QStringLiteral("HScrollIndent"),
                           &C::LabelIndent, QStringLiteral("LabelIndent")));
    bars->addWidget(barRow(QStringLiteral("段数"), &C::HScrollDansuu, QStringLiteral("HScrollDansuu"), &C::LabelDansuu,
                           QStringLiteral("LabelDansuu")));
    bars->addWidget(barRow(QStringLiteral("段間"), &C::HScrollDanPitch, QStringLiteral("HScrollDanPitch"),
                           &C::LabelDanpitch, QStringLiteral("LabelDanpitch")));
    bars->addWidget(barRow(QStringLiteral("横"), &C::HScrollFieldX, QStringLiteral("HScrollFieldX"), &C::LabelFieldX,
                           QStringLiteral("LabelFieldX")));
    bars->addWidget(barRow(QStringLiteral("縦"), &C::HScrollFieldY, QStringLiteral("HScrollFieldY"), &C::LabelFieldY,
                           QStringLiteral("LabelFieldY")));
    grid->addLayout(bars, 1, 0, 1, 3);
    auto* checks = new QVBoxLayout;
    checks->addWidget(check(&C::CheckKinsoku, QStringLiteral("CheckKinsoku"), QStringLiteral("禁則処理")));
    checks->addWidget(check(&C::CheckWordlap, QStringLiteral("CheckWordlap"), QStringLiteral("ﾜｰﾄﾞﾗｯﾌﾟ")));
    grid->addLayout(checks, 1, 3);
    return page;
}

QWidget* TextFormView::buildFontTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Held in its own field and not in a bound list, since mirror() has to fill its items as well
    // as set its value.
    font_ = new QComboBox;
    font_->setObjectName(QStringLiteral("ComboScreenFont"));
    // The signal is sent only for a choice by the user, so no mirroring_ test is needed here.
    connect(font_, &QComboBox::activated, this, [this](int index) {
        form_.chooseFont(index);
        mirror();
    });
    grid->addWidget(font_, 0, 0, 1, 2);
    auto* bars = new QVBoxLayout;
    bars->addWidget(barRow(QStringLiteral("サイズ"), &C::HScrollFontsize, QStringLiteral("HScrollFontsize"),
                           &C::LabelFontsize, QStringLiteral("LabelFontsize")));
    bars->addWidget(barRow(QStringLiteral("横倍率"), &C::HScrollYokobai, QStringLiteral("HScrollYokobai"),
                           &C::LabelYokobai, QStringLiteral("LabelYokobai")));
    bars->addWidget(barRow(QStringLiteral("回転"), &C::HScrollFontangle, QStringLiteral("HScrollFontangle"),
                           &C::LabelFontangle, QStringLiteral("LabelFontangle")));
    bars->addWidget(barRow(QStringLiteral("下線位置"), &C::HScrollLineDistance, QStringLiteral("HScrollLineDistance"),
                           &C::LabelLineDistance, QStringLiteral("LabelLineDistance")));
    grid->addLayout(bars, 1, 0, 1, 2);
    grid->addWidget(check(&C::CheckBold, QStringLiteral("CheckBold"), QStringLiteral("太字")), 2, 0);
    grid->addWidget(check(&C::CheckItalic, QStringLiteral("CheckItalic"), QStringLiteral("斜体")), 2, 1);
    // Both groups share one list, so an id means the same line in each: 0 is no line and 5 the
    // single line.
    const QStringList lines = captions({"なし", "破線", "点線", "一点鎖線", "二点鎖線", "一重線", "二重線", "太線"});
    grid->addWidget(group(&C::OptionUnderline, QStringLiteral("OptionUnderline"), QStringLiteral("下線"), lines), 3, 0);
    grid->addWidget(group(&C::OptionDeleteline, QStringLiteral("OptionDeleteline"), QStringLiteral("取消線"), lines), 3, 1);
    return page;
}

// Builds two editors for the static text, of which the form decides by its visible flags which are
// shown; only the second one leaves long lines unwrapped.
QWidget* TextFormView::buildTextTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int i = 0; i < 2; ++i) {
        auto* box = new QPlainTextEdit;
        box->setObjectName(QStringLiteral("txtStaticText(%1)").arg(i));
        if (i == 1) box->setLineWrapMode(QPlainTextEdit::NoWrap);
        texts_[static_cast<std::size_t>(i)] = box;
        // The handler uses textCols_, which is created after this loop, so the boxes must not be
        // given any text in here.
        connect(box, &QPlainTextEdit::textChanged, this, [this, i] {
            if (mirroring_) return;
            form_.editText(i, texts_[static_cast<std::size_t>(i)]->toPlainText());
            // Only the label is refreshed. A full mirror() while typing could call setPlainText(),
            // which moves the cursor to the start and clears the undo history.
            textCols_->setText(form_.controls().lblTextCols.text);
        });
        layout->addWidget(box);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(check(&C::chkUnicode, QStringLiteral("chkUnicode"), QStringLiteral("UNICODE")));
    row->addStretch();
    textCols_ = new QLabel;
    textCols_->setObjectName(QStringLiteral("lblTextCols"));
    row->addWidget(textCols_);
    layout->addLayout(row);
    return page;
}

QWidget* TextFormView::build3DTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group(&C::optStyle, QStringLiteral("optStyle"), QStringLiteral("ｽﾀｲﾙ"),
                            captions({"なし", "ｽﾀｲﾙ1", "ｽﾀｲﾙ2"})));
    // The object names of the bar and its label carry an index, though the form has a single
    // control for each.
    layout->addWidget(barRow(QStringLiteral("ﾍﾞﾍﾞﾙ"), &C::scrFrameSize, QStringLiteral("scrFrameSize(0)"),
                             &C::LabelFrameSize, QStringLiteral("LabelFrameSize(0)")));
    layout->addWidget(barRow(QStringLiteral("奥行き"), &C::scrDegree, QStringLiteral("scrDegree"), &C::LabelFrameDegree,
                             QStringLiteral("LabelFrameDegree")));
    return page;
}

QWidget* TextFormView::buildOutlineTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(check(&C::CheckOutline, QStringLiteral("CheckOutline"), QStringLiteral("輪郭線")), 0, 0);
    grid->addWidget(group(&C::OptionLineStyle, QStringLiteral("OptionLineStyle"), QStringLiteral("線種"),
                          captions({"実線", "破線", "点線", "一点鎖線", "二点鎖線", "なし"})), 1, 0, 3, 1);
    grid->addWidget(barRow(QStringLiteral("線幅"), &C::HScrollLwidth, QStringLiteral("HScrollLwidth"), &C::LabelLwidth,
                           QStringLiteral("LabelLwidth")), 1, 1);
    grid->addWidget(group(&C::optLineCap, QStringLiteral("optLineCap"), QStringLiteral("線端"),
                          captions({"丸", "四角", "平"})), 2, 1);
    grid->addWidget(group(&C::optLineJoin, QStringLiteral("optLineJoin"), QStringLiteral("接合"),
                          captions({"丸", "マイター", "ベベル"})), 3, 1);
    lineColor_ = new QLabel;
    lineColor_->setObjectName(QStringLiteral("pnlLineColor"));
    lineColor_->setMinimumSize(40, 20);
    // Without this the label would not paint the palette's window colour, which is how mirror()
    // shows the line colour.
    lineColor_->setAutoFillBackground(true);
    lineColorButton_ = new QPushButton(QStringLiteral("色..."));
    lineColorButton_->setObjectName(QStringLiteral("btnLineColor"));
    // The swatch is not coloured here; it follows from the control once mirror() runs.
    connect(lineColorButton_, &QPushButton::clicked, this, [this] {
        form_.chooseLineColor();
        mirror();
    });
    auto* colour = new QHBoxLayout;
    colour->addWidget(lineColor_);
    colour->addWidget(lineColorButton_);
    grid->addLayout(colour, 4, 1);
    return page;
}

QWidget* TextFormView::buildTransformTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(check(&C::chkTrans, QStringLiteral("chkTrans"), QStringLiteral("変形する")));
    transforms_ = new QListWidget;
    transforms_->setObjectName(QStringLiteral("ListView1"));
    transforms_->setViewMode(QListView::IconMode);
    transforms_->setIconSize(QSize(48, 32));
    // Kinds count from 1 and rows from 0, so row 0 holds kind 1. The handler below adds one and
    // mirror() subtracts one to match.
    for (int kind = 1; kind <= kTransformKindCount; ++kind)
        transforms_->addItem(new QListWidgetItem(QIcon(TransformPicture(kind)), QString()));
    connect(transforms_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        form_.chooseTransform(transforms_->row(item) + 1);
        mirror();
    });
    layout->addWidget(transforms_);
    transformPicture_ = new QLabel;
    transformPicture_->setObjectName(QStringLiteral("pictTex"));
    layout->addWidget(transformPicture_);
    layout->addWidget(barRow(QStringLiteral("変形量"), &C::scrTransValue, QStringLiteral("scrTransValue"),
                             &C::lblTransValue, QStringLiteral("lblTransValue")));
    return page;
}

QWidget* TextFormView::buildQueryTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* queryLabel = new QLabel(QStringLiteral("ｸｴﾘｰ"));
    queryLabel->setObjectName(QStringLiteral("lblQuery"));
    // Registered by hand, because label() would give it a sunken frame. It is bound only for its
    // enabled state; mirror() leaves its caption alone.
    labels_.push_back({&C::lblQuery, queryLabel});
    // Builds a box for one control. The member is used both to test the input and to find the last
    // accepted text, and the method pointer says where accepted text goes, so the two must belong
    // to the same control.
    const auto limitedBox = [this](Member member, const QString& name, void (TextForm::*edit)(const QString&)) {
        auto* box = new LimitedLineEdit([this, member](QChar k) { return form_.acceptsKey(member, k); });
        box->setObjectName(name);
        // A paste the box cannot hold is taken back.
        connect(box, &QLineEdit::textEdited, this, [this, box, member, edit](const QString& t) {
            // textEdited is sent for edits by the user but not for setText(), so putting back the
            // old text does not call this handler again.
            if (form_.acceptsText(member, t)) (form_.*edit)(t);
            else box->setText((form_.controls().*member).text);
        });
        return box;
    };
    query_ = limitedBox(&C::txtQuery, QStringLiteral("txtQuery"), &TextForm::editQuery);
    calc_ = limitedBox(&C::txtCalc, QStringLiteral("txtCalc"), &TextForm::editCalc);
    layout->addWidget(queryLabel);
    layout->addWidget(query_);
    layout->addWidget(new QLabel(QStringLiteral("計算式")));
    layout->addWidget(calc_);
    QCheckBox* keyword = check(&C::CheckKeyRegist, QStringLiteral("CheckKeyRegist"), QStringLiteral("ｷｰﾜｰﾄﾞ登録"));
    // The box stays hidden when its page is shown, but it is still in the bound list, so mirror()
    // keeps its state up to date.
    keyword->setVisible(false);
    layout->addWidget(keyword);
    return page;
}

// The format box and the text boxes are read at the apply, as typed.
void TextFormView::takeTexts() {
    // The static, query and formula texts reach the form while they are typed, so the format page
    // is the one left to read. The comparison keeps editFormat() from being called for text that
    // did not change.
    const QString format = formatView_->formatText();
    if (format != form_.controls().txtFormat.text) form_.editFormat(format);
}

// Fills the form, shows it and then places the window. It must run before exec(), because until
// then the widgets hold only what the constructor gave them.
void TextFormView::load() {
    const bool centre = form_.load();
    form_.activate();
    // mirror() does not touch the format page, so its text is set here, and only while the edit
    // state is between 200 and 209 inclusive.
    if (s_.g_lngEditState >= 200 && s_.g_lngEditState <= 209) formatView_->showFormat(form_.controls().txtFormat.text);
    mirror();
    const ScreenMetrics m = screen_.metrics();
    WindowRect r = windowRectTwips(this, m);
    // Centring needs both the answer of form_.load() and a main window; otherwise the window is
    // moved to the rectangle it already has.
    if (centre && mainWindow_) r = CenterFormOnOwner(windowRectTwips(mainWindow_, m), r, m);
    moveWindowTwips(this, r, m);
}

// Lets a caller write straight into the form's controls, past the form's edit methods, and then
// shows the result.
void TextFormView::fillValues(const std::function<void(TextFormControls&)>& fill) {
    // Calling an empty std::function would throw, so no filler means no change.
    if (!fill) return;
    fill(form_.controls());
    mirror();
}

void TextFormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

// Copies every bound control to its widget, never the other way. Widgets are written with their
// signals blocked, or have no handler that would react, so showing a value does not come back as
// an edit.
void TextFormView::mirror() {
    const TextFormControls& c = form_.controls();
    // A plain flag and not a counter: a nested call would clear it on return, while the outer one
    // was still writing.
    mirroring_ = true;
    for (const Bound& b : bars_) {
        auto* bar = static_cast<QScrollBar*>(b.widget);
        const TextFormControl& control = c.*b.member;
        // Narrowing the range can itself move the value, which would otherwise be reported to the
        // form as a change by the user.
        const QSignalBlocker block(bar);
        // The range has to come before the value, because setValue() clamps to the current range.
        // Going from 0-10 to 0-100 with the value 50, the reverse order would leave the bar at 10.
        bar->setRange(control.min, control.max);
        bar->setSingleStep(control.smallStep);
        bar->setPageStep(control.largeStep);
        bar->setValue(control.value);
        bar->setEnabled(control.enabled);
    }
    for (const Bound& l : labels_) {
        const TextFormControl& control = c.*l.member;
        // The query label has a fixed caption, so it takes only the enabled state below.
        if (l.member != &C::lblQuery) static_cast<QLabel*>(l.widget)->setText(control.text);
        l.widget->setEnabled(control.enabled);
    }
    for (const Bound& b : checks_) {
        auto* box = static_cast<QCheckBox*>(b.widget);
        const TextFormControl& control = c.*b.member;
        const QSignalBlocker block(box);
        box->setChecked(control.checked);
        box->setEnabled(control.enabled);
    }
    for (const auto& [member, buttons] : groups_) {
        const TextFormControl& control = c.*member;
        // An exclusive group does not let its checked button be unchecked. With this off, a value
        // that matches no id, such as -1, leaves the whole group blank.
        buttons->setExclusive(false);
        for (QAbstractButton* b : buttons->buttons()) {
            const QSignalBlocker block(b);
            b->setChecked(buttons->id(b) == control.value);
            b->setEnabled(control.enabled);
        }
        buttons->setExclusive(true);
    }
    {
        const QSignalBlocker block(font_);
        // The items are loaded again only when their number differs, so an ordinary mirror() does
        // not rebuild the font list.
        if (font_->count() != c.ComboScreenFontItems.size()) {
            font_->clear();
            font_->addItems(c.ComboScreenFontItems);
        }
        // Set after the refill, since clear() drops the current index. An index of -1 shows no
        // font.
        font_->setCurrentIndex(c.ComboScreenFont.value);
    }
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        // Writing the same text again would throw the cursor back to the start, so only a real
        // difference is written.
        if (texts_[i]->toPlainText() != c.txtStaticText[i].text) {
            const QSignalBlocker block(texts_[i]);
            texts_[i]->setPlainText(c.txtStaticText[i].text);
        }
        texts_[i]->setVisible(c.txtStaticText[i].visible);
    }
    textCols_->setText(c.lblTextCols.text);
    // Starts from the label's present palette so that only the background colour changes.
    QPalette palette = lineColor_->palette();
    palette.setColor(QPalette::Window, fromRgb(c.pnlLineColor.value));
    lineColor_->setPalette(palette);
    lineColor_->setEnabled(c.pnlLineColor.enabled);
    lineColorButton_->setEnabled(c.btnLineColor.enabled);
    {
        const QSignalBlocker block(transforms_);
        // The control counts from 1, so a value of 0 becomes row -1, which selects nothing.
        transforms_->setCurrentRow(c.ListView1.value - 1);
        transforms_->setEnabled(c.ListView1.enabled);
    }
    // A value outside the known kinds leaves the picture as it was.
    if (c.pictTex.value >= 1 && c.pictTex.value <= kTransformKindCount)
        transformPicture_->setPixmap(TransformPicture(c.pictTex.value));
    // No blocker is needed, since setText() does not send textEdited; the comparison keeps the
    // cursor from jumping to the end.
    if (query_->text() != c.txtQuery.text) query_->setText(c.txtQuery.text);
    query_->setEnabled(c.txtQuery.enabled);
    if (calc_->text() != c.txtCalc.text) calc_->setText(c.txtCalc.text);
    {
        // Hiding the current tab makes the tab widget switch to another one. Without the blocker
        // that switch would reach selectTab() as if the user had made it.
        const QSignalBlocker block(tabs_);
        // Tab numbers start at 1, so slot 0 of tabText is not read here.
        for (int tab = 1; tab <= kTextTabCount; ++tab) {
            tabs_->setTabVisible(tab - 1, c.tabText[static_cast<std::size_t>(tab)].visible);
            tabs_->setTabEnabled(tab - 1, c.tabText[static_cast<std::size_t>(tab)].enabled);
        }
        // Done after the visibility loop, because hiding tabs can move the current index. A value
        // below 1 keeps whatever tab is current.
        if (c.selectedTab >= 1) tabs_->setCurrentIndex(c.selectedTab - 1);
    }
    mirroring_ = false;
}

// SelectButtonView -------------------------------------------------------------------------------

SelectButtonView::SelectButtonView(DesignerState& state, SelectButtonServices services, QWidget* owner,
                                   const ScreenPort* screen)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(state, std::move(services)),
      screen_(screen) {
    setObjectName(kSelectButtonFormName);
    setWindowTitle(kSelectButtonCaption);
    setModal(true);
    // This view needs no mirroring_ flag: the signals it connects to come from user actions, not
    // from values set in code.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("ｾﾚｸﾄﾎﾞﾀﾝ"));
    auto* grid = new QGridLayout(page);

    // Builds one radio group and stores its button group through the reference, which is how
    // mirror() reaches it later. Ids count from first, so they can match a form whose values start
    // at 1 (styles) or 0 (the others).
    auto radioGroup = [this](const QString& caption, const QString& name, const QStringList& options, int first,
                             QButtonGroup*& buttons, std::function<void(int)> click) {
        auto* frame = new QGroupBox(caption);
        auto* layout = new QVBoxLayout(frame);
        buttons = new QButtonGroup(frame);
        for (int i = 0; i < options.size(); ++i) {
            auto* option = new QRadioButton(options[i]);
            option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(first + i));
            // The object name selects the group whose buttons get a picture; renaming it would
            // leave the style buttons blank, as their captions are empty.
            if (name == QStringLiteral("optStyle")) {
                option->setIcon(QIcon(SelectButtonPicture(first + i)));
                option->setIconSize(QSize(28, 28));
            }
            buttons->addButton(option, first + i);
            layout->addWidget(option);
        }
        // The click function is captured by copy, because the lambda outlives this call.
        connect(buttons, &QButtonGroup::idClicked, this, [this, click](int id) {
            click(id);
            mirror();
        });
        return frame;
    };
    // Passes a list of empty captions, since only the number of styles matters here.
    grid->addWidget(radioGroup(QStringLiteral("形状"), QStringLiteral("optStyle"), QStringList(kSelectStyleCount, QString()),
                               1, styles_, [this](int id) { form_.clickStyle(id); }),
                    0, 0, 3, 1);
    grid->addWidget(radioGroup(QStringLiteral("ｻｲｽﾞ"), QStringLiteral("optSize"), kSelectButtonSizes, 0, sizes_,
                               [this](int id) { form_.clickSize(id); }),
                    0, 1);
    lineWidthLabel_ = new QLabel(QStringLiteral("線の幅"));
    lineWidthLabel_->setObjectName(QStringLiteral("lblLwidth"));
    lineWidth_ = new QComboBox;
    lineWidth_->setObjectName(QStringLiteral("cmbLwidth"));
    lineWidth_->addItems(kSelectButtonLineWidths);
    // The index refers to the order of kSelectButtonLineWidths, and mirror() sets the same index
    // back.
    connect(lineWidth_, &QComboBox::activated, this, [this](int index) {
        form_.chooseLineWidth(index);
        mirror();
    });
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(lineWidthLabel_);
    widthRow->addWidget(lineWidth_);
    grid->addLayout(widthRow, 1, 1);
    auto* place = new QGroupBox(QStringLiteral("ｾﾚｸﾄﾎﾞﾀﾝの枠内の表示位置"));
    auto* placeLayout = new QHBoxLayout(place);
    placeLayout->addWidget(radioGroup(QStringLiteral("横位置"), QStringLiteral("optHptr"), captions({"左", "中央", "右"}), 0,
                                      hpos_, [this](int id) { form_.clickHPos(id); }));
    placeLayout->addWidget(radioGroup(QStringLiteral("縦位置"), QStringLiteral("optVptr"), captions({"上", "中央", "下"}), 0,
                                      vpos_, [this](int id) { form_.clickVPos(id); }));
    grid->addWidget(place, 2, 1);

    auto* radio = new QGroupBox;
    auto* radioLayout = new QGridLayout(radio);
    optionType_ = new QCheckBox(QStringLiteral("ﾗｼﾞｵﾎﾞﾀﾝ型"));
    optionType_->setObjectName(QStringLiteral("chkOptionType"));
    optionType_->setToolTip(QStringLiteral("ｸﾞﾙｰﾌﾟ内で同時選択できる数が制限される場合"));
    // Uses clicked and not toggled, so it runs for the user's action and not when mirror() sets
    // the box.
    connect(optionType_, &QCheckBox::clicked, this, [this](bool on) {
        form_.clickOptionType(on);
        mirror();
    });
    label1_ = new QLabel(QStringLiteral("最大同時選択数"));
    label1_->setObjectName(QStringLiteral("Label1"));
    // A container for the two arrows, so that mirror() can show, hide or disable them together.
    spin_ = new QWidget;
    spin_->setObjectName(QStringLiteral("spinSelMax"));
    auto* spinLayout = new QVBoxLayout(spin_);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("spinSelMaxUp"));
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("spinSelMaxDown"));
    spinUp_ = up;
    spinDown_ = down;
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] {
        form_.spinUp();
        mirror();
    });
    connect(down, &QToolButton::clicked, this, [this] {
        form_.spinDown();
        mirror();
    });
    selMax_ = new QLabel;
    selMax_->setObjectName(QStringLiteral("lblSelMax"));
    selMax_->setMinimumWidth(30);
    label2_ = new QLabel(QStringLiteral("最大同時選択数の設定はﾌｨｰﾙﾄﾞ名の最後が\"_1”の時のみ指定可能"));
    label2_->setObjectName(QStringLiteral("Label2"));
    radioLayout->addWidget(optionType_, 0, 0, 1, 3);
    radioLayout->addWidget(label1_, 1, 0);
    radioLayout->addWidget(selMax_, 1, 1);
    radioLayout->addWidget(spin_, 1, 2);
    radioLayout->addWidget(label2_, 2, 0, 1, 3);
    grid->addWidget(radio, 3, 0, 1, 2);

    // There is no text to collect first, as every change has already gone to the form through its
    // handler.
    const auto commands = PropertyDialogButtons(
        this, [this] { return form_.ok(); }, [this] { form_.update(); }, [this] { form_.help(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : commands) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

// Must run before the dialog is shown; the constructor leaves the groups unchecked and the maximum
// empty.
void SelectButtonView::load() {
    form_.load();
    mirror();
}

void SelectButtonView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen is optional for this dialog; without one it stays where it was opened.
    if (screen_) keepWindowOnScreen(this, screen_->metrics());
}

// Shows the form's values in the widgets. The maximum and its arrows share the space with the hint
// in label2_, which appears exactly when the maximum is not shown.
void SelectButtonView::mirror() {
    const SelectButtonControls& c = form_.controls();
    // Lifts exclusivity while setting, as in the text dialog, so that an id found on no button
    // clears the group.
    const auto showGroup = [](QButtonGroup* buttons, int id) {
        buttons->setExclusive(false);
        for (QAbstractButton* b : buttons->buttons()) {
            const QSignalBlocker block(b);
            b->setChecked(buttons->id(b) == id);
        }
        buttons->setExclusive(true);
    };
    showGroup(styles_, c.style);
    showGroup(sizes_, c.size);
    showGroup(hpos_, c.hpos);
    showGroup(vpos_, c.vpos);
    {
        const QSignalBlocker block(lineWidth_);
        lineWidth_->setCurrentIndex(c.lineWidth);
    }
    lineWidth_->setEnabled(c.lineWidthEnabled);
    lineWidthLabel_->setEnabled(c.lineWidthEnabled);
    {
        const QSignalBlocker block(optionType_);
        optionType_->setChecked(c.optionType);
    }
    label1_->setVisible(c.maximumShown);
    spin_->setVisible(c.maximumShown);
    spin_->setEnabled(c.spinEnabled);
    // The number has its own flag, so it can be shown or hidden separately from the arrows.
    selMax_->setVisible(c.lblSelMaxShown);
    selMax_->setText(c.lblSelMax);
    label2_->setVisible(!c.maximumShown);
}

// Openers ----------------------------------------------------------------------------------------

void registerTextDialogs(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    // Without these parts neither dialog is registered, so the openers below can dereference them
    // without testing again.
    if (!parts.state || !parts.engine || !parts.panels || !p.messages || !p.help) return;
    // Holds a copy of parts, as the openers do, so the struct may go away after registration; the
    // objects it points to must live as long as the registry can call them. Without a canvas or a
    // screen the redraw does nothing.
    auto redraw = [parts] {
        if (parts.canvas && parts.ports.screen) RedrawDirtyRect(*parts.state, *parts.engine, *parts.ports.screen, *parts.canvas);
    };
    // The text dialog takes the beep and the screen by reference, so it is registered only when
    // both exist. The select button dialog below does without the beep and takes the screen as a
    // pointer that may be null.
    if (p.beep && p.screen) {
        // The dialog is built afresh at each opening and loads the attributes then; a fill while it
        // is open loads them into it again.
        auto open = std::make_shared<QPointer<TextFormView>>();
        // The opener and the filler share one pointer through the shared_ptr, so the filler sees
        // the view that the opener has just created.
        registry.registerOpener(kTextFormName, [parts, redraw, open] {
            const Ports& ports = parts.ports;
            // The members are filled by position, so this list has to follow the order in which
            // TextFormServices declares them.
            TextFormServices services{*parts.engine, *parts.panels, *ports.messages, *ports.help, ports.colorDialog, redraw,
                                      parts.fontNames, parts.fontIndex, parts.fillTextForm, parts.makeNewFieldName,
                                      parts.addFieldNameItem, parts.rereadSelection};
            // Lives on the stack for a single opening. When it is destroyed the QPointer turns
            // null by itself, so there is nothing to reset afterwards.
            TextFormView view(*parts.state, std::move(services), *ports.beep, ports.clipboard, *ports.screen, parts.owner);
            *open = &view;
            // The shared pointer is set before this call, so a fill that arrives during loading
            // already finds the view.
            view.load();
            // Blocks in its own event loop until the dialog closes; fills that arrive meanwhile go
            // to this view.
            view.exec();
        });
        registry.registerFiller(kTextFormName, [parts, open] {
            // With no dialog open the pointer is null and the request is dropped; the next opening
            // loads the values anyway.
            if (*open) (*open)->fillValues(parts.fillTextForm);
        });
    }
    // No filler is registered for this dialog, so its values are read only when it opens.
    registry.registerOpener(kSelectButtonFormName, [parts, redraw] {
        const Ports& ports = parts.ports;
        SelectButtonView view(*parts.state,
                              {*parts.engine, *parts.panels, *ports.messages, *ports.help, redraw, parts.makeNewFieldName,
                               parts.addFieldNameItem},
                              parts.owner, ports.screen);
        view.load();
        view.exec();
    });
}

}  // namespace rpt::designer::ui
