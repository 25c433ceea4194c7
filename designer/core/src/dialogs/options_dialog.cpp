/*
 * Holds the logic of the options dialog and the text conversions its lists and margin grid need.
 * open() copies the shared state into the controls c_ and the list sizes_; the click and edit
 * handlers work on these copies and record edits in g_lngDialogResult. ok() checks the work-file
 * name and the margins before it writes anything back, then applies margins, general settings and
 * user sizes and informs the host. m_subCmdFileOption() shows the dialog and redraws if the result
 * asks for it.
 */
#include "designer/core/dialogs/options_dialog.h"

#include <algorithm>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/common/units.h"
#include "designer/core/dialogs/paper_values.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/object_dialogs/line_form.h"  // TakeFirstCentring
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/work_files.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

const QString kHelpFile = QStringLiteral("RODARERO.chm");
const QString kDpiMessage = QStringLiteral("プリンタの解像度は５０以上の値を入力して下さい。");
const QString kNoPrinterOnLoad = QStringLiteral("標準プリンタの設定を行なって下さい。");
const QString kNoPrinter = QStringLiteral("標準プリンタを設定して下さい。");
const QString kRestartNotice = QStringLiteral("作業ディレクトリ、作業ファイル名を変更した場合、再起動して下さい。");
const QString kCancelQuestion = QStringLiteral("保存しないで終了してもよろしいですか。");
const QString kWorkFileNameMessage = QStringLiteral("作業ファイル名が正しくありません。");
const QString kMarginNegative = QStringLiteral("余白サイズは０以上の値を入力して下さい。");
const QString kAreaMarginError = QStringLiteral("印字領域サイズ、マージンエラー");
const QString kFullList = QStringLiteral("登録は３０件まで可能です。");
const QString kNoName = QStringLiteral("名称を入力してください。");

// The fallback is used when no printer reports a resolution and in place of a stored value below
// the minimum.
constexpr std::int32_t kMinPrinterDpi = 50, kFallbackDpi = 300;
// In twips: 680 / 1440 * 25.4 is just under 12 mm.
constexpr std::int32_t kMinPrintArea = 680;
constexpr int kNameChars = 60;      // the name field of a user size line
constexpr int kSizeBoxChars = 6;    // the paper-size and margin boxes
constexpr int kInchGridRows = 2;    // the last rows of the grid are inch papers

bool inchRow(int row) { return row >= kMarginGridRows - kInchGridRows; }

// Grid row 0 stands for kFirstGridPaperCode, and the paper tables are indexed by paper code minus
// one.
std::size_t paperIndex(int row) { return static_cast<std::size_t>(row + kFirstGridPaperCode - 1); }

// Callers subtract in 64 bits, hence the clamp. Inch text keeps two decimals, so a value can shift
// when read back: 100 twips show as 0.07, which gridTwips() turns into 101.
QString gridText(int row, std::int64_t twips) {
    const std::int32_t t = clampToInt32(twips);
    return inchRow(row) ? Format(TwipsToInch(t), u"##0.0#") : QString::number(TwipsToMm(t));
}

// A cell in twips; nullopt when its number does not fit.
std::optional<std::int32_t> gridTwips(int row, const QString& text) {
    // 10 in a millimetre row gives 10 * 1440 / 25.4 = 566.9, so 567 twips; 0.39 in an inch row
    // gives 561.6, so 562.
    const double v = Val(text);
    return roundHalfEven(inchRow(row) ? v * 1440.0 : v * 1440.0 / 25.4);
}

// A user size length: hundredths of the unit as "##0.0#".
QString hundredthsText(std::int32_t v, QStringView pattern = u"##0.0#") { return Format(v / 100.0, pattern); }

// R(v): right-aligned in six characters.
QString rightAligned(std::int32_t v) {
    // The shortest text, "0.0", has three characters, so three leading blanks are enough to fill
    // the width of six: 21000 becomes " 210.0".
    const QString text = QStringLiteral("  ") + QLatin1Char(' ') + hundredthsText(v);
    return text.right(6);
}

// A registered box value as its line field " ##0.0#" reads back, in hundredths.
std::int32_t registeredHundredths(const QString& box) {
    // Going through the two-decimal text drops finer digits before scaling: "10.126" becomes 10.13
    // and is stored as 1013. A number that does not fit gives 0.
    const QString field = Format(Val(box), u"##0.0#");
    return roundHalfEvenOr(Val(field) * 100.0, 0);
}

bool validWorkFileName(const QString& name) { return isValidWorkFileBase(name); }

}  // namespace

