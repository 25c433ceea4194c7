/*
 * Presents a five-page wizard for choosing a form file, paper, margins, labels and grid pitch, and
 * registers its opener. The dialog holds no settings: a user action goes through act to a method
 * of WizardForm, after which showModel copies the model's controls back into the widgets of all
 * pages. The flag showing_ breaks the loop that would arise when this copying makes widgets signal
 * again. WizardOpener creates model and dialog for one showing, and WindowWizardHost passes the
 * model's requests on to the main window.
 */
#include "designer/ui/dialogs/wizard_form_view.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/dialogs/label_sheets.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/view_settings.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/dialogs/paper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {
namespace {

QLabel* wrapped(QWidget* parent, const QString& name, const QString& text) {
    QLabel* label = namedLabel(parent, name, text);
    label->setWordWrap(true);
    return label;
}

// Membership in the group makes the buttons exclusive, so checking one clears the others. The
// connections use clicked, which a programmatic setChecked does not emit.
QRadioButton* option(QWidget* parent, QButtonGroup* group, const QString& name, const QString& text) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    group->addButton(button);
    return button;
}

// The picture beside a page's explanation: a form sheet with ruled lines (the form to design) or
// a sheet under grid points (grid pitches).
QLabel* pagePicture(QWidget* parent, int page) {
    QPixmap picture(52, 68);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QRect r(2, 2, 47, 63);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(r);
    if (page == 1) {
        p.setPen(QPen(Qt::darkGray, 2));
        // With r spanning rows 2 to 64, the lines fall at y = 12, 21, 30, 39, 48 and 57, so six
        // rules fit and the lower edge stays free.
        for (int y = r.top() + 10; y < r.bottom() - 6; y += 9) p.drawLine(r.left() + 7, y, r.right() - 7, y);
    } else {
        p.setPen(Qt::darkGray);
        // Stepping by 5 from the inside of the frame gives x = 7 to 47 and y = 7 to 62, that is 9
        // by 12 points, none of them on the outline.
        for (int y = r.top() + 5; y < r.bottom(); y += 5)
            for (int x = r.left() + 5; x < r.right(); x += 5) p.drawPoint(x, y);
    }
    // The painter is closed before the pixmap is given to the label, so that no painter is still
    // active on it when it is shared.
    p.end();
    QLabel* label = namedLabel(parent, QStringLiteral("picPage%1").arg(page));
    label->setPixmap(picture);
    return label;
}

// Page 2's picture: an upright and a lying sheet; the chosen orientation's sheet stands framed in
// the highlight colour, the other one faded.
QPixmap orientationPicture(std::int32_t orientation, const QColor& highlight) {
    QPixmap picture(96, 68);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const std::array<QRect, 2> sheets{QRect(QPoint(4, 14), QSize(28, 40)), QRect(QPoint(44, 20), QSize(40, 28))};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const bool chosen = orientation == static_cast<std::int32_t>(i) + 1;
        // Orientation 1 is the upright sheet and 2 the lying one. For 2, the first sheet is faded
        // to 0.3 and the second is drawn in full and framed. With any other value neither is
        // chosen, and both appear at full strength without a frame.
        const bool known = orientation == 1 || orientation == 2;
        p.setOpacity(chosen || !known ? 1.0 : 0.3);
        p.drawPixmap(sheets[i].topLeft(), sheetPicture(i == 1));
        if (!chosen) continue;
        p.setPen(QPen(highlight, 2));
        p.setBrush(Qt::NoBrush);
        // The right and bottom grow by one less than the left and top, because drawRect reaches
        // one pixel further than the size. Around the upright sheet, which fills columns 4 to 31,
        // the lines lie at 1 and 34, three pixels off on either side.
        p.drawRect(sheets[i].adjusted(-3, -3, 2, 2));
    }
    p.end();
    return picture;
}

