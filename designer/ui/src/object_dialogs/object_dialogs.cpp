/*
 * Holds the barcode dialog, the image dialog and the openers that show them. Both dialogs pass
 * user input to form_ and then let mirror() copy form_.controls() back onto the widgets, with
 * mirroring_ set so that the signals of this copy are ignored. Radio ids, list positions and tab
 * numbers are the values exchanged with the form, so the order in which widgets are built matters.
 * A barcode can also be opened through a filler, which reads the current values into a host object
 * shared with the opener.
 */
#include "designer/ui/object_dialogs/object_dialogs.h"

#include <functional>
#include <memory>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "designer/core/common/key_filters.h"
#include "designer/core/common/placement.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
// while the states are set. An id that no button has then leaves the whole group unchecked, which
// an exclusive group could not show.
void checkOnly(QButtonGroup* group, int id) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// The object name is built from the name and the id, so id 13 of OptionBar becomes OptionBar(13).
// The group does not own the button. Its owner is the widget whose layout it is later added to, or
// a parent set by hand.
QRadioButton* addOption(QButtonGroup* group, const QString& caption, int id, const QString& name) {
    auto* b = new QRadioButton(caption);
    b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(id));
    group->addButton(b, id);
    return b;
}

// The command buttons in a row below the tabs.
QHBoxLayout* commandRow(QDialog* dialog, std::function<bool()> ok, std::function<void()> apply,
                        std::function<void()> help) {
    auto* row = new QHBoxLayout;
    // The callbacks are moved into the buttons, so the function objects here are spent after the
    // call.
    for (QPushButton* b : PropertyDialogButtons(dialog, std::move(ok), std::move(apply), std::move(help)))
        row->addWidget(b);
    return row;
}

}  // namespace

// Centres a dialog on the main window the first time one of that name is loaded, and leaves later
// placements alone. The mark is kept in the state under the dialog's name, because the view itself
// is destroyed after each showing.
void CentreAtFirstLoad(QDialog* dialog, DesignerState& s, const QString& name, const ScreenPort& screen,
                       QWidget* mainWindow) {
    std::int32_t& centred = s.g_lngDialogCentred[name];
    // A missing main window leaves the mark at 0, so a later load that has one can still centre
    // the dialog.
    if (centred != 0 || !mainWindow) return;
    centred = 1;
    const ScreenMetrics m = screen.metrics();
    // Both rectangles are taken in twips with the same metrics, and the result is moved in twips
    // too, so no conversion is needed here.
    moveWindowTwips(dialog, CenterFormOnOwner(windowRectTwips(mainWindow, m), windowRectTwips(dialog, m), m), m);
}

// barForm ---------------------------------------------------------------------------------------------

