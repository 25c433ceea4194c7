/*
 * Builds the widgets of the property panel, places its rows in twips and fills them from the
 * designer state. A row's controls are kept by kind and index; the constructor makes the first row
 * of each kind and the rest follow on demand. A refill hides all row controls, works out which
 * rows the current state shows, then places and fills those from top to bottom. Resizing lays out
 * the outer controls and ends in such a refill. User choices leave through a handler that is
 * silenced while the program is filling.
 */
#include "designer/ui/panels/property_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

#include "designer/core/common/held_flag.h"
#include "designer/core/common/list_controls.h"
#include "designer/core/common/ports.h"
#include "designer/core/panels/side_panel_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/panels/side_panels.h"
#include "designer/ui/panels/twips_geometry.h"

namespace rpt::designer::ui {

namespace {

const char* stem(RowKind kind) {
    switch (kind) {
    case RowKind::Pup: return "Pup";
    case RowKind::Text: return "Text";
    case RowKind::List: return "List";
    case RowKind::Bool: return "Bool";
    case RowKind::Num: return "Num";
    }
    return "";
}

// Joins prefix, kind and index, so "lblProp" with a List row 2 gives "lblPropList2".
QString controlName(const char* prefix, RowKind kind, int index) {
    return QStringLiteral("%1%2%3").arg(QLatin1String(prefix), QLatin1String(stem(kind))).arg(index);
}

// The enumerator's value is the position in rows_, so rows_ needs a place for every RowKind.
std::size_t slot(RowKind kind) { return static_cast<std::size_t>(kind); }

void setCellText(QWidget* cell, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(cell)) label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(cell)) edit->setText(text);
}

// A 3-D panel showing a caption.
QLabel* makeCaptionCell(QWidget* parent, const QString& name) {
    auto* cell = new QLabel(parent);
    cell->setObjectName(name);
    cell->setFrameShape(QFrame::Panel);
    cell->setFrameShadow(QFrame::Sunken);
    // Without this the Window colour that marks a label as active or resting would not be painted.
    cell->setAutoFillBackground(true);
    cell->hide();
    return cell;
}

}  // namespace

PropertyPanel::PropertyPanel(DesignerState& state, const ScreenPort& screen, PropertyPanelHooks hooks, QWidget* parent)
    : QFrame(parent), s_(state), screen_(screen), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SSPanelProp"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    title_ = new QLabel(QStringLiteral(" ﾌﾟﾛﾊﾟﾃｨ"), this);
    title_->setObjectName(QStringLiteral("lblPropTitle"));
    title_->setAutoFillBackground(true);
    title_->setBackgroundRole(QPalette::Dark);
    title_->setForegroundRole(QPalette::HighlightedText);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("btnPropEnd"));
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    close_->resize(16, 14);
    fieldNames_ = new QComboBox(this);
    fieldNames_->setObjectName(QStringLiteral("ComboFieldName"));
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("pictPropFrame"));
    surface_ = new QWidget(frame_);
    surface_->setObjectName(QStringLiteral("PictProp"));
    scroll_ = new QScrollBar(Qt::Vertical, frame_);
    scroll_->setObjectName(QStringLiteral("scrProp"));

    // The sizes are fixed before any control is made, because row() uses at(), which throws for an
    // index beyond the family's size.
    for (RowKind kind : kRowKindOrder) rows_[slot(kind)].resize(static_cast<std::size_t>(RowCount(kind)));
    // The design's own controls: element 0 of every row family, the five row buttons, the two
    // colour text cells and the fill sample.
    auto* fill = new QLabel(surface_);
    fill->setObjectName(QStringLiteral("pictFillPattern"));
    fill->setFrameShape(QFrame::Panel);
    fill->setFrameShadow(QFrame::Sunken);
    fill->hide();
    // The fill sample serves as the value cell of Pup row 3. createRow skips the value for that
    // index, so this assignment is not overwritten.
    row(RowKind::Pup, 3).value = fill;
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(surface_);
        button->setObjectName(QStringLiteral("btnPropPup%1").arg(i));
        button->setText(i == 0 ? QStringLiteral("…") : QStringLiteral("▼"));
        button->hide();
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    for (int i = 1; i <= 2; ++i)
        colourTexts_[static_cast<std::size_t>(i)] = makeCaptionCell(surface_, QStringLiteral("txtPropPupColor%1").arg(i));
    for (RowKind kind : kRowKindOrder) createRow(kind, 0);
}

