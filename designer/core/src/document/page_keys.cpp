#include "designer/core/document/page_keys.h"

#include <QSet>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/name_sequence.h"
#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

QByteArray MakeNewPageKey(EngineApi& engine, std::int32_t pageCount, QByteArrayView key) {
    constexpr int kTries = 20;
    // Every page's key, trimmed: the new key must differ from all of them, however many pages the
    // form has. A key that cannot be read is left out of the table.
    QSet<QByteArray> taken;
    for (std::int32_t n = 1; n <= pageCount; ++n)
        if (auto k = engine.pageKeyBytes(n)) taken.insert(TrimAnsiBlanks(*k));
    QByteArray base = TrimAnsiBlanks(key);
    for (int i = 0; i < kTries; ++i) {
        const QByteArray candidate = NextPageKey(base);
        if (candidate.isEmpty()) return {};
        if (!taken.contains(candidate)) return candidate;
        base = candidate;
    }
    return {};
}

std::optional<QByteArray> PageKeyListText(EngineApi& engine, std::int32_t pageCount) {
    QByteArray text;
    for (std::int32_t n = 1; n <= pageCount; ++n) {
        const auto key = engine.pageKeyBytes(n);
        if (!key) return std::nullopt;
        text += QByteArray::number(n) + '\t' + *key + "\r\n";
    }
    return text;
}

}  // namespace rpt::designer
