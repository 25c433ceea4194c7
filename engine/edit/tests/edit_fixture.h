// A context with objects made through the creating exports, and the clipboard of the platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/context_table.h"
#include "engine/edit/page_view.h"
#include "engine/edit/zev_edit.h"
#include "engine/zev_core.h"
#include "engine/zev_objects.h"
#include "platform/services.h"

namespace rpt::engine::edit::testing {

using namespace rpt::model;

// Gives each test an engine context in window 77 and helpers that create objects through the
// exported functions. Since those objects go through the real creating code, the tests also depend
// on what it stores and selects.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override { handle = open(); ctx = findContext(handle); }
    // Frees every context that open() handed out, including further ones opened by a test, and
    // undoes any platform service that a test replaced, so the next test starts with the normal
    // ones.
    void TearDown() override {
        for (auto h : handles) zevTermMemFree(h);
        rpt::platform::resetServices();
    }

    // A context on window `window` with a form area of 11,000 × 15,000 twips.
    std::int32_t open(i32 window = 77) {
        const std::int32_t h = zevInitMemAlloc();
        EXPECT_GT(h, 0);
        EngineContext* c = findContext(h);
        // A copy writes this number into the header, and a paste compares it with its own window
        // to decide whether to shift the objects or check them against the form area.
        c->window = window;
        c->zoom = 100;
        auto& s = c->slots[c->currentSlot].page.block.info.settings;
        s[kSetDrawWidth] = 11000;
        s[kSetDrawHeight] = 15000;
        handles.push_back(h);
        return h;
    }

    // Handle 0 stands for the fixture's own context; rec() and the counting helpers pass it
    // through with the same meaning.
    PageData& page(std::int32_t h = 0) {
        EngineContext* c = findContext(h ? h : handle);
        return c->slots[c->currentSlot].page;
    }
    // R has to be the record type that belongs to the kind, since nothing here checks the pair.
    template <typename R>
    R& rec(int kind, i32 index, std::int32_t h = 0) { return *page(h).record<R>(kind, index); }

    // Valid first records of the page, by kind (continuation records have length 0 but are valid).
    int validObjects(int kind, std::int32_t h = 0) {
        int n = 0;
        for (i32 i = 0; i < recordCount(page(h), kind); ++i) {
            const u8* r = recordAt(page(h), kind, i);
            if (!isValid(r)) continue;
            if ((kind == kKindText2 || kind == kKindData2 || kind == kKindGrid || kind == kKindBig || kind == kKindPolygon2) &&
                contentLength(kind, r) <= 0)
                continue;
            // A group record is counted only if the number at its byte 12, its member count, is
            // above zero.
            if (kind == kKindGroup && loadLE<i32>(r + 12) <= 0) continue;
            ++n;
        }
        return n;
    }
    int allValidObjects(std::int32_t h = 0) {
        int n = 0;
        for (int kind : kEditableKinds) n += validObjects(kind, h);
        return n;
    }

    static ExtAttrBlock noEffects() { return ExtAttrBlock{}; }

