/*
 * Builds the modal two-tab dialog for a grid field and registers the function that opens it. A
 * user action goes to a method of form_, and mirror() then copies form_.controls() back onto the
 * widgets, so a value the form changed or refused shows at once. The mirroring_ flag and the
 * signal blockers keep that copy from being taken for new input. The constructor builds the
 * widgets without filling them, so load() has to run before the dialog is shown. The format editor
 * stands apart: its text travels through two callbacks and not through mirror().
 */
#include "designer/ui/object_dialogs/grid_form_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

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

// Twips become whole pixels by dividing by the screen's ratio and cutting off the fraction: at 15
// twips per pixel, 3010 twips give 200. The floor of 1 keeps a ratio of zero from dividing by
// zero.
int pixelsX(double twips, const ScreenMetrics& m) { return static_cast<int>(twips / std::max(1, m.twipsPerPixelX)); }
int pixelsY(double twips, const ScreenMetrics& m) { return static_cast<int>(twips / std::max(1, m.twipsPerPixelY)); }

// The label has no parent yet. It gets one when a row puts it into a layout, so a label that is
// made but never laid out would have no owner.
QLabel* makeValueLabel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(90);
    return label;
}

QCheckBox* makeCheck(const QString& caption, const QString& name) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

// The items go in before the caller connects a slot, so this first filling cannot reach the form
// as a choice.
QComboBox* makeList(const QString& name, const QStringList& items = {}) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

// The range is set before the value because a scroll bar clamps its value to the range it has at
// that moment. Going from 1..5 to 1..20 with value 12 in the other order would leave the bar at 5.
void showBar(QScrollBar* bar, const GridBar& b) {
    const QSignalBlocker block(bar);
    bar->setRange(b.min, b.max);
    bar->setPageStep(b.largeStep);
    bar->setValue(b.value);
    bar->setEnabled(b.enabled);
}

// An index past the end becomes -1, which leaves the list with nothing selected. With the two 3D
// rule entries, for instance, index 1 is shown but index 2 gives a blank list.
void showChoice(QComboBox* list, int index) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(index < list->count() ? index : -1);
}

// The dialog listens to clicked, which setChecked() does not emit. The blocker also keeps a slot
// on toggled quiet, should one be added.
void showCheck(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Equal text is left alone because setText() moves the cursor to the end, which would disturb
// someone typing in the middle of the box.
void showText(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    const QSignalBlocker block(edit);
    edit->setText(text);
}

// Refills a list only when its entries differ, so a mirror keeps the list's own state otherwise.
void showEntries(QComboBox* list, const QStringList& entries) {
    // The comparison covers both the texts and their order, so a reordered list is refilled too.
    QStringList now;
    for (int i = 0; i < list->count(); ++i) now << list->itemText(i);
    if (now == entries) return;
    const QSignalBlocker block(list);
    // Clearing drops the selection, and Qt selects the first entry when items are added to an
    // empty list. Callers therefore have to follow with showChoice() to restore the right one.
    list->clear();
    list->addItems(entries);
}

// With 3D on, a rule is just absent or present, so two entries are enough. Otherwise there is one
// caption for each number from 0 up to kGridRuleChoices - 1, and the position in the list is the
// rule's number.
QStringList ruleEntries(bool threeD) {
    QStringList entries;
    if (threeD) return {QStringLiteral("なし"), QStringLiteral("あり")};
    for (int p = 0; p < kGridRuleChoices; ++p) entries << GridRuleCaption(p);
    return entries;
}

}  // namespace

