/*
 * Collects the bytes of one indirect PDF object: the constructor writes its head, AddData appends
 * in call order, and EndObj must come last because it adds the closing keyword.
 */
#include "pdf/tbobj.h"

#include <cstdio>

namespace rpt::pdf {

CTbObj::CTbObj(int number) : number_(number) {
    char head[32];
    std::snprintf(head, sizeof head, "%d 0 obj\r\n", number);
    bytes_ = head;
}

int CTbObj::AddData(int length, const char* bytes) {
    if (length > 0) bytes_.append(bytes, static_cast<std::size_t>(length));
    return 0;
}

int CTbObj::AddData(int length, const unsigned char* bytes) {
    return AddData(length, reinterpret_cast<const char*>(bytes));
}

int CTbObj::EndObj() {
    bytes_ += "endobj\r\n\r\n";
    closed_ = true;
    return 0;
}

}  // namespace rpt::pdf
