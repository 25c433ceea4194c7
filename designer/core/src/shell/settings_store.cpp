/*
 * Moves the designer's settings between DesignerState and a key/value store through one table that
 * ties stored keys to members. Load and save walk the same rows in the same order, and the mode
 * argument picks the direction. A load leaves a member alone when its key is missing, so the
 * defaults must be in the state beforehand. Row order matters, because some rows use what earlier
 * ones loaded and the install marker can end a load early. Window placement and panel ratios are
 * handled outside the table, by the load and save functions themselves.
 */
#include "designer/core/shell/settings_store.h"

#include <algorithm>
#include <limits>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

const QString kMissing = QStringLiteral("ERROR");
// Mode 1 writes to the store; every other value reads. The load path passes 0.
constexpr std::int32_t kSave = 1;
constexpr int kKinsokuHeadBytes = 192, kKinsokuTailBytes = 64;
constexpr std::int32_t kNoRange = 1, kNoMax = 0;  // min > max: not checked

#define RPT_INT(row, key, member, def, lo, hi) \
    {row, key, SettingType::Int, [](DesignerState& s) -> std::int32_t& { return s.member; }, nullptr, def, lo, hi, 0, SettingFamily::None}
// The trailing true sets the clamped flag, so a count that is too large is cut down instead of
// dropped. With a limit of 30, a stored 45 loads as 30 and the first 30 sizes are still read;
// RPT_INT would keep the count in memory.
#define RPT_COUNT(row, key, member, def, lo, hi) \
    {row, key, SettingType::Int, [](DesignerState& s) -> std::int32_t& { return s.member; }, nullptr, def, lo, hi, 0, SettingFamily::None, true}
#define RPT_ANY(row, key, member, def) RPT_INT(row, key, member, def, kNoRange, kNoMax)
#define RPT_STR(row, key, member, bytes) \
    {row, key, SettingType::Str, nullptr, [](DesignerState& s) -> QString& { return s.member; }, 0, kNoRange, kNoMax, bytes, SettingFamily::None}
// One such row stands for many numbered keys, which accessFamily builds in loops. Both member
// references are null here, so check the row type before calling intRef or strRef.
#define RPT_FAMILY(row, key, family) \
    {row, key, SettingType::Family, nullptr, nullptr, 0, kNoRange, kNoMax, 0, SettingFamily::family}

