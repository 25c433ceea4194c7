/*
 * Presents the options dialog and a folder picker as Qt widgets over non-visual dialog objects. In
 * OptionsForm a user action calls a method of dialog_, and many handlers then call showControls(),
 * which writes the complete state back into the widgets. During that write showing_ is up, so
 * handlers on signals that also fire for program changes ignore it. OK and size registration end
 * with focusRefused(), which leads the user to the field that dialog_ names. WorkDirForm lets
 * picker_ decide which folder is open and stores the result in the designer state on OK.
 */
#include "designer/ui/dialogs/options_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "designer/core/common/key_filters.h"
#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/common/qt_ports.h"

namespace rpt::designer::ui {
namespace {

// A colour of the settings (red + 256 × green + 65536 × blue) as a button's face.
void paintColor(QPushButton* button, std::int32_t color) {
    // The red part is the lowest byte, the reverse of Qt's own colour numbers. The value 16744448
    // is 0xFF8000 and gives red 0, green 128, blue 255. The unsigned copy keeps the shifts free of
    // a sign bit.
    const auto c = static_cast<std::uint32_t>(color);
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                              .arg(c & 0xFFu).arg((c >> 8) & 0xFFu).arg((c >> 16) & 0xFFu));
}

// Leaves an equal text alone, because setText() moves the cursor to the end and clears the undo
// history, which would disturb a user in the middle of typing. The blocked signals keep the write
// from looking like an edit.
void setText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    box->setText(text);
}

// The limit counts characters, not bytes. Boxes that also need a byte limit get a TextBoxFilter on
// top.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxChars) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxChars);
    return box;
}

// The paper-size and margin boxes: Enter moves the focus to the next box, other typed characters
// pass the numeric key filter.
class NumericBoxKeys final : public QObject {
public:
    // The filter is a child of the box it watches and is destroyed with it, so callers create it
    // with new and need not keep the pointer.
    NumericBoxKeys(QLineEdit* box, QWidget* next) : QObject(box), box_(box), next_(next) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is swallowed even when there is no next box, so it does not travel on to the
            // dialog.
            if (next_) next_->setFocus();
            return true;
        }
        const QString text = key->text();
        // Arrow keys and the like carry no text and must pass, or the cursor could not be moved.
        // The clipboard shortcuts can carry a control character as their text, which the numeric
        // test would judge as typed input.
        if (text.isEmpty() || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::Cut))
            return false;
        const char16_t c = text.at(0).unicode();
        // Characters beyond ASCII are all represented by 0x7F, since their own values may not fit
        // the 16-bit code: the full-width digit one is 0xFF11, or 65297, above the limit of 32767.
        const auto code = static_cast<std::int16_t>(c < 0x80 ? c : 0x7F);
        // The result is inverted because true means here that the key is swallowed. The current
        // text is passed along so that the test can depend on what the box already holds.
        return !IsNumericKey(box_->text(), code, 10);
    }

private:
    QLineEdit* box_;
    QWidget* next_;
};

// Enter in the box moves the focus to `next`; other keys go on to the box's own filters.
class EnterMovesFocus final : public QObject {
public:
    // Like NumericBoxKeys, the filter belongs to the box it watches. Here next is used without a
    // test, so it must not be null and must live as long as the box can receive keys.
    EnterMovesFocus(QWidget* box, QWidget* next) : QObject(box), next_(next) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        next_->setFocus();
        return true;
    }

private:
    QWidget* next_;
};

}  // namespace