// What the main window does for the wizard, from its parts.
class WindowWizardHost final : public WizardHost {
public:
    explicit WindowWizardHost(const DialogOpenerParts& parts) : parts_(parts) {}
    bool SaveChangesFirst() override { return parts_.saveChangesFirst(); }
    // The wizard expects a status number rather than a bool: 0 for a form that was opened, -1 for
    // one that was not.
    std::int32_t OpenFormFile(const QString& path) override { return parts_.openForm(path) ? 0 : -1; }
    void SetPaperTools(std::int32_t paperSize) override { parts_.formInfoHost->SetPaperTools(paperSize); }
    void SetOrientTools(std::int32_t orientation) override { parts_.formInfoHost->SetOrientTools(orientation); }
    void SetPageExtent() override { parts_.formInfoHost->SetPageExtent(); }
    void SetParamWindow() override { parts_.formInfoHost->SetParamWindow(); }
    void ScrollToOrigin() override { parts_.formInfoView->ScrollToOrigin(); }
    void RefreshView() override { parts_.formInfoView->RefreshView(); }
    void RedrawCanvas() override { parts_.formInfoView->RedrawCanvas(); }
    void SetMainCaption() override { parts_.formInfoView->SetMainCaption(); }
    void SetScrollSteps() override { parts_.formInfoView->SetScrollSteps(); }
    void ChangeGridPitchX(std::int16_t index) override { parts_.viewSettings->ChangeGridPitchX(index); }
    void ChangeGridPitchY(std::int16_t index) override { parts_.viewSettings->ChangeGridPitchY(index); }

private:
    // A copy, so the host does not depend on the lifetime of the object given to
    // registerWizardForm. What the copied pointers refer to must still outlive the host.
    DialogOpenerParts parts_;
};

}  // namespace

// Runs one change of the model and then redraws everything from it. Calls made while showModel is
// running are dropped, since they come from widgets being set and not from the user. A new control
// should report through here; otherwise its effects on other controls and pages stay invisible
// until the next refresh.
template <typename Action>
void WizFormCreate::act(Action action) {
    if (showing_) return;
    action();
    showModel();
}

// The order matters: the pages come first, then the buttons, then the key gates that need both,
// and last the first showModel. The model must already be opened, because its controls are read
// here, and it must outlive the dialog, which keeps a reference.
WizFormCreate::WizFormCreate(WizardForm& model, QWidget* owner) : QDialog(owner), model_(model) {
    setObjectName(kWizFormCreateName);
    setWindowTitle(kWizardTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("SSActiveTabs1"));
    // The array order is the page order: showModel turns page number n into stack index n - 1, so
    // the file page is 1 and the grid page is 5. Braces guarantee that the builders run from left
    // to right.
    const std::array<QWidget*, kWizardPageCount> built{buildFilePage(), buildPaperPage(), buildMarginPage(),
                                                       buildLabelPage(), buildGridPage()};
    for (std::size_t i = 0; i < built.size(); ++i) {
        built[i]->setObjectName(QStringLiteral("SSActiveTabPanel1%1").arg(i));
        pages_->addWidget(built[i]);
    }
    layout->addWidget(pages_);
    // The pages share the largest one's size: the wizard keeps its size as they turn.
    QSize largest;
    for (QWidget* page : built) largest = largest.expandedTo(page->sizeHint());
    pages_->setMinimumSize(largest);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Left to itself, QDialog would make whichever button has the focus the default. Switching
        // that off leaves the choice for Enter to showModel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    cancel_ = button("btnCancel", QStringLiteral("キャンセル"));
    buttons->addStretch();
    prev_ = button("btnPrev", QStringLiteral("戻る"));
    next_ = button("btnNext", QStringLiteral("次へ"));
    ok_ = button("btnOk", QStringLiteral("完了"));
    help_ = button("btnHelp", QStringLiteral("ヘルプ"));
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // The model may refuse to be cancelled, in which case the wizard stays open. Only this
        // button asks it.
        if (model_.cancel()) reject();
    });
    connect(prev_, &QPushButton::clicked, this, [this] { act([&] { model_.prev(); }); });
    connect(next_, &QPushButton::clicked, this, [this] { act([&] { model_.next(); }); });
    connect(ok_, &QPushButton::clicked, this, &WizFormCreate::finish);
    // Help changes no setting, so it skips act and the refresh.
    connect(help_, &QPushButton::clicked, this, [this] { model_.help(); });

    // Enter moves along the paper and margin boxes, then along the label lengths, to 次へ.
    gatePaperBoxes(paperBoxes(), next_, next_, this);

    // Must stay behind the page builders and the buttons, since it writes to nearly every widget
    // they create.
    showModel();
}

