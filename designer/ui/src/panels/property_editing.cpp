/*
 * Turns the rows of the property panel into editors. On construction it has the remaining row
 * controls created, tags them with kind, index and role, and installs itself as their event
 * filter, so presses, double clicks and focus changes arrive in one place and open, close or
 * commit a row. Choices made in drop-down lists come back through the panel's choice handler
 * instead. Either object may be destroyed first: the panel's teardown handler and this destructor
 * both lead to detach, after which the panel pointer is null.
 */
#include "designer/ui/panels/property_editing.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "designer/core/common/neighbours.h"
#include "designer/core/panels/side_panel_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/panels/property_panel.h"
#include "designer/ui/panels/side_panels.h"
#include "designer/ui/panels/twips_geometry.h"

namespace rpt::designer::ui {

namespace {

// What a watched widget is to its row.
enum class Role { Label, Value, List, ColourText, Button };
constexpr const char* kKindProperty = "rowKind";
constexpr const char* kIndexProperty = "rowIndex";
constexpr const char* kRoleProperty = "rowRole";

// Marks a widget so that eventFilter can tell its row and role. Null is accepted because not every
// row has each control: rowList gives null for Num, Text and Pup rows.
void tag(QWidget* w, RowKind kind, int index, Role role, QObject* filter) {
    if (!w) return;
    w->setProperty(kKindProperty, static_cast<int>(kind));
    w->setProperty(kIndexProperty, index);
    w->setProperty(kRoleProperty, static_cast<int>(role));
    w->installEventFilter(filter);
}

// Another window taking the keyboard (a dialog, a list's popup) does not close a row.
bool leavesRow(const QEvent* event) {
    // The cast is unchecked, so callers must first test that this is a focus event. Without the
    // popup exception, opening a row's drop-down list would itself close the row.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void setCellText(QWidget* cell, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(cell)) label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(cell)) edit->setText(text);
}

// A widget's width changed, in twips, its other sides kept.
void setWidthTwips(QWidget* w, std::int32_t width, int twipsPerPixel) {
    if (!w) return;
    WindowRect r = twipsOf(*w, twipsPerPixel);
    // With 400 twips of value width and 240 each for row height and button, the caller's 400 - 240
    // - 240 = -80 becomes 0 here.
    r.width = std::max(0, width);
    placeInTwips(*w, r, twipsPerPixel);
}

}  // namespace

PropertyPanelEditing::PropertyPanelEditing(DesignerState& state, PropertyPanel& panel, PropertyEditingServices services)
    : s_(state), panel_(&panel), services_(std::move(services)) {
    // Qt delivers the first press of a double click before the double click itself. A press on a
    // Bool value therefore waits out the double-click time before its list opens; a second click
    // in that time stops the timer and toggles the value.
    boolClick_.setSingleShot(true);
    boolClick_.setInterval(QApplication::doubleClickInterval());
    connect(&boolClick_, &QTimer::timeout, this, [this] {
        if (boolClickRow_ >= 0) activateChoiceRow(RowKind::Bool, boolClickRow_);
        boolClickRow_ = -1;
    });
    panel_->setChoiceHandler([this](RowKind kind, int row, int entry) { commitChoice(kind, row, entry); });
    // The panel calls this from its destructor, while its child widgets still exist and their
    // filters can be removed.
    panel_->setTeardownHandler([this] { detach(); });
    watchRows();
}

// The teardown handler captures this object, so it is cleared while the panel lives on. A null
// panel_ means detach has already run.
PropertyPanelEditing::~PropertyPanelEditing() {
    if (!panel_) return;
    panel_->setTeardownHandler({});
    detach();
}

// The panel's controls stop reporting here.
void PropertyPanelEditing::detach() {
    if (!panel_) return;
    // A pending click must not fire after this: activateChoiceRow uses panel_ without a null test.
    boolClick_.stop();
    panel_->setChoiceHandler({});
    for (QWidget* w : panel_->findChildren<QWidget*>()) w->removeEventFilter(this);
    panel_ = nullptr;
}

void PropertyPanelEditing::watchRows() {
    panel_->LoadPropertyRows();  // every row's controls, so each is watched
    for (RowKind kind : kRowKindOrder) {
        for (int i = 0; i < RowCount(kind); ++i) {
            tag(panel_->rowLabel(kind, i), kind, i, Role::Label, this);
            tag(panel_->rowValue(kind, i), kind, i, Role::Value, this);
            tag(panel_->rowList(kind, i), kind, i, Role::List, this);
        }
    }
    for (int i = 0; i < 5; ++i) {
        QToolButton* button = panel_->rowButton(i);
        tag(button, RowKind::Pup, i, Role::Button, this);
        if (button) connect(button, &QToolButton::clicked, this, [this, i] { pressPupButton(i); });
    }
    for (int i = 1; i <= 2; ++i) tag(panel_->colourText(i), RowKind::Pup, i, Role::ColourText, this);
    panel_->rowsSurface()->installEventFilter(this);
    panel_->rowsFrame()->installEventFilter(this);
    // Program changes arrive here too, so the panel's setValue(0) after a refill also brings a
    // scrolled surface back to the top.
    connect(panel_->scrollBar(), &QScrollBar::valueChanged, this, [this](int value) { scrollRows(value); });
    connect(panel_->closeButton(), &QToolButton::clicked, this, [this] {
        if (services_.closePanel) services_.closePanel();
    });
}

int PropertyPanelEditing::twipsPerPixel() const { return std::max<int>(1, panel_->geometry().twipsPerPixel); }

void PropertyPanelEditing::leaveNameRow() {
    if (!panel_) return;
    paintLabel(panel_->rowLabel(RowKind::Text, 0), false);
    titles(false);
}

// Starts from the label's present palette, so roles other than background and text keep their
// colours.
void PropertyPanelEditing::paintLabel(QLabel* label, bool active) {
    if (!label) return;
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, active ? QColor(0, 0, 128) : QColor(Qt::white));
    colours.setColor(QPalette::WindowText, active ? QColor(Qt::white) : QColor(Qt::black));
    label->setPalette(colours);
}

