/*
 * Shows two property dialogs, one for fill styles and one for shadow, fade-out and soft-edge
 * effects, as thin views over form objects that hold the settings. A user action calls the form,
 * and mirror() then copies the form's controls() back into the widgets, so the form decides what
 * is shown. The mirroring_ flag and blocked signals keep that copying from coming back as user
 * input. Fill samples are painted into images through device contexts and reach the screen when
 * their labels are refreshed. The registered openers build a dialog, call load() and then run it
 * modally.
 */
#include "designer/ui/object_dialogs/effect_dialogs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/shell/dialog_openers.h"
#include "platform/gdi.h"

namespace rpt::designer::ui {

namespace gdi = rpt::platform::gdi;

namespace {

// Rounds to the nearest pixel: 7020 twips at 15 twips per pixel give 468. A ratio of zero or less
// is raised to 1, which avoids a division by zero.
int toPixels(double twips, std::int32_t perPixel) {
    return static_cast<int>(std::lround(twips / std::max<std::int32_t>(1, perPixel)));
}

// An inch has 1440 twips, so 15 twips per pixel give 96 dpi. The division is an integer one and
// drops any remainder.
int screenDpi(const ScreenMetrics& m) { return 1440 / std::max<std::int32_t>(1, m.twipsPerPixelX); }

void moveToTwips(QWidget* w, const WindowRect& r, const ScreenMetrics& m) {
    w->move(toPixels(r.left, m.twipsPerPixelX), toPixels(r.top, m.twipsPerPixelY));
}

void placeOnOpening(DesignerState& s, QWidget* dialog, QWidget* owner, const QString& name, const ScreenMetrics& m) {
    // TakeFirstCentring stands first in the condition, so it runs even for a dialog without an
    // owner. The dialog is measured here, so its size must be settled before this call; both views
    // fix theirs in the constructor.
    if (TakeFirstCentring(s, name) && owner)
        moveToTwips(dialog, CenterFormOnOwner(windowRectTwips(owner, m), windowRectTwips(dialog, m), m), m);
}

QPushButton* commandButton(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// A colour panel with the small button at its right end that opens the colour dialog.
QFrame* colorPanel(const QString& name, QPushButton*& button, const QString& buttonName) {
    auto* panel = new QFrame;
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumSize(72, 20);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    // Handed back through the reference so that the caller can connect its click. The panel's
    // layout makes the panel its parent, so the two are deleted together and a disabled panel
    // disables its button as well.
    button = commandButton(QStringLiteral("…"), buttonName);
    button->setFixedSize(20, 18);
    row->addWidget(button);
    return panel;
}

QScrollBar* horizontalBar(int min, int max, int largeChange, const QString& name) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    // The range is set before the caller connects a handler. If it excludes the initial value 0,
    // the resulting jump to the nearest end therefore reaches nobody.
    bar->setRange(min, max);
    bar->setPageStep(largeChange);
    bar->setSingleStep(1);
    bar->setMinimumWidth(120);
    return bar;
}

// The buttons of a property dialog whose OK applies and closes.
std::array<QPushButton*, 4> commandButtons(QDialog* dialog, const std::function<void()>& apply,
                                           const std::function<void()>& help) {
    // The OK callback must return a bool while apply returns nothing, so the wrapper answers true
    // after applying. It captures apply by copy because the reference parameter may be bound to a
    // temporary that is gone long before a button is pressed.
    return PropertyDialogButtons(
        dialog,
        [apply] {
            apply();
            return true;
        },
        apply, help);
}

QLabel* label(const QString& text, const QString& name) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

void setBar(QScrollBar* bar, int value) {
    // Blocking the signals keeps valueChanged from reporting the form's own value back to it as a
    // user change. The bar still repaints, since that does not depend on the signal.
    const QSignalBlocker block(bar);
    bar->setValue(value);
}

// The shape pictures: a box and its shadow (grey) toward a corner, slanted, or inside the box.
QIcon shapeIcon(int type) {
    QPixmap pm(24, 24);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QRect box(6, 6, 12, 12);
    // The signs choose the corner: types 1, 3, 7 and 9 go left, and types 1, 2, 7 and 8 go up.
    // Type 3 gives dx = -3 and dy = 3, a shadow at the bottom left; type 4 gives 3 and 3, the
    // bottom right. Types 5 and 6 do not use the offsets.
    const int dx = (type == 1 || type == 3 || type == 7 || type == 9) ? -3 : 3;
    const int dy = (type <= 2 || type == 7 || type == 8) ? -3 : 3;
    if (type == 5 || type == 6) {
        // The slanted shadow shares the bottom edge of the box and has its upper edge 6 pixels
        // higher, moved 5 pixels sideways. For type 5 the upper edge runs from x = 1 to x = 12
        // while the box starts at x = 6. The white box is painted afterwards, so just the part
        // sticking out on the left remains.
        const int lean = type == 5 ? -5 : 5;
        const QPolygon slanted({QPoint(box.left(), box.bottom()), QPoint(box.right(), box.bottom()),
                                QPoint(box.right() + lean, box.bottom() - 6), QPoint(box.left() + lean, box.bottom() - 6)});
        p.setBrush(Qt::gray);
        p.setPen(Qt::NoPen);
        p.drawPolygon(slanted);
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawRect(box);
    } else if (type >= 7) {
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        // Here the box comes first, because its white fill would otherwise cover the shadow inside
        // it.
        p.drawRect(box);
        p.setPen(QPen(Qt::gray, 3));
        // The two lines meet in the chosen corner. For type 7 both x and y are 8, so the 3-pixel
        // pen covers 7 to 9 and stays clear of the black outline at 6. On the opposite side x is
        // 16, covering 15 to 17, just inside the outline at 18.
        const int x = dx < 0 ? box.left() + 2 : box.right() - 1, y = dy < 0 ? box.top() + 2 : box.bottom() - 1;
        p.drawLine(x, box.top() + 2, x, box.bottom() - 1);
        p.drawLine(box.left() + 2, y, box.right() - 1, y);
    } else {
        // Painted before the box, which then hides all but a 3-pixel strip along two sides.
        p.fillRect(box.translated(dx, dy), Qt::gray);
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawRect(box);
    }
    return QIcon(pm);
}

// The direction pictures: a box drawn out in steps toward its corner.
QIcon directionIcon(int index) {
    QPixmap pm(24, 24);
    pm.fill(Qt::white);
    QPainter p(&pm);
    // Even indices go left and the first two go up, so 0 to 3 mean top left, top right, bottom
    // left and bottom right.
    const int dx = index % 2 == 0 ? -1 : 1, dy = index < 2 ? -1 : 1;
    // Runs from the farthest square to the nearest, so that nearer ones overlap those behind. The
    // grey darkens from 216 at step 4 to 96 at step 0. The step 0 square lies exactly under the
    // white box drawn last.
    for (int step = 4; step >= 0; --step) {
        const int shade = 96 + step * 30;
        p.setPen(QColor(shade, shade, shade));
        p.setBrush(QColor(shade, shade, shade));
        p.drawRect(QRect(7 + dx * step, 7 + dy * step, 10, 10));
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(7, 7, 10, 10));
    return QIcon(pm);
}

}  // namespace

// Samples --------------------------------------------------------------------------------------------

FillSampleImages::FillSampleImages(const ScreenPort& screen, QLabel* sample, std::array<QLabel*, 4> previews)
    : sampleLabel_(sample), previewLabels_(previews) {
    const ScreenMetrics m = screen.metrics();
    const int dpi = screenDpi(m);
    // The image gets its final size before a context is made for it. The context receives the
    // address of this member, so the object must stay in place as long as the context is in use.
    sample_ = QImage(toPixels(kFillStyleSampleWidth, m.twipsPerPixelX), toPixels(kFillStyleSampleHeight, m.twipsPerPixelY),
                     QImage::Format_RGB32);
    sample_.fill(Qt::white);
    sampleDc_ = gdi::createImageDC(&sample_, dpi);
    for (std::size_t j = 0; j < 4; ++j) {
        variants_[j] = QImage(toPixels(kVariantPreviewWidth, m.twipsPerPixelX),
                              toPixels(kVariantPreviewHeight, m.twipsPerPixelY), QImage::Format_RGB32);
        variants_[j].fill(Qt::black);
        variantDcs_[j] = gdi::createImageDC(&variants_[j], dpi);
        // Shows the black starting image at once. The labels hold pixmap copies, so later drawing
        // into a variant stays unseen until this is called again for it.
        refreshVariant(static_cast<int>(j));
    }
    refreshSample();
}

FillSampleImages::~FillSampleImages() {
    // The contexts go first, while the images they were created on still exist: members are
    // destroyed after the destructor body has run.
    gdi::deleteDC(sampleDc_);
    for (std::int32_t dc : variantDcs_) gdi::deleteDC(dc);
}

// Begins a new sample: the caller draws on the white image through the returned context and then
// calls refreshSample(). Until then the label keeps showing the previous picture.
std::int32_t FillSampleImages::clearSample() {
    sample_.fill(Qt::white);
    return sampleDc_;
}

void FillSampleImages::refreshSample() {
    if (sampleLabel_) sampleLabel_->setPixmap(QPixmap::fromImage(sample_));
}

std::int32_t FillSampleImages::variantDc(int j) {
    // An index outside 0 to 3 gives 0 instead of a context.
    return j >= 0 && j < 4 ? variantDcs_[static_cast<std::size_t>(j)] : 0;
}

void FillSampleImages::refreshVariant(int j) {
    if (j < 0 || j >= 4) return;
    // A missing preview label is skipped, and the image keeps its contents.
    if (QLabel* l = previewLabels_[static_cast<std::size_t>(j)]) l->setPixmap(QPixmap::fromImage(variants_[static_cast<std::size_t>(j)]));
}

// frmFillStyle ---------------------------------------------------------------------------------------

FillStyleView::FillStyleView(DesignerState& state, SidePanelServices& panels, EngineApi& engine,
                             const ScreenPort& screen, ColorDialogPort& colorDialog, HelpPort& help, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), engine_(engine), screen_(screen), owner_(owner) {
    setObjectName(kFillStyleFormName);
    setWindowTitle(QStringLiteral("塗りつぶし効果"));
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    tabs_->addTab(buildGradientTab(), QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ"));
    tabs_->addTab(buildTextureTab(), QStringLiteral("ﾃｸｽﾁｬ"));
    tabs_->addTab(buildPatternTab(), QStringLiteral("ﾊﾟﾀｰﾝ"));
    tabs_->addTab(buildImageTab(), QStringLiteral("図"));
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged and form_ does not exist yet. The form counts tabs from 1, so index 0 is
    // passed as 1. When the form refuses the change, mirror() puts its own tab back in front.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!mirroring_ && !form_->selectTab(index + 1)) mirror();
    });

