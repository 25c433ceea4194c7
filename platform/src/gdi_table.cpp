// The handle table: entries indexed by the low bits of a handle, with a reuse count in the high bits
// so that a freed handle stays refused after its slot is given to a new object.
#include <array>
#include <cstring>
#include <unordered_map>

#include "gdi_objects.h"

namespace rpt::platform::gdi {

// Owns GDI objects and gives callers integer handles for them. add places an object in a freed or
// new slot, find and remove go through slotOf, which checks a handle before its slot is used, and
// remove frees the slot for a later add. Stock objects live in the same table but are flagged so
// that remove leaves them alone. They are built together on the first stockObjects call, the
// system font by way of createFontIndirect, which calls back into add.
Handle createFontIndirect(const LogFont& font);

namespace detail {
namespace {

constexpr int kIndexBits = 20;
constexpr Handle kIndexMask = (1 << kIndexBits) - 1;
// 31 - 20 leaves 11 bits, so generations run from 1 to 2047.
constexpr int kMaxGeneration = (1 << (31 - kIndexBits)) - 1;  // keeps handles positive

struct Slot {
    std::unique_ptr<Object> object;
    int generation = 1;
    bool stock = false;
};

struct Table {
    std::vector<Slot> entries = std::vector<Slot>(1);  // index 0 is never handed out
    std::vector<int> freeList;
};

// Never destroyed: DCs still open at exit may paint on devices that are already gone.
Table& table() {
    static Table* t = new Table;
    return *t;
}

// The pointer is good only until the next add, which may grow the vector and move its slots.
Slot* slotOf(Handle h) {
    if (h <= 0) return nullptr;
    const auto index = static_cast<std::size_t>(h & kIndexMask);
    Table& t = table();
    if (index == 0 || index >= t.entries.size()) return nullptr;
    Slot& s = t.entries[index];
    // Both tests are needed: a freed slot already carries its next generation, so only the empty
    // object marks it as unused.
    if (!s.object || s.generation != (h >> kIndexBits)) return nullptr;
    return &s;
}

}  // namespace

Handle add(std::unique_ptr<Object> object) {
    Table& t = table();
    std::size_t index;
    if (!t.freeList.empty()) {
        index = static_cast<std::size_t>(t.freeList.back());
        t.freeList.pop_back();
    } else {
        // The new index equals the current size, so it must still fit in the 20 index bits; on
        // failure the object is destroyed with the argument.
        if (t.entries.size() > static_cast<std::size_t>(kIndexMask)) return 0;  // table full
        t.entries.emplace_back();
        index = t.entries.size() - 1;
    }
    Slot& s = t.entries[index];
    static std::uint64_t serials = 0;
    object->serial = ++serials;
    s.object = std::move(object);
    // Slot 5 in generation 2 gives 2 << 20 | 5 = 2097157; once removed, the slot moves to
    // generation 3 and that handle no longer matches.
    return static_cast<Handle>(s.generation << kIndexBits | static_cast<Handle>(index));
}

Object* find(Handle h) {
    Slot* s = slotOf(h);
    return s ? s->object.get() : nullptr;
}

bool isStock(Handle h) {
    Slot* s = slotOf(h);
    return s && s->stock;
}

void remove(Handle h) {
    Slot* s = slotOf(h);
    if (!s || s->stock) return;
    auto object = std::move(s->object);  // destroyed after the slot is consistent again
    // Wraps to 1 and not 0, since with generation 0 the handle would be the bare index.
    s->generation = s->generation == kMaxGeneration ? 1 : s->generation + 1;
    table().freeList.push_back(h & kIndexMask);
}

namespace {

Handle addStock(std::unique_ptr<Object> object) {
    const Handle h = add(std::move(object));
    // When the table is full add returns 0, which slotOf turns into null.
    if (Slot* s = slotOf(h)) s->stock = true;
    return h;
}

Handle stockBrush(Brush::Kind type, ColorRef color) {
    auto b = std::make_unique<Brush>();
    b->type = type;
    b->color = color;
    return addStock(std::move(b));
}

Handle stockPen(int style, ColorRef color) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = color;
    return addStock(std::move(p));
}

}  // namespace

const std::array<Handle, 22>& stockObjects() {
    // Nothing called from this initialiser may call stockObjects, as the static is still being
    // built. Indices not assigned here stay 0.
    static const std::array<Handle, 22> stock = [] {
        std::array<Handle, 22> s{};
        s[kWhiteBrush] = stockBrush(Brush::Solid, rgb(255, 255, 255));
        s[kLightGrayBrush] = stockBrush(Brush::Solid, rgb(192, 192, 192));
        s[kGrayBrush] = stockBrush(Brush::Solid, rgb(128, 128, 128));
        s[kDarkGrayBrush] = stockBrush(Brush::Solid, rgb(64, 64, 64));
        s[kBlackBrush] = stockBrush(Brush::Solid, 0);
        s[kNullBrush] = stockBrush(Brush::Null, 0);
        s[kWhitePen] = stockPen(kPenSolid, rgb(255, 255, 255));
        s[kBlackPen] = stockPen(kPenSolid, 0);
        s[kNullPen] = stockPen(kPenNull, 0);
        s[kButtonFaceBrush] = stockBrush(Brush::Solid, rgb(240, 240, 240));
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->bitsPerPixel = 1;
        bitmap->image = QImage(1, 1, QImage::Format_RGB32);
        bitmap->image.fill(0xFFFFFFFF);
        s[kDefaultBitmap] = addStock(std::move(bitmap));
        LogFont system;
        system.height = 16;
        std::memcpy(system.faceName, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 13);  // MS Gothic
        s[kSystemFont] = createFontIndirect(system);
        // createFontIndirect adds an ordinary, removable object, or returns 0 when the font can't
        // be loaded, so the flag is set afterwards.
        if (Slot* slot = slotOf(s[kSystemFont])) slot->stock = true;
        return s;
    }();
    return stock;
}

}  // namespace detail

Handle getStockObject(int index) {
    const auto& stock = detail::stockObjects();
    if (index < 0 || index >= static_cast<int>(stock.size())) return 0;
    return stock[static_cast<std::size_t>(index)];
}

// Returns 0 for a handle that is stale or was never given out.
int getObjectType(Handle object) {
    const detail::Object* o = detail::find(object);
    return o ? o->kind : 0;
}

}  // namespace rpt::platform::gdi
