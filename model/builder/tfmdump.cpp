// Prints a readable summary of a form file.
#include <cstdio>

#include "base/fileio.h"
#include "form_summary.h"

// Prints the summary of the one form named on the command line; a refused form still exits 0, its
// error being part of the text.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tfmdump FORM.tfm\n");
        return 2;
    }
    auto bytes = rpt::readWholeFile(argv[1], 256u << 20);
    if (!bytes) {
        std::fprintf(stderr, "tfmdump: cannot read %s\n", argv[1]);
        return 1;
    }
    std::fputs(rpt::model::summarizeForm(*bytes).c_str(), stdout);
    return 0;
}
