/*
 * Keeps the toolbar in step with the kind of form being edited, and turns changes in the zoom box,
 * the start page box and the bands into state changes or commands. Tool changes go through
 * ToolRegistry, which tells its views at once while redraw is on and collects the changes while it
 * is off, so methods that touch groups of tools switch it off first. The window and command
 * callbacks are optional and are tested before each call. Typed text is parsed and clamped here,
 * then written back to its box as a plain number.
 */
#include "designer/core/shell/toolbar_state.h"

#include <array>
#include <cmath>
#include <charconv>
#include <system_error>

#include "designer/core/canvas/view_geometry.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// In the order their visibility is set.
constexpr std::array<const char*, 8> kPageTools = {"ID_PageUp",        "ID_PageDown",     "ID_PageDelete",
                                                   "ID_PageCopy",      "ID_PageNew",      "ID_PageKeyChange",
                                                   "ID_PageKeyCopy",   "ID_DispPage"};
constexpr std::array<const char*, 8> kSectionTools = {"ID_SectionUp",         "ID_SectionDown",
                                                      "ID_SectionDelete",     "ID_SectionCopy",
                                                      "ID_SectionNew",        "ID_SectionNameChange",
                                                      "ID_SectionNameCopy",   "ID_DispSection"};
// Tools a page form has and a section form lacks, besides the page tools.
constexpr std::array<const char*, 3> kPageFormOnlyTools = {"ID_ChohyoRDF", "ID_ChohyoPDF", "ID_FileWiz"};
constexpr std::array<const char*, 4> kClipboardTools = {"ID_Edit6", "ID_Cut", "ID_Copy", "ID_Paste"};

// Pairs a band's name with the check tool that shows whether the band is open. The name must match
// the registry's spelling exactly, since it is compared as text.
struct BandTool {
    const char* band;
    const char* tool;
};
constexpr std::array<BandTool, 3> kBandTools = {{{"帳票印刷", "ID_DispToolBarChohyo"},
                                                 {"フォーム設計", "ID_DispToolBarForm"},
                                                 {"描画ツール", "ID_DispToolBarDraw"}}};

const QString kZoomTool = QStringLiteral("ID_Zoom");
const QString kStartPageTool = QStringLiteral("ID_ChohyoPageStart");

// The leading number of a text (after blanks: sign, digits, fraction, exponent); 0 when there is
// none. A number beyond the range of double is infinite, not 0.
double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) ++i;
        return i - from;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "-" or "." alone gives 0.
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0.0;
    // The exponent counts only when digits follow it: "3e+" ends after the 3 and reads as 3, while
    // "3e2" reads as 300.
    qsizetype end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
        if (digits() > 0) end = i;
    }
    // Parsed without the locale: the box's decimal point is always '.'.
    QByteArray number = text.mid(start, end - start).toLatin1();
    // std::from_chars accepts a leading minus but not a leading plus.
    if (number.startsWith('+')) number.remove(0, 1);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    // On this error from_chars leaves value at 0, so the result is chosen from the text: "1e999"
    // becomes infinite and "1e-999" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Beyond double: a large value unless the sign or a negative exponent makes it tiny.
        const bool negative = number.startsWith('-');
        const bool tiny = number.contains("e-") || number.contains("E-");
        if (tiny) return 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

}  // namespace

// The limits are applied to the double before the cast, because converting an out-of-range double
// to an integer is undefined. "12abc" reads as 12, and text without a number gives the first page.
std::int32_t StartPageFromText(const QString& text) {
    const double value = std::nearbyint(leadingNumber(text));  // the default rounding: ties to even
    if (!(value >= kFirstStartPage)) return kFirstStartPage;    // also NaN
    if (value >= kLastStartPage) return kLastStartPage;
    return static_cast<std::int32_t>(value);
}

ToolbarState::ToolbarState(DesignerState& state, ToolRegistry& tools, const ToolbarStateServices& services)
    : s_(state), tools_(tools), services_(services) {}

void ToolbarState::g_subSetStaticMode() {
    const bool pageForm = s_.g_lngStaticForm == 1;
    if (services_.window) services_.window->setPageTitle(pageForm ? kPageUnitTitle : kSectionUnitTitle);
    tools_.setEnabled(QStringLiteral("ID_DispFormPrint"), pageForm);
    for (const char* id : kPageFormOnlyTools) tools_.setVisible(QLatin1String(id), pageForm);
    // A section form has no report-print mode.
    if (!pageForm && s_.g_lngReportPrintMode != 0 && services_.switchToFormDesign) services_.switchToFormDesign();

    // Redraw is off so that the page and section tools reach the views as one set. refresh()
    // delivers that set, and setRedraw(true) then finds nothing left to send.
    tools_.setRedraw(false);
    for (const char* id : kPageTools) tools_.setVisible(QLatin1String(id), pageForm);
    for (const char* id : kSectionTools) tools_.setVisible(QLatin1String(id), !pageForm);
    tools_.refresh();
    tools_.setRedraw(true);
}

// No refresh() is needed here: switching redraw back on delivers the collected changes.
void ToolbarState::m_subActiveToolbarEnable(bool enable) {
    tools_.setRedraw(false);
    for (const char* id : kClipboardTools) tools_.setEnabled(QLatin1String(id), enable);
    tools_.setRedraw(true);
}

void ToolbarState::SSActiveToolBars1_ZoomChange(const QString& toolId) {
    if (services_.window) services_.window->resetFieldTitleColor();
    if (toolId != kZoomTool) return;
    const std::int32_t index = tools_.tool(kZoomTool).comboIndex;
    if (index < 0 || index >= kZoomSteps) return;  // no zoom step behind it
    // The box counts from 0 and zoom steps from 1, so index 4 asks for step 5.
    if (services_.zoomCommand) services_.zoomCommand(static_cast<std::int16_t>(index + 1));
}

void ToolbarState::SSActiveToolBars1_PageStartChange(const QString& toolId) {
    if (toolId != kStartPageTool) return;
    const std::int32_t page = StartPageFromText(tools_.tool(kStartPageTool).editText);
    // The flag is up only while the cleaned number replaces the typed text.
    s_.g_intToolSuppress = -1;
    tools_.setEditText(kStartPageTool, QString::number(page));
    s_.g_intToolSuppress = 0;
}

// Code 0 reports a closed band and unchecks its tool; a band not in kBandTools changes nothing.
// Code 10 reports a new band layout and carries an empty name.
void ToolbarState::SSActiveToolBars1_ToolBarModified(int code, const QString& band) {
    if (code == 0) {
        for (const BandTool& b : kBandTools)
            if (band == QString::fromUtf8(b.band)) tools_.setState(QLatin1String(b.tool), 0);
    } else if (code == 10) {
        if (services_.window) services_.window->relayoutAtSplitter();
    }
}

}  // namespace rpt::designer