// Builds a tab-separated line: name, unit flag, orientation flag, then six lengths in hundredths
// written with decimals, so 21000 appears as 210.0. Sixty blanks are appended to the name whatever
// its length, so the part before the first tab is not of fixed width. Registered entries carry an
// extra blank before each length.
QString UserSizeLine(const UserSizeEntry& e) {
    QString line = e.name + QString(kNameChars, QLatin1Char(' '));
    line += QLatin1Char('\t') + QString::number(e.values[0]) + QLatin1Char('\t') + QString::number(e.values[1]);
    for (int k = 2; k < 8; ++k) {
        const QString v = hundredthsText(e.values[static_cast<std::size_t>(k)]);
        line += QLatin1Char('\t') + (e.registered ? QLatin1Char(' ') + v : v);
    }
    return line;
}

// An entry registered in this session shows its name alone. Others show unit and orientation, then
// after X= the paper width, left margin and print width (values 2, 4, 6) and after Y= the height,
// top margin and print height (values 3, 5, 7).
QString UserSizeDisplayLine(const UserSizeEntry& e) {
    if (e.registered) return TrimBlanks(e.name);
    const auto& k = e.values;
    QString line = e.name + QString(kNameChars, QLatin1Char(' ')) + QLatin1Char('\t');
    line += k[0] == 1 ? QStringLiteral("ﾐﾘ ") : QStringLiteral("ｲﾝﾁ");
    line += k[1] == 1 ? QStringLiteral(" 縦") : QStringLiteral(" 横");
    line += QStringLiteral("\tX=");
    for (int i : {2, 4, 6}) line += rightAligned(k[static_cast<std::size_t>(i)]) + QLatin1Char(' ');
    line += QStringLiteral("Y=");
    for (int i : {3, 5, 7}) line += rightAligned(k[static_cast<std::size_t>(i)]) + QLatin1Char(' ');
    return line;
}

// Left and top margins are stored, while right and bottom are what remains of the paper: a side of
// 11906 with an area of 10772 and a margin of 567 leaves 567. Columns 0 to 3 are portrait and 4 to
// 7 landscape, where width and height change places.
MarginGrid MarginGridFromTable(const DesignerState& s) {
    MarginGrid grid;
    for (int r = 0; r < kMarginGridRows; ++r) {
        const std::size_t p = paperIndex(r);
        const std::int64_t w = PaperSizeTable()[p].width, h = PaperSizeTable()[p].height;
        const auto& m = s.PrintAreaMargin[p];
        const auto& a = s.PrintAreaSize[p];
        auto& row = grid[static_cast<std::size_t>(r)];
        row[0] = gridText(r, m[0][0]);
        row[1] = gridText(r, m[1][0]);
        row[2] = gridText(r, w - a[0][0] - m[0][0]);
        row[3] = gridText(r, h - a[1][0] - m[1][0]);
        row[4] = gridText(r, m[0][1]);
        row[5] = gridText(r, m[1][1]);
        row[6] = gridText(r, h - a[0][1] - m[0][1]);
        row[7] = gridText(r, w - a[1][1] - m[1][1]);
    }
    return grid;
}

