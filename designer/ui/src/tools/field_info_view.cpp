/*
 * Shows a field listing as text in a resizable modal dialog with a small menu for saving and
 * closing. The constructor builds the controls, then sizes and centres the dialog; afterwards each
 * resize of the client area makes layoutClient() place the children by hand. The opener registered
 * at the end creates a new dialog with a new listing each time it runs.
 */
#include "designer/ui/tools/field_info_view.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "designer/core/common/ports.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

FieldInfoView::FieldInfoView(const QString& listing, FileDialogPort& files, MessagesPort& messages,
                             const ScreenPort& screen, QWidget* owner)
    : QDialog(owner), window_(files, messages), screen_(screen) {
    setObjectName(kFieldInfoName);
    setWindowTitle(kFieldInfoCaption);
    // Sizable, with a maximise box but no minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(kFieldInfoFileMenu);
    file->setObjectName(QStringLiteral("mnuFile"));
    save_ = file->addAction(kFieldInfoSaveItem);
    save_->setObjectName(QStringLiteral("mnuFileSave"));
    end_ = file->addAction(kFieldInfoEndItem);
    end_->setObjectName(QStringLiteral("mnuFileEnd"));
    // The text is read when the item is chosen, so edits made in the box are saved too. text_ is
    // created further down, which is fine because the lambda can't run before the constructor
    // ends.
    connect(save_, &QAction::triggered, this, [this] { lastSave_ = window_.mnuFileSave_Click(text_->toPlainText()); });
    connect(end_, &QAction::triggered, this, &QDialog::close);

    // The strip only tracks the client height; the text box lies over it from the left edge.
    client_ = new QWidget;
    // client_ has no layout manager, so its children get their places only through this filter and
    // layoutClient().
    client_->installEventFilter(this);
    strip_ = new QFrame(client_);
    strip_->setObjectName(QStringLiteral("pictV"));
    text_ = new QPlainTextEdit(client_);
    text_->setObjectName(QStringLiteral("txtField"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setPlainText(FieldInfoEditorText(listing));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    // client_ was created without a parent; adding it to the layout makes it a child of the
    // dialog, which then owns it.
    layout->addWidget(client_, 1);

    const ScreenMetrics m = screen_.metrics();
    // The twips constants are divided in whole numbers. The size has to be set before the centring
    // below, which works from the dialog's rectangle.
    resize(kFieldInfoWidthTwips / std::max(1, m.twipsPerPixelX), kFieldInfoHeightTwips / std::max(1, m.twipsPerPixelY));
    // The Load event: centred over the main window at every opening.
    if (owner)
        moveWindowTwips(this, CenterFormOnOwner(windowRectTwips(owner, m), windowRectTwips(this, m), m), m);
}

bool FieldInfoView::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on after the children are placed, so client_ still gets its own resize.
    if (watched == client_ && event->type() == QEvent::Resize) layoutClient();
    return QDialog::eventFilter(watched, event);
}

void FieldInfoView::layoutClient() {
    const ScreenMetrics m = screen_.metrics();
    const int tx = std::max(1, m.twipsPerPixelX), ty = std::max(1, m.twipsPerPixelY);
    // The width is that of the whole dialog with its frame, but the height is that of the client
    // area alone. Results are turned back into pixels by integer division, which drops the
    // remainder: 100 twips at 15 give 6.
    const FieldInfoLayout l = LayoutFieldInfo(frameGeometry().width() * tx, client_->height() * ty, tx);
    strip_->setGeometry(0, 0, l.stripWidth / tx, l.stripHeight / ty);
    text_->setGeometry(l.textLeft / tx, l.textTop / ty, l.textWidth / tx, l.textHeight / ty);
}

// Nothing is registered when a needed part is missing, which is why the opener can dereference the
// pointers untested. It keeps a copy of the parts, so the objects they point to must live as long
// as the registry can call it.
void registerFieldInfoWindow(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    if (!parts.textDialogs || !p.fileDialog || !p.messages || !p.screen) return;
    registry.registerOpener(kFieldInfoName, [parts] {
        const Ports& ports = parts.ports;
        FieldInfoView view(parts.textDialogs->fieldInfoListing(), *ports.fileDialog, *ports.messages, *ports.screen,
                           parts.owner);
        // exec() returns only when the dialog is closed, so the view can be a local object.
        view.exec();
    });
}

}  // namespace rpt::designer::ui
