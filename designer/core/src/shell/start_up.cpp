/*
 * Brings up the main window in a fixed sequence of steps that fill the shared DesignerState and
 * drive the window, canvas, panels and engine through their interfaces. Defaults go in first, then
 * the saved settings, then the work files, form kind, tools and window placement that depend on
 * them. A stored flag is set once the settings step is done and cleared at the very end, so a
 * start that breaks off in between makes the next one run without the saved settings. MainFormLoad
 * wraps the sequence and turns standard exceptions into message boxes and a failed result.
 */
#include "designer/core/shell/start_up.h"

#include <cmath>
#include <exception>
#include <system_error>

#include <QDir>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/document/recent_files.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/color_palette.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

constexpr std::int32_t kPageFormVersion = 801, kSectionFormVersion = 901;
constexpr std::int32_t kLandscape = 2, kPaperA4 = 9;
// 210 mm, and half of it rounded to the even whole number.
constexpr std::int32_t kProvisionalPaper = 11905, kProvisionalSurface = 5952;

void say(MessagesPort* messages, const QString& text, MessageIcon icon) {
    if (messages) messages->show({text, kMessageTitle, icon, MessageButtons::Ok});
}

// The toolbar bands and the View tools that show them, in the order they are checked.
const std::pair<const char*, const char*> kBandTools[] = {
    {"描画ツール", "ID_DispToolBarDraw"},
    {"フォーム設計", "ID_DispToolBarForm"},
    {"帳票印刷", "ID_DispToolBarChohyo"},
};

// The start-up error box, and for a failure that carries an error number the second box with it.
void startUpFailed(DesignerState& s, const StartUpServices& services, std::int32_t number, const QString& source,
                   const QString& description) {
    // The sequence may have thrown while the hourglass was showing or while g_intToolSuppress was
    // -1, so both are put back here.
    if (services.cursor) services.cursor->setPointer(PointerShape::Default);
    MessagesPort* messages = services.settings.messages;
    say(messages, kStartUpErrorText, MessageIcon::Critical);
    if (number != 0 && messages)
        messages->show({StartUpErrorNumberText(number, source, description), kErrorNumberTitle, MessageIcon::None,
                        MessageButtons::Ok});
    s.g_intToolSuppress = 0;
}

// Lives for one start and holds only references, so the state and services must outlive it. The
// window and the engine are required, as they are used without a null test. The canvas, panels,
// tools, store, screen, cursor and messages may be absent, and their steps are then skipped.
class Loader {
public:
    Loader(DesignerState& s, const StartUpServices& services) : s_(s), sv_(services), w_(*services.window) {}

