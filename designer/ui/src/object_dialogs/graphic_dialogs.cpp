/*
 * Builds the Qt windows for line attributes and for choosing a colour, and registers the functions
 * that open them. In the line window a user's action goes to form_, and mirror() then writes the
 * form's controls back into the widgets, so the form holds the state and the widgets only show it.
 * The colour window hands clicks on its panels to chooser_ and keeps each shown colour in the
 * panel's palette. A line window lives for one opening and needs load() before it is shown, while
 * the colour window is kept in chooser_ and reused until its close box deletes it.
 */
#include "designer/ui/object_dialogs/graphic_dialogs.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "designer/core/common/ports.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/panels/property_panel.h"

namespace rpt::designer::ui {

namespace {

// Red sits in the lowest byte and blue in the third, so 0x0000FF is pure red and 0xFF0000 pure
// blue. The top byte is ignored.
QColor toQColor(std::uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The fraction is cut off, not rounded: 100 twips at 15 per pixel give 6. std::max keeps a zero
// metric from dividing by zero.
int pixelsX(double twips, const ScreenMetrics& m) { return static_cast<int>(twips / std::max(1, m.twipsPerPixelX)); }
int pixelsY(double twips, const ScreenMetrics& m) { return static_cast<int>(twips / std::max(1, m.twipsPerPixelY)); }

// The pictures of the cap and join options: a thick grey stroke with a thin black centre line, so
// the end or the corner shows how far the pen reaches.
QIcon capIcon(Qt::PenCapStyle cap) {
    QPixmap pm(48, 24);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 12, Qt::SolidLine, cap));
    p.drawLine(6, 12, 34, 12);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(6, 12, 34, 12);
    // Marks the true end of the line at x = 34. The 12 pixel pen reaches 6 pixels further, to x =
    // 40, with a round or square cap and stops at the mark with a flat one.
    p.drawLine(34, 4, 34, 20);
    return QIcon(pm);
}

QIcon joinIcon(Qt::PenJoinStyle join) {
    QPixmap pm(48, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygon corner({QPoint(8, 26), QPoint(24, 8), QPoint(40, 26)});
    // The flat cap keeps the two outer ends alike in each picture, so the corner is the only part
    // that differs.
    p.setPen(QPen(Qt::gray, 10, Qt::SolidLine, Qt::FlatCap, join));
    p.drawPolyline(corner);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(corner);
    return QIcon(pm);
}

// Checks the button of `id` in an exclusive group, or none for an id the group does not hold.
void checkOnly(QButtonGroup* group, int id) {
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted to make the state with no button checked possible. setChecked() does not emit
    // idClicked, so the click handlers stay silent here.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// The button starts without a parent. It gets one from the layout, either at once or, as for the
// columns of the rounding tab, when that layout is later added to one that sits on a widget.
QRadioButton* addOption(QButtonGroup* group, QLayout* layout, const QString& caption, int id, const QString& name) {
    auto* b = new QRadioButton(caption);
    b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(id));
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

// The bar is returned before a handler is connected, so setting its range and first value reports
// nothing to the form.
QScrollBar* makeBar(int min, int max, int largeChange, const QString& name) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(min, max);
    bar->setPageStep(largeChange);
    bar->setValue(min);
    return bar;
}

QLabel* makeValuePanel(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(70);
    return label;
}

}  // namespace

void SetPanelColor(QWidget* panel, std::uint32_t rgb) {
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, toQColor(rgb));
    // A frame with a plain shadow draws its outline in WindowText, so the corner boxes take the
    // colour on their border as well as inside.
    pal.setColor(QPalette::WindowText, toQColor(rgb));
    panel->setPalette(pal);
    // Without this a child widget would not paint its own Window colour and the parent would show
    // through.
    panel->setAutoFillBackground(true);
}

