/*
 * Builds the print dialog, turns its controls into print choices and runs the job with a progress
 * window. PrintForm fills itself from a PrintMemory and, on printing, hands its choices to
 * PrintPages() with a DialogPrintRun, which maps each step of the run to the engine, the printer
 * or a window. The stop flag lives in that same memory: the progress window's button sets it. As
 * the run lets pending events through, setRunning() blocks the controls that could disturb it.
 * registerPrintForm() keeps the memory from one opening to the next.
 */
#include "designer/ui/tools/print_form.h"

#include <memory>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"
#include "platform/gdi.h"
#include "platform/printer.h"

namespace rpt::designer::ui {

namespace {

constexpr int kBarLargeStep = 10;

// Without a screen port the default metrics stand in, so callers needn't test for it.
ScreenMetrics screenOf(const Ports& ports) { return ports.screen ? ports.screen->metrics() : ScreenMetrics{}; }

// Centres on the top-level window that holds the owner, even if the owner is a widget inside it.
// Without an owner the window stays where it is.
void centreOver(QWidget* window, QWidget* owner, const ScreenMetrics& screen) {
    if (!owner) return;
    moveWindowTwips(window, CenterFormOnOwner(windowRectTwips(owner->window(), screen), windowRectTwips(window, screen), screen),
                    screen);
}

// Returns the widget with its own type, so that it can be created and named within one expression.
template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Joins name and index with an underscore: "OptionPage" and 2 give "OptionPage_2".
QString indexed(const char* name, int i) { return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i); }

QScrollBar* bar(const QString& name, int minimum, int maximum, QWidget* parent) {
    auto* b = named(new QScrollBar(Qt::Horizontal, parent), name);
    b->setRange(minimum, maximum);
    b->setPageStep(kBarLargeStep);
    b->setSingleStep(1);
    b->setMinimumWidth(160);
    return b;
}

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(48);
    return label;
}

// The print run's port on the engine, the platform's printer and the dialog's windows.
class DialogPrintRun final : public PrintRunPort {
public:
    // Everything but the progress box is held by reference, so the port must not outlive the
    // dialog; printClicked() keeps it on the stack.
    DialogPrintRun(DesignerState& s, EngineApi& engine, PrintMemory& memory, PrintForm& form,
                   const PrintFormServices& services)
        : s_(s), engine_(engine), memory_(memory), form_(form), services_(services) {}

    // The free function leaves its result in the shared state, from where it is copied out.
    std::array<std::int32_t, 2> printerOffset(std::int32_t dc) override {
        GetPrinterOffset(s_, QtPrinterMetrics{}, dc);
        return s_.g_lngPrinterOffset;
    }
    std::int32_t startDoc(std::int32_t dc, const QString& docName) override { return engine_.startDoc(dc, docName); }
    // A job function that isn't set counts as a call returning 0, here and in abortDoc().
    std::int32_t endDoc(std::int32_t dc) override { return services_.jobs.endDoc ? services_.jobs.endDoc(dc) : 0; }
    std::int32_t abortDoc(std::int32_t dc) override { return services_.jobs.abortDoc ? services_.jobs.abortDoc(dc) : 0; }
    void putVbInfo(const VbInfo& info) override { engine_.putVbInfo(info); }
    std::int32_t pageChange(std::int32_t page) override { return engine_.pageChange(page); }
    // Unlike the job functions, a missing one here gives -1 and not 0.
    std::int32_t getFormFileInfo() override { return services_.getFormFileInfo ? services_.getFormFileInfo() : -1; }
    std::int32_t startPage() override { return engine_.startPage(); }
    void drawGrid() override { engine_.drawGrid(1); }
    void drawAllObj() override { engine_.drawAllObj(); }
    std::int32_t endPage(std::int32_t dc) override { return engine_.endPage(dc); }

