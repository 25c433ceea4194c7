// The new-form dialog without its widgets: the kind of form chosen (page form or section form), and
// OK turning the designer's document, view and panels into an empty form of that kind.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

struct DesignerState;
class DocumentPages;
class EngineApi;
class ShellOperations;
class StatusDisplay;

inline const QString kNewFileCaption = QStringLiteral("新規作成");
inline const QString kNewFileOutOfMemory = QStringLiteral("メモリ不足です。");
// The rulers' background: the system colour index of the button face.
inline constexpr std::int32_t kNewFileRulerColor = 15;
inline constexpr std::int32_t kFirstSectionHeight = 2880;
// The pause before the zoom list is refilled, milliseconds, and the timer that makes it.
inline constexpr int kNewFileWaitMs = 100;
inline const QString kNewFileWaitTimer = QStringLiteral("newFileWait");

// The answers of the dialog (g_intNewFileCancel).
inline constexpr std::int16_t kNewFileCancelled = -1, kNewFileConfirmed = 0;

enum class NewFormKind : int { PageForm = 0, SectionForm = 1 };

// What OK asks of the main window beyond the neighbours' services.
class NewFileHost {
public:
    virtual ~NewFileHost() = default;
    // Shows the section base pictSpltBase and hides the page form's frame SSPanelMainFrame.
    virtual void ShowSectionBase() = 0;
    virtual void SetMainCaption() = 0;
    // Repaints the current drawing surface (g_objCanvas).
    virtual void RefreshCanvas() = 0;
};

struct NewFileServices {
    Ports ports;  // timers (the pause), cursor, messages
    Neighbours neighbours;
    ShellOperations* shell = nullptr;
    DocumentPages* pages = nullptr;
    StatusDisplay* status = nullptr;
    NewFileHost* host = nullptr;
};

class NewFileDialog {
public:
    NewFileDialog(DesignerState& state, EngineApi& engine, const NewFileServices& services);

    // Loading: the answer is "cancelled" and the kind of the open form is preselected.
    void load();
    NewFormKind kind() const { return kind_; }
    void selectKind(NewFormKind kind) { kind_ = kind; }
    void cancel();
    // OK: makes the empty form, pausing once through the timer port; `unload` runs when the
    // dialog is to close (at once when the engine refuses a step, after the pause otherwise).
    void ok(std::function<void()> unload);

private:
    // The engine's steps of the chosen kind; false after an engine call failed (its message shown).
    bool resetEngine();
    bool engineStep(std::int32_t result);
    void afterPause();
    void setPointer(PointerShape shape);

    DesignerState& s_;
    EngineApi& engine_;
    NewFileServices services_;
    NewFormKind kind_ = NewFormKind::PageForm;
    std::function<void()> unload_;
};

}  // namespace rpt::designer