GridFormView::GridFormView(DesignerState& state, GridFormServices services, BeepPort& beep, ClipboardPort* clipboard,
                           const ScreenPort& screen, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), form_(state, std::move(services)), screen_(screen), mainWindow_(mainWindow) {
    setObjectName(kGridFormName);
    setWindowTitle(QStringLiteral("ｸﾞﾘｯﾄﾞﾌｨｰﾙﾄﾞ"));
    setModal(true);

    // The format view has to exist before buildColumnTab() runs, since that method puts it into
    // the second tab's layout.
    formatView_ = new FormatView(FormatVariant::kGridDialog, beep, clipboard);
    formatView_->setObjectName(QStringLiteral("FormatFrame"));
    formatView_->setMinimumSize(260, 110);
    // An edited format goes straight to the form without a mirror(), and the callback on the next
    // line brings the form's text the other way. Both lambdas hold this, so they must not be
    // called after the view is gone.
    formatView_->page().storeColumnFormat = [this](const QString& text) { form_.setFormat(text); };
    form_.showColumnFormat = [this](const QString& text) { formatView_->showFormat(text); };

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    tabs_->addTab(buildWholeTab(), QStringLiteral("全体"));
    tabs_->addTab(buildColumnTab(), QStringLiteral("列情報"));
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged and would call selectTab() during construction.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (mirroring_) return;
        form_.selectTab(index);
        mirror();
    });

    const auto commands = PropertyDialogButtons(
        this,
        [this] {
            // Success needs no refresh. On a refusal the form may have changed its controls, so
            // they are shown again before false is returned.
            if (form_.ok()) return true;
            mirror();
            return false;
        },
        [this] {
            form_.apply();
            mirror();
        },
        [this] { form_.help(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : commands) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
}

// Creates a bar and its value label together and ties the bar to one GridForm method given as a
// member pointer. The label comes back through the reference parameter, so the caller's member is
// set once the call returns. The label still has to be placed in a layout.
QScrollBar* GridFormView::addBar(QWidget* host, const QString& name, QLabel*& label, const QString& labelName,
                                 void (GridForm::*changed)(std::int32_t)) {
    auto* bar = new QScrollBar(Qt::Horizontal, host);
    bar->setObjectName(name);
    bar->setMinimumWidth(160);
    label = makeValueLabel(labelName);
    connect(bar, &QScrollBar::valueChanged, this, [this, changed](int value) {
        // A value set by mirror() must not go back into the form, or showing one control could
        // change another while the copy is half done.
        if (mirroring_) return;
        (form_.*changed)(value);
        // The whole dialog is refreshed and not just this bar's label, since one change can alter
        // other controls, and the form may settle on another value than the one dragged to.
        mirror();
    });
    return bar;
}

QWidget* GridFormView::buildWholeTab() {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("ﾌｨｰﾙﾄﾞ全体のﾌﾟﾛﾊﾟﾃｨ"));
    frame->setObjectName(QStringLiteral("FrameWhole"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    // Lays out one line as caption, bar, value and an optional unit, then moves on to the next
    // row. It captures row by reference, so the rows built by hand further down continue from the
    // same counter.
    const auto barRow = [&](const char* caption, QScrollBar* bar, QLabel* label, QLabel* unit = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        grid->addWidget(bar, row, 1);
        grid->addWidget(label, row, 2);
        if (unit) grid->addWidget(unit, row, 3);
        ++row;
    };
    // The addBar() calls come before the barRow calls because they fill the label members that
    // barRow is given. In the other order, barRow would receive pointers that are not set yet.
    cols_ = addBar(frame, QStringLiteral("HScrollCols"), labelCols_, QStringLiteral("LabelCols"), &GridForm::changeCols);
    rows_ = addBar(frame, QStringLiteral("HScrollRows"), labelRows_, QStringLiteral("LabelRows"), &GridForm::changeRows);
    fieldWidth_ = addBar(frame, QStringLiteral("HScrollFwidth"), labelFieldWidth_[0], QStringLiteral("LabelFWidth(0)"),
                         &GridForm::changeFieldWidth);
    fieldHeight_ = addBar(frame, QStringLiteral("HScrollFheight"), labelFieldHeight_[0],
                          QStringLiteral("LabelFHeight(0)"), &GridForm::changeFieldHeight);
    // Width and height have a second label for the unit. mirror() writes index 0 with the value
    // and index 1 with the unit, so both have to exist.
    labelFieldWidth_[1] = new QLabel;
    labelFieldWidth_[1]->setObjectName(QStringLiteral("LabelFWidth(1)"));
    labelFieldHeight_[1] = new QLabel;
    labelFieldHeight_[1]->setObjectName(QStringLiteral("LabelFHeight(1)"));
    barRow("列数", cols_, labelCols_);
    barRow("行数", rows_, labelRows_);
    barRow("ﾌｨｰﾙﾄﾞ幅指定", fieldWidth_, labelFieldWidth_[0], labelFieldWidth_[1]);
    barRow("ﾌｨｰﾙﾄﾞ高指定", fieldHeight_, labelFieldHeight_[0], labelFieldHeight_[1]);

    const std::array<const char*, 3> ruleCaptions{"枠線", "横罫線", "縦罫線"};
    // The index i is the rule's number for the form as well as its place in ruleLists_: 0 is the
    // frame, 1 the horizontal and 2 the vertical rules. Reordering the captions alone would
    // mislabel the lists.
    for (int i = 0; i < 3; ++i) {
        auto* list = makeList(QStringLiteral("ListLineType(%1)").arg(i), ruleEntries(false));
        ruleLists_[static_cast<std::size_t>(i)] = list;
        // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so this
        // slot needs no check of mirroring_. The other lists here rely on the same rule.
        connect(list, &QComboBox::activated, this, [this, i](int position) {
            form_.chooseRule(i, position);
            mirror();
        });
    }
    QStringList frames;
    for (int p = 0; p < kGrid3dFrameChoices; ++p) frames << Grid3dFrameCaption(p);
    ruleList3d_ = makeList(QStringLiteral("ListLineType3D"), frames);
    connect(ruleList3d_, &QComboBox::activated, this, [this](int position) {
        form_.chooseRule3d(position);
        mirror();
    });
    auto* frameCell = new QHBoxLayout;
    // The plain and the 3D frame list share one cell, and mirror() shows one of them at a time
    // according to the 3D check box.
    frameCell->addWidget(ruleLists_[0]);
    frameCell->addWidget(ruleList3d_);
    grid->addWidget(new QLabel(QString::fromUtf8(ruleCaptions[0])), row, 0);
    grid->addLayout(frameCell, row++, 1);
    for (int i = 1; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(ruleCaptions[static_cast<std::size_t>(i)])), row, 0);
        grid->addWidget(ruleLists_[static_cast<std::size_t>(i)], row++, 1);
    }

    threeD_ = makeCheck(QStringLiteral("罫線を3Dにする"), QStringLiteral("chk3D"));
    dataRowsOnly_ = makeCheck(QStringLiteral("ﾃﾞｰﾀ設定行のみ罫線を描画"), QStringLiteral("chkLineMode"));
    vertical_ = makeCheck(QStringLiteral("縦書き"), QStringLiteral("chkVertical"));
    // Switching 3D changes the entries of the rule lists and which frame list is visible. The
    // mirror() call after the click is what carries this out.
    connect(threeD_, &QCheckBox::clicked, this, [this](bool on) {
        form_.click3d(on);
        mirror();
    });
    connect(dataRowsOnly_, &QCheckBox::clicked, this, [this](bool on) {
        form_.clickDataRowsOnly(on);
        mirror();
    });
    connect(vertical_, &QCheckBox::clicked, this, [this](bool on) {
        form_.clickVertical(on);
        mirror();
    });
    for (QCheckBox* box : {threeD_, dataRowsOnly_, vertical_}) grid->addWidget(box, row++, 0, 1, 3);

    // The query box is kept but not shown: the query is edited elsewhere.
    lblQuery_ = new QLabel(QStringLiteral("ｸｴﾘｰ"));
    lblQuery_->setObjectName(QStringLiteral("lblQuery"));
    query_ = new QLineEdit;
    query_->setObjectName(QStringLiteral("txtGridQuery"));
    query_->setMaxLength(kGridMaxQueryLength);
    // textEdited is emitted for typing and not for setText(), so filling the box from mirror()
    // does not store the query again.
    connect(query_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.setQuery(text); });
    grid->addWidget(lblQuery_, row, 0);
    grid->addWidget(query_, row++, 1, 1, 3);
    lblQuery_->hide();
    query_->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch();
    return page;
}