// The builders only create and connect widgets and leave them without values; showModel fills them
// in. The page has no parent at first and gets one when the constructor adds it to the stack.
QWidget* WizFormCreate::buildFilePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(page, QStringLiteral("Label1"), QStringLiteral("レポートエディタで設計するフォームを選択します。")));
    layout->addWidget(wrapped(page, QStringLiteral("Label2"),
                              QStringLiteral("新しいフォームを作成する場合は新規作成、既に作成済みのフォームを編集する"
                                             "場合は編集するフォームを選択してください。")));
    layout->addWidget(pagePicture(page, 1));
    auto* frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* frameLayout = new QGridLayout(frame);
    auto* group = new QButtonGroup(frame);
    const QString captions[] = {QStringLiteral("新規作成"), QStringLiteral("既存のフォームを開く"),
                                QStringLiteral("最近使ったフォームを開く")};
    for (int i = 0; i < 3; ++i) {
        fileOptions_[static_cast<std::size_t>(i)] = option(frame, group, QStringLiteral("optFile%1").arg(i), captions[i]);
        // The index i doubles as the model's number for the choice: 0 for a new form, 1 for an
        // existing file, 2 for a recent one. showModel compares fileOption with the same numbers.
        connect(fileOptions_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { model_.clickFileOption(i); }); });
    }
    formFile_ = new QLineEdit(frame);
    formFile_->setObjectName(QStringLiteral("txtFormFile"));
    formFile_->setMaxLength(256);
    // textEdited is emitted for the user's typing but not for setText, so writing the model's text
    // back does not count as another edit.
    connect(formFile_, &QLineEdit::textEdited, this, [this](const QString& t) { act([&] { model_.editFormFile(t); }); });
    browse_ = new QPushButton(QStringLiteral("…"), frame);
    browse_->setObjectName(QStringLiteral("btnFormFile"));
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, [this] { act([&] { model_.browseFormFile(); }); });
    recent_ = new QListWidget(frame);
    recent_->setObjectName(QStringLiteral("lstSelForm"));
    // This signal also comes when showModel refills the list or sets its row. Such calls end at
    // the showing_ test in act; without it they would overwrite the model's choice with a passing
    // row.
    connect(recent_, &QListWidget::currentRowChanged, this, [this](int row) { act([&] { model_.selectRecent(row); }); });
    // The first click of the double click has already reported its row through currentRowChanged,
    // so the model knows the form by the time finish runs.
    connect(recent_, &QListWidget::itemDoubleClicked, this, [this] { finish(); });
    frameLayout->addWidget(fileOptions_[0], 0, 0, 1, 2);
    frameLayout->addWidget(fileOptions_[1], 1, 0, 1, 2);
    frameLayout->addWidget(formFile_, 2, 0);
    frameLayout->addWidget(browse_, 2, 1);
    frameLayout->addWidget(fileOptions_[2], 3, 0, 1, 2);
    frameLayout->addWidget(recent_, 4, 0, 1, 2);
    layout->addWidget(frame);
    // The two start-up boxes, one above the other.
    dispInit_ = new QCheckBox(QStringLiteral("レポートエディタ起動時にこのダイアログを表示する"), page);
    dispInit_->setObjectName(QStringLiteral("chkDispInit"));
    dispDialog_ = new QCheckBox(QStringLiteral("次回からこのダイアログボックスを表示しない"), page);
    dispDialog_->setObjectName(QStringLiteral("chkDispDialog"));
    connect(dispInit_, &QCheckBox::clicked, this, [this](bool on) { act([&] { model_.clickDispInit(on); }); });
    connect(dispDialog_, &QCheckBox::clicked, this, [this](bool on) { act([&] { model_.clickDispDialog(on); }); });
    layout->addWidget(dispInit_);
    layout->addWidget(dispDialog_);
    return page;
}