// Row order is part of the logic. NFreeSizeCount must stand before the two free size families,
// which loop up to the count just read. A stored Install of 1 stops the load at row 90, so the
// rows below it keep their values in memory. Rows from kFirstV7Row on must come last and be of
// type Int, because AccessAllSettings leaves its loop at the first of them and AccessV7Settings
// calls intRef without looking at the type. Row numbers may repeat, as for LabelNo0 and LabelNo1.
// A renamed key no longer finds its stored value.
const SettingKey kKeys[] = {
    RPT_INT(1, "PictureSize", PictureSize, 5, 2, 5),
    RPT_INT(2, "UndoBufferSize", UndoBufferSize, 1, 1, 5),
    RPT_ANY(3, "ColorGrid", ColorGrid, 12632256),
    RPT_ANY(4, "ColorPaper", ColorPaper, 16777215),
    RPT_ANY(5, "ColorOutofPaper", ColorOutofPaper, 12632256),
    RPT_INT(6, "GridAttachMode", g_lngGridAttachMode, 2, 1, 4),
    RPT_INT(7, "GridDraw", GridDraw, 1, 0, 1),
    RPT_INT(8, "GridWidthIndex", g_lngGridWidthIndex[0], 2, 1, 14),
    RPT_INT(9, "GridHeightIndex", g_lngGridWidthIndex[1], 2, 1, 14),
    RPT_INT(10, "ScaleIndex", g_lngScaleIndex, 5, 1, 9),
    RPT_INT(11, "PaperSize", g_lngPaperAttr.PaperSize, 5, 1, 12),
    RPT_INT(12, "PaperOrient", g_lngPaperAttr.PaperOrient, 2, 1, 2),
    RPT_INT(13, "ColorMode", ColorMode, 1, 0, 1),
    RPT_INT(14, "PrintMode", PrintMode, 0, 0, 1),
    RPT_ANY(15, "FillPattern", FillPattern, 11),
    RPT_INT(16, "RoundSize", RoundSize, 0, 0, 1000),
    RPT_INT(17, "RoundPoint", RoundPoint, 0, 0, 15),
    RPT_ANY(18, "Lwidth", Lwidth, 1),
    RPT_INT(19, "LStyle", LStyle, 0, 0, 5),
    RPT_ANY(20, "ForeColor", g_lngForeColor.ForeColor, 0),
    RPT_ANY(21, "BackColor", g_lngForeColor.BackColor, 16777215),
    RPT_INT(22, "BackMode", BackMode, 2, 1, 2),
    RPT_INT(23, "ArcMode", ArcMode, 1, 1, 3),
    RPT_ANY(24, "DispRuler", DispRuler, 1),
    RPT_ANY(25, "DispStatus", DispStatus, 1),
    RPT_ANY(26, "UseDefaultPrinter", UseDefaultPrinter, 1),
    RPT_ANY(27, "UsePrinterDriver", UsePrinterDriver, 1),
    RPT_INT(28, "PrinterDpi", PrinterDpi, 300, 1, 9600),
    RPT_ANY(29, "FontPath", FontPath, 0),
    RPT_ANY(30, "TextFillPattern", TextFillPattern, 1),
    {30, "", SettingType::PaperDefaultsFlag, nullptr, nullptr, 0, kNoRange, kNoMax, 0, SettingFamily::None},
    RPT_INT(31, "AreaScale", AreaScale, 0, 0, 1),
    RPT_ANY(32, "PaperWidth", g_lngPaperAttr.PaperWidth, 0),
    RPT_ANY(33, "PaperHeight", g_lngPaperAttr.PaperHeight, 0),
    RPT_ANY(34, "DrawWidth", g_lngPaperAttr.DrawWidth, 16270),
    RPT_ANY(35, "DrawHeight", g_lngPaperAttr.DrawHeight, 11338),
    RPT_ANY(36, "DrawMarginX", g_lngPaperAttr.DrawMarginX, 283),
    RPT_ANY(37, "DrawMarginY", g_lngPaperAttr.DrawMarginY, 283),
    RPT_ANY(38, "FieldNameDraw", FieldNameDraw, 0),
    RPT_ANY(39, "KeyFieldDraw", KeyFieldDraw, 0),
    RPT_ANY(40, "SaveToolBar", SaveToolBar, 1),
    RPT_ANY(41, "FieldNamePrint", FieldNamePrint, 0),
    RPT_ANY(42, "GridLinePrint", GridLinePrint, 0),
    RPT_ANY(43, "PrinterInfoGet", PrinterInfoGet, 0),
    RPT_ANY(44, "PrintSenyouMode", PrintSenyouMode, 0),
    RPT_ANY(45, "OverFlowNumField", OverFlowNumField, 1),
    RPT_ANY(46, "OverFlowCharField", OverFlowCharField, 1),
    RPT_ANY(47, "DataReadErrorHide", DataReadErrorHide, 0),
    RPT_INT(48, "TblibFlag", g_lngReportPrintMode, 0, 0, 2),
    RPT_FAMILY(49, "ColorPalette", ColorPalette),
    RPT_STR(50, "TmpFileNoExtention", g_strTmpFileNoExtention, 0),
    RPT_STR(51, "KinsokuCharHead", KinsokuCharHead, kKinsokuHeadBytes),
    RPT_STR(52, "KinsokuCharTail", KinsokuCharTail, kKinsokuTailBytes),
    RPT_STR(53, "RdfFileName", RdfFileName, 0),
    RPT_STR(54, "PdfFileName", PdfFileName, 0),
    RPT_ANY(55, "ExecPdfViewer", ExecPdfViewer, 0),
    RPT_ANY(56, "ExecRdfViewer", ExecRdfViewer, 0),
    RPT_STR(57, "GaijiFileName", GaijiFileName, 0),
    RPT_FAMILY(58, "PrintAreaSize", PrintArea),  // with PrintAreaMargin, row 59
    RPT_FAMILY(60, "GlbLastFiles", LastFiles),   // with GlbLastParts, row 61
    RPT_FAMILY(62, "PaletteColor", PaletteColor),
    RPT_COUNT(63, "NFreeSizeCount", NFreeSizeCount, 0, 0, kMaxUserPaperSizes),
    RPT_FAMILY(64, "NFreeSizeName", FreeSizeNames),
    RPT_FAMILY(65, "NFreeSize", FreeSizeValues),
    RPT_ANY(66, "TextPlace", g_lngTextAttr.TextPlace, 0),
    RPT_INT(67, "YokoBai", g_lngTextAttr.YokoBai, 100, 25, 400),
    RPT_ANY(68, "FontAngle", g_lngTextAttr.FontAngle, 0),
    RPT_ANY(69, "TextAngle", g_lngTextAttr.TextAngle, 0),
    RPT_ANY(70, "FontSize", g_lngTextAttr.FontSize, 120),
    RPT_ANY(71, "FontNo", g_lngTextAttr.FontNo, 0),
    RPT_ANY(72, "LinePitch", g_lngTextAttr.LinePitch, 128),
    RPT_ANY(73, "CharPitch", g_lngTextAttr.CharPitch, 128),
    RPT_ANY(74, "FontBold", g_lngTextAttr.FontBold, 0),
    RPT_ANY(75, "FontItalic", g_lngTextAttr.FontItalic, 0),
    RPT_INT(76, "UnderLine", g_lngTextAttr.UnderLine, 0, 0, 7),
    RPT_INT(77, "DeleteLine", g_lngTextAttr.DeleteLine, 0, 0, 7),
    RPT_ANY(78, "Kinsoku", g_lngTextAttr.Kinsoku, 0),
    RPT_ANY(79, "WordLap", g_lngTextAttr.WordLap, 0),
    RPT_ANY(80, "LineFeed", g_lngTextAttr.LineFeed, 0),
    RPT_INT(81, "LineDistance", g_lngTextAttr.LineDistance, 50, 0, 100),
    RPT_ANY(82, "TextOutline", g_lngTextAttr.TextOutline, 1),
    RPT_INT(83, "DanSuu", g_lngTextAttr.DanSuu, 1, 1, 5),
    RPT_INT(84, "DanPitch", g_lngTextAttr.DanPitch, 0, 0, 100),
    RPT_INT(85, "Indent", g_lngTextAttr.Indent, 0, -100, 100),
    RPT_STR(86, "WorkDirectory", g_strWorkDirectory, 0),
    RPT_STR(87, "RootDirectory", RootDirectory, 0),
    RPT_STR(88, "LabelDefineFile", LabelDefineFile, 0),
    RPT_STR(89, "ImageDir", ImageDir, 0),
    {90, "Install", SettingType::InstallMarker, nullptr, nullptr, 0, kNoRange, kNoMax, 0, SettingFamily::None},
    RPT_STR(91, "PartsDir", PartsDir, 0),
    RPT_STR(92, "ReportDefDir", ReportDefDir, 0),
    RPT_INT(93, "LabelPrint", LabelPrint, 0, -1, 0),
    RPT_INT(94, "LabelNo0", LabelNo0, 1, 1, 20),
    RPT_INT(94, "LabelNo1", LabelNo1, 1, 1, 40),
    RPT_ANY(95, "LabelSize0", LabelSize0, 0),
    RPT_ANY(95, "LabelSize1", LabelSize1, 0),
    RPT_ANY(96, "LabelGap0", LabelGap0, 0),
    RPT_ANY(96, "LabelGap1", LabelGap1, 0),
    RPT_ANY(97, "DispPage", DispPage, 0),
    RPT_ANY(98, "DispProp", DispProp, 1),
    RPT_ANY(99, "DispField", DispField, 0),
    RPT_ANY(100, "DataFormLeft", DataFormLeft, 0),
    RPT_ANY(100, "DataFormTop", DataFormTop, 0),
    RPT_ANY(100, "DataFormWidth", DataFormWidth, 0),
    RPT_ANY(100, "DataFormHeight", DataFormHeight, 0),
    RPT_ANY(101, "PartsFormLeft", PartsFormLeft, 0),
    RPT_ANY(101, "PartsFormTop", PartsFormTop, 0),
    RPT_ANY(101, "PartsFormWidth", PartsFormWidth, 0),
    RPT_ANY(101, "PartsFormHeight", PartsFormHeight, 0),
    RPT_ANY(102, "ViewFormLeft", ViewFormLeft, 0),
    RPT_ANY(102, "ViewFormTop", ViewFormTop, 0),
    RPT_ANY(102, "ViewFormWidth", ViewFormWidth, 0),
    RPT_ANY(102, "ViewFormHeight", ViewFormHeight, 0),
    RPT_ANY(103, "DispChohyoWizard", DispChohyoWizard, -1),
    RPT_ANY(104, "DispFormWizard", DispFormWizard, -1),
    RPT_INT(105, "StaticForm", g_lngStaticForm, 1, 0, 1),
    RPT_INT(106, "BarQRLevel", g_lngBarcodeAttr.QRLevel, 3, 0, 3),
    RPT_INT(107, "BarQRMaskNo", g_lngBarcodeAttr.QRMaskNo, 8, 0, 8),
    RPT_ANY(108, "BarQrSize", g_lngBarcodeAttr.QRSize, 100),
    RPT_INT(109, "TextCharSet", TextCharSet, 0, 0, 1),
    RPT_ANY(110, "gLineWidth", gLineWidth, 1),
    RPT_INT(111, "gLineCap", gLineCap, 0, 0, 2),
    RPT_INT(112, "gLineStyle", gLineStyle, 0, 0, 5),
    RPT_INT(113, "LineCap", LineCap, 0, 0, 2),
    RPT_INT(114, "LineJoin", LineJoin, 0, 0, 2),
};

