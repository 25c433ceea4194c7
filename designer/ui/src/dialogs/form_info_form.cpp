/*
 * Presents a FormInfoDialog model as a tabbed Qt dialog for paper, label and query settings. A
 * user's click or edit calls a model method, mostly through act(), and showModel() then writes the
 * model's controls back into the widgets. The flag showing_ is up during that write, and handlers
 * whose signals also fire for program changes test it, so the write does not return as user input.
 * The widgets must exist before the boxes are gated and the model is first shown. FormInfoOpener
 * holds the model, places the form and runs it modally.
 */
#include "designer/ui/dialogs/form_info_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "designer/core/common/ansi_text.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/dialogs/paper_widgets.h"

namespace rpt::designer::ui {
namespace {

// The nine paper options carry consecutive codes from here: option 0 is code 3 and option 8 is
// code 11. The click handlers and showModel() both rely on this offset.
constexpr std::int32_t kFirstPaperCode = 3;
constexpr std::int32_t kQueryBytes = 1024;

// The type test must come before the cast, because only a key event may be read as a QKeyEvent.
// Both the main Return key and the keypad Enter count.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The length is measured in bytes and the characters are checked one by one, so a text can fail on
// either count. An empty text passes both tests, which lets the user clear the box.
bool acceptsName(const QString& name) {
    if (LenAnsi(name) > kMaxLabelNameBytes) return false;
    for (QChar c : name)
        if (!isAllowedLabelNameCharacter(c)) return false;
    return true;
}

}  // namespace

// Runs one model call and then redraws the whole form, so a change that the model makes to other
// fields shows at once. The action has finished when act() returns, which is why the callers'
// lambdas may capture locals by reference.
template <typename Action>
void FormInfoForm::act(Action action) {
    action();
    showModel();
}

// Builds the three pages first, then the buttons, then the key handling, and shows the model last.
// The order matters because showModel() and paperBoxes() use widgets from every page without
// testing for null.
FormInfoForm::FormInfoForm(FormInfoDialog& model, QWidget* owner) : QDialog(owner), model_(model) {
    setObjectName(QStringLiteral("PaperInfo"));
    setWindowTitle(kFormInfoTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabPaper"));
    auto* paper = new QWidget;
    auto* labels = new QWidget;
    auto* query = new QWidget;
    tabs_->addTab(paper, QStringLiteral("用紙情報"));
    tabs_->addTab(labels, QStringLiteral("ﾗﾍﾞﾙ印刷"));
    tabs_->addTab(query, QStringLiteral("ｸｴﾘｰ"));
    buildPaperTab(paper);
    buildLabelTab(labels);
    buildQueryTab(query);
    // Qt counts tabs from 0 and the model from 1, so index 2 is reported as tab 3. The connection
    // follows the addTab calls because adding the first tab already emits currentChanged, which
    // would otherwise reach the model as a choice.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!showing_) act([&] { model_.selectTab(index + 1); });
    });
    layout->addWidget(tabs_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // box would then press one. Here Enter is used to walk through the boxes.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    ok_ = button("CommandOk", QStringLiteral("OK"));
    cancel_ = button("CommandCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    help_ = button("CommandHelp", QStringLiteral("ﾍﾙﾌﾟ"));
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The model decides whether the form may close. When ok() returns false the form stays
        // open and is redrawn, so whatever the model changed while checking becomes visible.
        if (model_.ok()) {
            accept();
            return;
        }
        showModel();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // The form stays open when the model's cancel() returns false.
        if (model_.cancel()) reject();
    });
    connect(help_, &QPushButton::clicked, this, [this] { model_.help(); });

    // Enter moves along the paper and margin boxes to OK, and along the label lengths to the sheet name.
    gatePaperBoxes(paperBoxes(), ok_, labelName_, this);

    showModel();
}

