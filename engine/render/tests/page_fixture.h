// A context holding one page whose records and sequence are made by hand, so that tests can
// build the damaged pages that a form file may bring.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/context.h"
#include "engine/page_reader.h"
#include "model/records.h"

namespace rpt::engine::render::testing {

using namespace rpt::model;

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = createContext();
        ASSERT_TRUE(ctx);
        ctx->slots[0].inUse = true;
        ctx->currentSlot = 0;
        ctx->zoom = 100;
        ctx->dpi = ctx->deviceDpi = ctx->lineWidthDpi = 300;
    }

    PageData& page() { return ctx->slots[0].page; }

    // Appends a zeroed record of the kind (valid flag and group flag set); its index.
    i32 record(int kind, i16 valid = 1, i16 member = 0) {
        auto& bytes = page().records[kind];
        const std::size_t size = static_cast<std::size_t>(GetStructureSize(kind));
        bytes.resize(bytes.size() + size, 0);
        u8* r = bytes.data() + bytes.size() - size;
        storeLE<i16>(r, valid);
        storeLE<i16>(r + 2, member);
        return static_cast<i32>(bytes.size() / size) - 1;
    }
    u8* at(int kind, i32 index) { return recordAt(page(), kind, index); }

    // Appends a sequence entry.
    void seq(int kind, i32 index, i16 valid = 1) {
        SeqEntry e{};
        e.valid = valid;
        e.kind = static_cast<i16>(kind);
        e.index = index;
        auto& bytes = page().records[kKindSeq];
        const auto* p = reinterpret_cast<const u8*>(&e);
        bytes.insert(bytes.end(), p, p + sizeof e);
        ctx->slots[0].seqLength = static_cast<i32>(bytes.size() / sizeof e);
    }

    // A group of the members, spread over as many records as they need; its first index.
    i32 group(const std::vector<std::pair<int, i32>>& members, i16 member = 0) {
        const int n = static_cast<int>(members.size());
        const int records = n == 0 ? 1 : (n + kGroupMembersPerRecord - 1) / kGroupMembersPerRecord;
        const i32 first = record(kKindGroup, 1, member);
        for (int i = 1; i < records; ++i) record(kKindGroup, 1, member);
        storeLE<i32>(at(kKindGroup, first) + offsetof(GroupRecord, memberCount), n);
        for (int j = 0; j < n; ++j) setMember(first, j, members[j].first, members[j].second);
        return first;
    }
    void setMember(i32 group, int j, int kind, i32 index) {
        u8* r = at(kKindGroup, group + j / kGroupMembersPerRecord);
        const int slot = j % kGroupMembersPerRecord;
        storeLE<i16>(r + offsetof(GroupRecord, memberKinds) + 2 * slot, static_cast<i16>(kind));
        storeLE<i32>(r + offsetof(GroupRecord, memberIndexes) + 4 * slot, index);
    }

    // Appends a TrueType face to the font list (font number 0 is the first).
    void addFont(const char* face) {
        FontEntry f{};
        f.trueType = 1;
        std::strncpy(f.faceName, face, sizeof f.faceName - 1);
        f.nameLength = static_cast<i16>(std::strlen(f.faceName));
        ctx->fonts.push_back(f);
    }
    // Appends a one-column left-aligned text of the bytes at (x, y) w x h (twips) in the first font,
    // solid in its text colour over a transparent background, without effects; it is not in the
    // sequence yet.
    Text2Record& plainText(i32 x, i32 y, i32 w, i32 h, i16 fontSize, const std::string& bytes, i32* index = nullptr) {
        const i32 i = record(kKindText2);
        Text2Record& r = *reinterpret_cast<Text2Record*>(at(kKindText2, i));
        r.x = x, r.y = y, r.width = w, r.height = h;
        r.fontSize = fontSize;
        r.widthRatio = 100;
        r.linePitch = r.charPitch = 128;
        r.columns = 1;
        r.lineDistance = 50;
        r.fill = 1;
        r.backMode = 1;
        r.textLength = static_cast<i16>(std::min<std::size_t>(bytes.size(), sizeof r.text));
        std::memcpy(r.text, bytes.data(), static_cast<std::size_t>(r.textLength));
        if (index) *index = i;
        return r;
    }

    std::unique_ptr<EngineContext> ctx;
};

}  // namespace rpt::engine::render::testing
