// The one push of the view, document and page settings to the engine (PutEngineInfo), and the
// printer information context the engine measures text with (GetPrinterDpi).
//
// Texts are trimmed of blanks and cut at a character boundary to their engine field before they go,
// so the engine's own byte cut never splits a double-byte character. A text without a CP932 form
// or a path over 260 bytes is not sent: the engine keeps the value it holds, and the user is told
// once per refused value which setting it was.
#pragma once

#include <cstdint>
#include <map>

#include <QString>

#include "designer/core/canvas/canvas_layout.h"  // kRulerThickness
#include "designer/core/common/name_sequence.h"
#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

struct DesignerState;
class MessagesPort;
class ScreenPort;

// The device contexts of the designer's drawing surfaces, as the engine takes them.
class DrawingContexts {
public:
    virtual ~DrawingContexts() = default;
    // The surface g_objCanvas names (the page form's canvas, or a section's window by index): the
    // id the engine keeps as its window, and the context it draws into.
    virtual std::int32_t surfaceWindow(std::int32_t canvas) const = 0;
    virtual std::int32_t surfaceDc(std::int32_t canvas) const = 0;
    // The rulers: the page form's pair, or the section view's horizontal ruler and the vertical
    // ruler of the section with that 0-based index.
    virtual std::int32_t horizontalRulerDc(bool sectionForm) const = 0;
    virtual std::int32_t verticalRulerDc(bool sectionForm, std::int32_t section) const = 0;
    // A context of the screen's resolution to measure text with when no printer's is used.
    virtual std::int32_t screenReferenceDc() const = 0;
    // Releases a printer information context the engine handed out.
    virtual void releaseDc(std::int32_t dc) = 0;
};

// Field sizes of the pushed texts, in CP932 bytes.
inline constexpr std::int32_t kFormNameBytes = 32, kFormCreatorBytes = 32, kFormDescriptionBytes = 256;
inline constexpr std::int32_t kKinsokuHeadBytes = 192, kKinsokuTailBytes = 64;
inline constexpr std::int32_t kPageTextBytes = 32, kFormTextBytes = 1024;  // the page key: name_sequence.h

// A text as the engine's header takes it: blanks trimmed at both ends, cut at a character boundary
// within `bytes` CP932 bytes.
QString PushedText(const QString& text, std::int32_t bytes);

// The current page's settings for zevPutFormInfo. A section form sends its page and drawing
// extents in place of the paper and print area.
FormInfo PushedFormInfo(const DesignerState& s);

// The message of a refused setting; %1 is the setting's name.
inline const QString kSettingRefusedMessage =
    QStringLiteral("%1 をエンジンに渡せません（CP932 で表せない文字を含むか、パスが 260 バイトを超えています）。"
                   "前の値のまま使います。");

struct EngineSettingsPushServices {
    DrawingContexts* contexts = nullptr;
    ScreenPort* screen = nullptr;      // twips per pixel; 15 without one
    MessagesPort* messages = nullptr;  // refused settings
};

class EngineSettingsPush {
public:
    EngineSettingsPush(DesignerState& state, EngineApi& engine, const EngineSettingsPushServices& services);

    // zevPutVbInfo, zevPutVbInfo2, zevPutGlbInfo and zevPutFormInfo with the current values; nothing
    // while the engine handle, the zoom or the current page is 0. Results are not examined.
    void PutEngineInfo();
    // Its last two records alone: the global information (the rulers' contexts are those of the
    // current section) and the current page's form information. A section form's section push.
    void PutGlobalInfo();
    void PutFormInfo();
    // A printer information context for the current paper on g_strPrinterName replaces
    // g_lngPrinterDC (the old one is released); a printer that cannot be opened keeps the old one.
    // Then PutEngineInfo.
    void GetPrinterDpi();

private:
    enum class Setting {
        WorkFile, TempFile, FormName, Creator, Description, KinsokuHead, KinsokuTail, ImageDir,
        PageKey, PageText, FormText, PrinterName,
    };
    GlobalInfo globalInfo(bool sectionForm);
    // The value sent in place of a refused one: what the engine holds.
    void keepEngineTexts(GlobalInfo& info);
    void keepEngineTexts(FormInfo& info);
    bool refused(Setting setting, const QString& value, bool path);
    void report(Setting setting, const QString& value);
    std::int32_t screenDpi() const;

    DesignerState& s_;
    EngineApi& engine_;
    EngineSettingsPushServices services_;
    // The paths the engine took last (it has no getter for them), for the handle they went to.
    std::int32_t pathsHandle_ = 0;
    std::map<Setting, QString> sentPaths_;
    // The refused value last reported per setting.
    std::map<Setting, QString> reported_;
};

}  // namespace rpt::designer
