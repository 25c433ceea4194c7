/*
 * Copies designer state into the report engine's structures and sends them: view data first, then
 * document-wide data, then the current form. Texts are trimmed and cut to byte limits while a
 * structure is filled, then checked for what the engine's encoding can hold. A text that fails the
 * check is reported to the user and replaced by the value the engine already has, so one bad
 * setting does not stop the rest. The full push needs an engine handle, a zoom and a current page,
 * and acquiring a printer context ends by running it again.
 */
#include "designer/core/engine/engine_settings_push.h"

#include <cmath>
#include <optional>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/document/paper_geometry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kScreenOutput = 1;
// Used when no screen service exists or it reports a width that is not positive; 1440 twips per
// inch / 15 gives 96 dpi.
constexpr std::int32_t kDefaultTwipsPerPixel = 15;

}  // namespace

// The limit counts bytes, not characters: in code page 932 a kanji takes two, so 10 bytes hold
// five. Blanks are trimmed before the cut so that they do not use up the limit.
QString PushedText(const QString& text, std::int32_t bytes) { return LeftAnsi(TrimBlanks(text), bytes); }

// Builds the structure from state alone, without calling the engine. A nonzero g_lngStaticForm
// takes paper and drawing sizes from the paper attributes; zero takes them from the page and draw
// extents. Margins come from the paper attributes in both cases.
FormInfo PushedFormInfo(const DesignerState& s) {
    const PaperAttributes& p = s.g_lngPaperAttr;
    const bool pageForm = s.g_lngStaticForm != 0;
    FormInfo info;
    info.paperSize = p.PaperSize;
    info.paperOrient = p.PaperOrient;
    info.paperWidth = pageForm ? p.PaperWidth : s.g_lngPageExtent[0];
    info.paperHeight = pageForm ? p.PaperHeight : s.g_lngPageExtent[1];
    info.drawWidth = pageForm ? p.DrawWidth : s.g_lngDrawExtent[0];
    info.drawHeight = pageForm ? p.DrawHeight : s.g_lngDrawExtent[1];
    info.drawMarginX = p.DrawMarginX;
    info.drawMarginY = p.DrawMarginY;
    info.gridPitchX = s.g_lngGridPitchX;
    info.gridPitchY = s.g_lngGridPitchY;
    info.gridWidthIndex = s.g_lngGridWidthIndex[0];
    info.gridHeightIndex = s.g_lngGridWidthIndex[1];
    info.pageKey = PushedText(s.g_strPageKey, kPageKeyBytes);
    info.pageText = PushedText(s.g_strFormInfoKey, kPageTextBytes);
    info.labelLayout = s.LabelPrint;
    info.labelColumns = s.LabelNo0;
    info.labelRows = s.LabelNo1;
    info.labelWidth = s.LabelSize0;
    info.labelHeight = s.LabelSize1;
    info.labelColumnGap = s.LabelGap0;
    info.labelRowGap = s.LabelGap1;
    info.queryText = PushedText(s.g_strFormInfoText, kFormTextBytes);
    return info;
}

EngineSettingsPush::EngineSettingsPush(DesignerState& state, EngineApi& engine,
                                       const EngineSettingsPushServices& services)
    : s_(state), engine_(engine), services_(services) {}

// Divides 1440 twips per inch by the twips per pixel, so 15 gives 96 and 12 gives 120. The inner
// check keeps a zero or negative metric from reaching the division.
std::int32_t EngineSettingsPush::screenDpi() const {
    const std::int32_t perPixel = services_.screen ? services_.screen->metrics().twipsPerPixelX : kDefaultTwipsPerPixel;
    return roundHalfEvenOr(1440.0 / (perPixel > 0 ? perPixel : kDefaultTwipsPerPixel), 96);
}

