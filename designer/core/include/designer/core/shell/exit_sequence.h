// The designer's exit: the question before unsaved changes are lost, the toolbar layout kept or
// removed, the engine context freed, the settings saved, the run's work files and the stale ones
// of earlier runs deleted, the printer context released and the program ended. Every step after
// the question ignores its own failure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/work_files.h"

namespace rpt::designer {

class EngineApi;
class TimerPort;

struct ExitServices {
    EngineApi* engine = nullptr;
    TimerPort* timers = nullptr;  // the window's timers, stopped before the engine context goes
    SettingsServices settings;  // messages, store, window, tools ...
    QString toolbarLayoutPath;  // the user's "rptedcore.Atb"
    std::function<std::time_t()> now;                    // the base clock
    std::function<void(std::int32_t dc)> releasePrinterDc;
    std::function<void()> quit;                          // ends the program
    std::array<WorkFileLock, 2>* workFileLocks = nullptr;  // the run's locks, dropped before deleting
};

inline const QString kUnsavedQuestion = QStringLiteral("修正分が保存されていません。このまま終了してもよろしいですか。");

// MainForm.Form_Unload: 1 in `cancel` keeps the designer running, unchanged.
void FormUnload(DesignerState& s, const ExitServices& services, std::int32_t& cancel);

}  // namespace rpt::designer