#undef RPT_INT
#undef RPT_ANY
#undef RPT_COUNT
#undef RPT_STR
#undef RPT_FAMILY

constexpr int kFirstV7Row = 110;

// The overloads append indexes as plain digits without a separator, so key("NFreeSize", 12, 3)
// gives NFreeSize123. This stays unambiguous while the indexes after the first have one digit, as
// they do here: 0 to 7 for NFreeSize, 0 and 1 for the print area.
QString key(const char* name) { return QString::fromLatin1(name); }
QString key(const char* name, int a) { return key(name) + QString::number(a); }
QString key(const char* name, int a, int b) { return key(name, a) + QString::number(b); }
QString key(const char* name, int a, int b, int c) { return key(name, a, b) + QString::number(c); }

// Shared by the integer and string accessors. On load, text is assigned only after a successful
// read, so on -1 the caller still holds what it passed in. A stored text equal to kMissing counts
// as an absent key.
std::int32_t access(SettingsBackend& store, const QString& section, std::int32_t mode, const QString& k,
                    QString& text) {
    if (mode == kSave) {
        store.write(section, k, text);
        return 0;
    }
    const std::optional<QString> read = store.read(section, k);
    if (!read || *read == kMissing) return -1;
    text = *read;
    return 0;
}

// Numbers travel as text. Only a missing key gives -1; text that parseSettingInt rejects gives 0
// and leaves value unchanged, so a caller should preset value to something harmless, as the
// Install check does with 0.
std::int32_t accessInt(SettingsBackend& store, const QString& section, std::int32_t mode, const QString& k,
                       std::int32_t& value) {
    QString text = QString::number(value);
    if (access(store, section, mode, k, text) != 0) return -1;
    if (mode != kSave)
        if (const auto v = parseSettingInt(text)) value = *v;
    return 0;
}

