// The shared cache of gradient pictures.
#include "engine/render/gradient_cache.h"

#include <algorithm>

namespace rpt::engine::render {

namespace {

std::int64_t bytesOf(const PixelPicture& p) { return std::int64_t{p.width} * p.height * 4; }

}  // namespace

PixelPicture GradientPictureCache::find(const GradientPictureKey& key) {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_)
        if (e.key == key) {
            e.lastUse = ++clock_;
            return e.picture;
        }
    return {};
}

void GradientPictureCache::add(const GradientPictureKey& key, const PixelPicture& picture) {
    const std::int64_t size = bytesOf(picture);
    if (!picture.pixels || maxEntries_ == 0 || size > maxBytes_) return;
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (e.key == key) return;  // another fill made the same picture meanwhile
    while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + size > maxBytes_)) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        bytes_ -= bytesOf(oldest->picture);
        entries_.erase(oldest);
    }
    entries_.push_back({key, picture, ++clock_});
    bytes_ += size;
}

std::int64_t GradientPictureCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

GradientPictureCache& gradientPictures() {
    // Room for a page-sized gradient at 300 dpi beside a few object-sized ones.
    static GradientPictureCache cache(8, std::int64_t{48} << 20);
    return cache;
}

}  // namespace rpt::engine::render