// Builds the pages and buttons, then opens dialog_ and shows its state. dialog_ is already
// constructed when the pages are built, but its controls are read only after open().
OptionsForm::OptionsForm(DesignerState& state, EngineApi& engine, OptionsHost& host, const OptionsServices& services,
                         QWidget* parent)
    : QDialog(parent), s_(state), dialog_(state, engine, host, services), screen_(services.screen) {
    setObjectName(QStringLiteral("optionForm"));
    setWindowTitle(kOptionsCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* general = new QWidget;
    auto* sizes = new QWidget;
    auto* margins = new QWidget;
    general->setObjectName(QStringLiteral("SSActiveTabPanel1"));
    sizes->setObjectName(QStringLiteral("SSActiveTabPanel2"));
    margins->setObjectName(QStringLiteral("SSActiveTabPanel3"));
    tabs_->addTab(general, QStringLiteral("\u3000環境\u3000"));
    tabs_->addTab(sizes, QStringLiteral("ﾕｰｻﾞｰ定義ｻｲｽﾞ"));
    tabs_->addTab(margins, QStringLiteral("用紙の余白"));
    buildGeneralTab(general);
    buildUserSizeTab(sizes);
    buildMarginTab(margins);
    // The model's tabs count from 1. The connection is made after the pages are added, because the
    // first addTab() already emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!showing_) dialog_.selectTab(index + 1);
    });
    layout->addWidget(tabs_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::pair<const char*, QString> names[] = {
        {"CommandOk", QStringLiteral("OK")}, {"CommandCancel", QStringLiteral("ｷｬﾝｾﾙ")},
        {"CommandHelp", QStringLiteral("ﾍﾙﾌﾟ")}};
    // The positions follow the names table: 0 is OK, 1 is cancel and 2 is help. The connections
    // below depend on that order.
    std::array<QPushButton*, 3> pressed{};
    for (std::size_t i = 0; i < 3; ++i) {
        pressed[i] = new QPushButton(names[i].second, this);
        pressed[i]->setObjectName(QString::fromLatin1(names[i].first));
        // Keeps Enter in an edit box from pressing one of these buttons; in the size boxes Enter
        // moves to the next field.
        pressed[i]->setAutoDefault(false);
        buttons->addWidget(pressed[i]);
    }
    connect(pressed[0], &QPushButton::clicked, this, &OptionsForm::okClicked);
    connect(pressed[1], &QPushButton::clicked, this, &OptionsForm::cancelClicked);
    connect(pressed[2], &QPushButton::clicked, this, [this] { dialog_.help(); });
    layout->addLayout(buttons);

    // open() comes before the first showControls(), which copies whatever dialog_ holds at that
    // moment.
    dialog_.open();
    showControls();
}

// Uses the screen service when one was given and otherwise asks Qt. The metrics are fetched at
// each call and not stored, so a change of screen between two calls is seen.
ScreenMetrics OptionsForm::screenMetrics() const { return screen_ ? screen_->metrics() : QtScreen().metrics(); }

// Places the form at its first showing and keeps it on the screen at each one. The position is set
// after the base class has handled the event.
void OptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const ScreenMetrics m = screenMetrics();
    if (!placed_) {
        // Centring needs a parent. Without one, or when centring is not asked for, the saved place
        // applies if its width is above 0; a width of 0 means that none is stored, and the form
        // stays where Qt put it.
        if (dialog_.centreOnOwner() && parentWidget())
            moveWindowTwips(this, CenterFormOnOwner(windowRectTwips(parentWidget()->window(), m), windowRectTwips(this, m), m), m);
        else if (s_.g_optionFormPlace.width > 0)
            moveWindowTwips(this, s_.g_optionFormPlace, m);
        placed_ = true;
    }
    // This runs on later showings too, and it reads the rectangle afresh so that the move above is
    // taken into account.
    moveWindowTwips(this, KeepFormOnScreen(windowRectTwips(this, m), m), m);
}

// Stores the place in the shared designer state, not in the form, so that a form created later can
// reopen there through showEvent().
void OptionsForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    s_.g_optionFormPlace = windowRectTwips(this, screenMetrics());
}