// Offers orientation, nine paper options and the list of user-defined sizes. Picking a paper here
// can also alter the boxes of the margin and label pages, which is why act refreshes all pages and
// not just the current one.
QWidget* WizFormCreate::buildPaperPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(wrapped(page, QStringLiteral("Label6"), QStringLiteral("フォームの用紙サイズと用紙方向を設定します。")), 0, 0, 1, 2);
    layout->addWidget(wrapped(page, QStringLiteral("Label7"),
                              QStringLiteral("ユーザー定義サイズを選択する場合は、環境設定画面で、使用するユーザー定義"
                                             "サイズの用紙を作成しておきます。")),
                      1, 0, 1, 2);
    auto* orientFrame = new QGroupBox(QStringLiteral("用紙方向"), page);
    orientFrame->setObjectName(QStringLiteral("FramePaperOrient"));
    orientFrame_ = orientFrame;
    auto* orientLayout = new QVBoxLayout(orientFrame);
    auto* orientGroup = new QButtonGroup(orientFrame);
    for (int i = 0; i < 2; ++i) {
        // Orientation counts from 1 both in the object name and in the model, so index 0 is
        // upright and stands for 1, index 1 lies and stands for 2.
        orient_[static_cast<std::size_t>(i)] = option(orientFrame, orientGroup, QStringLiteral("OptionPaperOrient%1").arg(i + 1),
                                                      i == 0 ? QStringLiteral("縦") : QStringLiteral("横"));
        orientLayout->addWidget(orient_[static_cast<std::size_t>(i)]);
        connect(orient_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { model_.clickOrient(i + 1); }); });
    }
    layout->addWidget(orientFrame, 2, 0, Qt::AlignTop);

    auto* sizeFrame = new QGroupBox(QStringLiteral("用紙サイズ"), page);
    sizeFrame->setObjectName(QStringLiteral("FramePaperSize"));
    auto* sizeLayout = new QGridLayout(sizeFrame);
    auto* paperGroup = new QButtonGroup(sizeFrame);
    const QStringList& captions = paperOptionCaptions();
    for (int i = 0; i < 9; ++i) {
        // The option's number follows from its place in paperOptionCaptions, and showModel uses
        // the same sum to find the checked one. Inserting or reordering captions would therefore
        // give papers the wrong numbers.
        const std::int32_t code = kWizardFirstPaperOption + i;
        auto* button = option(sizeFrame, paperGroup, QStringLiteral("OptPaperSize%1").arg(code), captions[i]);
        paperOptions_[static_cast<std::size_t>(i)] = button;
        // Fills the first column with five options and the second with four: i = 7 lands in row 2,
        // column 1. Row 5 stays free for the list of user-defined sizes.
        sizeLayout->addWidget(button, i % 5, i / 5);
        connect(button, &QRadioButton::clicked, this, [this, code] { act([&] { model_.clickPaperSize(code); }); });
    }
    freeSize_ = new QComboBox(sizeFrame);
    freeSize_->setObjectName(QStringLiteral("ComboFreeSize"));
    // activated reports only a choice by the user, also when the same entry is picked again.
    // currentIndexChanged would fire during a refresh as well and miss such a repeated choice.
    connect(freeSize_, &QComboBox::activated, this, [this](int index) { act([&] { model_.clickFreeSize(index); }); });
    sizeLayout->addWidget(namedLabel(sizeFrame, QStringLiteral("Label56"), QStringLiteral("(用紙ｻｲｽﾞ : ﾏｰｼﾞﾝ)")), 5, 0);
    sizeLayout->addWidget(freeSize_, 5, 1);
    layout->addWidget(sizeFrame, 2, 1);
    orientPicture_ = namedLabel(page, QStringLiteral("picPage2"));
    layout->addWidget(orientPicture_, 3, 0, Qt::AlignTop);
    return page;
}

// The unit, paper size and margins are edited here. The typed text goes to the model at each
// keystroke, and values that depend on it come back through showModel, while setBoxText leaves the
// box being typed in untouched as long as its text agrees.
QWidget* WizFormCreate::buildMarginPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(wrapped(page, QStringLiteral("Label8"), QStringLiteral("印刷時の用紙のマージンを設定します。")), 0, 0, 1, 3);
    layout->addWidget(wrapped(page, QStringLiteral("Label9"),
                              QStringLiteral("マージンの増減にあわせて、印字領域サイズも変更する必要があります。")),
                      1, 0, 1, 3);
    layout->addWidget(wrapped(page, QStringLiteral("Label13"),
                              QStringLiteral("\"初期値\"ボタンを押すと、環境設定画面で設定されている値に戻ります。")),
                      2, 0, 1, 3);
    auto* scaleFrame = new QGroupBox(QStringLiteral("単位"), page);
    scaleFrame->setObjectName(QStringLiteral("frameTani"));
    scaleFrame_ = scaleFrame;
    auto* scaleLayout = new QVBoxLayout(scaleFrame);
    auto* scaleGroup = new QButtonGroup(scaleFrame);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is millimetres and 1 is inches, the numbers that clickScale receives and that
        // showModel compares with unit.
        scale_[static_cast<std::size_t>(i)] = option(scaleFrame, scaleGroup, QStringLiteral("OptScale%1").arg(i),
                                                     i == 0 ? QStringLiteral("ﾐﾘ") : QStringLiteral("ｲﾝﾁ"));
        scaleLayout->addWidget(scale_[static_cast<std::size_t>(i)]);
        connect(scale_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { act([&] { model_.clickScale(i); }); });
    }
    layout->addWidget(scaleFrame, 3, 0, Qt::AlignTop);

    auto* sizeFrame = new QGroupBox(QStringLiteral("用紙サイズ"), page);
    sizeFrame->setObjectName(QStringLiteral("SSFrame2"));
    auto* sizeLayout = new QGridLayout(sizeFrame);
    for (int i = 0; i < 2; ++i) {
        const auto a = static_cast<std::size_t>(i);
        paperSize_[a] = lengthBox(sizeFrame, QStringLiteral("TextPaperSize%1").arg(i));
        sizeLayout->addWidget(new QLabel(i == 0 ? QStringLiteral("横") : QStringLiteral("縦"), sizeFrame), i, 0);
        sizeLayout->addWidget(paperSize_[a], i, 1);
        connect(paperSize_[a], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { act([&] { model_.editPaperSize(i, text); }); });
    }
    layout->addWidget(sizeFrame, 3, 1, Qt::AlignTop);

    // The struct holds only pointers and may go out of scope; the widgets belong to the page. They
    // are copied to members here because showModel and paperBoxes need them later.
    const MarginFrame margins = buildMarginFrame(page);
    margin_ = margins.margins;
    paperImage_ = margins.pictures;
    for (int i = 0; i < 4; ++i)
        connect(margin_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) { act([&] { model_.editMargin(i, text); }); });
    for (int i = 0; i < 2; ++i) {
        // These boxes are hidden and placed in no layout. They still exist because paperBoxes
        // hands them to the shared paper helpers, and showModel keeps their text up to date.
        printArea_[static_cast<std::size_t>(i)] = lengthBox(margins.frame, QStringLiteral("TextPrintArea%1").arg(i));
        printArea_[static_cast<std::size_t>(i)]->hide();  // always the paper less its margins
    }
    QWidget* marginFrame = margins.frame;
    layout->addWidget(marginFrame, 3, 2);
    auto* defaults = new QPushButton(QStringLiteral("初期値"), page);
    defaults->setObjectName(QStringLiteral("CommandDefault"));
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this] { act([&] { model_.clickDefault(); }); });
    layout->addWidget(defaults, 4, 2, Qt::AlignRight);
    return page;
}

