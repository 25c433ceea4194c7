// Exported creators: each runs one edit step that makes a new object on the current page.
#include <array>
#include <cstring>
#include <vector>

#include "engine/create.h"
#include "engine/export_guard.h"
#include "engine/record_arrays.h"
#include "engine/services.h"
#include "engine/zev_objects.h"
#include "platform/services.h"

using namespace rpt::engine;
using namespace rpt::model;
using std::int32_t;

namespace {

// The RTF converter writes at most this many bytes of UTF-16LE.
constexpr std::size_t kRtfOutputBytes = 10000;

// The edit step of a creation: marks cleared, records and entry reserved, before-images pushed,
// chain filled and selected, after-images added. `reserve` returns the records and entries it
// marked, `fill` the index of the new object's first record.
template <typename Reserve, typename Fill>
int createObject(EngineContext& ctx, int kind, Reserve&& reserve, Fill&& fill) {
    // Without a current slot there is no page to write to, so the step ends before any mark is
    // cleared.
    if (!currentSlot(ctx)) return -1;
    m_intfunSousaClearMarks(ctx);
    // The log works with this count from here on: the same n goes to the before-images, the step
    // back and the after-images, so a reserve must count exactly what it marked.
    const int n = reserve();
    if (n <= 0) return -1;
    if (m_intfunSousaSaveBefore(ctx, n, n) != 0) return -1;
    // The records are written only once their before-images are in the log, since the fill
    // overwrites what undo has to bring back.
    const i32 at = fill();
    if (at < 0) {
        m_intfunUndoStepBack(ctx, n);  // no half step stays in the log
        return -1;
    }
    ctx.selection = SelectionState{1, kind, at};
    return m_intfunSousaSaveAfter(ctx, n) == 0 ? 0 : -1;
}

// A negative extent is turned round so that the box starts at its smaller corner.
void normalise(i32& origin, i32& extent) {
    // Origin 100 with extent -30 becomes origin 70 with extent 30; zero and positive extents stay
    // as they are. The arithmetic runs in 64 bits because negating the smallest i32 would
    // overflow.
    if (extent >= 0) return;
    origin = static_cast<i32>(std::int64_t{origin} + extent);
    extent = static_cast<i32>(-std::int64_t{extent});
}

bool lengthUsable(i32 length) { return length > 0 && length <= kMaxChainText; }

}  // namespace

namespace rpt::engine {

// Converts an RTF text into the UTF-16 bytes that are stored: 1 when no converter can be loaded,
// -1 when the conversion fails or leaves nothing, else 0 with `out` filled. The last two code
// units of the converter's text are not stored.
int convertRtf(const char* rtf, std::vector<u8>& out) {
    auto& convert = rpt::platform::services().convertRtf;
    if (!convert) return 1;
    // Filled with zeros, so a text shorter than the buffer has a zero unit after it even if the
    // converter writes none.
    std::array<u8, kRtfOutputBytes> buffer{};
    const auto result = convert(rtf, buffer);
    // An empty result counts as a missing converter, whereas a result of zero or less is a failed
    // conversion.
    if (!result) return 1;
    if (*result <= 0) return -1;
    // Counts code units up to the first zero unit. The buffer holds 5000 units, so at most 4999
    // can come before the terminator; a count of 5000 means that none was found.
    std::size_t units = 0;
    while (units * 2 + 1 < buffer.size() && (buffer[units * 2] | buffer[units * 2 + 1]) != 0) ++units;
    if (units * 2 + 1 >= buffer.size()) return -1;  // no terminating unit inside the buffer
    // Bytes without the last two units: 7 units give 14 - 4 = 10 bytes. The signed type matters
    // for short texts, where 1 unit gives -2 and is refused below instead of wrapping to a huge
    // length.
    const std::int64_t length = 2 * static_cast<std::int64_t>(units) - 4;
    if (length <= 0) return -1;
    out.assign(buffer.begin(), buffer.begin() + length);
    return 0;
}

}  // namespace rpt::engine

RPT_EXPORT int32_t zevLinePutInfo(int32_t handle, const LineInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!info || !ext) return -1;
        // dx and dy go in with their signs, so a line is not turned round the way a box is.
        return createObject(
            ctx, kKindLine2, [&] { return m_intfunLineReserve(ctx, kModeCreate); },
            [&] { return m_intfunLineSet(ctx, kModeCreate, *info, *ext); });
    });
}

// The info is not const because a box with a negative width or height is turned round in place:
// the caller finds the new corner and size in its own struct, even when the creation then fails.
RPT_EXPORT int32_t zevBoxPutInfo(int32_t handle, BoxInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!info || !ext) return -1;
        normalise(info->x, info->width);
        normalise(info->y, info->height);
        return createObject(
            ctx, kKindBox2, [&] { return m_intfunBoxReserve(ctx, kModeCreate); },
            [&] { return m_intfunBoxSet(ctx, kModeCreate, *info, *ext); });
    });
}

