// The placement a property dialog opened by name gets at its next showing: its right edge at an
// anchor beside the pressed row button, or beside the last canvas click. The request waits for the
// showing of the window of that name and is applied after the dialog's own placing on show, as an
// opener's left and top override where a dialog puts itself when it loads.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "designer/core/panels/dialog_dispatch.h"

class QWidget;

namespace rpt::designer {
struct DesignerState;
class ScreenPort;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class ShownDialogPlacer final : public QObject, public DialogPlacer {
    Q_OBJECT
public:
    // mainWindow is the main window or a widget in it; canvasFrame answers the current canvas frame
    // (the page's or the current section's).
    ShownDialogPlacer(const DesignerState& state, const ScreenPort& screen, QWidget* mainWindow,
                      std::function<const QWidget*()> canvasFrame);
    ~ShownDialogPlacer() override;

    void placeAtAnchor(const QString& name, double x, double y) override;
    void placeBesideCanvas(const QString& name) override;
    void clear() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Request {
        QString name;
        std::optional<DialogAnchor> anchor;  // none: beside the canvas
    };
    void request(Request r);
    void place(QWidget* dialog, const Request& r);

    const DesignerState& s_;
    const ScreenPort& screen_;
    QWidget* mainWindow_;
    std::function<const QWidget*()> canvasFrame_;
    std::optional<Request> pending_;
};

}  // namespace rpt::designer::ui
