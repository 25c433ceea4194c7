// The text fetchers of the text layout: a static text's or a data field's text from its record
// chain, the display text of a data field, and a field's value as the field API set it. Texts of
// up to 2,048 bytes are fetched into a buffer of the fetch itself, longer ones into a block of
// their own length.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/context.h"

namespace rpt::engine {

inline constexpr std::size_t kLocalTextBytes = 2048;
inline constexpr int kFetchFailed = -1;  // a chain running past its array, or no memory for a block

// A fetched text, NUL-terminated (two zero bytes, so a UTF-16 text ends in a zero unit too).
class FetchedText {
public:
    // Room for `bytes` bytes and the terminators; false when a block cannot be had.
    bool reserve(std::size_t bytes);
    // Copies bytes in, dropping CR and LF when asked (no line feed modes); false without room.
    bool assign(std::string_view bytes, bool dropBreaks);
    // The text from byte `from` up to the first `to` (exclusive) moves to the front.
    void keepRange(std::size_t from, std::size_t to);

    const char* data() const { return block_ ? block_.get() : local_.data(); }
    char* data() { return block_ ? block_.get() : local_.data(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data(), size_}; }
    bool usesBlock() const { return block_ != nullptr; }

private:
    std::array<char, kLocalTextBytes + 2> local_{};
    std::unique_ptr<char[]> block_;
    std::size_t capacity_ = kLocalTextBytes;
    std::size_t size_ = 0;
};

// A UTF-16 text with its terminating zero unit.
using FetchedTextW = std::u16string;

// Static texts: kind 7 (first generation) and kind 19 in Shift-JIS and in UTF-16; CR and LF (the
// units U+000D, U+000A) dropped when the record's line-feed mode is 2 or more. 1, or -1.
int GetTextData(const PageData& page, i32 index, FetchedText& out);
int GetTextData2(const PageData& page, i32 index, FetchedText& out);
int GetTextDataW(const PageData& page, i32 index, FetchedTextW& out);

// A data field's display text (kind 8, kind 20): the part after the first TAB, cut at the next
// TAB; 0 and the whole text when it holds no TAB; -1 as above. CR and LF are dropped when `mode`
// (the record's line-feed mode) is 2 or more.
int GetDataFieldText(int mode, const PageData& page, i32 index, FetchedText& out);
int GetDataFieldText2(int mode, const PageData& page, i32 index, FetchedText& out);
// The same display text, for the field listings.
int GetTextFieldText(int mode, const PageData& page, i32 index, FetchedText& out);
int GetTextFieldText2(int mode, const PageData& page, i32 index, FetchedText& out);

// The Shift-JIS value the field API set for the data field (kind 8 or 20) at `index`: 1 with the
// value, 0 when the field holds none in Shift-JIS, -1 when no block can be had.
int GetDataFieldUserData(const FieldValueTable& values, int kind, i32 index, FetchedText& out);

}  // namespace rpt::engine
