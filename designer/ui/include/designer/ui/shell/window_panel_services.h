// The side-panel services of the main window: the shared helpers that keep the edit state, the page
// extent, the font and zoom lists, the report list and the edit tools, and the property panel's
// refresh. It is made before the panels, so every part built with the window's neighbours reaches
// it; the panels are attached once they exist, and until then their steps do nothing.
//
// The field panel's list and combo and the field-name row go to the window's FieldLists. The fill
// sample box pictFillPattern is painted into an image of the services and shown by the panel.
#pragma once

#include <functional>

#include <QPointer>
#include <QStringList>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/edit_tools.h"
#include "designer/ui/common/helper_widgets.h"
#include "designer/ui/engine/image_contexts.h"

namespace rpt::designer {
struct DesignerState;
class EngineApi;
class StatusDisplay;
class FieldLists;
class ToolRegistry;
struct SelectionReaderServices;
struct TextFormControls;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class SidePanelColumn;

class WindowPanelServices final : public SidePanelServices {
public:
    WindowPanelServices(DesignerState& state, EngineApi& engine, ToolRegistry& tools, Ports ports);
    ~WindowPanelServices() override;
    WindowPanelServices(const WindowPanelServices&) = delete;
    WindowPanelServices& operator=(const WindowPanelServices&) = delete;

    // The parts that answer once the window has made them; null detaches.
    void attach(SidePanelColumn* panels);
    void setCanvas(CanvasServices* canvas) { canvas_ = canvas; }
    // The status bar whose "formname" panel the selection reader writes.
    void setStatus(StatusDisplay* status) { status_ = status; }
    void setFieldLists(FieldLists* lists) { fieldLists_ = lists; }
    // The text dialog's controls while it is loaded (nullptr otherwise): the fonts a form file adds
    // go to its font list too.
    void setTextFormControls(std::function<TextFormControls*()> controls) { textFormControls_ = std::move(controls); }
    // Appends a new field's name to ComboFieldName.
    void AddFieldNameItem(const QString& name);
    // Shows the page canvas again when the zoom list is set for a page form.
    void setShowPageCanvas(std::function<void()> show) { zoom_.showPageCanvas = std::move(show); }
    // The lines of the report list (ComboChohyoName), one per report name of ID_ChohyoSelect.
    const QStringList& reportListLines() const { return reportLines_; }

    void AddFileFonts(std::int32_t count) override;
    void ChangeSelectedAttributes(std::int32_t code, std::int32_t value) override;
    std::int32_t ClearFillSampleBox() override;
    void RefreshFillSampleBox() override;
    void ClearFieldNameCombo() override;
    QList<QByteArray> ComboFieldNameItems() override;
    void EnableEditTools(std::int16_t flag) override;
    bool g_blnfunCheckTxtProp() override;
    bool g_blnfuntxtPropTextLostFocus(std::int32_t row) override;
    void g_subSetParamWindow() override;
    void GetPrinterOffset(std::int32_t printerDc) override;
    void InitPropertyPanel() override;
    void LoadChohyoList() override;
    void LoadPropertyRows() override;
    void PutFormInfo(std::int16_t mode) override;
    void RefreshFieldList() override;
    void SetFieldNameCombo() override;
    void SetFontList() override;
    void SetObjectKind(std::int32_t code) override;
    void SetPageExtent() override;
    void SetTextFormValues() override;
    void SetZoomList() override;
    void ShowDefaultProperties() override;
    void ShowObjectProperties(std::int32_t engineType) override;
    // The selection read after a paste, undo, redo or select-all, with its edit state set.
    void SetStateFromObject(std::int32_t count, std::int32_t engineType);
    void ShowPropertyDialog() override;
    void StoreLastFieldName(std::int32_t code) override;
    void SSPanelPage_Resize() override;
    void SSPanelField_Resize() override;
    void SSPanelProp_Resize() override;

private:
    // The stand-in of a service whose owner has not joined the window yet.
    static void notJoinedYet() {}
    SelectionReaderServices readerServices();

    DesignerState& s_;
    EngineApi& engine_;
    ToolRegistry& tools_;
    Ports ports_;
    QPointer<SidePanelColumn> panels_;
    CanvasServices* canvas_ = nullptr;
    StatusDisplay* status_ = nullptr;
    FieldLists* fieldLists_ = nullptr;
    std::function<TextFormControls*()> textFormControls_;
    ZoomListServices zoom_;
    QtPrinterMetrics printer_;
    QStringList reportLines_;
    PaintedSample fillSample_;
};

}  // namespace rpt::designer::ui