namespace {

// One row applied: the margins and areas by (value, orientation); the first failing column.
struct AppliedRow {
    // The first index is 0 for horizontal and 1 for vertical, the second 0 for portrait and 1 for
    // landscape. This matches the state's margin and area tables, so ApplyMarginGrid() can assign
    // a whole row.
    std::array<std::array<std::int32_t, 2>, 2> margin{}, area{};
};

// Returns nullopt on success. After a problem, out may be partly filled and must not be used.
std::optional<MarginGridProblem> applyRow(const MarginGrid& grid, int r, AppliedRow& out) {
    const std::size_t p = paperIndex(r);
    const std::int64_t w = PaperSizeTable()[p].width, h = PaperSizeTable()[p].height;
    const auto& row = grid[static_cast<std::size_t>(r)];
    // Columns: left, top, right, bottom of portrait, then of landscape (whose width is the height).
    for (int j = 0; j < 2; ++j) {
        const std::int64_t side[2] = {j == 0 ? w : h, j == 0 ? h : w};
        for (int i = 0; i < 2; ++i) {
            // Each pass pairs the two margins of one axis: left with right, then top with bottom.
            // For landscape, j = 1 and i = 0 give columns 4 and 6. A bad right margin is therefore
            // reported before a bad top one.
            const int marginColumn = j * 4 + i, otherColumn = j * 4 + 2 + i;
            const auto margin = gridTwips(r, row[static_cast<std::size_t>(marginColumn)]);
            const auto other = gridTwips(r, row[static_cast<std::size_t>(otherColumn)]);
            for (const auto& [column, value] : {std::pair{marginColumn, margin}, std::pair{otherColumn, other}})
                if (!value || *value < 0) return MarginGridProblem{r, column, kMarginNegative};
            // Computed in 64 bits so that two huge margins cannot overflow. With a side of 11906
            // and 567 on both edges the area is 10772. Too small an area is reported on the right
            // or bottom cell, though either margin may be the cause.
            const std::int64_t area = side[i] - std::int64_t{*other} - *margin;
            if (area < kMinPrintArea) return MarginGridProblem{r, otherColumn, kAreaMarginError};
            out.margin[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = *margin;
            out.area[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = static_cast<std::int32_t>(area);
        }
    }
    return std::nullopt;
}

}  // namespace

// A dry run of the conversion ApplyMarginGrid() performs: the results are thrown away and the
// first problem in row order is returned, so ok() can refuse the grid before any table entry
// changes.
std::optional<MarginGridProblem> MarginGridCheck(const MarginGrid& grid) {
    for (int r = 0; r < kMarginGridRows; ++r) {
        AppliedRow row;
        if (auto problem = applyRow(grid, r, row)) return problem;
    }
    return std::nullopt;
}

void ApplyMarginGrid(const MarginGrid& grid, DesignerState& s) {
    for (int r = 0; r < kMarginGridRows; ++r) {
        AppliedRow row;
        // A returned value means a problem, so such a row is skipped and keeps its old table
        // entries. After MarginGridCheck() has passed the same grid, no row is skipped.
        if (applyRow(grid, r, row)) continue;
        s.PrintAreaMargin[paperIndex(r)] = row.margin;
        s.PrintAreaSize[paperIndex(r)] = row.area;
    }
}

OptionsDialog::OptionsDialog(DesignerState& state, EngineApi& engine, OptionsHost& host, const OptionsServices& services)
    : s_(state), engine_(engine), host_(host), services_(services) {}

// cancel() asks its question only while this mark is set, and ok() writes nothing back if the
// result is still unchanged.
void OptionsDialog::UpdateFlagOn() { s_.g_lngDialogResult = kDialogEdited; }

// The result is false even without a message port, so that a failing check can end with "return
// warn(...)".
bool OptionsDialog::warn(const QString& text) {
    if (services_.messages)
        services_.messages->show({text, kOptionsCaption, MessageIcon::Exclamation, MessageButtons::Ok});
    return false;
}

// 1440 twips make an inch, so 2.4 twips per pixel give 600 dpi. The negated comparison turns away
// zero and negative values, and a NaN as well, before the division.
std::optional<std::int32_t> OptionsDialog::defaultPrinterDpi() const {
    const auto info = services_.printer ? services_.printer->current() : std::nullopt;
    if (!info || !info->twipsPerPixelX || !(*info->twipsPerPixelX > 0)) return std::nullopt;
    return roundHalfEven(1440.0 / *info->twipsPerPixelX);
}

// Fills the controls anew from the state each time. sizes_ and c_.freeSizes are built side by side
// and must keep the same order, because list indexes are used for both.
void OptionsDialog::open() {
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Hourglass);
    centreOnOwner_ = TakeFirstCentring(s_, kOptionsFormName);
    c_ = OptionsControls{};
    c_.grid = MarginGridFromTable(s_);
    // A stored value that no option shows selects none; OK then keeps it.
    c_.memoryOption = s_.PictureSize >= 2 && s_.PictureSize <= 5 ? s_.PictureSize : 0;
    // The clamp can show a value that is not the stored one: a stored 8 appears as 5. undoMoved_
    // records whether the user really chose a size, so that applyGeneral() does not replace the 8
    // by accident.
    c_.undoSize = std::clamp(s_.UndoBufferSize, 1, 5);
    undoMoved_ = false;
    c_.colors = {s_.ColorGrid, s_.ColorPaper, s_.ColorOutofPaper};
    c_.paths[kPathWorkDirectory] = s_.g_strWorkDirectory;
    c_.paths[kPathImageDirectory] = s_.ImageDir;
    c_.paths[kPathRootDirectory] = s_.RootDirectory;
    // The name a previous OK left pending until the restart, so that a second OK keeps it.
    c_.paths[kPathWorkFileName] =
        s_.g_strPendingTmpFileName.isEmpty() ? s_.g_strTmpFileNoExtention : s_.g_strPendingTmpFileName;
    c_.paths[kPathReportFile] = s_.g_strReportListFile;
    c_.checks = {s_.UseDefaultPrinter != 0, s_.UsePrinterDriver != 0, s_.FieldNameDraw != 0, s_.KeyFieldDraw != 0,
                 s_.SaveToolBar != 0,       s_.FieldNamePrint != 0,   s_.GridLinePrint != 0, s_.PrinterInfoGet != 0,
                 s_.PrintSenyouMode != 0,   s_.OverFlowNumField != 0, s_.OverFlowCharField != 0,
                 s_.DataReadErrorHide != 0};
    c_.paths[kPathLabelFile] = s_.LabelDefineFile;
    if (c_.checks[kCheckPrinter]) {
        // With the default printer in use, its resolution replaces the stored one while the dialog
        // opens, not at OK.
        const auto dpi = defaultPrinterDpi();
        if (!dpi) warn(kNoPrinterOnLoad);
        s_.PrinterDpi = dpi.value_or(kFallbackDpi);
    }
    // The resolution box is hidden: a stored value it would refuse shows the fallback instead.
    c_.dpiText = QString::number(s_.PrinterDpi < kMinPrinterDpi ? kFallbackDpi : s_.PrinterDpi);

    sizes_.clear();
    userSizesEdited_ = false;
    const int count = std::clamp(s_.NFreeSizeCount, 0, kMaxUserPaperSizes);
    for (int n = 0; n < count; ++n) {
        const auto at = static_cast<std::size_t>(n);
        // The false marks the entry as not registered in this session, so the list shows its full
        // line instead of the name alone.
        sizes_.push_back({s_.NFreeSizeName[at], s_.NFreeSize[at], false});
        c_.freeSizes << UserSizeDisplayLine(sizes_.back());
    }
    s_.g_lngDialogResult = kDialogUnchanged;
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Default);
}

