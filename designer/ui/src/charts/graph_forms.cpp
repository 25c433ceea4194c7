/*
 * Shows the chart properties dialog and its data grid as windows over a GraphForm, which keeps the
 * values in a set of controls. Plain values are written straight into those controls or passed to
 * a form method, while choices that need the widgets refreshed go through act(), which runs the
 * form method and then mirror() to copy the controls back. Signals raised by that copying must not
 * return as user input, so they are blocked or skipped through mirroring_. The data dialog edits
 * its own table and stores it only on request. The registration at the end builds a new dialog for
 * each opening.
 */
#include "designer/ui/charts/graph_forms.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "designer/core/common/placement.h"
#include "designer/core/common/ports.h"
#include "designer/core/object_dialogs/line_form.h"
#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/shell/dialog_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/shell/dialog_openers.h"

namespace rpt::designer::ui {
namespace {

// The order of the names matters: the form stores the chosen index, not the text. Each name must
// end in a null character, as fromUtf16() is given no length.
template <typename Names>
QComboBox* list(const QString& name, const Names& names) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const auto& n : names) box->addItem(QString::fromUtf16(n));
    return box;
}

QComboBox* colorList(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const GraphColor& c : kGraphColors) box->addItem(QString::fromUtf16(c.caption));
    return box;
}

QComboBox* sizeList(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    // The list shows points but its index is what gets stored, so the entries must follow
    // graphFontPoints() from 0 without gaps.
    for (std::int32_t n = 0; n < kGraphFontSizeCount; ++n) box->addItem(QString::number(graphFontPoints(n)));
    return box;
}

QScrollBar* countBar(const QString& name, int low, int high) {
    auto* bar = new QScrollBar(Qt::Horizontal);
    bar->setObjectName(name);
    bar->setRange(low, high);
    bar->setPageStep(kGraphCountLargeStep);
    return bar;
}