// Lets the user turn on label printing, pick a sheet by name and set the number, size and gap of
// the labels beside a sample drawing. The index a, or axis, is 0 for across and 1 for down
// throughout.
QWidget* WizFormCreate::buildLabelPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(wrapped(page, QStringLiteral("Label10"),
                              QStringLiteral("ラベル印刷の場合は、ラベル印刷チェックボックスをクリックして、ラベルの枚数"
                                             "やサイズの設定を行います。")),
                      0, 0, 1, 2);
    chkLabel_ = new QCheckBox(QStringLiteral("ﾗﾍﾞﾙ印刷"), page);
    chkLabel_->setObjectName(QStringLiteral("chkLabel"));
    connect(chkLabel_, &QCheckBox::clicked, this, [this](bool on) { act([&] { model_.clickLabelCheck(on); }); });
    layout->addWidget(chkLabel_, 1, 0);
    labelName_ = new QComboBox(page);
    labelName_->setObjectName(QStringLiteral("cmbLabelName"));
    labelName_->setEditable(true);
    // The name can be typed freely, but Enter must not add it to the list: the entries mirror the
    // model's labelNames, and an extra one would make showModel rebuild the list.
    labelName_->setInsertPolicy(QComboBox::NoInsert);
    labelName_->setToolTip(QStringLiteral("ラベル選択"));
    connect(labelName_, &QComboBox::activated, this, [this](int index) { act([&] { model_.applyLabelSheet(index); }); });
    layout->addWidget(labelName_, 1, 1);

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("SSPanel2"));
    auto* table = new QGridLayout(panel);
    table->addWidget(new QLabel(QStringLiteral("用紙方向"), panel), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("横"), panel), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("縦"), panel), 0, 2);
    label_ = buildLabelPanelWidgets(panel);
    table->addWidget(label_.lblScaleMode, 0, 3);
    const QString rows[] = {QStringLiteral("用紙ｻｲｽﾞ"), QStringLiteral("ﾏｰｼﾞﾝ(左:上)"), QStringLiteral("ﾏｰｼﾞﾝ(右:下)"),
                            QStringLiteral("ﾗﾍﾞﾙ枚数"), QStringLiteral("ﾗﾍﾞﾙｻｲｽﾞ"), QStringLiteral("ﾗﾍﾞﾙ間隔")};
    for (int r = 0; r < 6; ++r) table->addWidget(new QLabel(rows[r], panel), r + 1, 0);
    // Column 0 holds the row captions and row 0 the headings, so axis a goes to column a + 1: the
    // across values stand in column 1 and the down values in column 2. The row numbers here must
    // match the order of the captions above.
    for (std::size_t a = 0; a < 2; ++a) {
        const int column = static_cast<int>(a) + 1;
        table->addWidget(label_.lblPaperSize[a], 1, column);
        table->addWidget(label_.lblMargin[a], 2, column);
        table->addWidget(label_.lblMargin2[a], 3, column);
        auto* count = new QHBoxLayout;
        count->addWidget(label_.labelNo[a]);
        count->addWidget(label_.lblLabelNo[a]);
        table->addLayout(count, 4, column);
        table->addWidget(label_.labelSize[a], 5, column);
        table->addWidget(label_.labelGap[a], 6, column);
    }
    // The panel's signals are passed through act as well, so they get the same guard and refresh
    // as the other controls.
    connectLabelPanel(label_, this, model_, [this](auto&& call) { act(call); });
    layout->addWidget(panel, 2, 0);
    picSample_ = namedLabel(page, QStringLiteral("picSample"));
    // The same measures that labelSampleImage uses, so the picture fills the label without scaling
    // or clipping.
    picSample_->setFixedSize(kLabelSampleWidth, kLabelSampleHeight);
    layout->addWidget(picSample_, 2, 1);
    return page;
}

