// The services of the designer's other parts that the shell and the first canvas share call, one
// interface per neighbour. Their owners implement them as they land; until then the recording fakes
// of designer/fakes stand in, and the shell is built and tested against them.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QString>

namespace rpt::designer {

// Canvas, view and sections: the mouse handlers, the Edit commands, the canvas layout and redraw,
// the section view.
class CanvasServices {
public:
    virtual ~CanvasServices() = default;
    virtual void CalcPaperArea() = 0;
    // False: the user chose to correct the in-place entry; the caller must not go on.
    virtual bool CommitTextInput() = 0;
    virtual void g_subSpltClear() = 0;
    virtual void g_subSpltInit(std::int32_t flag) = 0;
    virtual void g_subSpltRefresh() = 0;
    virtual void g_subSpltSetSectionHeight(std::int32_t index, std::int32_t height) = 0;
    virtual void g_subSpltShowRuler(std::int16_t show) = 0;
    virtual void GetPrinterDpi() = 0;
    virtual void LayoutMainWindow() = 0;
    virtual void m_subCmdEditUndo() = 0;
    virtual void m_subCmdEditRedo() = 0;
    virtual void m_subCmdEditCut() = 0;
    virtual void m_subCmdEditCopy() = 0;
    virtual void m_subCmdEditPaste() = 0;
    virtual void m_subCmdEditDelete() = 0;
    virtual void m_subCmdEditSelectAll() = 0;
    virtual void m_subCmdEditUnselect() = 0;
    virtual void m_subCmdEditFront() = 0;
    virtual void m_subCmdEditBack() = 0;
    virtual void m_subCmdEditGroup() = 0;
    virtual void m_subCmdEditUngroup() = 0;
    virtual void m_subCmdEditAlign() = 0;
    virtual void m_subCmdEditLockAll() = 0;
    virtual void m_subCmdEditLockSelect() = 0;
    virtual void m_subCmdEditUnlock() = 0;
    virtual void m_subCmdEditGrid(std::int32_t mode) = 0;
    virtual void m_subSelectTool(const QString& toolId) = 0;
    virtual void m_subSpltActivate(std::int32_t index) = 0;
    virtual void m_subSpltMoveDown(std::int32_t n, std::int32_t index) = 0;
    virtual void m_subSpltMoveUp(std::int32_t n) = 0;
    virtual void m_subSpltSetScale(std::int32_t zoom) = 0;
    virtual void m_subSpltSetWidth(std::int32_t width) = 0;
    virtual void m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) = 0;
    // Writes the height of the 0-based index into the section view's own table of heights
    // (m_lngSpltHeight), which the view reads when it shows that section again.
    virtual void SetSpltHeight(std::int32_t index, std::int32_t height) = 0;
    virtual void PictureDraw_DragDrop() = 0;
    virtual void VScrollPage_Change() = 0;
    virtual void PutEngineInfo() = 0;
    virtual void RedrawCanvas() = 0;
    virtual std::int32_t ScreenToFormY(float y) = 0;
    virtual std::int32_t ScreenToFormYNoSnap(float y) = 0;
    virtual void SetCanvasSize() = 0;
    virtual void SetScrollSteps() = 0;
    virtual void SetWindowMode() = 0;
    virtual void SSPanelMain_Resize() = 0;
    virtual void SSPanelMainFrame_Resize() = 0;
    virtual void pictSpltFrame_Resize() = 0;
};