// A loaded integer that lies outside its key's documented range keeps the value in memory (the
// default at load): an index out of range would otherwise divide by zero downstream. A clamped
// key takes the nearest end of its range instead.
void accessCheckedInt(SettingsBackend& store, std::int32_t mode, const QString& k, std::int32_t& value,
                      std::int32_t min, std::int32_t max, bool clamped = false) {
    // Works on a copy so that a rejected number does not reach the state. PictureSize has the
    // range 2 to 5: with 5 in memory, a stored 7 is refused and 5 stays, while a stored 3 is
    // taken.
    std::int32_t v = value;
    AccessSettingInt(store, mode, k, v);
    // A save passes without a range test and assigns the value it has just written, which changes
    // nothing. A row with min above max, as RPT_ANY builds with 1 and 0, accepts any 32-bit
    // number.
    if (mode == kSave || min > max || (v >= min && v <= max)) value = v;
    else if (clamped) value = std::clamp(v, min, max);
}

// The member is replaced only after the read has succeeded and the text has been cut to the row's
// limit. A limit of 0 means no cut, and a save writes the string at full length.
void accessString(SettingsBackend& store, std::int32_t mode, const SettingKey& row, QString& value) {
    QString v = value;
    if (AccessSettingStr(store, mode, key(row.key), v) != 0 || mode == kSave) return;
    if (row.maxBytes > 0) v = LeftAnsi(v, row.maxBytes);  // cut on a character boundary
    value = v;
}