void PropertyPanelEditing::titles(bool gotFocus) {
    if (PanelTitles* t = panel_->titles())
        t->apply(gotFocus ? TitleEvent::PropertyRowGotFocus : TitleEvent::PropertyRowLostFocus);
}

// List and Bool rows ------------------------------------------------------------------------------

void PropertyPanelEditing::activateChoiceRow(RowKind kind, int row) {
    // The drop-down list takes the place of the value cell. Focus must move to the list, because
    // its FocusOut is what later calls closeChoiceRow. On a read-only form the cell stays as it
    // is.
    if (s_.g_lngReadOnly != 0) return;
    QComboBox* list = panel_->rowList(kind, row);
    if (!list) return;
    paintLabel(panel_->rowLabel(kind, row), true);
    if (QWidget* value = panel_->rowValue(kind, row)) value->hide();
    list->show();
    list->raise();
    list->setFocus(Qt::MouseFocusReason);
}

// Undoes activateChoiceRow. The value cell takes the list's current text, which is blank without a
// selection; committing is left to commitChoice, which runs when the index changes.
void PropertyPanelEditing::closeChoiceRow(RowKind kind, int row) {
    if (s_.g_lngReadOnly != 0) return;
    QComboBox* list = panel_->rowList(kind, row);
    if (!list) return;
    list->hide();
    if (QWidget* value = panel_->rowValue(kind, row)) {
        value->setEnabled(true);
        value->show();
        setCellText(value, list->currentText());
    }
    paintLabel(panel_->rowLabel(kind, row), false);
    titles(false);
}

// Reached from the panel when a list's index changes while g_intToolSuppress is 0. A Bool row
// needs just the entry number; a List row also passes the entry's text, empty for entry -1.
void PropertyPanelEditing::commitChoice(RowKind kind, int row, int entry) {
    if (kind == RowKind::Bool) {
        CommitBoolRow(s_, services_.rows, row, entry);
        return;
    }
    if (kind != RowKind::List) return;
    const QComboBox* list = panel_->rowList(kind, row);
    const QString text = list && entry >= 0 ? list->itemText(entry) : QString();
    // The result names the row of each caption, so one choice can rewrite cells in other rows.
    for (const RowCaptionWrite& caption : CommitListRow(s_, services_.rows, row, entry, text))
        setCellText(panel_->rowValue(RowKind::List, caption.row), caption.text);
}