BarFormView::BarFormView(DesignerState& state, const ObjectDialogContext& context, const ScreenPort& screen,
                         QWidget* mainWindow)
    : QDialog(mainWindow, kDialogFlags), s_(state), context_(context), form_(state, context), screen_(screen),
      mainWindow_(mainWindow) {
    setObjectName(kBarcodeFormName);
    setWindowTitle(QStringLiteral("ﾊﾞｰｺｰﾄﾞ"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabBar"));
    // The pages are added in the order of the form's tab numbers, which are one higher than Qt's
    // indexes. A page inserted in between would shift the numbers used by selectTab() and
    // mirror().
    tabs_->addTab(buildWholeTab(), QStringLiteral("全体"));
    tabs_->addTab(buildSizeTab(), QStringLiteral("ｻｲｽﾞ"));
    tabs_->addTab(buildQrTab(false), QStringLiteral("QR"));
    tabs_->addTab(buildQrTab(true), QStringLiteral("ﾏｲｸﾛQR"));
    tabs_->addTab(buildPdfTab(false), QStringLiteral("PDF417"));
    tabs_->addTab(buildPdfTab(true), QStringLiteral("ﾏｲｸﾛPDF417"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // The form may refuse a tab. Qt has already switched by then, so mirror() is called to go
        // back to the form's selected tab. Index 2, the QR page, is tab 3 for the form.
        if (!mirroring_ && !form_.selectTab(index + 1)) mirror();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(commandRow(
        this, [this] { return apply(); }, [this] { apply(); }, [this] { form_.help(); }));
    // The first mirror() runs after the six pages are built, because it goes through the scroll,
    // list and frame arrays and uses the pointers the build methods stored there.
    mirror();
}

QWidget* BarFormView::buildWholeTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    shubetu_ = new QButtonGroup(this);
    grid->addWidget(addOption(shubetu_, QStringLiteral("可変(ﾌｨｰﾙﾄﾞ)"), 0, QStringLiteral("OptionShubetu")), 0, 0);
    grid->addWidget(addOption(shubetu_, QStringLiteral("固定"), 1, QStringLiteral("OptionShubetu")), 0, 1);
    // idClicked comes from a user's click and not from setChecked(), so the radio groups need no
    // check of mirroring_.
    connect(shubetu_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickShubetu(id);
        mirror();
    });
    codeLabel_ = new QLabel(QStringLiteral("ｺｰﾄﾞ"));
    codeLabel_->setObjectName(QStringLiteral("LabelCode"));
    data_ = new QPlainTextEdit;
    data_->setObjectName(QStringLiteral("TextBarcode"));
    data_->setTabChangesFocus(true);  // a TAB would split the barcode's string
    data_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // In a text edit the mouse events arrive at the viewport and not at the edit itself, so the
    // filter for the double click has to sit there.
    data_->viewport()->installEventFilter(this);
    connect(data_, &QPlainTextEdit::textChanged, this, [this] { dataEdited(); });
    grid->addWidget(codeLabel_, 1, 0);
    grid->addWidget(data_, 1, 1, 1, 2);

    auto* kindFrame = new QGroupBox(QStringLiteral("ﾊﾞｰｺｰﾄﾞの種類"));
    auto* kindGrid = new QGridLayout(kindFrame);
    kinds_ = new QButtonGroup(this);
    struct Kind {
        int id, column, row;
        const char* caption;
    };
    // The ids are the form's kind numbers and do not follow the position on the page. Column comes
    // before row in each entry: {8, 0, 3} is kind 8 in column 0, row 3. addWidget() takes them the
    // other way round.
    const Kind offered[] = {{1, 0, 0, "JAN標準形"}, {2, 0, 1, "JAN短縮形"}, {3, 0, 2, "CODE39"}, {8, 0, 3, "ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ"},
                            {4, 1, 0, "NW7"},       {5, 1, 1, "ITF"},       {7, 1, 2, "CODE128"}, {9, 1, 3, "UPC"},
                            {11, 2, 0, "QR"},       {12, 2, 1, "ﾏｲｸﾛQR"},   {13, 2, 2, "PDF417"}, {14, 2, 3, "ﾏｲｸﾛPDF417"}};
    for (const Kind& k : offered)
        kindGrid->addWidget(addOption(kinds_, QString::fromUtf8(k.caption), k.id, QStringLiteral("OptionBar")), k.row,
                            k.column);
    // The array's hidden members, never offered.
    for (int hidden : {6, 10}) {
        // These buttons still join the group, so when the form's kind is 6 or 10 the hidden button
        // is checked and the visible ones are all cleared.
        QRadioButton* b = addOption(kinds_, QString(), hidden, QStringLiteral("OptionBar"));
        // No layout takes this button, so its parent is set by hand. Otherwise it would have no
        // owner.
        b->setParent(kindFrame);
        b->hide();
    }
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickKind(id);
        mirror();
    });
    grid->addWidget(kindFrame, 2, 0, 1, 3);

    auto* angleFrame = new QGroupBox(QStringLiteral("向き"));
    auto* angleLayout = new QVBoxLayout(angleFrame);
    angles_ = new QButtonGroup(this);
    const char* angleCaptions[] = {"左→右", "上→下", "右→左", "下→上"};
    for (int i = 0; i < 4; ++i)
        angleLayout->addWidget(addOption(angles_, QString::fromUtf8(angleCaptions[i]), i, QStringLiteral("OptionAngle")));
    // The angle is handed over without a mirror(), since the click itself already shows the new
    // choice.
    connect(angles_, &QButtonGroup::idClicked, this, [this](int id) { form_.clickAngle(id); });
    grid->addWidget(angleFrame, 3, 0);
    checkDigit_ = new QCheckBox(QStringLiteral("ﾁｪｯｸﾃﾞｨｼﾞｯﾄ"));
    checkDigit_->setObjectName(QStringLiteral("CheckDigit"));
    // toggled is emitted for setChecked() as well, unlike clicked, so the flag has to filter out
    // the changes made by mirror().
    connect(checkDigit_, &QCheckBox::toggled, this, [this](bool on) {
        if (!mirroring_) form_.setCheckDigit(on);
    });
    grid->addWidget(checkDigit_, 3, 1);
    return page;
}

