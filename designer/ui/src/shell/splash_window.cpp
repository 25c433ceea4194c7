/*
 * Shows a frameless window of fixed size while the program starts, with a title, two lines of text
 * and a progress bar. The constructor builds everything, and setStep then moves the bar.
 */
#include "designer/ui/shell/splash_window.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rpt::designer::ui {

namespace {
constexpr int kWidthTwips = 5175, kHeightTwips = 2040;
}

SplashWindow::SplashWindow(int twipsPerPixel)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool), progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("startup"));
    // At least 1, so that the divisions below cannot be by zero. With 15 twips per pixel the
    // window is 345 x 136 pixels.
    const int tpp = std::max(1, twipsPerPixel);
    setFixedSize(kWidthTwips / tpp, kHeightTwips / tpp);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("TAMBER REPORT"), panel);
    QFont font(QStringLiteral("Arial Black"));
    font.setPointSizeF(21.75);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: blue"));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Linux版　Version 2.0"), panel), 0, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("起動中"), panel), 0, Qt::AlignCenter);
    progress_->setObjectName(QStringLiteral("pnlProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

// Each step is worth ten percent: step 3 shows 30, and step 10 or more stays at 100. step_ keeps
// the number as given, without the limit.
void SplashWindow::setStep(int step) {
    step_ = step;
    progress_->setValue(std::clamp(step * 10, 0, 100));
}

}  // namespace rpt::designer::ui