// The inverse of SetPanelColor for the low three bytes: red 0, green 0x80 and blue 0xFF come back
// as 0xFF8000. The top byte of the result is zero.
std::uint32_t PanelColor(const QWidget* panel) {
    const QColor c = panel->palette().color(QPalette::Window);
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// The sample and the caption are looked up separately and either may be null, so a row that has
// just one of them still gets that part updated.
void PanelColorRows::setColorRow(int item, std::uint32_t color, const QString& text) {
    if (QWidget* sample = panel_.rowValue(RowKind::Pup, item)) {
        QPalette pal = sample->palette();
        pal.setColor(QPalette::WindowText, toQColor(color));
        sample->setPalette(pal);
    }
    if (QLabel* caption = panel_.colourText(item)) caption->setText(text);
}

// lwform --------------------------------------------------------------------------------------------

LineFormView::LineFormView(DesignerState& state, SidePanelServices& panels, HelpPort& help, const ScreenPort& screen,
                           QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), form_(state, panels, help), screen_(screen), mainWindow_(mainWindow) {
    setObjectName(kLineFormName);
    setWindowTitle(QString());
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    // The order of the addTab calls is fixed by the form's tab numbers: mirror() and the tab
    // handler both take number n as index n - 1. Dropping or moving a page, even an empty one,
    // would shift the others.
    tabs_->addTab(buildKindTab(), QStringLiteral("線種/線幅"));
    tabs_->addTab(buildEndsTab(), QStringLiteral("線の端と接合部"));
    // The arrowhead and 3-D panel tabs are never offered: they stay empty and hidden.
    tabs_->addTab(new QWidget, QStringLiteral("矢印"));
    tabs_->addTab(buildRoundTab(), QStringLiteral("角丸め"));
    tabs_->addTab(new QWidget, QStringLiteral("3Dﾊﾟﾈﾙ"));
    // Connected after the pages are added, because adding the first page already emits
    // currentChanged. If the form turns the tab down, mirror() puts the widget back on the form's
    // selectedTab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!mirroring_ && !form_.selectTab(index + 1)) mirror();
    });

    const auto commands = PropertyDialogButtons(
        this,
        [this] {
            form_.ok();
            return true;
        },
        [this] { form_.update(); }, [this] { form_.help(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : commands) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    const ScreenMetrics m = screen_.metrics();
    // The twips size is a lower limit. At 15 twips per pixel it is 338 by 238, and a layout hint
    // of 360 by 200 would make the window 360 by 238. The layout must be filled before this, or
    // sizeHint() would miss its contents.
    const QSize twipsSize(pixelsX(5070, m), pixelsY(3570, m));
    setFixedSize(twipsSize.expandedTo(sizeHint()));
}

QWidget* LineFormView::buildKindTab() {
    auto* page = new QWidget;
    auto* kindFrame = new QGroupBox(QStringLiteral(" 線種"));
    kindFrame->setObjectName(QStringLiteral("SSFrame1"));
    auto* kindLayout = new QVBoxLayout(kindFrame);
    kinds_ = new QButtonGroup(this);
    // The list is in display order, and the number beside each caption is the id that goes to the
    // form. Reordering the rows is harmless, but changing an id changes the line kind chosen.
    const std::array<std::pair<int, const char*>, 6> kinds{{{5, "なし"}, {1, "破線"}, {2, "点線"}, {3, "一点鎖線"},
                                                            {4, "二点鎖線"}, {0, "実線"}}};
    for (const auto& [id, caption] : kinds)
        addOption(kinds_, kindLayout, QString::fromUtf8(caption), id, QStringLiteral("OptionLineWidth"));
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickLineKind(id);
        mirror();
    });

    auto* widthFrame = new QGroupBox(QStringLiteral(" 線幅"));
    widthFrame->setObjectName(QStringLiteral("SSFrame3"));
    auto* widthLayout = new QGridLayout(widthFrame);
    units_ = new QButtonGroup(this);
    const std::array<QString, 2> unitCaptions{QStringLiteral("ﾄﾞｯﾄ単位で指定"), QStringLiteral("1/100ミリ単位で指定")};
    // u is the button id and also the index of the bar and the label, so all three must keep the
    // same order. Unit 0 takes grid rows 0 and 1, and unit 1 takes rows 2 and 3.
    for (int u = 0; u < 2; ++u) {
        auto* option = new QRadioButton(unitCaptions[static_cast<std::size_t>(u)]);
        option->setObjectName(QStringLiteral("OptionLineWidth2(%1)").arg(u));
        units_->addButton(option, u);
        // A reference, so the assignment below fills the member array that mirror() reads.
        auto& bar = widthBars_[static_cast<std::size_t>(u)];
        bar = makeBar(kWidthBarMin[static_cast<std::size_t>(u)], kWidthBarMax[static_cast<std::size_t>(u)], 5,
                      QStringLiteral("HScrollLwidth(%1)").arg(u));
        widthLabels_[static_cast<std::size_t>(u)] = makeValuePanel(QStringLiteral("LabelLwidth(%1)").arg(u));
        widthLayout->addWidget(option, u * 2, 0, 1, 2);
        widthLayout->addWidget(bar, u * 2 + 1, 0);
        widthLayout->addWidget(widthLabels_[static_cast<std::size_t>(u)], u * 2 + 1, 1);
        // Unlike idClicked, valueChanged also fires when code moves the bar, hence the test of
        // mirroring_. The unit is captured by value because the loop variable is gone when the
        // handler runs.
        connect(bar, &QScrollBar::valueChanged, this, [this, u](int value) {
            if (mirroring_) return;
            form_.changeWidthBar(u, value);
            mirror();
        });
    }
    connect(units_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickWidthUnit(id);
        mirror();
    });

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(kindFrame);
    layout->addWidget(widthFrame, 1);
    return page;
}

