/*
 * Shows a library of report parts as a scrolling grid of thumbnails with captions, and lets the
 * user paste, copy, delete and add parts. The part texts and captions live in a shared table; the
 * widgets show a window onto it that starts at topSlot_. FormCreate lays out the grid,
 * CreatePicture positions the widgets, and DrawAllParts renders each visible part through one
 * private engine that is re-aimed at each thumbnail in turn. File commands go to the library
 * object, which reaches back through the view interface. Drawing needs a successful load, and
 * stops once the window closes.
 */
#include "designer/ui/parts/parts_window.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/ui_helpers.h"
#include "designer/ui/shell/dialog_openers.h"
#include "platform/gdi.h"
#include "platform/services.h"

namespace rpt::designer::ui {

namespace gdi = rpt::platform::gdi;
using parts::kPartsTitle;

namespace {

// Design sizes in twips.
constexpr int kThumbnailWidth = 1212, kThumbnailHeight = 1092;
constexpr int kCaptionWidth = 1215, kCaptionHeight = 435;
constexpr int kScrollWidth = 255, kLabelPanelHeight = 345;
constexpr int kReferenceSide = 16;
constexpr int kRulerThickness = 276;
const QColor kFocusBack(0, 0, 192);

// Ties round to the even number in the default rounding mode. At 15 twips per pixel the
// thumbnail's 1212 by 1092 twips become 80.8 and 72.8, so 81 by 73 pixels.
int roundedPixels(int twips, int tpp) { return static_cast<int>(std::nearbyint(static_cast<double>(twips) / tpp)); }

void paintCaption(QPlainTextEdit* box, bool focused) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, focused ? kFocusBack : QColor(Qt::white));
    p.setColor(QPalette::Text, focused ? QColor(Qt::white) : QColor(Qt::black));
    box->setPalette(p);
}

}  // namespace

// The device context draws straight into image_, so the engine paints the picture without Qt
// taking part; paintEvent merely copies the image to the screen.
PartsThumbnail::PartsThumbnail(int width, int height, int dpi, QWidget* parent)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32) {
    setFixedSize(width, height);
    setFocusPolicy(Qt::StrongFocus);
    image_.fill(Qt::white);
    dc_ = gdi::createImageDC(&image_, dpi);
}

// The destructor body runs before the members are destroyed, so the context goes while its image
// still exists.
PartsThumbnail::~PartsThumbnail() { gdi::deleteDC(dc_); }

void PartsThumbnail::clearToWhite() {
    image_.fill(Qt::white);
    update();
}

void PartsThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

PartsWindow::PartsWindow(PartsState& state, const PartsWindowServices& services)
    : QMainWindow(nullptr), s_(state), table_(state.table), services_(services),
      reference_(kReferenceSide, kReferenceSide, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("パーツ"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    const ScreenMetrics screen = services_.ports.screen ? services_.ports.screen->metrics() : ScreenMetrics{};
    tpp_ = std::max(screen.twipsPerPixelX, 1);
    // An inch has 1440 twips: 15 per pixel gives 96 dpi, 12 gives 120.
    dpi_ = static_cast<int>(std::nearbyint(1440.0 / tpp_));
    reference_.fill(Qt::white);
    // A small off-screen context that stands in as the reference device whenever no printer
    // context is in use.
    referenceDc_ = gdi::createImageDC(&reference_, dpi_);

    client_ = new QWidget(this);
    setCentralWidget(client_);
    scroll_ = new QScrollBar(Qt::Vertical, client_);
    scroll_->setFixedWidth(roundedPixels(kScrollWidth, tpp_));
    scroll_->hide();
    // laying_ is set while FormCreate adjusts the bar itself; without the test those changes would
    // redraw the parts in the middle of a layout.
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        if (!laying_) ScrollParts();
    });
    labelPanel_ = new QWidget(client_);
    fileLabel_ = new QLabel(labelPanel_);
    fileLabel_->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    // FormCreate measures item 0 to compute the grid, so one pair must exist before load runs.
    ensureItems(1);
    buildMenus();
    // A separate engine instance: DrawParts empties its page for each thumbnail, which must not
    // happen to the open document.
    engine_ = services_.document.sibling();
    parts::PartsWindowView& view = *this;
    // The message port is dereferenced here, so it has to be present, although other methods test
    // it for null. Menus and labels are already built because the library calls back into this
    // window.
    library_ = std::make_unique<parts::PartsLibrary>(
        table_, services_.state, services_.document, *engine_, view,
        parts::PartsLibraryServices{*services_.ports.messages, services_.ports.fileDialog, services_.panels});
    // Comes last, since it uses the engine, the library, the menus and the first item.
    load();
}

