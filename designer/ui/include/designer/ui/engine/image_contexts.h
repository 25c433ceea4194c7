// The device contexts the engine draws and measures with, made through the platform surface over
// the designer's images: each drawing surface's back buffer, the rulers, a small image of the
// screen's resolution (PictureDummy) to measure text on the screen, and the sample boxes the engine
// paints a fill into.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include <QImage>

#include "designer/core/engine/engine_settings_push.h"

class QLabel;

namespace rpt::designer {
struct ScreenMetrics;
}  // namespace rpt::designer

namespace rpt::designer::ui {

class ImageDrawingContexts final : public DrawingContexts {
public:
    explicit ImageDrawingContexts(int screenDpi = 96);
    ~ImageDrawingContexts() override;
    ImageDrawingContexts(const ImageDrawingContexts&) = delete;
    ImageDrawingContexts& operator=(const ImageDrawingContexts&) = delete;

    // The image a surface draws into and its id in the designer: the page form's canvas
    // (kCanvasPageForm) or a section's window by index. The image must outlive its registration; a
    // new image (after a resize) replaces the old context, nullptr removes it.
    void setSurface(std::int32_t canvas, QImage* image, std::int32_t windowId);
    void setHorizontalRuler(bool sectionForm, QImage* image);
    void setVerticalRuler(bool sectionForm, std::int32_t section, QImage* image);

    std::int32_t surfaceWindow(std::int32_t canvas) const override;
    std::int32_t surfaceDc(std::int32_t canvas) const override;
    std::int32_t horizontalRulerDc(bool sectionForm) const override;
    std::int32_t verticalRulerDc(bool sectionForm, std::int32_t section) const override;
    std::int32_t screenReferenceDc() const override { return referenceDc_; }
    void releaseDc(std::int32_t dc) override;

private:
    enum class Role { Surface, HorizontalRuler, VerticalRuler };
    // The page form's rulers; section rulers are keyed by their section index (horizontal: 0).
    static constexpr std::int32_t kPageFormKey = -1;
    using Key = std::pair<Role, std::int32_t>;
    struct Bound {
        QImage* image = nullptr;
        std::int32_t dc = 0;
        std::int32_t window = 0;
    };
    void bind(const Key& key, QImage* image, std::int32_t window);
    const Bound* find(const Key& key) const;

    int dpi_;
    QImage reference_;
    std::int32_t referenceDc_ = 0;
    std::map<Key, Bound> bound_;
};

// A sample box the engine paints: an image of the box's size in screen pixels, cleared to white with
// a fresh device context over it before each painting, and shown on the box's label afterwards.
class PaintedSample final {
public:
    PaintedSample() = default;
    ~PaintedSample();
    PaintedSample(const PaintedSample&) = delete;
    PaintedSample& operator=(const PaintedSample&) = delete;

    // The image cleared to white at the box's size in twips; the device context to paint it
    // through, 0 when the screen gives no pixel size.
    std::int32_t clear(const ScreenMetrics& screen, std::int32_t widthTwips, std::int32_t heightTwips);
    // Ends the painting and shows the image on the label (none: only ends it).
    void show(QLabel* label);
    const QImage& image() const { return image_; }

private:
    QImage image_;
    std::int32_t dc_ = 0;
};

}  // namespace rpt::designer::ui
