// Export marking and the fault guard of exported functions: no C++ exception leaves a library.
#pragma once

#include <exception>
#include <new>

#define RPT_EXPORT extern "C" __attribute__((visibility("default")))

namespace rpt {

// Runs body(); an exception becomes `faultCode`, an allocation failure `memoryCode`.
template <typename R, typename F>
R guarded(R faultCode, R memoryCode, F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return memoryCode;
    } catch (...) {
        return faultCode;
    }
}

template <typename R, typename F>
R guarded(R faultCode, F&& body) noexcept {
    return guarded(faultCode, faultCode, static_cast<F&&>(body));
}

}  // namespace rpt
