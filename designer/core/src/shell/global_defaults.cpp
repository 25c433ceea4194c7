#include "designer/core/shell/global_defaults.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "designer/core/charts/graph_info.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/settings_store.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kPrintAreaMargin = 576;  // 0.4 inch
const QString kApplicationFolder = QStringLiteral("TamberReportRev20");

// The work folder's first value: the installation folder when this user may write there, else the
// designer's per-user work folder, made now.
QString firstWorkFolder(const QString& installDir, const GlobalDefaultsServices& services) {
    if (!installDir.isEmpty() && ::access(QFile::encodeName(installDir).constData(), W_OK | X_OK) == 0)
        return installDir;
    const QString folder = PerUserWorkFolder(services);
    return !folder.isEmpty() && QDir().mkpath(folder) ? folder : installDir;
}

// The first chart: series and items from element 0, one spare element after each array's last.
void initChart(DesignerState& s) {
    GraphAttributes& c = s.g_lngGraphAttr;
    c = GraphAttributes{};
    c.g_lngGraphFonts = {0, 5, 0, 5, 0, 5};
    c.g_lngValueAxis = {100, 1000, 300, 0};
    c.g_strValueAxisUnit = QStringLiteral("万円");
    c.g_lngXAxis = {100, 1000, 200, 0};
    c.g_lngScatterPoint = {4, 0};
    c.g_lngScatterCount = 3;
    c.g_lngSeriesCount = 2;
    ResizeGraphSeries(c);
    c.g_strSeriesName = {QStringLiteral("名古屋"), QStringLiteral("東京"), QString()};
    c.g_lngSeriesColor1 = {2, 3, 0};
    c.g_lngSeriesColor2 = {1, 1, 0};
    c.g_lngSeriesColor3 = {2, 3, 0};
    c.g_lngItemCount = 3;
    ResizeGraphItems(c);
    c.g_strItemName = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QString()};
    c.g_lngItemColor = {2, 3, 4, 0};
    c.g_lngGraphData.assign(static_cast<std::size_t>(c.g_lngSeriesCount * c.g_lngItemCount + 1), 0);
}

}  // namespace

QString PerUserWorkFolder(const GlobalDefaultsServices& services) {
    // The runtime folder only when it is there: it is the session's, made at log-in.
    if (!services.runtimeFolder.isEmpty() && QFileInfo(services.runtimeFolder).isDir())
        return services.runtimeFolder + QLatin1Char('/') + kApplicationFolder;
    if (!services.cacheFolder.isEmpty()) return services.cacheFolder + QLatin1Char('/') + kApplicationFolder;
    return {};
}

const std::array<PaperDimensions, 11>& PaperSizeTable() {
    static constexpr std::array<PaperDimensions, 11> kTable = {{
        {23811, 33674}, {20069, 28346}, {16837, 23811}, {14570, 20636}, {11905, 16837}, {10318, 14570},
        {8390, 11905}, {5669, 8390}, {21600, 15840}, {14400, 15840}, {14400, 20000},
    }};
    return kTable;
}

const QString& defaultKinsokuHead() {
    static const QString kHead = QStringLiteral(
        "、。，．・：；？！゛゜ヽヾゝゞ々ー’）〕］｝〉》」』】°'′″℃￠％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!%),.:;?]}｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ");
    return kHead;
}

const QString& defaultKinsokuTail() {
    static const QString kTail = QStringLiteral("‘（〔［｛〈《「『【￥＄$([\\{｢");
    return kTail;
}

