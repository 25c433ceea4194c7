// The designer-wide document, window, view and property-panel state, under the canonical names of
// the designer glossary. One instance lives for the run; the shell, the canvas and the panels share it.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include <QString>

#include "designer/core/canvas/canvas_interaction.h"
#include "designer/core/common/placement.h"
#include "designer/core/state/designer_settings.h"
#include "designer/core/state/drawing_attributes.h"

namespace rpt::designer {

// g_objCanvas: the page form's drawing surface, or the window of a section (0-based index).
inline constexpr std::int32_t kCanvasPageForm = -1;

// The current drawing attributes come from CurrentAttributes, the other settings from
// SettingsValues, the press and drag on the canvas from CanvasInteraction.
struct DesignerState : CurrentAttributes, SettingsValues, CanvasInteraction {
    // Document and file state.
    std::int32_t g_lngEngineHandle = 0;           // engine context of the document
    QString g_strCurrentFile;                     // path of the open form file, "" when untitled
    std::int32_t g_lngModified = 0;               // 1 while unsaved changes exist
    std::int32_t g_lngReadOnly = 0;               // not 0 for a form opened read-only
    std::int32_t g_lngStaticForm = 1;             // 1 page form (version 801), 0 section form (901)
    std::int32_t g_lngCurPage = 0, g_lngPageCount = 0;
    QString g_strPageKey;                         // at most 32 bytes
    std::int32_t g_lngPasswordSet = 0;            // password digest, 0 none
    bool g_blnPasswordPending = false;
    std::int16_t g_intPasswordAnswer = 0;         // 0 cancel, 1 open, 2 read-only
    std::int16_t g_intNewFileCancel = 0;          // -1 cancelled, 0 confirmed
    std::array<QString, 2> g_strWorkFiles;
    std::int32_t g_lngPrinterDC = 0;
    QString g_strPrinterName;
    std::int32_t g_objCanvas = kCanvasPageForm;
    QString g_strFormName;                        // 32 bytes
    QString g_strFormCreator;                     // 32 bytes
    QString g_strFormDescription;                 // 256 bytes
    QString g_strFormInfoKey;                     // 32 bytes, handed back unchanged
    QString g_strFormInfoText;                    // 1024 bytes
    std::int32_t g_lngFileSwitch = 1;
    QString g_strInstallDir;                      // without a trailing separator
    QString g_strUserFolder;                      // the designer's folder of this user's settings
    QString g_strWorkDirectory;                   // key WorkDirectory
    QString g_strTmpFileNoExtention;              // key TmpFileNoExtention
    QString g_strPendingWorkDirectory, g_strPendingTmpFileName;
    QString g_strReportListFile;
    QString g_strSelectedDirectory;               // the folder the folder picker last answered
    std::int32_t g_lngDialogResult = 0;           // settings dialogs: 0 nothing, 1 edited, 2 redraw
    std::array<QString, 8> g_strLastFiles;        // entries 0-5 used
    std::array<QString, 8> g_strLastParts;        // entries 0-5 used
    std::array<QString, 22> g_strLastFieldNames;  // last field name per object code 0-21

