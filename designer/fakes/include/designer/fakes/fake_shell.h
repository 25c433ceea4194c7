// Recording fakes of the main window's operations that the form files call, and of the document
// dialogs with scripted answers (password dialog, new-form dialog). All write to the neighbours'
// call log.
#pragma once

#include <deque>
#include <functional>

#include "designer/core/document/form_files.h"
#include "designer/core/state/designer_state.h"
#include "designer/fakes/fake_neighbours.h"

namespace rpt::designer {

class RecordingShell final : public ShellOperations {
public:
    explicit RecordingShell(CallLog& log) : log_(log) {}
    void m_subActiveToolbarEnable(bool on) override { log_.add("m_subActiveToolbarEnable", {arg(on ? -1 : 0)}); }
    void mnuDispFormCreate_Click() override { log_.add("mnuDispFormCreate_Click"); }
    void g_subSetStaticMode() override {
        log_.add("g_subSetStaticMode");
        if (onSetStaticMode) onSetStaticMode();
    }
    void SetOrientTools(std::int32_t v) override { log_.add("SetOrientTools", {arg(v)}); }
    void SetPaperTools(std::int32_t v) override { log_.add("SetPaperTools", {arg(v)}); }
    void SetGridIndexX(std::int32_t v) override { log_.add("SetGridIndexX", {arg(v)}); }
    void SetGridIndexY(std::int32_t v) override { log_.add("SetGridIndexY", {arg(v)}); }
    void Form_Resize() override { log_.add("Form_Resize"); }
    void SelectDrawTool(std::int32_t code) override { log_.add("SelectDrawTool", {arg(code)}); }
    bool pagePanelVisible() override { return pagePanel; }

    bool pagePanel = false;
    std::function<void()> onSetStaticMode;  // may throw, as a failing step would

private:
    CallLog& log_;
};

// The password dialog answers from `passwordAnswers` (0 cancel, 1 accepted, 2 read-only), the
// new-form dialog with `newFileAnswer` (-1 cancelled, 0 confirmed) after running `onNewFile`.
class ScriptedDocumentDialogs final : public DocumentDialogServices {
public:
    ScriptedDocumentDialogs(DesignerState& state, CallLog& log) : s_(state), log_(log) {}
    void showFileInfo() override { log_.add("showFileInfo"); }
    void showPassNew() override { log_.add("showPassNew"); }
    void showPassword() override {
        log_.add("showPassword");
        s_.g_intPasswordAnswer = passwordAnswers.empty() ? std::int16_t{0} : passwordAnswers.front();
        if (!passwordAnswers.empty()) passwordAnswers.pop_front();
    }
    void showNewFile() override {
        log_.add("showNewFile");
        if (onNewFile) onNewFile();
        s_.g_intNewFileCancel = newFileAnswer;
    }
    void showOptionForm() override { log_.add("showOptionForm"); }
    void showPaperInfo(bool, std::int32_t) override { log_.add("showPaperInfo"); }

    std::deque<std::int16_t> passwordAnswers;
    std::int16_t newFileAnswer = 0;
    std::function<void()> onNewFile;

private:
    DesignerState& s_;
    CallLog& log_;
};

}  // namespace rpt::designer