// Builds one bar with its value panel and stores both under the same BarScroll index. mirror()
// finds them by that index, so a BarScroll value should be used for one row only. A second row
// would replace the first in the arrays and leave it without updates.
QWidget* BarFormView::scrollRow(BarScroll scroll, const QString& name) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setSingleStep(1);
    auto* panel = new QLabel;
    // The panel's name is derived from the bar's: HScrollBarWidth(2) becomes LabelBarWidth(2), and
    // HScrollQRSize becomes LabelQRSize. Once an earlier replacement has matched, no HScroll is
    // left for the last one to change.
    panel->setObjectName(QString(name).replace(QStringLiteral("HScrollBar"), QStringLiteral("LabelBar"))
                             .replace(QStringLiteral("HScrollSpace"), QStringLiteral("LabelSpace"))
                             .replace(QStringLiteral("HScrollGap"), QStringLiteral("LabelGap"))
                             .replace(QStringLiteral("HScroll"), QStringLiteral("Label")));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(70);
    layout->addWidget(bar, 1);
    layout->addWidget(panel);
    scrolls_[static_cast<std::size_t>(scroll)] = bar;
    panels_[static_cast<std::size_t>(scroll)] = panel;
    // Dragging the thumb changes the value as a click does, so the panel follows the thumb.
    connect(bar, &QScrollBar::valueChanged, this, [this, scroll](int value) {
        if (mirroring_) return;
        form_.changeScroll(scroll, value);
        // The form may settle on another value than the thumb's, and the panel text comes from the
        // form too, so both are read back after the change.
        mirror();
    });
    return row;
}

QWidget* BarFormView::buildSizeTab() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    // The slot number decides which title the box gets in mirror(): 0 length, 1 bar width, 2
    // character gap, 3 space width. The boxes are created without a title for that reason.
    const auto frame = [this](int at, const QString& name) {
        auto* box = new QGroupBox;
        box->setObjectName(name);
        frames_[static_cast<std::size_t>(at)] = box;
        return box;
    };
    auto* length = frame(0, QStringLiteral("frameBarLength"));
    (new QVBoxLayout(length))->addWidget(scrollRow(kBarLength, QStringLiteral("HScrollBarLength")));
    auto* gap = frame(2, QStringLiteral("frameCharGap"));
    (new QVBoxLayout(gap))->addWidget(scrollRow(kCharGap, QStringLiteral("HScrollGap")));
    const QString digits[] = {QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"), QStringLiteral("４")};
    // Builds four rows for consecutive BarScroll values, from first to first + 3. This relies on
    // the enum keeping the four bar widths together, and the four space widths as well.
    const auto widths = [&](int at, const QString& frameName, BarScroll first, const QString& name) {
        auto* box = frame(at, frameName);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(digits[i]), i, 0);
            grid->addWidget(scrollRow(static_cast<BarScroll>(first + i), QStringLiteral("%1(%2)").arg(name).arg(i)), i, 1);
        }
        return box;
    };
    layout->addWidget(length, 0, 0);
    layout->addWidget(gap, 0, 1);
    layout->addWidget(widths(1, QStringLiteral("frameBarWidth"), kBarWidth0, QStringLiteral("HScrollBarWidth")), 1, 0);
    layout->addWidget(widths(3, QStringLiteral("frameSpaceWidth"), kSpaceWidth0, QStringLiteral("HScrollSpaceWidth")), 1, 1);
    return page;
}

