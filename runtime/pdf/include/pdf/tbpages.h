// The document's page tree: the page objects in order and the tree's dictionary.
#pragma once

#include <vector>

namespace rpt::pdf {

class CTbObj;

class CTbPages {
public:
    // Appends a page object; 0, or -1 when the list cannot grow.
    int AddPageNo(int objectNumber);
    // Appends the tree's dictionary to `tree`.
    void appendTo(CTbObj& tree) const;
    // Forgets every page (a new document starts).
    void Clear();

    const std::vector<int>& pages() const { return pages_; }

private:
    std::vector<int> pages_;
};

}  // namespace rpt::pdf
