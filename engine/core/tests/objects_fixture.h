// A context for the creation, getter, settings and listing tests, with attribute records that
// hold a distinct value in every field and a clipboard that keeps what it is given.
#pragma once

#include <optional>
#include <string>

#include "engine/create.h"
#include "engine/record_arrays.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "formfile_fixture.h"

namespace rpt::engine::testing {

using namespace rpt::model;

inline ExtAttrBlock effects(int seed) {
    ExtAttrBlock e;
    auto* b = reinterpret_cast<u8*>(&e);
    for (std::size_t i = 0; i < sizeof e; ++i) b[i] = static_cast<u8>(seed + 7 * i);
    return e;
}

// Every field a value that survives the record's width and differs from its neighbours; byte
// fields above 127 and negative i16 fields show how they are widened back.
inline LineInfo lineInfo() { return {1000, 2000, -300, 400, 65561, 2, 0x112233, 0x445566, 3, 1, 4, 5, 2, 9}; }
inline BoxInfo boxInfo() { return {1440, 1440, 2880, 1440, 65561, 1, 37, 250, 5, 0x0000FF, 0xFFFFFF, 2, 1, 2, 0}; }
inline CircleInfo circleInfo() { return {3000, 3100, 1200, 800, 65536 + 50, 2, 12, 0x00FF00, 0xABCDEF, 4, 2}; }
inline ArcInfo arcInfo() {
    return {5000, 5100, 2000, 1000, 2000, 500, 0, 500, 2, 65580, 1, 0, 0x123456, 0x654321, 1, 2, 1, 0};
}
inline PolygonInfo polygonInfo() { return {1, 1, 65561, 2, 38, 0x010203, 0x040506, 3, 1, 2, 4, 6, 5, 8, 0}; }

template <typename Info>
void fillTextInfo(Info& t, i32 length) {
    t = Info{};
    t.x = 1440; t.y = 7200; t.width = 5000; t.height = 600;
    t.textColor = 0x0000FF; t.backColor = 0xFFFFFF; t.backMode = 1; t.fill = 1;
    t.align = 2; t.widthRatio = 150; t.fontNumber = 3; t.rotation = 90; t.direction = 1; t.fontSize = 120;
    t.linePitch = 118; t.charPitch = 200; t.indent = -7; t.bold = 1; t.italic = 1; t.underline = 5;
    t.strikeOut = 6; t.kinsoku = 1; t.wordWrap = 1; t.lineFeed = 3; t.outline = 1; t.columns = 2;
    t.columnGap = 4; t.lineDistance = 45; t.textLength = length; t.fineX = -12; t.fineY = 30;
    t.outlineWidth = 250; t.outlineColor = 0x00AA00; t.outlinePenStyle = 2; t.outlineCap = 1; t.outlineJoin = 2;
}

class ObjectsTest : public FormFileTest {
protected:
    void SetUp() override {
        FormFileTest::SetUp();
        rpt::platform::services().setClipboardText = [this](std::string_view bytes) {
            clipboard = std::string(bytes);
            return true;
        };
    }

    PageSlot& slot() { return ctx->slots[ctx->currentSlot]; }
    PageData& page() { return slot().page; }
    i32 count(int kind) { return page().block.counts[kind]; }
    template <typename R>
    R* record(int kind, i32 index) { return page().record<R>(kind, index); }

    // Selects the object of `kind` at `index` as the only selection, as the editing engine does.
    void select(int kind, i32 index) { ctx->selection = SelectionState{1, kind, index}; }

    int putText(const std::string& bytes, int rtf = 0) {
        TextInfo t;
        fillTextInfo(t, static_cast<i32>(bytes.size()));
        t.rtf = static_cast<i16>(rtf);
        const ExtAttrBlock e = effects(3);
        return zevTextPutInfo(handle, &t, &e, bytes.c_str());
    }
    int putData(const std::string& bytes) {
        DataInfo d;
        fillTextInfo(d, static_cast<i32>(bytes.size()));
        d.fieldNumber = 17;
        const ExtAttrBlock e = effects(5);
        return zevDataPutInfo(handle, &d, &e, bytes.c_str());
    }
    int putLine(LineInfo l = lineInfo()) {
        const ExtAttrBlock e = effects(1);
        return zevLinePutInfo(handle, &l, &e);
    }
    // Pushes the points 1..n of a polygon and creates it.
    int putPolygon(const std::vector<std::pair<i32, i32>>& points, PolygonInfo info = polygonInfo()) {
        EXPECT_EQ(zevPushPolygonPoint(handle, 0, 0, 0, info.lineKind, info.closed), 0);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(zevPushPolygonPoint(handle, points[i].first, points[i].second, static_cast<i32>(i + 1),
                                          info.lineKind, info.closed), 0);
        const ExtAttrBlock e = effects(9);
        return zevPolygonPutInfo(handle, &info, &e);
    }

    std::optional<std::string> clipboard;
};

}  // namespace rpt::engine::testing
