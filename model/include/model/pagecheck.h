// Structural check of a page's record arrays before anything walks them.
#pragma once

#include "model/formfile.h"

namespace rpt::model {

// True when every sequence entry in use (the valid entries at the front of the list) names a kind
// with records and an index whose whole chain lies inside its array, and every group's members do
// the same, with groups nested at most kMaxGroupDepth deep. Drawers and editors may then follow
// entries, chains and members without further bounds checks.
inline constexpr int kMaxGroupDepth = 32;
bool checkPageChains(const PageData& page);

// Whether the chain of `kind` starting at `index` lies inside the page's array of that kind.
bool chainInside(const PageData& page, int kind, i32 index);

}  // namespace rpt::model
