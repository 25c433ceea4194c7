// The walk's extent index: a repaint that leaves out the entries outside the clip makes exactly
// the device calls and messages of a walk that hands every entry to its drawer, and it follows
// the page through edits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/context_table.h"
#include "engine/services.h"
#include "engine/render/backend.h"
#include "engine/render/page_walk.h"
#include "engine/render/walk_index.h"
#include "model/attr_codes.h"
#include "page_fixture.h"
#include "platform/services.h"
#include "recording_surface.h"

RPT_EXPORT std::int32_t zevObjectsChangeInfo(std::int32_t handle, std::int32_t code, std::int32_t a, std::int32_t b,
                                             std::int32_t log);

namespace rpt::engine::render::testing {
namespace {

constexpr Handle kMain = 7;

// Each kind's engine drawer behind a different address: the walk cannot index a table it does not
// know, so this is the walk that asks every drawer.
template <int Kind>
int viaEngine(EngineContext& ctx, i32 index) {
    return defaultDrawers().byKind[Kind](ctx, index);
}
int gridPerColumnViaEngine(EngineContext& ctx, i32 index) { return defaultDrawers().gridPerColumn(ctx, index); }
template <int... Kinds>
DrawerTable unindexedTable(std::integer_sequence<int, Kinds...>) {
    const DrawerTable engine = defaultDrawers();
    DrawerTable t;
    ((t.byKind[Kinds] = engine.byKind[Kinds] ? viaEngine<Kinds> : nullptr), ...);
    t.gridPerColumn = gridPerColumnViaEngine;
    return t;
}

struct Walked {
    std::vector<std::string> calls, messages;
};

class WalkIndexTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ctx->outputKind = kOutputScreen;
        ctx->targetDc = ctx->canvasDc = kMain;
        ctx->referenceDc = 8;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 96;
        ctx->header.colorFlag = 1;
    }

    template <typename T>
    void put(int kind, i32 index, std::size_t offset, T v) {
        storeLE<T>(at(kind, index) + offset, v);
    }
    // A kind's box fields; lines take their end as dx, dy.
    i32 shape(int kind, i32 x, i32 y, i32 w, i32 h, i32 lwidth = 1) {
        const i32 i = record(kind);
        std::size_t box = 0, width = 0;
        switch (kind) {
            case kKindLine: box = offsetof(LineRecord, x), width = offsetof(LineRecord, lineWidth); break;
            case kKindBox: box = offsetof(BoxRecord, x), width = offsetof(BoxRecord, lineWidth); break;
            case kKindLine2: box = offsetof(Line2Record, x), width = offsetof(Line2Record, lineWidth); break;
            case kKindBox2: box = offsetof(Box2Record, x), width = offsetof(Box2Record, lineWidth); break;
            case kKindCircle2: box = offsetof(Circle2Record, x), width = offsetof(Circle2Record, lineWidth); break;
            default: ADD_FAILURE() << kind;
        }
        const std::array<i32, 4> fields{x, y, w, h};
        for (std::size_t k = 0; k < fields.size(); ++k) put<i32>(kind, i, box + 4 * k, fields[k]);
        put<i32>(kind, i, width, lwidth);
        put<i16>(kind, i, offsetof(BoxRecord, backMode), 1);  // every shape keeps it there: transparent
        return i;
    }
    u8* effects(int kind, i32 i) {
        return at(kind, i) + (kind == kKindLine2 ? offsetof(Line2Record, ext) : kind == kKindBox2 ? offsetof(Box2Record, ext)
                                                                                                   : offsetof(Circle2Record, ext));
    }
    void shadow(int kind, i32 i, u8 type, i16 dx, i16 dy) {
        u8* fx = effects(kind, i);
        fx[offsetof(ExtAttrBlock, shadowOn)] = 1;
        fx[offsetof(ExtAttrBlock, shadowType)] = type;
        storeLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetX), dx);
        storeLE<i16>(fx + offsetof(ExtAttrBlock, shadowOffsetY), dy);
    }
    void edge3d(int kind, i32 i, i16 dx, i16 dy) {
        u8* fx = effects(kind, i);
        fx[offsetof(ExtAttrBlock, effect3dOn)] = 1;
        storeLE<i16>(fx + offsetof(ExtAttrBlock, offset3dX), dx);
        storeLE<i16>(fx + offsetof(ExtAttrBlock, offset3dY), dy);
    }

    // One walk from the same start: a fresh device (handles counted from the same number) and no
    // effect images kept from the walk before. The indexed walk is a repeated one: the first walk
    // under a page's state asks every drawer.
    Walked walk(bool indexed) {
        if (indexed) {
            RecordingSurface before;
            SurfaceOverride use(before);
            platform::MessageRecorder quiet;
            drawAllObjects(*ctx);
        }
        RecordingSurface fresh;
        SurfaceOverride use(fresh);
        RenderCacheFreePage(*ctx);
        platform::MessageRecorder messages;
        if (indexed) {
            drawAllObjects(*ctx);
            if (ctx->clip[2] > 0) { EXPECT_TRUE(ctx->walkIndex && ctx->walkIndex->built); }
        } else {
            DrawerOverride ask(unindexedTable(std::make_integer_sequence<int, 21>{}));
            drawAllObjects(*ctx);
        }
        Walked w{fresh.calls, {}};
        for (const auto& m : messages.messages()) w.messages.push_back(m.caption + ": " + m.text);
        return w;
    }
    // Both walks under each clip: the same calls and messages.
    void expectSameWalks(const std::vector<std::array<i32, 4>>& clips) {
        for (const auto& clip : clips) {
            ctx->clip = clip;
            const Walked asked = walk(false), indexed = walk(true);
            EXPECT_EQ(indexed.calls, asked.calls) << clip[0] << "," << clip[1] << " " << clip[2] << "x" << clip[3];
            EXPECT_EQ(indexed.messages, asked.messages) << clip[0] << "," << clip[1];
        }
    }
    std::size_t rects(const Walked& w) const {
        std::size_t n = 0;
        for (const auto& c : w.calls) n += c.rfind("rect ", 0) == 0 || c.rfind("ellipse ", 0) == 0 || c.rfind("moveto ", 0) == 0;
        return n;
    }

    RecordingSurface device;
    SurfaceOverride useDevice{device};
};