// Creates the paper page and ties each input to its model method. The signals used here, clicked,
// activated and textEdited, fire for user actions and not for setChecked, setCurrentIndex or
// setText, so these handlers need no showing_ test.
void FormInfoForm::buildPaperTab(QWidget* page) {
    auto* layout = new QGridLayout(page);

    auto* sizeFrame = new QGroupBox(QStringLiteral("用紙サイズ"), page);
    sizeFrame->setObjectName(QStringLiteral("FramePaperSize"));
    auto* sizeLayout = new QGridLayout(sizeFrame);
    const QStringList& paperCaptions = paperOptionCaptions();
    auto* paperGroup = new QButtonGroup(sizeFrame);
    for (int i = 0; i < 9; ++i) {
        const std::int32_t code = kFirstPaperCode + i;
        auto* option = new QRadioButton(paperCaptions[i], sizeFrame);
        option->setObjectName(QStringLiteral("OptionPaperSize%1").arg(code));
        paperGroup->addButton(option);
        // Fills the first column with five options and the second with four. Option 6, code 9,
        // lands in row 1 of column 1; row 5 stays free for the free-size list below.
        sizeLayout->addWidget(option, i % 5, i / 5);
        paperOptions_[static_cast<std::size_t>(i)] = option;
        // The code is captured by value because the loop variable is gone by the time the option
        // is clicked.
        connect(option, &QRadioButton::clicked, this, [this, code] { act([&] { model_.clickPaperSize(code); }); });
    }
    freeSize_ = new QComboBox(sizeFrame);
    freeSize_->setObjectName(QStringLiteral("ComboFreeSize"));
    sizeLayout->addWidget(new QLabel(QStringLiteral("(用紙ｻｲｽﾞ : ﾏｰｼﾞﾝ)"), sizeFrame), 5, 0);
    sizeLayout->addWidget(freeSize_, 5, 1);
    // The activated signal also fires when the user picks the entry that is already current, so
    // the same free size can be applied a second time.
    connect(freeSize_, &QComboBox::activated, this, [this](int index) { act([&] { model_.clickFreeSize(index); }); });
    layout->addWidget(sizeFrame, 0, 0, 1, 3);

    auto* dimensions = new QHBoxLayout;
    dimensions->addWidget(new QLabel(QStringLiteral("横"), page));
    // Index 0 is the width and index 1 the height, in the boxes as in the model calls. The row
    // reads 横, box 0, x, box 1, 縦.
    for (int i = 0; i < 2; ++i) {
        paperSize_[static_cast<std::size_t>(i)] = lengthBox(page, QStringLiteral("TextPaperSize%1").arg(i));
        dimensions->addWidget(paperSize_[static_cast<std::size_t>(i)]);
        dimensions->addWidget(new QLabel(i == 0 ? QStringLiteral("x") : QStringLiteral("縦"), page));
        connect(paperSize_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { act([&] { model_.editPaperSize(i, text); }); });
        printArea_[static_cast<std::size_t>(i)] = lengthBox(page, QStringLiteral("TextPrintArea%1").arg(i));
        // An explicit hide() keeps the box hidden when its page is shown. The box still exists
        // because showModel() writes the print area into it.
        printArea_[static_cast<std::size_t>(i)]->hide();  // always computed
        connect(printArea_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { act([&] { model_.editPrintArea(i, text); }); });
    }
    layout->addLayout(dimensions, 1, 0, 1, 3);

    // Builds a framed pair of exclusive options and stores them in the caller's array. The number
    // firstIndex only goes into the object names; connecting the options is left to the caller,
    // since the two pairs call different model methods.
    const auto optionFrame = [page](const char* name, const QString& title, const QString (&captions)[2],
                                          const char* optionName, int firstIndex, std::array<QRadioButton*, 2>& options) {
        auto* frame = new QGroupBox(title, page);
        frame->setObjectName(QString::fromLatin1(name));
        auto* frameLayout = new QVBoxLayout(frame);
        auto* group = new QButtonGroup(frame);
        for (int i = 0; i < 2; ++i) {
            auto* option = new QRadioButton(captions[i], frame);
            option->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(optionName)).arg(firstIndex + i));
            group->addButton(option);
            frameLayout->addWidget(option);
            options[static_cast<std::size_t>(i)] = option;
        }
        return frame;
    };
    const QString orientCaptions[2] = {QStringLiteral("縦"), QStringLiteral("横")};
    const QString scaleCaptions[2] = {QStringLiteral("ﾐﾘ"), QStringLiteral("ｲﾝﾁ")};
    // The numbering of the names follows the model's values: orientations are 1 and 2, units are 0
    // and 1. The handlers below repeat this with i + 1 for orientation and plain i for the unit.
    orientFrames_[0] = optionFrame("FramePaperOrient", QStringLiteral("用紙方向"), orientCaptions, "OptionPaperOrient", 1, orient_);
    orientFrames_[1] = optionFrame("frameTani", QStringLiteral("単位"), scaleCaptions, "OptionScale", 0, scale_);
    for (int i = 0; i < 2; ++i) {
        connect(orient_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { model_.clickOrient(i + 1); }); });
        connect(scale_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { model_.clickScale(i); }); });
    }
    layout->addWidget(orientFrames_[0], 2, 0);
    layout->addWidget(orientFrames_[1], 3, 0);

    // The frame comes ready-made with its four margin boxes and two paper pictures. Their pointers
    // are kept in members because showModel() fills the boxes and switches the pictures.
    const MarginFrame margins = buildMarginFrame(page);
    margin_ = margins.margins;
    paperImage_ = margins.pictures;
    for (int i = 0; i < 4; ++i)
        connect(margin_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { act([&] { model_.editMargin(i, text); }); });
    QWidget* marginFrame = margins.frame;
    layout->addWidget(marginFrame, 2, 1, 2, 2);

    default_ = new QPushButton(QStringLiteral("初期値"), page);
    default_->setObjectName(QStringLiteral("CommandDefault"));
    default_->setToolTip(QStringLiteral("ﾃﾞﾌｫﾙﾄ値に戻す"));
    default_->setAutoDefault(false);
    layout->addWidget(default_, 4, 2, Qt::AlignRight);
    connect(default_, &QPushButton::clicked, this, [this] { act([&] { model_.clickDefault(); }); });
}