// Qt deletes the child widgets in the base class destructor, after this body, so the handler can
// still reach them.
PropertyPanel::~PropertyPanel() {
    if (onTeardown_) onTeardown_();
}

PropertyPanel::Row& PropertyPanel::row(RowKind kind, int index) { return rows_[slot(kind)].at(static_cast<std::size_t>(index)); }

// The lenient counterpart of row(): a negative or too large index gives null instead of throwing,
// which the public accessors pass on.
const PropertyPanel::Row* PropertyPanel::findRow(RowKind kind, int index) const {
    const auto& family = rows_[slot(kind)];
    if (index < 0 || static_cast<std::size_t>(index) >= family.size()) return nullptr;
    return &family[static_cast<std::size_t>(index)];
}

// An existing label marks the row as made, so repeated calls neither duplicate controls nor
// replace them. New controls start hidden.
void PropertyPanel::createRow(RowKind kind, int index) {
    Row& r = row(kind, index);
    if (r.label) return;
    r.label = makeCaptionCell(surface_, controlName("lblProp", kind, index));
    r.label->setFrameShadow(QFrame::Raised);
    switch (kind) {
    case RowKind::List:
    case RowKind::Bool: {
        r.value = makeCaptionCell(surface_, controlName("txtProp", kind, index));
        auto* list = new QComboBox(surface_);
        list->setObjectName(controlName("cmbProp", kind, index));
        list->hide();
        connect(list, &QComboBox::currentIndexChanged, this, [this, kind, index](int entry) {
            // g_subSetParamWindow holds g_intToolSuppress while it fills the lists, so its own
            // selections are not taken for the user's choices and committed back to the state.
            if (s_.g_intToolSuppress == 0 && onChoice_) onChoice_(kind, index, entry);
        });
        r.list = list;
        break;
    }
    case RowKind::Num:
    case RowKind::Text: {
        auto* edit = new QLineEdit(surface_);
        edit->setObjectName(controlName("txtProp", kind, index));
        edit->setFrame(false);
        edit->hide();
        r.value = edit;
        break;
    }
    case RowKind::Pup:
        if (index != 3) r.value = makeCaptionCell(surface_, controlName("txtProp", kind, index));
        break;
    }
}

void PropertyPanel::LoadPropertyRows() {
    for (RowKind kind : kRowKindOrder)
        for (int i = 1; i < RowCount(kind); ++i) createRow(kind, i);
}

// Rows not yet created are skipped, so LoadPropertyRows has to come first for the full set to get
// captions. Lists without fixed choices keep the entries they have.
void PropertyPanel::InitPropertyPanel() {
    for (RowKind kind : {RowKind::List, RowKind::Bool, RowKind::Num, RowKind::Text, RowKind::Pup}) {
        for (int i = 0; i < RowCount(kind); ++i) {
            const Row* r = findRow(kind, i);
            if (!r || !r->label) continue;
            r->label->setText(RowCaption(kind, i));
            const QStringList choices = RowChoices(kind, i);
            if (!r->list || choices.isEmpty()) continue;
            r->list->clear();
            r->list->addItems(choices);
            // Adding entries to an empty combo box selects the first one; this puts it back to no
            // selection.
            r->list->setCurrentIndex(-1);
        }
    }
    for (int i = 1; i <= 2; ++i)
        if (const Row* r = findRow(RowKind::Pup, i); r && r->value) setCellText(r->value, QStringLiteral("■"));
}

// Controls that were not created are passed over, such as the unused element 0 of colourTexts_.
void PropertyPanel::ShowPropertyRows(bool visible) {
    for (const auto& family : rows_) {
        for (const Row& r : family) {
            for (QWidget* w : {static_cast<QWidget*>(r.label.data()), r.value.data(), static_cast<QWidget*>(r.list.data())})
                if (w) w->setVisible(visible);
        }
    }
    for (const auto& button : buttons_)
        if (button) button->setVisible(visible);
    for (const auto& cell : colourTexts_)
        if (cell) cell->setVisible(visible);
}