    sample_ = label(QString(), QStringLiteral("pictPattern"));
    // The order is fixed: buildGradientTab() has filled previews_ by now, and the form created
    // next takes a reference to these samples.
    samples_ = std::make_unique<FillSampleImages>(screen_, sample_, previews_);
    form_ = std::make_unique<FillStyleForm>(state, panels, engine, screen, colorDialog, help, *samples_);

    const auto buttons = commandButtons(this, [this] { form_->ApplyFillStyle(); }, [this] { form_->help(); });

    auto* right = new QVBoxLayout;
    right->addWidget(label(QStringLiteral("サンプル"), QStringLiteral("lblSample")));
    right->addWidget(sample_);
    right->addStretch();
    for (QPushButton* b : buttons) right->addWidget(b);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(right);

    // Needs the buttons and list items that the tab builders created, so it comes after them.
    fillBrushPictures();
    const ScreenMetrics m = screen_.metrics();
    // The twip size is a minimum: at 15 twips per pixel it is 468 by 314 pixels, and the window
    // grows beyond it if the layout asks for more, for instance with a larger font.
    setFixedSize(QSize(toPixels(7020, m.twipsPerPixelX), toPixels(4710, m.twipsPerPixelY)).expandedTo(sizeHint()));
}

FillStyleView::~FillStyleView() {
    form_.reset();  // before the images it draws into
}

