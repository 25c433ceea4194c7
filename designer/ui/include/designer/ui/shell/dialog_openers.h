// The dialogs the main window opens by name: every opener that exists is registered here, in one
// place, so the commands, the canvas menu and the other dialogs open them through the registry.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/shell/dialog_registry.h"

class QWidget;

namespace rpt::designer {
struct DesignerState;
struct TextFormControls;
class EngineApi;
class FieldNames;
class ViewSettings;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class GraphicDialogs;
class RegisteredTextDialogs;
class FormInfoOpener;

inline const QString kFileInfoName = QStringLiteral("FileInfo");
inline const QString kPasswordName = QStringLiteral("frmPassword");
inline const QString kPassNewName = QStringLiteral("frmPassNew");
inline const QString kNewFileName = QStringLiteral("newFile");
inline const QString kFillStyleName = QStringLiteral("frmFillStyle");

// What the openers build their dialogs over. A part that is missing leaves its dialogs unregistered.
struct DialogOpenerParts {
    DesignerState* state = nullptr;
    EngineApi* engine = nullptr;
    Ports ports;
    QWidget* owner = nullptr;
    CanvasServices* canvas = nullptr;  // the engine push after the options, the section refresh
    GraphicDialogs* graphicDialogs = nullptr;
    DocumentDialogServices* documentDialogs = nullptr;
    // Paints the area around the paper in the colour (red in the low byte).
    std::function<void(std::int32_t)> setOutOfPaperColor;
    // What the form information dialog's OK and its closing ask of the main window; "PaperInfo"
    // is registered when both are given.
    FormInfoHost* formInfoHost = nullptr;
    FormInfoViewRefresh* formInfoView = nullptr;
    // The entries of the property panel's font list, for the font-metrics tool, and the index
    // selected in it, for the text dialog.
    std::function<QStringList()> fontNames;
    std::function<std::int32_t()> fontIndex;
    // Lists the fonts a parts file adds to the document in the font choosers.
    SidePanelServices* panels = nullptr;
    // What a print run asks of the main window: its page change (back to the former page) and the
    // reading of the engine's current page into the state; "DataPrint" is registered when both are given.
    std::function<void(std::int32_t)> changePage;
    std::function<std::int32_t()> getFormFileInfo;
    // The field names of the page: a new one for an object code, whether one is listed, and its
    // entry in the field-name list; "graphForm" is registered with them.
    std::function<QString(std::int32_t)> makeNewFieldName;
    std::function<bool(const QString&)> isFieldNameListed;
    std::function<void(const QString&)> addFieldNameItem;
    // The current page's field names and their order, for the field-order dialog.
    FieldNames* fields = nullptr;
    // The key dialog's key as its opener was handed it, and what its OK asks of the window: the page
    // list refreshed, the current section opened again.
    RegisteredTextDialogs* textDialogs = nullptr;
    std::function<void()> setPageList;
    std::function<void()> reopenSection;
    // What the text and select-button dialogs also ask of the main window: the text dialog's filler
    // (SetTextFormValues) and the selected object read back after the engine refused a change.
    std::function<void(TextFormControls&)> fillTextForm;
    std::function<void()> rereadSelection;
    // What the form-creation wizard asks beside the form information host and view: the grid pitches,
    // the unsaved-changes question (false: stop) and opening a form file (true: opened).
    ViewSettings* viewSettings = nullptr;
    std::function<bool()> saveChangesFirst;
    std::function<bool(const QString&)> openForm;
};

// The openers that callers reach beyond their name: the form information opener also opens the
// label tab (null when "PaperInfo" is not registered).
struct RegisteredOpeners {
    std::shared_ptr<FormInfoOpener> formInfo;
};

RegisteredOpeners registerDialogOpeners(DialogRegistry& registry, const DialogOpenerParts& parts);

// The graphic dialogs as the other parts ask for them, opened by name through the registry.
class RegisteredGraphicDialogs final : public GraphicDialogServices {
public:
    explicit RegisteredGraphicDialogs(DialogRegistry& registry) : registry_(registry) {}
    void showColorChooser() override;
    void showFillStyle() override;

private:
    DialogRegistry& registry_;
};

// The tool windows as the commands ask for them, opened by name through the registry.
class RegisteredToolWindows final : public ToolWindowServices {
public:
    explicit RegisteredToolWindows(DialogRegistry& registry) : registry_(registry) {}
    void showDataPrint() override;
    void showFontForm() override;
    void showGaiji() override;
    void showParts() override;
    void unloadParts() override;
    void showWizFormCreate() override;

private:
    DialogRegistry& registry_;
};

}  // namespace rpt::designer::ui
