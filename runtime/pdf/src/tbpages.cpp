#include "pdf/tbpages.h"

#include <cstdio>
#include <new>

namespace rpt::pdf {

int CTbPages::AddPageNo(int objectNumber) {
    try {
        pages_.push_back(objectNumber);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

const std::string& CTbPages::End() {
    char line[48];
    text_.assign(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "<<\r\n/Count %d\r\n/Kids [",
                                                               static_cast<int>(pages_.size()))));
    for (int n : pages_) text_.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, " %d 0 R", n)));
    text_ += " ]\r\n/Type /Pages\r\n>>\r\n";
    return text_;
}

void CTbPages::Clear() {
    pages_.clear();
    text_.clear();
}

}  // namespace rpt::pdf