PartsWindow::~PartsWindow() {
    // closeEvent may have released the engine already, hence the test of the handle.
    if (engine_ && engine_->handle() != 0) engine_->release();
    // The child widgets are deleted later by the base class, when this class's members are gone,
    // so the filter is unhooked first.
    for (PartsThumbnail* t : thumbnails_) t->removeEventFilter(this);
    for (QPlainTextEdit* c : captions_) c->removeEventFilter(this);
    gdi::deleteDC(referenceDc_);
}

std::int32_t PartsWindow::partsEngineHandle() const { return engine_ ? engine_->handle() : 0; }

void PartsWindow::message(const QString& text, MessageIcon icon) const {
    if (services_.ports.messages) services_.ports.messages->show({text, kPartsTitle, icon, MessageButtons::Ok});
}

// A linear search by the names given in buildMenus; an unknown name yields null. The recent-file
// entries are not registered and cannot be found this way.
QAction* PartsWindow::action(const QString& name) const {
    for (const auto& [n, a] : actions_)
        if (n == name) return a;
    return nullptr;
}

void PartsWindow::buildMenus() {
    const auto add = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                            auto handler) {
        QAction* a = menu->addAction(caption);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        actions_.emplace_back(name, a);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    add(file, QStringLiteral("mnuFileNew"), QStringLiteral("新規作成(&N)"), QKeySequence(QStringLiteral("Ctrl+N")),
        [this] { library_->mnuFileNew_Click(); });
    add(file, QStringLiteral("mnuFileOpen"), QStringLiteral("開く(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
        [this] { library_->mnuFileOpen_Click(); });
    add(file, QStringLiteral("mnuFileOverWrite"), QStringLiteral("上書き保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
        [this] { library_->mnuFileOverWrite_Click(); });
    add(file, QStringLiteral("mnuFileSave"), QStringLiteral("新規保存(&A)"), QKeySequence(QStringLiteral("Ctrl+A")),
        [this] { library_->mnuFileSave_Click(); });
    file->addSeparator();
    add(file, QStringLiteral("mnuFileExit"), QStringLiteral("ﾊﾟｰﾂｳｨﾝﾄﾞｳの終了(&X)"), QKeySequence(), [this] { close(); });
    file->addSeparator();
    // The entries start hidden and disabled until setRecentFiles gives them a text. Each captures
    // its own index by value and passes it to the library.
    for (int i = 0; i < 8; ++i) {
        QAction* a = file->addAction(QString());
        a->setVisible(false);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, i] { library_->mnuFileLastFile_Click(i); });
        recent_[static_cast<std::size_t>(i)] = a;
    }
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    add(edit, QStringLiteral("mnuEditCut"), QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")), [this] { cut(); });
    add(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")), [this] { copy(); });
    add(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")), [this] { paste(); });
    add(edit, QStringLiteral("mnuInsertParts"), QStringLiteral("ﾊﾟｰﾂの追加(&I)"), QKeySequence(QStringLiteral("Ctrl+Ins")),
        [this] { insertSlot(); });
    QAction* helpItem = menuBar()->addAction(QStringLiteral("ヘルプ(&H)"));
    connect(helpItem, &QAction::triggered, this, [this] { help(); });
    actions_.emplace_back(QStringLiteral("mnuHelp"), helpItem);
}

// Creates the engine, hands it the device data and the document's fonts, then restores the window
// rectangle and builds the grid. Both failure paths report, restore the pointer and return with
// loaded_ unset, so later resizes and draws do nothing.
void PartsWindow::load() {
    CursorPort* cursor = services_.ports.cursor;
    if (cursor) cursor->setPointer(PointerShape::Hourglass);
    table_.g_lngPartsModified = 0;
    const ScreenMetrics screen = services_.ports.screen ? services_.ports.screen->metrics() : ScreenMetrics{};
    // The flag is kept in the state that outlives the window, so centring on the owner happens
    // once per run. A load that succeeds then moves the window to the rectangle from
    // SetFormPosition.
    if (!s_.g_intPartsPlaced && services_.mainWindow) {
        s_.g_intPartsPlaced = true;
        const QRect owner = services_.mainWindow->frameGeometry();
        const WindowRect placed = CenterFormOnOwner({twips(owner.x()), twips(owner.y()), twips(owner.width()), twips(owner.height())},
                                                    {0, 0, 4620, 3720}, screen);
        move(pixels(placed.left), pixels(placed.top));
    }
    // The report is shown first and the pointer is restored once it returns.
    const auto stop = [cursor](const auto& report) {
        report();
        if (cursor) cursor->setPointer(PointerShape::Default);
    };
    if (engine_->create() <= 0) {
        stop([this] { message(QStringLiteral("メモリ不足です。"), MessageIcon::Critical); });
        return;
    }
    const DesignerState& d = services_.state;
    VbInfo vb;
    vb.dc = referenceDc_;
    // The printer's context serves as second device only if the driver option is 1 and a context
    // exists; otherwise the reference image takes its place. DrawParts makes the same choice.
    vb.dc2 = d.UsePrinterDriver == 1 && d.g_lngPrinterDC != 0 ? d.g_lngPrinterDC : referenceDc_;
    vb.dpi = dpi_;
    vb.zoom = 0;
    // Start values only: DrawParts sends the real context, zoom and size before each drawing.
    vb.pictureWidth = vb.pictureHeight = 1;
    vb.drawingSetting = 1;
    engine_->putVbInfo(vb);
    if (services_.document.copyFontInfoTo(engine_->handle()) != 0) {
        stop([this] { message(parts::kFontCopyFailedText, MessageIcon::Critical); });
        return;
    }
    // Must precede the grid build below, because DrawParts returns at once while this is unset.
    loaded_ = true;
    table_.clearToOneSlot();
    current_ = -1;
    library_->SetMenuLastFileName();
    const WindowRect rect = SetFormPosition({d.PartsFormLeft, d.PartsFormTop, d.PartsFormWidth, d.PartsFormHeight}, screen);
    move(pixels(rect.left), pixels(rect.top));
    resize(pixels(rect.width), pixels(rect.height));
    if (cursor) cursor->setPointer(PointerShape::Default);
    // Called directly because Qt holds back the resize event of a window not yet shown;
    // resizeEvent lays the grid out again later.
    FormCreate(table_.g_lngPartsCount);
}

// Grows the pool of widget pairs and never shrinks it; surplus pairs are hidden and reused.
// thumbnails_[i] and captions_[i] belong together, and indexOf and the event filter rely on that.
void PartsWindow::ensureItems(std::int32_t count) {
    const int thumbW = roundedPixels(kThumbnailWidth, tpp_), thumbH = roundedPixels(kThumbnailHeight, tpp_);
    while (static_cast<std::int32_t>(thumbnails_.size()) < count) {
        auto* t = new PartsThumbnail(thumbW, thumbH, dpi_, client_);
        auto* c = new QPlainTextEdit(client_);
        c->setFixedSize(roundedPixels(kCaptionWidth, tpp_), roundedPixels(kCaptionHeight, tpp_));
        c->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        paintCaption(c, false);
        t->installEventFilter(this);
        c->installEventFilter(this);
        connect(c, &QPlainTextEdit::textChanged, this, [c] {
            // The box holds at most 30 characters, however they come in.
            const QString text = c->toPlainText();
            if (text.size() <= kCaptionMaxChars) return;
            // setPlainText would emit textChanged again and re-enter this handler. It also resets
            // the cursor, which is why the cursor is moved to the end afterwards.
            const QSignalBlocker block(c);
            c->setPlainText(text.left(kCaptionMaxChars));
            c->moveCursor(QTextCursor::End);
        });
        t->hide();
        c->hide();
        thumbnails_.push_back(t);
        captions_.push_back(c);
    }
}

// Rebuilds the whole grid for n slots: measure, lay out, resize the table, return the scroll bar
// to the top, then place and draw. Any current choice is dropped. Passing a larger n than before
// is how insertSlot adds a slot.
void PartsWindow::FormCreate(std::int32_t n) {
    const std::int32_t clientW = twips(client_->width());
    const std::int32_t usableH = twips(std::max(client_->height() - roundedPixels(kLabelPanelHeight, tpp_), 0));
    parts::PartsGridInput in;
    // Room for the scroll bar is set aside even when it ends up hidden, so the column count does
    // not depend on whether it shows.
    in.usableWidth = clientW - kScrollWidth;
    in.usableHeight = usableH;
    in.thumbnailWidth = twips(thumbnails_[0]->width());
    in.thumbnailHeight = twips(thumbnails_[0]->height());
    in.captionHeight = twips(captions_[0]->height());
    in.slotCount = n;
    grid_ = parts::layOutPartsGrid(in);
    table_.resize(n);
    {
        // Changing the value or the range can emit valueChanged; the flag keeps ScrollParts out
        // until topSlot_ and the range fit the new grid.
        laying_ = true;
        scroll_->setValue(0);
        laying_ = false;
    }
    topSlot_ = 0;
    if (grid_.scrollVisible) {
        scroll_->setGeometry(client_->width() - scroll_->width(), 0, scroll_->width(), pixels(usableH));
        laying_ = true;
        scroll_->setRange(0, grid_.scrollMaximum);
        laying_ = false;
        scroll_->show();
    } else {
        laying_ = true;
        scroll_->setRange(0, 0);  // nothing to scroll to while every slot is shown
        laying_ = false;
        scroll_->hide();
    }
    CreatePicture(grid_.shown);
    // The captions are painted as unfocused although a widget may still hold the keyboard focus;
    // insertSlot deals with that case.
    current_ = -1;
    for (std::int32_t i = 0; i < shown_; ++i) paintCaption(captions_[static_cast<std::size_t>(i)], false);
    labelPanel_->setGeometry(0, client_->height() - roundedPixels(kLabelPanelHeight, tpp_), client_->width(),
                             roundedPixels(kLabelPanelHeight, tpp_));
    fileLabel_->setGeometry(0, 0, std::max(client_->width() - 15, 0), labelPanel_->height());
}

// Shows the first count pairs and hides the rest, then redraws. It needs grid_ to be set, since it
// divides by the column count. With a count of 0, pair 0 is still created and positioned but stays
// hidden.
void PartsWindow::CreatePicture(std::int32_t count) {
    ensureItems(std::max(count, 1));
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < thumbnails_.size(); ++i) {
        thumbnails_[i]->hide();
        captions_[i]->hide();
    }
    const int pitchX = pixels(grid_.horizontalPitch), pitchY = pixels(grid_.verticalPitch);
    const int margin = pixels(parts::kGridMargin);
    for (std::int32_t k = 0; k < std::max(count, 1); ++k) {
        // Row by row from the left: with 3 columns, k = 4 lands in row 1, column 1. The first pair
        // is placed even if the grid has no rows.
        const std::int32_t row = k / grid_.columns, col = k % grid_.columns;
        if (k > 0 && row >= grid_.rows) break;
        PartsThumbnail* t = thumbnails_[static_cast<std::size_t>(k)];
        t->move(col * pitchX + margin, row * pitchY + margin);
        captions_[static_cast<std::size_t>(k)]->move(t->x(), t->y() + t->height() + 1);
    }
    shown_ = std::max(count, 0);
    for (std::int32_t i = 0; i < shown_; ++i) {
        thumbnails_[static_cast<std::size_t>(i)]->show();
        captions_[static_cast<std::size_t>(i)]->show();
    }
    DrawAllParts();
}

void PartsWindow::ScrollParts() {
    // The bar counts rows, not slots: value 2 with 3 columns makes slot 6 the first one shown.
    // topSlot_ has to be set before CreatePicture, which draws from it.
    topSlot_ = scroll_->value() * grid_.columns;
    CreatePicture(parts::shownAtScroll(grid_, table_.g_lngPartsCount, scroll_->value()));
}

void PartsWindow::DrawAllParts() {
    for (std::int32_t i = 0; i < shown_; ++i) {
        const auto slot = static_cast<std::size_t>(topSlot_ + i);
        // DrawParts takes its target from current_, so the loop borrows it and resets it to -1 at
        // the end. A redraw, and thus a scroll, therefore also ends the user's current choice.
        current_ = i;
        thumbnails_[static_cast<std::size_t>(i)]->clearToWhite();
        const QByteArray& clip = table_.g_strPartsClip[slot];
        // An empty slot, or a text from which no box can be read, leaves the thumbnail white.
        if (!clip.isEmpty())
            if (const auto box = parts::partBox(clip)) DrawParts(clip, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
        QPlainTextEdit* caption = captions_[static_cast<std::size_t>(i)];
        const QSignalBlocker block(caption);
        // Setting equal text again would needlessly reset the cursor and the undo history.
        if (caption->toPlainText() != table_.g_strPartsCaption[slot]) caption->setPlainText(table_.g_strPartsCaption[slot]);
    }
    current_ = -1;
}

// Draws one part into the thumbnail at current_: empty the engine's page, aim it at the thumbnail,
// paste the part text, then render. The settings go in before the paste and the drawing. Nothing
// happens before a successful load or without a valid current_.
void PartsWindow::DrawParts(const QByteArray& partText, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    if (!loaded_ || current_ < 0 || current_ >= static_cast<std::int32_t>(thumbnails_.size())) return;
    PartsThumbnail* t = thumbnails_[static_cast<std::size_t>(current_)];
    const std::int32_t tw = twips(t->width()), th = twips(t->height());
    const auto place = parts::placeInThumbnail(tw, th, width, height);
    if (!place) return;  // a box without width or height: the thumbnail stays white
    std::int32_t kind = 0;
    // The engine still holds the part drawn before; everything is selected so that the delete
    // clears it and the pictures do not mix.
    engine_->objectsSelectAll(kind);
    engine_->objectsDelete(0);  // the page emptied without an undo step
    const DesignerState& d = services_.state;
    VbInfo vb;
    vb.dc = t->dc();
    vb.dc2 = d.UsePrinterDriver == 1 && d.g_lngPrinterDC != 0 ? d.g_lngPrinterDC : referenceDc_;
    vb.dpi = dpi_;
    vb.zoom = place->zoom;
    vb.pictureWidth = tw;
    vb.pictureHeight = th;
    // The offsets that position the part within the thumbnail go in with their sign reversed.
    vb.windowOriginX = -place->offsetX;
    vb.windowOriginY = -place->offsetY;
    vb.drawingSetting = 1;
    engine_->putVbInfo(vb);
    GlobalInfo global;
    global.rulerThickness = kRulerThickness;
    global.gridAttachMode = 1;
    global.lineWidthDpi = d.PrinterDpi;
    global.imageDir = d.ImageDir;
    engine_->putGlbInfo(global);
    FormInfo form;
    // Cancels the part's own position on its page: a box starting at x = 300 gets a margin of
    // -300.
    form.drawMarginX = -x;
    form.drawMarginY = -y;
    form.labelColumns = form.labelRows = 1;
    engine_->putFormInfo(form);
    {
        // The part reaches the engine through a private slot: the system clipboard keeps what the
        // user copied there.
        platform::PrivateClipboard slot(partText.toStdString());
        // The private slot lasts only until the closing brace, so the paste has to run inside it.
        engine_->objectsPaste(0, 1, kind);
    }
    engine_->clearPicture();
    engine_->drawAllObj();
    // The engine wrote to the image behind Qt's back, so a repaint must be requested.
    t->update();
}

// Replaces the part in the chosen slot with the one on the clipboard and leaves the slot's caption
// as it was. Missing or unrecognised clipboard text only sounds a beep and changes nothing.
void PartsWindow::paste() {
    if (current_ < 0) {
        message(QStringLiteral("貼り付け先を指定して下さい。"), MessageIcon::Exclamation);
        return;
    }
    const auto text = platform::services().clipboardText();
    const auto part = text ? parts::GetClipboardParts(QByteArrayView(text->data(), static_cast<qsizetype>(text->size())))
                           : std::nullopt;
    if (!part) {
        if (services_.ports.beep) services_.ports.beep->beep();
        return;
    }
    // current_ counts from the first visible thumbnail, so topSlot_ is added to get the table
    // index.
    const auto slot = static_cast<std::size_t>(topSlot_ + current_);
    table_.g_strPartsLineCount[slot] = QByteArray::number(part->lineCount);
    table_.g_strPartsClip[slot] = part->text;
    DrawParts(part->text, part->x, part->y, part->width, part->height);
    table_.g_lngPartsModified = 1;
}

void PartsWindow::copy() {
    // Reads the remembered table slot rather than current_, so copying still works after the
    // thumbnail has lost the focus.
    const std::int32_t slot = s_.g_lngPartsSelected;
    // A slot that is gone or was deleted leaves the clipboard empty.
    const QByteArray text = table_.inRange(slot) ? table_.g_strPartsClip[static_cast<std::size_t>(slot)] : QByteArray();
    platform::services().setClipboardText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    table_.g_lngPartsModified = 1;
}

// Empties the chosen slot after a confirmation. The slot itself stays in the table, so the others
// keep their numbers, and the clipboard is not written.
void PartsWindow::cut() {
    if (current_ < 0) {
        message(QStringLiteral("削除するパーツを選択して下さい。"), MessageIcon::Exclamation);
        return;
    }
    // With no message port there is no way to confirm, so nothing is deleted.
    if (!services_.ports.messages ||
        services_.ports.messages->show({QStringLiteral("選択中のパーツを削除します。よろしいですか？"), kPartsTitle,
                                        MessageIcon::None, MessageButtons::YesNo}) != MessageAnswer::Yes)
        return;
    const std::int32_t slot = s_.g_lngPartsSelected;
    if (table_.inRange(slot)) {
        const auto i = static_cast<std::size_t>(slot);
        table_.g_strPartsLineCount[i].clear();
        table_.g_strPartsCaption[i].clear();
        table_.g_strPartsClip[i].clear();
    }
    if (current_ < static_cast<std::int32_t>(thumbnails_.size())) {
        thumbnails_[static_cast<std::size_t>(current_)]->clearToWhite();
        QPlainTextEdit* caption = captions_[static_cast<std::size_t>(current_)];
        // Keeps the clearing from triggering the textChanged handler.
        const QSignalBlocker block(caption);
        caption->clear();
        paintCaption(caption, false);
    }
    // Both markers are reset, so a following copy or paste cannot act on the emptied slot until a
    // new one takes the focus.
    s_.g_lngPartsSelected = -1;
    current_ = -1;
    table_.g_lngPartsModified = 1;
}

void PartsWindow::insertSlot() {
    table_.g_lngPartsModified = 1;
    // The table grows by one slot, and the layout returns to the top of the grid.
    FormCreate(table_.g_lngPartsCount + 1);
    if (shown_ == 0) return;
    // Thumbnail 0 may hold the focus still, unnoticed since the layout: it takes it anew.
    if (thumbnails_[0]->hasFocus()) gotFocus(0);
    else thumbnails_[0]->setFocus(Qt::OtherFocusReason);
}

// Keeps two positions: current_ is the place on screen, g_lngPartsSelected the table slot. With
// topSlot_ at 6, thumbnail 1 selects slot 7. Losing the focus resets only the first.
void PartsWindow::gotFocus(int i) {
    paintCaption(captions_[static_cast<std::size_t>(i)], true);
    current_ = i;
    s_.g_lngPartsSelected = topSlot_ + i;
}

void PartsWindow::help() {
    if (services_.ports.help) services_.ports.help->showTopic(kHelpTopic);
}

// The thumbnail and the caption of a pair give the same index, so focusing either one selects the
// slot; other objects give -1.
int PartsWindow::indexOf(QObject* widget) const {
    for (std::size_t i = 0; i < thumbnails_.size(); ++i)
        if (thumbnails_[i] == widget || captions_[i] == widget) return static_cast<int>(i);
    return -1;
}

bool PartsWindow::eventFilter(QObject* watched, QEvent* event) {
    const int i = indexOf(watched);
    // Pairs beyond shown_ are hidden leftovers of the pool and stand for no visible slot.
    if (i < 0 || i >= shown_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: gotFocus(i); break;
    case QEvent::FocusOut: {
        // A menu taking the keyboard is not the slot losing its choice.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving current_ set lets paste and cut, chosen from the menu, act on the slot the user
        // had picked.
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) break;
        paintCaption(captions_[static_cast<std::size_t>(i)], false);
        current_ = -1;
        break;
    }
    case QEvent::KeyRelease:
        if (watched == captions_[static_cast<std::size_t>(i)] && table_.inRange(s_.g_lngPartsSelected)) {
            // Typed text reaches the table here, in the slot that gotFocus recorded when the
            // caption took the focus.
            table_.g_strPartsCaption[static_cast<std::size_t>(s_.g_lngPartsSelected)] =
                captions_[static_cast<std::size_t>(i)]->toPlainText();
            table_.g_lngPartsModified = 1;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == captions_[static_cast<std::size_t>(i)]) {
            captions_[static_cast<std::size_t>(i)]->selectAll();
            return true;
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void PartsWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Resize events can arrive before load has finished or after closing, when there is no engine
    // to draw with. A relayout keeps the slot count but scrolls back to the top.
    if (loaded_) FormCreate(table_.g_lngPartsCount);
}

void PartsWindow::closeEvent(QCloseEvent* event) {
    // With unsaved changes, any answer other than Yes keeps the window open. Without a message
    // port it closes unasked.
    if (table_.g_lngPartsModified == 1 && services_.ports.messages &&
        services_.ports.messages->show({parts::kUnsavedText, kPartsTitle, MessageIcon::None, MessageButtons::YesNo}) !=
            MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    DesignerState& d = services_.state;
    // Stored in twips in the designer state, from which the next load restores the window.
    d.PartsFormLeft = twips(x());
    d.PartsFormTop = twips(y());
    d.PartsFormWidth = twips(width());
    d.PartsFormHeight = twips(height());
    if (engine_->handle() != 0) engine_->release();
    // From here on, late resize events no longer reach the released engine.
    loaded_ = false;
    event->accept();
}

void PartsWindow::setFileLabel(const QString& path) { fileLabel_->setText(path); }

void PartsWindow::setRecentFiles(const std::array<QString, 6>& entries) {
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        // There are more menu entries than texts; those past the sixth get an empty text and stay
        // hidden.
        const QString text = i < entries.size() ? entries[i] : QString();
        recent_[i]->setText(text);
        recent_[i]->setEnabled(!text.isEmpty());
        recent_[i]->setVisible(!text.isEmpty());
    }
}

void PartsWindow::bringToFront() {
    show();
    raise();
    activateWindow();
}

namespace {
// The window of a run and what outlives its loads.
struct PartsWindowHost {
    // Held here rather than in the window, which keeps references into it and is deleted on every
    // close.
    PartsState state;
    // Becomes null by itself when the window deletes itself on closing, which tells the opener to
    // build a new one.
    QPointer<PartsWindow> window;
    // Removes a window still open at the end; this body runs before state is destroyed, so the
    // window's references still hold. Deleting null is harmless.
    ~PartsWindowHost() { delete window.data(); }
};
}  // namespace

void registerPartsWindow(DialogRegistry& registry, const DialogOpenerParts& parts) {
    // All three are dereferenced when the window is built, so without them neither opener is
    // registered.
    if (!parts.state || !parts.engine || !parts.ports.messages) return;
    // Both openers share the host, which lives until the registry lets go of the last one.
    auto host = std::make_shared<PartsWindowHost>();
    registry.registerOpener(kPartsWindowName, [host, parts] {
        if (!host->window) {
            // The constructor already runs load, so the window is filled or has reported its
            // failure before it is shown.
            host->window = new PartsWindow(host->state, {*parts.state, *parts.engine, parts.ports, parts.panels, parts.owner});
            host->window->setAttribute(Qt::WA_DeleteOnClose);
        }
        host->window->show();
        host->window->raise();
        host->window->activateWindow();
    });
    registry.registerOpener(kPartsUnloadName, [host] {
        // Goes through closeEvent, so the user can still refuse to close when there are unsaved
        // changes.
        if (host->window) host->window->close();
    });
}

}  // namespace rpt::designer::ui