QWidget* LineFormView::buildEndsTab() {
    auto* page = new QWidget;
    auto* capBox = new QGroupBox(QStringLiteral("線の端"));
    capBox->setObjectName(QStringLiteral("fraLineCap"));
    // Kept so that mirror() can disable the frame, which disables the options inside it too.
    capFrame_ = capBox;
    auto* capLayout = new QVBoxLayout(capBox);
    caps_ = new QButtonGroup(this);
    // The position is the option id passed to clickCap: 0 round, 1 square, 2 flat.
    const std::array<Qt::PenCapStyle, 3> caps{Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    for (int i = 0; i < 3; ++i)
        addOption(caps_, capLayout, QString(), i, QStringLiteral("optLineCap"))->setIcon(capIcon(caps[static_cast<std::size_t>(i)]));

    auto* joinBox = new QGroupBox(QStringLiteral("線の接合部"));
    joinBox->setObjectName(QStringLiteral("fraLineJoin"));
    joinFrame_ = joinBox;
    auto* joinLayout = new QVBoxLayout(joinBox);
    joins_ = new QButtonGroup(this);
    // The position is the option id passed to clickJoin: 0 round, 1 mitre, 2 bevel.
    const std::array<Qt::PenJoinStyle, 3> joins{Qt::RoundJoin, Qt::MiterJoin, Qt::BevelJoin};
    for (int i = 0; i < 3; ++i)
        addOption(joins_, joinLayout, QString(), i, QStringLiteral("optLineJoin"))->setIcon(joinIcon(joins[static_cast<std::size_t>(i)]));
    // 48 by 32 is the size of the join pictures, the taller of the two kinds. A smaller icon size
    // would make Qt shrink them.
    for (QButtonGroup* g : {caps_, joins_})
        for (QAbstractButton* b : g->buttons()) b->setIconSize(QSize(48, 32));

    connect(caps_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickCap(id);
        mirror();
    });
    connect(joins_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickJoin(id);
        mirror();
    });
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(capBox);
    layout->addWidget(joinBox);
    return page;
}