    void run(const QString& commandFile) {
        // 1, 2
        s_.g_lngPixelAllowance = sv_.settings.screen ? sv_.settings.screen->metrics().twipsPerPixelY : 15;
        s_.g_objCanvas = kCanvasPageForm;
        // 3
        if (panels()) {
            panels()->LoadPropertyRows();
            panels()->InitPropertyPanel();
        }
        // 4, 5
        bool workFilesFailed = false;
        pointer(PointerShape::Hourglass);
        s_.g_lngLoading = 1;
        w_.setProgress(1);
        // 7, 8
        CheckPrinterDC(s_, *sv_.engine, sv_.settings.printer, sv_.settings.messages, panels());
        w_.setProgress(2);
        w_.hideForLoad();
        // 9: provisional paper and surface until the settings are in.
        s_.g_lngPaperAttr.PaperWidth = s_.g_lngPaperAttr.PaperHeight = kProvisionalPaper;
        s_.g_lngSurfaceWidth = s_.g_lngSurfaceHeight = kProvisionalSurface;
        s_.g_lngScrollX = s_.g_lngScrollY = 0;
        if (panels()) panels()->SetObjectKind(0);
        s_.g_lngZoom = 0;
        s_.LabelPrint = 0;
        if (panels()) panels()->SetPageExtent();
        // 11
        w_.setProgress(3);
        // Must come before the settings are loaded: a missing or refused stored value leaves its
        // member as it stands, so what is set here remains in force.
        InitGlobalDefaults(s_, sv_.defaults);
        w_.setProgress(4);
        w_.setProgress(5);
        // 12: the saved settings unless the last start did not come to its end.
        loadSettingsUnlessLastStartFailed();
        // 13, 14
        if (sv_.canvas) sv_.canvas->CalcPaperArea();
        InitColorPalette(s_);
        w_.setProgress(6);
        w_.applyDisplayFlags();
        if (tools()) SetColorTools(s_, *tools());
        w_.setProgress(7);
        // 15
        const std::array<double, 2> surface = w_.drawingSurfaceSize();
        m_subInitWorkArea(s_, surface[0], surface[1]);
        // 16: the run's work files; without them the start goes on and the options dialog opens.
        // The per-user work folder may live in the session's runtime folder, which a new session
        // starts empty: it is made again.
        if (!s_.g_strWorkDirectory.isEmpty() && s_.g_strWorkDirectory == PerUserWorkFolder(sv_.defaults))
            QDir().mkpath(s_.g_strWorkDirectory);
        // Each name is locked before the next one is made. An empty name means that no file could
        // be named, and it gets no lock.
        for (std::size_t i = 0; i < 2; ++i) {
            s_.g_strWorkFiles[i] = MakeWorkFileName(s_.g_strWorkDirectory, s_.g_strTmpFileNoExtention);
            if (sv_.workFileLocks && !s_.g_strWorkFiles[i].isEmpty())
                (*sv_.workFileLocks)[i] = WorkFileLock(s_.g_strWorkFiles[i]);
        }
        if (s_.g_strWorkFiles[0].isEmpty() || s_.g_strWorkFiles[1].isEmpty()) {
            say(sv_.settings.messages, kWorkFilesFailedText, MessageIcon::Critical);
            workFilesFailed = true;
        }
        // 17
        s_.g_lngLoading = 0;
        if (sv_.canvas) {
            sv_.canvas->m_subSpltSetScale(s_.g_lngZoom);
            sv_.canvas->m_subSpltSetWidth(s_.g_lngDrawExtent[0]);
        }
        // 18
        setUpFormKind();
        // 19, 20
        if (panels()) panels()->SetZoomList();
        s_.g_lngCurPage = 1;
        if (sv_.canvas) sv_.canvas->PutEngineInfo();
        w_.refreshView();
        w_.setProgress(8);
        s_.g_lngFullRedraw = 1;
        if (sv_.canvas) sv_.canvas->RedrawCanvas();
        if (panels()) {
            panels()->SetFontList();
            panels()->ShowDefaultProperties();
        }
        w_.setProgress(9);
        w_.setProgress(10);
        // 21, 22, 23
        if (tools()) SetMenuLastFileName(s_, *tools());
        // SaveAllSettings copies the pending values over the live ones, so they must start out
        // equal. Otherwise a save without a visit to the options would overwrite the work folder
        // and base name.
        s_.g_strPendingWorkDirectory = s_.g_strWorkDirectory;
        s_.g_strPendingTmpFileName = s_.g_strTmpFileNoExtention;
        w_.setOutOfPaperColor(s_.ColorOutofPaper);
        // 24
        s_.g_intToolSuppress = -1;
        if (tools()) tools()->setState(QStringLiteral("ID_ChohyoMode"), 0);
        showRulers();
        s_.g_intToolSuppress = 0;
        // 25
        if (s_.PrintSenyouMode == 1) s_.g_lngReportPrintMode = 1;
        // 26
        if (!commandFile.isEmpty() && !w_.openForm(commandFile))
            say(sv_.settings.messages, CommandFileOpenErrorText(commandFile), MessageIcon::Exclamation);
        // 27, 28
        w_.setStatusPanels();
        pointer(PointerShape::Default);
        s_.g_lngLoading = 0;
        // Put off until the pointer is back to normal and the loading flag is cleared, although
        // the failure was reported earlier.
        if (workFilesFailed) w_.showOptionsDialog();
        // 29, 30, 31
        if (sv_.canvas) {
            sv_.canvas->SetWindowMode();
            sv_.canvas->SSPanelMainFrame_Resize();
        }
        w_.setScaleTools(s_.g_lngScaleIndex);
        // The state counts attach modes and scales from 1, while this call and the zoom combo
        // count from 0. A g_lngScaleIndex of 5 thus selects combo entry 4.
        w_.setGridAttachMode(s_.g_lngGridAttachMode - 1);
        s_.g_intToolSuppress = -1;
        if (tools()) tools()->setComboIndex(QStringLiteral("ID_Zoom"), s_.g_lngScaleIndex - 1);
        s_.g_intToolSuppress = 0;
        if (sv_.canvas) sv_.canvas->SetWindowMode();
        // 32: the toolbar layout; its failures leave the built-in one.
        try {
            // If this throws, the loop below is skipped too and the band tools keep their states.
            // The start goes on in either case.
            w_.loadToolbarLayout();
            if (tools())
                for (const auto& [band, tool] : kBandTools)
                    tools()->setState(QString::fromUtf8(tool), tools()->bandVisible(QString::fromUtf8(band)) ? 1 : 0);
        } catch (const std::exception&) {
        }
        // 33, 34
        if (MainWindowGeometry* geometry = w_.geometry(); geometry && sv_.settings.screen)
            geometry->setPlacement(ClampStartPlacement(geometry->placement(), sv_.settings.screen->metrics()));
        w_.arrangeAndShow();
        // 35: the chohyo wizard's timer has nothing to run; only the form wizard opens.
        if (s_.g_lngReportPrintMode != 1 && s_.DispFormWizard != 0) w_.armFormWizard();
        // 36, 37
        w_.setStaticModeAndPageList();
        // Reached only when no step has thrown past its own handler. Missing work files do not
        // count as a failed start, so the flag is cleared for them as well.
        writeStartUp(0);
        s_.g_lngModified = 0;
    }

private:
    SidePanelServices* panels() const { return sv_.settings.panels; }
    ToolRegistry* tools() const { return sv_.settings.tools; }
    void pointer(PointerShape shape) {
        if (sv_.cursor) sv_.cursor->setPointer(shape);
    }
    // Commits at once, so that the flag is in the store even if the program ends before anything
    // else is saved.
    void writeStartUp(std::int32_t value) {
        if (!sv_.settings.store) return;
        AccessInitSettingInt(*sv_.settings.store, 1, kStartUpKey, value);
        sv_.settings.store->commit();
    }
    // A flag of 0 means that the last start finished, and the settings are loaded. With 1 still
    // stored they are skipped, this start runs on the defaults, and if it finishes, the next one
    // loads them again. The services are copied because the window geometry has to be added and
    // sv_ is constant.
    void loadSettingsUnlessLastStartFailed() {
        if (!sv_.settings.store) return;
        std::int32_t startUp = 0;  // a missing key counts as 0
        AccessInitSettingInt(*sv_.settings.store, 0, kStartUpKey, startUp);
        if (startUp == 0) {
            SettingsServices settings = sv_.settings;
            settings.window = w_.geometry();
            LoadAllSettings(s_, settings);
        }
        writeStartUp(1);
    }
    // A g_lngStaticForm other than 0 selects the page form. For the section form the page key must
    // be set before the canvas calls, since m_subSpltShow is given that key.
    void setUpFormKind() {
        const bool pageForm = s_.g_lngStaticForm != 0;
        if (pageForm) {
            s_.g_objCanvas = kCanvasPageForm;
            sv_.engine->setVersion(kPageFormVersion);
        } else {
            s_.g_objCanvas = 0;
            sv_.engine->setVersion(kSectionFormVersion);
            s_.g_strPageKey = kFirstSectionKey;
            if (sv_.canvas) {
                sv_.canvas->g_subSpltInit(-1);
                // Section 1's title shows the key.
                sv_.canvas->m_subSpltShow(s_.g_strPageKey, 0, s_.LabelSize1);
            }
        }
        w_.showFormKind(pageForm);
    }
    void showRulers() {
        const bool pageForm = s_.g_lngStaticForm != 0;
        if (s_.DispRuler == 1) {
            if (pageForm) {
                w_.showRulerFrames(true);
                sv_.engine->drawVruler(kRulerBackColor);
                sv_.engine->drawHruler(kRulerBackColor);
            } else {
                w_.showRulerFrames(true);
                w_.showRulerFrames(false);
                if (sv_.canvas) {
                    sv_.canvas->g_subSpltShowRuler(0);
                    sv_.canvas->g_subSpltShowRuler(-1);
                }
            }
        } else {
            w_.showRulerFrames(false);
            // Any value other than 1 counts as hidden and becomes 0, so a stored -1 is written
            // back as 0 by the next save.
            s_.DispRuler = 0;
            if (!pageForm && sv_.canvas) sv_.canvas->g_subSpltShowRuler(0);
        }
    }

