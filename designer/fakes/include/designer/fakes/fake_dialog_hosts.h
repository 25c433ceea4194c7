// Dialog hosts that do nothing, for tests that drive a dialog's model without a main window.
#pragma once

#include "designer/core/dialogs/form_info_dialog.h"
#include "designer/core/dialogs/options_dialog.h"

namespace rpt::designer {

// Implements the callbacks of the form-info and options dialogs as empty bodies without state, so
// one object can be reused across tests, and a test learns nothing from it about which callbacks
// ran.
class NoFormInfoHost final : public FormInfoHost {
public:
    void SetPaperTools(std::int32_t) override {}
    void SetOrientTools(std::int32_t) override {}
    void ResetZoomTo100() override {}
    void SetPageExtent() override {}
    void ReloadSections() override {}
    void SetParamWindow() override {}
};

class NoFormInfoView final : public FormInfoViewRefresh {
public:
    void ScrollToOrigin() override {}
    void RefreshView() override {}
    void RedrawCanvas() override {}
    void SetMainCaption() override {}
    void SetScrollSteps() override {}
};

class NoOptionsHost final : public OptionsHost {
public:
    void SetOutOfPaperColor(std::int32_t) override {}
    void PutEngineInfo() override {}
    void RefreshSections() override {}
    // Returns at once without showing anything or reporting a chosen folder back to the caller.
    void ShowFolderPicker(const QString&) override {}
};

}  // namespace rpt::designer
