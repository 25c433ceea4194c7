// A page with objects made by the creators, and helpers that select them, read their records and
// take whole snapshots of the page for undo and redo comparisons.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/change.h"
#include "engine/undo.h"
#include "engine/zev_change.h"
#include "objects_fixture.h"

namespace rpt::engine::testing {

class ChangeTest : public ObjectsTest {
protected:
    // Every record array of the page and the entries in use, byte for byte.
    struct Snapshot {
        std::array<std::vector<u8>, kKindCount> records;
        i32 seqLength = 0;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() { return {page().records, slot().seqLength}; }

    // Select flags of every object cleared, then the object of `kind` at `index` selected alone.
    void selectOnly(int kind, i32 index) {
        clearSelectionFlags(*ctx);
        reinterpret_cast<RecordHead*>(recordBytes(page(), kind, index))->selected = 1;
        select(kind, index);
    }
    // Adds one more object to the selection.
    void selectAlso(int kind, i32 index) {
        reinterpret_cast<RecordHead*>(recordBytes(page(), kind, index))->selected = 1;
        ASSERT_EQ(m_intfunSelectionRecount(*ctx), 0);
    }

    // The (kind, index) of the entries in use, back to front.
    std::vector<std::pair<int, i32>> order() {
        std::vector<std::pair<int, i32>> out;
        for (i32 i = 0; i < slot().seqLength; ++i) {
            const auto* e = record<SeqEntry>(kKindSeq, i);
            out.emplace_back(e->kind, e->index);
        }
        return out;
    }

    // Box records at the given positions, created in order; returns their indexes.
    std::vector<i32> putBoxes(const std::vector<std::array<i32, 4>>& boxes) {
        std::vector<i32> out;
        for (const auto& b : boxes) {
            BoxInfo info = boxInfo();
            info.x = b[0];
            info.y = b[1];
            info.width = b[2];
            info.height = b[3];
            const ExtAttrBlock e = effects(2);
            EXPECT_EQ(zevBoxPutInfo(handle, &info, &e), 0);
            out.push_back(ctx->selection.index);
        }
        return out;
    }

    // Undo gives back `before`, redo `after`.
    void expectUndoRedo(const Snapshot& before, const Snapshot& after) {
        i32 kind = 0;
        EXPECT_GE(zevSousaUndo(handle, &kind), 0);
        EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(before)) << "undo";
        EXPECT_GE(zevSousaRedo(handle, &kind), 0);
        EXPECT_TRUE(withoutMarks(snapshot()) == withoutMarks(after)) << "redo";
    }

    // A snapshot with the edit marks and select flags cleared: undo and redo restore objects and
    // order, while marks and selection reflect the step last run.
    static Snapshot withoutMarks(Snapshot s) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            const int mark = kind == kKindSeq ? 4 : editMarkOffset(kind);
            const i32 size = GetStructureSize(kind);
            if (mark < 0 || size <= 0) continue;
            for (std::size_t at = 0; at + size <= s.records[kind].size(); at += size) {
                s.records[kind][at + mark] = 0;
                s.records[kind][at + mark + 2] = 0;
                s.records[kind][at + mark + 3] = 0;
                if (kind != kKindSeq) s.records[kind][at + 4] = s.records[kind][at + 5] = 0;
            }
            // Arrays grow and never shrink: records added by a step and freed by its undo are zero.
            auto& bytes = s.records[kind];
            while (bytes.size() >= static_cast<std::size_t>(size) &&
                   std::all_of(bytes.end() - size, bytes.end(), [](u8 b) { return b == 0; }))
                bytes.resize(bytes.size() - size);
        }
        return s;
    }
};

}  // namespace rpt::engine::testing