RPT_EXPORT int32_t zevCirclePutInfo(int32_t handle, CircleInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!info || !ext) return -1;
        normalise(info->x, info->width);
        normalise(info->y, info->height);
        return createObject(
            ctx, kKindCircle2, [&] { return m_intfunCircleReserve(ctx, kModeCreate); },
            [&] { return m_intfunCircleSet(ctx, kModeCreate, *info, *ext); });
    });
}

RPT_EXPORT int32_t zevArcPutInfo(int32_t handle, ArcInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!info || !ext) return -1;
        normalise(info->x, info->width);  // start and end points stay as given
        normalise(info->y, info->height);
        return createObject(
            ctx, kKindArc2, [&] { return m_intfunArcReserve(ctx, kModeCreate); },
            [&] { return m_intfunArcSet(ctx, kModeCreate, *info, *ext); });
    });
}

RPT_EXPORT int32_t zevPushPolygonPoint(int32_t handle, int32_t x, int32_t y, int32_t k, int32_t lineKind,
                                       int32_t closed) {
    return withContext(handle, [&](EngineContext& ctx) { return pushPolygonPoint(ctx, x, y, k, lineKind, closed); });
}

RPT_EXPORT int32_t zevPolygonPutInfo(int32_t handle, const PolygonInfo* info, const ExtAttrBlock* ext) {
    return withContext(handle, [&](EngineContext& ctx) {
        // Cleared before the checks, so a refused polygon also leaves nothing selected. The points
        // come from the work buffer, which must hold at least three; the info supplies attributes.
        ctx.selection = SelectionState{};
        const i32 points = ctx.polygon.pointCount;
        if (!info || !ext || points < 3) return -1;
        return createObject(
            ctx, kKindPolygon2,
            [&] { return m_intfunPolygonReserve(ctx, polygonRecordCount(points), kModeCreate, 1); },
            [&] { return m_intfunPolygonSet(ctx, kModeCreate, *info, *ext, kNoEntry); });
    });
}

RPT_EXPORT int32_t zevTextPutInfo(int32_t handle, const TextInfo* info, const ExtAttrBlock* ext, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) {
        if (!info || !ext || !text || !lengthUsable(info->textLength)) return -1;
        // A copy, because for RTF the length changes from that of the source text to the byte
        // count of the converted UTF-16; the record count and the stored length must both follow
        // the new value.
        TextInfo stored = *info;
        std::vector<u8> utf16;
        if (info->rtf == 1) {
            const int converted = convertRtf(text, utf16);
            // Passes on 1 or -1 before the selection or any record is touched, so the caller can
            // tell a missing converter from a failed conversion.
            if (converted != 0) return converted;
            stored.textLength = static_cast<i32>(utf16.size());
        }
        ctx.selection = SelectionState{};
        return createObject(
            ctx, kKindText2,
            [&] { return m_intfunTextReserve(ctx, textRecordCount(stored.textLength), kModeCreate, 1); },
            [&] { return m_intfunTextSet(ctx, kModeCreate, stored, *ext, text, utf16.data(), kNoEntry); });
    });
}

RPT_EXPORT int32_t zevDataPutInfo(int32_t handle, const DataInfo* info, const ExtAttrBlock* ext, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.selection = SelectionState{};
        if (!info || !ext || !text || !lengthUsable(info->textLength)) return -1;
        return createObject(
            ctx, kKindData2,
            [&] { return m_intfunDataReserve(ctx, textRecordCount(info->textLength), kModeCreate, 1); },
            [&] { return m_intfunDataSet(ctx, kModeCreate, *info, *ext, text, kNoEntry); });
    });
}

RPT_EXPORT int32_t zevGridPutInfo(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t textLength, int32_t fieldNumber, int32_t charPitch, int32_t bold,
                                  int32_t italic, int32_t fontNumber, int32_t fontSize, int32_t widthRatio,
                                  int32_t textColor, int32_t backColor, const char* text) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.selection = SelectionState{};
        if (!text || !lengthUsable(textLength)) return -1;
        // Filled by position, so the order here has to match the fields of GridValues; two swapped
        // int values would still compile.
        const GridValues v{x,          y,          width,      height,   textLength, fieldNumber, charPitch,
                           bold,       italic,     fontNumber, fontSize, widthRatio, textColor,   backColor};
        return createObject(
            ctx, kKindGrid, [&] { return m_intfunGridReserve(ctx, gridRecordCount(textLength), kModeCreate, 1); },
            [&] { return m_intfunGridSet(ctx, kModeCreate, v, text, kNoEntry); });
    });
}

RPT_EXPORT int32_t zevBigPutInfo(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fixed,
                                 int32_t type, int32_t dataLength, int32_t fieldNumber, const char* data) {
    return withContext(handle, [&](EngineContext& ctx) {
        ctx.selection = SelectionState{};
        // dataLength alone says how many bytes are read from data; no terminator is looked for, so
        // zero bytes can be part of it.
        if (!data || !lengthUsable(dataLength)) return -1;
        const BigValues v{x, y, width, height, fixed, type, dataLength, fieldNumber};
        return createObject(
            ctx, kKindBig, [&] { return m_intfunBigReserve(ctx, bigRecordCount(dataLength), kModeCreate, 1); },
            [&] { return m_intfunBigSet(ctx, kModeCreate, v, data, kNoEntry); });
    });
}
