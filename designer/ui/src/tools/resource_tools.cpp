/*
 * Builds two modal dialogs and registers the openers that show them. In GaijiForm the widgets hand
 * user input to a GaijiTool, which draws through device contexts laid over images, and mirror()
 * copies the tool's state back into the widgets. FontForm pairs a folder picker with a font list
 * and passes both to writeMetricsFiles(), with its messages and event handling supplied as
 * callbacks. registerResourceTools() stores one opener per form name, and each opener builds a new
 * dialog on every call, so no widget state carries over between openings.
 */
#include "designer/ui/tools/resource_tools.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "designer/core/common/ports.h"
#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/tools/font_metrics_tool.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"
#include "platform/gdi.h"

namespace rpt::designer::ui {

namespace gdi = platform::gdi;

namespace {

// A fixed-border dialog without minimise or maximise box, centred over its owner.
void placeOver(QDialog* dialog, QWidget* owner, const ScreenMetrics& screen) {
    // Call this only after the layout is filled: the size is taken from the contents here and then
    // frozen.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->adjustSize();
    dialog->setFixedSize(dialog->size());
    // The dialog's own rectangle is an input to the centring, so the final size must be set first.
    // Without an owner the position is left to Qt and the window system.
    if (owner) applyWindowRect(dialog, CenterFormOnOwner(windowRectTwips(owner, screen), windowRectTwips(dialog, screen), screen), screen);
}

QLabel* namedLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* namedButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// GaijiPreview ----------------------------------------------------------------------------------

GaijiPreview::GaijiPreview(int width, int height, QWidget* parent)
    : QWidget(parent), image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    // Both sides of image_ are raised to at least 1, because a QImage with a zero side is a null
    // image with no pixels to draw into.
    setObjectName(QStringLiteral("pictGaijiImage"));
    // The widget is exactly as large as the image, which lets paintEvent() copy it to 0,0 without
    // scaling.
    setFixedSize(image_.size());
    image_.fill(Qt::white);
    // The context is made over the address of image_, so image_ has to stay in place for as long
    // as dc_ exists.
    dc_ = gdi::createImageDC(&image_);
}

// A destructor body runs before the members are destroyed, so image_ is still there when its
// context is deleted.
GaijiPreview::~GaijiPreview() { gdi::deleteDC(dc_); }

// Flushes first, so drawing still pending in dc_ cannot land on the fresh white. It schedules no
// repaint; the screen follows with refresh() or the next paint event.
void GaijiPreview::clear() {
    gdi::flush(dc_);
    image_.fill(Qt::white);
}

// Completes pending drawing before the image is read. update() only queues a paint event, so the
// new picture appears once events are processed.
void GaijiPreview::refresh() {
    gdi::flush(dc_);
    update();
}

void GaijiPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

// GaijiForm -------------------------------------------------------------------------------------

GaijiForm::GaijiForm(DesignerState& state, EngineApi& engine, MessagesPort& messages, FileDialogPort& files,
                     const ScreenMetrics& screen, QWidget* owner)
    : QDialog(owner), surface_(1, 1, QImage::Format_RGB32) {
    setObjectName(kGaijiFormName);
    setWindowTitle(kGaijiToolCaption);
    setModal(true);
    // A QImage created by size starts with undefined pixels, hence the fill before use.
    surface_.fill(Qt::white);
    surfaceDc_ = gdi::createImageDC(&surface_);
    preview_ = new GaijiPreview(GaijiPreviewPixels(kGaijiPreviewWidthTwips, screen.twipsPerPixelX),
                                GaijiPreviewPixels(kGaijiPreviewHeightTwips, screen.twipsPerPixelY), this);
    // The ports take a reference to the preview and the surface context, so both must be created
    // before the tool.
    tool_ = std::make_unique<GaijiTool>(state, engine,
                                        GaijiToolPorts{messages, files, *preview_, surfaceDc_, screen.twipsPerPixelX,
                                                       screen.twipsPerPixelY});

    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(namedLabel(QStringLiteral("外字ﾌｧｲﾙ名"), "LabelFileName", this));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("txtGaijiFileName"));
    // The limit applies to setText() as well as to typing, so a longer path coming from the tool
    // is shown cut off.
    path_->setMaxLength(kGaijiPathMaxLength);
    fileRow->addWidget(path_, 1);
    choose_ = namedButton(QStringLiteral("…"), "CommandFileName", this);
    fileRow->addWidget(choose_);
    create_ = namedButton(kGaijiToolCaption, "CommandCreate", this);
    fileRow->addWidget(create_);
    layout->addLayout(fileRow);