// General tab -------------------------------------------------------------------------------------

void OptionsDialog::clickMemory(std::int32_t paperCode) {
    if (paperCode < 2 || paperCode > 5) return;
    c_.memoryOption = paperCode;
    UpdateFlagOn();
}

void OptionsDialog::changeUndoSize(std::int32_t megabytes) {
    c_.undoSize = std::clamp(megabytes, 1, 5);
    undoMoved_ = true;
    UpdateFlagOn();
}

// The index follows c_.colors: grid, paper, area outside the paper. The dialog counts as edited
// even if no colour is chosen.
void OptionsDialog::clickColor(int index) {
    if (index < 0 || index > 2) return;
    auto& color = c_.colors[static_cast<std::size_t>(index)];
    if (services_.colorDialog) {
        // The copy loop runs over the state's user colours, which must therefore number no more
        // than these sixteen places.
        std::array<std::uint32_t, 16> custom{};
        for (std::size_t i = 0; i < s_.g_lngUserColor.size(); ++i) custom[i] = static_cast<std::uint32_t>(s_.g_lngUserColor[i]);
        if (const auto chosen = services_.colorDialog->chooseColor(static_cast<std::uint32_t>(color), custom))
            color = static_cast<std::int32_t>(*chosen & 0xFFFFFFu);
    }
    UpdateFlagOn();
}

void OptionsDialog::editPath(int path, const QString& text) {
    if (path < 0 || path >= kPathCount) return;
    c_.paths[static_cast<std::size_t>(path)] = text.left(kPathMaxChars[static_cast<std::size_t>(path)]);
    UpdateFlagOn();
}

void OptionsDialog::clickFolderButton(int path) {
    QString caption;
    switch (path) {
        case kPathWorkDirectory: caption = QStringLiteral("作業ディレクトリ"); break;
        case kPathImageDirectory: caption = QStringLiteral("イメージファイル検索ディレクトリ"); break;
        case kPathRootDirectory: caption = QStringLiteral("電子帳票ルートディレクトリ"); break;
        default: return;
    }
    UpdateFlagOn();
    auto& box = c_.paths[static_cast<std::size_t>(path)];
    // The picker takes its starting directory from this state field and leaves the choice there.
    // If it leaves the field alone, the box keeps its text. The field is read as soon as the call
    // returns, so the picker has to be modal.
    s_.g_strSelectedDirectory = box;
    host_.ShowFolderPicker(caption);
    box = s_.g_strSelectedDirectory.left(kPathMaxChars[static_cast<std::size_t>(path)]);
}

