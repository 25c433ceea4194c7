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
    evictFor(size);
    entries_.push_back({key, picture, ++clock_});
    bytes_ += size;
}

std::shared_ptr<const std::uint32_t[]> GradientPictureCache::evictFor(std::int64_t size) {
    std::shared_ptr<const std::uint32_t[]> spare;
    while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + size > maxBytes_)) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        bytes_ -= bytesOf(oldest->picture);
        // Only the cache hands pictures out, under this mutex, so an entry held by nobody else
        // cannot be shared once it has left the cache.
        if (!spare && bytesOf(oldest->picture) == size && oldest->picture.pixels.use_count() == 1)
            spare = std::move(oldest->picture.pixels);
        entries_.erase(oldest);
    }
    return spare;
}

std::shared_ptr<std::uint32_t[]> GradientPictureCache::reusableBuffer(std::int64_t bytes) {
    if (maxEntries_ == 0 || bytes > maxBytes_) return nullptr;
    std::lock_guard lock(mutex_);
    // The pixels were allocated writable; they are only read while shared.
    return std::const_pointer_cast<std::uint32_t[]>(evictFor(bytes));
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
