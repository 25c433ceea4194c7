// Unattended runs (tests, scripts): every dialog and message box the program opens is written to a
// log file and answered at once instead of waiting for a user. A message box writes its text as one
// line and its buttons on the next, indented by a tab, and is answered with Yes, else OK, else its
// first button; any other dialog writes "[title]", its buttons and the items of its lists on one
// line and is cancelled.
#pragma once

#include <QFile>
#include <QObject>

namespace rpt::designer::ui {

class UnattendedWindows final : public QObject {
public:
    // Watches every window of the application from now on.
    explicit UnattendedWindows(const QString& logPath);
    ~UnattendedWindows() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write(const QString& line);

    QFile log_;
};

}  // namespace rpt::designer::ui
