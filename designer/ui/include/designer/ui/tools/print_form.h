// The print dialog (DataPrint) and its progress box (PrnCancel) on Qt widgets, over the print model
// of designer/core: the dialog shows and collects the choices, the model runs the job, and the run
// reaches the engine, the printer and the windows through the port this file implements.
#pragma once

#include <cstdint>
#include <functional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "designer/core/common/ports.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/core/tools/print_design.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace rpt::designer {
class DialogRegistry;
class EngineApi;
struct DesignerState;
}  // namespace rpt::designer

namespace rpt::designer::ui {

struct DialogOpenerParts;

// The printer's job and DC calls beside the engine's: the platform's printer unless replaced.
struct PrinterJobs {
    std::function<int(std::int32_t dc)> endDoc, abortDoc;
    std::function<void(std::int32_t dc)> deleteDc;
};
PrinterJobs platformPrinterJobs();

// What the print dialog reaches outside itself.
struct PrintFormServices {
    Ports ports;                    // messages and the event pump are required
    QWidget* mainWindow = nullptr;  // kept out of a run; the dialogs are centred over it
    std::function<void()> putEngineInfo;
    std::function<void(std::int32_t page)> changePage;  // the main window's page change
    std::function<std::int32_t()> getFormFileInfo;     // reads the engine's current page into the state
    PrinterJobs jobs = platformPrinterJobs();
};

// PrnCancel: "印刷中" with its progress bar and "印刷中止", which sets the stop flag and hides the
// box. It cannot be closed from its title bar.
class PrintProgressBox final : public QWidget {
    Q_OBJECT
public:
    PrintProgressBox(std::int32_t& stopFlag, QWidget* parent = nullptr);
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
    QPushButton* cancel_;
};

// DataPrint: modeless and without owner; its choices stay while it is open. Closing it ("終了" or
// the title bar) is refused while a run lasts.
class PrintForm final : public QWidget {
    Q_OBJECT
public:
    PrintForm(DesignerState& state, EngineApi& engine, PrintMemory& memory, PrintFormServices services);
    ~PrintForm() override;

    // The choices the controls hold, as the model takes them.
    PrintChoices choices() const;
    bool running() const { return running_; }

    QScrollBar* marginBar(int axis) const { return margins_[axis & 1]; }
    QLabel* marginLabel(int axis) const { return marginLabels_[axis & 1]; }
    QScrollBar* scaleBar() const { return scale_; }
    QLabel* scaleLabel() const { return scaleLabel_; }
    QGroupBox* targetFrame() const { return targetFrame_; }
    QRadioButton* targetOption(int i) const;
    QRadioButton* pageOption(int i) const;
    QLineEdit* pageBox(int i) const { return pageBoxes_[i & 1]; }
    QRadioButton* parityOption(int i) const;
    QLabel* printerNameLabel() const { return printerName_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* driverButton() const { return driver_; }
    QPushButton* endButton() const { return end_; }
    QPushButton* helpButton() const { return help_; }

    // Keeps the main window and "終了" out of a run while it lasts (the progress box stays usable).
    void setRunning(bool running);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void load();
    void showChoices(const PrintChoices& c);
    void printClicked();
    void driverClicked();

    DesignerState& s_;
    EngineApi& engine_;
    PrintMemory& memory_;
    PrintFormServices services_;
    bool running_ = false;
    QScrollBar* margins_[2] = {};
    QLabel* marginLabels_[2] = {};
    QScrollBar* scale_ = nullptr;
    QLabel* scaleLabel_ = nullptr;
    QGroupBox* targetFrame_ = nullptr;
    QButtonGroup* targets_ = nullptr;
    QButtonGroup* pages_ = nullptr;
    QLineEdit* pageBoxes_[2] = {};
    QButtonGroup* parities_ = nullptr;
    QLabel* printerName_ = nullptr;
    QPushButton* driver_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* help_ = nullptr;
};

// Registers "DataPrint": the first opening creates the dialog, later ones show it again until it is
// closed; the remembered choices last as long as the registry.
void registerPrintForm(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