TEST_F(WalkIndexTest, ObjectsReachingIntoTheClipFromOutsideTheirBoxAreDrawn) {
    // Clip 0..1000 twips, tested grown by 100. Each object's box lies outside; what its drawer adds
    // to the box brings it back in.
    const i32 leftShadow = shape(kKindBox2, 3000, 0, 100, 700);
    shadow(kKindBox2, leftShadow, 5, 0, 0);  // left by three times the height
    const i32 thick = shape(kKindLine2, 1300, 500, 500, 0, 0x10000 + 353);  // a 200-twip pen
    const i32 arrowed = shape(kKindLine2, 1690, 500, 500, 0, 0x10000 + 176);  // 99 twips, six times with heads
    put<u8>(kKindLine2, arrowed, offsetof(Line2Record, startArrowStyle), 1);
    const i32 raised = shape(kKindCircle2, -700, 200, 500, 500);
    edge3d(kKindCircle2, raised, 300, 0);  // grows 170 twips each way
    // A negative edge larger than half the width turns the extent inside out (2700 .. -200), and
    // the drawer, finding its sides on either side of the clip, draws.
    const i32 backwards = shape(kKindCircle2, 1200, 200, 100, 500);
    edge3d(kKindCircle2, backwards, -2645, 0);
    const i32 far = shape(kKindBox2, 5000, 5000, 100, 100);
    for (const auto& [kind, index] : std::vector<std::pair<int, i32>>{{kKindBox2, leftShadow}, {kKindLine2, thick},
                                                                     {kKindLine2, arrowed}, {kKindCircle2, raised},
                                                                     {kKindCircle2, backwards}, {kKindBox2, far}})
        seq(kind, index);
    ctx->clip = {0, 0, 1000, 1000};
    const Walked asked = walk(false), indexed = walk(true);
    EXPECT_EQ(indexed.calls, asked.calls);
    // Everything but the far box draws its shape.
    EXPECT_GE(rects(indexed), 5u);
    ctx->clip = {4900, 4900, 300, 300};
    EXPECT_EQ(rects(walk(true)), 1u);
}

TEST_F(WalkIndexTest, MessagesGroupsAndTheEndOfTheListAreAsTheWalkHasThem) {
    const i32 inside = shape(kKindBox2, 100, 100, 200, 200);
    const i32 outside = shape(kKindBox2, 9000, 9000, 200, 200);
    const i32 freed = shape(kKindBox2, 9000, 100, 200, 200);
    put<i16>(kKindBox2, freed, offsetof(RecordHead, valid), 0);
    const i32 member = shape(kKindBox2, 9000, 200, 200, 200);
    put<i16>(kKindBox2, member, offsetof(RecordHead, groupMember), 1);
    const i32 firstGen = shape(kKindBox, 9000, 300, 200, 200);
    const i32 oldLine = shape(kKindLine, 9000, 400, -8800, 0);  // runs back through the clip
    const i32 g = group({{kKindBox2, inside}, {kKindBox2, outside}, {kKindBox2, member}});
    seq(kKindBox2, outside);
    seq(kKindBox2, freed);   // "BOX2 1", wherever it lies
    seq(kKindBox2, member);  // "BOX2 2"
    seq(kKindBox, firstGen);
    seq(kKindLine, oldLine);
    seq(kKindGroup, g);
    seq(kKindBox2, inside, 0);  // the walk ends here
    seq(kKindBox2, inside);
    expectSameWalks({{0, 0, 1000, 1000}, {8900, 8900, 500, 500}, {0, 0, 0, 0}, {-5000, -5000, 10, 10}});
    ctx->clip = {0, 0, 1000, 1000};
    const Walked w = walk(true);
    EXPECT_EQ(w.messages, (std::vector<std::string>{"Draw Error: BOX2 1", "Draw Error: BOX2 2"}));
    EXPECT_EQ(rects(w), 2u);  // the old line and the group's box inside
}

