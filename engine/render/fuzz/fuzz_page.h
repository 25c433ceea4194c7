// What the effect fuzz targets share: the GUI application the platform's device needs, and a page
// slot filled with records made by hand.
#pragma once

#include <QGuiApplication>
#include <cstdint>
#include <string>

#include "engine/context.h"
#include "model/records.h"
#include "platform/services.h"

namespace rpt::fuzzing {

// Makes the application once; messages are answered without a dialog.
inline void ensureGuiApplication(const char* name) {
    static const bool ready = [name] {
        rpt::platform::services().message = [](const std::string&, const std::string&, int) { return 1; };
        static int argc = 1;
        static std::string program = name;
        static char* argv[] = {program.data(), nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        return true;
    }();
    (void)ready;
}

// Appends the record to the slot's page and to its drawing sequence.
template <typename R>
void addRecord(rpt::engine::PageSlot& slot, int kind, const R& r) {
    auto& bytes = slot.page.records[kind];
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    bytes.insert(bytes.end(), p, p + sizeof r);
    rpt::model::SeqEntry e{};
    e.valid = 1;
    e.kind = static_cast<std::int16_t>(kind);
    e.index = static_cast<std::int32_t>(bytes.size() / sizeof r) - 1;
    const auto* q = reinterpret_cast<const std::uint8_t*>(&e);
    auto& seq = slot.page.records[rpt::model::kKindSeq];
    seq.insert(seq.end(), q, q + sizeof e);
    ++slot.seqLength;
}

}  // namespace rpt::fuzzing
