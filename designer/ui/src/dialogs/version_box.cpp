/*
 * Shows a fixed-size box with the program name and version, and registers the opener that keeps it
 * to a single instance. The constructor turns a size in twips into pixels and places the children
 * by hand as fractions of it, without a layout. The box is not modal: opening it again while it is
 * on screen brings the existing one forward.
 */
#include "designer/ui/dialogs/version_box.h"

#include <algorithm>
#include <memory>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "designer/core/shell/dialog_registry.h"
#include "designer/core/shell/menu_commands.h"
#include "designer/ui/common/helper_widgets.h"

#ifndef RPT_PROGRAM_VERSION
#error "RPT_PROGRAM_VERSION names the program's version"
#endif

namespace rpt::designer::ui {

namespace {

constexpr int kBoxWidthTwips = 4875, kBoxHeightTwips = 2475;

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    return label;
}

}  // namespace

// QStringLiteral needs a string literal, so RPT_PROGRAM_VERSION has to be defined with its quotes.
QString VersionText() { return QStringLiteral("Linux版　Version ") + QStringLiteral(RPT_PROGRAM_VERSION); }

VersionBox::VersionBox(QWidget* owner, const ScreenMetrics& screen) : QDialog(owner) {
    setObjectName(kVersionBoxName);
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // A fixed box without minimise and maximise buttons; as the owner's child it has no task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At least 1, so that a zero metric cannot cause a division by zero. At 15 twips per pixel the
    // box becomes 4875 / 15 = 325 by 2475 / 15 = 165 pixels.
    const int tx = std::max(1, screen.twipsPerPixelX), ty = std::max(1, screen.twipsPerPixelY);
    const int w = kBoxWidthTwips / tx, h = kBoxHeightTwips / ty;
    setFixedSize(w, h);

    QLabel* name = addLabel(this, "Label5", QStringLiteral("TAMBER REPORT"), QRect(0, h / 12, w, h / 4));
    QFont nameFont(QStringLiteral("Arial Black"));
    nameFont.setPointSizeF(21.75);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    QPalette blue = name->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    name->setPalette(blue);

    // Multiplying before dividing keeps the loss of integer division small: at a height of 165, h
    // * 9 / 24 gives y = 61.
    QLabel* version = addLabel(this, "Label4", VersionText(), QRect(0, h * 9 / 24, w, h / 8));
    QFont versionFont = version->font();
    versionFont.setPointSizeF(9.75);
    versionFont.setBold(true);
    version->setFont(versionFont);
    version->setAlignment(Qt::AlignCenter);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(w / 20, h * 13 / 24, w - w / 10, 2);
    addLabel(this, "Label1", QStringLiteral("帳票の設計と印刷"), QRect(w / 20, h * 14 / 24, w * 6 / 10, h / 9));
    addLabel(this, "Label2", QStringLiteral("このプログラムは著作権法により保護されています。"),
             QRect(w / 20, h * 17 / 24, w - w / 10, h / 9))
        ->setWordWrap(true);

    auto* close = new QPushButton(QStringLiteral("OK"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setDefault(true);
    close->setGeometry(w * 7 / 10, h * 19 / 24 + 2, w / 4, h / 7);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Centres on the owner's top-level window, with both rectangles in twips. It comes after
    // setFixedSize because the box's own size enters the calculation.
    if (owner) applyWindowRect(this, CenterFormOnOwner(windowRectTwips(owner->window(), screen), windowRectTwips(this, screen), screen), screen);
}

void registerVersionBox(DialogRegistry& registry, QWidget* owner, const ScreenMetrics& screen) {
    // One box at a time; it goes when it is closed.
    auto shown = std::make_shared<QPointer<VersionBox>>();
    registry.registerOpener(kVersionBoxName, [owner, screen, shown] {
        // Copies of the lambda share this one slot. QPointer turns null by itself when the closed
        // box is deleted, so the next call builds a new box instead of using a dangling pointer.
        if (!*shown) {
            *shown = new VersionBox(owner, screen);
            (*shown)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*shown)->show();
        (*shown)->raise();
        (*shown)->activateWindow();
    });
}

}  // namespace rpt::designer::ui