QWidget* FillStyleView::buildGradientTab() {
    auto* page = new QWidget;
    auto* colorBox = new QGroupBox(QStringLiteral("色"));
    colorBox->setObjectName(QStringLiteral("frmColor"));
    colorFrame_ = colorBox;
    auto* colorGrid = new QGridLayout(colorBox);
    colorOptions_ = new QButtonGroup(this);
    const std::array<QString, 2> counts{QStringLiteral("１色"), QStringLiteral("２色")};
    const std::array<QString, 2> names{QStringLiteral("色１"), QStringLiteral("色２")};
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* option = new QRadioButton(counts[i]);
        option->setObjectName(QStringLiteral("optGrdColor(%1)").arg(k));
        colorOptions_->addButton(option, k);
        colorGrid->addWidget(option, 0, k);
        colorLabels_[i] = label(names[i], QStringLiteral("lblColor(%1)").arg(k));
        gradientPanels_[i] = colorPanel(QStringLiteral("pnlGrdColor(%1)").arg(k), gradientButtons_[i],
                                        QStringLiteral("btnGrdColor(%1)").arg(k));
        // The options occupy row 0. Colour 0 then takes rows 1 and 2 for label and panel, and
        // colour 1 takes rows 3 and 4.
        colorGrid->addWidget(colorLabels_[i], 1 + k * 2, 0, 1, 2);
        colorGrid->addWidget(gradientPanels_[i], 2 + k * 2, 0, 1, 2);
        connect(gradientButtons_[i], &QPushButton::clicked, this, [this, k] {
            form_->clickGradientColor(k);
            mirror();
        });
    }
    // The shade bar stands where the second colour stands.
    shadeBar_ = horizontalBar(0, kShadeMax, 10, QStringLiteral("HScrollGrdColor"));
    shadeLabels_ = {label(QStringLiteral("暗"), QStringLiteral("lblGrdDegree(0)")),
                    label(QStringLiteral("明"), QStringLiteral("lblGrdDegree(1)"))};
    auto* shadeRow = new QHBoxLayout;
    shadeRow->addWidget(shadeLabels_[0]);
    shadeRow->addWidget(shadeBar_, 1);
    shadeRow->addWidget(shadeLabels_[1]);
    colorGrid->addLayout(shadeRow, 4, 0, 1, 2);
    // idClicked comes from user clicks and not from setChecked(), so this handler needs no
    // mirroring_ test. The mirror() call afterwards shows what the form made of the click, such as
    // the second colour or the shade bar appearing.
    connect(colorOptions_, &QButtonGroup::idClicked, this, [this](int id) {
        form_->clickGradientColorOption(id);
        mirror();
    });
    connect(shadeBar_, &QScrollBar::valueChanged, this, [this](int value) {
        // Unlike a click signal, valueChanged is also emitted when code moves the bar, hence this
        // test.
        if (mirroring_) return;
        form_->changeShade(value);
        mirror();
    });

    auto* styleBox = new QGroupBox(QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝの種類"));
    styleBox->setObjectName(QStringLiteral("frmStyle"));
    styleFrame_ = styleBox;
    auto* styleLayout = new QVBoxLayout(styleBox);
    gradientTypes_ = new QButtonGroup(this);
    for (int i = 0; i < kGradientTypeCount; ++i) {
        auto* option = new QRadioButton(GradientTypeCaption(i));
        option->setObjectName(QStringLiteral("optGrdType(%1)").arg(i));
        gradientTypes_->addButton(option, i);
        styleLayout->addWidget(option);
    }
    connect(gradientTypes_, &QButtonGroup::idClicked, this, [this](int id) {
        form_->clickGradientType(id);
        mirror();
    });

    auto* variantBox = new QGroupBox(QStringLiteral("ﾊﾞﾘｴｰｼｮﾝ"));
    variantBox->setObjectName(QStringLiteral("frmVar"));
    variantFrame_ = variantBox;
    auto* variantGrid = new QGridLayout(variantBox);
    for (int j = 0; j < 4; ++j) {
        const auto i = static_cast<std::size_t>(j);
        auto* panel = new QFrame;
        panel->setObjectName(QStringLiteral("pnlVar(%1)").arg(j));
        // The width alone draws nothing; mirror() gives the marked variant a box frame and the
        // others none.
        panel->setLineWidth(3);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(3, 3, 3, 3);
        auto* preview = new QPushButton;
        preview->setObjectName(QStringLiteral("pictGrdVar(%1)").arg(j));
        preview->setFlat(true);
        // The picture sits in a label inside a flat button. A plain label ignores mouse presses,
        // so they pass on to the button and its clicked signal still fires.
        auto* picture = label(QString(), QStringLiteral("pictGrdVarImage(%1)").arg(j));
        auto* pictureLayout = new QVBoxLayout(preview);
        pictureLayout->setContentsMargins(0, 0, 0, 0);
        pictureLayout->addWidget(picture);
        const ScreenMetrics m = screen_.metrics();
        preview->setFixedSize(toPixels(kVariantPreviewWidth, m.twipsPerPixelX), toPixels(kVariantPreviewHeight, m.twipsPerPixelY));
        inner->addWidget(preview);
        // Kept for the constructor, which hands these labels to FillSampleImages once the tabs are
        // built.
        previews_[i] = picture;
        variantPanels_[i] = panel;
        // Variants 0 and 1 form the upper row, 2 and 3 the lower one. mirror() can hide the lower
        // row.
        variantGrid->addWidget(panel, j / 2, j % 2);
        connect(preview, &QPushButton::clicked, this, [this, j] {
            form_->clickVariant(j);
            mirror();
        });
    }

    auto* left = new QVBoxLayout;
    left->addWidget(colorBox);
    left->addWidget(styleBox);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(variantBox, 1);
    return page;
}