QLabel* label(const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

QLineEdit* textBox(const QString& name, int maxLength) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

void setIndex(QComboBox* box, int index) {
    // Stops currentIndexChanged from reporting this index as a choice of the user. Several of the
    // list handlers have no mirroring_ test and rely on this blocking.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

void setValue(QScrollBar* bar, int value, int maximum) {
    const QSignalBlocker block(bar);
    // The maximum goes first because the bar clamps its value to the range. Going from a range of
    // 1 to 1 to value 3 of 5, the other order would leave the bar at 1.
    bar->setMaximum(maximum);
    bar->setValue(value);
}

void setText(QLineEdit* box, const QString& text) {
    // Setting the same text again would move the cursor to the end, which would disturb the user
    // in the middle of a word whenever mirror() runs.
    if (box->text() == text) return;
    const QSignalBlocker block(box);
    box->setText(text);
}

// "グリッド"-style grid of captioned controls: caption in column 0, control in column 1.
void addRow(QGridLayout* grid, const QString& caption, QWidget* control, QWidget* extra = nullptr) {
    // Each call appends below the rows already there, so the order of the calls is the order on
    // the page. The optional extra widget, such as the number beside a bar, takes column 2.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(control, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
}

}  // namespace

// graphForm ----------------------------------------------------------------------------------------

GraphFormView::GraphFormView(DesignerState& state, GraphFormServices services, const ScreenPort* screen, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), engine_(services.engine), form_(state, withSamplePainting(std::move(services))), screen_(screen),
      owner_(owner) {
    setObjectName(kGraphFormName);
    setWindowTitle(QStringLiteral("ｸﾞﾗﾌ"));
    auto* tabs = new QTabWidget;
    tabs->addTab(buildWholeTab(), QStringLiteral("全体"));
    tabs->addTab(buildValueAxisTab(), QStringLiteral("数値軸"));
    tabs->addTab(buildItemTab(), QStringLiteral("項目/散布図"));
    tabs->addTab(buildSeriesTab(), QStringLiteral("X軸/系列"));

    const auto commands = PropertyDialogButtons(
        this,
        [this] {
            form_.ok();
            return true;
        },
        [this] { form_.apply(); }, [this] { form_.help(); });
    // Escape and the title bar's close box both end in rejected(), so leaving by either of them
    // also cancels in the form.
    connect(this, &QDialog::rejected, this, [this] { form_.cancel(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : commands) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

GraphFormView::~GraphFormView() = default;

GraphFormServices GraphFormView::withSamplePainting(GraphFormServices services) {
    // Replaces whatever painter the caller supplied. The callback holds this view's address, so
    // the services must not be used after the view is gone.
    services.drawSample = [this](int target) { drawSample(target); };
    return services;
}

void GraphFormView::drawSample(int target) {
    // Target 0 is the wall and 1 the floor. Without a screen there are no metrics for the bitmap,
    // so the sample stays as it is.
    if ((target != 0 && target != 1) || !screen_) return;
    const auto t = static_cast<std::size_t>(target);
    const std::int32_t dc = samples_[t].clear(screen_->metrics(), kGraphFillSampleWidth, kGraphFillSampleHeight);
    // Without an engine the cleared bitmap is still shown, as an empty sample.
    if (engine_) DrawGraphFillSample(*engine_, *screen_, dc, target == 0 ? s_.g_lngGraphWallFill : s_.g_lngGraphFloorFill);
    samples_[t].show(sampleBoxes_[t]);
}

QWidget* GraphFormView::buildWholeTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    kinds_ = new QButtonGroup(this);
    auto* variable = new QRadioButton(QStringLiteral("可変(ﾌｨｰﾙﾄﾞ)"));
    auto* fixed = new QRadioButton(QStringLiteral("固定"));
    variable->setObjectName(QStringLiteral("OptionShubetu0"));
    fixed->setObjectName(QStringLiteral("OptionShubetu1"));
    kinds_->addButton(variable, 0);
    kinds_->addButton(fixed, 1);
    // idClicked comes only from a click, not from setChecked(), so mirror() can check a button
    // without starting the action again.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { act([this, id] { form_.clickShubetu(id); }); });
    lblQuery_ = label(QStringLiteral("lblQuery"), QStringLiteral("ｸｴﾘｰ"));
    txtQuery_ = new QPlainTextEdit;
    txtQuery_->setObjectName(QStringLiteral("txtQuery"));
    connect(txtQuery_, &QPlainTextEdit::textChanged, this, [this] {
        // mirror() fills this box without blocking its signals, so the flag is what keeps the
        // copied text from being written back.
        if (mirroring_) return;
        QString text = txtQuery_->toPlainText();
        if (text.size() > kGraphQueryLength) {
            text.truncate(kGraphQueryLength);
            // Putting the shortened text back would raise textChanged again; with signals blocked
            // this handler runs once and goes on to store the text.
            const QSignalBlocker block(txtQuery_);
            txtQuery_->setPlainText(text);
        }
        form_.editableControls().txtQuery = text;
    });
    commandData_ = new QPushButton(QStringLiteral("ｸﾞﾗﾌﾃﾞｰﾀ"));
    commandData_->setObjectName(QStringLiteral("CommandData"));
    connect(commandData_, &QPushButton::clicked, this, [this] { showData(); });
    grid->addWidget(variable, 0, 0);
    grid->addWidget(lblQuery_, 1, 0);
    grid->addWidget(txtQuery_, 1, 1, 1, 2);
    grid->addWidget(fixed, 2, 0);
    grid->addWidget(commandData_, 2, 1);

    auto* typeFrame = new QGroupBox(QStringLiteral("ｸﾞﾗﾌの種類"));
    auto* typeGrid = new QGridLayout(typeFrame);
    types_ = new QButtonGroup(this);
    const char16_t* captions[] = {u"横棒", u"縦棒", u"円", u"ﾚｰﾀﾞｰ", u"面", u"散布図", u"折れ線", u"横棒(3D)", u"縦棒(3D)", u"円(3D)"};
    for (int type = kGraphFirstType; type <= kGraphLastType; ++type) {
        // Types count from 1 and the captions from 0, so type 3 takes captions[2]. The captions
        // must stay in the order of the type numbers.
        auto* option = new QRadioButton(QString::fromUtf16(captions[type - 1]));
        option->setObjectName(QStringLiteral("OptionGraphType%1").arg(type));
        types_->addButton(option, type);
        // Fills columns of four from the top: type 4 is at row 3, column 0, and type 5 starts the
        // next column at row 0.
        typeGrid->addWidget(option, (type - 1) % 4, (type - 1) / 4);
        // The 3-D types are kept for stored charts but not offered.
        if (type > kGraphTypesOffered) {
            // A hidden button stays in the group under its type number, so mirror() can still
            // check it when the chart has such a type.
            option->setVisible(false);
            option->setEnabled(false);
        }
    }
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) { act([this, id] { form_.clickGraphType(id); }); });
    grid->addWidget(typeFrame, 3, 0, 1, 3);
    legend_ = new QCheckBox(QStringLiteral("凡例を表示する"));
    legend_->setObjectName(QStringLiteral("chkHanrei"));
    connect(legend_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires on setChecked(), unlike a button group's idClicked, so the flag must
        // be tested here.
        if (!mirroring_) form_.editableControls().chkHanrei = on;
    });
    grid->addWidget(legend_, 4, 0, 1, 3);
    for (int target = 0; target < 2; ++target) {
        auto* caption = label(QStringLiteral("lblColor%1").arg(target), target == 0 ? QStringLiteral("壁面の色")
                                                                                  : QStringLiteral("底面の色"));
        auto* sample = label(QStringLiteral("pictColor%1").arg(target));
        sample->setFrameShape(QFrame::Box);
        sample->setMinimumSize(60, 20);
        sampleBoxes_[static_cast<std::size_t>(target)] = sample;
        auto* button = new QPushButton(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("btn3DColor%1").arg(target));
        connect(button, &QPushButton::clicked, this, [this, target] { act([this, target] { form_.click3DColor(target); }); });
        grid->addWidget(caption, 5 + target, 0);
        grid->addWidget(sample, 5 + target, 1);
        grid->addWidget(button, 5 + target, 2);
        // Each target fills three neighbouring slots: the wall has 0 to 2, the floor 3 to 5.
        // mirror() enables and disables all six together.
        colors3D_[static_cast<std::size_t>(3 * target)] = caption;
        colors3D_[static_cast<std::size_t>(3 * target + 1)] = sample;
        colors3D_[static_cast<std::size_t>(3 * target + 2)] = button;
        // Only the hidden 3-D bar types use them.
        for (int k = 0; k < 3; ++k) colors3D_[static_cast<std::size_t>(3 * target + k)]->setVisible(false);
    }
    return page;
}