    layout->addWidget(namedLabel(QStringLiteral("外字イメージの表示   ※外字コードをクリックすると、外字のイメージが表示されます"),
                                 "lblGaijiNum", this));
    auto* lower = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(namedLabel(QStringLiteral("外字コード"), "lblGaijiCode", this));
    codes_ = new QListWidget(this);
    codes_->setObjectName(QStringLiteral("lstGaijiCode"));
    listColumn->addWidget(codes_);
    lower->addLayout(listColumn);
    auto* imageColumn = new QVBoxLayout;
    imageColumn->addWidget(namedLabel(QStringLiteral("外字イメージ"), "Label1", this));
    imageColumn->addWidget(preview_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(namedLabel(QStringLiteral("登録数"), "Label2", this));
    count_ = namedLabel(QString(), "lblGaijiTourokuSu", this);
    count_->setAlignment(Qt::AlignCenter);
    count_->setFrameShape(QFrame::Panel);
    countRow->addWidget(count_, 1);
    imageColumn->addLayout(countRow);
    imageColumn->addStretch();
    lower->addLayout(imageColumn);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addStretch();
    close_ = namedButton(QStringLiteral("終了"), "CommandCancel", this);
    closeColumn->addWidget(close_);
    lower->addLayout(closeColumn);
    layout->addLayout(lower);

    // textEdited fires for user edits only, unlike textChanged, so the setText() in mirror() does
    // not feed back into the tool.
    connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) { tool_->setPathText(text); });
    // The tool changes its own state and knows nothing of these widgets, so mirror() has to follow
    // the call. The file choice below works the same way.
    connect(create_, &QPushButton::clicked, this, [this] {
        tool_->create();
        mirror();
    });
    connect(choose_, &QPushButton::clicked, this, [this] {
        tool_->chooseFile();
        mirror();
    });
    connect(codes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (mirroring_) return;
        tool_->showCode(codes_->row(item));
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // Loading comes after all widgets exist, because mirror() writes to them, and before
    // placeOver(), which fixes the size from the finished contents.
    tool_->load();
    mirror();
    placeOver(this, owner, screen);
}

// The tool goes first because it was given surfaceDc_, then the context, and last surface_ as a
// member. The preview is a child widget deleted by the base class destructor, so it outlives the
// tool.
GaijiForm::~GaijiForm() {
    tool_.reset();
    gdi::deleteDC(surfaceDc_);
}

// One-way copy from the tool to the widgets. The flag makes the click handler ignore the list
// while it is being refilled.
void GaijiForm::mirror() {
    mirroring_ = true;
    // Setting equal text would still move the cursor to the end, so the field is left alone when
    // nothing changed.
    if (path_->text() != tool_->pathText()) path_->setText(tool_->pathText());
    QStringList shown;
    for (int i = 0; i < codes_->count(); ++i) shown.push_back(codes_->item(i)->text());
    // Compares the shown lines with the tool's and rebuilds only on a difference, which spares an
    // unchanged list the loss of its scroll position.
    if (shown != tool_->codeLines()) {
        codes_->clear();
        codes_->addItems(tool_->codeLines());
    }
    codes_->setCurrentRow(tool_->selectedLine());
    count_->setText(tool_->countText());
    mirroring_ = false;
}

// FontForm --------------------------------------------------------------------------------------