QComboBox* BarFormView::makeList(BarList list, const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    // The entries are added before the signal is connected, since adding to an empty list selects
    // the first entry and would otherwise call selectList() during construction.
    combo->addItems(BarListEntries(list));
    lists_[static_cast<std::size_t>(list)] = combo;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, list](int index) {
        // currentIndexChanged is also emitted when mirror() sets the index, so the flag is needed
        // here. A user's choice goes to the form without a refresh.
        if (!mirroring_) form_.selectList(list, index);
    });
    return combo;
}

// One builder serves both QR pages. The micro flag picks the group, the lists, the size bar and
// their names, so a change to the layout applies to both pages.
QWidget* BarFormView::buildQrTab(bool micro) {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* levelFrame = new QGroupBox(QStringLiteral("誤り訂正レベル"));
    auto* levelLayout = new QHBoxLayout(levelFrame);
    // This is a reference to the member pointer, so the assignment below sets qrLevels_ or
    // microQrLevels_ itself. A plain pointer would leave the member unset for mirror().
    QButtonGroup*& levels = micro ? microQrLevels_ : qrLevels_;
    levels = new QButtonGroup(this);
    const QString name = micro ? QStringLiteral("OptionMQrLevel") : QStringLiteral("OptionQrLevel");
    const char* captions[] = {"L", "M", "Q", "H"};
    // Micro QR has no level H, so its page stops after L, M and Q. The button's id is its
    // position: L is 0 and Q is 2 on both pages.
    for (int i = 0; i < (micro ? 3 : 4); ++i)
        levelLayout->addWidget(addOption(levels, QString::fromLatin1(captions[i]), i, name));
    connect(levels, &QButtonGroup::idClicked, this, [this, micro](int id) {
        if (micro) form_.clickMicroQrLevel(id);
        else form_.clickQrLevel(id);
    });
    layout->addWidget(levelFrame, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("型番")), 1, 0);
    layout->addWidget(micro ? makeList(kMicroQrVersionList, QStringLiteral("cmbMQrKataban"))
                            : makeList(kQrVersionList, QStringLiteral("cmbQrKataban")), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("マスクNo")), 2, 0);
    layout->addWidget(micro ? makeList(kMicroQrMaskList, QStringLiteral("cmbMQrMask"))
                            : makeList(kQrMaskList, QStringLiteral("cmbQrMask")), 2, 1);
    auto* side = new QGroupBox(QStringLiteral("一辺の長さ"));
    (new QVBoxLayout(side))
        ->addWidget(micro ? scrollRow(kMicroQrSize, QStringLiteral("HScrollMQRSize"))
                          : scrollRow(kQrSize, QStringLiteral("HScrollQRSize")));
    layout->addWidget(side, 3, 0, 1, 2);
    return page;
}

