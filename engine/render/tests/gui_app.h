// Painting on the platform's device needs the fonts of an application object: one for the process.
#pragma once

#include <QGuiApplication>

namespace rpt::engine::render::testing {

inline void ensureGuiApplication() {
    if (QGuiApplication::instance()) return;
    static int argc = 1;
    static char name[] = "render_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

}  // namespace rpt::engine::render::testing