// Side panels, the property panel and the designer's shared helper modules.
class SidePanelServices {
public:
    virtual ~SidePanelServices() = default;
    virtual void AddFileFonts(std::int32_t count) = 0;
    virtual void ChangeSelectedAttributes(std::int32_t code, std::int32_t value) = 0;
    // The fill sample box pictFillPattern of the property panel: cleared, its device context handed
    // out (0 when it has none), then refreshed after the sample is painted.
    virtual std::int32_t ClearFillSampleBox() = 0;
    virtual void RefreshFillSampleBox() = 0;
    virtual void ClearFieldNameCombo() = 0;
    // The items of ComboFieldName, each as the engine gave its bytes.
    virtual QList<QByteArray> ComboFieldNameItems() = 0;
    virtual void EnableEditTools(std::int16_t flag) = 0;  // -1 enable, 0 disable
    // False vetoes the command: a pending number row was refused.
    virtual bool g_blnfunCheckTxtProp() = 0;
    virtual bool g_blnfuntxtPropTextLostFocus(std::int32_t row) = 0;
    virtual void g_subSetParamWindow() = 0;
    virtual void GetPrinterOffset(std::int32_t printerDc) = 0;
    virtual void InitPropertyPanel() = 0;
    virtual void LoadChohyoList() = 0;
    virtual void LoadPropertyRows() = 0;
    virtual void PutFormInfo(std::int16_t mode) = 0;
    virtual void RefreshFieldList() = 0;
    virtual void SetFieldNameCombo() = 0;
    virtual void SetFontList() = 0;
    virtual void SetObjectKind(std::int32_t code) = 0;
    virtual void SetPageExtent() = 0;
    virtual void SetTextFormValues() = 0;
    virtual void SetZoomList() = 0;
    virtual void ShowDefaultProperties() = 0;
    virtual void ShowObjectProperties(std::int32_t engineType) = 0;
    virtual void ShowPropertyDialog() = 0;
    virtual void StoreLastFieldName(std::int32_t code) = 0;
    virtual void SSPanelPage_Resize() = 0;
    virtual void SSPanelField_Resize() = 0;
    virtual void SSPanelProp_Resize() = 0;
};

// Text, data-field and grid dialogs.
class TextDialogServices {
public:
    virtual ~TextDialogServices() = default;
    // The field-order dialog over the names in order; true when its OK stored an order.
    virtual bool showFieldSortForm() = 0;
    virtual void showFieldInfo(const QString& listing) = 0;
    // The page or section key dialog, preset with the key.
    virtual void showPageKeyForm(const QString& key) = 0;
    virtual void showTextForm() = 0;
    // Unloads textForm and gridForm when a form is closed.
    virtual void unloadTextDialogs() = 0;
};

// Graphic attribute dialogs.
class GraphicDialogServices {
public:
    virtual ~GraphicDialogServices() = default;
    virtual void showColorChooser() = 0;
    virtual void showFillStyle() = 0;
};

// Document settings dialogs.
class DocumentDialogServices {
public:
    virtual ~DocumentDialogServices() = default;
    virtual void showFileInfo() = 0;
    virtual void showPassNew() = 0;
    virtual void showPassword() = 0;  // sets g_intPasswordAnswer
    virtual void showNewFile() = 0;   // sets g_intNewFileCancel
    virtual void showOptionForm() = 0;
    virtual void showPaperInfo(bool labelTab, std::int32_t showMode) = 0;
};

// Wizard, printing, parts library and resource tools.
class ToolWindowServices {
public:
    virtual ~ToolWindowServices() = default;
    virtual void showDataPrint() = 0;
    virtual void showFontForm() = 0;
    virtual void showGaiji() = 0;
    virtual void showParts() = 0;
    virtual void unloadParts() = 0;
    virtual void showWizFormCreate() = 0;
};

struct Neighbours {
    CanvasServices* canvas = nullptr;
    SidePanelServices* panels = nullptr;
    TextDialogServices* textDialogs = nullptr;
    GraphicDialogServices* graphicDialogs = nullptr;
    DocumentDialogServices* documentDialogs = nullptr;
    ToolWindowServices* toolWindows = nullptr;
};

// Small operations of the neighbours that need no window, built here once.
// Makes a rectangle's width and height non-negative, moving its corner.
void NormalizeRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h);
// The folder part of a path, the file dialogs' start folder: the text before the last "/" ("/" for
// a file in the root); a path without "/" is given back unchanged.
QString GetDirName(const QString& path);

}  // namespace rpt::designer