FontForm::FontForm(DesignerState& state, EngineApi& engine, const FontFormServices& services, QWidget* owner)
    : QDialog(owner), engine_(engine), services_(services), picker_(&services.messages, kMetricsToolCaption) {
    setObjectName(kFontFormName);
    setWindowTitle(kMetricsToolCaption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel(QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙを保存するﾃﾞｨﾚｸﾄﾘ名"), "LabelFileName", this));
    // The preset has to precede the label and the tree selection below, since both read the
    // picker's folder.
    picker_.preset(state.g_strWorkDirectory);
    folderLabel_ = namedLabel(picker_.label(), "LabelDirName", this);
    folderLabel_->setFrameShape(QFrame::Panel);
    layout->addWidget(folderLabel_);
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setRootPath(QStringLiteral("/"));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("Dir1"));
    tree_->setModel(folders_);
    // Column 0 holds the name; the remaining file details are hidden to leave a plain folder tree.
    for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setRootIndex(folders_->index(QStringLiteral("/")));
    tree_->setCurrentIndex(folders_->index(picker_.folder()));
    layout->addWidget(tree_);
    // Only a double click changes the target folder. A single click moves the highlight and leaves
    // the label, and with it the output folder, as it was.
    connect(tree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { openFolder(folders_->filePath(index)); });

    layout->addWidget(namedLabel(QStringLiteral("ﾌｫﾝﾄ情報ﾌｧｲﾙを作成するﾌｫﾝﾄを選択"), "Label5_0", this));
    layout->addWidget(namedLabel(QStringLiteral("(複数選択可)"), "Label5_1", this));
    fonts_ = new QListWidget(this);
    fonts_->setObjectName(QStringLiteral("lstFontName"));
    fonts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (services_.fontNames) {
        for (QString name : services_.fontNames()) {
            // Drops one leading hyphen, so "-Gothic" is listed as "Gothic" and "--A" as "-A". The
            // loop takes each name by value because it edits it.
            if (name.startsWith(u'-')) name.remove(0, 1);
            fonts_->addItem(name);
        }
    }
    layout->addWidget(fonts_);

    auto* buttons = new QHBoxLayout;
    ok_ = namedButton(QStringLiteral("OK"), "CommandOk", this);
    cancel_ = namedButton(QStringLiteral("ｷｬﾝｾﾙ"), "CommandCancel", this);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // writeSelected() does not close the dialog, so the user can write more fonts or pick another
    // folder before leaving.
    connect(ok_, &QPushButton::clicked, this, &FontForm::writeSelected);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// If the picker refuses the path, returns false before touching the label or the tree. Otherwise
// both are set from the picker's result rather than from the path argument.
bool FontForm::openFolder(const QString& path) {
    if (!picker_.openFolder(path)) return false;
    folderLabel_->setText(picker_.label());
    tree_->setCurrentIndex(folders_->index(picker_.folder()));
    return true;
}

// Collects names in list order, not in the order of clicking. An empty selection is passed on as
// well, leaving writeMetricsFiles() to deal with it.
void FontForm::writeSelected() {
    QStringList selected;
    for (int i = 0; i < fonts_->count(); ++i)
        if (fonts_->item(i)->isSelected()) selected.push_back(fonts_->item(i)->text());
    MessagesPort& messages = services_.messages;
    const MetricsToolPorts ports{
        [&messages](const QString& text) {
            messages.show({text, kMetricsToolCaption, MessageIcon::None, MessageButtons::Ok});
        },
        [&messages](const QString& question) {
            // Any answer other than Yes counts as a no.
            return messages.show({question, kMetricsToolCaption, MessageIcon::None, MessageButtons::YesNo}) ==
                   MessageAnswer::Yes;
        },
        [this] { services_.events.processPending(); }};
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Hourglass);
    // The target is the label's text, so the label must always show the picker's folder and not
    // the tree's highlight. The call runs on the UI thread; the third port lets pending events
    // through meanwhile.
    writeMetricsFiles(engine_, folderLabel_->text(), selected, ports);
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Default);
}

// Openers --------------------------------------------------------------------------------------

void registerResourceTools(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    // If one of these is absent, neither opener is registered, which is why the lambdas below
    // dereference them without a check. The screen and cursor ports are optional.
    if (!parts.state || !parts.engine || !p.messages || !p.fileDialog || !p.events) return;
    // Captures the port pointer itself, as p refers to a parameter that may be gone by then. The
    // metrics are read at each opening, with default values when there is no port.
    const auto screen = [screenPort = p.screen] { return screenPort ? screenPort->metrics() : ScreenMetrics{}; };
    // parts is captured by value because the opener runs after this function has returned. The
    // objects it points to must outlive the registered opener.
    registry.registerOpener(kGaijiFormName, [parts, screen] {
        GaijiForm dialog(*parts.state, *parts.engine, *parts.ports.messages, *parts.ports.fileDialog, screen(),
                         parts.owner);
        dialog.exec();
    });
    registry.registerOpener(kFontFormName, [parts, screen] {
        FontForm dialog(*parts.state, *parts.engine,
                        {*parts.ports.messages, *parts.ports.events, parts.ports.cursor, parts.fontNames}, parts.owner);
        // FontForm does not position itself, whereas GaijiForm calls placeOver() at the end of its
        // constructor.
        placeOver(&dialog, parts.owner, screen());
        dialog.exec();
    });
}

}  // namespace rpt::designer::ui