void OptionsDialog::clickFileButton(int path) {
    FileDialogRequest request;
    if (path == kPathLabelFile) {
        request.title = QStringLiteral("ラベル定義ファイル");
        request.filter = QStringLiteral("ラベル定義ﾌｧｲﾙ(*.txt)|*.txt|すべて|*.*");
    } else if (path == kPathReportFile) {
        request.title = QStringLiteral("帳票定義ファイル");
        request.filter = QStringLiteral("帳票定義ﾌｧｲﾙ(*.txt)|*.txt|すべて|*.*");
    } else {
        return;
    }
    UpdateFlagOn();
    auto& box = c_.paths[static_cast<std::size_t>(path)];
    request.fileName = box;
    request.defaultExtension = QStringLiteral("txt");
    request.askOverwrite = false;
    // Without a file dialog, or when nothing is chosen, the box keeps its text, but the edited
    // mark set above remains.
    if (!services_.fileDialog) return;
    if (const auto chosen = services_.fileDialog->openFile(request))
        box = chosen->left(kPathMaxChars[static_cast<std::size_t>(path)]);
}

// Only ticking asks for the printer. Without one, the default-printer box is unticked again and
// the resolution falls back to 300, whereas the printer-driver box gives a warning and stays
// ticked.
void OptionsDialog::clickCheck(int check, bool checked) {
    if (check < 0 || check >= kCheckCount) return;
    c_.checks[static_cast<std::size_t>(check)] = checked;
    UpdateFlagOn();
    if (!checked) return;
    if (check == kCheckPrinter) {
        if (const auto dpi = defaultPrinterDpi()) {
            c_.dpiText = QString::number(*dpi);
        } else {
            warn(kNoPrinter);
            c_.checks[kCheckPrinter] = false;
            c_.dpiText = QString::number(kFallbackDpi);
        }
    } else if (check == kCheckPrnDriver && !defaultPrinterDpi()) {
        warn(kNoPrinter);
    }
}

// The number is not judged while it is being typed; ok() refuses anything below the minimum.
void OptionsDialog::editDpi(const QString& text) {
    c_.dpiText = text.left(5);
    UpdateFlagOn();
}

// User size tab -----------------------------------------------------------------------------------

void OptionsDialog::calcPrintArea(bool horizontal) {
    // Works on one axis: width with margins 0 and 2 (left, right), or height with margins 1 and 3
    // (top, bottom).
    if (horizontal)
        c_.printArea[0] = printAreaText(c_.paperSize[0], c_.margin[0], c_.margin[2]);
    else
        c_.printArea[1] = printAreaText(c_.paperSize[1], c_.margin[1], c_.margin[3]);
}

// Option 0 is millimetres and 1 inches, the reverse of the stored flag, where 1 means millimetres.
// registerSize() and chooseSize() convert between them.
void OptionsDialog::clickScale(int unit) {
    c_.scaleOption = unit == 1 ? 1 : 0;
    UpdateFlagOn();
}

// Reversed in the same way: option 0 is portrait, while the stored flag is 1 for portrait.
void OptionsDialog::clickOrient(int orientation) {
    c_.orientOption = orientation == 1 ? 1 : 0;
    UpdateFlagOn();
}

void OptionsDialog::editPaperSize(int i, const QString& text) {
    if (i < 0 || i > 1) return;
    c_.paperSize[static_cast<std::size_t>(i)] = text.left(kSizeBoxChars);
    UpdateFlagOn();
    calcPrintArea(i == 0);
}

void OptionsDialog::editMargin(int i, const QString& text) {
    if (i < 0 || i > 3) return;
    c_.margin[static_cast<std::size_t>(i)] = text.left(kSizeBoxChars);
    // Even margin indexes are left and right, so they change the print width; odd ones change the
    // print height.
    calcPrintArea(i % 2 == 0);
}

void OptionsDialog::editFreeName(const QString& text) { c_.freeName = text; }