// Lays out the summary table on the left, and the sample, sheet names and buttons on the right. At
// the end it collects the widgets that are enabled and disabled together.
void FormInfoForm::buildLabelTab(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    chkLabel_ = new QCheckBox(QStringLiteral("ﾗﾍﾞﾙ印刷を行なう"), page);
    chkLabel_->setObjectName(QStringLiteral("chkLabel"));
    outer->addWidget(chkLabel_);
    connect(chkLabel_, &QCheckBox::clicked, this, [this](bool on) { act([&] { model_.clickLabelCheck(on); }); });

    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("SSFrame2"));
    outer->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);

    // The summary table: a header row, then one row per value with the across and down columns,
    // ruled by lines that turn grey while label printing is off.
    auto* table = new QGridLayout;
    frameLayout->addLayout(table);
    const QString rowCaptions[] = {QStringLiteral("用紙方向"),   QStringLiteral("用紙ｻｲｽﾞ"), QStringLiteral("ﾏｰｼﾞﾝ(右:下)"),
                                   QStringLiteral("ﾏｰｼﾞﾝ(左:上)"), QStringLiteral("ﾗﾍﾞﾙ枚数"), QStringLiteral("ﾗﾍﾞﾙｻｲｽﾞ"),
                                   QStringLiteral("ﾗﾍﾞﾙ間隔"),    QStringLiteral("横"),       QStringLiteral("縦")};
    std::array<QLabel*, 9> rowLabels{};
    for (int i = 0; i < 9; ++i) rowLabels[static_cast<std::size_t>(i)] = namedLabel(frame, QStringLiteral("lblLabel%1").arg(i), rowCaptions[i]);
    // Rows in the order they are shown: header, paper, margin (left:top), margin (right:bottom),
    // counts, sizes, gaps.
    table->addWidget(rowLabels[0], 0, 0);
    table->addWidget(rowLabels[7], 0, 2);
    table->addWidget(rowLabels[8], 0, 4);
    // Contents take the even grid rows and the rules the odd ones. Label 2 goes to row 6 and label
    // 3 to row 4, so the left and top margins stand above the right and bottom ones, unlike the
    // order of the indexes.
    const int rowOf[] = {0, 2, 6, 4, 8, 10, 12};  // by lblLabel index 0..6
    for (int i = 1; i <= 6; ++i) table->addWidget(rowLabels[static_cast<std::size_t>(i)], rowOf[i], 0);
    // The panel must be built before the loop below places its parts, and before
    // connectLabelPanel() and paperBoxes() use them.
    label_ = buildLabelPanelWidgets(frame);
    for (std::size_t a = 0; a < 2; ++a) {
        // Across goes to column 2 and down to column 4; columns 1 and 3 are left for the vertical
        // rules.
        const int column = 2 + 2 * static_cast<int>(a);
        table->addWidget(label_.lblPaperSize[a], 2, column);
        table->addWidget(label_.lblMargin[a], 4, column);
        table->addWidget(label_.lblMargin2[a], 6, column);
        auto* count = new QVBoxLayout;
        count->addWidget(label_.lblLabelNo[a]);
        count->addWidget(label_.labelNo[a]);
        table->addLayout(count, 8, column);
        table->addWidget(label_.labelSize[a], 10, column);
        table->addWidget(label_.labelGap[a], 12, column);
    }
    // Showing the model moves the count scroll bars; only the user's moves go to the model.
    connectLabelPanel(label_, this, model_, [this](auto&& call) {
        if (!showing_) act(call);
    });
    // Rules: under the header and each row (7), left of and between the columns (5).
    for (int i = 0; i < 12; ++i) {
        auto* line = new QFrame(frame);
        line->setObjectName(QStringLiteral("LineLabel%1").arg(i));
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        if (i < 7) {
            line->setFrameShape(QFrame::HLine);
            table->addWidget(line, 2 * i + 1, 0, 1, 5);
        } else {
            line->setFrameShape(QFrame::VLine);
            table->addWidget(line, 0, i == 7 ? 1 : 3, 13, 1);
        }
        lines_[static_cast<std::size_t>(i)] = line;
    }

    auto* right = new QVBoxLayout;
    frameLayout->addLayout(right);
    right->addWidget(label_.lblScaleMode);
    picSample_ = namedLabel(frame, QStringLiteral("picSample"));
    // The fixed size keeps the layout still whatever image drawSample() puts in.
    picSample_->setFixedSize(kLabelSampleWidth, kLabelSampleHeight);
    right->addWidget(picSample_);
    labelName_ = new QComboBox(frame);
    labelName_->setObjectName(QStringLiteral("cmbLabelName"));
    labelName_->setEditable(true);
    // Without NoInsert, Enter in an editable combo box would add the typed text to the list. The
    // entries here come from the model's names alone.
    labelName_->setInsertPolicy(QComboBox::NoInsert);
    labelName_->setToolTip(QStringLiteral("ラベル選択"));
    right->addWidget(labelName_);
    connect(labelName_, &QComboBox::activated, this, [this](int index) { act([&] { model_.applyLabelSheet(index); }); });
    // A text set by the program stands; a user's edit stands only when a name may hold it.
    connect(labelName_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!labelName_->lineEdit()->isModified() || acceptsName(text)) acceptedName_ = text;
    });
    connect(labelName_->lineEdit(), &QLineEdit::textEdited, this, &FormInfoForm::nameEdited);
    auto* buttons = new QHBoxLayout;
    regist_ = new QPushButton(QStringLiteral("登録"), frame);
    regist_->setObjectName(QStringLiteral("btnLabelRegist"));
    delete_ = new QPushButton(QStringLiteral("削除"), frame);
    delete_->setObjectName(QStringLiteral("btnLabelDelete"));
    for (QPushButton* b : {regist_, delete_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    connect(regist_, &QPushButton::clicked, this, [this] {
        const QString name = labelName_->currentText();
        act([&] { model_.registerLabelSheet(name); });
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        // The index can be -1, because showModel() leaves no entry current after it rebuilds the
        // list. The model receives it unchanged.
        const int index = labelName_->currentIndex();
        act([&] { model_.deleteLabelSheet(index); });
    });

    // showModel() enables or disables this list as one. The check box chkLabel_ is left out, since
    // disabling it along with the rest would leave no way to switch label printing on again, and
    // the rules are left out because they are recoloured instead.
    labelItems_ = {labelName_, regist_, delete_, label_.lblScaleMode, picSample_};
    for (QLabel* l : rowLabels) labelItems_.push_back(l);
    for (std::size_t i = 0; i < 2; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{label_.lblPaperSize[i], label_.lblMargin[i], label_.lblMargin2[i],
                                                          label_.lblLabelNo[i], label_.labelNo[i], label_.labelSize[i],
                                                          label_.labelGap[i]})
            labelItems_.push_back(w);
}

void FormInfoForm::buildQueryTab(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("ｸｴﾘｰ"), page));
    query_ = new QPlainTextEdit(page);
    query_->setObjectName(QStringLiteral("txtFormQuery"));
    query_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(query_);
    // QPlainTextEdit has no signal for user edits alone, so this handler also runs for program
    // changes and has to test showing_.
    connect(query_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        const QString text = query_->toPlainText();
        // The box holds at most 1024 bytes of code page 932: a longer text is put back.
        if (LenAnsi(text) > kQueryBytes) {
            showModel();
            return;
        }
        act([&] { model_.editFormQuery(text); });
    });
}

