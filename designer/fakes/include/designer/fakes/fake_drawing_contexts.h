// DrawingContexts for tests: fixed context numbers per surface, and every release counted.
#pragma once

#include <map>

#include "designer/core/engine/engine_settings_push.h"

namespace rpt::designer {

class FakeDrawingContexts final : public DrawingContexts {
public:
    // The page form's canvas is window 100 with context 1000; section i is window 200 + i with
    // context 2000 + i and vertical ruler 4000 + i.
    std::int32_t surfaceWindow(std::int32_t canvas) const override { return canvas < 0 ? 100 : 200 + canvas; }
    std::int32_t surfaceDc(std::int32_t canvas) const override { return canvas < 0 ? 1000 : 2000 + canvas; }
    std::int32_t horizontalRulerDc(bool sectionForm) const override { return sectionForm ? 3100 : 3000; }
    std::int32_t verticalRulerDc(bool sectionForm, std::int32_t section) const override {
        return sectionForm ? 4000 + section : 3001;
    }
    std::int32_t screenReferenceDc() const override { return kScreenDc; }
    void releaseDc(std::int32_t dc) override { ++released[dc]; }

    static constexpr std::int32_t kScreenDc = 5000;
    std::map<std::int32_t, int> released;
};

}  // namespace rpt::designer
