// Holds one of the designer's -1/0 flags (g_intToolSuppress, g_intComboSuppress) at -1 for a scope
// and puts it back to 0 at its end, also when the scope is left by an exception.
#pragma once

#include <cstdint>

namespace rpt::designer {

class HeldFlag {
public:
    explicit HeldFlag(std::int16_t& flag) : flag_(flag) { flag_ = -1; }
    ~HeldFlag() { flag_ = 0; }
    HeldFlag(const HeldFlag&) = delete;
    HeldFlag& operator=(const HeldFlag&) = delete;

private:
    std::int16_t& flag_;
};

}  // namespace rpt::designer