QWidget* FillStyleView::buildTextureTab() {
    auto* page = new QWidget;
    textures_ = new QListWidget;
    textures_->setObjectName(QStringLiteral("ListView1"));
    textures_->setViewMode(QListView::IconMode);
    textures_->setIconSize(QSize(40, 40));
    textures_->setMovement(QListView::Static);
    // The items start without icons; fillBrushPictures() supplies them later and relies on there
    // being exactly kTextureCount items.
    for (int n = 1; n <= kTextureCount; ++n) textures_->addItem(new QListWidgetItem);
    connect(textures_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // List rows start at 0 and the form's texture numbers at 1, so the first item is passed as
        // 1. mirror() subtracts the 1 again.
        form_->clickTexture(textures_->row(item) + 1);
        mirror();
    });
    auto* grid = new QGridLayout;
    const std::array<QString, 3> captions{QStringLiteral("色相"), QStringLiteral("明度"), QStringLiteral("彩度")};
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        textureNames_[i] = label(captions[i], QStringLiteral("lblTex(%1)").arg(k));
        textureBars_[i] = horizontalBar(kTextureBarMin, kTextureBarMax, 5, QStringLiteral("scrTex(%1)").arg(k));
        textureValues_[i] = label(QString(), QStringLiteral("lblTexValue(%1)").arg(k));
        textureValues_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        textureValues_[i]->setMinimumWidth(30);
        grid->addWidget(textureNames_[i], k, 0);
        grid->addWidget(textureBars_[i], k, 1);
        grid->addWidget(textureValues_[i], k, 2);
        // A step or a click on the track is a change; dragging the thumb only follows it.
        connect(textureBars_[i], &QScrollBar::valueChanged, this, [this, k](int value) {
            if (mirroring_) return;
            if (textureBars_[static_cast<std::size_t>(k)]->isSliderDown()) {
                form_->scrollTextureBar(k, value);
            } else {
                form_->changeTextureBar(k, value);
            }
            mirror();
        });
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(textures_, 1);
    layout->addLayout(grid);
    return page;
}

QWidget* FillStyleView::buildPatternTab() {
    auto* page = new QWidget;
    auto* stockBox = new QGroupBox(QStringLiteral("ｽﾄｯｸﾌﾞﾗｼ"));
    stockBox->setObjectName(QStringLiteral("frmPattern1"));
    auto* stockGrid = new QGridLayout(stockBox);
    for (int i = 0; i < kStockBrushCount; ++i) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("btnPattern(%1)").arg(i));
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(16, 16));
        button->setAutoFillBackground(true);
        auto* caption = label(StockBrushLabel(i), QStringLiteral("Label1(%1)").arg(i));
        // The first six brushes get their label as a tooltip too; the rest show it in the caption
        // alone.
        if (i < 6) button->setToolTip(StockBrushLabel(i));
        // Fills downwards, six to a column pair of button and caption. Brush 8 has its button in
        // row 2, column 2, and its caption in column 3.
        const int column = i < 6 ? 0 : 2, row = i % 6;
        stockGrid->addWidget(button, row, column);
        stockGrid->addWidget(caption, row, column + 1);
        stockBrushes_[static_cast<std::size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            form_->clickStockBrush(i);
            mirror();
        });
    }
    // The custom brushes belong to the tab but are never shown.
    auto* customBox = new QGroupBox(QStringLiteral("ｶｽﾀﾑﾌﾞﾗｼ"));
    customBox->setObjectName(QStringLiteral("frmPattern2"));
    customFrame_ = customBox;
    auto* customGrid = new QGridLayout(customBox);
    for (int j = 0; j < kCustomBrushCount; ++j) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("btnPattern2(%1)").arg(j));
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(16, 16));
        button->setAutoFillBackground(true);
        // Also six to a column, but without captions: brush 8 lands in row 2, column 1.
        customGrid->addWidget(button, j % 6, j / 6);
        customBrushes_[static_cast<std::size_t>(j)] = button;
        connect(button, &QPushButton::clicked, this, [this, j] {
            form_->clickCustomBrush(j);
            mirror();
        });
    }
    // An explicit hide survives the showing of the parent tab. The buttons still exist, so
    // fillBrushPictures() and mirror() can treat them like the stock brushes.
    customBox->setVisible(false);

    auto* colors = new QGridLayout;
    const std::array<QString, 2> captions{QStringLiteral("前景色"), QStringLiteral("背景色")};
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A local pointer is enough here: the button is needed for this connection alone, while
        // mirror() recolours the stored panel around it.
        QPushButton* button = nullptr;
        patternPanels_[i] = colorPanel(QStringLiteral("pnlPtnColor(%1)").arg(k), button, QStringLiteral("btnPtnColor(%1)").arg(k));
        colors->addWidget(label(captions[i], QStringLiteral("lblPtnColor(%1)").arg(k)), 0, k);
        colors->addWidget(patternPanels_[i], 1, k);
        connect(button, &QPushButton::clicked, this, [this, k] {
            form_->clickPatternColor(k);
            mirror();
        });
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(stockBox);
    layout->addWidget(customBox);
    layout->addLayout(colors);
    layout->addStretch();
    return page;
}