// Both PDF417 pages end with a height and an aspect row. The micro page offers a single list that
// joins columns and rows, while the full page has separate lists for level, columns and rows. The
// running row number keeps the shared part below either set.
QWidget* BarFormView::buildPdfTab(bool micro) {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    int row = 0;
    if (micro) {
        layout->addWidget(new QLabel(QStringLiteral("サイズ(列数 x 行数)")), row, 0);
        layout->addWidget(makeList(kMicroPdfSizeList, QStringLiteral("cmbMPDFColRows")), row++, 1);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("誤り訂正ﾚﾍﾞﾙ")), row, 0);
        layout->addWidget(makeList(kPdfLevelList, QStringLiteral("cmbPDFErrLevel")), row++, 1);
        layout->addWidget(new QLabel(QStringLiteral("列数")), row, 0);
        layout->addWidget(makeList(kPdfColumnsList, QStringLiteral("cmbPDFCols")), row++, 1);
        layout->addWidget(new QLabel(QStringLiteral("行数")), row, 0);
        layout->addWidget(makeList(kPdfRowsList, QStringLiteral("cmbPDFRows")), row++, 1);
    }
    auto* height = new QGroupBox(QStringLiteral("高さ"));
    (new QVBoxLayout(height))
        ->addWidget(micro ? scrollRow(kMicroPdfHeight, QStringLiteral("HScrollMPDFHeight"))
                          : scrollRow(kPdfHeight, QStringLiteral("HScrollPDFHeight")));
    layout->addWidget(height, row++, 0, 1, 2);
    auto* aspect = new QGroupBox(QStringLiteral("縦横比率 (横　/　縦）"));
    (new QVBoxLayout(aspect))
        ->addWidget(micro ? scrollRow(kMicroPdfAspect, QStringLiteral("HScrollMPDFAspect"))
                          : scrollRow(kPdfAspect, QStringLiteral("HScrollPDFAspect")));
    layout->addWidget(aspect, row, 0, 1, 2);
    return page;
}

// The form takes the values first. The accepted text is then copied from its controls, so that the
// first refused edit has a text to go back to. Centring comes last.
void BarFormView::load(const BarFormValues& values) {
    form_.load(values);
    acceptedData_ = form_.controls().TextBarcode;
    mirror();
    CentreAtFirstLoad(this, s_, kBarcodeFormName, screen_, mainWindow_);
}

// Typed and pasted data alike are judged by the text they leave: at most 1000 CP932 bytes, every
// character with a CP932 form; a refused edit puts the text back.
void BarFormView::dataEdited() {
    // mirror() sets the text through setPlainText(), which emits textChanged. Without this return
    // the form's own text would be judged and stored as if it had been typed.
    if (mirroring_) return;
    const QString text = data_->toPlainText();
    // The character count is compared first, so an overlong paste is turned down before its text
    // is examined any further. An accepted text becomes the one to return to.
    if (text.size() <= kBarcodeDataChars && AcceptsLimitedText(text, kBarcodeDataBytes)) {
        acceptedData_ = text;
        form_.setFixedCode(text);
        return;
    }
    // The cursor is read before the text is replaced, because setPlainText() puts it at the start.
    // It is limited to the length of the restored text: with 5 accepted characters and a refused
    // paste ending at 12, it lands at 5.
    const int cursor = std::min<int>(data_->textCursor().position(), static_cast<int>(acceptedData_.size()));
    // The blocker keeps the restored text from emitting textChanged and entering this method
    // again.
    const QSignalBlocker block(data_);
    data_->setPlainText(acceptedData_);
    QTextCursor c = data_->textCursor();
    c.setPosition(cursor);
    data_->setTextCursor(c);
}

// Serves both the OK and the apply button. OK passes the result on, while apply ignores it.
bool BarFormView::apply() {
    const bool applied = form_.ApplyBarcodeProps();
    // The parameter window is refreshed after a successful apply, and only if there are panels,
    // since that pointer may be null.
    if (applied && context_.neighbours.panels) context_.neighbours.panels->g_subSetParamWindow();
    mirror();
    // On failure the form names the control to correct, and it is looked up by object name. This
    // is why the names set in the build methods must match the form's. The focus moves after
    // mirror(), when the form's selected tab and enabled states are already in place.
    if (!applied && !form_.controls().focus.isEmpty())
        if (auto* target = findChild<QWidget*>(form_.controls().focus)) target->setFocus();
    return applied;
}

// A double click on the data selects the whole text. Returning true ends the event here, so the
// edit does not go on to select just one word.
bool BarFormView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == data_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        data_->selectAll();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The check against the screen runs at every show event, whereas the centring in load() happens
// once per dialog name.
void BarFormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