// The boxes of an axis (0 the value axis, 1 the scatter X axis) and its font lists.
QGridLayout* GraphFormView::axisBoxes(int k, QComboBox*& font, QComboBox*& size) {
    // k is both the suffix of the widget names and the index into the controls' two-element
    // arrays. The font and size lists are handed back unconnected, because the two axes store them
    // in separate fields and each caller connects its own.
    auto* grid = new QGridLayout;
    const auto u = static_cast<std::size_t>(k);
    // The pointer to member lets one lambda build the minimum, maximum and step boxes: each stores
    // its text in element k of the field it was given.
    const auto numeric = [this, k](const QString& name, std::array<QString, 2> GraphFormControls::*field) {
        QLineEdit* box = textBox(name, kGraphAxisTextLength);
        // The gate limits what can be typed to numbers; the unit box below takes free text and so
        // does without it.
        TypedKeyGate::numeric(box, nullptr, kGraphAxisTextLength);
        connect(box, &QLineEdit::textChanged, this, [this, k, field](const QString& t) {
            if (!mirroring_) (form_.editableControls().*field)[static_cast<std::size_t>(k)] = t;
        });
        return box;
    };
    min_[u] = numeric(QStringLiteral("TextSuuchiMin%1").arg(k), &GraphFormControls::TextSuuchiMin);
    max_[u] = numeric(QStringLiteral("TextSuuchiMax%1").arg(k), &GraphFormControls::TextSuuchiMax);
    step_[u] = numeric(QStringLiteral("TextSuuchiZoubun%1").arg(k), &GraphFormControls::TextSuuchiZoubun);
    unit_[u] = textBox(QStringLiteral("TextSuuchiTani%1").arg(k), kGraphAxisTextLength);
    connect(unit_[u], &QLineEdit::textChanged, this, [this, u](const QString& t) {
        if (!mirroring_) form_.editableControls().TextSuuchiTani[u] = t;
    });
    scaleColor_[u] = colorList(QStringLiteral("ListMemoriColor%1").arg(k));
    connect(scaleColor_[u], &QComboBox::currentIndexChanged, this, [this, u](int i) {
        if (!mirroring_) form_.editableControls().ListMemoriColor[u] = i;
    });
    font = list(k == 0 ? QStringLiteral("ListSuuchiFontName") : QStringLiteral("ListXFontName"), kGraphFontNames);
    size = sizeList(k == 0 ? QStringLiteral("ListSuuchiFontSize") : QStringLiteral("ListXnFontSize"));
    addRow(grid, QStringLiteral("最小値"), min_[u]);
    addRow(grid, QStringLiteral("最大値"), max_[u]);
    addRow(grid, QStringLiteral("増分"), step_[u]);
    addRow(grid, QStringLiteral("表示単位"), unit_[u]);
    addRow(grid, QStringLiteral("目盛り色"), scaleColor_[u]);
    addRow(grid, QStringLiteral("ﾌｫﾝﾄ名"), font);
    addRow(grid, QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), size);
    return grid;
}

