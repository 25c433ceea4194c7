// rpt_toolbar_layout FILE: writes the built-in toolbar layout in the layout file's format, the
// layout the installation brings for a user who has not saved one.
#include <cstdio>

#include <QString>

#include "designer/core/shell/tool_registry.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rpt_toolbar_layout FILE\n");
        return 2;
    }
    const rpt::designer::ToolRegistry builtIn;
    if (!builtIn.saveLayoutFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "rpt_toolbar_layout: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