QLabel* PropertyPanel::rowLabel(RowKind kind, int index) const {
    const Row* r = findRow(kind, index);
    return r ? r->label.data() : nullptr;
}

QWidget* PropertyPanel::rowValue(RowKind kind, int index) const {
    const Row* r = findRow(kind, index);
    return r ? r->value.data() : nullptr;
}

// Null for an unknown index, a row not yet created, or a kind that has no list.
QComboBox* PropertyPanel::rowList(RowKind kind, int index) const {
    const Row* r = findRow(kind, index);
    return r ? r->list.data() : nullptr;
}

QToolButton* PropertyPanel::rowButton(int index) const {
    return index >= 0 && index < 5 ? buttons_[static_cast<std::size_t>(index)].data() : nullptr;
}

QLabel* PropertyPanel::colourText(int index) const {
    return index == 1 || index == 2 ? colourTexts_[static_cast<std::size_t>(index)].data() : nullptr;
}

// Reads the screen's present factor, at least 1, whereas geometry_ keeps the one used for the last
// refill.
int PropertyPanel::twipsPerPixel() const { return std::max(1, screen_.metrics().twipsPerPixelX); }

// Leaves the row at rest: label in black on white, value shown, button and list placed but hidden
// until the row is opened. This also resets the colours of a row that was active when the refill
// began.
void PropertyPanel::placeRow(const PropertyRow& r, std::int32_t top) {
    const int tpp = geometry_.twipsPerPixel;
    const RowCells cells = PlaceRowCells(r, top, geometry_);
    const Row* controls = findRow(r.kind, r.index);
    if (!controls) return;
    if (QLabel* label = controls->label) {
        placeInTwips(*label, cells.label, tpp);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(colours);
        label->show();
    }
    if (cells.button) {
        if (QToolButton* button = rowButton(r.index)) {
            placeInTwips(*button, *cells.button, tpp);
            button->hide();
        }
    }
    if (QWidget* value = controls->value) {
        placeInTwips(*value, cells.value, tpp);
        value->show();
    }
    if (cells.colourText) {
        if (QLabel* text = colourText(r.index)) {
            placeInTwips(*text, *cells.colourText, tpp);
            text->show();
        }
    }
    if (cells.list && controls->list) {
        placeInTwips(*controls->list, *cells.list, tpp);
        controls->list->hide();
    }
}

// The list's selection is set before the caption, because Caption::FromSelection reads the text of
// the entry just selected.
void PropertyPanel::writeValue(const PropertyRow& r, const RowValue& v) {
    const Row* controls = findRow(r.kind, r.index);
    if (!controls) return;
    if (QComboBox* list = controls->list) {
        switch (v.pick) {
        case RowValue::Pick::Keep: break;
        case RowValue::Pick::None: list->setCurrentIndex(-1); break;
        // An index outside the list selects nothing: in a list of three entries, 3 becomes -1.
        case RowValue::Pick::Index: list->setCurrentIndex(v.index >= 0 && v.index < list->count() ? v.index : -1); break;
        case RowValue::Pick::Text: {
            // A drop-down list without the text keeps its selection; an empty text selects none.
            ComboBoxList control(list);
            SelectComboText(s_, control, v.pickText);
            break;
        }
        }
    }
    switch (v.caption) {
    case RowValue::Caption::Unchanged: break;
    case RowValue::Caption::Set: setCellText(controls->value, v.text); break;
    case RowValue::Caption::FromSelection:
        setCellText(controls->value, controls->list && controls->list->currentIndex() >= 0 ? controls->list->currentText() : QString());
        break;
    }
    if (v.redrawFillSample && hooks_.drawFillSampleBox) hooks_.drawFillSampleBox();
}