// The elements are passed by reference to the same accessors in both modes, so one set of loops
// serves load and save. A missing key leaves just its own element as it was.
void accessFamily(DesignerState& s, SettingsBackend& store, std::int32_t mode, SettingFamily family) {
    switch (family) {
        case SettingFamily::ColorPalette:
            for (int k = 0; k < 32; ++k)
                AccessSettingInt(store, mode, key("ColorPalette", k), s.g_lngColorPalette[static_cast<std::size_t>(k)]);
            break;
        case SettingFamily::PrintArea:
            for (int p = 0; p < kPrintAreaPapers; ++p)
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) {
                        auto& size = s.PrintAreaSize[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)];
                        auto& margin = s.PrintAreaMargin[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)];
                        AccessSettingInt(store, mode, key("PrintAreaSize", p, i, j), size[static_cast<std::size_t>(j)]);
                        AccessSettingInt(store, mode, key("PrintAreaMargin", p, i, j), margin[static_cast<std::size_t>(j)]);
                    }
            break;
        case SettingFamily::LastFiles:
            for (int n = 0; n < 6; ++n) {
                AccessSettingStr(store, mode, key("GlbLastFiles", n), s.g_strLastFiles[static_cast<std::size_t>(n)]);
                AccessSettingStr(store, mode, key("GlbLastParts", n), s.g_strLastParts[static_cast<std::size_t>(n)]);
            }
            break;
        case SettingFamily::PaletteColor:
            for (int n = 0; n < 6; ++n)
                AccessSettingInt(store, mode, key("PaletteColor", n), s.g_lngUserColor[static_cast<std::size_t>(n)]);
            break;
        case SettingFamily::FreeSizeNames:
        case SettingFamily::FreeSizeValues: {
            // The count in memory: just loaded, or the current one on save. At most 30 sizes.
            const int count = std::clamp<std::int32_t>(s.NFreeSizeCount, 0, kMaxUserPaperSizes);
            // With a count of 2 the names use NFreeSizeName0 and NFreeSizeName1, and the values
            // use NFreeSize00 to NFreeSize17. Entries past the count are not touched here;
            // SaveAllSettings removes their keys.
            for (int n = 0; n < count; ++n) {
                const auto at = static_cast<std::size_t>(n);
                if (family == SettingFamily::FreeSizeNames) {
                    AccessSettingStr(store, mode, key("NFreeSizeName", n), s.NFreeSizeName[at]);
                } else {
                    for (int i = 0; i < 8; ++i)
                        AccessSettingInt(store, mode, key("NFreeSize", n, i), s.NFreeSize[at][static_cast<std::size_t>(i)]);
                }
            }
            break;
        }
        case SettingFamily::None: break;
    }
}