QWidget* FillStyleView::buildImageTab() {
    auto* page = new QWidget;
    imageBox_ = new QCheckBox(QStringLiteral("図"));
    imageBox_->setObjectName(QStringLiteral("chkImage"));
    // The argument is the new state of the box, already toggled by the click. mirror() then sets
    // the box from the form's fill kind, so the tick stays just when the form has accepted the
    // image fill.
    connect(imageBox_, &QCheckBox::clicked, this, [this](bool on) {
        form_->clickImage(on);
        mirror();
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(imageBox_);
    layout->addStretch();
    return page;
}

// The brush buttons and the texture thumbnails show what the engine paints for their codes.
void FillStyleView::fillBrushPictures() {
    // Paints one fill code on a white square and wraps the result as an icon. The context is
    // deleted while the local image is still alive, and the image is converted only after the
    // engine has finished drawing.
    const auto picture = [this](std::int32_t fill, int side) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        const std::int32_t dc = gdi::createImageDC(&image, screenDpi(screen_.metrics()));
        engine_.drawPatternSample(0, 0xFFFFFF, 0, 0, 0, dc, fill, 0, 0, side, side);
        gdi::deleteDC(dc);
        return QIcon(QPixmap::fromImage(image));
    };
    for (int i = 0; i < kStockBrushCount; ++i) stockBrushes_[static_cast<std::size_t>(i)]->setIcon(picture(i, 16));
    for (int j = 0; j < kCustomBrushCount; ++j)
        customBrushes_[static_cast<std::size_t>(j)]->setIcon(picture(kFirstCustomBrushCode + j, 16));
    // Texture codes count from 1 above the base, while custom brushes count from 0 above theirs.
    // The thumbnails are painted at 80 pixels and scaled down by the list, whose icon size is 40,
    // so they show a larger piece of the texture.
    for (int n = 1; n <= kTextureCount; ++n) textures_->item(n - 1)->setIcon(picture(kFirstTextureCode + n, 80));
}

// Call this before showing the dialog. Clearing activated_ makes the next showEvent() run the
// form's activate() step, and the widgets are filled before the window is placed.
void FillStyleView::load() {
    form_->load();
    activated_ = false;
    mirror();
    placeOnOpening(s_, this, owner_, kFillStyleFormName, screen_.metrics());
}

void FillStyleView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
    // Qt can deliver several show events to one dialog, for example after it was hidden. The flag
    // limits activate() to the first one after a load(), and the extra mirror() shows whatever
    // that step changed.
    if (!activated_) {
        activated_ = true;
        form_->activate();
        mirror();
    }
}