    void showProgress(std::int32_t minimum, std::int32_t maximum) override {
        // The box refers to the stop flag in the memory directly, so a click is seen there at
        // once. It has no parent, and this pointer is its only owner.
        box_ = std::make_unique<PrintProgressBox>(memory_.g_lngPrintAbort);
        box_->bar()->setRange(minimum, maximum);
        // The value is set as well as the range, so the bar starts at its lower end and not in the
        // unset state of a new QProgressBar.
        box_->bar()->setValue(minimum);
        // The size must be settled before centring, which is worked out from the box's rectangle.
        box_->adjustSize();
        centreOver(box_.get(), services_.mainWindow, screenOf(services_.ports));
        box_->show();
    }
    void setProgress(std::int32_t value) override {
        // Progress reported before showProgress() or after closeProgress() is ignored.
        if (!box_) return;
        // Each step shows the box again if it was hidden and puts the focus on the stop button, so
        // the keyboard can reach it.
        box_->show();
        box_->cancelButton()->setFocus();
        box_->bar()->setValue(value);
    }
    void closeProgress() override { box_.reset(); }
    // The run works in the same thread as the windows, so a click on the stop button is only
    // handled when events are let through here. The events port is used untested because
    // registerPrintForm() requires it.
    void pumpEvents() override { services_.ports.events->processPending(); }
    void setRunning(bool running) override { form_.setRunning(running); }
    void message(const QString& text, MessageIcon icon) override {
        services_.ports.messages->show({text, kPrintTitle, icon, MessageButtons::Ok});
    }
    void changePage(std::int32_t page) override {
        if (services_.changePage) services_.changePage(page);
    }
    void putEngineInfo() override {
        if (services_.putEngineInfo) services_.putEngineInfo();
    }

private:
    DesignerState& s_;
    EngineApi& engine_;
    PrintMemory& memory_;
    PrintForm& form_;
    const PrintFormServices& services_;
    std::unique_ptr<PrintProgressBox> box_;
};

// The printer set-up's port on the engine's print dialog, the platform's DCs and the clipboard.
class DialogPrinterSetup final : public PrinterSetupPort {
public:
    DialogPrinterSetup(EngineApi& engine, const PrintFormServices& services) : engine_(engine), services_(services) {}
    std::int32_t printDialog(std::int32_t currentDc, QString& choice, QByteArray& settings) override {
        return engine_.printDialog(0, currentDc, choice, settings);
    }
    void deleteDc(std::int32_t dc) override {
        if (services_.jobs.deleteDc) services_.jobs.deleteDc(dc);
    }
    void putEngineInfo() override {
        if (services_.putEngineInfo) services_.putEngineInfo();
    }
    // Without a printer port the choice made in the dialog isn't passed on to the platform.
    void makePrinterCurrent(const QString& printerName) override {
        if (services_.ports.printer) services_.ports.printer->makeCurrent(printerName);
    }
    void copyPrinterSettings() override {
        GetPrinterDevMode(services_.ports.printer, services_.ports.clipboard, services_.ports.messages);
    }

private:
    EngineApi& engine_;
    const PrintFormServices& services_;
};

}  // namespace

// The order must follow the members of PrinterJobs. The first two have the same signature, so
// swapping them would still compile but would abort jobs that should be ended.
PrinterJobs platformPrinterJobs() {
    return {[](std::int32_t dc) { return platform::printing::endDoc(dc); },
            [](std::int32_t dc) { return platform::printing::abortDoc(dc); },
            [](std::int32_t dc) { platform::gdi::deleteDC(dc); }};
}

// PrintProgressBox --------------------------------------------------------------------------------

PrintProgressBox::PrintProgressBox(std::int32_t& stopFlag, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The window flags ask for a title without a close button. The stop flag is captured by
    // reference and must outlive the box.
    setObjectName(QStringLiteral("PrnCancel"));
    setWindowTitle(QStringLiteral("印刷中"));
    auto* layout = new QVBoxLayout(this);
    bar_ = named(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    cancel_ = named(new QPushButton(QStringLiteral("印刷中止"), this), QStringLiteral("CommandCancel"));
    QFont font = cancel_->font();
    font.setPointSizeF(10.5);
    cancel_->setFont(font);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    layout->addWidget(bar_);
    setMinimumWidth(222);
    connect(cancel_, &QPushButton::clicked, this, [this, &stopFlag] {
        // A click only raises the flag and hides the box. Stopping is left to the print run, and
        // deleting the box to its owner.
        stopFlag = 1;
        hide();
    });
}

// Refuses every close request, such as one from the keyboard, so the box can't go away without the
// flag being set. hide() and deletion aren't affected, as they don't depend on this event being
// accepted.
void PrintProgressBox::closeEvent(QCloseEvent* event) { event->ignore(); }

// PrintForm -----------------------------------------------------------------------------------------

PrintForm::PrintForm(DesignerState& state, EngineApi& engine, PrintMemory& memory, PrintFormServices services)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), engine_(engine), memory_(memory), services_(std::move(services)) {
    setObjectName(kDataPrintName);
    setWindowTitle(kPrintTitle);
    // load() writes to the controls, so build() has to come first.
    build();
    load();
}

PrintForm::~PrintForm() = default;