void EngineSettingsPush::PutEngineInfo() {
    // Without a handle, zoom or page nothing is sent, neither the view data nor the global and
    // form data below.
    if (s_.g_lngEngineHandle == 0 || s_.g_lngZoom == 0 || s_.g_lngCurPage == 0) return;
    const DrawingContexts* dcs = services_.contexts;
    const bool sectionForm = s_.g_lngStaticForm == 0;

    VbInfo vb;
    vb.outputKind = kScreenOutput;
    vb.window = dcs ? dcs->surfaceWindow(s_.g_objCanvas) : 0;
    vb.dc = dcs ? dcs->surfaceDc(s_.g_objCanvas) : 0;
    // The printer context serves as reference only when the driver is enabled and a context has
    // been acquired; otherwise the screen reference is used, or 0 without a contexts service.
    const bool printerReference = s_.UsePrinterDriver == 1 && s_.g_lngPrinterDC != 0;
    vb.dc2 = printerReference ? s_.g_lngPrinterDC : dcs ? dcs->screenReferenceDc() : 0;
    // This changes the shared state, not just the copy, and must come before the window origin is
    // read from the scroll fields below.
    if (sectionForm) {
        // Section surfaces are not scrolled by the canvas scroll bars.
        s_.g_lngScrollX = s_.g_lngScrollY = 0;
        s_.g_lngViewLeft = s_.g_lngViewTop = 0;
    }
    vb.dpi = screenDpi();
    vb.zoom = s_.g_lngZoom;
    vb.currentPage = s_.g_lngCurPage;
    vb.pictureWidth = s_.g_lngSurfaceWidth;
    vb.pictureHeight = s_.g_lngSurfaceHeight;
    vb.windowOriginX = s_.g_lngScrollX;
    vb.windowOriginY = s_.g_lngScrollY;
    // The culling rectangle as it stands: left, top, width, height.
    vb.clipLeft = s_.g_lngDirtyRect[0];
    vb.clipTop = s_.g_lngDirtyRect[1];
    vb.clipRight = s_.g_lngDirtyRect[2];
    vb.clipBottom = s_.g_lngDirtyRect[3];
    vb.colorFlag = s_.ColorMode;
    vb.gridColor = s_.ColorGrid;
    vb.backgroundColor = s_.ColorPaper;
    vb.textPatternSwitch = s_.FontPath;
    vb.drawingSetting = s_.g_lngFileSwitch;
    vb.fieldNameDisplay = s_.FieldNameDraw;
    vb.keyFieldDisplay = s_.KeyFieldDraw;
    vb.printMode = s_.PrintMode;
    engine_.putVbInfo(vb);
    engine_.putVbInfo2(0);

    PutGlobalInfo();
    PutFormInfo();
}

// Replaces refused texts before sending, then remembers the paths as the fallback for later
// pushes. When the engine reports kNotSent the old record stays, because the new paths never
// arrived.
void EngineSettingsPush::PutGlobalInfo() {
    GlobalInfo global = globalInfo(s_.g_lngStaticForm == 0);
    keepEngineTexts(global);
    if (engine_.putGlbInfo(global) != EngineApi::kNotSent) {
        sentPaths_[Setting::WorkFile] = global.workFile;
        sentPaths_[Setting::TempFile] = global.tempFile;
        sentPaths_[Setting::ImageDir] = global.imageDir;
    }
}

void EngineSettingsPush::PutFormInfo() {
    FormInfo form = PushedFormInfo(s_);
    keepEngineTexts(form);
    engine_.putFormInfo(form);
}

GlobalInfo EngineSettingsPush::globalInfo(bool sectionForm) {
    const DrawingContexts* dcs = services_.contexts;
    GlobalInfo g;
    g.printing = s_.g_lngReportPrintMode;
    g.hRulerDc = dcs ? dcs->horizontalRulerDc(sectionForm) : 0;
    // Pages count from 1 in the state and from 0 here, so page 1 asks for ruler 0.
    g.vRulerDc = dcs ? dcs->verticalRulerDc(sectionForm, s_.g_lngCurPage - 1) : 0;
    g.rulerThickness = kRulerThickness;
    g.gridAttachMode = s_.g_lngGridAttachMode;
    g.lineWidthDpi = s_.PrinterDpi;
    g.passwordDigest = s_.g_lngPasswordSet;
    // Paths are copied whole, unlike the texts below, since a trimmed or cut path would name a
    // different file.
    g.workFile = s_.g_strWorkFiles[0];
    g.tempFile = s_.g_strWorkFiles[1];
    g.formName = PushedText(s_.g_strFormName, kFormNameBytes);
    g.creator = PushedText(s_.g_strFormCreator, kFormCreatorBytes);
    g.description = PushedText(s_.g_strFormDescription, kFormDescriptionBytes);
    g.kinsokuLineStart = PushedText(s_.KinsokuCharHead, kKinsokuHeadBytes);
    g.kinsokuLineEnd = PushedText(s_.KinsokuCharTail, kKinsokuTailBytes);
    g.imageDir = s_.ImageDir;
    return g;
}

void EngineSettingsPush::keepEngineTexts(GlobalInfo& g) {
    // The engine has no getter for its paths: the ones it took last stand for them (none for a
    // context this push has not served yet, which holds none either).
    if (engine_.handle() != pathsHandle_) {
        // Paths recorded for one engine context must not be substituted into another, so a changed
        // handle empties the record.
        sentPaths_.clear();
        pathsHandle_ = engine_.handle();
    }
    for (auto [setting, path] : {std::pair{Setting::WorkFile, &g.workFile}, std::pair{Setting::TempFile, &g.tempFile},
                                 std::pair{Setting::ImageDir, &g.imageDir}})
        if (refused(setting, *path, true)) *path = sentPaths_[setting];

    std::optional<FileInfo> header;
    // Reads the file header on the first refused text and reuses it for the others, so a push with
    // no refused text makes no such call. A failed read is not kept, and the next refused text
    // tries again.
    const auto held = [&]() -> const FileInfo* {
        if (!header) {
            FileInfo f;
            if (engine_.getFileInfo(f) < 0) return nullptr;
            header = f;
        }
        return &*header;
    };
    // Pairs each outgoing text with the header member that holds the engine's own value, so one
    // loop handles them all. A new text needs a row here to be checked.
    const struct {
        Setting setting;
        QString* value;
        QString FileInfo::*engineValue;
    } texts[] = {
        {Setting::FormName, &g.formName, &FileInfo::formName},
        {Setting::Creator, &g.creator, &FileInfo::creator},
        {Setting::Description, &g.description, &FileInfo::description},
        {Setting::KinsokuHead, &g.kinsokuLineStart, &FileInfo::kinsokuLineStart},
        {Setting::KinsokuTail, &g.kinsokuLineEnd, &FileInfo::kinsokuLineEnd},
    };
    for (const auto& t : texts)
        if (refused(t.setting, *t.value, false))
            if (const FileInfo* f = held()) *t.value = f->*t.engineValue;
}