QWidget* GraphFormView::buildValueAxisTab() {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("数値軸情報"));
    // axisBoxes() assigns valueFont_ and valueSize_, so it has to run before the connections below
    // use them.
    frame->setLayout(axisBoxes(0, valueFont_, valueSize_));
    connect(valueFont_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mirroring_) form_.editableControls().ListSuuchiFontName = i;
    });
    connect(valueSize_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mirroring_) form_.editableControls().ListSuuchiFontSize = i;
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    return page;
}

QWidget* GraphFormView::buildItemTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    itemFrame_ = new QGroupBox(QStringLiteral("項目情報"));
    auto* items = new QGridLayout(itemFrame_);
    itemCount_ = countBar(QStringLiteral("HScrollKoumoku"), kGraphMinItems, kGraphMaxItems);
    itemCountLabel_ = label(QStringLiteral("LabelKoumoku"));
    // Moving the count goes through act() because the form may answer with a new label and a new
    // range for the number bar below, which only mirror() brings to the screen.
    connect(itemCount_, &QScrollBar::valueChanged, this, [this](int v) { act([this, v] { form_.changeItemCount(v); }); });
    itemFont_ = list(QStringLiteral("ListKoumokuFontName"), kGraphFontNames);
    itemSize_ = sizeList(QStringLiteral("ListKoumokuFontSize"));
    // Connected after list() has filled the box: the first item added moves the index from -1 to
    // 0, and that signal must not overwrite the stored choice.
    connect(itemFont_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListKoumokuFontName = i; });
    connect(itemSize_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListKoumokuFontSize = i; });
    addRow(items, QStringLiteral("項目数"), itemCount_, itemCountLabel_);
    addRow(items, QStringLiteral("ﾌｫﾝﾄ名"), itemFont_);
    addRow(items, QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), itemSize_);
    auto* each = new QGroupBox(QStringLiteral("項目別情報"));
    auto* eachGrid = new QGridLayout(each);
    // The range of 1 to 1 is only a start; mirror() sets the real maximum from the controls.
    itemNo_ = countBar(QStringLiteral("HScrollKoumokuNo"), 1, 1);
    itemNoLabel_ = label(QStringLiteral("LabelKoumokuNo"));
    // The number picks the item whose name and colour the boxes below show, so the mirror() within
    // act() has to refill them after each move.
    connect(itemNo_, &QScrollBar::valueChanged, this, [this](int v) { act([this, v] { form_.changeItemNo(v); }); });
    itemName_ = textBox(QStringLiteral("TextKoumokuName"), kGraphNameLength);
    // textEdited fires for typing but not for setText(), so the name that mirror() fills in is not
    // taken for an edit of the newly picked item.
    connect(itemName_, &QLineEdit::textEdited, this, [this](const QString& t) { form_.editItemName(t); });
    itemColor_ = colorList(QStringLiteral("ListKoumokuColor"));
    // activated comes only from the user and also when the same entry is picked again, so even an
    // unchanged choice reaches the form.
    connect(itemColor_, &QComboBox::activated, this, [this](int i) { form_.clickItemColor(i); });
    addRow(eachGrid, QStringLiteral("項目番号"), itemNo_, itemNoLabel_);
    addRow(eachGrid, QStringLiteral("項目名称"), itemName_);
    addRow(eachGrid, QStringLiteral("名称色"), itemColor_);
    // Takes the next free row and spans the three columns used by addRow().
    items->addWidget(each, items->rowCount(), 0, 1, 3);
    layout->addWidget(itemFrame_);

    scatterFrame_ = new QGroupBox(QStringLiteral("散布図描画情報"));
    auto* scatter = new QGridLayout(scatterFrame_);
    scatterPoint_ = list(QStringLiteral("ListSanpuPoint"), kGraphScatterPoints);
    scatterColor_ = colorList(QStringLiteral("ListSanpuColor"));
    connect(scatterPoint_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListSanpuPoint = i; });
    connect(scatterColor_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListSanpuColor = i; });
    scatterCount_ = countBar(QStringLiteral("HScrollSanpuDataCount"), kGraphMinPoints, kGraphMaxPoints);
    scatterCountLabel_ = label(QStringLiteral("LabelSanpuDataCount"));
    // The count follows a click on the bar or the thumb's release, not the drag itself.
    connect(scatterCount_, &QScrollBar::valueChanged, this, [this](int v) {
        // While the thumb is held the value changes are skipped, so a drag from 5 to 40 calls the
        // form once, on release, with 40. Clicks and keys have no thumb held and act at once.
        if (!scatterCount_->isSliderDown()) act([this, v] { form_.changeScatterCount(v); });
    });
    connect(scatterCount_, &QScrollBar::sliderReleased, this,
            [this] { act([this] { form_.changeScatterCount(scatterCount_->value()); }); });
    addRow(scatter, QStringLiteral("ﾎﾟｲﾝﾄ種"), scatterPoint_);
    addRow(scatter, QStringLiteral("ﾎﾟｲﾝﾄ色"), scatterColor_);
    addRow(scatter, QStringLiteral("ﾃﾞｰﾀ数"), scatterCount_, scatterCountLabel_);
    layout->addWidget(scatterFrame_);
    return page;
}