// Creates the controls, connects them and freezes the size, without giving them any values. Button
// ids are set equal to the loop index so that choices() and showChoices() can convert between ids
// and choice values directly.
void PrintForm::build() {
    auto* margins = named(new QGroupBox(QStringLiteral("ﾏｰｼﾞﾝとｽｹｰﾙ"), this), QStringLiteral("Frame2"));
    auto* marginGrid = new QGridLayout(margins);
    const QString captions[3] = {QStringLiteral("横方向のﾏｰｼﾞﾝ"), QStringLiteral("縦方向のﾏｰｼﾞﾝ"), QStringLiteral("ｽｹｰﾙ")};
    for (int i = 0; i < 3; ++i) marginGrid->addWidget(named(new QLabel(captions[i], margins), indexed("Label1", i)), i, 0);
    // Axis 0 is the horizontal margin and 1 the vertical one. The same index picks the caption,
    // scroll bar, label and grid row, and row 2 is left for the scale.
    for (int axis = 0; axis < 2; ++axis) {
        margins_[axis] = bar(indexed("HScrollMargin", axis), kPrintMarginMin, kPrintMarginMax, margins);
        marginLabels_[axis] = valueLabel(indexed("LabelMargin", axis), margins);
        marginGrid->addWidget(margins_[axis], axis, 1);
        marginGrid->addWidget(marginLabels_[axis], axis, 2);
        // Moving a bar changes only its label; the value is read from the bar later, in choices().
        connect(margins_[axis], &QScrollBar::valueChanged, this,
                [this, axis](int value) { marginLabels_[axis]->setText(marginLabelText(value)); });
    }
    scale_ = bar(QStringLiteral("HScrollScale"), kPrintScaleMin, kPrintScaleMax, margins);
    scaleLabel_ = valueLabel(QStringLiteral("LabelScale"), margins);
    marginGrid->addWidget(scale_, 2, 1);
    marginGrid->addWidget(scaleLabel_, 2, 2);
    connect(scale_, &QScrollBar::valueChanged, this, [this](int value) { scaleLabel_->setText(scaleLabelText(value)); });

    targetFrame_ = named(new QGroupBox(QStringLiteral("印刷対象"), this), QStringLiteral("Frame1"));
    auto* targetRow = new QHBoxLayout(targetFrame_);
    targets_ = new QButtonGroup(this);
    const QString targetCaptions[2] = {QStringLiteral("ﾌｫｰﾑとﾌｨｰﾙﾄﾞ"), QStringLiteral("ﾌｨｰﾙﾄﾞのみ")};
    for (int i = 0; i < 2; ++i) {
        auto* option = named(new QRadioButton(targetCaptions[i], targetFrame_), indexed("OptionFormField", i));
        targets_->addButton(option, i);
        targetRow->addWidget(option);
    }

    auto* printerRow = new QHBoxLayout;
    auto* printerCaption = named(new QLabel(QStringLiteral("プリンタ名："), this), QStringLiteral("Label3"));
    printerCaption->setAlignment(Qt::AlignCenter);
    printerName_ = named(new QLabel(this), QStringLiteral("LabelPrinterName"));
    driver_ = named(new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀの設定"), this), QStringLiteral("CommandDriver"));
    printerRow->addWidget(printerCaption);
    printerRow->addWidget(printerName_, 1);
    printerRow->addWidget(driver_);

    auto* range = named(new QGroupBox(QStringLiteral("印刷する範囲"), this), QStringLiteral("Frame3"));
    auto* rangeGrid = new QGridLayout(range);
    pages_ = new QButtonGroup(this);
    const QString pageCaptions[3] = {QStringLiteral("全ページ"), QStringLiteral("現在のページ"), QStringLiteral("ページ指定")};
    for (int i = 0; i < 3; ++i) {
        auto* option = named(new QRadioButton(pageCaptions[i], range), indexed("OptionPage", i));
        pages_->addButton(option, i);
        rangeGrid->addWidget(option, i, 0);
    }
    auto* boxesRow = new QHBoxLayout;
    const QString boxCaptions[2] = {QStringLiteral("ﾍﾟｰｼﾞから"), QStringLiteral("ﾍﾟｰｼﾞまで")};
    for (int i = 0; i < 2; ++i) {
        pageBoxes_[i] = named(new QLineEdit(range), indexed("TextPage", i));
        pageBoxes_[i]->setMaximumWidth(48);
        SelectWholeTextOnDoubleClick(pageBoxes_[i]);
        boxesRow->addWidget(pageBoxes_[i]);
        boxesRow->addWidget(named(new QLabel(boxCaptions[i], range), indexed("Label2", i)));
    }
    rangeGrid->addLayout(boxesRow, 3, 0);

    auto* parity = named(new QGroupBox(this), QStringLiteral("Frame4"));
    auto* parityColumn = new QVBoxLayout(parity);
    parities_ = new QButtonGroup(this);
    const QString parityCaptions[3] = {QStringLiteral("すべて"), QStringLiteral("奇数ﾍﾟｰｼﾞのみ"), QStringLiteral("偶数ﾍﾟｰｼﾞのみ")};
    for (int i = 0; i < 3; ++i) {
        auto* option = named(new QRadioButton(parityCaptions[i], parity), indexed("OptionPrintPage", i));
        parities_->addButton(option, i);
        parityColumn->addWidget(option);
    }

    print_ = named(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("CommandPrint"));
    end_ = named(new QPushButton(QStringLiteral("終了"), this), QStringLiteral("CommandEnd"));
    help_ = named(new QPushButton(QStringLiteral("ヘルプ"), this), QStringLiteral("CommandHelp"));
    // The gates link the first page box to the second and the second to the print button, so
    // print_ must already have been created.
    TypedKeyGate::numeric(pageBoxes_[0], pageBoxes_[1], kPageBoxLength);
    TypedKeyGate::numeric(pageBoxes_[1], print_, kPageBoxLength);

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(range, 1);
    rangeRow->addWidget(parity);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(end_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(margins);
    layout->addWidget(targetFrame_);
    layout->addLayout(printerRow);
    layout->addLayout(rangeRow);
    layout->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, &PrintForm::printClicked);
    connect(driver_, &QPushButton::clicked, this, &PrintForm::driverClicked);
    // The end button goes through close(), and so through the same test in closeEvent() as the
    // title bar's close button.
    connect(end_, &QPushButton::clicked, this, &QWidget::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (services_.ports.help) services_.ports.help->showTopic(kPrintHelpTopic);
    });
    // The size is fixed while the target frame still counts as visible. load() may hide that frame
    // later, and the dialog keeps its size.
    adjustSize();
    setFixedSize(size());
}