// Relies on mirroring_ alone, without signal blockers, so a slot on a signal that setters emit has
// to test the flag. The calls below do emit such signals, for example when a new range clamps a
// bar's old value.
void BarFormView::mirror() {
    const BarFormControls& c = form_.controls();
    mirroring_ = true;
    checkOnly(shubetu_, c.OptionShubetu);
    checkOnly(kinds_, c.OptionBar);
    checkOnly(angles_, c.OptionAngle);
    checkOnly(qrLevels_, c.OptionQrLevel);
    checkOnly(microQrLevels_, c.OptionMQrLevel);
    // The text is replaced only when it differs, because setPlainText() resets the cursor and
    // clears the undo history.
    if (data_->toPlainText() != c.TextBarcode) data_->setPlainText(c.TextBarcode);
    data_->setEnabled(c.TextBarcodeEnabled);
    codeLabel_->setEnabled(c.TextBarcodeEnabled);
    checkDigit_->setChecked(c.CheckDigit);
    checkDigit_->setEnabled(c.CheckDigitEnabled);
    for (std::size_t i = 0; i < scrolls_.size(); ++i) {
        const BarScrollControl& sc = c.scroll[i];
        // The range is set before the value, which the bar would otherwise clamp to the old range.
        scrolls_[i]->setRange(sc.min, sc.max);
        scrolls_[i]->setPageStep(sc.largeChange);
        scrolls_[i]->setValue(sc.value);
        scrolls_[i]->setEnabled(sc.enabled);
        panels_[i]->setText(sc.panel);
        panels_[i]->setEnabled(sc.enabled);
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) lists_[i]->setCurrentIndex(c.list[i]);
    // The order follows the slots given out in buildSizeTab(), with the bar width second and the
    // gap third, and not the order in which the boxes are created.
    const QString captions[] = {c.frameBarLength, c.frameBarWidth, c.frameCharGap, c.frameSpaceWidth};
    for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i]->setTitle(captions[i]);
    // The form counts tabs from 1 and Qt from 0, hence tab - 1. Hiding the current page makes Qt
    // select another one, and the slot ignores that because mirroring_ is set.
    for (int tab = kBarTabWhole; tab <= kBarTabCount; ++tab) {
        const bool on = c.tabOn[static_cast<std::size_t>(tab)];
        tabs_->setTabEnabled(tab - 1, on);
        tabs_->setTabVisible(tab - 1, on);
    }
    // Selected after the tabs are shown or hidden, so that a switch made by Qt in the loop above
    // does not have the last word.
    tabs_->setCurrentIndex(c.selectedTab - 1);
    mirroring_ = false;
}

// ImageForm ---------------------------------------------------------------------------------------------