QWidget* GraphFormView::buildSeriesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    seriesFrame_ = new QGroupBox(QStringLiteral("系列情報"));
    auto* series = new QGridLayout(seriesFrame_);
    seriesCount_ = countBar(QStringLiteral("HScrollKeiretu"), kGraphMinSeries, kGraphMaxSeries);
    seriesCountLabel_ = label(QStringLiteral("LabelKeiretu"));
    connect(seriesCount_, &QScrollBar::valueChanged, this, [this](int v) { act([this, v] { form_.changeSeriesCount(v); }); });
    seriesFont_ = list(QStringLiteral("ListKeiretuFontName"), kGraphFontNames);
    seriesSize_ = sizeList(QStringLiteral("ListKeiretuFontSize"));
    connect(seriesFont_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListKeiretuFontName = i; });
    connect(seriesSize_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.editableControls().ListKeiretuFontSize = i; });
    addRow(series, QStringLiteral("系列数"), seriesCount_, seriesCountLabel_);
    addRow(series, QStringLiteral("ﾌｫﾝﾄ名"), seriesFont_);
    addRow(series, QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), seriesSize_);
    auto* each = new QGroupBox(QStringLiteral("系列別情報"));
    auto* eachGrid = new QGridLayout(each);
    seriesNo_ = countBar(QStringLiteral("HScrollKeiretuNo"), 1, 1);
    seriesNoLabel_ = label(QStringLiteral("LabelKeiretuNo"));
    // Works as the item number does: the form switches to the chosen series and mirror() then
    // shows its name, colours and styles.
    connect(seriesNo_, &QScrollBar::valueChanged, this, [this](int v) { act([this, v] { form_.changeSeriesNo(v); }); });
    seriesName_ = textBox(QStringLiteral("TextKeiretuName"), kGraphNameLength);
    connect(seriesName_, &QLineEdit::textEdited, this, [this](const QString& t) { form_.editSeriesName(t); });
    addRow(eachGrid, QStringLiteral("系列番号"), seriesNo_, seriesNoLabel_);
    addRow(eachGrid, QStringLiteral("系列名称"), seriesName_);
    const QString colorCaptions[] = {QStringLiteral("前景色"), QStringLiteral("背景色"), QStringLiteral("名称色")};
    // k is the colour's role as the form knows it: 0 foreground, 1 background, 2 name. The
    // captions and the controls' array use the same order.
    for (int k = 0; k < 3; ++k) {
        seriesColor_[static_cast<std::size_t>(k)] = colorList(QStringLiteral("ListKeiretuColor%1").arg(k));
        connect(seriesColor_[static_cast<std::size_t>(k)], &QComboBox::activated, this,
                [this, k](int i) { form_.clickSeriesColor(k, i); });
        addRow(eachGrid, colorCaptions[k], seriesColor_[static_cast<std::size_t>(k)]);
    }
    seriesFill_ = list(QStringLiteral("ListKeiretuFill"), kGraphHatchings);
    seriesLine_ = list(QStringLiteral("ListKeiretuLine"), kGraphLineStyles);
    seriesPoint_ = list(QStringLiteral("ListKeiretuPoint"), kGraphSeriesPoints);
    // Fill, line and point style belong to the series picked above, so the choice goes through the
    // form instead of being written into the controls here.
    connect(seriesFill_, &QComboBox::activated, this, [this](int i) { form_.clickSeriesFill(i); });
    connect(seriesLine_, &QComboBox::activated, this, [this](int i) { form_.clickSeriesLine(i); });
    connect(seriesPoint_, &QComboBox::activated, this, [this](int i) { form_.clickSeriesPoint(i); });
    addRow(eachGrid, QStringLiteral("網掛け"), seriesFill_);
    addRow(eachGrid, QStringLiteral("線種"), seriesLine_);
    addRow(eachGrid, QStringLiteral("ﾎﾟｲﾝﾄ種"), seriesPoint_);
    series->addWidget(each, series->rowCount(), 0, 1, 3);
    layout->addWidget(seriesFrame_);

    xFrame_ = new QGroupBox(QStringLiteral("Ｘ軸情報"));
    // The same boxes as on the value axis tab, with index 1. As there, the font lists exist only
    // after this call.
    xFrame_->setLayout(axisBoxes(1, xFont_, xSize_));
    connect(xFont_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mirroring_) form_.editableControls().ListXFontName = i;
    });
    connect(xSize_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mirroring_) form_.editableControls().ListXnFontSize = i;
    });
    layout->addWidget(xFrame_);
    return page;
}

