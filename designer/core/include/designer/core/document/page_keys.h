// The keys of the document's pages and sections as the engine holds them: bytes of code page 932
// (or whatever a form file brought), compared byte for byte, shown with U+FFFD where they are not
// CP932.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>

namespace rpt::designer {

class EngineApi;

// A key derived from `key` (trimmed) that no page of the document has: its successors are tried
// up to 20 times; "" when all were taken, the key was empty, or no key could be read.
QByteArray MakeNewPageKey(EngineApi& engine, std::int32_t pageCount, QByteArrayView key);

// The key list of the copy command: per page "n", TAB, the key's bytes (up to its first NUL, at
// most 32), CR LF. nullopt when a key cannot be read.
std::optional<QByteArray> PageKeyListText(EngineApi& engine, std::int32_t pageCount);

}  // namespace rpt::designer