QWidget* GridFormView::buildColumnTab() {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("列毎のﾌﾟﾛﾊﾟﾃｨ"));
    frame->setObjectName(QStringLiteral("FrameColumn"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    const auto barRow = [&](const char* caption, QScrollBar* bar, QLabel* label) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        grid->addWidget(bar, row, 1);
        grid->addWidget(label, row++, 2);
    };
    // The column number decides which column the controls below describe, so a move of this bar
    // depends on the full mirror() in addBar()'s slot to reload them.
    colNo_ = addBar(frame, QStringLiteral("HScrollColNo"), labelColNo_, QStringLiteral("LabelColNo"),
                    &GridForm::changeColNo);
    barRow("列", colNo_, labelColNo_);

    font_ = makeList(QStringLiteral("ComboScreenFont"));
    // The form receives the position in the list and not the font's name, so the list must hold
    // the same names in the same order as controls().fontNames. showEntries() keeps it so.
    connect(font_, &QComboBox::activated, this, [this](int position) {
        form_.chooseFont(position);
        mirror();
    });
    grid->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄ")), row, 0);
    grid->addWidget(font_, row++, 1, 1, 2);

    fontSize_ = addBar(frame, QStringLiteral("HScrollFontsize"), labelFontSize_, QStringLiteral("LabelFontsize"),
                       &GridForm::changeFontSize);
    barRow("ｻｲｽﾞ", fontSize_, labelFontSize_);
    yokobai_ = addBar(frame, QStringLiteral("HScrollYokobai"), labelYokobai_, QStringLiteral("LabelYokobai"),
                      &GridForm::changeYokobai);
    barRow("横倍率", yokobai_, labelYokobai_);
    charPitch_ = addBar(frame, QStringLiteral("HScrollCharpitch"), labelCharPitch_, QStringLiteral("LabelCharpitch"),
                        &GridForm::changeCharPitch);
    barRow("文字ﾋﾟｯﾁ", charPitch_, labelCharPitch_);
    linePitch_ = addBar(frame, QStringLiteral("HScrollLinepitch"), labelLinePitch_, QStringLiteral("LabelLinePitch"),
                        &GridForm::changeLinePitch);
    barRow("行ﾋﾟｯﾁ", linePitch_, labelLinePitch_);
    colWidth_ = addBar(frame, QStringLiteral("HScrollColWidth"), labelColWidth_, QStringLiteral("LabelColwidth(0)"),
                       &GridForm::changeColWidth);
    barRow("列幅", colWidth_, labelColWidth_);

    auto* shift = new QGroupBox(QStringLiteral("文字位置の微調整"));
    shift->setObjectName(QStringLiteral("FrameShift"));
    auto* shiftGrid = new QGridLayout(shift);
    offsetX_ = addBar(shift, QStringLiteral("HScrollMgx"), labelOffsetX_, QStringLiteral("LabelFieldX"),
                      &GridForm::changeOffsetX);
    offsetY_ = addBar(shift, QStringLiteral("HScrollMgy"), labelOffsetY_, QStringLiteral("LabelFieldY"),
                      &GridForm::changeOffsetY);
    shiftGrid->addWidget(new QLabel(QStringLiteral("横")), 0, 0);
    shiftGrid->addWidget(offsetX_, 0, 1);
    shiftGrid->addWidget(labelOffsetX_, 0, 2);
    shiftGrid->addWidget(new QLabel(QStringLiteral("縦")), 1, 0);
    shiftGrid->addWidget(offsetY_, 1, 1);
    shiftGrid->addWidget(labelOffsetY_, 1, 2);
    grid->addWidget(shift, row++, 0, 1, 3);

    lineFeed_ = addBar(frame, QStringLiteral("HScrollColMgn"), labelLineFeed_, QStringLiteral("LabelColMgn"),
                       &GridForm::changeLineFeed);
    // This row has no fixed caption. The label written by mirror() takes column 0, where the other
    // rows have theirs, and the bar stays in column 1.
    grid->addWidget(lineFeed_, row, 1);
    grid->addWidget(labelLineFeed_, row++, 0);

    // The form is given the position, and mirror() selects by position too, so the order of these
    // entries is part of the contract with GridForm. The same goes for the vertical list below.
    alignment_ = makeList(QStringLiteral("cmbAlignment"), {QStringLiteral("左寄せ"), QStringLiteral("右寄せ"),
                                                            QStringLiteral("中央揃え"), QStringLiteral("均等割付")});
    connect(alignment_, &QComboBox::activated, this, [this](int position) {
        form_.chooseAlignment(position);
        mirror();
    });
    verticalPlace_ = makeList(QStringLiteral("cmbAlnV"),
                              {QStringLiteral("上詰め"), QStringLiteral("中央揃え"), QStringLiteral("下詰め")});
    connect(verticalPlace_, &QComboBox::activated, this, [this](int position) {
        form_.chooseVerticalPlace(position);
        mirror();
    });
    multiline_ = makeCheck(QStringLiteral("ﾏﾙﾁﾗｲﾝ"), QStringLiteral("chkMultiline"));
    connect(multiline_, &QCheckBox::clicked, this, [this](bool on) {
        form_.clickMultiline(on);
        mirror();
    });
    auto* places = new QHBoxLayout;
    places->addWidget(alignment_);
    places->addWidget(verticalPlace_);
    places->addWidget(multiline_);
    grid->addWidget(new QLabel(QStringLiteral("配置")), row, 0);
    grid->addLayout(places, row++, 1, 1, 2);

    bold_ = makeCheck(QStringLiteral("太字"), QStringLiteral("CheckBold"));
    italic_ = makeCheck(QStringLiteral("斜体"), QStringLiteral("CheckItalic"));
    keyword_ = makeCheck(QStringLiteral("ｷｰﾜｰﾄﾞ登録"), QStringLiteral("CheckKeyRegist"));
    const std::array<std::pair<QCheckBox*, void (GridForm::*)(bool)>, 3> checks{
        {{bold_, &GridForm::clickBold}, {italic_, &GridForm::clickItalic}, {keyword_, &GridForm::clickKeyword}}};
    // The member pointer is copied into the lambda by an init-capture, since the slot outlives the
    // local array, and C++17 does not allow a structured binding to be captured by its plain name.
    for (const auto& [box, clicked] : checks)
        connect(box, &QCheckBox::clicked, this, [this, clicked = clicked](bool on) {
            (form_.*clicked)(on);
            mirror();
        });
    auto* styles = new QHBoxLayout;
    styles->addWidget(bold_);
    styles->addWidget(italic_);
    styles->addWidget(keyword_);
    styles->addStretch();
    grid->addLayout(styles, row++, 0, 1, 3);
    colName_ = new QLineEdit;
    colName_->setObjectName(QStringLiteral("txtColName"));
    colName_->setMaxLength(kGridMaxNameLength);
    connect(colName_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.setColName(text); });
    grid->addWidget(colName_, row++, 0, 1, 3);
    // The name and keyword flag travel with the column but are not offered here.
    keyword_->hide();
    // Both widgets stay in the layout and are still filled by mirror(), so those calls need no
    // null check.
    colName_->hide();

    auto* formatFrame = new QGroupBox(QStringLiteral("編集子"));
    formatFrame->setObjectName(QStringLiteral("FrameFormat"));
    auto* formatLayout = new QVBoxLayout(formatFrame);
    formatLayout->addWidget(formatView_);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(frame);
    layout->addWidget(formatFrame, 1);
    return page;
}