void GraphFormView::act(const std::function<void()>& action) {
    // Signals raised while mirror() is copying end here; otherwise a half-copied state could start
    // a new action and a nested mirror().
    if (mirroring_) return;
    action();
    // One action can change several controls, such as a count that limits a number bar, so the
    // whole form is copied back and not just the widget that was used.
    mirror();
}

bool GraphFormView::load() {
    // On failure nothing has been copied to the widgets and the caller must not show the dialog.
    if (!form_.load()) return false;
    mirror();
    // The screen is tested first, so TakeFirstCentring() is not even asked when there are no
    // metrics to centre with.
    if (screen_ && TakeFirstCentring(s_, kGraphFormName) && owner_) {
        const ScreenMetrics m = screen_->metrics();
        // Both rectangles are taken in twips with the same metrics, and the result is turned back
        // with them as well.
        moveWindowTwips(this, CenterFormOnOwner(windowRectTwips(owner_, m), windowRectTwips(this, m), m), m);
    }
    return true;
}

void GraphFormView::mirror() {
    const GraphFormControls& c = form_.controls();
    // Covers the widgets that are set without a signal blocker, such as the query box and the
    // legend check box. It must be cleared on the way out, or all later input through act() would
    // be ignored.
    mirroring_ = true;
    // OptionShubetu has to be 0 or 1, the ids given in buildWholeTab(), since button() returns
    // null for other ids.
    kinds_->button(c.OptionShubetu)->setChecked(true);
    commandData_->setEnabled(c.CommandDataEnabled);
    lblQuery_->setEnabled(c.txtQueryEnabled);
    txtQuery_->setEnabled(c.txtQueryEnabled);
    // Compared first, because setting the text would put the cursor at the start and drop the undo
    // history.
    if (txtQuery_->toPlainText() != c.txtQuery) txtQuery_->setPlainText(c.txtQuery);
    // A type without a button leaves the present choice checked.
    if (QAbstractButton* type = types_->button(c.OptionGraphType)) type->setChecked(true);
    for (QWidget* w : colors3D_) w->setEnabled(c.colors3DEnabled);
    legend_->setChecked(c.chkHanrei);
    for (std::size_t k = 0; k < 2; ++k) {
        setText(min_[k], c.TextSuuchiMin[k]);
        setText(max_[k], c.TextSuuchiMax[k]);
        setText(step_[k], c.TextSuuchiZoubun[k]);
        setText(unit_[k], c.TextSuuchiTani[k]);
        setIndex(scaleColor_[k], c.ListMemoriColor[k]);
    }
    setIndex(valueFont_, c.ListSuuchiFontName);
    setIndex(valueSize_, c.ListSuuchiFontSize);
    // A scatter chart has no items or series but an X axis with values, so the two pairs of frames
    // take turns and never show together.
    itemFrame_->setVisible(!c.scatterFramesShown);
    seriesFrame_->setVisible(!c.scatterFramesShown);
    scatterFrame_->setVisible(c.scatterFramesShown);
    xFrame_->setVisible(c.scatterFramesShown);

    setValue(seriesCount_, c.HScrollKeiretu, kGraphMaxSeries);
    seriesCountLabel_->setText(c.LabelKeiretu);
    // The highest number comes from the controls, while the count bar above has a fixed limit.
    // setValue() takes both, so bar and range change in one step.
    setValue(seriesNo_, c.HScrollKeiretuNo, c.HScrollKeiretuNoMax);
    seriesNoLabel_->setText(c.LabelKeiretuNo);
    setText(seriesName_, c.TextKeiretuName);
    for (std::size_t k = 0; k < 3; ++k) setIndex(seriesColor_[k], c.ListKeiretuColor[k]);
    setIndex(seriesFill_, c.ListKeiretuFill);
    setIndex(seriesLine_, c.ListKeiretuLine);
    setIndex(seriesPoint_, c.ListKeiretuPoint);
    setIndex(seriesFont_, c.ListKeiretuFontName);
    setIndex(seriesSize_, c.ListKeiretuFontSize);

    setValue(itemCount_, c.HScrollKoumoku, kGraphMaxItems);
    itemCountLabel_->setText(c.LabelKoumoku);
    setValue(itemNo_, c.HScrollKoumokuNo, c.HScrollKoumokuNoMax);
    // The form alone decides whether an item can be picked by number; the widget just follows its
    // flag.
    itemNo_->setEnabled(c.HScrollKoumokuNoEnabled);
    itemNoLabel_->setText(c.LabelKoumokuNo);
    setText(itemName_, c.TextKoumokuName);
    setIndex(itemColor_, c.ListKoumokuColor);
    setIndex(itemFont_, c.ListKoumokuFontName);
    setIndex(itemSize_, c.ListKoumokuFontSize);

    setIndex(xFont_, c.ListXFontName);
    setIndex(xSize_, c.ListXnFontSize);
    setIndex(scatterPoint_, c.ListSanpuPoint);
    setIndex(scatterColor_, c.ListSanpuColor);
    setValue(scatterCount_, c.HScrollSanpuDataCount, kGraphMaxPoints);
    scatterCountLabel_->setText(c.LabelSanpuDataCount);
    mirroring_ = false;
}

