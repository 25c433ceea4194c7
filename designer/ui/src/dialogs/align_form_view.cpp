/*
 * Builds the modal alignment dialog, two groups of four radio buttons with a row of push buttons,
 * and registers its opener. The view keeps no choice itself: a click sends the option's index to
 * form_, and the run and help buttons call form_ as well, so the work on the canvas happens there.
 * The opener makes a new view on the stack for each opening and runs it with exec, so view and
 * form_ live exactly as long as the dialog is up.
 */
#include "designer/ui/dialogs/align_form_view.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/core/canvas/edit_commands.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {

namespace {

// A frame of four exclusive options named name(0) .. name(3); none is on at first.
QGroupBox* optionFrame(const QString& title, const std::array<AlignOption, 4>& options, const QString& name,
                       QButtonGroup* group) {
    auto* frame = new QGroupBox(title);
    auto* layout = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(options[i].caption));
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        // The array index becomes the group id, so clicking the third option hands 2 to chooseKind
        // or chooseProperty. Reordering an option array therefore changes what the ids mean.
        group->addButton(option, static_cast<int>(i));
        layout->addWidget(option);
    }
    return frame;
}

QPushButton* addButton(QLayout* layout, const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

}  // namespace

AlignFormView::AlignFormView(DesignerState& state, AlignFormServices services, const ScreenPort& screen,
                             QWidget* mainWindow)
    : QDialog(mainWindow), form_(state, std::move(services)), screen_(screen), mainWindow_(mainWindow) {
    setObjectName(kAlignDialog);
    setWindowTitle(kAlignTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    kinds_ = new QButtonGroup(this);
    properties_ = new QButtonGroup(this);
    auto* frames = new QHBoxLayout;
    frames->addWidget(optionFrame(QStringLiteral("ｵﾌﾞｼﾞｪｸﾄの種類"), kAlignKinds, QStringLiteral("OptionObject"), kinds_));
    frames->addWidget(optionFrame(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ"), kAlignProperties, QStringLiteral("OptionProperty"),
                                  properties_));
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { form_.chooseKind(id); });
    connect(properties_, &QButtonGroup::idClicked, this, [this](int id) { form_.chooseProperty(id); });

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = addButton(buttons, QStringLiteral("実行"), QStringLiteral("CommandOk"));
    QPushButton* close = addButton(buttons, QStringLiteral("閉じる"), QStringLiteral("CommandCancel"));
    QPushButton* help = addButton(buttons, QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("CommandHelp"));
    connect(ok, &QPushButton::clicked, this, [this] { form_.CommandOk_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { form_.CommandHelp_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    const ScreenMetrics m = screen_.metrics();
    // The size is given in twips and resize wants pixels: at 15 twips per pixel, 3090 by 2100
    // becomes 206 by 140. The lower bound of 1 prevents a division by zero.
    resize(3090 / std::max(1, m.twipsPerPixelX), 2100 / std::max(1, m.twipsPerPixelY));
    // Comes after resize because the placement is computed from this window's own rectangle too.
    // Without a main window no position is set here.
    if (mainWindow_)
        moveWindowTwips(this, AlignFormPlacement(windowRectTwips(mainWindow_, m), windowRectTwips(this, m)), m);
}

void AlignFormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

void registerAlignForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    // With one of these missing nothing is registered under the dialog's name. Help and canvas are
    // not required: help is passed on as it is, and a null canvas just skips the redraw.
    if (!parts.state || !parts.engine || !p.messages || !p.screen) return;
    registry.registerOpener(kAlignDialog, [parts] {
        CanvasServices* canvas = parts.canvas;
        AlignFormServices services{*parts.engine, *parts.ports.messages, parts.ports.help, [canvas] {
                                       if (canvas) canvas->RedrawCanvas();
                                   }};
        AlignFormView view(*parts.state, std::move(services), *parts.ports.screen, parts.owner);
        view.exec();
    });
}

}  // namespace rpt::designer::ui
