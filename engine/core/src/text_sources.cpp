// The text fetchers of the text layout.
#include "engine/text_sources.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/page_reader.h"
#include "model/records.h"

namespace rpt::engine {

using model::DataRecord;

// The capacity counts text bytes only. Two more are allocated for the terminator, so the text also
// ends properly when read as 16-bit units. If the allocation fails the old text stays intact.
bool FetchedText::reserve(std::size_t bytes) {
    if (bytes <= capacity_) return true;
    std::unique_ptr<char[]> block(new (std::nothrow) char[bytes + 2]);
    if (!block) return false;
    // The old text is copied, terminator included, before the block is replaced, since replacing
    // it frees the storage that data() may point to.
    std::memcpy(block.get(), data(), size_ + 2);
    block_ = std::move(block);
    capacity_ = bytes;
    return true;
}

// Space is reserved for the unfiltered length, so the copy loop needs no further check. Dropping
// breaks turns "A\r\nB" into "AB" with size 2.
bool FetchedText::assign(std::string_view bytes, bool dropBreaks) {
    if (!reserve(bytes.size())) return false;
    char* d = data();
    std::size_t n = 0;
    for (char c : bytes)
        if (!dropBreaks || (c != '\r' && c != '\n')) d[n++] = c;
    size_ = n;
    d[n] = d[n + 1] = '\0';
    return true;
}

// Bounds past the end are pulled back, so an impossible range gives an empty text. The move may
// overlap, hence memmove.
void FetchedText::keepRange(std::size_t from, std::size_t to) {
    from = std::min(from, size_);
    to = std::clamp(to, from, size_);
    char* d = data();
    std::memmove(d, d + from, to - from);
    size_ = to - from;
    d[size_] = d[size_ + 1] = '\0';
}

namespace {

// The record's line-feed mode; every text record keeps it at one place.
int lineFeedOf(const PageData& page, int kind, i32 index) {
    const u8* rec = recordAt(page, kind, index);
    // A missing record counts as mode 0, which keeps the line breaks; they are dropped from mode 2
    // on.
    return rec ? rec[offsetof(DataRecord, lineFeed)] : 0;
}

// The chain's stored bytes, -1 when the chain runs past its array.
int fetchChain(const PageData& page, int kind, i32 index, bool dropBreaks, FetchedText& out) {
    if (!chainAt(page, kind, index)) return kFetchFailed;
    return out.assign(chainPayload(page, kind, index), dropBreaks) ? 1 : kFetchFailed;
}

// The display text of a data field: the part after the first TAB up to the next one.
int fetchDisplayText(int mode, const PageData& page, int kind, i32 index, FetchedText& out) {
    const int r = fetchChain(page, kind, index, mode >= 2, out);
    if (r != 1) return r;
    // The search stops at the first zero byte, so a TAB stored behind it is not found.
    const std::string_view text = out.view().substr(0, std::strlen(out.data()));
    const std::size_t tab = text.find('\t');
    // On 0 the buffer still holds the whole stored text, so callers must go by the result and not
    // by the contents.
    if (tab == std::string_view::npos) return 0;
    const std::size_t next = text.find('\t', tab + 1);
    // For "id\tShown\tx" the TABs are at 2 and 8, and bytes 3 to 7 remain: "Shown".
    out.keepRange(tab + 1, next == std::string_view::npos ? text.size() : next);
    return 1;
}

}  // namespace

int GetTextData(const PageData& page, i32 index, FetchedText& out) {
    return fetchChain(page, model::kKindText, index, lineFeedOf(page, model::kKindText, index) >= 2, out);
}

int GetTextData2(const PageData& page, i32 index, FetchedText& out) {
    return fetchChain(page, model::kKindText2, index, lineFeedOf(page, model::kKindText2, index) >= 2, out);
}

int GetTextDataW(const PageData& page, i32 index, FetchedTextW& out) {
    if (!chainAt(page, model::kKindText2, index)) return kFetchFailed;
    const bool dropBreaks = lineFeedOf(page, model::kKindText2, index) >= 2;
    const std::string bytes = chainPayload(page, model::kKindText2, index);
    out.clear();
    out.reserve(bytes.size() / 2 + 1);
    // Units are stored low byte first, so 0x42 0x30 becomes 0x3042. An odd byte at the end is
    // ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // Breaks are compared as whole units, so a character such as U+300A, whose low byte is
        // 0x0A, survives.
        if (dropBreaks && (unit == u'\r' || unit == u'\n')) continue;
        out.push_back(unit);
    }
    return 1;
}

int GetDataFieldText(int mode, const PageData& page, i32 index, FetchedText& out) {
    return fetchDisplayText(mode, page, model::kKindData, index, out);
}

int GetDataFieldText2(int mode, const PageData& page, i32 index, FetchedText& out) {
    return fetchDisplayText(mode, page, model::kKindData2, index, out);
}

int GetTextFieldText(int mode, const PageData& page, i32 index, FetchedText& out) {
    return fetchDisplayText(mode, page, model::kKindData, index, out);
}

int GetTextFieldText2(int mode, const PageData& page, i32 index, FetchedText& out) {
    return fetchDisplayText(mode, page, model::kKindData2, index, out);
}

int GetDataFieldUserData(const FieldValueTable& values, int kind, i32 index, FetchedText& out) {
    const model::DataFieldValue v = model::readDataFieldValue(values, kind, index);
    // A UTF-16 value is treated like a missing one here: the text is emptied and the result is 0.
    if (!v.present || v.isUtf16) {
        out.assign({}, false);
        return 0;
    }
    return out.assign(v.sjis, false) ? 1 : kFetchFailed;
}

}  // namespace rpt::engine