// A call made while g_intParamBusy is -1 returns at once, and the flag is held for the rest of the
// refill against re-entry. geometry_ must be set before the rows are placed, since placeRow reads
// it.
void PropertyPanel::g_subSetParamWindow() {
    if (s_.g_intParamBusy == -1) return;
    const HeldFlag suppress(s_.g_intToolSuppress);
    const int tpp = twipsPerPixel();
    const HeldFlag busy(s_.g_intParamBusy);

    // Hiding everything first removes rows of the previous selection; placeRow then shows just the
    // ones that apply now.
    ShowPropertyRows(false);
    const WindowRect surface = twipsOf(*surface_, tpp);
    geometry_ = PropertyGeometryFor(surface.width, tpp);
    const RowMasks masks = RowMasksFor(s_.g_lngEditState, s_.g_intFieldKind, s_.g_lngStaticForm);
    const QComboBox* fonts = rowList(RowKind::List, 0);
    context_ = {fonts ? fonts->count() : 0, masks.bigObjectState};

    if (masks.fieldState) {
        ComboBoxList names(fieldNames_);
        SelectComboText(s_, names, s_.g_strFieldName);
    } else {
        // Outside a field state the name is emptied as well, so the hook further down receives an
        // empty name, not the last field's.
        fieldNames_->setCurrentIndex(-1);
        s_.g_strFieldName.clear();
    }

    // Running offset of the next row in twips. With a step of 255, three rows start at 0, 255 and
    // 510, and the final 765 becomes the surface's height; without rows it is 0.
    std::int32_t top = 0;
    for (const PropertyRow& r : ShownRows(masks)) {
        placeRow(r, top);
        top += RowStep(geometry_);
        writeValue(r, PropertyRowValue(s_, r, context_));
    }
    if (hooks_.selectFieldInSpread) hooks_.selectFieldInSpread(s_.g_strFieldName);

    placeInTwips(*surface_, {0, 0, surface.width, top}, tpp);
    scroll_->setValue(0);
}

std::int32_t PropertyPanel::fontEntries() const {
    const QComboBox* fonts = rowList(RowKind::List, 0);
    return fonts ? fonts->count() : 0;
}

// The swatch "■" takes the colour as its text colour. The colour text is shown as it reads: a label
// without a buddy shows an ampersand as it stands.
void PropertyPanel::writeColour(int row, std::int32_t colour, const QString& text) {
    // A row whose value is missing or is not a label has no swatch to colour; colourText likewise
    // gives a cell just for rows 1 and 2.
    if (auto* swatch = qobject_cast<QLabel*>(rowValue(RowKind::Pup, row))) {
        QPalette colours = swatch->palette();
        colours.setColor(QPalette::WindowText, qColorOfRgb(static_cast<std::uint32_t>(colour)));
        swatch->setPalette(colours);
    }
    if (QLabel* cell = colourText(row)) cell->setText(text);
}

void PropertyPanel::drawFillSample() {
    if (hooks_.drawFillSampleBox) hooks_.drawFillSampleBox();
}

// Keeps the address of titles, so that object must outlive its use here. Focus changes of the
// field name list are watched from this point on.
void PropertyPanel::attachTitles(PanelTitles& titles) {
    titles_ = &titles;
    titles.setTitle(PanelTitle::Property, title_);
    fieldNames_->installEventFilter(this);
}

// The focus events are observed, not consumed; the list still handles them itself.
bool PropertyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (titles_ && watched == fieldNames_) {
        if (event->type() == QEvent::FocusIn) titles_->apply(TitleEvent::FieldNamesGotFocus);
        if (event->type() == QEvent::FocusOut) titles_->apply(TitleEvent::FieldNamesLostFocus);
    }
    return QFrame::eventFilter(watched, event);
}

void PropertyPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const int tpp = twipsPerPixel();
    // The layout works in twips, so 200 pixels at 15 twips each enter as 3000.
    const PanelSize panel{width() * tpp, height() * tpp, tpp};
    const PropertyPanelLayout l =
        LayOutPropertyPanel(panel, {twipsOf(*close_, tpp), twipsOf(*fieldNames_, tpp), twipsOf(*frame_, tpp),
                                    twipsOf(*scroll_, tpp), twipsOf(*surface_, tpp)});
    placeInTwips(*title_, l.title, tpp);
    placeInTwips(*close_, l.closeButton, tpp);
    placeInTwips(*fieldNames_, l.fieldNames, tpp, true);
    placeInTwips(*frame_, l.frame, tpp);
    placeInTwips(*scroll_, l.scrollBar, tpp);
    placeInTwips(*surface_, l.surface, tpp);
    // Must follow the placing of the surface, whose new width determines the row cells.
    g_subSetParamWindow();
}

}  // namespace rpt::designer::ui