// The page key has its own getter, addressed by current page, while the other two texts share one
// read of the engine's form data. When a read fails, the values it would have replaced stay as
// they are.
void EngineSettingsPush::keepEngineTexts(FormInfo& info) {
    if (refused(Setting::PageKey, info.pageKey, false))
        if (const auto key = engine_.getPageKey(s_.g_lngCurPage)) info.pageKey = *key;
    // Both checks run before the early return so that each refused text gets its own report.
    const bool text = refused(Setting::PageText, info.pageText, false);
    const bool query = refused(Setting::FormText, info.queryText, false);
    if (!text && !query) return;
    FormInfo held;
    if (engine_.getFormInfo(held) < 0) return;
    if (text) info.pageText = held.pageText;
    if (query) info.queryText = held.queryText;
}

// Besides testing the value, this maintains the report memory: acceptance clears the entry. A bad
// value sent twice in a row is reported once, but bad, good, then the same bad value is reported
// twice.
bool EngineSettingsPush::refused(Setting setting, const QString& value, bool path) {
    const bool accepted = path ? EngineApi::pathBytes(value).has_value() : toCp932Lossless(value).has_value();
    if (accepted) {
        reported_.erase(setting);
        return false;
    }
    report(setting, value);
    return true;
}

void EngineSettingsPush::report(Setting setting, const QString& value) {
    const auto it = reported_.find(setting);
    if (it != reported_.end() && it->second == value) return;  // told once per value
    // Recorded before the check for a message service, so a value met without one also counts as
    // reported.
    reported_[setting] = value;
    if (!services_.messages) return;
    // The lookup below uses at(), which throws for a missing key, so every setting passed to
    // refused() needs a name here.
    static const std::map<Setting, QString> kNames = {
        {Setting::WorkFile, QStringLiteral("作業ファイル")},    {Setting::TempFile, QStringLiteral("一時ファイル")},
        {Setting::FormName, QStringLiteral("帳票名")},          {Setting::Creator, QStringLiteral("作成者")},
        {Setting::Description, QStringLiteral("コメント")},     {Setting::KinsokuHead, QStringLiteral("行頭禁則文字")},
        {Setting::KinsokuTail, QStringLiteral("行末禁則文字")}, {Setting::ImageDir, QStringLiteral("イメージフォルダ")},
        {Setting::PageKey, QStringLiteral("ページキー")},       {Setting::PageText, QStringLiteral("ページテキスト")},
        {Setting::FormText, QStringLiteral("帳票テキスト")},    {Setting::PrinterName, QStringLiteral("プリンタ名")},
    };
    MessageRequest request;
    request.text = kSettingRefusedMessage.arg(kNames.at(setting));
    request.icon = MessageIcon::Exclamation;
    services_.messages->show(request);
}

// Asks the engine for a printer context matching the current paper and stores it in the state; no
// resolution is computed here. The closing push runs even when no context was obtained, and then
// uses whatever context the state still holds.
void EngineSettingsPush::GetPrinterDpi() {
    const PaperAttributes& p = s_.g_lngPaperAttr;
    const std::int32_t code = PrinterPaperCode(p.PaperSize);
    const std::int32_t width = TwipsToTenthMm(p.PaperWidth), height = TwipsToTenthMm(p.PaperHeight);
    // Stays 0 when the printer name is refused, which leaves the existing context in place.
    std::int32_t dc = 0;
    if (!refused(Setting::PrinterName, s_.g_strPrinterName, false))
        dc = engine_.getPrinterDC(s_.g_strPrinterName, p.PaperOrient, code, width, height);
    if (dc != 0 && dc != EngineApi::kNotSent) {
        const std::int32_t old = s_.g_lngPrinterDC;
        // The engine may return the handle already held; releasing it then would destroy the
        // context about to be stored.
        if (old != 0 && old != dc && services_.contexts) services_.contexts->releaseDc(old);
        s_.g_lngPrinterDC = dc;
    }
    PutEngineInfo();
}

}  // namespace rpt::designer