// Builds two like groups of grid pitches, one for each axis. The loop over axis keeps them in
// step, with 0 for the horizontal pitch and 1 for the vertical one.
QWidget* WizFormCreate::buildGridPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(wrapped(page, QStringLiteral("Label11"), QStringLiteral("レポートエディタの縦横のグリッド間隔を設定します。")), 0, 0, 1, 2);
    layout->addWidget(wrapped(page, QStringLiteral("Label12"),
                              QStringLiteral("グリッド間隔は、作成する帳票にあったものを設定しておくと、設計作業が楽に"
                                             "行えます。")),
                      1, 0, 1, 2);
    layout->addWidget(wrapped(page, QStringLiteral("Label14"),
                              QStringLiteral("レポートエディタのメニューで、「グリッドにあわせる／あわせない」を設定でき"
                                             "ます。")),
                      2, 0, 1, 2);
    for (int axis = 0; axis < 2; ++axis) {
        auto* frame = new QGroupBox(axis == 0 ? QStringLiteral("ｸﾞﾘｯﾄﾞの間隔(横)") : QStringLiteral("ｸﾞﾘｯﾄﾞの間隔(縦)"), page);
        frame->setObjectName(QStringLiteral("SSFrame4%1").arg(axis));
        auto* grid = new QGridLayout(frame);
        auto* group = new QButtonGroup(frame);
        const QStringList captions = wizardGridCaptions(axis == 1);
        // A reference, so that the buttons land in the member array; a copy would leave gridX_ or
        // gridY_ without its pointers for showModel.
        auto& options = axis == 0 ? gridX_ : gridY_;
        for (int i = 0; i < kWizardGridOptions; ++i) {
            auto* button = option(frame, group, QStringLiteral("%1%2").arg(axis == 0 ? "optWGrid" : "optHGrid").arg(i),
                                  captions[i]);
            options[static_cast<std::size_t>(i)] = button;
            // Seven options to a column: i = 8 goes to row 1, column 1.
            grid->addWidget(button, i % 7, i / 7);
            connect(button, &QRadioButton::clicked, this, [this, axis, i] {
                // axis and i are captured by value because both loop variables are gone by the
                // time a button is clicked.
                act([&] { axis == 0 ? model_.clickGridX(i) : model_.clickGridY(i); });
            });
        }
        layout->addWidget(frame, 3, axis);
    }
    // Any page number except 1 draws the sheet with grid points; the 5 also becomes part of the
    // label's object name.
    layout->addWidget(pagePicture(page, 5), 4, 0, Qt::AlignTop);
    return page;
}

// Completes the wizard from the button or from a double click on a recent form. It does not go
// through act, because on success the dialog closes and needs no refresh. When the model refuses,
// the wizard stays open and shows whatever state the model is now in.
void WizFormCreate::finish() {
    if (showing_) return;
    if (model_.finish()) {
        accept();
        return;
    }
    showModel();
}

// The values are matched by position, so their order must follow the fields of PaperBoxes. It only
// gathers pointers and can be called for every event, but needs the pages to be built, since the
// name box lives inside the combo box.
PaperBoxes WizFormCreate::paperBoxes() const {
    return {paperSize_, margin_, printArea_, label_.labelSize, label_.labelGap, labelName_->lineEdit()};
}

