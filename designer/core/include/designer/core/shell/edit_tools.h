// Tool states that follow the document: the report list of the report toolbar, the tools that change
// a form (disabled for a read-only form), and the zoom list of the form kind.
#pragma once

#include <cstddef>
#include <functional>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace rpt::designer {

struct DesignerState;
class ToolRegistry;

inline const QString kReportListFileName = QStringLiteral("帳票定義.txt");
// The largest report list read; a larger file reads as none.
inline constexpr std::size_t kMaxReportListBytes = std::size_t{4} << 20;

// The lines of the report list file: CP932 text, a line ending at CR LF or at a lone CR (a lone LF
// stays in its line), the last line needing no terminator. Bytes that are no CP932 character read as
// U+FFFD in their own line.
QStringList SplitReportListLines(QByteArrayView bytes);
// The report's name in a line: the text before the first TAB, or the whole line.
QString ReportNameOfLine(const QString& line);

// Fills ID_ChohyoSelect with the report names of g_strReportListFile and `wholeLines`
// (ComboChohyoName) with its lines, one entry per line in both at the same index. A file that is
// missing, cannot be read or is larger than kMaxReportListBytes leaves both lists empty, without a
// message.
void LoadChohyoList(DesignerState& s, ToolRegistry& tools, QStringList& wholeLines);

// Enables or disables the 60 tools that change a form, page and section variants alike, with the
// toolbar's redraw suspended. False when the layout lacks one of them (the others are still set).
bool EnableEditTools(DesignerState& s, ToolRegistry& tools, bool enable);

struct ZoomListServices {
    // Hides the section view's container and shows the page canvas's panel (page forms).
    std::function<void()> showPageCanvas;
    // The screen's vertical twips per pixel, for the canvas pixel step.
    float twipsPerPixelY = 15.0f;
};

// Fills ID_Zoom with the zoom steps of the form kind (9 in a page form, 7 in a section form), shows
// the 300 %, 400 % and label tools only in a page form, checks ID_Scale100 alone among the listed
// steps and resets the zoom to 100 % (index 5, list entry 4), the canvas pixel step with it.
void SetZoomList(DesignerState& s, ToolRegistry& tools, const ZoomListServices& services);

}  // namespace rpt::designer
