/*
 * Keeps the object numbers of the pages in the order they were added and writes them as the page
 * tree, whose /Kids order is the reading order; a page number added twice would be listed and
 * counted twice.
 */
#include "pdf/tbpages.h"

#include <cstdio>
#include <new>
#include <string>

#include "pdf/tbobj.h"

namespace rpt::pdf {

int CTbPages::AddPageNo(int objectNumber) {
    try {
        pages_.push_back(objectNumber);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CTbPages::appendTo(CTbObj& tree) const {
    char line[48];
    tree.AddData(std::snprintf(line, sizeof line, "<<\r\n/Count %d\r\n/Kids [", static_cast<int>(pages_.size())), line);
    for (int n : pages_) tree.AddData(std::snprintf(line, sizeof line, " %d 0 R", n), line);
    const std::string end = " ]\r\n/Type /Pages\r\n>>\r\n";
    tree.AddData(static_cast<int>(end.size()), end.data());
}

void CTbPages::Clear() { pages_.clear(); }

}  // namespace rpt::pdf