void InitGlobalDefaults(DesignerState& s, const GlobalDefaultsServices& services) {
    // 1. The installation folder first: the other folders follow it.
    s.g_strInstallDir = services.store ? GetInstallDir(*services.store, services.programFolder) : services.programFolder;
    if (s.g_strInstallDir.endsWith(QLatin1Char('/')) || s.g_strInstallDir.endsWith(QLatin1Char('\\')))
        s.g_strInstallDir.chop(1);

    // 2. The user colours, then the print-area table from the paper sizes (orientation inner).
    s.g_lngUserColor.fill(0);
    for (std::size_t code = 0; code < 11; ++code)
        for (std::size_t orient = 0; orient < 2; ++orient) {
            const bool stored = code < static_cast<std::size_t>(kPrintAreaPapers);
            const PaperDimensions p = PaperSizeTable()[code];
            const std::int32_t w = orient == 0 ? p.width : p.height, h = orient == 0 ? p.height : p.width;
            s.PrintAreaSize[code][0][orient] = stored ? w - 1152 : 0;
            s.PrintAreaSize[code][1][orient] = stored ? h - 1152 : 0;
            s.PrintAreaMargin[code][0][orient] = stored ? kPrintAreaMargin : 0;
            s.PrintAreaMargin[code][1][orient] = stored ? kPrintAreaMargin : 0;
        }

    // 3. The keys' defaults and the other first values.
    applySettingDefaults(s);
    s.KinsokuCharHead = defaultKinsokuHead();
    s.KinsokuCharTail = defaultKinsokuTail();
    s.g_strWorkDirectory = firstWorkFolder(s.g_strInstallDir, services);
    s.ImageDir = s.g_strInstallDir;
    s.RootDirectory = s.g_strInstallDir + QStringLiteral("/電子帳票");
    s.g_strReportListFile = s.g_strInstallDir + QStringLiteral("/帳票定義.txt");
    s.g_strTmpFileNoExtention = kDefaultWorkFileBase;
    s.g_strCurrentFile.clear();
    s.g_lngBarcodeAttr = BarcodeAttributes{};
    s.g_lngGridAttr = GridFirstValues{};
    s.g_lngPolygonKind = 1;
    s.g_lngPolygonClosed = 1;
    s.g_lngFileSwitch = 1;
    s.g_lngDrawExtent = {s.g_lngPaperAttr.DrawWidth, s.g_lngPaperAttr.DrawHeight};
    s.g_lngSurfaceWidth = roundHalfEvenOr(16837 / 2.0, 8418);
    s.g_lngSurfaceHeight = roundHalfEvenOr(23811 / 2.0, 11906);
    s.g_lngRulerMarkX = s.g_lngRulerMarkY = -10000;
    s.g_lngPrintScale = 100;
    s.PanelPageHeightRatio = 33;
    // A quarter of the width for the side panels: at the window's default size the property
    // panel shows its values (colours as &H00BBGGRR&) whole.
    s.PanelMainWidthRatio = 75;
    s.g_intTextRowEdit = -1;
    s.g_lngDialogCentred.clear();
    s.g_intPropNumPending.fill(-1);
    s.g_lngRefreshEnabled = 1;
    s.g_lngModified = s.g_lngReadOnly = s.g_lngPasswordSet = 0;
    s.g_strFormName.clear();
    s.g_strFormCreator.clear();
    s.g_strFormDescription.clear();
    s.g_strPageKey.clear();
    for (QString& name : s.g_strLastFieldNames) name.clear();
    s.g_lngFineOffsetX = {};
    s.g_lngDragScrolled = 0;
    s.g_intToolSuppress = 0;
    s.g_intParamBusy = 0;

    // 4. The select tool.
    if (services.panels) services.panels->SetObjectKind(0);
    // 5. The chart's first values.
    initChart(s);
    // 6. The printer resolution; without a printer 300, silently.
    const auto printer = services.printer ? services.printer->current() : std::nullopt;
    if (printer && printer->twipsPerPixelX && *printer->twipsPerPixelX > 0) {
        s.UseDefaultPrinter = s.UsePrinterDriver = 1;
        s.PrinterDpi = roundHalfEvenOr(1440.0 / *printer->twipsPerPixelX, 300);
    } else {
        s.UseDefaultPrinter = s.UsePrinterDriver = 0;
        s.PrinterDpi = 300;
    }
    // 7. The version-7 attributes, then the panel.
    ResetV7Attributes(s);
    if (services.panels) services.panels->ShowDefaultProperties();
}

}  // namespace rpt::designer