    // The fields are filled by position, so a change in their order shifts the values. The tests
    // expect some of them back by name, such as the final 9 as endArrowSize.
    int line(i32 x, i32 y, i32 dx, i32 dy) {
        LineInfo l{x, y, dx, dy, 65561, 2, 0x112233, 0x445566, 3, 1, 4, 5, 2, 9};
        const ExtAttrBlock e = noEffects();
        return zevLinePutInfo(handle, &l, &e);
    }
    int box(i32 x, i32 y, i32 w, i32 h, i32 fill = 0) {
        BoxInfo b{x, y, w, h, 65561, 1, fill, 250, 5, 0x0000FF, 0xFFFFFF, 2, 1, 2, 0};
        const ExtAttrBlock e = noEffects();
        return zevBoxPutInfo(handle, &b, &e);
    }
    int circle(i32 x, i32 y, i32 w, i32 h) {
        CircleInfo c{x, y, w, h, 65586, 2, 12, 0x00FF00, 0xABCDEF, 4, 2};
        const ExtAttrBlock e = noEffects();
        return zevCirclePutInfo(handle, &c, &e);
    }
    int arc(i32 x, i32 y, i32 w, i32 h) {
        // The start point (w, h/2) and the end point (w/2, h) depend only on the size: for 1000 by
        // 1000 they are (1000,500) and (500,1000), wherever the arc is placed.
        ArcInfo a{x, y, w, h, w, h / 2, w / 2, h, 2, 65580, 1, 0, 0x123456, 0x654321, 1, 2, 1, 0};
        const ExtAttrBlock e = noEffects();
        return zevArcPutInfo(handle, &a, &e);
    }
    // The points are handed over one by one, numbered from 1 after a first call with number 0.
    // This must happen before the polygon is created, because PolygonInfo does not carry them.
    int polygon(const std::vector<std::pair<i32, i32>>& pts, i32 closed = 1) {
        EXPECT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, 1, closed), 0);
        for (std::size_t i = 0; i < pts.size(); ++i)
            EXPECT_EQ(zevPushPolygonPoint(handle, pts[i].first, pts[i].second, static_cast<i32>(i + 1), 1, closed), 0);
        PolygonInfo p{1, closed, 65561, 2, 0, 0x010203, 0x040506, 3, 1, 2, 4, 6, 5, 8, 0};
        const ExtAttrBlock e = noEffects();
        return zevPolygonPutInfo(handle, &p, &e);
    }
    // One template serves TextInfo and DataInfo, which share these field names. Fields not set
    // here, such as rtf, are zero. The length is in bytes and must match the text passed along
    // with the structure.
    template <typename Info>
    static Info textInfo(i32 x, i32 y, i32 w, i32 h, i32 length) {
        Info t{};
        t.x = x, t.y = y, t.width = w, t.height = h;
        t.textColor = 0x0000FF, t.backColor = 0xFFFFFF, t.backMode = 1, t.fill = 1, t.align = 2, t.widthRatio = 150;
        t.fontNumber = 3, t.rotation = 90, t.direction = 1, t.fontSize = 120, t.linePitch = 130, t.charPitch = 200;
        t.indent = -7, t.bold = 1, t.underline = 5, t.columns = 2, t.columnGap = 4, t.lineDistance = 45;
        t.textLength = length, t.fineX = -12, t.fineY = 30, t.outlineWidth = 250, t.outlineColor = 0x00AA00;
        return t;
    }
    int text(i32 x, i32 y, const std::string& bytes, i32 rotation = 90) {
        TextInfo t = textInfo<TextInfo>(x, y, 3000, 600, static_cast<i32>(bytes.size()));
        t.rotation = rotation;
        const ExtAttrBlock e = noEffects();
        return zevTextPutInfo(handle, &t, &e, bytes.c_str());
    }
    // The part of the definition before the first tab is the field name, which a paste may change;
    // the rest is kept as it is.
    int data(i32 x, i32 y, const std::string& definition) {
        DataInfo d = textInfo<DataInfo>(x, y, 3000, 600, static_cast<i32>(definition.size()));
        d.fieldNumber = 17;
        const ExtAttrBlock e = noEffects();
        return zevDataPutInfo(handle, &d, &e, definition.c_str());
    }
    // The -1 is the font number, which the round trip expects back unchanged, so the sign must
    // survive the text form.
    int grid(i32 x, i32 y, i32 w, i32 h, const std::string& definition) {
        return zevGridPutInfo(handle, x, y, w, h, static_cast<i32>(definition.size()), 4, 130, 1, 0, -1, 100, 100,
                              0x111111, 0xEEEEEE, definition.c_str());
    }
    int big(i32 x, i32 y, i32 type, const std::string& definition, i32 fixed = 0) {
        return zevBigPutInfo(handle, x, y, 2000, 1000, fixed, type, static_cast<i32>(definition.size()), 6,
                             definition.c_str());
    }

    // The object that the last creation selected.
    std::pair<int, i32> last() const { return {ctx->selection.kind, ctx->selection.index}; }

    // An ASSERT macro returns from the function it stands in, which is why this one is void. A
    // failure is recorded but ends only this helper, and the calling test goes on.
    static void setClipboard(const std::string& text) {
        ASSERT_TRUE(rpt::platform::services().setClipboardText(text));
    }
    static std::string clipboard() { return rpt::platform::services().clipboardText().value_or("<none>"); }

    std::int32_t handle = 0;
    // Points at the context of handle, which the engine owns; it must not be used after TearDown
    // has freed that context.
    EngineContext* ctx = nullptr;
    std::vector<std::int32_t> handles;
};

}  // namespace rpt::engine::edit::testing