    DesignerState& s_;
    const StartUpServices& sv_;
    StartUpWindow& w_;
};

}  // namespace

QString CommandFileOpenErrorText(const QString& file) {
    return QStringLiteral("ファイル ") + file + QStringLiteral(" オープンエラー");
}

// Both 0 and -1 from the engine mean failure. The handle goes into the state only on success, so a
// failed call leaves the earlier one in place.
bool CreateEngineContext(DesignerState& s, EngineApi& engine, MessagesPort* messages) {
    const std::int32_t handle = engine.create();
    if (handle == 0 || handle == -1) {
        say(messages, kNoMemoryText, MessageIcon::Critical);
        return false;
    }
    s.g_lngEngineHandle = handle;
    return true;
}

// A missing printer name, a device context of 0 and a standard exception all end in the same
// place: name and context are cleared together and the user is told. Nothing is thrown on for
// these, so the start continues without a printer.
void CheckPrinterDC(DesignerState& s, EngineApi& engine, const PrinterPort* printer, MessagesPort* messages,
                    SidePanelServices* panels) {
    try {
        const std::optional<QString> name = printer ? printer->defaultPrinterName() : std::nullopt;
        if (name) {
            s.g_strPrinterName = *name;
            s.g_lngPrinterDC = engine.getPrinterDC(*name, kLandscape, kPaperA4, 0, 0);
            if (s.g_lngPrinterDC != 0) {
                if (panels) panels->GetPrinterOffset(s.g_lngPrinterDC);
                return;
            }
        }
    } catch (const std::exception&) {
    }
    s.g_strPrinterName.clear();
    s.g_lngPrinterDC = 0;
    say(messages, kNoPrinterText, MessageIcon::Critical);
}