// Fills the form from the state and shows it. The form's return value tells whether the window is
// to be centred on its owner. Without a main window the dialog stays where the system places it.
void GridFormView::load() {
    const bool centre = form_.load();
    mirror();
    if (centre && mainWindow_) {
        const ScreenMetrics m = screen_.metrics();
        // The centring is worked out in twips, so both rectangles are converted first, and the
        // result has to go back to pixels for move().
        const WindowRect r = CenterFormOnOwner(windowRectTwips(mainWindow_, m), windowRectTwips(this, m), m);
        move(pixelsX(r.left, m), pixelsY(r.top, m));
    }
}

// Copies the form's controls onto the widgets in one pass and calls nothing on the form except
// controls(), so the reference c stays good for the whole copy. mirroring_ has to be cleared at
// the end, or the bars and the tab slot would ignore the user from then on. An early return added
// here must clear it as well.
void GridFormView::mirror() {
    const GridFormControls& c = form_.controls();
    mirroring_ = true;
    {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(c.tab);
    }
    showBar(cols_, c.cols);
    showBar(rows_, c.rows);
    showBar(fieldWidth_, c.fieldWidth);
    showBar(fieldHeight_, c.fieldHeight);
    labelCols_->setText(c.labelCols);
    labelRows_->setText(c.labelRows);
    labelFieldWidth_[0]->setText(c.labelFieldWidth.value);
    labelFieldWidth_[1]->setText(c.labelFieldWidth.unit);
    labelFieldHeight_[0]->setText(c.labelFieldHeight.value);
    labelFieldHeight_[1]->setText(c.labelFieldHeight.unit);

    // The entries go in before the choice, because showChoice() checks the index against the
    // entries present. Taking 3D off with choice 3 would otherwise meet the two-entry list and
    // show nothing.
    const QStringList entries = ruleEntries(c.threeD);
    for (std::size_t i = 0; i < 3; ++i) {
        showEntries(ruleLists_[i], entries);
        showChoice(ruleLists_[i], c.ruleChoice[i]);
    }
    showChoice(ruleList3d_, c.rule3dChoice);
    // Exactly one of the two frame lists is visible. The hidden one is still kept up to date
    // above, so a switch shows the right entry at once.
    ruleLists_[0]->setVisible(!c.threeD);
    ruleList3d_->setVisible(c.threeD);
    showCheck(threeD_, c.threeD);
    showCheck(dataRowsOnly_, c.dataRowsOnly);
    showCheck(vertical_, c.vertical);
    showText(query_, c.query);
    query_->setEnabled(c.queryEnabled);
    lblQuery_->setEnabled(c.queryEnabled);

    showBar(colNo_, c.colNo);
    labelColNo_->setText(c.labelColNo);
    // A font choice is a position in these names, so the names have to be in place before
    // showChoice() looks at the count.
    showEntries(font_, c.fontNames);
    showChoice(font_, c.fontChoice);
    showBar(fontSize_, c.fontSize);
    showBar(yokobai_, c.yokobai);
    showBar(charPitch_, c.charPitch);
    showBar(linePitch_, c.linePitch);
    showBar(colWidth_, c.colWidth);
    showBar(offsetX_, c.offsetX);
    showBar(offsetY_, c.offsetY);
    showBar(lineFeed_, c.lineFeed);
    labelFontSize_->setText(c.labelFontSize);
    labelYokobai_->setText(c.labelYokobai);
    labelCharPitch_->setText(c.labelCharPitch);
    labelLinePitch_->setText(c.labelLinePitch);
    labelColWidth_->setText(c.labelColWidth);
    labelOffsetX_->setText(c.labelOffsetX);
    labelOffsetY_->setText(c.labelOffsetY);
    labelLineFeed_->setText(c.labelLineFeed);
    showChoice(alignment_, c.alignment);
    showChoice(verticalPlace_, c.verticalPlace);
    verticalPlace_->setEnabled(c.verticalPlaceEnabled);
    showCheck(multiline_, c.multiline);
    showCheck(bold_, c.bold);
    showCheck(italic_, c.italic);
    showCheck(keyword_, c.keyword);
    showText(colName_, c.colName);
    mirroring_ = false;
}

