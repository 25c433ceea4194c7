// The user's work in the property panel's rows: opening a List or Bool row's list and committing a
// choice, toggling a Bool row with a double click on its value, typing into the number rows (with
// their pending marks), the row buttons that open dialogs beside themselves, scrolling the rows
// surface and the close button. The commits themselves are the core's (row_editing,
// dialog_dispatch); this class maps the widgets' events onto them.
#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

#include "designer/core/panels/dialog_dispatch.h"
#include "designer/core/panels/property_rows.h"
#include "designer/core/panels/row_editing.h"

class QLabel;
class QWidget;

namespace rpt::designer::ui {

class PropertyPanel;

struct PropertyEditingServices {
    RowEditServices rows;
    PropertyDialogServices* dialogs = nullptr;  // the row buttons' dialogs
    std::function<void()> closePanel;           // btnPropEnd: ClosePropertyPanel
};

// It may end before or after the panel: whichever goes first detaches the two.
class PropertyPanelEditing final : public QObject, public NumberRowBoxes {
    Q_OBJECT
public:
    PropertyPanelEditing(DesignerState& state, PropertyPanel& panel, PropertyEditingServices services);
    ~PropertyPanelEditing() override;

    // The pending-entry commit the command dispatcher and the canvas call.
    bool g_blnfunCheckTxtProp();
    // The field-name row's commit ended its edit: its label and the panel's title go back to normal.
    void leaveNameRow();

    // Where a row button sits, for the anchor of its dialog; replaceable for tests.
    using GeometrySource = std::function<PupButtonGeometry(int row)>;
    void setButtonGeometrySource(GeometrySource source) { geometry_ = std::move(source); }
    PupButtonGeometry buttonGeometry(int row) const;

    // NumberRowBoxes: the text boxes txtPropNum(i).
    QString text(int row) const override;
    void setText(int row, const QString& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchRows();
    void detach();
    void activateChoiceRow(RowKind kind, int row);
    void closeChoiceRow(RowKind kind, int row);
    void commitChoice(RowKind kind, int row, int entry);
    void activatePupRow(int row);
    void deactivatePupRow(int row);
    void pressPupButton(int row);
    void paintLabel(QLabel* label, bool active);
    void titles(bool gotFocus);
    void surfaceResized();
    void frameResized();
    void scrollRows(int value);
    int twipsPerPixel() const;

    DesignerState& s_;
    PropertyPanel* panel_;  // null once the panel has gone
    PropertyEditingServices services_;
    GeometrySource geometry_;
    // A click on a Bool value opens its list only once no double click followed.
    QTimer boolClick_;
    int boolClickRow_ = -1;
};

}  // namespace rpt::designer::ui