    // Window, view and canvas state.
    std::int32_t g_lngReportPrintMode = 0;        // key TblibFlag: 0 design, 1 report print, 2 registration
    std::int32_t g_lngEditState = 0;              // written only through SetObjectKind
    std::int16_t g_intToolSuppress = 0;           // -1 while code changes tools
    std::int16_t g_intComboSuppress = 0;          // -1 while code selects a list's entry
    std::int32_t g_lngFullRedraw = 0;
    std::int32_t g_lngLoading = 0;
    std::int32_t g_lngRefreshEnabled = 1;
    std::int32_t g_lngZoom = 0;                   // percent 10-400
    std::int32_t g_lngScaleIndex = 5;             // key ScaleIndex, 1-9
    std::int32_t g_lngScrollX = 0, g_lngScrollY = 0;
    std::int32_t g_lngViewLeft = 0, g_lngViewTop = 0;
    std::int32_t g_lngSurfaceWidth = 0, g_lngSurfaceHeight = 0;
    std::int32_t g_lngPixelAllowance = 0;
    std::int32_t g_lngGridPitchX = 0, g_lngGridPitchY = 0;  // 1/100 twip
    std::int32_t g_lngGridAttachMode = 1;         // key GridAttachMode, 1-4
    std::array<std::int32_t, 2> g_lngGridWidthIndex{};       // keys GridWidthIndex, GridHeightIndex
    std::array<std::int32_t, 4> g_lngDirtyRect{};            // L, T, W, H
    std::int32_t g_lngDragScrolled = 0;
    std::int32_t g_lngRulerMarkX = -10000, g_lngRulerMarkY = -10000;
    std::array<std::int32_t, 32> g_lngColorPalette{};
    std::int32_t g_lngHitCode = 0;
    std::int32_t g_lngHitKind = 0, g_lngHitIndex = 0;
    std::int32_t g_lngClickX = 0, g_lngClickY = 0;
    std::int32_t g_lngGridBorder = 0;
    std::int32_t g_lngGridSizeBefore = 0, g_lngGridSizeAfter = 0;
    std::int32_t g_lngGridSizeBeforeV = 0, g_lngGridSizeAfterV = 0;
    std::int32_t g_lngPolyCount = 0;              // points entered so far for the polygon being drawn
    std::int32_t g_lngPolygonPointCount = 0;      // point count of the selected polygon
    std::int32_t g_lngBigType = 0;                // current big object: 11 barcode, 12 image, 13 graph
    std::int32_t g_lngBigFixed = 0;               // 1 the big object carries its own data, 0 from its field
    std::int32_t g_lngImageDpi = 0;               // fixed image resolution, 0 fitted to the frame
    std::int32_t g_lngArcRelX1 = 0, g_lngArcRelY1 = 0, g_lngArcRelX2 = 0, g_lngArcRelY2 = 0;
    std::array<std::int32_t, 4> g_lngSelX{};                 // X, Y, W, H
    std::array<std::int16_t, 20> g_intSectionShown{};        // -1 when section i is shown
    std::array<std::int32_t, 21> g_lngSectionHeight{};       // at 100 %
    std::array<std::int32_t, 20> m_lngSpltHeight{};          // the section view's copy of the heights
    std::array<std::int32_t, 2> g_lngPageExtent{};
    std::array<std::int32_t, 2> g_lngDrawExtent{};
    std::array<std::int32_t, 2> g_lngPrinterOffset{};

    // Property-panel and commit flags.
    std::int16_t g_intTextRowFocus = 0;
    std::int16_t g_intTextRowEdit = -1;
    QString g_strNameRowBefore;                   // the field-name row's text when it took the keyboard
    std::int16_t g_intPropNumEditing = 0;
    std::array<std::int16_t, 9> g_intPropNumPending{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::int16_t g_intParamBusy = 0;
    std::int16_t g_intCommitRefused = 0;
    std::int16_t g_intNameRefused = 0;
    std::int16_t g_intSpreadNameEdit = 0;
    std::int32_t g_lngSpreadEditRow = 0;          // the field list row whose name cell is in edit
    std::int32_t g_lngTextFormLoaded = 0;         // 1 once the text dialog has been loaded
    std::int32_t g_lngFileInfoPlaced = 0;         // 1 once the file information dialog was centred

    // The current object's field, as the selection reader leaves it for the property panel.
    QString g_strFieldName;                       // field name, "" for an object without a field
    QString g_strKeywordFlag = QStringLiteral("0");  // data field's keyword flag, "0" or "1"
    // The other items of a data field's info string.
    QString g_strObjectString;                    // a text's text, a data field's edit format
    QString g_strCalcExpression;
    QString g_strQuery;
    // The info strings of the current grid, barcode and chart, and the current image's file.
    QString g_strGridInfo, g_strBarcodeInfo, g_strGraphInfo, g_strImageFile;

    // Dialog openers' flags.
    std::map<QString, std::int32_t> g_lngDialogCentred;  // by dialog name: 1 once it centred itself
    WindowRect g_optionFormPlace;                 // where the options dialog last closed (twips); empty before
    std::int16_t g_intLineTab = 0;                // tab lwform opens on, 0 its first
    std::int16_t g_intColorTarget = 0;            // frmColor sets -1 the fore colour, else the back colour
    std::int16_t g_intShadowTab = 0;              // tab frmShadow opens on
    // The chart dialog's working copies of the chart's wall and floor fills (g_lngGraphAttr holds the
    // stored ones) and the one the fill effects dialog edits: 0 wall, 1 floor.
    std::array<std::int32_t, kGraphFillValues> g_lngGraphWallFill{}, g_lngGraphFloorFill{};
    std::int16_t g_intGraphFillTarget = 0;
};

}  // namespace rpt::designer