void GraphFormView::showData() {
    // Made on first use and kept as a child of this dialog for later openings.
    if (!data_) data_ = new GraphDataView(form_, this);
    // Refilled before each showing, because the counts or the chart type may have changed since
    // the last one.
    data_->setUp();
    data_->exec();
}

// gdataForm ----------------------------------------------------------------------------------------

GraphDataView::GraphDataView(GraphForm& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), form_(form) {
    setObjectName(kGraphDataFormName);
    setWindowTitle(QStringLiteral("ｸﾞﾗﾌﾃﾞｰﾀ"));
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("GridData"));
    grid_->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
    items_ = label(QStringLiteral("PanelKoumoku"), QStringLiteral("項目"));
    series_ = label(QStringLiteral("PanelKeiretu"), QStringLiteral("系列"));
    auto* update = new QPushButton(QStringLiteral("更新"));
    update->setObjectName(QStringLiteral("CommandUpdate"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("CommandOk"));
    // this-> is needed here: the local button named update hides the method of the same name.
    connect(update, &QPushButton::clicked, this, [this] { this->update(); });
    // Hiding ends exec() but keeps the object. Cells changed since the last update are not stored,
    // and the next setUp() fills the grid anew.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    auto* frame = new QGridLayout;
    // The item caption stands above the columns and the series caption left of the rows, around
    // the grid in the middle.
    frame->addWidget(items_, 0, 1, Qt::AlignHCenter);
    frame->addWidget(series_, 1, 0, Qt::AlignVCenter);
    frame->addWidget(grid_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(update);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frame);
    layout->addLayout(buttons);
}