QWidget* LineFormView::buildRoundTab() {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("角丸め半径指定"));
    frame->setObjectName(QStringLiteral("fraRound"));
    auto* fixedColumn = new QVBoxLayout;
    auto* barColumn = new QVBoxLayout;
    roundOptions_ = new QButtonGroup(this);
    const std::array<const char*, 6> choices{"角丸めなし", "1ミリ", "2ミリ", "3ミリ", "4ミリ", "5ミリ"};
    // For these six options the id equals the radius in millimetres, with 0 for no rounding.
    for (int i = 0; i < 6; ++i)
        addOption(roundOptions_, fixedColumn, QString::fromUtf8(choices[static_cast<std::size_t>(i)]), i,
                  QStringLiteral("OptionRoundSize"));
    // This option stands in the other column but belongs to the same group, so choosing it clears
    // the fixed radii and the reverse.
    addOption(roundOptions_, barColumn, QStringLiteral("ミリ単位で指定"), kRoundByBar, QStringLiteral("OptionRoundSize"));
    roundBar_ = makeBar(0, kRoundBarMax, 10, QStringLiteral("HScrollRound"));
    roundLabel_ = makeValuePanel(QStringLiteral("LabelRound"));
    barColumn->addWidget(roundBar_);
    barColumn->addWidget(roundLabel_);
    connect(roundOptions_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.clickRoundOption(id);
        mirror();
    });
    connect(roundBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (mirroring_) return;
        form_.changeRoundBar(value);
        mirror();
    });

    // The corner selector: a small button with a box at each of its corners.
    auto* caption = new QLabel(QStringLiteral("角丸めの位置"));
    caption->setObjectName(QStringLiteral("Label2(4)"));
    barColumn->addWidget(caption);
    auto* selector = new QGridLayout;
    roundButton_ = new QPushButton;
    roundButton_->setObjectName(QStringLiteral("RoundButton"));
    roundButton_->setFixedSize(28, 28);
    roundButton_->installEventFilter(this);
    // Row and column of each corner box: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    // The same index is used for clickCorner and cornerRounded, and the button fills the middle
    // cell.
    const std::array<std::pair<int, int>, 4> cells{{{0, 0}, {0, 2}, {2, 0}, {2, 2}}};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("RoundCheckPic(%1)").arg(i));
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->setFixedSize(12, 12);
        // A QFrame has no click signal, so presses on the boxes are picked up in eventFilter().
        box->installEventFilter(this);
        corners_[static_cast<std::size_t>(i)] = box;
        selector->addWidget(box, cells[static_cast<std::size_t>(i)].first, cells[static_cast<std::size_t>(i)].second);
    }
    selector->addWidget(roundButton_, 1, 1);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addLayout(selector);
    selectorRow->addStretch();
    barColumn->addLayout(selectorRow);
    barColumn->addStretch();

    auto* columns = new QHBoxLayout(frame);
    columns->addLayout(fixedColumn);
    columns->addLayout(barColumn, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    return page;
}

// Fills the form first and then the widgets from it. The window is placed here, before it is
// shown, using the fixed size set by the constructor; showEvent() then applies keepWindowOnScreen
// to that position.
void LineFormView::load() {
    form_.load();
    mirror();
    if (TakeFirstCentring(s_, kLineFormName) && mainWindow_) {
        const ScreenMetrics m = screen_.metrics();
        moveWindowTwips(this, CenterFormOnOwner(windowRectTwips(mainWindow_, m), windowRectTwips(this, m), m), m);
    }
}

void LineFormView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

// Brings every widget in line with the form. Handlers call it after passing an action on, so a
// value the form corrected or refused replaces what the user had just set.
void LineFormView::mirror() {
    const LineFormControls& c = form_.controls();
    // Setting the current tab below emits currentChanged, and without the flag the handler would
    // send that back to the form as a user's choice.
    mirroring_ = true;
    checkOnly(kinds_, c.lineKind);
    checkOnly(units_, c.widthUnit);
    for (std::size_t u = 0; u < 2; ++u) {
        // The bar clamps a value outside its range. With its signals blocked, the clamped number
        // is not reported to the form as a change.
        const QSignalBlocker block(widthBars_[u]);
        widthBars_[u]->setValue(c.widthBar[u]);
        widthBars_[u]->setEnabled(c.widthBarEnabled[u]);
        widthLabels_[u]->setEnabled(c.widthBarEnabled[u]);
        widthLabels_[u]->setText(c.widthLabel[u]);
    }
    capFrame_->setEnabled(c.capFrameEnabled);
    checkOnly(caps_, c.cap);
    joinFrame_->setEnabled(c.joinFrameEnabled);
    checkOnly(joins_, c.join);
    checkOnly(roundOptions_, c.roundOption);
    {
        const QSignalBlocker block(roundBar_);
        roundBar_->setValue(c.roundBar);
        roundBar_->setEnabled(c.roundBarEnabled);
    }
    roundLabel_->setText(c.roundLabel);
    for (std::size_t i = 0; i < 4; ++i) SetPanelColor(corners_[i], c.cornerRounded[i] ? kCornerRounded : kCornerSquare);
    // The form counts tabs from 1 and the widget from 0. tabOn is indexed by the form's number,
    // without the shift.
    for (int tab = kLineTabKind; tab <= kLineTabPanel; ++tab) tabs_->setTabVisible(tab - 1, c.tabOn[static_cast<std::size_t>(tab)]);
    // Must follow the loop, since Qt moves to another tab when the current one is hidden.
    tabs_->setCurrentIndex(c.selectedTab - 1);
    mirroring_ = false;
}