// Pup rows -----------------------------------------------------------------------------------------

void PropertyPanelEditing::activatePupRow(int row) {
    // Focus goes to the button, whose FocusOut then leads to deactivatePupRow.
    if (s_.g_lngReadOnly != 0) return;
    QToolButton* button = panel_->rowButton(row);
    if (!button) return;
    paintLabel(panel_->rowLabel(RowKind::Pup, row), true);
    button->show();
    button->raise();
    button->setFocus(Qt::MouseFocusReason);
    const PropertyGeometry g = panel_->geometry();
    const int tpp = twipsPerPixel();
    // Rows 1 and 2 narrow the colour text, leaving one row height for the swatch, while other rows
    // narrow the value cell. With a value width of 1500 and 240 each for row height and button,
    // that gives 1020 and 1260 twips.
    if (row == 1 || row == 2)
        setWidthTwips(panel_->colourText(row), g.valueWidth - g.rowHeight - g.buttonSize, tpp);
    else
        setWidthTwips(panel_->rowValue(RowKind::Pup, row), g.valueWidth - g.buttonSize, tpp);
}

// Gives the button's width back: in the same example 1260 twips for a colour text and 1500 for
// another value cell. There is no read-only test, so an open row can close even if the flag was
// set meanwhile.
void PropertyPanelEditing::deactivatePupRow(int row) {
    if (QToolButton* button = panel_->rowButton(row)) button->hide();
    paintLabel(panel_->rowLabel(RowKind::Pup, row), false);
    titles(false);
    const PropertyGeometry g = panel_->geometry();
    const int tpp = twipsPerPixel();
    if (row == 1 || row == 2)
        setWidthTwips(panel_->colourText(row), g.valueWidth - g.rowHeight, tpp);
    else
        setWidthTwips(panel_->rowValue(RowKind::Pup, row), g.valueWidth, tpp);
}

// Measures, in twips, the positions from which PupDialogAnchor works out where a dialog goes. A
// geometry_ function, when set, replaces the measuring entirely.
PupButtonGeometry PropertyPanelEditing::buttonGeometry(int row) const {
    if (geometry_) return geometry_(row);
    PupButtonGeometry g;
    if (!panel_) return g;
    const int tpp = std::max<int>(1, panel_->geometry().twipsPerPixel);
    if (const QToolButton* button = panel_->rowButton(row)) {
        const WindowRect b = twipsOf(*button, tpp);
        g.buttonLeft = static_cast<float>(b.left);
        g.buttonTop = static_cast<float>(b.top);
    }
    const WindowRect surface = twipsOf(*panel_->rowsSurface(), tpp);
    g.surfaceLeft = static_cast<float>(surface.left);
    g.surfaceTop = static_cast<float>(surface.top);
    const WindowRect frame = twipsOf(*panel_->rowsFrame(), tpp);
    g.frameLeft = static_cast<float>(frame.left);
    g.frameTop = static_cast<float>(frame.top);
    const QWidget* window = panel_->window();
    // A panel that is its own window reports zero for both panel and window. Otherwise pixels are
    // scaled: 20 pixels at 15 twips each give 300.
    const QPoint inWindow = window == panel_ ? QPoint() : panel_->mapTo(window, QPoint());
    g.panelLeft = static_cast<float>(inWindow.x() * tpp);
    g.panelTop = static_cast<float>(inWindow.y() * tpp);
    const QPoint outer = window == panel_ ? QPoint() : window->frameGeometry().topLeft();
    g.windowLeft = static_cast<float>(outer.x() * tpp);
    g.windowTop = static_cast<float>(outer.y() * tpp);
    return g;
}

void PropertyPanelEditing::pressPupButton(int row) {
    if (!services_.dialogs) return;
    OpenPupRowDialog(s_, *services_.dialogs, row, PupDialogAnchor(buttonGeometry(row)));
}

// Number rows ---------------------------------------------------------------------------------------

