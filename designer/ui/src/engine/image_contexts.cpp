/*
 * Keeps one drawing context per target image, keyed by role and index, so that drawing code can
 * look up a DC by canvas or ruler. Setters go through bind(), which creates, keeps or drops a DC;
 * getters go through find() and answer 0 when nothing is bound. The images belong to the caller,
 * while the DCs are deleted here. PaintedSample instead owns its image: clear() opens a DC to
 * paint through, and show() copies the result to a label.
 */
#include "designer/ui/engine/image_contexts.h"

#include <algorithm>

#include <QLabel>
#include <QPixmap>

#include "designer/core/common/placement.h"
#include "platform/gdi.h"

namespace rpt::designer::ui {

namespace gdi = rpt::platform::gdi;

namespace {
constexpr int kReferenceSide = 16;  // any size: it is only measured on
constexpr int kTwipsPerInch = 1440;
}

ImageDrawingContexts::ImageDrawingContexts(int screenDpi)
    : dpi_(screenDpi), reference_(kReferenceSide, kReferenceSide, QImage::Format_RGB32) {
    reference_.fill(Qt::white);
    referenceDc_ = gdi::createImageDC(&reference_, dpi_);
}

ImageDrawingContexts::~ImageDrawingContexts() {
    for (const auto& [key, bound] : bound_) gdi::deleteDC(bound.dc);
    gdi::deleteDC(referenceDc_);
}

// Rebinding the same image keeps its DC and only updates the window, so a handle already given out
// stays usable. A different image deletes the old DC first; a null image just removes the entry.
void ImageDrawingContexts::bind(const Key& key, QImage* image, std::int32_t window) {
    const auto it = bound_.find(key);
    if (it != bound_.end()) {
        if (it->second.image == image && image) {
            it->second.window = window;
            return;
        }
        gdi::deleteDC(it->second.dc);
        bound_.erase(it);
    }
    if (!image) return;
    bound_[key] = {image, gdi::createImageDC(image, dpi_), window};
}

// The pointer is good only until bind() erases that entry, so callers read it at once.
const ImageDrawingContexts::Bound* ImageDrawingContexts::find(const Key& key) const {
    const auto it = bound_.find(key);
    return it == bound_.end() ? nullptr : &it->second;
}

void ImageDrawingContexts::setSurface(std::int32_t canvas, QImage* image, std::int32_t windowId) {
    bind({Role::Surface, canvas}, image, windowId);
}

// Section forms share one horizontal ruler under key 0, whereas vertical rulers are kept per
// section.
void ImageDrawingContexts::setHorizontalRuler(bool sectionForm, QImage* image) {
    bind({Role::HorizontalRuler, sectionForm ? 0 : kPageFormKey}, image, 0);
}

void ImageDrawingContexts::setVerticalRuler(bool sectionForm, std::int32_t section, QImage* image) {
    bind({Role::VerticalRuler, sectionForm ? section : kPageFormKey}, image, 0);
}

std::int32_t ImageDrawingContexts::surfaceWindow(std::int32_t canvas) const {
    const Bound* b = find({Role::Surface, canvas});
    return b ? b->window : 0;
}

std::int32_t ImageDrawingContexts::surfaceDc(std::int32_t canvas) const {
    const Bound* b = find({Role::Surface, canvas});
    return b ? b->dc : 0;
}

std::int32_t ImageDrawingContexts::horizontalRulerDc(bool sectionForm) const {
    const Bound* b = find({Role::HorizontalRuler, sectionForm ? 0 : kPageFormKey});
    return b ? b->dc : 0;
}

std::int32_t ImageDrawingContexts::verticalRulerDc(bool sectionForm, std::int32_t section) const {
    // A negative section has no ruler, so it is answered before the key is built.
    if (sectionForm && section < 0) return 0;
    const Bound* b = find({Role::VerticalRuler, sectionForm ? section : kPageFormKey});
    return b ? b->dc : 0;
}

void ImageDrawingContexts::releaseDc(std::int32_t dc) { gdi::deleteDC(dc); }

PaintedSample::~PaintedSample() {
    if (dc_) gdi::deleteDC(dc_);
}

std::int32_t PaintedSample::clear(const ScreenMetrics& m, std::int32_t widthTwips, std::int32_t heightTwips) {
    if (dc_) gdi::deleteDC(dc_);  // ends the painting before the image is touched
    dc_ = 0;
    // Guards the divisions below; the previous picture stays in image_.
    if (m.twipsPerPixelX <= 0 || m.twipsPerPixelY <= 0) return 0;
    // At 15 twips per pixel, 1500 twips give 100 pixels; 10 twips give 0, raised to 1 so the image
    // is never empty.
    const QSize size(std::max(1, widthTwips / m.twipsPerPixelX), std::max(1, heightTwips / m.twipsPerPixelY));
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
    // Resolution follows from the same scale: 1440 / 15 = 96 dpi.
    dc_ = gdi::createImageDC(&image_, kTwipsPerInch / m.twipsPerPixelX);
    return dc_;
}

void PaintedSample::show(QLabel* label) {
    // The DC stays open, so pending drawing has to reach image_ before it is copied.
    if (dc_) gdi::flush(dc_);
    if (label) label->setPixmap(QPixmap::fromImage(image_));
}

}  // namespace rpt::designer::ui
