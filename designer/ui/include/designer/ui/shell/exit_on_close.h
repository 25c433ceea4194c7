// Closing the main window runs the designer's exit; an exit the user cancels keeps the window open.
#pragma once

#include <functional>
#include <utility>

#include <QEvent>
#include <QObject>

namespace rpt::designer::ui {

class ExitOnClose final : public QObject {
public:
    // `exit` answers false when the exit was cancelled.
    explicit ExitOnClose(std::function<bool()> exit) : exit_(std::move(exit)) {}
    // A cancelled close is kept from the window: its own handler would accept it again.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close || exit_()) return false;
        event->ignore();
        return true;
    }

private:
    std::function<bool()> exit_;
};

}  // namespace rpt::designer::ui