ImageFormView::ImageFormView(DesignerState& state, const ObjectDialogContext& context, const ScreenPort& screen,
                             QWidget* mainWindow)
    : QDialog(mainWindow, kDialogFlags), s_(state), form_(state, context), screen_(screen), mainWindow_(mainWindow) {
    setObjectName(kImageFormName);
    setWindowTitle(kImageTitle);
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("全体"));
    auto* grid = new QGridLayout(page);

    shubetu_ = new QButtonGroup(this);
    grid->addWidget(addOption(shubetu_, QStringLiteral("可変(ﾌｨｰﾙﾄﾞ)"), 0, QStringLiteral("OptionShubetu")), 0, 0);
    grid->addWidget(addOption(shubetu_, QStringLiteral("固定"), 1, QStringLiteral("OptionShubetu")), 0, 1);
    connect(shubetu_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickShubetu(id);
        mirror();
    });
    fileLabel_ = new QLabel(QStringLiteral("ｲﾒｰｼﾞﾌｧｲﾙ名"));
    fileLabel_->setObjectName(QStringLiteral("LabelFileName"));
    fileName_ = new QLineEdit;
    fileName_->setObjectName(QStringLiteral("TextImageFileName"));
    fileName_->setMaxLength(kImageFileNameLimit);
    // setMaxLength() counts characters, while this filter limits bytes. The same number therefore
    // allows fewer characters when some of them take two bytes.
    new TextBoxFilter(fileName_, TextBoxFilter::Kind::ByteLimit, kImageFileNameLimit);
    SelectWholeTextOnDoubleClick(fileName_);
    // textChanged is also emitted by setText(), so the flag keeps mirror() from sending the form's
    // own name back to it.
    connect(fileName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mirroring_) form_.setFileName(text);
    });
    fileButton_ = new QPushButton(QStringLiteral("…"));
    fileButton_->setObjectName(QStringLiteral("CommandFileName"));
    connect(fileButton_, &QPushButton::clicked, this, [this] {
        // The chosen name lands in the form and not in the line edit, so mirror() is needed to
        // show it.
        form_.chooseFile();
        mirror();
    });
    grid->addWidget(fileLabel_, 1, 0);
    grid->addWidget(fileName_, 1, 1);
    grid->addWidget(fileButton_, 1, 2);

    auto* size = new QGroupBox(QStringLiteral("表示サイズ"));
    size->setObjectName(QStringLiteral("SSFrame2"));
    auto* sizeLayout = new QGridLayout(size);
    dpiOptions_ = new QButtonGroup(this);
    sizeLayout->addWidget(addOption(dpiOptions_, QStringLiteral("枠指定"), 0, QStringLiteral("OptionDpi")), 0, 0);
    sizeLayout->addWidget(addOption(dpiOptions_, QStringLiteral("DPI指定"), 1, QStringLiteral("OptionDpi")), 1, 0);
    connect(dpiOptions_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickDpi(id);
        mirror();
    });
    dpi_ = new QScrollBar(Qt::Horizontal);
    dpi_->setObjectName(QStringLiteral("HScrollDpi"));
    // The range is set before the slot is connected. Raising the minimum above the bar's initial 0
    // changes its value, and that must not reach the form as input.
    dpi_->setRange(kImageDpiMin, kImageDpiMax);
    dpi_->setSingleStep(1);
    dpi_->setPageStep(10);
    connect(dpi_, &QScrollBar::valueChanged, this, [this](int value) {
        if (mirroring_) return;
        form_.changeDpi(value);
        mirror();
    });
    dpiLabel_ = new QLabel;
    dpiLabel_->setObjectName(QStringLiteral("LabelDpi"));
    dpiLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    dpiLabel_->setMinimumWidth(70);
    sizeLayout->addWidget(dpi_, 1, 1);
    sizeLayout->addWidget(dpiLabel_, 1, 2);
    grid->addWidget(size, 2, 0, 1, 3);

    auto* back = new QGroupBox(QStringLiteral("背景"));
    back->setObjectName(QStringLiteral("SSFrame3"));
    auto* backLayout = new QHBoxLayout(back);
    backModes_ = new QButtonGroup(this);
    backLayout->addWidget(addOption(backModes_, QStringLiteral("透過"), 0, QStringLiteral("OptionBackMode")));
    backLayout->addWidget(addOption(backModes_, QStringLiteral("非透過"), 1, QStringLiteral("OptionBackMode")));
    connect(backModes_, &QButtonGroup::idClicked, this, [this](int id) { form_.clickBackMode(id); });
    grid->addWidget(back, 3, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(commandRow(
        this,
        [this] {
            // The controls are shown again whether or not the apply succeeded, and the result is
            // passed on to the OK button. The apply button below calls update() instead and has no
            // result to give.
            const bool applied = form_.ApplyImageProps();
            mirror();
            return applied;
        },
        [this] {
            form_.update();
            mirror();
        },
        [this] { form_.help(); }));
}

// Has to run before the dialog is shown, because the constructor does not call mirror() and the
// widgets still hold their initial values.
void ImageFormView::load() {
    form_.load();
    mirror();
    CentreAtFirstLoad(this, s_, kImageFormName, screen_, mainWindow_);
}

void ImageFormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

void ImageFormView::mirror() {
    const ImageFormControls& c = form_.controls();
    mirroring_ = true;
    checkOnly(shubetu_, c.OptionShubetu);
    checkOnly(dpiOptions_, c.OptionDpi);
    checkOnly(backModes_, c.OptionBackMode);
    // Equal text is skipped so that a refresh caused by another control does not move the cursor
    // in the name.
    if (fileName_->text() != c.TextImageFileName) fileName_->setText(c.TextImageFileName);
    // The label, the edit and the button are enabled together, so the file can be changed in both
    // ways or in neither.
    for (QWidget* w : {static_cast<QWidget*>(fileLabel_), static_cast<QWidget*>(fileName_),
                       static_cast<QWidget*>(fileButton_)})
        w->setEnabled(c.fileEnabled);
    dpi_->setValue(c.HScrollDpi);
    dpi_->setEnabled(c.dpiEnabled);
    dpiLabel_->setEnabled(c.dpiEnabled);
    dpiLabel_->setText(c.LabelDpi);
    mirroring_ = false;
}

// The openers ---------------------------------------------------------------------------------------------

namespace {

// What the openers share: the context the dialogs work in and the barcode values SetBarFormValues
// read for the next showing.
struct ObjectDialogHost {
    // The state and the screen are held by reference, so they must outlive the registered
    // functions that share this host.
    DesignerState& s;
    ObjectDialogContext context;
    const ScreenPort& screen;
    QWidget* owner;
    BarFormRequest request;
    BarcodeSource source;
    bool sourceRead = false;  // while SetBarFormValues opens the dialog
};

}  // namespace

// Registers a filler and an opener for the barcode and an opener for the image. Without a state,
// an engine or a screen nothing is registered, since the host dereferences these three pointers.
void registerObjectDialogs(DialogRegistry& registry, const DialogOpenerParts& parts) {
    if (!parts.state || !parts.engine || !parts.ports.screen) return;
    Neighbours neighbours;
    neighbours.canvas = parts.canvas;
    neighbours.panels = parts.panels;
    // The three registered functions share one host, which lives as long as one of them does. This
    // is how values read by the filler reach the barcode opener.
    auto host = std::make_shared<ObjectDialogHost>(ObjectDialogHost{
        *parts.state, ObjectDialogContext{*parts.engine, parts.ports, neighbours, parts.addFieldNameItem},
        *parts.ports.screen, parts.owner, {}, {}, false});
    // The current barcode's string read into the dialog's values by SetBarFormValues, which then
    // shows the dialog; the field name it read goes to the current object's.
    registry.registerFiller(kBarcodeFormName, [host, &registry] {
        DesignerState& s = host->s;
        host->source = {s.g_strFieldName, s.g_lngBigFixed, s.g_strQuery};
        // The flag is up just while SetBarFormValues() runs. The opener can thus tell a call from
        // the filler from a direct one, which must not write an older field name into the state.
        host->sourceRead = true;
        SetBarFormValues(s.g_strBarcodeInfo, 0, 0, s.g_lngBarcodeAttr, host->source, host->request,
                         host->context.ports.messages, registry);
        host->sourceRead = false;
    });
    registry.registerOpener(kBarcodeFormName, [host] {
        // The field name is stored before the view is built, so the dialog already works with the
        // new name.
        if (host->sourceRead) host->s.g_strFieldName = host->source.g_strFieldName;
        BarFormView dialog(host->s, host->context, host->screen, host->owner);
        // A direct opening shows what the last filling left in the request, or its initial values
        // if there has been none.
        dialog.load(host->request.values);
        dialog.exec();
    });
    registry.registerOpener(kImageFormName, [host] {
        // A new view is made for each opening and destroyed after exec(), so the mark for centring
        // has to live in the state.
        ImageFormView dialog(host->s, host->context, host->screen, host->owner);
        dialog.load();
        dialog.exec();
    });
}

}  // namespace rpt::designer::ui
