// The designer's start: the printer check, the work area reset, the window clamp, the repaint
// guard and the main window's load sequence, which restores or resets the settings, makes the work
// files, prepares the canvas for the form kind, opens the command-line form and shows the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/work_files.h"

namespace rpt::designer {

class CanvasServices;
class CursorPort;
class EngineApi;
class MessagesPort;
class PrinterPort;
class SidePanelServices;
class ToolRegistry;
struct DesignerState;
struct ScreenMetrics;

inline const QString kNoMemoryText = QStringLiteral("メモリ不足です。");
inline const QString kNoPrinterText = QStringLiteral("プリンタドライバの設定を行ない、再起動して下さい。");
inline const QString kWorkFilesFailedText =
    QStringLiteral("作業ファイルが作成できません。環境設定で、作業ﾃﾞｨﾚｸﾄﾘと作業ﾌｧｲﾙ名を確認して下さい。");
inline const QString kStartUpErrorText = QStringLiteral("起動エラー ");
inline const QString kStartUpKey = QStringLiteral("StartUp");
inline const QString kFirstSectionKey = QStringLiteral("ｾｸｼｮﾝ1");
// The system colour index of the ruler background.
inline constexpr std::int32_t kRulerBackColor = 15;
// The smallest window the start leaves, in twips.
inline constexpr std::int32_t kMinStartWindow = 5000;

// "ファイル <name> オープンエラー"
QString CommandFileOpenErrorText(const QString& file);

// The second box of a failed start, for a failure that carries an error number: "エラー番号 ", the
// number (a blank before a non-negative one), the source, " でエラーが発生しました。 ", a line
// break and the description.
inline const QString kErrorNumberTitle = QStringLiteral("エラー");
QString StartUpErrorNumberText(std::int32_t number, const QString& source, const QString& description);

// The engine context of the run: false (after the message) when none can be made.
bool CreateEngineContext(DesignerState& s, EngineApi& engine, MessagesPort* messages);

// Opens a device context on the default printer (landscape A4) and stores its offsets; without a
// printer or a context the name is cleared, the context is 0 and the user is told.
void CheckPrinterDC(DesignerState& s, EngineApi& engine, const PrinterPort* printer, MessagesPort* messages,
                    SidePanelServices* panels);

// Page 1 of 1, the surface size of the drawing surface (twips), the origin, no dirty rectangle,
// colour drawing on.
void m_subInitWorkArea(DesignerState& s, double surfaceWidth, double surfaceHeight);

// Top and left at least 0, no larger than the screen, then at least 5000 twips each way (so a
// screen smaller than that leaves the window larger than the screen).
WindowPlacement ClampStartPlacement(WindowPlacement placement, const ScreenMetrics& screen);

// MainForm.Form_Paint: at most one refresh per clock value; a paint that arrives during the
// refresh is absorbed.
class RepaintGuard {
public:
    // `now`: seconds since midnight.
    void Form_Paint(float now, const std::function<void()>& refreshView, const std::function<void()>& pump);

private:
    bool busy_ = false;
    float last_ = -1;
};

// The parts of the main window the load sequence runs on.
class StartUpWindow {
public:
    virtual ~StartUpWindow() = default;
    // Progress step 1..10 of the splash.
    virtual void setProgress(int step) = 0;
    // The window and its status bar hidden while they load.
    virtual void hideForLoad() = 0;
    // The drawing surface's width and height in twips.
    virtual std::array<double, 2> drawingSurfaceSize() const = 0;
    // The placement and split the settings store restores; null when none.
    virtual MainWindowGeometry* geometry() = 0;
    virtual void applyDisplayFlags() = 0;
    // The page form's canvas frame, or the section view's.
    virtual void showFormKind(bool pageForm) = 0;
    virtual void refreshView() = 0;
    virtual void setOutOfPaperColor(std::int32_t color) = 0;
    virtual void showRulerFrames(bool shown) = 0;
    // False when the form was not opened.
    virtual bool openForm(const QString& path) = 0;
    virtual void setStatusPanels() = 0;
    // The options dialog, for a work folder or base name that does not work.
    virtual void showOptionsDialog() = 0;
    virtual void setScaleTools(std::int32_t step) = 0;
    virtual void setGridAttachMode(std::int32_t index) = 0;
    // The saved toolbar layout; any failure leaves the built-in one.
    virtual void loadToolbarLayout() = 0;
    // m_subActiveToolbarEnable, m_subArrangePanels, then the window shown.
    virtual void arrangeAndShow() = 0;
    // The form-creation wizard once the window is shown.
    virtual void armFormWizard() = 0;
    // g_subSetStaticMode, SetPageList.
    virtual void setStaticModeAndPageList() = 0;
};

struct StartUpServices {
    EngineApi* engine = nullptr;
    SettingsServices settings;  // store, panels, messages, printer, screen, tools; the window is asked for
    GlobalDefaultsServices defaults;
    CanvasServices* canvas = nullptr;
    CursorPort* cursor = nullptr;
    StartUpWindow* window = nullptr;
    std::array<WorkFileLock, 2>* workFileLocks = nullptr;  // the run's work files, locked while it runs
};

enum class StartUpResult { Started, Failed };

// MainForm.Form_Load, with the engine context already made. On a failure the user is told (a
// failure with an error number, a std::system_error, in a second box) and nothing of the exit
// runs: StartUp stays 1, so the next start runs on the defaults.
StartUpResult MainFormLoad(DesignerState& s, const StartUpServices& services, const QString& commandFile);

}  // namespace rpt::designer
