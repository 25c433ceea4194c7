// The toolbar layout reader: any bytes either leave the built-in layout untouched or give a layout
// that saves and loads back to itself.
#include <cstdint>
#include <cstdlib>

#include "designer/core/shell/tool_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using rpt::designer::ToolRegistry;
    ToolRegistry registry;
    const QByteArray builtIn = registry.saveLayout();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!registry.loadLayout(input)) {
        if (registry.saveLayout() != builtIn) std::abort();  // a refused file changed the layout
        return 0;
    }
    const QByteArray saved = registry.saveLayout();
    ToolRegistry again;
    if (!again.loadLayout(saved) || again.saveLayout() != saved) std::abort();
    return 0;
}
