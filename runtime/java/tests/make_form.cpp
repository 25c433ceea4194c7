// Writes the form the Java test prints: a title, a data field and a box.
#include <cstdio>
#include <string>

#include "base/fileio.h"
#include "form_builder.h"

using namespace rpt::model;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FormBuilder b;
    setFixedText(b.header().formName, "JavaForm");
    b.addFont("Gothic");
    b.addPage("page1");
    b.text(1440, 1440, 8000, 600, "\x90\xbf\x8b\x81\x8f\x91 INVOICE", 0, 160);  // 請求書 INVOICE
    b.dataField(1440, 2880, 8000, 600, "customer\t" + std::string(40, '&') + "\t\t\t", 1, 0, 120);
    b.box(1000, 1000, 9000, 3000);
    return rpt::writeFileAtomically(argv[1], b.bytes()) ? 0 : 1;
}
