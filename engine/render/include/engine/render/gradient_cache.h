// The last few whole gradient pictures, kept so that filling with an unchanged gradient of an
// unchanged size makes no new picture (a rectangle's fill computes its rows in place and needs
// none; other shapes and devices that take whole pictures do). A picture is a pure function of
// its key and is never changed, so an entry is shared by every brush made of it; the cache is
// bounded in entries and in bytes and evicts the least recently used picture first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/surface.h"

namespace rpt::engine::render {

// What a gradient picture is made of: the code, the variant, the two end colours and the picture's
// own size (one column for code 101, one row for 102).
struct GradientPictureKey {
    int fill = 0, variant = 0;
    ColorRef from = 0, to = 0;
    int width = 0, height = 0;
    bool operator==(const GradientPictureKey&) const = default;
};

class GradientPictureCache {
public:
    GradientPictureCache(std::size_t maxEntries, std::int64_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
    // The picture kept for the key, or one without pixels.
    PixelPicture find(const GradientPictureKey& key);
    // Keeps the picture, evicting the least recently used ones to stay within both bounds; a
    // picture larger than the byte bound is not kept.
    void add(const GradientPictureKey& key, const PixelPicture& picture);
    // Makes room for a picture of `bytes` bytes as add would, and gives back the pixels of an
    // evicted picture of that size that no brush shares any more, for the new picture to be written
    // into (a fresh page-sized buffer costs a page fault per page); null when there is none.
    std::shared_ptr<std::uint32_t[]> reusableBuffer(std::int64_t bytes);
    std::int64_t bytes() const;

private:
    struct Entry {
        GradientPictureKey key;
        PixelPicture picture;
        std::uint64_t lastUse = 0;
    };
    // Evicts the least recently used entries until one of `size` bytes fits; gives back the pixels
    // of an evicted one of that size that only the cache held. Called with the mutex held.
    std::shared_ptr<const std::uint32_t[]> evictFor(std::int64_t size);
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
    std::int64_t bytes_ = 0;
    std::size_t maxEntries_;
    std::int64_t maxBytes_;
};

// The cache the gradient brushes of every context share.
GradientPictureCache& gradientPictures();

}  // namespace rpt::engine::render