// Receives the events of the boxes that gatePaperBoxes was given. Key presses in the label name go
// to takeLabelNameKey, other events of line edits to takeLengthBoxEvent, and what neither takes
// goes to QDialog. Returning true keeps the event from the box.
bool WizFormCreate::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* nameBox = labelName_->lineEdit();
    if (watched == nameBox && event->type() == QEvent::KeyPress) {
        // The answer is final: with false the key goes on to the name box without a detour through
        // the length box handling.
        return takeLabelNameKey(nameBox, static_cast<QKeyEvent*>(event));
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto leave = [this](bool gap, int axis) {
        // A box can also lose the focus because a refresh disables it or because the dialog
        // closes. Neither means that the user has finished a value, so the model is not told.
        if (showing_ || !isVisible()) return;
        act([&] { gap ? model_.leaveLabelGap(axis) : model_.leaveLabelSize(axis); });
    };
    if (box && box != nameBox && takeLengthBoxEvent(paperBoxes(), box, event, leave)) return true;
    return QDialog::eventFilter(watched, event);
}

// Copies the model's whole state into the widgets, whichever page is visible, so no caller needs
// to know what a change affected. It only reads from the model, and it can run repeatedly without
// side effects on typing or scrolling when nothing has changed.
void WizFormCreate::showModel() {
    // Set for the whole function and cleared at its end, because list rows and scroll bars signal
    // when set by code. An early return in between would leave it set, and act would then ignore
    // every further action.
    showing_ = true;
    const WizardControls& c = model_.controls();
    pages_->setCurrentIndex(c.page - 1);
    prev_->setEnabled(c.prevEnabled);
    next_->setEnabled(c.nextEnabled);
    ok_->setEnabled(c.finishEnabled);
    // Enter goes on: to the next page while there is one, else it completes.
    (c.nextEnabled || !c.finishEnabled ? next_ : ok_)->setDefault(true);

    for (std::size_t i = 0; i < fileOptions_.size(); ++i)
        checkOnly(fileOptions_[i], c.fileOption == static_cast<std::int32_t>(i));
    setBoxText(formFile_, c.formFile);
    formFile_->setEnabled(c.formFileEnabled);
    browse_->setEnabled(c.formFileEnabled);
    QStringList listed;
    for (int i = 0; i < recent_->count(); ++i) listed << recent_->item(i)->text();
    // Refilling would lose the scroll position and delete the items, possibly while the list is
    // still reporting a click on one of them. The entries are therefore compared first and
    // replaced only when they differ.
    if (listed != c.recentFiles) {
        recent_->clear();
        recent_->addItems(c.recentFiles);
    }
    // Set after the refill, which disturbs the current row. An index of -1 leaves no row current.
    recent_->setCurrentRow(c.recentIndex);
    recent_->setEnabled(c.recentEnabled);
    dispInit_->setChecked(c.dispInit);
    dispDialog_->setChecked(c.dispDialog);

    for (std::size_t i = 0; i < 2; ++i) checkOnly(orient_[i], c.orientation == static_cast<std::int32_t>(i) + 1);
    orientPicture_->setPixmap(orientationPicture(c.orientation, palette().color(QPalette::Highlight)));
    for (std::size_t i = 0; i < paperOptions_.size(); ++i)
        checkOnly(paperOptions_[i], c.paperOption == kWizardFirstPaperOption + static_cast<std::int32_t>(i));
    // The last option is the user-defined size; it is available under the same condition as the
    // list that names these sizes.
    paperOptions_.back()->setEnabled(c.userSizeEnabled);
    freeSize_->setEnabled(c.userSizeEnabled);
    QStringList sizes;
    for (int i = 0; i < freeSize_->count(); ++i) sizes << freeSize_->itemText(i);
    if (sizes != c.userSizes) {
        freeSize_->clear();
        freeSize_->addItems(c.userSizes);
    }
    // Filling an empty combo box makes its first entry current, so the model's index is applied
    // afterwards even if it has not changed.
    freeSize_->setCurrentIndex(c.userSizeIndex);
    orientFrame_->setEnabled(c.orientScaleEnabled);
    scaleFrame_->setEnabled(c.orientScaleEnabled);

    // Width and height of the print area are computed from the paper when asked for, so they
    // follow the paper and margins in this same refresh.
    const std::array<QString, 2> area{c.paper.printAreaWidth(), c.paper.printAreaHeight()};
    for (std::size_t i = 0; i < 2; ++i) {
        checkOnly(scale_[i], c.unit == static_cast<std::int32_t>(i));
        // The two pictures lie in one cell: 1 shows the upright sheet, 2 the lying one, and any
        // other value hides both.
        paperImage_[i]->setVisible(c.shownPaperImage == static_cast<std::int32_t>(i) + 1);
        setBoxText(printArea_[i], area[i]);
    }
    setBoxText(paperSize_[0], c.paper.paperWidth);
    setBoxText(paperSize_[1], c.paper.paperHeight);
    for (std::size_t i = 0; i < 4; ++i) setBoxText(margin_[i], c.paper.margins[i]);

    chkLabel_->setChecked(c.labelPrint);
    for (QWidget* w : std::initializer_list<QWidget*>{labelName_, label_.labelNo[0], label_.labelNo[1], label_.labelSize[0],
                                                      label_.labelSize[1], label_.labelGap[0], label_.labelGap[1]})
        w->setEnabled(c.labelItemsEnabled);
    // The model's controls serve directly as the panel's texts. Setting the scroll bars here can
    // emit valueChanged, which showing_ keeps from reaching the model.
    showLabelPanel(label_, c);
    QStringList names;
    for (int i = 0; i < labelName_->count(); ++i) names << labelName_->itemText(i);
    if (names != c.labelNames) {
        labelName_->clear();
        labelName_->addItems(c.labelNames);
    }
    // Must follow the refill, which resets the index. In an editable combo box it also replaces
    // the text in the box with that of the chosen entry.
    labelName_->setCurrentIndex(c.labelSheetIndex);
    for (std::size_t i = 0; i < gridX_.size(); ++i) {
        checkOnly(gridX_[i], c.gridX == static_cast<std::int32_t>(i));
        checkOnly(gridY_[i], c.gridY == static_cast<std::int32_t>(i));
    }
    // Drawn again on each refresh, so the sample follows every change to the sheet. The image is
    // kept in a member beside the pixmap made from it.
    sample_ = labelSampleImage(model_.sampleValues());
    picSample_->setPixmap(QPixmap::fromImage(sample_));
    showing_ = false;
}