// Builds the page for colours, drawing memory, undo size, paths and check boxes. Rows that are not
// visible still get their widgets, because showControls() goes through the complete arrays.
void OptionsForm::buildGeneralTab(QWidget* page) {
    auto* layout = new QGridLayout(page);

    auto* colorFrame = new QGroupBox(QStringLiteral("カラー"), page);
    auto* colorLayout = new QGridLayout(colorFrame);
    const QString colorCaptions[] = {QStringLiteral("グリッド"), QStringLiteral("用紙"), QStringLiteral("用紙外")};
    for (int i = 0; i < 3; ++i) {
        colorLayout->addWidget(new QLabel(colorCaptions[i], colorFrame), i, 0);
        auto* button = new QPushButton(colorFrame);
        button->setObjectName(QStringLiteral("PictureColor%1").arg(i));
        button->setFixedSize(40, 18);
        colorLayout->addWidget(button, i, 1);
        colors_[static_cast<std::size_t>(i)] = button;
        // The same index selects the button, the caption and the colour in dialog_. The redraw
        // afterwards paints the button in the colour that dialog_ now holds.
        connect(button, &QPushButton::clicked, this, [this, i] {
            dialog_.clickColor(i);
            showControls();
        });
    }
    layout->addWidget(colorFrame, 0, 0);

    auto* memoryFrame = new QGroupBox(QStringLiteral("描画ﾒﾓﾘｻｲｽﾞ"), page);
    auto* memoryLayout = new QVBoxLayout(memoryFrame);
    const QString memoryCaptions[] = {QStringLiteral("B3(&1)"), QStringLiteral("A3(&2)"), QStringLiteral("B4(&3)"),
                                      QStringLiteral("A4(&4)")};
    auto* memoryGroup = new QButtonGroup(memoryFrame);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(memoryCaptions[i], memoryFrame);
        option->setObjectName(QStringLiteral("OptionMemory%1").arg(i + 1));
        memoryGroup->addButton(option);
        memoryLayout->addWidget(option);
        memory_[static_cast<std::size_t>(i)] = option;
        // The settings value is two more than the loop index, while the object name is one more.
        // A4 is index 3, so it is named OptionMemory4 and reports 5; showControls() uses the same
        // offset of 2.
        connect(option, &QRadioButton::clicked, this, [this, i] { dialog_.clickMemory(i + 2); });
    }
    layout->addWidget(memoryFrame, 0, 1);

    auto* undoFrame = new QGroupBox(QStringLiteral("ｱﾝﾄﾞｩﾊﾞｯﾌｧｻｲｽﾞ"), page);
    auto* undoLayout = new QHBoxLayout(undoFrame);
    undo_ = new QScrollBar(Qt::Horizontal, undoFrame);
    undo_->setObjectName(QStringLiteral("HScroll1"));
    // The range is set before valueChanged is connected. A new scroll bar stands at 0, so raising
    // the minimum to 1 moves it, and that move must not count as a user's change.
    undo_->setRange(1, 5);
    undoLabel_ = new QLabel(undoFrame);
    undoLabel_->setObjectName(QStringLiteral("LabelUndoSize"));
    undoLayout->addWidget(undo_);
    undoLayout->addWidget(undoLabel_);
    undoLayout->addWidget(new QLabel(QStringLiteral("M Byte"), undoFrame));
    // Unlike the click signals, valueChanged also fires when showControls() sets the bar, hence
    // the test. The number beside the bar is updated directly, without a complete redraw.
    connect(undo_, &QScrollBar::valueChanged, this, [this](int value) {
        if (showing_) return;
        dialog_.changeUndoSize(value);
        undoLabel_->setText(QString::number(value));
    });
    layout->addWidget(undoFrame, 0, 2);

    auto* pathFrame = new QGroupBox(page);
    auto* pathLayout = new QGridLayout(pathFrame);
    // One line of the path table. The path value indexes paths_ and both limit tables, folder
    // chooses between the folder and file pickers, and visible hides a row without leaving it out.
    struct PathRow {
        int path;
        const char* name;
        QString caption;
        const char* button;  // nullptr: no "…"
        bool folder, visible;
    };
    // The order here is the order on the page; where a box is stored depends on its path constant
    // alone. A path missing from the table would leave showControls() without a box to write to.
    const PathRow rows[] = {
        {kPathWorkDirectory, "TextWorkDirectory", QStringLiteral("作業ﾃﾞｨﾚｸﾄﾘ"), "CommandWorkDirectory", true, true},
        {kPathWorkFileName, "TextWorkFileName", QStringLiteral("作業ﾌｧｲﾙ名（拡張子を除く）"), nullptr, false, true},
        {kPathImageDirectory, "TextImageDirectory", QStringLiteral("ｲﾒｰｼﾞ検索ﾊﾟｽ"), "CommandImageDirectory", true, true},
        {kPathLabelFile, "txtLabelDefineFile", QStringLiteral("ﾗﾍﾞﾙ定義ﾌｧｲﾙ"), "btnLabelDefineFile", false, true},
        {kPathReportFile, "TextReportDefineFile", QStringLiteral("帳票定義ﾌｧｲﾙ"), "CommandReport", false, false},
        {kPathRootDirectory, "TextRootDirectory", QStringLiteral("電子帳票ﾙｰﾄﾃﾞｨﾚｸﾄﾘ"), "btnRootDir", true, false},
    };
    int line = 0;
    for (const PathRow& row : rows) {
        const auto at = static_cast<std::size_t>(row.path);
        auto* label = new QLabel(row.caption, pathFrame);
        auto* box = lineEdit(pathFrame, QString::fromLatin1(row.name), kPathMaxChars[at]);
        // The box already limits the number of characters, and this filter adds a limit in bytes.
        // The two differ for Japanese text, where one character can take two bytes.
        new TextBoxFilter(box, TextBoxFilter::Kind::ByteLimit, kPathTypedBytes[at]);
        SelectWholeTextOnDoubleClick(box, false);
        paths_[at] = box;
        pathLayout->addWidget(label, line, 0);
        pathLayout->addWidget(box, line, 1);
        // The path is copied into the handler because the table is a local variable that no longer
        // exists when the signal arrives.
        connect(box, &QLineEdit::textChanged, this, [this, p = row.path](const QString& text) {
            if (!showing_) dialog_.editPath(p, text);
        });
        QPushButton* button = nullptr;
        if (row.button) {
            button = new QPushButton(QStringLiteral("…"), pathFrame);
            button->setObjectName(QString::fromLatin1(row.button));
            pathLayout->addWidget(button, line, 2);
            connect(button, &QPushButton::clicked, this, [this, p = row.path, folder = row.folder] {
                if (folder)
                    dialog_.clickFolderButton(p);
                else
                    dialog_.clickFileButton(p);
                // The picker changes the path inside dialog_, so the redraw is what brings the
                // chosen path into the box. If the path is unchanged, setText() leaves the box
                // alone.
                showControls();
            });
        }
        // Widgets hidden explicitly stay hidden when the page is shown. The caption and the
        // optional button have to be hidden along with the box.
        if (!row.visible) {
            label->hide();
            box->hide();
            if (button) button->hide();
        }
        ++line;
    }
    layout->addWidget(pathFrame, 1, 0, 1, 3);

    auto* checkFrame = new QGroupBox(page);
    auto* checkLayout = new QVBoxLayout(checkFrame);
    struct CheckRow {
        int check;
        const char* name;
        QString caption;
        bool visible;
    };
    // The first four boxes are shown and the other eight only carry their settings. The check
    // constant is the position in checks_, so rows may be reordered here without changing what
    // they mean.
    const CheckRow checkRows[] = {
        {kCheckFieldNameDraw, "CheckFieldNameDraw", QStringLiteral("ﾌｨｰﾙﾄﾞ名称を表示する"), true},
        {kCheckFieldNamePrint, "CheckFieldNamePrint", QStringLiteral("印刷時にﾌｨｰﾙﾄﾞ名称を印字する"), true},
        {kCheckGridLinePrint, "CheckGridLinePrint", QStringLiteral("印刷時にｸﾞﾘｯﾄﾞ線を描画する"), true},
        {kCheckToolBar, "CheckToolBar", QStringLiteral("ﾂｰﾙﾊﾞｰの設定を保存する"), true},
        {kCheckPrnDriver, "CheckPrnDriver", QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ計算にﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞを使用する"), false},
        {kCheckKeyFieldDraw, "CheckKeyFieldDraw", QStringLiteral("ｷｰﾜｰﾄﾞ登録ﾌｨｰﾙﾄﾞを反転表示する"), false},
        {kCheckPrinterInfoGet, "CheckPrinterInfoGet", QStringLiteral("ﾌﾟﾘﾝﾀ設定時にﾌﾟﾘﾝﾀ情報をｺﾋﾟｰする"), false},
        {kCheckPrintSenyouMode, "CheckPrintSenyouMode", QStringLiteral("帳票印刷モード専用にする"), false},
        {kCheckNumField, "CheckNumField", QStringLiteral("数値ﾌｨｰﾙﾄﾞｵｰﾊﾞｰﾌﾛｰ時、\"*\"を出力"), false},
        {kCheckCharField, "CheckCharField", QStringLiteral("文字ﾌｨｰﾙﾄﾞｵｰﾊﾞｰﾌﾛｰ時、ｶｯﾄして出力"), false},
        {kCheckDataRead, "CheckDataRead", QStringLiteral("ﾃﾞｰﾀ取得時のｴﾗｰを表示しない"), false},
        {kCheckPrinter, "CheckPrinter", QStringLiteral("標準ﾌﾟﾘﾝﾀの解像度を使用"), false},
    };
    for (const CheckRow& row : checkRows) {
        auto* box = new QCheckBox(row.caption, checkFrame);
        box->setObjectName(QString::fromLatin1(row.name));
        checkLayout->addWidget(box);
        box->setVisible(row.visible);
        checks_[static_cast<std::size_t>(row.check)] = box;
        // The clicked signal does not fire for setChecked(), so no showing_ test is needed. The
        // redraw makes the box follow dialog_, even where that differs from what the click just
        // did.
        connect(box, &QCheckBox::clicked, this, [this, c = row.check](bool checked) {
            dialog_.clickCheck(c, checked);
            showControls();
        });
    }
    checks_[kCheckDataRead]->setToolTip(QStringLiteral("帳票印刷ﾓｰﾄﾞのﾃﾞｰﾀ取得時"));
    dpi_ = lineEdit(checkFrame, QStringLiteral("TextDpi"), 5);
    new TextBoxFilter(dpi_, TextBoxFilter::Kind::ByteLimit, 5);
    SelectWholeTextOnDoubleClick(dpi_, false);
    dpi_->hide();  // the resolution frame is not shown
    checkLayout->addWidget(dpi_);
    connect(dpi_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_) dialog_.editDpi(text);
    });
    layout->addWidget(checkFrame, 2, 0, 1, 3);
}

