#include "designer/core/panels/page_tree_events.h"

#include "designer/core/common/neighbours.h"
#include "designer/core/document/page_scroller.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

std::int32_t PageTreeNodeIndex(const QString& key) {
    if (key == QLatin1String("R")) return 1;
    if (!key.startsWith(u'P')) return 0;
    bool ok = false;
    const std::int32_t page = key.mid(1).toInt(&ok);
    if (!ok || page < 1 || key != QStringLiteral("P%1").arg(page)) return 0;
    return page + 1;
}

void PageTreeNodeClick(PageScroller& scroller, std::int32_t nodeIndex) {
    // A page the scroller cannot show is refused by it, and the page stays as it was.
    if (nodeIndex > 1) scroller.setValue(nodeIndex - 1);
}

void PageTreeDoubleClick(const DesignerState& s, std::int32_t selectedIndex, TextDialogServices* dialogs) {
    if (s.g_lngReadOnly != 0 || selectedIndex <= 1 || s.g_lngReportPrintMode == 1 || !dialogs) return;
    dialogs->showPageKeyForm(s.g_strPageKey);
}

}  // namespace rpt::designer
