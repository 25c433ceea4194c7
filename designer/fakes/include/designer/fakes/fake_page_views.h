// Recording fakes of the page operations' other collaborators: the section view's controls and
// the designer operations that other parts own. Both write to the neighbours' call log.
#pragma once

#include <functional>

#include "designer/core/document/document_pages.h"
#include "designer/fakes/fake_neighbours.h"

namespace rpt::designer {

class RecordingPageViews final : public PageViewControls {
public:
    explicit RecordingPageViews(CallLog& log) : log_(log) {}
    void setCanvasPointer(PointerShape shape) override { log_.add("setCanvasPointer", {arg(static_cast<int>(shape))}); }
    void resetSectionScroll() override { log_.add("resetSectionScroll"); }
    void setSectionBaseVisible(bool visible) override {
        log_.add("setSectionBaseVisible", {visible ? QStringLiteral("true") : QStringLiteral("false")});
    }
    void alignSectionRuler() override { log_.add("alignSectionRuler"); }
    void setSectionTitle(std::int32_t index, const QString& title) override { log_.add("setSectionTitle", {arg(index), title}); }
    void repaintSurface() override { log_.add("repaintSurface"); }

private:
    CallLog& log_;
};

// GetFormFileInfo answers `formInfoResult` unless `read` is set, which then does the reading.
class FakePageChangeOperations final : public PageChangeOperations {
public:
    explicit FakePageChangeOperations(CallLog& log) : log_(log) {}
    std::int32_t GetFormFileInfo() override {
        log_.add("GetFormFileInfo");
        return read ? read() : formInfoResult;
    }
    void SelectDrawTool(std::int32_t code) override { log_.add("SelectDrawTool", {arg(code)}); }

    std::int32_t formInfoResult = 0;
    std::function<std::int32_t()> read;

private:
    CallLog& log_;
};

}  // namespace rpt::designer