void FormInfoForm::nameEdited(const QString& text) {
    // A paste or drop that would bring a refused character or more than 32 bytes is put back.
    if (acceptsName(text)) return;
    // Restoring the text with the line edit's signals blocked keeps the replacement from being
    // handled as another change of name.
    const QSignalBlocker block(labelName_->lineEdit());
    labelName_->lineEdit()->setText(acceptedName_);
}

// Gathers the boxes anew at each call. The values are matched to the fields of PaperBoxes by
// position, so their order must follow that type.
PaperBoxes FormInfoForm::paperBoxes() const {
    return {paperSize_, margin_, printArea_, label_.labelSize, label_.labelGap, labelName_->lineEdit()};
}

// Returning true ends the handling of an event here, and false lets the watched box process it.
// The name box has its own key rules; other line edits go to the shared length-box handling, and
// what nobody takes goes to QDialog.
bool FormInfoForm::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* nameBox = labelName_->lineEdit();
    if (watched == nameBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(event)) {
            regist_->setFocus();
            return true;
        }
        // A key that is not taken continues to the line edit as usual. After a taken key the
        // resulting text is checked directly, and the event stops so that the line edit does not
        // process the same key again.
        if (!takeLabelNameKey(nameBox, key)) return false;
        nameEdited(nameBox->text());
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto leave = [this](bool gap, int axis) {
        // Disabling a box that has the focus makes it lose the focus, which can happen in the
        // middle of showModel(). Neither that nor a loss of focus while the form is not visible
        // may reach the model.
        if (showing_ || !isVisible()) return;
        act([&] { gap ? model_.leaveLabelGap(axis) : model_.leaveLabelSize(axis); });
    };
    if (box && box != nameBox && takeLengthBoxEvent(paperBoxes(), box, event, leave)) return true;
    return QDialog::eventFilter(watched, event);
}