// Turns the boxes into a list entry, stopping at the first check that fails. Nothing reaches the
// state here: applyUserSizes() copies the list at OK.
bool OptionsDialog::registerSize() {
    UpdateFlagOn();
    calcPrintArea(false);
    calcPrintArea(true);
    c_.focus = OptionsFocus::None;
    // Counts the list as it stands, before an entry of the same name is taken out further down.
    if (c_.freeSizes.size() >= kMaxUserPaperSizes) {
        if (services_.messages)
            services_.messages->show({kFullList, kOptionsCaption, MessageIcon::Information, MessageButtons::Ok});
        return false;
    }
    const QString name = TrimBlanks(c_.freeName);
    if (name.isEmpty()) return warn(kNoName);
    for (int i = 0; i < 4; ++i) {
        if (Val(c_.margin[static_cast<std::size_t>(i)]) < 0) {
            warn(kMarginNegative);
            // Relies on the four margin values of OptionsFocus following one another, starting at
            // Margin0.
            c_.focus = static_cast<OptionsFocus>(static_cast<int>(OptionsFocus::Margin0) + i);
            return false;
        }
    }
    const bool inch = c_.scaleOption == 1;
    // Both units describe nearly the same range: 12 mm is 0.47 inch and 1000 mm is 39.37 inches.
    const double lo = inch ? 0.5 : 12, hi = inch ? 39.4 : 1000;
    const QString side[2] = {QStringLiteral("幅"), QStringLiteral("高さ")};
    for (int i = 0; i < 2; ++i) {
        const double v = Val(c_.paperSize[static_cast<std::size_t>(i)]);
        // 0, what an empty box gives, is refused like any other length outside the range.
        if (v < lo || v > hi) {
            c_.focus = i == 0 ? OptionsFocus::PaperWidth : OptionsFocus::PaperHeight;
            return warn(inch ? QStringLiteral("用紙の%1は、０．５インチから３９.４インチの間で入力してください。").arg(side[i])
                             : QStringLiteral("用紙の%1は、12mmから1000mmの間で入力してください。").arg(side[i]));
        }
    }
    // Near margin plus print length must fit the paper: with a width of 210, 10 + 190 passes and
    // leaves 10 for the right margin.
    if (Val(c_.paperSize[0]) < Val(c_.margin[0]) + Val(c_.printArea[0])) return warn(QStringLiteral("用紙の幅、マージンエラー"));
    if (Val(c_.paperSize[1]) < Val(c_.margin[1]) + Val(c_.printArea[1]))
        return warn(QStringLiteral("用紙の高さ、マージンエラー"));

    // A size registered under an existing name replaces the old one. The entry goes from both
    // lists at the same index, and the loop ends there because the erase shifts what follows.
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        if (TrimBlanks(sizes_[i].name.left(kNameChars)) == name) {
            sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(i));
            c_.freeSizes.removeAt(static_cast<qsizetype>(i));
            break;
        }
    }
    UserSizeEntry entry;
    entry.name = name;
    entry.registered = true;
    // The order is unit flag, orientation flag, paper width and height, left and top margin, print
    // width and height. Right and bottom margins are not stored; chooseSize() works them out
    // again.
    entry.values = {c_.scaleOption == 0 ? 1 : 0, c_.orientOption == 0 ? 1 : 0,
                    registeredHundredths(c_.paperSize[0]), registeredHundredths(c_.paperSize[1]),
                    registeredHundredths(c_.margin[0]), registeredHundredths(c_.margin[1]),
                    registeredHundredths(c_.printArea[0]), registeredHundredths(c_.printArea[1])};
    sizes_.insert(sizes_.begin(), entry);
    c_.freeSizes.insert(0, UserSizeDisplayLine(entry));
    // The insertion at the front moved the other rows down by one, so an earlier selection would
    // now point at the wrong entry.
    c_.freeSizeIndex = -1;
    userSizesEdited_ = true;
    return true;
}

// Loads an entry through the same handlers the user's input takes, so merely choosing a size marks
// the dialog as edited. The boxes take one decimal, so a stored 210.13 is shown as 210.1.
void OptionsDialog::chooseSize(int index) {
    if (index < 0 || index >= static_cast<int>(sizes_.size())) return;
    c_.freeSizeIndex = index;
    const UserSizeEntry& e = sizes_[static_cast<std::size_t>(index)];
    const auto& k = e.values;
    c_.freeName = TrimBlanks(e.name);
    clickScale(k[0] == 1 ? 0 : 1);
    clickOrient(k[1] == 1 ? 0 : 1);
    editPaperSize(0, hundredthsText(k[2], u"##0.0"));
    editPaperSize(1, hundredthsText(k[3], u"##0.0"));
    editMargin(0, hundredthsText(k[4], u"##0.0"));
    editMargin(1, hundredthsText(k[5], u"##0.0"));
    // The edits above recalculated the print area with the previous right and bottom margins. The
    // stored lengths must be back in place before those margins are derived from them: 210 - 10 -
    // 190 gives 10.
    c_.printArea = {hundredthsText(k[6]), hundredthsText(k[7])};
    const double right = Val(c_.paperSize[0]) - Val(c_.margin[0]) - Val(c_.printArea[0]);
    const double bottom = Val(c_.paperSize[1]) - Val(c_.margin[1]) - Val(c_.printArea[1]);
    editMargin(2, Format(right, u"##0.0"));
    editMargin(3, Format(bottom, u"##0.0"));
}

void OptionsDialog::deleteSize() {
    UpdateFlagOn();
    const int i = c_.freeSizeIndex;
    // Without a selection the list stays as it is, although the dialog already counts as edited.
    if (i < 0 || i >= static_cast<int>(sizes_.size())) return;
    sizes_.erase(sizes_.begin() + i);
    c_.freeSizes.removeAt(i);
    c_.freeSizeIndex = -1;
    userSizesEdited_ = true;
}