QString PropertyPanelEditing::text(int row) const {
    // Together with setText this gives the number-row functions access to the boxes. A missing row
    // reads as empty and ignores writes.
    if (!panel_) return {};
    const auto* box = qobject_cast<const QLineEdit*>(panel_->rowValue(RowKind::Num, row));
    return box ? box->text() : QString();
}

void PropertyPanelEditing::setText(int row, const QString& text) {
    if (!panel_) return;
    if (auto* box = qobject_cast<QLineEdit*>(panel_->rowValue(RowKind::Num, row))) box->setText(text);
}

bool PropertyPanelEditing::g_blnfunCheckTxtProp() {
    if (!panel_) return true;  // without rows nothing is pending
    // The qualified name is needed because the member of the same name hides the free function
    // here.
    return rpt::designer::g_blnfunCheckTxtProp(s_, services_.rows, *this);
}

// The rows surface --------------------------------------------------------------------------------

void PropertyPanelEditing::surfaceResized() {
    // The bar counts in twips and its maximum is the part of the surface that does not fit: 6000
    // in a frame of 4000 gives 2000, with a single step of 80 and a page step of 400.
    QScrollBar* bar = panel_->scrollBar();
    const int tpp = twipsPerPixel();
    QWidget* surface = panel_->rowsSurface();
    const std::int32_t h = twipsOf(*surface, tpp).height, f = twipsOf(*panel_->rowsFrame(), tpp).height;
    if (surface->y() != 0) surface->move(surface->x(), 0);
    if (h < f) {
        bar->setEnabled(false);
        return;
    }
    bar->setEnabled(true);
    const int maximum = h - f;
    bar->setRange(0, maximum);
    // A maximum of 2 rounds both quotients to 0: the single step is then raised to 1 and the page
    // step keeps its former value.
    const double small = std::nearbyint(maximum / 25.0), large = std::nearbyint(maximum / 5.0);
    bar->setSingleStep(small >= 1 ? static_cast<int>(small) : 1);
    if (large >= 1) bar->setPageStep(static_cast<int>(large));
}

// Unlike surfaceResized, this leaves the surface where it is. The maximum is at least 1, and the
// added 24 and 4 keep both steps at 1 or more: 1 gives steps of 1 and 1, 2000 gives 81 and 401.
void PropertyPanelEditing::frameResized() {
    QScrollBar* bar = panel_->scrollBar();
    const int tpp = twipsPerPixel();
    const std::int32_t h = twipsOf(*panel_->rowsSurface(), tpp).height, f = twipsOf(*panel_->rowsFrame(), tpp).height;
    if (h < f) {
        bar->setEnabled(false);
        return;
    }
    bar->setEnabled(true);
    const int maximum = h - f > 0 ? h - f : 1;
    bar->setRange(0, maximum);
    bar->setSingleStep(static_cast<int>(std::nearbyint((maximum + 24) / 25.0)));
    bar->setPageStep(static_cast<int>(std::nearbyint((maximum + 4) / 5.0)));
}

// The surface moves against the bar: a value of 300 puts its top at -300 twips.
void PropertyPanelEditing::scrollRows(int value) {
    QWidget* surface = panel_->rowsSurface();
    const int tpp = twipsPerPixel();
    WindowRect r = twipsOf(*surface, tpp);
    r.top = -value;
    placeInTwips(*surface, r, tpp);
}

// Events -------------------------------------------------------------------------------------------