// Copies the model's controls into the widgets. The flag is cleared unconditionally at the end, so
// this method must not be entered again while it runs: the inner call would lower the guard for
// the rest of the outer one.
void FormInfoForm::showModel() {
    showing_ = true;
    const FormInfoControls& c = model_.controls();
    // Tabs are hidden, not removed, so the page indexes stay 0 to 2 and selectedTab - 1 stays
    // correct even when the label tab is not shown.
    tabs_->setTabVisible(1, c.labelTabShown);
    tabs_->setTabVisible(2, c.queryTabShown);
    tabs_->setCurrentIndex(c.selectedTab - 1);

    for (std::size_t i = 0; i < paperOptions_.size(); ++i)
        checkOnly(paperOptions_[i], c.paperOption == kFirstPaperCode + static_cast<std::int32_t>(i));
    // The last option is code 11, the one that the model can switch off separately.
    paperOptions_.back()->setEnabled(c.userSizeOptionEnabled);
    QStringList listed;
    for (int i = 0; i < freeSize_->count(); ++i) listed << freeSize_->itemText(i);
    {
        const QSignalBlocker block(freeSize_);
        if (listed != c.freeSizeNames) {
            freeSize_->clear();
            freeSize_->addItems(c.freeSizeNames);
        }
        freeSize_->setCurrentIndex(c.freeSizeIndex);
    }
    // The model counts orientation and pictures from 1 but units from 0. A shownPaperImage of 0
    // therefore hides both pictures, while a scaleOption of 0 checks the first unit.
    for (std::size_t i = 0; i < 2; ++i) {
        checkOnly(orient_[i], c.orientOption == static_cast<std::int32_t>(i) + 1);
        checkOnly(scale_[i], c.scaleOption == static_cast<std::int32_t>(i));
        orientFrames_[i]->setEnabled(c.orientScaleEnabled);
        paperImage_[i]->setVisible(c.shownPaperImage == static_cast<std::int32_t>(i) + 1);
        setBoxText(paperSize_[i], c.paperSize[i]);
        setBoxText(printArea_[i], c.printArea[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) setBoxText(margin_[i], c.margin[i]);

    chkLabel_->setChecked(c.labelChecked);
    for (QWidget* w : labelItems_) w->setEnabled(c.labelItemsEnabled);
    // The value is read as a QRgb, with red in bits 16 to 23 and blue in the lowest byte.
    const QColor rule = QColor::fromRgb(c.labelLineColor);
    for (QFrame* line : lines_) {
        QPalette palette = line->palette();
        // A frame line with a plain shadow is drawn in the WindowText colour, so that role carries
        // the grey or normal rule.
        palette.setColor(QPalette::WindowText, rule);
        line->setPalette(palette);
    }
    showLabelPanel(label_, c);
    QStringList names;
    for (int i = 0; i < labelName_->count(); ++i) names << labelName_->itemText(i);
    if (names != c.labelNames) {
        // The list is rebuilt; the typed name stays in the box.
        const QSignalBlocker block(labelName_);
        // The text is saved first because clear() empties the edit box too. Adding entries to an
        // empty combo box makes the first one current, so the index is reset to -1, and the typed
        // text must be put back last or that reset would wipe it.
        const QString typed = labelName_->currentText();
        labelName_->clear();
        labelName_->addItems(c.labelNames);
        labelName_->setCurrentIndex(-1);
        labelName_->setEditText(typed);
    }

    // setPlainText() drops the undo history and sends the cursor to the start, so it is called
    // only when the texts differ.
    if (query_->toPlainText() != c.formQuery) {
        const QSignalBlocker block(query_);
        query_->setPlainText(c.formQuery);
    }
    ok_->setEnabled(c.okEnabled);
    drawSample();
    showing_ = false;
}

void FormInfoForm::drawSample() {
    sample_ = labelSampleImage(model_.sampleValues());
    picSample_->setPixmap(QPixmap::fromImage(sample_));
}

// --- Opener ---------------------------------------------------------------------------------------

FormInfoOpener::FormInfoOpener(DesignerState& state, EngineApi& engine, const Services& services)
    : s_(state), engine_(engine), services_(services), model_(state, engine, *services.messages, *services.host) {}

FormInfoOpener::~FormInfoOpener() = default;

// Hands ShowPaperInfo() a callback that builds, places and runs the form. The form is created
// inside the callback because its constructor already reads the model.
void FormInfoOpener::show(bool labelTab) {
    const bool centre = TakeFirstCentring(s_, QStringLiteral("PaperInfo"));
    ShowPaperInfo(
        model_, labelTab,
        [this, centre] {
            FormInfoForm form(model_, services_.owner);
            const ScreenMetrics& screen = services_.screen;
            const WindowRect owner = services_.owner ? windowRectTwips(services_.owner, screen) : WindowRect{};
            // Centred over the main window the first time after start-up, else where it was designed;
            // either at the size its controls need, which Qt would grow it to at its showing.
            const WindowRect shown = fitToLayout(&form, kFormInfoDesignedRect, screen);
            applyWindowRect(&form, centre ? CenterFormOnOwner(owner, shown, screen) : shown, screen);
            // The form lives on the stack and exec() returns only when it has closed. form_ is
            // valid for that time alone and is cleared before the form is destroyed.
            form_ = &form;
            form.exec();
            form_ = nullptr;
        },
        s_, engine_, *services_.view, services_.cursor);
}

void FormInfoOpener::registerIn(DialogRegistry& registry) {
    // The entry captures the bare pointer, so this opener has to outlive the registry's use of it.
    // registerFormInfoOpener() avoids that condition by sharing ownership.
    registry.registerOpener(QStringLiteral("PaperInfo"), [this] { show(false); });
}

std::shared_ptr<FormInfoOpener> registerFormInfoOpener(DialogRegistry& registry, DesignerState& state, EngineApi& engine,
                                                       const FormInfoOpener::Services& services) {
    auto opener = std::make_shared<FormInfoOpener>(state, engine, services);
    // The captured shared_ptr keeps the opener alive as long as the registry holds the entry. The
    // caller gets the same object and can use it to open the form with show(true).
    registry.registerOpener(QStringLiteral("PaperInfo"), [opener] { opener->show(false); });
    return opener;
}

}  // namespace rpt::designer::ui