// Margin tab --------------------------------------------------------------------------------------

void OptionsDialog::editGridCell(int row, int column, const QString& text) {
    if (row < 0 || row >= kMarginGridRows || column < 0 || column >= kMarginGridColumns) return;
    // Kept exactly as typed. MarginGridCheck() judges it at OK, so a half-typed number raises no
    // message, and the remembered row and column show where the user last worked.
    c_.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    c_.gridRow = row;
    c_.gridColumn = column;
    UpdateFlagOn();
}

// Changes the grid only; the tables follow at OK. For inch rows 10 / 25.4 * 100 = 39.37 is rounded
// to 39 and shown as 0.39.
void OptionsDialog::resetGrid() {
    UpdateFlagOn();
    // 10 mm; in inches cut to two decimals.
    const QString inch = Format(roundHalfEvenOr(10 / 25.4 * 100, 39) / 100.0, u"##0.0#");
    for (int r = 0; r < kMarginGridRows; ++r)
        c_.grid[static_cast<std::size_t>(r)].fill(inchRow(r) ? inch : QStringLiteral("10"));
}

// OK, Cancel, Help --------------------------------------------------------------------------------

bool OptionsDialog::ok() {
    c_.focus = OptionsFocus::None;
    if (Val(c_.dpiText) < kMinPrinterDpi) {
        warn(kDpiMessage);
        c_.focus = OptionsFocus::Dpi;
        return false;
    }
    // With no edit nothing is written back, so margins that the grid shows only in rounded form
    // keep their stored twips.
    if (s_.g_lngDialogResult == kDialogUnchanged) return true;
    // Checks before anything is applied: the work-file name, which the exit's clean-up matches files
    // by, and margins that leave no print area.
    if (!validWorkFileName(c_.paths[kPathWorkFileName])) {
        warn(kWorkFileNameMessage);
        c_.selectedTab = kOptionsGeneralTab;
        c_.focus = OptionsFocus::WorkFileName;
        return false;
    }
    if (const auto problem = MarginGridCheck(c_.grid)) {
        warn(problem->message);
        c_.selectedTab = kOptionsMarginTab;
        c_.gridRow = problem->row;
        c_.gridColumn = problem->column;
        c_.focus = OptionsFocus::GridCell;
        return false;
    }

    // A changed setting that affects the drawing raises the result from edited to redraw, which
    // m_subCmdFileOption() looks at once the dialog has closed.
    if (c_.memoryOption != 0 && c_.memoryOption != s_.PictureSize) {
        s_.PictureSize = c_.memoryOption;
        s_.g_lngDialogResult = kDialogRedraw;
    }
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Hourglass);
    ApplyMarginGrid(c_.grid, s_);
    applyGeneral();
    applyUserSizes();
    // Called after the three apply steps, so that whatever it takes from the state is already new.
    // The sections are refreshed only for a section form, where g_lngStaticForm is 0.
    host_.PutEngineInfo();
    if (s_.g_lngStaticForm == 0) host_.RefreshSections();
    if (services_.cursor) services_.cursor->setPointer(PointerShape::Default);
    return true;
}