// --- Opener ---------------------------------------------------------------------------------------

WizardOpener::WizardOpener(DesignerState& state, EngineApi& engine, const Services& services)
    : s_(state), engine_(engine), services_(services) {}

// Blocks until the wizard is closed. The model is declared before the form and so destroyed after
// it, which the form's reference to it requires.
void WizardOpener::show() {
    // Loaded anew for every showing.
    WizardForm model(s_, engine_, {*services_.messages, *services_.host, services_.fileDialog, services_.cursor});
    // Has to come before the form is built, because the form's constructor already displays the
    // model's controls.
    model.open();
    WizFormCreate form(model, services_.owner);
    const ScreenMetrics& screen = services_.screen;
    const WindowRect owner = services_.owner ? windowRectTwips(services_.owner, screen) : WindowRect{};
    // The form is first fitted to its layout and then centred, since the position depends on the
    // final size. Without an owner the calculation starts from an empty rectangle.
    applyWindowRect(&form, CenterFormOnOwner(owner, fitToLayout(&form, kWizardDesignedRect, screen), screen), screen);
    // form_ points to a local object, so it is set only for the time of exec and cleared before
    // the form goes out of scope. Outside a showing it is null.
    form_ = &form;
    form.exec();
    form_ = nullptr;
}

std::shared_ptr<WizardOpener> registerWizardForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    // These parts are dereferenced or called later without a test, so a missing one means no
    // registration and a null result, which the caller has to expect. The file dialog, cursor,
    // screen and owner are not required here.
    if (!parts.state || !parts.engine || !parts.ports.messages || !parts.formInfoHost || !parts.formInfoView ||
        !parts.viewSettings || !parts.saveChangesFirst || !parts.openForm)
        return nullptr;
    auto host = std::make_shared<WindowWizardHost>(parts);
    // The metrics are read once, at registration, and every later showing uses this copy. Without
    // a screen port the default values apply.
    const ScreenMetrics screen = parts.ports.screen ? parts.ports.screen->metrics() : ScreenMetrics{};
    auto opener = std::make_shared<WizardOpener>(
        *parts.state, *parts.engine,
        WizardOpener::Services{parts.ports.messages, parts.ports.fileDialog, parts.ports.cursor, host.get(), screen,
                               parts.owner});
    // The opener stores only a plain pointer to the host, so the lambda captures both: the host
    // then lives as long as the registered entry that may call it.
    registry.registerOpener(kWizFormCreateName, [opener, host] { opener->show(); });
    return opener;
}

}  // namespace rpt::designer::ui