// Builds the page on which the user defines, names, registers and deletes paper sizes. Each edit
// goes to dialog_ and is followed by a redraw, so the fields that depend on it follow while the
// user types.
void OptionsForm::buildUserSizeTab(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("ﾕｰｻﾞｰ定義ｻｲｽﾞの設定"), page);
    outer->addWidget(frame);
    auto* layout = new QGridLayout(frame);

    auto* unitFrame = new QGroupBox(QStringLiteral("単位"), frame);
    auto* unitLayout = new QVBoxLayout(unitFrame);
    auto* orientFrame = new QGroupBox(QStringLiteral("用紙方向"), frame);
    auto* orientLayout = new QVBoxLayout(orientFrame);
    auto* unitGroup = new QButtonGroup(unitFrame);
    auto* orientGroup = new QButtonGroup(orientFrame);
    const QString unitCaptions[] = {QStringLiteral("ﾐﾘﾒｰﾄﾙ"), QStringLiteral("ｲﾝﾁ")};
    const QString orientCaptions[] = {QStringLiteral("縦置き"), QStringLiteral("横置き")};
    // Units and orientations are both numbered 0 and 1 here, and showControls() uses these numbers
    // directly as positions in scale_ and orient_.
    for (int i = 0; i < 2; ++i) {
        scale_[static_cast<std::size_t>(i)] = new QRadioButton(unitCaptions[i], unitFrame);
        scale_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("OptionScale%1").arg(i));
        unitGroup->addButton(scale_[static_cast<std::size_t>(i)]);
        unitLayout->addWidget(scale_[static_cast<std::size_t>(i)]);
        connect(scale_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            dialog_.clickScale(i);
            showControls();
        });
        orient_[static_cast<std::size_t>(i)] = new QRadioButton(orientCaptions[i], orientFrame);
        orient_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("OptionOrient%1").arg(i));
        orientGroup->addButton(orient_[static_cast<std::size_t>(i)]);
        orientLayout->addWidget(orient_[static_cast<std::size_t>(i)]);
        connect(orient_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            dialog_.clickOrient(i);
            showControls();
        });
    }
    layout->addWidget(unitFrame, 0, 0);
    layout->addWidget(orientFrame, 1, 0);

    auto* sizeFrame = new QGroupBox(QStringLiteral("用紙サイズ"), frame);
    auto* sizeLayout = new QHBoxLayout(sizeFrame);
    const QString sizeCaptions[] = {QStringLiteral("横"), QStringLiteral("x"), QStringLiteral("縦")};
    sizeLayout->addWidget(new QLabel(sizeCaptions[0], sizeFrame));
    for (int i = 0; i < 2; ++i) {
        auto* box = lineEdit(sizeFrame, QStringLiteral("TextPaperSize%1").arg(i), 6);
        SelectWholeTextOnDoubleClick(box, true);
        paperSize_[static_cast<std::size_t>(i)] = box;
        sizeLayout->addWidget(box);
        sizeLayout->addWidget(new QLabel(sizeCaptions[i + 1], sizeFrame));
        // The redraw after every keystroke is harmless to the cursor as long as dialog_ keeps the
        // text as typed, because setText() skips a box whose text is already equal.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            dialog_.editPaperSize(i, text);
            showControls();
        });
    }
    layout->addWidget(sizeFrame, 2, 0);

    auto* marginFrame = new QGroupBox(QStringLiteral("余白"), frame);
    auto* marginLayout = new QGridLayout(marginFrame);
    const QString marginCaptions[] = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"),
                                      QStringLiteral("下")};
    // Row and column for left, top, right and bottom, laid out as a cross. The free middle cell at
    // row 1, column 1 takes the paper picture.
    const std::pair<int, int> cells[] = {{1, 0}, {0, 1}, {1, 2}, {2, 1}};
    for (int i = 0; i < 4; ++i) {
        auto* box = lineEdit(marginFrame, QStringLiteral("TextMargin%1").arg(i), 6);
        SelectWholeTextOnDoubleClick(box, true);
        box->setToolTip(marginCaptions[i]);
        margin_[static_cast<std::size_t>(i)] = box;
        marginLayout->addWidget(box, cells[i].first, cells[i].second);
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            dialog_.editMargin(i, text);
            showControls();
        });
    }
    for (int i = 0; i < 2; ++i) {
        paperImage_[static_cast<std::size_t>(i)] = new QLabel(i == 0 ? QStringLiteral("▯") : QStringLiteral("▭"), marginFrame);
        paperImage_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("imgPaper%1").arg(i));
        // Both pictures share the middle cell, and showControls() makes one of them visible
        // according to the orientation.
        marginLayout->addWidget(paperImage_[static_cast<std::size_t>(i)], 1, 1, Qt::AlignCenter);
        // The print area boxes are hidden and have no handler; showControls() is what fills them.
        printArea_[static_cast<std::size_t>(i)] = lineEdit(marginFrame, QStringLiteral("TextPrintArea%1").arg(i), 32);
        printArea_[static_cast<std::size_t>(i)]->hide();
    }
    layout->addWidget(marginFrame, 0, 1, 3, 1);

    auto* nameFrame = new QGroupBox(QStringLiteral("名称"), frame);
    auto* nameLayout = new QHBoxLayout(nameFrame);
    freeName_ = lineEdit(nameFrame, QStringLiteral("txtFreeName"), 60);
    // The byte limit is the tighter one for names in two-byte characters: 15 of them make 30
    // bytes, well before the 60 characters that the box itself would accept.
    new TextBoxFilter(freeName_, TextBoxFilter::Kind::ByteLimit, 30);
    nameLayout->addWidget(freeName_);
    connect(freeName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_) dialog_.editFreeName(text);
    });
    layout->addWidget(nameFrame, 3, 0, 1, 2);
    // Enter walks width, height, left, top, right, bottom, then the name.
    new NumericBoxKeys(paperSize_[0], paperSize_[1]);
    new NumericBoxKeys(paperSize_[1], margin_[0]);
    // The last margin leads to the name box, since there is no margin_[4]. The name box therefore
    // has to exist before the chain is built.
    for (std::size_t i = 0; i < 4; ++i) new NumericBoxKeys(margin_[i], i < 3 ? static_cast<QWidget*>(margin_[i + 1]) : freeName_);

    auto* add = new QPushButton(QStringLiteral("登録"), frame);
    add->setObjectName(QStringLiteral("CommandTouroku"));
    auto* remove = new QPushButton(QStringLiteral("削除"), frame);
    remove->setObjectName(QStringLiteral("CommandDelete"));
    layout->addWidget(add, 4, 0);
    layout->addWidget(remove, 4, 1);
    // Continues the chain from the name box to the register button, which is why this follows the
    // creation of that button.
    new EnterMovesFocus(freeName_, add);
    connect(add, &QPushButton::clicked, this, [this] {
        // The redraw has to come before the focus is set, since it can change the selected tab.
        // When dialog_ reports no field, focusRefused() does nothing.
        dialog_.registerSize();
        showControls();
        focusRefused();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        dialog_.deleteSize();
        showControls();
    });

    freeSizes_ = new QListWidget(frame);
    freeSizes_->setObjectName(QStringLiteral("LstFreeSize"));
    layout->addWidget(freeSizes_, 5, 0, 1, 2);
    connect(freeSizes_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing, filling and selecting in showControls() also change the current row. Without
        // this test a redraw would choose a size by itself and start another redraw inside the
        // first.
        if (showing_) return;
        dialog_.chooseSize(row);
        showControls();
    });
}

