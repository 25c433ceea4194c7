// Getters of the selected object's text: the chain's shares copied back, or, for a UTF-16 static
// text, a list of RTF escapes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/export_guard.h"
#include "engine/selected_object.h"
#include "engine/zev_objects.h"

using namespace rpt::engine;
using namespace rpt::model;
using std::int32_t;

namespace {

// Copies `length` bytes of a chain whose share of `room` bytes lies at `payloadOffset` of each
// record of `recordSize` bytes, and ends them with a zero byte.
void copyChainText(const u8* first, std::size_t recordSize, std::size_t payloadOffset, int room, i32 length,
                   char* out) {
    i32 copied = 0;
    for (const u8* rec = first; copied < length; rec += recordSize) {
        const i32 n = std::min(room, length - copied);
        std::memcpy(out + copied, rec + payloadOffset, static_cast<std::size_t>(n));
        copied += n;
    }
    out[length > 0 ? length : 0] = 0;
}

// "{", then "\u%04d?" for every non-zero UTF-16LE unit of the text, then "}" and a zero byte.
void writeRtfEscapes(const Text2Record* first, i32 length, char* out) {
    char* p = out;
    *p++ = '{';
    const i32 units = length / 2;
    for (i32 u = 0; u < units; ++u) {
        const i32 byte = u * 2;
        const auto* share = reinterpret_cast<const u8*>(first[byte / kTextBytesPerRecord].text);
        const int at = byte % kTextBytesPerRecord;
        const unsigned value = share[at] | (share[at + 1] << 8);
        if (value == 0) continue;
        p += std::snprintf(p, 9, "\\u%04u?", value);
    }
    *p++ = '}';
    *p = 0;
}

}  // namespace

RPT_EXPORT int32_t zevTextGetString(int32_t handle, char* buffer, int32_t) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* t = selectedAs<Text2Record>(ctx, kKindText2);
        if (!t || !buffer) return -1;
        if (t->utf16 == 1)
            writeRtfEscapes(t, t->textLength, buffer);
        else
            copyChainText(reinterpret_cast<const u8*>(t), sizeof(Text2Record), offsetof(Text2Record, text),
                          kTextBytesPerRecord, t->textLength, buffer);
        return 0;
    });
}

RPT_EXPORT int32_t zevDataGetString(int32_t handle, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* d = selectedAs<Data2Record>(ctx, kKindData2);
        if (!d || !buffer) return -1;
        copyChainText(reinterpret_cast<const u8*>(d), sizeof(Data2Record), offsetof(Data2Record, text),
                      kTextBytesPerRecord, d->textLength, buffer);
        return 0;
    });
}

RPT_EXPORT int32_t zevGridGetString(int32_t handle, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* g = selectedAs<GridRecord>(ctx, kKindGrid);
        if (!g || !buffer) return -1;
        copyChainText(reinterpret_cast<const u8*>(g), sizeof(GridRecord), offsetof(GridRecord, text),
                      kGridTextBytesPerRecord, g->textLength, buffer);
        return 0;
    });
}

RPT_EXPORT int32_t zevBigGetString(int32_t handle, char* buffer) {
    return withContext(handle, [&](EngineContext& ctx) {
        const auto* b = selectedAs<BigRecord>(ctx, kKindBig);
        if (!b || !buffer) return -1;
        copyChainText(reinterpret_cast<const u8*>(b), sizeof(BigRecord), offsetof(BigRecord, data),
                      kBigDataBytesPerRecord, b->dataLength, buffer);
        return 0;
    });
}
