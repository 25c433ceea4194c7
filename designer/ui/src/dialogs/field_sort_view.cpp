/*
 * Shows a list of fields that can be reordered with the arrow buttons or by dragging with the
 * mouse, and registers its opener. form_ owns the order and the chosen row; the list widget is
 * only a copy, which mirror rebuilds after form_ has changed something. Unlike a dialog made for
 * one opening, this view is kept and reused, so load must run before each exec to refresh it. The
 * last functions open the text dialogs by name through the registry.
 */
#include "designer/ui/dialogs/field_sort_view.h"

#include <memory>

#include <QIcon>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSignalBlocker>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

namespace {

// A filled arrow head pointing up or down, for the picture buttons.
QIcon arrowIcon(bool up) {
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The points lie in the 16 by 16 picture, where y grows downwards: the up arrow has its tip at
    // y 3 and its base at y 12, the down arrow its base at y 4 and its tip at y 13.
    const QPolygonF head = up ? QPolygonF{{8, 3}, {14, 12}, {2, 12}} : QPolygonF{{2, 4}, {14, 4}, {8, 13}};
    painter.drawPolygon(head);
    return QIcon(picture);
}

QPushButton* addButton(QVBoxLayout* layout, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

}  // namespace

FieldSortView::FieldSortView(DesignerState& state, FieldSortServices services, const ScreenPort& screen,
                             QWidget* mainWindow)
    : QDialog(mainWindow), form_(state, services), screen_(screen), mainWindow_(mainWindow) {
    setObjectName(kFieldSortFormName);
    setWindowTitle(kFieldSortCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ListField"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see them.
    list_->viewport()->installEventFilter(this);

    auto* buttons = new QVBoxLayout;
    QPushButton* up = addButton(buttons, QString(), QStringLiteral("CommandUp"));
    QPushButton* down = addButton(buttons, QString(), QStringLiteral("CommandDown"));
    up->setIcon(arrowIcon(true));
    down->setIcon(arrowIcon(false));
    buttons->addStretch();
    QPushButton* ok = addButton(buttons, QStringLiteral("OK"), QStringLiteral("CommandOk"));
    QPushButton* cancel = addButton(buttons, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("CommandCancel"));
    QPushButton* help = addButton(buttons, QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("CommandHelp"));

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { form_.choose(row); });
    connect(up, &QPushButton::clicked, this, [this] {
        form_.CommandUp_Click();
        mirror();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        form_.CommandDown_Click();
        mirror();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        form_.CommandOk_Click();
        // OK closes whatever happens in form_, while Cancel closes only if CommandCancel_Click
        // returns true.
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (form_.CommandCancel_Click()) reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { form_.CommandHelp_Click(); });

    auto* hint = new QLabel(kFieldSortHint);
    hint->setObjectName(QStringLiteral("SSPanel1"));
    hint->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(hint);

    const ScreenMetrics m = screen_.metrics();
    // At 15 twips per pixel, 4290 by 4860 gives 286 by 324 pixels.
    resize(4290 / std::max(1, m.twipsPerPixelX), 4860 / std::max(1, m.twipsPerPixelY));
}

void FieldSortView::load() {
    // form_ decides whether this opening is to be centred. If not, or if there is no main window,
    // the position is left alone.
    const bool centre = form_.load();
    mirror();
    if (centre && mainWindow_) {
        const ScreenMetrics m = screen_.metrics();
        moveWindowTwips(this, CenterFormOnOwner(windowRectTwips(mainWindow_, m), windowRectTwips(this, m), m), m);
    }
}

void FieldSortView::mirror() {
    // Clearing and refilling the list changes its current row. Unblocked, that would call
    // form_.choose and overwrite the chosen row before it is read at the end.
    const QSignalBlocker block(list_);
    list_->clear();
    list_->addItems(form_.items());
    list_->setCurrentRow(form_.chosen());
}

bool FieldSortView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // The list chooses the entry under the pointer (a press below the entries keeps its choice).
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex under = list_->indexAt(mouse->position().toPoint());
        // The filter runs before the list handles the press, so currentRow is still the earlier
        // choice. Returning false then lets the list make its own selection.
        form_.ListField_MouseDown(under.isValid() ? under.row() : list_->currentRow());
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // While the button was held the list's choice followed the pointer.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex under = list_->indexAt(mouse->position().toPoint());
        const int target = under.isValid() ? under.row() : list_->currentRow();
        // A press on row 1 released over row 3 gives form_ a MouseDown with 1 and a MouseUp with
        // 3. The list is rebuilt right after, as the order may have changed.
        form_.ListField_MouseUp(target);
        mirror();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void registerFieldSortForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    // Help and panels are not tested here, so the form is registered without them too.
    if (!parts.state || !parts.fields || !p.messages || !p.screen) return;
    // The dialog outlives its openings; whichever goes first, its owner window or the registry,
    // takes it along.
    struct Kept {
        // The QPointer becomes null when the owner window deletes the view, so the destructor then
        // deletes a null pointer, which does nothing, instead of deleting the view twice.
        QPointer<FieldSortView> view;
        ~Kept() { delete view.data(); }
    };
    // Shared, so that copies of the opener refer to the same view, and the last copy to go deletes
    // it.
    auto kept = std::make_shared<Kept>();
    registry.registerOpener(kFieldSortFormName, [parts, kept] {
        // True at the first opening, and again if the owner has deleted the view since.
        if (!kept->view)
            kept->view = new FieldSortView(
                *parts.state, FieldSortServices{*parts.fields, *parts.ports.messages, parts.ports.help, parts.panels},
                *parts.ports.screen, parts.owner);
        kept->view->load();
        kept->view->exec();
    });
}

bool RegisteredTextDialogs::showFieldSortForm() { return registry_.open(kFieldSortFormName); }

void RegisteredTextDialogs::showFieldInfo(const QString& listing) {
    // The registry is given only a name, so the text has to be stored before the call.
    // showPageKeyForm does the same with its key.
    listing_ = listing;
    registry_.open(kFieldInfoName);
}

void RegisteredTextDialogs::showPageKeyForm(const QString& key) {
    key_ = key;
    registry_.open(kPageKeyFormName);
}

void RegisteredTextDialogs::showTextForm() { registry_.open(kTextFormName); }
// Unloading also goes through the registry, as an entry with a name of its own.
void RegisteredTextDialogs::unloadTextDialogs() { registry_.open(kTextFormUnloadName); }

}  // namespace rpt::designer::ui