void PrintForm::load() {
    // The flag is in the memory that outlives the dialog, so only the first opening is centred by
    // this code.
    if (memory_.g_lngPrintPlaced == 0) {
        memory_.g_lngPrintPlaced = 1;
        centreOver(this, services_.mainWindow, screenOf(services_.ports));
    }
    const bool reportPrintMode = s_.g_lngReportPrintMode != 0;
    targetFrame_->setVisible(reportPrintMode);
    // The choices are worked out from the remembered ones, the mode and the current page count, so
    // they are fetched anew for each dialog.
    showChoices(choicesOnLoad(reportPrintMode, memory_, s_.g_lngPageCount));
    printerName_->setText(s_.g_strPrinterName);
}

void PrintForm::showChoices(const PrintChoices& c) {
    for (int axis = 0; axis < 2; ++axis) {
        margins_[axis]->setValue(c.marginMm[axis]);
        // The label is set here as well because valueChanged isn't sent when the bar already
        // stands at the wanted value, which would leave a new label empty. Reading the value back
        // shows what the bar accepted after limiting it to its range.
        marginLabels_[axis]->setText(marginLabelText(margins_[axis]->value()));
    }
    scale_->setValue(c.scale);
    scaleLabel_->setText(scaleLabelText(scale_->value()));
    // The value must be an id given in build(), 0 or 1 here and 0 to 2 for pages and parity, since
    // button() returns null for others.
    targets_->button(c.target)->setChecked(true);
    pages_->button(static_cast<int>(c.pages))->setChecked(true);
    pageBoxes_[0]->setText(c.firstText);
    pageBoxes_[1]->setText(c.lastText);
    parities_->button(static_cast<int>(c.parity))->setChecked(true);
}

// Reads the controls without changing the memory. The page numbers are handed over as typed text
// and aren't parsed here.
PrintChoices PrintForm::choices() const {
    PrintChoices c;
    c.setMargin(0, margins_[0]->value());
    c.setMargin(1, margins_[1]->value());
    c.setScale(scale_->value());
    // Every id except 0 counts as 1, fields only, and that includes the -1 that checkedId() gives
    // when nothing is checked.
    c.target = targets_->checkedId() == 0 ? 0 : 1;
    // With nothing checked, -1 is raised to 0, the option for all pages. The parity is treated the
    // same way below.
    c.pages = static_cast<PageChoice>(std::max(0, pages_->checkedId()));
    c.firstText = pageBoxes_[0]->text();
    c.lastText = pageBoxes_[1]->text();
    c.parity = static_cast<PageParity>(std::max(0, parities_->checkedId()));
    return c;
}