// Copies the whole state of the form into the widgets rather than tracking what changed, so a
// handler may call it after whatever it did. The flag set here silences the tab and scroll bar
// handlers until the end.
void FillStyleView::mirror() {
    const FillStyleControls& c = form_->controls();
    mirroring_ = true;
    for (int i = 0; i < kStockBrushCount; ++i)
        SetPanelColor(stockBrushes_[static_cast<std::size_t>(i)], i == c.markedStock ? kBrushMark : PanelColor(this));
    for (int j = 0; j < kCustomBrushCount; ++j)
        SetPanelColor(customBrushes_[static_cast<std::size_t>(j)], j == c.markedCustom ? kBrushMark : PanelColor(this));
    for (std::size_t k = 0; k < 2; ++k) {
        SetPanelColor(patternPanels_[k], c.patternColors[k]);
        SetPanelColor(gradientPanels_[k], c.gradientColors[k]);
    }
    // The option must be 0 or 1, the ids given in buildGradientTab(); for another id button()
    // returns null.
    colorOptions_->button(c.gradientColorOption)->setChecked(true);
    gradientPanels_[1]->setVisible(c.secondGradientColorShown);
    colorLabels_[1]->setVisible(c.secondGradientColorShown);
    shadeBar_->setVisible(c.shadeShown);
    for (QLabel* l : shadeLabels_) l->setVisible(c.shadeShown);
    setBar(shadeBar_, c.shade);
    // An exclusive group refuses to uncheck its checked button. Lifting the rule for the loop lets
    // a gradientType that matches no id leave all the buttons unchecked.
    gradientTypes_->setExclusive(false);
    for (QAbstractButton* b : gradientTypes_->buttons()) b->setChecked(gradientTypes_->id(b) == c.gradientType);
    gradientTypes_->setExclusive(true);
    for (int j = 0; j < 4; ++j) {
        QFrame* panel = variantPanels_[static_cast<std::size_t>(j)];
        panel->setFrameStyle(j == c.markedVariant ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        if (j >= 2) panel->setVisible(c.lastVariantsShown);
    }
    {
        const QSignalBlocker block(textures_);
        // Item 0 becomes row -1, which leaves the list without a current item.
        textures_->setCurrentRow(c.textureItem - 1);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        setBar(textureBars_[k], c.textureBars[k]);
        textureValues_[k]->setText(c.textureLabels[k]);
    }
    imageBox_->setChecked(c.kind == kFillKindImage);

    const bool on = c.effectControlsEnabled;
    // The casts give the braced list a single element type. Disabling a group box also disables
    // the widgets inside it, so the gradient tab's buttons and bars need no calls of their own.
    for (QWidget* w : {colorFrame_, styleFrame_, variantFrame_, static_cast<QWidget*>(textures_), customFrame_}) w->setEnabled(on);
    for (std::size_t k = 0; k < 3; ++k)
        for (QWidget* w : {static_cast<QWidget*>(textureNames_[k]), static_cast<QWidget*>(textureBars_[k]),
                           static_cast<QWidget*>(textureValues_[k])})
            w->setEnabled(on);
    // Tab numbers are one higher than the widget's indices, and tabVisible is indexed by the
    // form's number, not by the widget's.
    for (int tab = kFillTabGradient; tab <= kFillTabImage; ++tab)
        tabs_->setTabVisible(tab - 1, c.tabVisible[static_cast<std::size_t>(tab)]);
    // Comes after the visibility changes: hiding the current tab makes Qt pick another one, and
    // this puts the form's choice back. The currentChanged signals sent on the way are ignored
    // because mirroring_ is still set.
    tabs_->setCurrentIndex(c.selectedTab - 1);
    mirroring_ = false;
}

// frmShadow ------------------------------------------------------------------------------------------

ShadowView::ShadowView(DesignerState& state, SidePanelServices& panels, ColorDialogPort& colorDialog, HelpPort& help,
                       const ScreenPort& screen, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), form_(state, panels, colorDialog, help), screen_(screen), owner_(owner) {
    setObjectName(kShadowFormName);
    setWindowTitle(QStringLiteral("特殊効果"));
    auto* page = new QWidget;
    auto* right = new QVBoxLayout;
    right->addWidget(buildFadeOutFrame());
    right->addWidget(buildSoftEdgeFrame());
    auto* columns = new QHBoxLayout(page);
    columns->addWidget(buildShadowFrame());
    columns->addLayout(right);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    tabs_->addTab(page, QStringLiteral("特殊効果"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : commandButtons(this, [this] { form_.ApplyShadow(); }, [this] { form_.help(); }))
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    const ScreenMetrics m = screen_.metrics();
    setFixedSize(QSize(toPixels(7500, m.twipsPerPixelX), toPixels(4710, m.twipsPerPixelY)).expandedTo(sizeHint()));
}

// Builds the shared outline of the three effect groups: a switch above a framed area. It returns
// the outer holder, passes the check box back through box and stores the frame in frames_[index],
// where the calling builder picks it up to add its controls. The switch sits outside the frame, so
// disabling the frame's contents does not lock the user out of it.
QWidget* ShadowView::headedFrame(int index, QCheckBox*& box, const QString& caption, const QString& boxName,
                                 const QString& frameName, void (ShadowForm::*click)(bool)) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    box = new QCheckBox(caption);
    box->setObjectName(boxName);
    connect(box, &QCheckBox::clicked, this, [this, click](bool on) {
        (form_.*click)(on);
        mirror();
    });
    auto* frame = new QFrame;
    frame->setObjectName(frameName);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frames_[static_cast<std::size_t>(index)] = frame;
    column->addWidget(box);
    column->addWidget(frame, 1);
    return holder;
}

// Creates a bar and the label for its value and files both under the bar's number, the same number
// the form uses in changeBar(), bars and labels. Only the bar is returned, so the caller must
// still put values_[bar] into a layout, and may read it only after this call.
QScrollBar* ShadowView::addBar(int bar, const QString& name, const QString& labelName) {
    const ShadowBarRange r = ShadowBarRangeOf(bar);
    // The range comes from the form's side, so the slider cannot offer a value outside it.
    auto* scroll = horizontalBar(r.min, r.max, r.largeChange, name);
    auto* value = label(QString(), labelName);
    value->setMinimumWidth(60);
    bars_[static_cast<std::size_t>(bar)] = scroll;
    values_[static_cast<std::size_t>(bar)] = value;
    connect(scroll, &QScrollBar::valueChanged, this, [this, bar](int v) {
        if (mirroring_) return;
        form_.changeBar(bar, v);
        mirror();
    });
    return scroll;
}

QWidget* ShadowView::buildShadowFrame() {
    QWidget* holder = headedFrame(0, shadowBox_, QStringLiteral("ｼｬﾄﾞｳ"), QStringLiteral("chkShadow"),
                                  QStringLiteral("frmShadow"), &ShadowForm::clickShadow);
    QFrame* frame = frames_[0];

    auto* grid = new QGridLayout(frame);
    const std::array<const char*, 8> captions{"色", "形状", "X軸ｵﾌｾｯﾄ", "Y軸ｵﾌｾｯﾄ", "ｼｬﾄﾞｳｻｲｽﾞ", "傾斜角度", "透明度", "ｿﾌﾄｴｯｼﾞ"};
    // The caption index is also the number in the object name, and the layout and mirror() address
    // the labels by it. Reordering the captions therefore means changing those uses too.
    for (int k = 0; k < 8; ++k)
        shadowLabels_[static_cast<std::size_t>(k)] =
            label(QString::fromUtf8(captions[static_cast<std::size_t>(k)]), QStringLiteral("lblShadow(%1)").arg(k));
    auto* shapes = new QGridLayout;
    for (int i = 0; i < kShadowTypeCount; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("rbnShadowType(%1)").arg(i));
        b->setCheckable(true);
        // Pictures and tooltips count the shapes from 1, whereas the click handler passes the
        // index from 0: button 0 shows type 1 and reports 0.
        b->setIcon(shapeIcon(i + 1));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(ShadowTypeName(i + 1));
        // Six buttons to a row, so shape 7 stands in the second row, second column.
        shapes->addWidget(b, i / 6, i % 6);
        shapes_[static_cast<std::size_t>(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] {
            form_.clickShape(i);
            mirror();
        });
    }
    // The first two captions change places: caption 1 goes to row 0 beside the shapes, and caption
    // 0 to row 1 beside the colour.
    grid->addWidget(shadowLabels_[1], 0, 0);
    grid->addLayout(shapes, 0, 1, 1, 2);
    shadowColor_ = colorPanel(QStringLiteral("pnlShadowColor"), shadowColorButton_, QStringLiteral("btnShadowColor"));
    connect(shadowColorButton_, &QPushButton::clicked, this, [this] {
        form_.clickShadowColor();
        mirror();
    });
    grid->addWidget(shadowLabels_[0], 1, 0);
    grid->addWidget(shadowColor_, 1, 1);
    // One entry per bar: its number, its caption, and the names of the bar and its value label.
    // The caption index serves as grid row as well, so caption 5 stands in row 5, and the entries
    // start at 2 because rows 0 and 1 are taken.
    const std::array<std::tuple<int, int, const char*, const char*>, 6> rows{{
        {kBarOffsetX, 2, "HScrollOffset(0)", "lblOffset(0)"},
        {kBarOffsetY, 3, "HScrollOffset(1)", "lblOffset(1)"},
        {kBarShadowSize, 4, "HScrollShadowSize", "lblShadowSize"},
        {kBarEscapement, 5, "HScrollEscapement", "lblEscapement"},
        {kBarTransparency, 6, "HScrollTransparency", "lblTransparency"},
        {kBarShadowSoftEdge, 7, "HScrollSoftedge", "lblSoftedge"},
    }};
    for (const auto& [bar, caption, name, valueName] : rows) {
        grid->addWidget(shadowLabels_[static_cast<std::size_t>(caption)], caption, 0);
        grid->addWidget(addBar(bar, QString::fromLatin1(name), QString::fromLatin1(valueName)), caption, 1);
        // addBar() in the statement before has just created this label; the two statements cannot
        // be swapped.
        grid->addWidget(values_[static_cast<std::size_t>(bar)], caption, 2);
    }
    return holder;
}

