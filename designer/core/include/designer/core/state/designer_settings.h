// The values of the designer's settings store that live nowhere else: each key's variable under the
// key's own name (or the g_ name the settings table gives it), the paper-size and print-area tables,
// the user paper sizes, and the first values of the current barcode and grid attributes, and the current chart.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include "designer/core/charts/graph_attributes.h"

namespace rpt::designer {

// g_lngPaperAttr: the current paper and print area (twips).
struct PaperAttributes {
    std::int32_t PaperSize = 5, PaperOrient = 2, PaperWidth = 0, PaperHeight = 0;
    std::int32_t DrawWidth = 16270, DrawHeight = 11338, DrawMarginX = 283, DrawMarginY = 283;
};

// g_lngBarcodeAttr: the current barcode attributes behind the barcode dialog.
struct BarcodeAttributes {
    std::int32_t Kind = 1, Direction = 0, Length = 100;
    std::array<std::int32_t, 4> BarWidth{33, 66, 99, 132}, SpaceWidth{33, 66, 99, 132};
    std::int32_t CharGap = 0, CheckDigit = 0;
    QString FixedCode;
    std::int32_t QRLevel = 3, QRVersion = 0, QRMaskNo = 8, QRSize = 100;
    std::int32_t MQRLevel = 1, MQRVersion = 0, MQRMaskNo = 8, MQRSize = 100;
    std::int32_t PDFLevel = 9, PDFCols = 2, PDFRows = 10, PDFAspect = 100, MPDFSize = 16, MPDFAspect = 100;
};

// The current grid attributes' first values.
struct GridFirstValues {
    std::int32_t ColCount = 2, RowCount = 2;
    std::array<std::int32_t, 3> RuleKind{};
    std::int32_t LineMode = 0, Vertical = 0;
};

inline constexpr int kPrintAreaPapers = 10;  // paper codes 1..10 are stored
inline constexpr int kMaxUserPaperSizes = 30;

struct SettingsValues {
    std::int32_t PictureSize = 5, UndoBufferSize = 1;
    std::int32_t ColorGrid = 12632256, ColorPaper = 16777215, ColorOutofPaper = 12632256;
    std::int32_t GridDraw = 1, ColorMode = 1, PrintMode = 0, DispRuler = 1, DispStatus = 1;
    std::int32_t UseDefaultPrinter = 0, UsePrinterDriver = 0, PrinterDpi = 300, FontPath = 0, AreaScale = 0;
    PaperAttributes g_lngPaperAttr;
    std::int32_t FieldNameDraw = 0, KeyFieldDraw = 0, SaveToolBar = 1, FieldNamePrint = 0, GridLinePrint = 0;
    std::int32_t PrinterInfoGet = 0, PrintSenyouMode = 0, OverFlowNumField = 1, OverFlowCharField = 1;
    std::int32_t DataReadErrorHide = 0;
    QString KinsokuCharHead, KinsokuCharTail, RdfFileName, PdfFileName, GaijiFileName;
    std::int32_t ExecPdfViewer = 0, ExecRdfViewer = 0;
    // PrintAreaTable: [paper code - 1][value: width/left, height/top][orientation: portrait, landscape].
    std::array<std::array<std::array<std::int32_t, 2>, 2>, 11> PrintAreaSize{}, PrintAreaMargin{};
    std::array<std::int32_t, 6> g_lngUserColor{};  // keys PaletteColor0..5
    // UserPaperSize: keys NFreeSizeCount, NFreeSizeName n, NFreeSize n i.
    std::int32_t NFreeSizeCount = 0;
    std::array<QString, kMaxUserPaperSizes> NFreeSizeName;
    std::array<std::array<std::int32_t, 8>, kMaxUserPaperSizes> NFreeSize{};
    QString RootDirectory, LabelDefineFile, ImageDir, PartsDir, ReportDefDir;
    std::int32_t LabelPrint = 0, LabelNo0 = 1, LabelNo1 = 1, LabelSize0 = 0, LabelSize1 = 0, LabelGap0 = 0, LabelGap1 = 0;
    std::int32_t DispPage = 0, DispProp = 1, DispField = 0;
    std::int32_t DataFormLeft = 0, DataFormTop = 0, DataFormWidth = 0, DataFormHeight = 0;
    std::int32_t PartsFormLeft = 0, PartsFormTop = 0, PartsFormWidth = 0, PartsFormHeight = 0;
    std::int32_t ViewFormLeft = 0, ViewFormTop = 0, ViewFormWidth = 0, ViewFormHeight = 0;
    std::int32_t DispChohyoWizard = -1, DispFormWizard = -1;
    BarcodeAttributes g_lngBarcodeAttr;
    std::int32_t PanelMainWidthRatio = 80, PanelPageHeightRatio = 33;
    // The paper information dialog's "use the default values" check box.
    std::int32_t g_lngPaperUseDefaults = 0;

    // Further first values of the global defaults.
    GraphAttributes g_lngGraphAttr;  // the chart being shown or edited, with its legend and 3-D fills
    GridFirstValues g_lngGridAttr;
    std::int32_t g_lngPrintScale = 100;  // print dialog scale
    std::array<QString, 22> g_strLastFieldNames;
    std::int32_t g_lngFreeSizeIndex = -1;
};

}  // namespace rpt::designer