// Builds the table of default margins, with paper sizes as rows and the four sides for each
// orientation as columns.
void OptionsForm::buildMarginTab(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    grid_ = new QTableWidget(kMarginGridRows, kMarginGridColumns, page);
    grid_->setObjectName(QStringLiteral("GridArea"));
    QStringList columns;
    // Yields eight headings, the upright ones first. Column 5, for example, is the second
    // orientation with its second side: 横置き 上.
    for (const QString& orientation : {QStringLiteral("縦置き"), QStringLiteral("横置き")})
        for (const QString& side : {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")})
            columns << orientation + QLatin1Char(' ') + side;
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setVerticalHeaderLabels({QStringLiteral("A3 297 x 420mm"), QStringLiteral("B4 257 x 364mm"),
                                    QStringLiteral("A4 210 x 297mm"), QStringLiteral("B5 182 x 257mm"),
                                    QStringLiteral("A5 148 x 210mm"), QStringLiteral("ﾊｶﾞｷ 100x148mm"),
                                    QStringLiteral("15 x 11 inch"), QStringLiteral("10 x 11 inch")});
    // showControls() reads grid_->item() for each cell without testing for null, and a new table
    // has no items, so they are created here.
    for (int r = 0; r < kMarginGridRows; ++r)
        for (int c = 0; c < kMarginGridColumns; ++c) grid_->setItem(r, c, new QTableWidgetItem);
    layout->addWidget(grid_);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // itemChanged fires for program changes as well, and showControls() sets cell texts while
        // showing_ is up.
        if (!showing_) dialog_.editGridCell(item->row(), item->column(), item->text());
    });
    auto* reset = new QPushButton(QStringLiteral("初期値に戻す"), page);
    reset->setObjectName(QStringLiteral("CommandInitSize"));
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] {
        dialog_.resetGrid();
        showControls();
    });
}