bool LineFormView::eventFilter(QObject* watched, QEvent* event) {
    // The release is not consumed: it goes on to the base class, so the button still receives it
    // and springs back up.
    if (watched == roundButton_ && event->type() == QEvent::MouseButtonRelease && roundButton_->isEnabled()) {
        form_.releaseRoundButton();
        mirror();
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i) {
            if (watched != corners_[static_cast<std::size_t>(i)]) continue;
            form_.clickCorner(i);
            mirror();
            // Consumes the press, as the form has already dealt with it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// frmColor ------------------------------------------------------------------------------------------

ColorChooserView::ColorChooserView(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows,
                                   ColorDialogPort& colorDialog, const ScreenPort& screen, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      chooser_(state, panels, rows, colorDialog), screen_(screen) {
    setObjectName(kColorChooserName);
    setWindowTitle(QString());
    const ScreenMetrics m = screen_.metrics();
    setFixedSize(pixelsX(kColorChooserWidth, m), pixelsY(kColorChooserHeight, m));
    // Only the back colour: the hint and the separating line keep the dark text colour.
    QPalette back = palette();
    back.setColor(QPalette::Window, toQColor(kColorChooserBack));
    setPalette(back);
    setAutoFillBackground(true);
    for (int k = 0; k < kSwatchCount; ++k) {
        // Swatches run row by row; with 8 columns, number 10 would be the third panel of the
        // second row. Each offset is worked out in twips and then converted, so cut-off fractions
        // do not add up: a pitch of 250 at 15 twips per pixel gives 16, 33 and 50, not 16, 32 and
        // 48.
        QFrame* panel = makePanel(kSwatchMargin + kSwatchPitch * (k % kSwatchColumns), kSwatchMargin + kSwatchPitch * (k / kSwatchColumns));
        panel->setObjectName(QStringLiteral("btnColor(%1)").arg(k));
        swatches_[static_cast<std::size_t>(k)] = panel;
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    // width() is already final here because setFixedSize() ran above.
    line->setGeometry(0, pixelsY(kSeparatorY, m), width(), 1);
    for (int i = 0; i < kUserColorCount; ++i) {
        QFrame* panel = makePanel(kSwatchMargin + kSwatchPitch * i, kUserColorTop);
        panel->setObjectName(QStringLiteral("btnVarColor(%1)").arg(i));
        userPanels_[static_cast<std::size_t>(i)] = panel;
    }
    auto* hint = new QLabel(QStringLiteral("ﾏｳｽ右ﾎﾞﾀﾝで色作成"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->move(pixelsX(kSwatchMargin, m), pixelsY(kUserColorTop + kSwatchSize + 60, m));
    // Comes last because it paints the panels, which must all exist by now.
    loadColors();
}

QFrame* ColorChooserView::makePanel(double leftTwips, double topTwips) {
    const ScreenMetrics m = screen_.metrics();
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(pixelsX(leftTwips, m), pixelsY(topTwips, m), pixelsX(kSwatchSize, m), pixelsY(kSwatchSize, m));
    // The frames emit no click signals, so eventFilter() builds clicks from the press and release
    // events.
    panel->installEventFilter(this);
    return panel;
}

void ColorChooserView::loadColors() {
    for (int k = 0; k < kSwatchCount; ++k) SetPanelColor(swatch(k), chooser_.swatchColor(k));
    for (int i = 0; i < kUserColorCount; ++i) SetPanelColor(userPanel(i), chooser_.userColor(i));
}

void ColorChooserView::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // The close box unloads the window; a pick only hides it.
    if (event->isAccepted()) deleteLater();
}

void ColorChooserView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    keepWindowOnScreen(this, screen_.metrics());
}

bool ColorChooserView::eventFilter(QObject* watched, QEvent* event) {
    auto* panel = qobject_cast<QFrame*>(watched);
    const auto swatchAt = std::find(swatches_.begin(), swatches_.end(), panel);
    const auto userAt = std::find(userPanels_.begin(), userPanels_.end(), panel);
    const bool isSwatch = swatchAt != swatches_.end(), isUser = userAt != userPanels_.end();
    // The cast gives null for anything but a frame, and the null test keeps such an object from
    // being taken for a panel whatever the searches returned.
    if (!panel || (!isSwatch && !isUser)) return QDialog::eventFilter(watched, event);
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);

    // The cast is valid only because the type test above let just presses and releases through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        panel->setFrameShadow(QFrame::Sunken);
        if (isUser && mouse->button() == Qt::RightButton) {
            const int i = static_cast<int>(userAt - userPanels_.begin());
            // An empty result leaves the panel's colour as it was.
            if (const auto chosen = chooser_.defineUserColor(i)) SetPanelColor(panel, *chosen);
            // The frame is raised at once rather than left sunken until the release arrives.
            panel->setFrameShadow(QFrame::Raised);
        }
        return true;
    }
    panel->setFrameShadow(QFrame::Raised);
    // A click: the left button released over the panel it was pressed on.
    if (mouse->button() != Qt::LeftButton || !panel->rect().contains(mouse->position().toPoint())) return true;
    const bool applied = isSwatch ? chooser_.clickSwatch(static_cast<int>(swatchAt - swatches_.begin()))
                                  : chooser_.clickUserColor(static_cast<int>(userAt - userPanels_.begin()));
    // Hiding a dialog also ends its exec(), so control returns to the opener while the window
    // stays alive for the next use. If the colour was not applied, the window remains open.
    if (applied) hide();
    return true;
}

// Openers -------------------------------------------------------------------------------------------

GraphicDialogs::GraphicDialogs(DesignerState& state, SidePanelServices& panels, PropertyColorRows& rows,
                               ColorDialogPort& colorDialog, HelpPort& help, const ScreenPort& screen, QWidget* mainWindow)
    : s_(state), panels_(panels), rows_(rows), colorDialog_(colorDialog), help_(help), screen_(screen),
      mainWindow_(mainWindow) {}

// The openers capture this object, so it must outlive any use the registry makes of them.
void GraphicDialogs::registerIn(DialogRegistry& registry) {
    registry.registerOpener(kLineFormName, [this] { showLineForm(); });
    registry.registerOpener(kColorChooserName, [this] { showColorChooser(); });
}

void GraphicDialogs::showLineForm() {
    LineFormView dialog(s_, panels_, help_, screen_, mainWindow_);
    // Must come before exec(), since the constructor builds the widgets but does not fill them
    // from the form.
    dialog.load();
    dialog.exec();
}

// With load false this only looks the window up and may return null; with load true it creates a
// missing one. The main window is the parent and so deletes a chooser that is still there when it
// goes.
ColorChooserView* GraphicDialogs::colorChooser(bool load) {
    if (!chooser_ && load) {
        chooser_ = new ColorChooserView(s_, panels_, rows_, colorDialog_, screen_, mainWindow_);
    }
    return chooser_.data();
}

void GraphicDialogs::showColorChooser() {
    ColorChooserView* chooser = colorChooser(true);
    // Blocks until a pick hides the window or the close box ends it. A reused window shows the
    // colours its panels already have, as loadColors() is not run again here.
    chooser->exec();
}

void GraphicDialogs::choosePaletteColor(int k) {
    const std::optional<std::uint32_t> chosen = ChoosePaletteColor(s_, colorDialog_, k);
    // Recolours the swatch of a window that already exists, since only its constructor reads the
    // colours here. When none exists there is nothing to repaint, and when no colour was chosen
    // the swatch keeps its old one.
    if (chosen && chooser_) SetPanelColor(chooser_->swatch(k), *chosen);
}

}  // namespace rpt::designer::ui