// Returns null for an index outside the group, as do the two methods after it.
QRadioButton* PrintForm::targetOption(int i) const { return qobject_cast<QRadioButton*>(targets_->button(i)); }
QRadioButton* PrintForm::pageOption(int i) const { return qobject_cast<QRadioButton*>(pages_->button(i)); }
QRadioButton* PrintForm::parityOption(int i) const { return qobject_cast<QRadioButton*>(parities_->button(i)); }

void PrintForm::printClicked() {
    CursorPort* cursor = services_.ports.cursor;
    if (cursor) cursor->setPointer(PointerShape::Hourglass);
    // Events are processed during the run, so a second click could start another run inside the
    // first if the button stayed enabled.
    print_->setEnabled(false);
    // In mode 1 no pages are printed from here, and the pointer and button are restored all the
    // same.
    if (s_.g_lngReportPrintMode != 1) {
        // The port ends with this block, and a progress box still open is deleted with it.
        DialogPrintRun port(s_, engine_, memory_, *this, services_);
        PrintPages(s_, memory_, choices(), port);
    }
    if (cursor) cursor->setPointer(PointerShape::Default);
    print_->setEnabled(true);
}

void PrintForm::driverClicked() {
    DialogPrinterSetup port(engine_, services_);
    // The name is refreshed from the shared state only if the set-up reports success; otherwise
    // the label stays as it was.
    if (SetUpPrinter(s_, port)) printerName_->setText(s_.g_strPrinterName);
}

// Called at both ends of a run. The main window and the end button are blocked during it because
// the run lets user input through. Afterwards the main window is enabled first, and then the
// dialog is brought back to the front.
void PrintForm::setRunning(bool running) {
    running_ = running;
    if (services_.mainWindow) services_.mainWindow->window()->setEnabled(!running);
    end_->setEnabled(!running);
    if (!running) {
        show();
        activateWindow();
    }
}

void PrintForm::closeEvent(QCloseEvent* event) {
    // A close accepted during a run would delete the dialog, which the opener marks for deletion
    // on close, while DialogPrintRun still refers to it.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Opener ------------------------------------------------------------------------------------------

namespace {

// What outlives one opening of the dialog: the remembered choices, and the dialog while it is open.
struct PrintFormKeeper {
    // The dialog holds a reference to this memory, which is why one dialog after another finds the
    // same choices.
    PrintMemory memory;
    QPointer<PrintForm> form;
    // The dialog is deleted in the destructor's body, before the memory it refers to is destroyed.
    // If it was closed earlier, the guarded pointer is null and the delete does nothing.
    ~PrintFormKeeper() { delete form.data(); }
};

}  // namespace

// Registers nothing unless every part tested here is present. The opener and the print run use the
// state, engine, messages and events without testing them again.
void registerPrintForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    if (!parts.state || !parts.engine || !p.messages || !p.events || !parts.changePage || !parts.getFormFileInfo) return;
    // The opener shares ownership of the keeper, so the remembered choices last as long as the
    // opener or a copy of it does.
    auto keeper = std::make_shared<PrintFormKeeper>();
    registry.registerOpener(kDataPrintName, [parts, keeper] {
        // A request while the dialog is open brings the same one forward. After closing, the
        // pointer is null, and a new dialog is made with the old memory.
        if (!keeper->form) {
            PrintFormServices services;
            services.ports = parts.ports;
            services.mainWindow = parts.owner;
            // The canvas is captured as a plain pointer and must outlive the dialog. Without a
            // canvas the function stays empty, and the step is skipped.
            if (CanvasServices* canvas = parts.canvas) services.putEngineInfo = [canvas] { canvas->PutEngineInfo(); };
            services.changePage = parts.changePage;
            services.getFormFileInfo = parts.getFormFileInfo;
            keeper->form = new PrintForm(*parts.state, *parts.engine, keeper->memory, std::move(services));
            // Deleting on close is what resets the guarded pointer, so the next request builds a
            // dialog with fresh values.
            keeper->form->setAttribute(Qt::WA_DeleteOnClose);
        }
        // show() doesn't wait, so the opener returns while the dialog is still open.
        keeper->form->show();
        keeper->form->raise();
        keeper->form->activateWindow();
    });
}

}  // namespace rpt::designer::ui
