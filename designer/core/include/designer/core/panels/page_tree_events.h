// What the page tree does with the user's clicks: a click on a page or section makes it current
// through the page scroller, a double click edits the current page's key.
#pragma once

#include <cstdint>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class PageScroller;
class TextDialogServices;

// The node's position in the tree, 1 for the root "R" and k + 1 for page "Pk"; 0 for no node.
std::int32_t PageTreeNodeIndex(const QString& key);

// A click on the node of that index: pages move the scroller to index - 1, whose change handler
// changes the page; the root and unknown nodes do nothing.
void PageTreeNodeClick(PageScroller& scroller, std::int32_t nodeIndex);

// A double click with the node of that index selected: opens the key dialog with the current page's
// key, except on a read-only form, in report-print mode, and on the root or no node.
void PageTreeDoubleClick(const DesignerState& s, std::int32_t selectedIndex, TextDialogServices* dialogs);

}  // namespace rpt::designer