QWidget* ShadowView::buildFadeOutFrame() {
    QWidget* holder = headedFrame(1, fadeOutBox_, QStringLiteral("ﾌｪｰﾄﾞｱｳﾄ"), QStringLiteral("chkFadeout"),
                                  QStringLiteral("frmFadeout"), &ShadowForm::clickFadeOut);
    QFrame* frame = frames_[1];

    auto* grid = new QGridLayout(frame);
    const std::array<const char*, 5> captions{"形状", "X軸ｵﾌｾｯﾄ", "Y軸ｵﾌｾｯﾄ", "色１", "色２"};
    for (int k = 0; k < 5; ++k)
        fadeLabels_[static_cast<std::size_t>(k)] =
            label(QString::fromUtf8(captions[static_cast<std::size_t>(k)]), QStringLiteral("lbl3D(%1)").arg(k));
    auto* directions = new QHBoxLayout;
    for (int i = 0; i < kFadeDirectionCount; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("rbn3D(%1)").arg(i));
        // Checkable buttons without a group do not release one another. mirror() presses the one
        // the form names and releases the others after each click.
        b->setCheckable(true);
        b->setIcon(directionIcon(i));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(FadeDirectionName(i));
        directions->addWidget(b);
        directions_[static_cast<std::size_t>(i)] = b;
        connect(b, &QToolButton::clicked, this, [this, i] {
            form_.clickDirection(i);
            mirror();
        });
    }
    grid->addWidget(fadeLabels_[0], 0, 0);
    grid->addLayout(directions, 0, 1, 1, 2);
    grid->addWidget(fadeLabels_[1], 1, 0);
    grid->addWidget(addBar(kBar3DOffsetX, QStringLiteral("HScroll3DOffset(0)"), QStringLiteral("lbl3DOffset(0)")), 1, 1);
    grid->addWidget(values_[kBar3DOffsetX], 1, 2);
    grid->addWidget(fadeLabels_[2], 2, 0);
    grid->addWidget(addBar(kBar3DOffsetY, QStringLiteral("HScroll3DOffset(1)"), QStringLiteral("lbl3DOffset(1)")), 2, 1);
    grid->addWidget(values_[kBar3DOffsetY], 2, 2);
    auto* options = new QHBoxLayout;
    const std::array<QString, 2> counts{QStringLiteral("１色"), QStringLiteral("２色")};
    // The two options end up with the frame as their common parent, and radio buttons that share a
    // parent exclude each other, so no button group is needed.
    for (int k = 0; k < 2; ++k) {
        auto* option = new QRadioButton(counts[static_cast<std::size_t>(k)]);
        option->setObjectName(QStringLiteral("opt3DColor(%1)").arg(k));
        options->addWidget(option);
        colorOptions_[static_cast<std::size_t>(k)] = option;
        connect(option, &QRadioButton::clicked, this, [this, k] {
            form_.clickColorOption(k);
            mirror();
        });
    }
    grid->addLayout(options, 3, 0, 1, 3);
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        colors3D_[i] = colorPanel(QStringLiteral("pnl3DColor(%1)").arg(k), color3DButtons_[i], QStringLiteral("btn3DColor(%1)").arg(k));
        // Labels 3 and 4 belong to the two colours: colour 0 gets label 3 in row 4, and colour 1
        // gets label 4 in row 5.
        grid->addWidget(fadeLabels_[3 + i], 4 + k, 0);
        grid->addWidget(colors3D_[i], 4 + k, 1);
        connect(color3DButtons_[i], &QPushButton::clicked, this, [this, k] {
            form_.click3DColor(k);
            mirror();
        });
    }
    return holder;
}

QWidget* ShadowView::buildSoftEdgeFrame() {
    QWidget* holder = headedFrame(2, softEdgeBox_, QStringLiteral("ｿﾌﾄｴｯｼﾞ"), QStringLiteral("chkSoftedge"),
                                  QStringLiteral("frmSoftedge"), &ShadowForm::clickSoftEdge);
    QFrame* frame = frames_[2];
    auto* grid = new QGridLayout(frame);
    softLabels_ = {label(QStringLiteral("ｻｲｽﾞ"), QStringLiteral("lblSoft(0)")), label(QStringLiteral("色"), QStringLiteral("lblSoft(1)"))};
    grid->addWidget(softLabels_[0], 0, 0);
    // addBar() must come before the next statement, which reads the value label it stores.
    grid->addWidget(addBar(kBar3DSoft, QStringLiteral("HScroll3dsoft"), QStringLiteral("lbl3Dsoft")), 0, 1);
    grid->addWidget(values_[kBar3DSoft], 0, 2);
    softEdgeColor_ = colorPanel(QStringLiteral("pnlSoftedgeColor"), softEdgeColorButton_, QStringLiteral("btnSoftedgeColor"));
    connect(softEdgeColorButton_, &QPushButton::clicked, this, [this] {
        form_.clickSoftEdgeColor();
        mirror();
    });
    grid->addWidget(softLabels_[1], 1, 0);
    grid->addWidget(softEdgeColor_, 1, 1);
    return holder;
}

// Call this before the dialog is shown. There is no separate activation step here, so one mirror()
// after loading is enough.
void ShadowView::load() {
    form_.load();
    mirror();
    placeOnOpening(s_, this, owner_, kShadowFormName, screen_.metrics());
}

