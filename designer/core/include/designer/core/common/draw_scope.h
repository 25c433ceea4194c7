// Drawing runs inside Qt's paint, resize and show handling. A message box opened there runs a
// nested event loop, which may delete widgets that the handler is still walking; the box ports
// therefore ask whether a scope is open and, if so, collect the box and show it afterwards from
// the event loop.
#pragma once

namespace rpt::designer {

class DrawScope {
public:
    DrawScope() { ++depth_; }
    ~DrawScope() { --depth_; }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

    // Whether a draw, resize or show is under way on this (the GUI) thread.
    static bool open() { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

}  // namespace rpt::designer