// Returns false when the load must end here (a stored Install of 1).
bool accessRow(DesignerState& s, const SettingsServices& services, std::int32_t mode, const SettingKey& row) {
    SettingsBackend& store = *services.store;
    switch (row.type) {
        case SettingType::Int:
            accessCheckedInt(store, mode, key(row.key), row.intRef(s), row.min, row.max, row.clamped);
            return true;
        case SettingType::Str: {
            // Kept as a reference so that the work file base name can be recognised by its address
            // below. It is the one string that is checked after loading.
            QString& value = row.strRef(s);
            accessString(store, mode, row, value);
            // A base name that is no plain file name could name files outside the work folder.
            if (mode != kSave && &value == &s.g_strTmpFileNoExtention && !isValidWorkFileBase(value))
                value = kDefaultWorkFileBase;
            return true;
        }
        case SettingType::Family:
            accessFamily(s, store, mode, row.family);
            return true;
        case SettingType::PaperDefaultsFlag:
            s.g_lngPaperUseDefaults = 0;
            return true;
        // A save writes nothing here, as SaveAllSettings stores Install itself at the end. On
        // load, install starts at 0, so a missing or unreadable value lets the load go on and only
        // a stored 1 ends it.
        case SettingType::InstallMarker: {
            if (mode == kSave) return true;
            std::int32_t install = 0;
            return !(AccessSettingInt(store, mode, key(row.key), install) == 0 && install == 1);
        }
    }
    return true;
}

}  // namespace

std::span<const SettingKey> settingKeys() { return kKeys; }

