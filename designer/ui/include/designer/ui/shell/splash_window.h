// The start-up splash "startup": borderless, outside the task bar, its three labels over a panel,
// and the progress panel that fills in ten steps while the main window loads.
#pragma once

#include <QWidget>

class QProgressBar;

namespace rpt::designer::ui {

class SplashWindow final : public QWidget {
public:
    // `twipsPerPixel` sizes the 5175 x 2040 twip window.
    explicit SplashWindow(int twipsPerPixel);
    // Progress step 1..10: the panel shows step × 10 %.
    void setStep(int step);
    int step() const { return step_; }
    QProgressBar* progressPanel() const { return progress_; }

private:
    QProgressBar* progress_;
    int step_ = 0;
};

}  // namespace rpt::designer::ui