// Copies the general controls into the state. Some settings request a redraw when their value
// differs; the rest are simply stored.
void OptionsDialog::applyGeneral() {
    for (auto [index, setting] : {std::pair{0, &s_.ColorGrid}, std::pair{1, &s_.ColorPaper}}) {
        if (c_.colors[static_cast<std::size_t>(index)] != *setting) {
            *setting = c_.colors[static_cast<std::size_t>(index)];
            s_.g_lngDialogResult = kDialogRedraw;
        }
    }
    if (c_.colors[2] != s_.ColorOutofPaper) {
        s_.ColorOutofPaper = c_.colors[2];
        host_.SetOutOfPaperColor(s_.ColorOutofPaper);
    }
    // A stored size the scroll bar cannot show stays unless the user moved the bar.
    const bool undoShown = s_.UndoBufferSize >= 1 && s_.UndoBufferSize <= 5;
    if (c_.undoSize != s_.UndoBufferSize && (undoShown || undoMoved_)) {
        s_.UndoBufferSize = c_.undoSize;
        // The buffer is cleared before its new size is passed on, so changing the size costs the
        // undo history.
        engine_.clearUndoBuffer();
        engine_.putUndoBufferSize(s_.UndoBufferSize);
    }
    // Compared with the pending values, not the ones in use. They are overwritten just below, so
    // another OK with the same texts does not repeat the notice.
    if (c_.paths[kPathWorkDirectory] != s_.g_strPendingWorkDirectory ||
        c_.paths[kPathWorkFileName] != s_.g_strPendingTmpFileName)
        warn(kRestartNotice);
    s_.g_strPendingWorkDirectory = c_.paths[kPathWorkDirectory];
    s_.g_strWorkDirectory = c_.paths[kPathWorkDirectory];
    // Unlike the directory, the file name goes only into the pending field, and open() prefers
    // that field when it is not empty.
    s_.g_strPendingTmpFileName = c_.paths[kPathWorkFileName];
    s_.g_strReportListFile = c_.paths[kPathReportFile];
    s_.ImageDir = c_.paths[kPathImageDirectory];
    s_.LabelDefineFile = c_.paths[kPathLabelFile];
    s_.RootDirectory = c_.paths[kPathRootDirectory];

    // Requests a redraw only on a real change, so settings that matter to the drawing go through
    // here and the plain assignments further down do not.
    const auto compared = [this](std::int32_t& setting, std::int32_t value) {
        if (setting == value) return;
        setting = value;
        s_.g_lngDialogResult = kDialogRedraw;
    };
    const auto flag = [this](int check) { return c_.checks[static_cast<std::size_t>(check)] ? 1 : 0; };
    compared(s_.UseDefaultPrinter, flag(kCheckPrinter));
    // A number that does not fit yields the current setting, which then compares equal and changes
    // nothing.
    compared(s_.PrinterDpi, roundHalfEvenOr(Val(c_.dpiText), s_.PrinterDpi));
    compared(s_.UsePrinterDriver, flag(kCheckPrnDriver));
    compared(s_.FieldNameDraw, flag(kCheckFieldNameDraw));
    compared(s_.KeyFieldDraw, flag(kCheckKeyFieldDraw));
    s_.FieldNamePrint = flag(kCheckFieldNamePrint);
    s_.GridLinePrint = flag(kCheckGridLinePrint);
    s_.PrinterInfoGet = flag(kCheckPrinterInfoGet);
    s_.PrintSenyouMode = flag(kCheckPrintSenyouMode);
    s_.OverFlowNumField = flag(kCheckNumField);
    s_.OverFlowCharField = flag(kCheckCharField);
    s_.DataReadErrorHide = flag(kCheckDataRead);
    s_.SaveToolBar = flag(kCheckToolBar);
}

void OptionsDialog::applyUserSizes() {
    // A stored count the list cannot show stays unless the user registered or deleted an entry.
    const bool countShown = s_.NFreeSizeCount >= 0 && s_.NFreeSizeCount <= kMaxUserPaperSizes;
    if (!countShown && !userSizesEdited_) return;
    // open() clamps the list to kMaxUserPaperSizes and registerSize() refuses to exceed it, so the
    // loop stays within the slots open() reads. Slots past a smaller new count keep old data,
    // which the count hides.
    s_.NFreeSizeCount = static_cast<std::int32_t>(sizes_.size());
    for (std::size_t n = 0; n < sizes_.size(); ++n) {
        s_.NFreeSizeName[n] = TrimBlanks(sizes_[n].name);
        s_.NFreeSize[n] = sizes_[n].values;
    }
}

// True lets the dialog close. Edits need no rollback, since they live in the controls and sizes_
// until ok() applies them. Without a message port the question is skipped and the dialog closes.
bool OptionsDialog::cancel() {
    if (s_.g_lngDialogResult == kDialogEdited && services_.messages) {
        const auto answer = services_.messages->show(
            {kCancelQuestion, kOptionsCaption, MessageIcon::Question, MessageButtons::YesNo});
        return answer == MessageAnswer::Yes;
    }
    return true;
}

QString OptionsDialog::helpTopic() const {
    if (c_.selectedTab == kOptionsGeneralTab) return QStringLiteral("環境設定.htm");
    if (c_.selectedTab == kOptionsUserSizeTab) return QStringLiteral("ユーザー定義サイズ.htm");
    return QStringLiteral("用紙の余白.htm");
}

void OptionsDialog::help() { engine_.htmlHelp(kHelpFile, helpTopic()); }

void m_subCmdFileOption(DesignerState& s, DocumentDialogServices& dialogs, const std::function<void()>& redrawFromOrigin) {
    // The dialog reports back through this shared field, so it is cleared before the call, and
    // again afterwards so that no old redraw request remains. This works only if showOptionForm()
    // returns after the dialog has closed.
    s.g_lngDialogResult = kDialogUnchanged;
    dialogs.showOptionForm();
    if (s.g_lngDialogResult == kDialogRedraw && redrawFromOrigin) redrawFromOrigin();
    s.g_lngDialogResult = kDialogUnchanged;
}

}  // namespace rpt::designer