// Strict on purpose: 12 and -7 pass, while +5, 1.5 and text with blanks give nullopt. The limit of
// 11 characters is the length of -2147483648, the longest 32-bit value. A lone minus sign gets
// through the loop and is then turned down by toLongLong through ok.
std::optional<std::int32_t> parseSettingInt(const QString& text) {
    bool ok = false;
    // Plain decimal digits with an optional minus sign; no blanks, no plus sign, no fraction.
    if (text.isEmpty() || text.size() > 11) return std::nullopt;
    // QChar::isDigit also accepts decimal digits of other scripts, so the code point test narrows
    // it to ASCII.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isDigit() && text[i].unicode() < 0x80) && !(i == 0 && text[i] == u'-')) return std::nullopt;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// Resets the rows that have a single member; families and the special rows are left as they are.
// The work file base name is set after the loop because the loop has just emptied it.
void applySettingDefaults(DesignerState& s) {
    for (const SettingKey& row : kKeys) {
        if (row.type == SettingType::Int) row.intRef(s) = row.defaultValue;
        if (row.type == SettingType::Str) row.strRef(s).clear();
    }
    s.g_strTmpFileNoExtention = kDefaultWorkFileBase;
}

std::int32_t AccessSettingInt(SettingsBackend& store, std::int32_t mode, const QString& k, std::int32_t& value) {
    return accessInt(store, kSectionStartup, mode, k, value);
}

std::int32_t AccessSettingStr(SettingsBackend& store, std::int32_t mode, const QString& k, QString& value) {
    return access(store, kSectionStartup, mode, k, value);
}

// Follows the same rules as AccessSettingInt in a section of its own. Start-up keeps its flag for
// an unfinished start there, apart from the keys of the table.
std::int32_t AccessInitSettingInt(SettingsBackend& store, std::int32_t mode, const QString& k, std::int32_t& value) {
    return accessInt(store, kSectionInit, mode, k, value);
}

void AccessV7Settings(DesignerState& s, SettingsBackend& store, std::int32_t mode) {
    for (const SettingKey& row : kKeys)
        if (row.row >= kFirstV7Row)
            accessCheckedInt(store, mode, key(row.key), row.intRef(s), row.min, row.max, row.clamped);
}

// Only a load can meet the install marker, so a save always walks the whole table. When the marker
// ends a load, the V7 rows and the SetPageExtent call are skipped as well. The result is 0 either
// way and does not reveal an early end.
std::int32_t AccessAllSettings(DesignerState& s, const SettingsServices& services, std::int32_t mode) {
    for (const SettingKey& row : kKeys) {
        if (row.row >= kFirstV7Row) break;
        if (!accessRow(s, services, mode, row)) return 0;  // Install 1: the rest keeps its defaults
    }
    AccessV7Settings(s, *services.store, mode);
    if (services.panels) services.panels->SetPageExtent();
    return 0;
}

// The table comes first because the later steps use what it loads: the printer step tests
// UseDefaultPrinter and UsePrinterDriver, and the tool step reads PrintMode. The returns in the
// placement part skip only what follows them.
void LoadAllSettings(DesignerState& s, const SettingsServices& services) {
    SettingsBackend& store = *services.store;
    AccessAllSettings(s, services, 0);
    // accessCheckedInt refuses a bad stored value but keeps what was in memory, so this catches a
    // member that was already out of range before the load.
    if (s.ArcMode < 1 || s.ArcMode > 3) s.ArcMode = 1;
    if (services.panels) services.panels->ShowDefaultProperties();
    if (s.UseDefaultPrinter == 1 || s.UsePrinterDriver == 1) {
        const auto printer = services.printer ? services.printer->current() : std::nullopt;
        if (printer && printer->twipsPerPixelX && *printer->twipsPerPixelX > 0) {
            // An inch has 1440 twips, so 15 twips per pixel give 96 dots per inch. The result
            // replaces the PrinterDpi read from the store.
            s.PrinterDpi = roundHalfEvenOr(1440.0 / *printer->twipsPerPixelX, 300);
        } else {
            if (services.messages)
                services.messages->show({QStringLiteral("標準プリンタの設定を行なって下さい。"), kMessageTitle,
                                         MessageIcon::Exclamation, MessageButtons::Ok});
            // With both flags off, a later save stores them as 0, and the next load then skips the
            // printer step and its message.
            s.UseDefaultPrinter = s.UsePrinterDriver = 0;
            s.PrinterDpi = 300;
        }
    }
    // The four window keys count as a set: the first missing one returns and the window keeps its
    // placement. The panel ratios and the print mode tool below are then left alone too.
    WindowPlacement p;
    if (AccessSettingInt(store, 0, QStringLiteral("FormLeft"), p.left) != 0) return;
    if (AccessSettingInt(store, 0, QStringLiteral("FormTop"), p.top) != 0) return;
    if (AccessSettingInt(store, 0, QStringLiteral("FormWidth"), p.width) != 0) return;
    if (AccessSettingInt(store, 0, QStringLiteral("FormHeight"), p.height) != 0) return;
    if (!services.window || !services.screen) return;
    const ScreenMetrics screen = services.screen->metrics();
    // Size is limited before position, since the position test uses the reduced size. On a screen
    // 28800 wide, a window at left 20000 with width 12000 would end at 32000, so left becomes 0.
    // The sum is formed in 64 bits because a large stored left could overflow 32.
    if (screen.width < p.width) p.width = screen.width;
    if (screen.width < static_cast<std::int64_t>(p.left) + p.width) p.left = 0;
    if (screen.height < p.height) p.height = screen.height;
    if (screen.height < static_cast<std::int64_t>(p.top) + p.height) p.top = 0;
    services.window->setPlacement(p);
    AccessSettingInt(store, 0, QStringLiteral("PanelMainWidthRatio"), s.PanelMainWidthRatio);
    // The ratio is a percentage of the width just applied: 80 of 20000 gives 16000. The product is
    // formed in 64 bits before the division.
    services.window->setCanvasFrameWidth(
        static_cast<std::int32_t>(static_cast<std::int64_t>(p.width) * s.PanelMainWidthRatio / 100));
    AccessSettingInt(store, 0, QStringLiteral("PanelPageHeightRatio"), s.PanelPageHeightRatio);
    services.window->setPagePanelHeight(static_cast<std::int32_t>(
        static_cast<std::int64_t>(services.window->canvasFrameHeight()) * s.PanelPageHeightRatio / 100));
    if (services.tools) {
        s.g_intToolSuppress = -1;
        services.tools->setState(QStringLiteral("ID_PrintMode"), s.PrintMode == 1 ? 1 : 0);
        s.g_intToolSuppress = 0;
    }
}

bool SaveAllSettings(DesignerState& s, const SettingsServices& services) {
    SettingsBackend& store = *services.store;
    // The user paper sizes past the count are stale. Every other key is written below; keys the
    // designer does not know stay as they are.
    for (int n = std::clamp<std::int32_t>(s.NFreeSizeCount, 0, kMaxUserPaperSizes); n < kMaxUserPaperSizes; ++n) {
        // The table writes only entries below the count. If the count drops from 5 to 3, entries 3
        // and 4 would otherwise stay in the store.
        store.remove(kSectionStartup, key("NFreeSizeName", n));
        for (int i = 0; i < 8; ++i) store.remove(kSectionStartup, key("NFreeSize", n, i));
    }
    // The pending values become current before the table is written, so its rows store the new
    // folder and base name. Start-up fills the pending members from the live ones; without that, a
    // save would blank both settings.
    s.g_strWorkDirectory = s.g_strPendingWorkDirectory;
    s.g_strTmpFileNoExtention = s.g_strPendingTmpFileName;
    AccessAllSettings(s, services, kSave);
    if (services.window) {
        const WindowPlacement p = services.window->placement();
        // A placement that starts left of or above the origin, or is too small, is not stored, and
        // the four values of an earlier save remain. The size tests are strict, so a width of
        // exactly 10000 is refused.
        if (p.left >= 0 && p.top >= 0 && p.height > 6000 && p.width > 10000) {
            std::int32_t v[] = {p.left, p.top, p.width, p.height};
            AccessSettingInt(store, kSave, QStringLiteral("FormLeft"), v[0]);
            AccessSettingInt(store, kSave, QStringLiteral("FormTop"), v[1]);
            AccessSettingInt(store, kSave, QStringLiteral("FormWidth"), v[2]);
            AccessSettingInt(store, kSave, QStringLiteral("FormHeight"), v[3]);
        }
        // Guards the division. A canvas frame of 16000 in a window of 20000 gives 80, the
        // percentage LoadAllSettings applies again. The ratio is taken even when the placement was
        // not stored.
        if (p.width > 0)
            s.PanelMainWidthRatio = roundHalfEvenOr(services.window->canvasFrameWidth() * 100.0 / p.width, 80);
        const std::int32_t frameHeight = services.window->canvasFrameHeight();
        // The height ratio is measured only while both panels are visible; otherwise the one in
        // memory is written again.
        if (services.window->pagePanelVisible() && services.window->propertyPanelVisible() && frameHeight > 0)
            s.PanelPageHeightRatio = roundHalfEvenOr(services.window->pagePanelHeight() * 100.0 / frameHeight, 33);
    }
    AccessSettingInt(store, kSave, QStringLiteral("PanelMainWidthRatio"), s.PanelMainWidthRatio);
    AccessSettingInt(store, kSave, QStringLiteral("PanelPageHeightRatio"), s.PanelPageHeightRatio);
    // The table row for Install writes nothing on save, so it is stored here. With 2 in the store,
    // the next load does not stop at the marker and reads the rows below it.
    std::int32_t install = 2;
    AccessSettingInt(store, kSave, QStringLiteral("Install"), install);
    return store.commit();
}

// An absent value and the missing marker both fall back to the program folder. One trailing slash
// or backslash is cut from either source, so /opt/app/ gives /opt/app.
QString GetInstallDir(const SettingsBackend& store, const QString& programFolder) {
    const std::optional<QString> read = store.read(kSectionInstallDir, QStringLiteral("INSTALLDIR"));
    QString dir = !read || *read == kMissing ? programFolder : *read;
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))) dir.chop(1);
    return dir;
}

}  // namespace rpt::designer
