// Writes the sample invoice form used by the demo.
#include <cstdio>

#include "base/fileio.h"
#include "form_builder.h"

using namespace rpt::model;

// Builds a two-page sample form in memory and writes it to the path given as the single argument.
// Fonts come first because the text calls take the numbers addFont returns, and each addPage comes
// before its objects because they go to the newest page. The two lines are drawn before group,
// which needs their references. The exit code is 2 for wrong usage, 1 when writing fails and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rpt_sample_form OUT.tfm\n");
        return 2;
    }
    FormBuilder b;
    setFixedText(b.header().formName, "Invoice");
    setFixedText(b.header().creator, "Demo");
    const int mincho = b.addFont("\x82\x6c\x82\x72 \x96\xbe\x92\xa9");  // "ＭＳ 明朝" in Shift-JIS
    const int sans = b.addFont("Arial");
    b.addPage("invoice");
    b.text(1134, 850, 6000, 600, "\x90\xbf\x8b\x81\x8f\x91", mincho, 240);  // "請求書"
    b.text(1134, 1500, 6000, 300, "Invoice", sans, 120);
    b.box(1134, 2200, 9600, 1200);
    b.dataField(1300, 2300, 5000, 300, "customer\t\t\t\t", 1, mincho);
    b.dataField(1300, 2700, 5000, 300, "date\tYYYY/MM/DD\t\t\t", 2, sans);
    auto l1 = b.line(1134, 3600, 9600, 0);
    auto l2 = b.line(1134, 5000, 9600, 0);
    b.group({l1, l2});
    b.grid(1134, 3700, 9600, 1200, "items\t3\t", 3);
    b.big(1134, 5300, 3000, 900, kBigBarcode, "1\t4901234567894", 4, false);
    b.big(6000, 5300, 1200, 1200, kBigBarcode, "11\tINVOICE", 5, false);
    b.addPage("notes");
    b.text(1134, 850, 6000, 600, "Notes", sans, 160);
    auto bytes = b.bytes();
    if (!rpt::writeFileAtomically(argv[1], bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
