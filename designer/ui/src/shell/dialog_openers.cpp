/*
 * Registers the designer's dialogs and tool windows in a DialogRegistry, so that other code can
 * open them by name without knowing their classes. registerDialogOpeners skips some groups when
 * the parts they need are missing; the openers themselves run later, when a name is opened. The
 * small classes at the end turn service calls into such opens, so what they achieve depends on the
 * name having been registered.
 */
#include "designer/ui/shell/dialog_openers.h"

#include "designer/core/object_dialogs/color_chooser.h"
#include "designer/core/state/designer_state.h"
#include "designer/ui/charts/graph_forms.h"
#include "designer/ui/dialogs/align_form_view.h"
#include "designer/ui/dialogs/field_sort_view.h"
#include "designer/ui/dialogs/form_info_form.h"
#include "designer/ui/dialogs/options_form.h"
#include "designer/ui/dialogs/page_key_view.h"
#include "designer/ui/dialogs/version_box.h"
#include "designer/ui/dialogs/wizard_form_view.h"
#include "designer/ui/object_dialogs/effect_dialogs.h"
#include "designer/ui/object_dialogs/graphic_dialogs.h"
#include "designer/ui/object_dialogs/grid_form_view.h"
#include "designer/ui/object_dialogs/object_dialogs.h"
#include "designer/ui/object_dialogs/text_dialog_views.h"
#include "designer/ui/parts/parts_window.h"
#include "designer/ui/tools/field_info_view.h"
#include "designer/ui/tools/print_form.h"
#include "designer/ui/tools/resource_tools.h"

namespace rpt::designer::ui {

namespace {

// What the options dialog changes outside itself, as the main window does it.
class WindowOptionsHost final : public OptionsHost {
public:
    // Keeps a reference, so the parts must outlive the host; the options opener meets this with
    // its own captured copy.
    explicit WindowOptionsHost(const DialogOpenerParts& parts) : parts_(parts) {}
    void SetOutOfPaperColor(std::int32_t color) override {
        if (parts_.setOutOfPaperColor) parts_.setOutOfPaperColor(color);
    }
    void PutEngineInfo() override {
        if (parts_.canvas) parts_.canvas->PutEngineInfo();
    }
    void RefreshSections() override {
        if (parts_.canvas) parts_.canvas->g_subSpltRefresh();
    }
    void ShowFolderPicker(const QString& caption) override {
        WorkDirForm picker(*parts_.state, parts_.ports.messages, caption, parts_.owner);
        picker.exec();
    }

private:
    const DialogOpenerParts& parts_;
};

void registerOptionsForm(DialogRegistry& registry, const DialogOpenerParts& parts) {
    // The opener copies parts, pointers and callbacks included, because it runs after the caller's
    // structure may be gone. Host and form are built afresh for each opening and live until exec
    // returns.
    registry.registerOpener(kOptionsFormName, [parts] {
        WindowOptionsHost host(parts);
        const Ports& p = parts.ports;
        OptionsForm form(*parts.state, *parts.engine, host,
                         OptionsServices{p.messages, p.printer, p.colorDialog, p.fileDialog, p.cursor}, parts.owner);
        form.exec();
    });
}

void registerDocumentDialogs(DialogRegistry& registry, DocumentDialogServices& dialogs) {
    // These openers capture the services by reference, not by copy, so the object must still exist
    // whenever one of the names is opened.
    registry.registerOpener(kFileInfoName, [&dialogs] { dialogs.showFileInfo(); });
    registry.registerOpener(kPasswordName, [&dialogs] { dialogs.showPassword(); });
    registry.registerOpener(kPassNewName, [&dialogs] { dialogs.showPassNew(); });
    registry.registerOpener(kNewFileName, [&dialogs] { dialogs.showNewFile(); });
}

}  // namespace

RegisteredOpeners registerDialogOpeners(DialogRegistry& registry, const DialogOpenerParts& parts) {
    RegisteredOpeners registered;
    // Read once here: without a screen port the defaults of ScreenMetrics apply, and a later
    // change of screen does not alter this copy.
    const ScreenMetrics screen = parts.ports.screen ? parts.ports.screen->metrics() : ScreenMetrics{};
    if (parts.graphicDialogs) parts.graphicDialogs->registerIn(registry);
    if (parts.state && parts.engine) registerOptionsForm(registry, parts);
    if (parts.documentDialogs) registerDocumentDialogs(registry, *parts.documentDialogs);
    // All five parts are needed; without one of them formInfo keeps its initial value. The cursor
    // port is handed on untested.
    if (parts.state && parts.engine && parts.ports.messages && parts.formInfoHost && parts.formInfoView)
        registered.formInfo = registerFormInfoOpener(
            registry, *parts.state, *parts.engine,
            {parts.ports.messages, parts.ports.cursor, parts.formInfoHost, parts.formInfoView, screen, parts.owner});
    registerResourceTools(registry, parts);
    registerPrintForm(registry, parts);
    registerEffectDialogs(registry, parts);
    registerVersionBox(registry, parts.owner, screen);
    registerPartsWindow(registry, parts);
    registerGridForm(registry, parts);
    // The three field-name callbacks are tested together, so the graph forms are registered with
    // all of them or not at all.
    if (parts.makeNewFieldName && parts.isFieldNameListed && parts.addFieldNameItem) registerGraphForms(registry, parts);
    registerAlignForm(registry, parts);
    registerFieldSortForm(registry, parts);
    registerPageKeyForm(registry, parts);
    registerFieldInfoWindow(registry, parts);
    registerTextDialogs(registry, parts);
    registerObjectDialogs(registry, parts);
    registerWizardForm(registry, parts);
    return registered;
}

void RegisteredGraphicDialogs::showColorChooser() { registry_.open(kColorChooserName); }
void RegisteredGraphicDialogs::showFillStyle() { registry_.open(kFillStyleName); }

void RegisteredToolWindows::showDataPrint() { registry_.open(QStringLiteral("DataPrint")); }
void RegisteredToolWindows::showFontForm() { registry_.open(kFontFormName); }
void RegisteredToolWindows::showGaiji() { registry_.open(kGaijiFormName); }
void RegisteredToolWindows::showParts() { registry_.open(kPartsWindowName); }
// Unloading is a registered name of its own, so it goes through open like the showing calls.
void RegisteredToolWindows::unloadParts() { registry_.open(kPartsUnloadName); }
void RegisteredToolWindows::showWizFormCreate() { registry_.open(kWizFormCreateName); }

}  // namespace rpt::designer::ui