bool PropertyPanelEditing::eventFilter(QObject* watched, QEvent* event) {
    // Events arriving after detach pass straight through. The base result lets the widget handle
    // the event as usual; true is returned just for double clicks whose normal handling is
    // replaced here.
    if (!panel_) return QObject::eventFilter(watched, event);
    if (watched == panel_->rowsSurface() || watched == panel_->rowsFrame()) {
        if (event->type() == QEvent::Resize) {
            if (watched == panel_->rowsSurface()) surfaceResized();
            else frameResized();
        }
        return QObject::eventFilter(watched, event);
    }
    const QVariant roleValue = watched->property(kRoleProperty);
    if (!roleValue.isValid()) return QObject::eventFilter(watched, event);
    const auto role = static_cast<Role>(roleValue.toInt());
    const auto kind = static_cast<RowKind>(watched->property(kKindProperty).toInt());
    const int row = watched->property(kIndexProperty).toInt();
    const QEvent::Type type = event->type();
    const bool readOnly = s_.g_lngReadOnly != 0;

    switch (role) {
    case Role::Label:
        if (type != QEvent::MouseButtonPress) break;
        // Pressing a label opens the row as pressing its value does. For Num and Text rows it
        // focuses the box, and the resulting FocusIn starts the edit.
        if (kind == RowKind::List || kind == RowKind::Bool) {
            activateChoiceRow(kind, row);
        } else if (kind == RowKind::Pup) {
            activatePupRow(row);
        } else if (!readOnly) {
            paintLabel(panel_->rowLabel(kind, row), true);
            if (QWidget* box = panel_->rowValue(kind, row)) box->setFocus(Qt::MouseFocusReason);
        }
        break;
    case Role::ColourText:
        if (type == QEvent::MouseButtonPress) activatePupRow(row);
        break;
    case Role::Button:
        if (type == QEvent::FocusIn) titles(true);
        if (type == QEvent::FocusOut && leavesRow(event)) deactivatePupRow(row);
        break;
    case Role::List:
        if (readOnly) break;
        if (type == QEvent::FocusIn) titles(true);
        if (type == QEvent::FocusOut && leavesRow(event)) closeChoiceRow(kind, row);
        break;
    case Role::Value:
        switch (kind) {
        case RowKind::List:
            if (type == QEvent::MouseButtonPress) activateChoiceRow(kind, row);
            break;
        case RowKind::Bool:
            if (readOnly) break;
            // Presses while the timer runs are ignored, so the row pressed first stays the pending
            // one.
            if (type == QEvent::MouseButtonPress && !boolClick_.isActive()) {
                boolClickRow_ = row;
                boolClick_.start();
            } else if (type == QEvent::MouseButtonDblClick) {
                boolClick_.stop();
                boolClickRow_ = -1;
                ToggleBoolRow(s_, services_.rows, row);
                return true;
            }
            break;
        case RowKind::Pup:
            if (type == QEvent::MouseButtonPress) activatePupRow(row);
            break;
        case RowKind::Num:
            if (readOnly) break;
            if (type == QEvent::MouseButtonPress) paintLabel(panel_->rowLabel(kind, row), true);
            if (type == QEvent::MouseButtonDblClick) {
                // Swallowed, because the line edit's own double click would select a single word.
                SelectAllText(qobject_cast<QLineEdit*>(watched));
                return true;
            }
            if (type == QEvent::FocusIn) {
                paintLabel(panel_->rowLabel(kind, row), true);
                titles(true);
                OpenNumberRow(s_, services_.rows, row);
            }
            if (type == QEvent::FocusOut && leavesRow(event)) {
                paintLabel(panel_->rowLabel(kind, row), false);
                titles(false);
                // Passing this object lets the commit read the box and write a text back into it.
                CommitNumberRow(s_, services_.rows, *this, row);
            }
            break;
        case RowKind::Text:
            if (type == QEvent::FocusIn && !readOnly) {
                paintLabel(panel_->rowLabel(kind, row), true);
                titles(true);
                s_.g_strNameRowBefore = qobject_cast<QLineEdit*>(watched) ? static_cast<QLineEdit*>(watched)->text()
                                                                         : QString();
                s_.g_intTextRowEdit = static_cast<std::int16_t>(row);
                s_.g_intTextRowFocus = -1;
                if (services_.rows.toolbarEdit) services_.rows.toolbarEdit(false);
            }
            if (type == QEvent::MouseButtonDblClick && !readOnly) {
                SelectAllText(qobject_cast<QLineEdit*>(watched));
                return true;
            }
            // The leave commits through the field renaming, also on a read-only form.
            if (type == QEvent::FocusOut && leavesRow(event) && services_.rows.panels)
                services_.rows.panels->g_blnfuntxtPropTextLostFocus(row);
            break;
        }
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rpt::designer::ui
