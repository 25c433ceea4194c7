// The document's page tree: the page objects in order and the tree's dictionary text.
#pragma once

#include <string>
#include <vector>

namespace rpt::pdf {

class CTbPages {
public:
    // Appends a page object; 0, or -1 when the list cannot grow.
    int AddPageNo(int objectNumber);
    // Builds and returns the tree's dictionary text.
    const std::string& End();
    // Forgets every page (a new document starts).
    void Clear();

    const std::vector<int>& pages() const { return pages_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::vector<int> pages_;
};

}  // namespace rpt::pdf