// Writes the state of dialog_ into the widgets. The method must not be entered again while it
// runs, because the inner call would clear showing_ and let the remaining writes pass as user
// input.
void OptionsForm::showControls() {
    showing_ = true;
    const OptionsControls& c = dialog_.controls();
    tabs_->setCurrentIndex(c.selectedTab - 1);
    for (std::size_t i = 0; i < colors_.size(); ++i) paintColor(colors_[i], c.colors[i]);
    for (std::size_t i = 0; i < memory_.size(); ++i) {
        // A value no option shows leaves every option clear.
        memory_[i]->setAutoExclusive(false);
        memory_[i]->setChecked(c.memoryOption == static_cast<std::int32_t>(i) + 2);
        memory_[i]->setAutoExclusive(true);
    }
    // The bar holds values from 1 to 5 and brings others into that range, while the label shows
    // the number as it is: 9 would put the bar at 5 beside the text 9. The label is set here
    // because the bar's own handler is silent during a redraw.
    undo_->setValue(c.undoSize);
    undoLabel_->setText(QString::number(c.undoSize));
    for (std::size_t i = 0; i < paths_.size(); ++i) setText(paths_[i], c.paths[i]);
    for (std::size_t i = 0; i < checks_.size(); ++i) checks_[i]->setChecked(c.checks[i]);
    setText(dpi_, c.dpiText);
    // The options serve directly as array positions, so dialog_ must keep them at 0 or 1. Checking
    // one radio button clears its partner in the group.
    scale_[static_cast<std::size_t>(c.scaleOption)]->setChecked(true);
    orient_[static_cast<std::size_t>(c.orientOption)]->setChecked(true);
    paperImage_[0]->setVisible(c.orientOption == 0);
    paperImage_[1]->setVisible(c.orientOption == 1);
    for (std::size_t i = 0; i < 2; ++i) {
        setText(paperSize_[i], c.paperSize[i]);
        setText(printArea_[i], c.printArea[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) setText(margin_[i], c.margin[i]);
    setText(freeName_, c.freeName);
    QStringList shown;
    for (int i = 0; i < freeSizes_->count(); ++i) shown << freeSizes_->item(i)->text();
    // The list is rebuilt only when its entries differ, so an ordinary redraw leaves the items in
    // place. The row is set afterwards in either case, and -1 leaves none current.
    if (shown != c.freeSizes) {
        freeSizes_->clear();
        freeSizes_->addItems(c.freeSizes);
    }
    freeSizes_->setCurrentRow(c.freeSizeIndex);
    for (int r = 0; r < kMarginGridRows; ++r)
        for (int col = 0; col < kMarginGridColumns; ++col) {
            QTableWidgetItem* item = grid_->item(r, col);
            const QString& text = c.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
            // Writing only the cells that differ spares the table needless change signals and
            // repaints.
            if (item->text() != text) item->setText(text);
        }
    showing_ = false;
}

// Moves the focus to the field named in the controls. It belongs after showControls(), which
// selects the tab: a widget on a page that is not current is not visible to the form and would be
// passed over.
void OptionsForm::focusRefused() {
    const OptionsControls& c = dialog_.controls();
    QWidget* target = nullptr;
    switch (c.focus) {
        case OptionsFocus::Dpi: target = dpi_; break;
        case OptionsFocus::WorkFileName: target = paths_[kPathWorkFileName]; break;
        case OptionsFocus::PaperWidth: target = paperSize_[0]; break;
        case OptionsFocus::PaperHeight: target = paperSize_[1]; break;
        case OptionsFocus::Margin0: target = margin_[0]; break;
        case OptionsFocus::Margin1: target = margin_[1]; break;
        case OptionsFocus::Margin2: target = margin_[2]; break;
        case OptionsFocus::Margin3: target = margin_[3]; break;
        case OptionsFocus::GridCell:
            // The focus goes to the table as a whole, so the cell in question must first be made
            // the current one.
            grid_->setCurrentCell(c.gridRow, c.gridColumn);
            target = grid_;
            break;
        case OptionsFocus::None: break;
    }
    // The hidden resolution box cannot take the focus.
    if (target && target->isVisibleTo(this)) target->setFocus();
}

// The controls are shown whether or not the form closes, because ok() may have changed them. If it
// does not close, the focus goes to the field that dialog_ names.
void OptionsForm::okClicked() {
    const bool closes = dialog_.ok();
    showControls();
    if (closes) {
        accept();
        return;
    }
    focusRefused();
}

void OptionsForm::cancelClicked() {
    // A false result from dialog_.cancel() keeps the form open.
    if (dialog_.cancel()) reject();
}

// Sets up the picker from the last selected directory before any widget is made, since the label
// and the tree both take their first value from picker_. An empty caption is replaced by the
// standard one.
WorkDirForm::WorkDirForm(DesignerState& state, MessagesPort* messages, const QString& caption, QWidget* parent)
    : QDialog(parent), s_(state), picker_(messages) {
    setObjectName(QStringLiteral("WorkDirForm"));
    setWindowTitle(caption.isEmpty() ? kFolderPickerCaption : caption);
    setModal(true);
    picker_.preset(s_.g_strSelectedDirectory);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ディレクトリ"), this));
    label_ = new QLabel(picker_.label(), this);
    label_->setObjectName(QStringLiteral("LabelDirName"));
    layout->addWidget(label_);
    model_ = new QFileSystemModel(this);
    // Lists folders only, hidden ones included, without the entries for the current and parent
    // directory.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // QFileSystemModel reads nothing from the disk until a root path is set.
    model_->setRootPath(QStringLiteral("/"));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("Dir1"));
    tree_->setModel(model_);
    // Column 0 holds the name; the further file details are hidden so that the view reads as a
    // plain folder tree.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->setRootIndex(model_->index(QStringLiteral("/")));
    tree_->setCurrentIndex(model_->index(picker_.folder()));
    layout->addWidget(tree_);
    // A single click only moves the highlight. A folder becomes the chosen one by a double click,
    // which passes it to picker_.
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        openFolder(model_->filePath(index));
    });

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CommandOk"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Stores the folder that picker_ has open, not the one highlighted in the tree. The state
        // is written before the form closes, so a caller finds it there when the form returns;
        // cancel closes without this step.
        picker_.ok(s_);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// When picker_ refuses the folder, the label and the tree are not touched. On success both are set
// from picker_ and not from the path passed in, so they show the folder that OK would store.
bool WorkDirForm::openFolder(const QString& path) {
    if (!picker_.openFolder(path)) return false;
    label_->setText(picker_.label());
    tree_->setCurrentIndex(model_->index(picker_.folder()));
    return true;
}

}  // namespace rpt::designer::ui