void ShadowView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

// Writes the form's state into the widgets in two passes: first values and colours, then which
// controls are enabled. The click handlers need no protection because setChecked() does not emit
// clicked; the bars are covered by both setBar() and the flag.
void ShadowView::mirror() {
    const ShadowFormControls& c = form_.controls();
    mirroring_ = true;
    shadowBox_->setChecked(c.shadowChecked);
    fadeOutBox_->setChecked(c.fadeOutChecked);
    softEdgeBox_->setChecked(c.softEdgeChecked);
    // A click on the pressed button has already released it by itself. This loop presses it again
    // if the form still names it.
    for (int i = 0; i < kShadowTypeCount; ++i) shapes_[static_cast<std::size_t>(i)]->setChecked(i == c.shapePressed);
    for (int i = 0; i < kFadeDirectionCount; ++i) directions_[static_cast<std::size_t>(i)]->setChecked(i == c.directionPressed);
    SetPanelColor(shadowColor_, c.shadowColor);
    SetPanelColor(softEdgeColor_, c.softEdgeColor);
    for (std::size_t k = 0; k < 2; ++k) {
        SetPanelColor(colors3D_[k], c.colors3D[k]);
        // Unchecking the checked half of an exclusive pair has no effect on its own. Checking the
        // other half does the switch, so the result is right in either order.
        colorOptions_[k]->setChecked(static_cast<int>(k) == c.colorOption);
    }
    for (std::size_t b = 0; b < kShadowBarCount; ++b) {
        setBar(bars_[b], c.bars[b]);
        values_[b]->setText(c.labels[b]);
    }

    // The group rules: every control of a frame follows its switch, the escapement its shape, the
    // second colour the colour count.
    const auto enable = [](std::initializer_list<QWidget*> widgets, bool on) {
        for (QWidget* w : widgets) w->setEnabled(on);
    };
    for (QLabel* l : shadowLabels_) l->setEnabled(c.shadowGroupEnabled);
    for (QToolButton* b : shapes_) b->setEnabled(c.shadowGroupEnabled);
    // The escapement bar is left out on purpose, as it has a flag of its own below.
    enable({shadowColor_, shadowColorButton_, bars_[kBarOffsetX], bars_[kBarOffsetY], bars_[kBarShadowSize],
            bars_[kBarTransparency], bars_[kBarShadowSoftEdge], values_[kBarOffsetX], values_[kBarOffsetY],
            values_[kBarShadowSize], values_[kBarTransparency], values_[kBarShadowSoftEdge]},
           c.shadowGroupEnabled);
    enable({shadowLabels_[5], bars_[kBarEscapement], values_[kBarEscapement]}, c.escapementEnabled);
    // Stops before label 4, the second colour's caption, which follows its own flag.
    for (std::size_t k = 0; k < 4; ++k) fadeLabels_[k]->setEnabled(c.fadeOutGroupEnabled);
    for (QToolButton* b : directions_) b->setEnabled(c.fadeOutGroupEnabled);
    enable({bars_[kBar3DOffsetX], bars_[kBar3DOffsetY], values_[kBar3DOffsetX], values_[kBar3DOffsetY], colorOptions_[0],
            colorOptions_[1], colors3D_[0]},
           c.fadeOutGroupEnabled);
    fadeLabels_[4]->setEnabled(c.secondColorLabelEnabled);
    colors3D_[1]->setEnabled(c.secondColorPanelEnabled);
    // The panel holds its button: the button is enabled only when the panel is too.
    color3DButtons_[1]->setEnabled(c.secondColorButtonEnabled);
    enable({bars_[kBar3DSoft], values_[kBar3DSoft], softEdgeColor_, softEdgeColorButton_, softLabels_[0], softLabels_[1]},
           c.softEdgeGroupEnabled);
    // A disabled frame disables everything inside it whatever was set above. Once it is enabled
    // again, the children that were not disabled themselves come back, so the finer rules survive.
    // The switches lie outside the frames and need the separate call.
    for (QWidget* w : frames_) w->setEnabled(c.effectsEnabled);
    enable({shadowBox_, fadeOutBox_, softEdgeBox_}, c.effectsEnabled);
    // A tab number outside the existing pages leaves the current page in front. With the single
    // page added in the constructor, just the number 1 passes.
    if (c.tab >= 1 && c.tab <= tabs_->count()) tabs_->setCurrentIndex(c.tab - 1);
    mirroring_ = false;
}

// Openers --------------------------------------------------------------------------------------------

void registerEffectDialogs(DialogRegistry& registry, const DialogOpenerParts& parts) {
    const Ports& p = parts.ports;
    // If one of these parts is absent, neither dialog is registered, even though the shadow dialog
    // does not use the engine. The openers below rely on this test and dereference the pointers
    // without repeating it.
    if (!parts.state || !parts.engine || !parts.panels || !p.colorDialog || !p.help || !p.screen) return;
    // The parts are captured by value because the opener runs after this function has returned.
    // That copies the pointers and not the objects behind them, which must still exist when the
    // dialog is opened.
    registry.registerOpener(kFillStyleFormName, [parts] {
        const Ports& ports = parts.ports;
        FillStyleView dialog(*parts.state, *parts.panels, *parts.engine, *ports.screen, *ports.colorDialog, *ports.help,
                             parts.owner);
        // load() goes before exec(), since showing the window triggers the form's activation. The
        // dialog lives on the stack, so its form, images and contexts are released when it closes,
        // and the next opening starts afresh from the designer state.
        dialog.load();
        dialog.exec();
    });
    registry.registerOpener(kShadowFormName, [parts] {
        const Ports& ports = parts.ports;
        // Built anew for each opening as well, with the same order of load() and exec().
        ShadowView dialog(*parts.state, *parts.panels, *ports.colorDialog, *ports.help, *ports.screen, parts.owner);
        dialog.load();
        dialog.exec();
    });
}

}  // namespace rpt::designer::ui