// Starts the work area afresh with one page, no scroll and an empty dirty rectangle. The measured
// surface size is rounded half to even and replaces the provisional one.
void m_subInitWorkArea(DesignerState& s, double surfaceWidth, double surfaceHeight) {
    s.g_lngCurPage = 1;
    s.g_lngPageCount = 1;
    s.g_lngSurfaceWidth = roundHalfEvenOr(surfaceWidth, 0);
    s.g_lngSurfaceHeight = roundHalfEvenOr(surfaceHeight, 0);
    s.g_lngScrollX = s.g_lngScrollY = 0;
    s.g_lngDirtyRect = {0, 0, 0, 0};
    s.ColorMode = 1;
}

// The minimum size is applied last and so wins over the screen limit: on a screen smaller than
// kMinStartWindow the window keeps the minimum. Only negative positions are moved, so a left of
// -200 becomes 0 and one beyond the right edge stays.
WindowPlacement ClampStartPlacement(WindowPlacement p, const ScreenMetrics& screen) {
    if (p.top < 0) p.top = 0;
    if (p.left < 0) p.left = 0;
    if (p.width > screen.width) p.width = screen.width;
    if (p.height > screen.height) p.height = screen.height;
    if (p.width < kMinStartWindow) p.width = kMinStartWindow;
    if (p.height < kMinStartWindow) p.height = kMinStartWindow;
    return p;
}

// Repaints at most once for a given time value and stops a paint from setting off itself. With
// last_ at 1.0, a paint at 2.0 sets busy_ and refreshes; if pump then delivers a paint at 2.1,
// that call only records 2.1, clears busy_ and returns. Another paint at 2.1 is dropped because
// the time has not changed.
void RepaintGuard::Form_Paint(float now, const std::function<void()>& refreshView, const std::function<void()>& pump) {
    if (busy_) {
        last_ = now;
        busy_ = false;
        return;
    }
    if (now == last_) return;
    last_ = now;
    busy_ = true;
    if (refreshView) refreshView();
    if (pump) pump();
    busy_ = false;
}

// Numbers from 0 up get an extra blank where the minus sign would stand, so 7 follows two blanks
// and -5 follows one. The source comes directly after the number.
QString StartUpErrorNumberText(std::int32_t number, const QString& source, const QString& description) {
    return QStringLiteral("エラー番号 ") + (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number) +
           source + QStringLiteral(" でエラーが発生しました。 ") + QLatin1Char('\n') + description;
}

// The system_error handler must come first, because that type derives from std::exception and
// would otherwise lose its number. An error code of 2 brings up two boxes; other standard
// exceptions pass 0 and show only the general one.
StartUpResult MainFormLoad(DesignerState& s, const StartUpServices& services, const QString& commandFile) {
    try {
        Loader(s, services).run(commandFile);
        return StartUpResult::Started;
    } catch (const std::system_error& e) {
        startUpFailed(s, services, e.code().value(), QString::fromUtf8(e.code().category().name()),
                      QString::fromLocal8Bit(e.what()));
        return StartUpResult::Failed;
    } catch (const std::exception&) {
        startUpFailed(s, services, 0, {}, {});
        return StartUpResult::Failed;
    }
}

}  // namespace rpt::designer