TEST_F(WalkIndexTest, ARandomPageWalksAlikeUnderRandomClips) {
    // Blocks of entries mix objects on every side of the clip, so that a block's union meets it
    // while most of its entries do not.
    std::mt19937 random(31);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int kinds[] = {kKindBox2, kKindLine2, kKindCircle2, kKindBox, kKindLine};
    for (int n = 0; n < 400; ++n) {
        const int kind = kinds[pick(0, 4)];
        const bool second = kind != kKindBox && kind != kKindLine;
        const i32 lwidth = pick(0, 3) == 0 ? 0x10000 + pick(0, 2000) : pick(-2, 4);
        const i32 i = shape(kind, pick(-20000, 20000), pick(-20000, 20000), pick(-3000, 3000), pick(-3000, 3000), lwidth);
        if (second && pick(0, 3) == 0) shadow(kind, i, static_cast<u8>(pick(0, 7)), static_cast<i16>(pick(-3000, 3000)),
                                              static_cast<i16>(pick(-3000, 3000)));
        if (second && pick(0, 4) == 0) edge3d(kind, i, static_cast<i16>(pick(-3000, 3000)), static_cast<i16>(pick(-3000, 3000)));
        if (second && kind == kKindLine2 && pick(0, 4) == 0) put<u8>(kind, i, offsetof(Line2Record, endArrowStyle), 2);
        seq(kind, i);
    }
    std::vector<std::array<i32, 4>> clips;
    for (int c = 0; c < 12; ++c) clips.push_back({pick(-20000, 20000), pick(-20000, 20000), pick(1, 6000), pick(1, 6000)});
    expectSameWalks(clips);
    // The clips are small beside the page: most objects are left out, and some are drawn.
    ctx->clip = clips[0];
    const std::size_t some = rects(walk(true));
    ctx->clip = {0, 0, 0, 0};
    const std::size_t all = rects(walk(true));
    EXPECT_LT(some, all / 4);
    EXPECT_GT(all, 300u);
}

TEST_F(WalkIndexTest, AMoveThroughTheEditingExportsIsDrawnOnTheNextRepaint) {
    const i32 b = shape(kKindBox2, 5000, 5000, 200, 200);
    put<i16>(kKindBox2, b, offsetof(RecordHead, selected), 1);
    seq(kKindBox2, b);
    ctx->selection = {1, kKindBox2, b};
    ctx->clip = {0, 0, 1000, 1000};
    const i32 handle = registerContext(std::move(ctx));
    ASSERT_NE(handle, 0);
    // Two repaints: the first after a change asks every drawer, the second goes by the index.
    using Counts = std::pair<std::size_t, std::size_t>;
    const auto repaint = [&](const std::function<int()>& draw) {
        std::size_t n[2];
        for (std::size_t& one : n) {
            device.calls.clear();
            EXPECT_EQ(draw(), 0);
            one = rects(Walked{device.calls, {}});
        }
        return Counts{n[0], n[1]};
    };
    const auto viaExport = [&] { return zevDrawAllObj(handle); };
    EXPECT_EQ(repaint(viaExport), Counts(0, 0));
    ASSERT_EQ(zevObjectsChangeInfo(handle, model::kAttrMove, -4800, -4800, 0), 0);  // in place: no array changes
    EXPECT_EQ(repaint(viaExport), Counts(1, 1));
    ASSERT_EQ(zevObjectsChangeInfo(handle, model::kAttrMove, 4800, 4800, 0), 0);
    EXPECT_EQ(repaint(viaExport), Counts(0, 0));
    // A record appended by hand changes the arrays the index was made from.
    ctx = unregisterContext(handle);
    seq(kKindBox2, shape(kKindBox2, 500, 500, 100, 100));
    EXPECT_EQ(repaint([&] { return drawAllObjects(*ctx); }), Counts(1, 1));
}

}  // namespace
}  // namespace rpt::engine::render::testing