// Registers nothing when a required part is null, which lets the opener dereference these pointers
// without further checks. The canvas and the clipboard are not among them and may be null.
void registerGridForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    if (!parts.state || !parts.engine || !parts.panels || !p.messages || !p.help || !p.beep || !p.screen) return;
    // The lambda keeps its own copy of parts, but the objects behind the pointers are shared, so
    // the state, engine, panels and ports must outlive the registered opener.
    registry.registerOpener(kGridFormName, [parts] {
        const Ports& ports = parts.ports;
        DesignerState& s = *parts.state;
        EngineApi& engine = *parts.engine;
        CanvasServices* canvas = parts.canvas;
        ScreenPort& screen = *ports.screen;
        GridFormServices services{engine, *parts.panels, *ports.messages, *ports.help,
                                  [&s, &engine, &screen, canvas] {
                                      // Without a canvas there is nothing to redraw, and the
                                      // dialog still works on the state alone.
                                      if (canvas) RedrawDirtyRect(s, engine, screen, *canvas);
                                  },
                                  parts.fontNames};
        // A new view is built for each opening and destroyed after exec() returns, so nothing
        // carries over in the widgets. What has to last lives in the state.
        GridFormView view(s, std::move(services), *ports.beep, ports.clipboard, screen, parts.owner);
        view.load();
        view.exec();
    });
}

}  // namespace rpt::designer::ui