void GraphDataView::setUp() {
    data_ = form_.setUpData();
    // A scatter chart's rows and columns are not series and items, so both captions go.
    items_->setVisible(!data_.scatter);
    series_->setVisible(!data_.scatter);
    grid_->clear();
    // The counts come before the headings, because the table takes headings only for rows and
    // columns that already exist.
    grid_->setRowCount(data_.rows);
    grid_->setColumnCount(data_.columns);
    grid_->setVerticalHeaderLabels(data_.rowHeadings);
    grid_->setHorizontalHeaderLabels(data_.columnHeadings);
    // Sizes from the grid's font: the headings fit five wide characters, a cell ten digits.
    const QFontMetrics metrics(grid_->font());
    grid_->verticalHeader()->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("あいうえお")));
    const int cellWidth = metrics.horizontalAdvance(QStringLiteral("1234567890"));
    // The digit's bounding box is tight, so four pixels are added to keep the text off the grid
    // lines.
    const int rowHeight = metrics.boundingRect(QStringLiteral("1")).height() + 4;
    for (int c = 0; c < data_.columns; ++c) grid_->setColumnWidth(c, cellWidth);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 1; r <= data_.rows; ++r) {
        // The data counts cells from 1 and the table from 0: cell(1, 1) goes to item(0, 0). The
        // table takes ownership of each new item.
        for (int c = 1; c <= data_.columns; ++c) grid_->setItem(r - 1, c - 1, new QTableWidgetItem(data_.cell(r, c)));
    }
    grid_->setCurrentCell(0, 0);
}

bool GraphDataView::update() {
    // Remembered so that the user is returned to the same cell after storing.
    const int row = grid_->currentRow(), column = grid_->currentColumn();
    for (int r = 1; r <= data_.rows; ++r) {
        for (int c = 1; c <= data_.columns; ++c) {
            const QTableWidgetItem* item = grid_->item(r - 1, c - 1);
            // A cell without an item is stored as empty text, so no older value stays behind in
            // data_.
            data_.cell(r, c) = item ? item->text() : QString();
        }
    }
    // The form decides whether the table is accepted, and its answer is passed on to the caller.
    const bool stored = form_.storeData(data_);
    grid_->setCurrentCell(row, column);
    return stored;
}

// Opener -------------------------------------------------------------------------------------------

void registerGraphForms(DialogRegistry& registry, const DialogOpenerParts& parts) {
    // Without the state or the engine nothing is registered, so the lambda below can use both
    // pointers without testing them.
    if (!parts.state || !parts.engine) return;
    // The parts are copied, because the lambda runs long after this call has returned. The
    // registry is held by reference and must outlive its own entries.
    const auto show = [parts, &registry] {
        GraphFormServices services;
        services.engine = parts.engine;
        services.messages = parts.ports.messages;
        services.help = parts.ports.help;
        services.panels = parts.panels;
        services.canvas = parts.canvas;
        services.makeNewFieldName = parts.makeNewFieldName;
        services.isFieldNameListed = parts.isFieldNameListed;
        services.addFieldNameItem = parts.addFieldNameItem;
        // The fill dialog is opened by name through the registry, so the chart form needs no
        // knowledge of its window.
        services.showFillEffects = [&registry] { registry.open(kFillStyleName); };
        // Lives on the stack for one modal showing, so each opening starts from the current state
        // with nothing left over from the last.
        GraphFormView dialog(*parts.state, std::move(services), parts.ports.screen, parts.owner);
        if (dialog.load()) dialog.exec();
    };
    // The same function serves as filler and as opener, so the dialog is loaded and shown in the
    // same way by either route.
    registry.registerFiller(kGraphFormName, show);
    registry.registerOpener(kGraphFormName, show);
}

}  // namespace rpt::designer::ui
