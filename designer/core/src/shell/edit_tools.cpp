/*
 * Brings the toolbar in line with the designer's state: the report list, the edit tools and the
 * zoom choices. Each of the three updates holds g_intToolSuppress while it changes tools, the flag
 * CommandDispatcher::toolClick tests to drop clicks the program causes itself.
 */
#include "designer/core/shell/edit_tools.h"

#include <array>

#include <QFile>

#include "base/fileio.h"
#include "designer/core/canvas/view_geometry.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/held_flag.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// In the order their state is set.
constexpr std::array<const char*, 60> kEditTools = {
    "ID_Undo",      "ID_Redo",       "ID_Cut",           "ID_Copy",          "ID_Paste",          "ID_Edit6",
    "ID_Edit7",     "ID_Edit8",      "ID_Front",         "ID_Back",          "ID_Group",          "ID_Ungroup",
    "ID_Edit13",    "ID_Lock1",      "ID_Lock2",         "ID_Lock3",         "ID_Paper1",         "ID_Paper2",
    "ID_Paper3",    "ID_Paper4",     "ID_Paper5",        "ID_Paper6",        "ID_Paper7",         "ID_Paper8",
    "ID_Paper9",    "ID_Orient1",    "ID_Orient2",       "ID_Form8",         "ID_PrintMode",      "ID_EditGrid1",
    "ID_EditGrid2", "ID_EditGrid3",  "ID_EditGrid4",     "ID_Select",        "ID_Text",           "ID_TextField",
    "ID_Rect",      "ID_Polygon",    "ID_Arc",           "ID_Line",          "ID_Image",          "ID_Grid",
    "ID_Graph",     "ID_Circle",     "ID_Barcode",       "ID_Check",         "ID_Option",         "ID_List",
    "ID_PageNew",   "ID_SectionNew", "ID_PageCopy",      "ID_SectionCopy",   "ID_PageDelete",     "ID_SectionDelete",
    "ID_PageUp",    "ID_SectionUp",  "ID_PageDown",      "ID_SectionDown",   "ID_PageKeyChange",  "ID_SectionNameChange",
};
// Tools only a page form offers.
constexpr std::array<const char*, 3> kPageFormZoomTools = {"ID_Scale300", "ID_Scale400", "ID_Label"};

// Counted along the zoom list from 10%: nine steps reach 400%, seven stop at 200%.
constexpr std::int32_t kPageFormSteps = 9, kSectionFormSteps = 7;
// Steps count from 1, so 5 is the 100% entry.
constexpr std::int16_t kStep100 = 5;

const QString kReportSelectTool = QStringLiteral("ID_ChohyoSelect");
const QString kZoomTool = QStringLiteral("ID_Zoom");

}  // namespace

// A carriage return ends a line and a line feed right after it is swallowed; a line feed alone
// stays in the text. "A\r\nB" gives A and B, and "A\r" gives only A, with no empty line after it.
QStringList SplitReportListLines(QByteArrayView bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') continue;
        // Splitting before decoding is sound because the second byte of a CP932 character is never
        // a carriage return.
        lines << fromCp932(bytes.sliced(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines << fromCp932(bytes.sliced(start));
    return lines;
}

// The name is the text before the first tab, or the whole line when there is none.
QString ReportNameOfLine(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.left(tab);
}

// Each combo entry has the same position as its line in wholeLines, so an index into one serves
// for the other. Both are emptied first and stay empty when the file cannot be read.
void LoadChohyoList(DesignerState& s, ToolRegistry& tools, QStringList& wholeLines) {
    {
        // The inner block releases the flag before the file is read.
        const HeldFlag held(s.g_intToolSuppress);
        tools.setComboItems(kReportSelectTool, {});
    }
    wholeLines.clear();
    // The list is outside input: a file larger than any list of reports reads as no list.
    const auto bytes = readWholeFile(QFile::encodeName(s.g_strReportListFile).toStdString(), kMaxReportListBytes);
    if (!bytes) return;

    wholeLines = SplitReportListLines(
        QByteArrayView(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));
    QStringList names;
    names.reserve(wholeLines.size());
    for (const QString& line : wholeLines) names << ReportNameOfLine(line);
    // One update for the whole list rather than one per line.
    const HeldFlag held(s.g_intToolSuppress);
    tools.setComboItems(kReportSelectTool, names);
}

// Answers true only if setEnabled did so for each tool. Redraw is off during the loop, so the
// toolbar need not repaint for each change.
bool EnableEditTools(DesignerState& s, ToolRegistry& tools, bool enable) {
    const HeldFlag held(s.g_intToolSuppress);
    bool allFound = true;
    tools.setRedraw(false);
    // setEnabled stands to the left of && so that it is still called for the remaining tools after
    // one has failed.
    for (const char* id : kEditTools) allFound = tools.setEnabled(QLatin1String(id), enable) && allFound;
    tools.setRedraw(true);
    return allFound;
}

// Resets the zoom to 100% and makes the combo box, the scale tools and the stored step agree on
// it.
void SetZoomList(DesignerState& s, ToolRegistry& tools, const ZoomListServices& services) {
    static const QStringList kZoomEntries = {QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),
                                             QStringLiteral("75%"),  QStringLiteral("100%"), QStringLiteral("150%"),
                                             QStringLiteral("200%"), QStringLiteral("300%"), QStringLiteral("400%")};
    s.g_lngZoom = 100;
    const bool pageForm = s.g_lngStaticForm == 1;
    const std::int32_t steps = pageForm ? kPageFormSteps : kSectionFormSteps;
    const HeldFlag held(s.g_intToolSuppress);
    tools.setComboItems(kZoomTool, kZoomEntries.mid(0, steps));
    if (pageForm && services.showPageCanvas) services.showPageCanvas();
    // On a section form this hides the scale tools for the two steps its shorter list leaves out.
    for (const char* id : kPageFormZoomTools) tools.setVisible(QLatin1String(id), pageForm);

    for (std::int16_t i = 1; i <= steps; ++i) {
        // The tool's id is built from the percentage, so each one returned must have a matching
        // ID_Scale tool: step 5 at 100 percent marks ID_Scale100.
        const std::int32_t percent = GetZoomPercent(s, i, services.twipsPerPixelY);
        tools.setState(QStringLiteral("ID_Scale") + QString::number(percent), i == kStep100 ? 1 : 0);
    }
    // The loop left the canvas pixel step at the last step's value: set it for the zoom set here.
    GetZoomPercent(s, kStep100, services.twipsPerPixelY);
    s.g_lngScaleIndex = kStep100;
    // The combo box counts from 0, so step 5 is index 4.
    tools.setComboIndex(kZoomTool, kStep100 - 1);
}

}  // namespace rpt::designer
