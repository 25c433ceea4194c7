/*
 * Wraps the report engine's C calls in Qt and standard types. Text going out is converted to CP932
 * or file-system bytes and checked for length and NULs first; what cannot be converted is refused
 * with kNotSent or an empty optional and does not reach the engine. Replies are read into buffers
 * allocated here, cut at the first NUL and decoded where the caller wants text. create() obtains
 * the engine handle that the calls on a form pass along, and release() gives it back. Where a
 * reply varies in size, its length is obtained first and bounded before a buffer is made.
 */
#include "designer/core/engine/engine_api.h"

#include <algorithm>

#include <QFile>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/draw_scope.h"
#include "model/gaiji_file.h"
#include "platform/sjis.h"

namespace rpt::designer {
namespace {

// A caller-allocated buffer as the engine expects it: blank-filled, with a terminator at the end
// so that a text filling the whole field still ends.
QByteArray outBuffer(int size) {
    // size must be at least 1, as the last byte is written without a test.
    QByteArray b(size, ' ');
    b[size - 1] = '\0';
    return b;
}

// The bytes without a double-byte character cut in half at their end (a field filled to its last
// byte by another writer), which would otherwise show as a replacement character.
QByteArrayView withoutCutCharacter(QByteArrayView bytes) {
    // The walk has to start at the first byte: a trail byte can have the same value as a lead
    // byte, so the end alone does not tell which it is. In 41 82 A0 82 the steps go from 0 to 1 to
    // 3, where a lead byte stands last, and three bytes are kept.
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (!platform::isSjisLeadByte(static_cast<unsigned char>(bytes[i]))) {
            ++i;
        } else if (i + 1 == bytes.size()) {
            return bytes.first(i);
        } else {
            i += 2;
        }
    }
    return bytes;
}

}  // namespace

// The limit counts bytes, not characters: 31 bytes hold 15 double-byte characters and one
// single-byte one. A NUL inside is refused because the engine would take it for the end of the
// text. The terminator is not part of the limit.
std::optional<QByteArray> EngineApi::textBytes(const QString& text, int maxBytes) {
    auto bytes = toCp932Lossless(text);
    if (!bytes || bytes->size() > maxBytes || bytes->contains('\0')) return std::nullopt;
    return bytes;
}

// File names go in the encoding of the file system, not in CP932. Decoding the result again shows
// whether a character was lost on the way, which would otherwise name another file.
std::optional<QByteArray> EngineApi::pathBytes(const QString& path) {
    QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() > kMaxPathBytes || bytes.contains('\0')) return std::nullopt;
    if (QFile::decodeName(bytes) != path) return std::nullopt;  // no file-system form
    return bytes;
}

// For replies in blank-filled buffers: the text ends at the first NUL, or at the buffer's end if
// there is none, and the padding is trimmed after decoding.
QString EngineApi::textFromBuffer(const QByteArray& buffer) {
    const qsizetype nul = buffer.indexOf('\0');
    return TrimBlanks(fromCp932(withoutCutCharacter(QByteArrayView(buffer).first(nul < 0 ? buffer.size() : nul))));
}

// The engine's own result is returned, so a caller sees a failure code, but only a positive result
// is kept as the handle.
std::int32_t EngineApi::create() {
    const std::int32_t h = zevInitMemAlloc();
    handle_ = h > 0 ? h : 0;
    return h;
}

// A second call finds the handle at 0 and returns -1 without reaching the engine. The handle is
// cleared whatever the engine answers, so it is not used again after a failed release.
std::int32_t EngineApi::release() {
    if (handle_ == 0) return -1;
    const std::int32_t r = zevTermMemFree(handle_);
    handle_ = 0;
    return r;
}

std::int32_t EngineApi::copyFontInfoTo(std::int32_t destination) { return zevCopyFontInfo(handle_, destination); }

namespace {
// The engine's font lists go byte for byte; a NUL would end them early.
bool sendableFontList(const QByteArray& list) {
    // Strictly less than the buffer size, which leaves a byte for the terminator.
    return list.size() < EngineApi::kFontInfoBuffer && !list.contains('\0');
}
QByteArray untilNul(const QByteArray& buffer) {
    const qsizetype nul = buffer.indexOf('\0');
    return nul < 0 ? buffer : buffer.left(nul);
}
}  // namespace

// numbers and fontInfo must be different objects, since the output is cleared before the input is
// checked. After a refusal fontInfo is empty; after a call it holds what the engine wrote, even
// when the result is negative.
std::int32_t EngineApi::getFontInfo(const QByteArray& numbers, QByteArray& fontInfo) {
    fontInfo.clear();
    if (!sendableFontList(numbers)) return kNotSent;
    QByteArray out(kFontInfoBuffer, '\0');
    const std::int32_t r = zevGetFontInfo(handle_, numbers.constData(), out.data());
    fontInfo = untilNul(out);
    return r;
}

// Works like getFontInfo, with the font list as input and the renumbering as output; here too the
// two must be different objects.
std::int32_t EngineApi::checkFontInfo(const QByteArray& fontInfo, QByteArray& renumbering) {
    renumbering.clear();
    if (!sendableFontList(fontInfo)) return kNotSent;
    QByteArray out(kFontInfoBuffer, '\0');
    const std::int32_t r = zevCheckFontInfo(handle_, fontInfo.constData(), out.data());
    renumbering = untilNul(out);
    return r;
}

std::int32_t EngineApi::freeAllMemory() { return zevFreeAllMemory(handle_); }
std::int32_t EngineApi::setVersion(std::int32_t version) { return zevSetVersion(handle_, version); }
std::int32_t EngineApi::getVersion() { return zevGetVersion(handle_); }
std::int32_t EngineApi::putUndoBufferSize(std::int32_t megabytes) { return zevPutUndoBufferSize(handle_, megabytes); }

// readOnly may be null. A path that cannot be sent leaves it untouched; otherwise it is written
// even when the read fails, and is 0 unless the engine set the flag.
std::int32_t EngineApi::formFileRead(const QString& path, std::int32_t* readOnly) {
    const auto p = pathBytes(path);
    if (!p) return kNotSent;
    std::int32_t flag = 0;
    const std::int32_t r = zevFormFileRead(handle_, p->constData(), &flag);
    if (readOnly) *readOnly = flag;
    return r;
}

std::int32_t EngineApi::formFileWrite(const QString& path) {
    const auto p = pathBytes(path);
    return p ? zevFormFileWrite(handle_, p->constData()) : kNotSent;
}

// Needs only the path and no handle, as do readFilePassword, getPassword and fileConvVer7, so they
// do not depend on create().
std::int32_t EngineApi::checkFormFileVersion(const QString& path) {
    const auto p = pathBytes(path);
    return p ? zevCheckFormFileVersion(p->constData()) : kNotSent;
}

std::int32_t EngineApi::readFilePassword(const QString& path) {
    const auto p = pathBytes(path);
    return p ? zevReadFilePassword(p->constData()) : kNotSent;
}

// The text may take up to 31 bytes in CP932; a longer one is refused, not shortened.
std::int32_t EngineApi::getPassword(const QString& text) {
    constexpr int kPasswordBytes = 31;
    const auto t = textBytes(text, kPasswordBytes);
    return t ? zevGetPassword(t->constData()) : kNotSent;
}

// Both paths are converted before the engine is called, so a bad destination is noticed before the
// source is touched.
std::int32_t EngineApi::fileConvVer7(const QString& source, const QString& destination) {
    const auto s = pathBytes(source), d = pathBytes(destination);
    return s && d ? zevFileConvVer7(s->constData(), d->constData()) : kNotSent;
}

std::optional<QString> EngineApi::addFontRead(std::int32_t index) {
    // The engine writes the faces of the last `index` entries, each in at most one 68-byte slot.
    constexpr int kFontSlot = 68;
    // The bound comes before the multiplication: 10000 entries need 680001 bytes. Index 0 still
    // gets one slot, so that the buffer is never too small for a face.
    if (index < 0 || index > 10000) return std::nullopt;
    QByteArray out = outBuffer(kFontSlot * (index > 0 ? index : 1) + 1);
    if (zevAddFontRead(handle_, index, out.data()) < 0) return std::nullopt;
    return textFromBuffer(out);
}

// Both outputs are zeroed first, so they do not keep values from an earlier call. The total length
// is the measure that fontNames asks for.
std::int32_t EngineApi::getEnumFonts(std::int32_t& count, std::int32_t& totalLength) {
    count = 0;
    totalLength = 0;
    return zevGetEnumFonts(handle_, &count, &totalLength);
}

std::optional<QString> EngineApi::fontNames(std::int32_t totalLength) {
    // Far more than any system's font names; a larger total is not one the engine can have meant.
    constexpr std::int32_t kMaxTotalLength = 4 * 1024 * 1024;
    if (totalLength < 0 || totalLength > kMaxTotalLength) return std::nullopt;
    // The bound above also keeps this sum within 32 bits: 4 MiB doubled plus one is 8388609. The
    // reply is decoded without trimming, so blanks at its ends are kept.
    QByteArray out = outBuffer(2 * totalLength + 1);
    if (zevGetFontName(handle_, out.data()) != 0) return std::nullopt;
    const qsizetype nul = out.indexOf('\0');
    return fromCp932(QByteArrayView(out).first(nul < 0 ? out.size() : nul));
}

// The path goes as CP932 here, unlike the paths of form files. An empty face is let through, an
// empty path is not.
std::int32_t EngineApi::makeFontInfoW(const QString& path, const QString& face) {
    const auto p = textBytes(path, kMaxPathBytes);
    const auto f = textBytes(face, kMaxFaceBytes);
    if (!p || !f || p->isEmpty()) return kNotSent;
    return zevMakeFontInfoW(handle_, p->constData(), f->constData());
}

std::int32_t EngineApi::makeGaijiFile(std::int32_t dc, const QString& path) {
    const auto p = textBytes(path, kMaxPathBytes);
    return p ? zevMakeGaijiFile(dc, p->constData()) : kNotSent;
}

std::int32_t EngineApi::gaijiCount(const QString& path) {
    const auto p = textBytes(path, kMaxPathBytes);
    return p ? zevGetGaijiNum(p->constData()) : 0;  // a path the engine cannot be given opens no file
}

// Reads the number of codes first and then the list. A count of 0 is treated like a failure, so a
// returned vector holds at least one code.
std::optional<std::vector<std::uint16_t>> EngineApi::gaijiCodes(const QString& path) {
    const auto p = textBytes(path, kMaxPathBytes);
    if (!p) return std::nullopt;
    const std::int32_t count = zevGetGaijiNum(p->constData());
    if (count <= 0 || count > model::kGaijiMaxCount) return std::nullopt;
    // Room for every code the readers accept: the file may have been rewritten since it was counted.
    std::vector<std::uint16_t> codes(static_cast<std::size_t>(model::kGaijiMaxCount) + 2);
    if (zevGetGaijiList(p->constData(), codes.data()) != 0) return std::nullopt;
    // Cut back to the number counted before the read. Codes added to the file in between are
    // dropped, and places the engine did not fill stay 0.
    codes.resize(static_cast<std::size_t>(count));
    return codes;
}

std::int32_t EngineApi::drawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const QString& path,
                                  std::uint16_t code) {
    const auto p = textBytes(path, kMaxPathBytes);
    return p ? zevDrawGaiji(dc, width, height, p->constData(), code) : kNotSent;
}

std::int32_t EngineApi::pageChange(std::int32_t n) { return zevPageChange(handle_, n); }
std::int32_t EngineApi::pageInsert(std::int32_t n) { return zevPageInsert(handle_, n); }
std::int32_t EngineApi::pageDelete(std::int32_t n) { return zevPageDelete(handle_, n); }
std::int32_t EngineApi::pageCopy(std::int32_t n) { return zevPageCopy(handle_, n); }
std::int32_t EngineApi::pageMove(std::int32_t a, std::int32_t b) { return zevPageMove(handle_, a, b); }

// Returns the key undecoded and untrimmed, for callers that compare or extend keys byte by byte.
// The zero-filled buffer makes the key end where the engine stopped writing.
std::optional<QByteArray> EngineApi::pageKeyBytes(std::int32_t n) {
    constexpr int kKeyBytes = kPageKeyBuffer - 1;
    QByteArray out(kPageKeyBuffer, '\0');
    if (zevGetPageKey(handle_, n, out.data()) < 0) return std::nullopt;
    const qsizetype nul = out.indexOf('\0');
    // If the engine filled the buffer without a terminator, the last byte is dropped, so a key is
    // never longer than the longest that putFormInfo accepts.
    out.truncate(std::min<qsizetype>(nul < 0 ? out.size() : nul, kKeyBytes));
    return out;
}

// The same engine call as pageKeyBytes, but for display: decoded, trimmed and without a character
// cut in half at the end.
std::optional<QString> EngineApi::getPageKey(std::int32_t n) {
    QByteArray out = outBuffer(kPageKeyBuffer);
    if (zevGetPageKey(handle_, n, out.data()) < 0) return std::nullopt;
    return textFromBuffer(out);
}

// The three texts travel as separate arguments beside the block. All are converted before the
// call, so one that does not fit stops the whole update, not just its own field. The limits are
// one below the buffer sizes to leave room for the terminator.
std::int32_t EngineApi::putFormInfo(const FormInfo& info) {
    const auto key = textBytes(info.pageKey, kPageKeyBuffer - 1);
    const auto text = textBytes(info.pageText, kPageTextBuffer - 1);
    const auto query = textBytes(info.queryText, kQueryBuffer - 1);
    if (!key || !text || !query) return kNotSent;
    return zevPutFormInfo(handle_, info, key->constData(), text->constData(), query->constData());
}

// Reads into a local block and copies it out only on success, so a failed call leaves the caller's
// info as it was.
std::int32_t EngineApi::getFormInfo(FormInfo& info) {
    QByteArray text = outBuffer(kPageTextBuffer), query = outBuffer(kQueryBuffer);
    FormInfo got;
    const std::int32_t r = zevGetFormInfo(handle_, got, text.data(), query.data());
    if (r < 0) return r;
    got.pageKey = info.pageKey;  // not part of the reply
    got.pageText = textFromBuffer(text);
    got.queryText = textFromBuffer(query);
    info = got;
    return r;
}

// Follows getFormInfo: five texts come back in buffers of their own, and info is replaced only
// when the engine reports no error.
std::int32_t EngineApi::getFileInfo(FileInfo& info) {
    QByteArray name = outBuffer(kFormNameBuffer), creator = outBuffer(kCreatorBuffer);
    QByteArray description = outBuffer(kDescriptionBuffer);
    QByteArray start = outBuffer(kKinsokuStartBuffer), end = outBuffer(kKinsokuEndBuffer);
    FileInfo got;
    const std::int32_t r = zevGetFileInfo(handle_, got, name.data(), creator.data(), description.data(), start.data(), end.data());
    if (r < 0) return r;
    got.formName = textFromBuffer(name);
    got.creator = textFromBuffer(creator);
    got.description = textFromBuffer(description);
    got.kinsokuLineStart = textFromBuffer(start);
    got.kinsokuLineEnd = textFromBuffer(end);
    info = got;
    return r;
}

// The two files and the image directory use the file system's encoding, the other texts CP932. A
// single one that cannot be converted stops the call. In the argument list the image directory
// comes last, apart from the other two paths.
std::int32_t EngineApi::putGlbInfo(const GlobalInfo& info) {
    const auto work = pathBytes(info.workFile), temp = pathBytes(info.tempFile), images = pathBytes(info.imageDir);
    const auto name = textBytes(info.formName, kFormNameBuffer - 1);
    const auto creator = textBytes(info.creator, kCreatorBuffer - 1);
    const auto description = textBytes(info.description, kDescriptionBuffer - 1);
    const auto start = textBytes(info.kinsokuLineStart, kKinsokuStartBuffer - 1);
    const auto end = textBytes(info.kinsokuLineEnd, kKinsokuEndBuffer - 1);
    if (!work || !temp || !images || !name || !creator || !description || !start || !end) return kNotSent;
    return zevPutGlbInfo(handle_, info, work->constData(), temp->constData(), name->constData(), creator->constData(),
                         description->constData(), start->constData(), end->constData(), images->constData());
}

std::int32_t EngineApi::putFramePoint(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return zevPutFramePoint(handle_, x, y, width, height);
}

std::int32_t EngineApi::putClipInfo(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return zevPutClipInfo(handle_, left, top, width, height);
}

std::int32_t EngineApi::fieldNameGetLength() { return zevFieldNameGetLength(handle_); }

// Reads the names as slots of fixed width. A form without names gives an empty list, while an
// empty optional means that the engine failed or reported an unusable length.
std::optional<QList<QByteArray>> EngineApi::fieldNameSlots() {
    const std::int32_t length = zevFieldNameGetLength(handle_);
    if (length < 0) return std::nullopt;
    if (length == 0) return QList<QByteArray>{};
    constexpr std::int32_t kMaxNamesBytes = kFieldNameSlot * 1000000;
    // A length that is not a whole number of slots would make the loop below read a partial name.
    if (length > kMaxNamesBytes || length % kFieldNameSlot != 0) return std::nullopt;
    // Room for twice the reported length, as the engine's callers have always given it; only the
    // reported slots are read back.
    QByteArray out(2 * qsizetype{length} + 1, '\0');
    // The last argument selects the layout: 0 gives bare slots, 1 puts a kind byte before each
    // name, as kindedFieldNames reads them.
    if (zevFieldNameGetSorted(handle_, out.data(), 0) < 0) return std::nullopt;
    QList<QByteArray> names;
    names.reserve(length / kFieldNameSlot);
    for (std::int32_t at = 0; at < length; at += kFieldNameSlot) {
        QByteArray slot = out.mid(at, kFieldNameSlot);
        const qsizetype nul = slot.indexOf('\0');
        // A name that fills its slot has no NUL and is taken whole.
        if (nul >= 0) slot.truncate(nul);
        names << TrimAnsiBlanks(slot);
    }
    return names;
}

namespace {

// The reported listing length checked before a buffer is made for it: whole slots, bounded.
bool usableListingLength(std::int32_t length) {
    constexpr std::int32_t kMaxNamesBytes = EngineApi::kFieldNameSlot * 1000000;
    return length >= 0 && length <= kMaxNamesBytes && length % EngineApi::kFieldNameSlot == 0;
}

// Takes its argument by value and shortens that copy, so a slice can be handed in directly.
QByteArray cutAtNul(QByteArray bytes) {
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);
    return bytes;
}

}  // namespace

// Differs from fieldNameSlots in the engine call it uses and in keeping the blanks of each name as
// delivered.
std::optional<QList<QByteArray>> EngineApi::fieldNameListing() {
    const std::int32_t length = zevFieldNameGetLength(handle_);
    if (!usableListingLength(length)) return std::nullopt;
    QList<QByteArray> names;
    if (length == 0) return names;
    QByteArray out(2 * qsizetype{length} + 1, '\0');
    if (zevFieldNameGetString(handle_, out.data()) < 0) return std::nullopt;
    names.reserve(length / kFieldNameSlot);
    for (std::int32_t at = 0; at < length; at += kFieldNameSlot) names << cutAtNul(out.mid(at, kFieldNameSlot));
    return names;
}

// Each entry is one byte longer than a slot: the kind first, then the name. The reported length
// counts the slots without the kind bytes, so the number of entries comes from the slot size, and
// the buffer and offsets from the entry size.
std::optional<QList<EngineApi::KindedFieldName>> EngineApi::kindedFieldNames() {
    const std::int32_t length = zevFieldNameGetLength(handle_);
    if (!usableListingLength(length)) return std::nullopt;
    QList<KindedFieldName> names;
    if (length == 0) return names;
    constexpr qsizetype kEntry = kFieldNameSlot + 1;
    const qsizetype n = length / kFieldNameSlot;
    // Twice the entries' room, as the engine's callers have always given it.
    QByteArray out(2 * (kFieldNameSlot + 1) * n + 1, ' ');
    if (zevFieldNameGetSorted(handle_, out.data(), 1) < 0) return std::nullopt;
    names.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // Entry 2, for example, starts at twice the entry size. The buffer holds more than n
        // entries, so the slice is never empty and its first byte can be read.
        const QByteArray entry = out.mid(i * kEntry, kEntry);
        names.push_back({entry.at(0), cutAtNul(entry.mid(1))});
    }
    return names;
}

// kind and index are not touched when the name cannot be sent, so the result has to be looked at
// before they are.
std::int32_t EngineApi::fieldGetObjectInfo(const QString& name, std::int32_t& kind, std::int32_t& index) {
    const auto bytes = textBytes(name, kFieldNameSlot);
    if (!bytes) return kNotSent;
    return zevFieldGetObjectInfo(handle_, bytes->constData(), &kind, &index);
}

// Decodes the result of fieldNameSlots in the same order and passes its failure on.
std::optional<QStringList> EngineApi::fieldNamesSorted() {
    const auto slotNames = fieldNameSlots();
    if (!slotNames) return std::nullopt;
    QStringList names;
    for (const QByteArray& name : *slotNames) names << fromCp932(name);
    return names;
}

// The engine gets one string in which each name is followed by a tab: A and B become "A", tab,
// "B", tab. A tab inside a name would split it in two and a NUL would end the list early, so
// either refuses the whole list.
std::int32_t EngineApi::fieldNameSetSortedBytes(const QList<QByteArray>& names) {
    QByteArray list;
    for (const QByteArray& name : names) {
        if (name.size() > kFieldNameSlot || name.contains('\t') || name.contains('\0')) return kNotSent;
        list += name;
        list += '\t';
    }
    return zevFieldNameSetSorted(handle_, list.constData());
}

// Lets the engine derive a field name from the proposal. On success its result is the number of
// bytes in the name, not just a status.
std::optional<QString> EngineApi::getNextFieldName(const QString& proposal) {
    constexpr int kNameBuffer = 40;
    const auto bytes = textBytes(proposal, kFieldNameSlot);
    if (!bytes) return std::nullopt;
    QByteArray out = outBuffer(kNameBuffer);
    const std::int32_t n = zevGetNextFieldName(handle_, bytes->constData(), out.data());
    if (n < 0) return std::nullopt;
    // Only the bytes the engine reported, never past the buffer's end nor its first NUL.
    QByteArrayView name = QByteArrayView(out).first(std::min<qsizetype>(n, kNameBuffer - 1));
    if (const qsizetype nul = name.indexOf('\0'); nul >= 0) name = name.first(nul);
    return fromCp932(name);
}

std::int32_t EngineApi::fieldInfoGetLength() { return zevFieldInfoGetLength(handle_); }

// Converts the names and leaves the check for tabs to fieldNameSetSortedBytes. One name that
// cannot be converted refuses the list before anything is sent.
std::int32_t EngineApi::fieldNameSetSorted(const QStringList& names) {
    QList<QByteArray> bytes;
    for (const QString& name : names) {
        const auto b = textBytes(name, kFieldNameSlot);
        if (!b) return kNotSent;
        bytes << *b;
    }
    return fieldNameSetSortedBytes(bytes);
}

// The length is only an estimate, so twice as much room is given and the text is ended by its NUL,
// not by the estimate.
std::optional<QString> EngineApi::fieldInfo() {
    const std::int32_t estimate = zevFieldInfoGetLength(handle_);
    constexpr std::int32_t kMaxInfoBytes = 64 * 1024 * 1024;
    // Besides catching a senseless length, the bound keeps 2 * estimate + 1 within 32 bits: 64 MiB
    // gives 134217729.
    if (estimate < 0 || estimate > kMaxInfoBytes) return std::nullopt;
    QByteArray out(2 * estimate + 1, '\0');
    if (zevFieldInfoGetString(handle_, out.data()) < 0) return std::nullopt;
    const qsizetype nul = out.indexOf('\0');
    return fromCp932(QByteArrayView(out).first(nul < 0 ? out.size() : nul));
}

std::int32_t EngineApi::allocFieldMemory() { return zevAllocFieldMemory(handle_); }
std::int32_t EngineApi::initFieldObjInfo() { return zevInitFieldObjInfo(handle_); }
std::int32_t EngineApi::clearUndoBuffer() { return zevClearUndoBuffer(handle_); }
std::int32_t EngineApi::objectsUnselect() { return zevObjectsUnselect(handle_); }
std::int32_t EngineApi::drawHruler(std::int32_t systemColor) { return zevDrawHruler(handle_, systemColor); }
std::int32_t EngineApi::drawVruler(std::int32_t systemColor) { return zevDrawVruler(handle_, systemColor); }

// The name is refused when it exceeds 255 bytes in CP932; the numbers go to the engine as they
// are.
std::int32_t EngineApi::getPrinterDC(const QString& printerName, std::int32_t orientation, std::int32_t paperSize,
                                     std::int32_t paperWidth, std::int32_t paperLength) {
    constexpr int kDeviceNameBytes = 255;
    const auto name = textBytes(printerName, kDeviceNameBytes);
    return name ? zevGetPrinterDC(handle_, name->constData(), orientation, paperSize, paperWidth, paperLength) : kNotSent;
}

// choice and settings are overwritten whatever the dialog returns, so a caller must look at the
// returned device context before using them. choice is decoded; settings stay bytes, cut at the
// NUL and trimmed.
std::int32_t EngineApi::printDialog(std::int32_t ownerWindow, std::int32_t currentDc, QString& choice,
                                   QByteArray& settings) {
    QByteArray choiceBuffer = outBuffer(kPrintChoiceBuffer), settingsBuffer = outBuffer(kPrintSettingsBuffer);
    const std::int32_t dc = zevPrintDialog(handle_, ownerWindow, currentDc, choiceBuffer.data(), settingsBuffer.data());
    choice = textFromBuffer(choiceBuffer);
    const qsizetype nul = settingsBuffer.indexOf('\0');
    settings = settingsBuffer.first(nul < 0 ? settingsBuffer.size() : nul).trimmed();
    return dc;
}

std::int32_t EngineApi::startDoc(std::int32_t printerDc, const QString& docName) {
    // A document name is not worth stopping a print job for: one that cannot be converted becomes
    // empty, and one with a NUL inside is cut there. Splitting always yields at least one piece,
    // so front() has something to return.
    const QByteArray name = toCp932Lossless(docName).value_or(QByteArray()).split('\0').front();
    return zevStartDoc(printerDc, name.constData());
}

std::int32_t EngineApi::startPage() { return zevStartPage(handle_); }
std::int32_t EngineApi::endPage(std::int32_t printerDc) { return zevEndPage(handle_, printerDc); }

// Two encodings in one call: the help file is a file-system path, the topic is CP932 text. Either
// one failing keeps the help from opening.
std::int32_t EngineApi::htmlHelp(const QString& file, const QString& topic) {
    const auto f = pathBytes(file);
    const auto t = textBytes(topic, kMaxPathBytes);
    return f && t ? zevHtmlHelp(0, f->constData(), 0, t->constData()) : kNotSent;
}

std::int32_t EngineApi::putVbInfo(const VbInfo& info) { return zevPutVbInfo(handle_, info); }
std::int32_t EngineApi::putVbInfo2(std::int32_t dataDisplay) { return zevPutVbInfo2(handle_, dataDisplay); }

// The four shapes below carry no string, so their blocks go straight through. For boxes, circles
// and arcs the block is not const: the engine is handed the caller's own and may write to it.
std::int32_t EngineApi::linePut(const LineInfo& info, const ExtAttrBlock& ext) { return zevLinePutInfo(handle_, &info, &ext); }
std::int32_t EngineApi::boxPut(BoxInfo& info, const ExtAttrBlock& ext) { return zevBoxPutInfo(handle_, &info, &ext); }
std::int32_t EngineApi::circlePut(CircleInfo& info, const ExtAttrBlock& ext) { return zevCirclePutInfo(handle_, &info, &ext); }
std::int32_t EngineApi::arcPut(ArcInfo& info, const ExtAttrBlock& ext) { return zevArcPutInfo(handle_, &info, &ext); }

std::int32_t EngineApi::pushPolygonPoint(std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t kind,
                                         std::int32_t closed) {
    return zevPushPolygonPoint(handle_, x, y, k, kind, closed);
}

std::int32_t EngineApi::polygonPut(const PolygonInfo& info, const ExtAttrBlock& ext) {
    return zevPolygonPutInfo(handle_, &info, &ext);
}

// An empty text is refused, as no object is made for it. The length in the block is set here in
// bytes, whatever the caller had put there: "あA" counts 3.
std::int32_t EngineApi::textPut(TextInfo& info, const ExtAttrBlock& ext, const QString& text) {
    const auto bytes = textBytes(text, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    info.textLength = static_cast<std::int32_t>(bytes->size());
    return zevTextPutInfo(handle_, &info, &ext, bytes->constData());
}

// The same contract as textPut, with the tab-separated field description in place of the text.
std::int32_t EngineApi::dataPut(DataInfo& info, const ExtAttrBlock& ext, const QString& infoString) {
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    info.textLength = static_cast<std::int32_t>(bytes->size());
    return zevDataPutInfo(handle_, &info, &ext, bytes->constData());
}

// As in textPut, the caller's values receive the byte length before the call. They keep it even if
// the engine then reports an error.
std::int32_t EngineApi::gridPut(GridValues& values, const QString& infoString) {
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    values.textLength = static_cast<std::int32_t>(bytes->size());
    return zevGridPutInfo(handle_, values, bytes->constData());
}

// There is no block here, so the byte length goes back through dataLength, which stays unchanged
// when the string is refused.
std::int32_t EngineApi::bigPut(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t& dataLength,
                               std::int32_t fieldNumber, const QString& infoString) {
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    dataLength = static_cast<std::int32_t>(bytes->size());
    return zevBigPutInfo(handle_, box.x, box.y, box.width, box.height, fixed, type, dataLength, fieldNumber,
                         bytes->constData());
}

std::int32_t EngineApi::nextFieldNo() { return zevGetNextFieldNo(handle_); }

// Draws a barcode and reports its width. The text the engine writes back is needed only as room
// for its work and is dropped on return.
std::int32_t EngineApi::drawBarcode(std::int32_t x, std::int32_t y, std::int32_t height, const QString& options,
                                    std::int32_t gap, std::int32_t kind, std::int32_t checkDigit,
                                    std::int32_t rotation, const QString& data, std::int32_t& width,
                                    std::int32_t mode) {
    constexpr int kMaxBarcodeBytes = 4096;
    // The drawer writes up to 199 bytes of readable text and its terminator.
    constexpr int kBarcodeTextBuffer = 200;
    // Unlike the object strings, empty options or data are not refused here; only a failed
    // conversion or more than 4096 bytes is.
    const auto o = textBytes(options, kMaxBarcodeBytes);
    const auto d = textBytes(data, kMaxBarcodeBytes);
    if (!o || !d) return kNotSent;
    // The drawer writes the data as it encodes them, with check, start and stop characters: room
    // for four bytes a data byte beside the text's own limit.
    QByteArray text(std::max<qsizetype>(kBarcodeTextBuffer, 4 * d->size() + 256), ' ');
    // Set only once both strings have passed, so a refused call leaves the caller's width as it
    // was.
    width = 0;
    return zevDrawBarcode(handle_, x, y, height, o->constData(), gap, kind, checkDigit, rotation, d->constData(),
                          text.data(), &width, mode);
}

std::int32_t EngineApi::checkImageFile(const QString& path, std::int32_t& width, std::int32_t& height) {
    // Zeroed before the path is checked, so both sizes are 0 after a refusal too.
    width = height = 0;
    const auto p = textBytes(path, kMaxPathBytes);
    return p ? zevCheckImageFile(p->constData(), &width, &height) : kNotSent;
}

// The change calls send a block without a string. When the string changes as well, the variants
// ending in 2 have to be used, which also bring the length in the block up to date.
std::int32_t EngineApi::lineChange(const LineInfo& info, const ExtAttrBlock& ext) { return zevLineChangeInfo(handle_, &info, &ext); }
std::int32_t EngineApi::boxChange(BoxInfo& info, const ExtAttrBlock& ext) { return zevBoxChangeInfo(handle_, &info, &ext); }
std::int32_t EngineApi::circleChange(CircleInfo& info, const ExtAttrBlock& ext) { return zevCircleChangeInfo(handle_, &info, &ext); }
std::int32_t EngineApi::arcChange(ArcInfo& info, const ExtAttrBlock& ext) { return zevArcChangeInfo(handle_, &info, &ext); }
// The number of points is passed beside the block, as the caller keeps it apart from the polygon's
// attributes.
std::int32_t EngineApi::polygonChange(std::int32_t pointCount, const PolygonInfo& info, const ExtAttrBlock& ext) {
    return zevPolygonChangeInfo(handle_, pointCount, &info, &ext);
}
std::int32_t EngineApi::textChange(const TextInfo& info, const ExtAttrBlock& ext) { return zevTextChangeInfo(handle_, &info, &ext); }
std::int32_t EngineApi::dataChange(const DataInfo& info, const ExtAttrBlock& ext) { return zevDataChangeInfo(handle_, &info, &ext); }

// The get calls fill the caller's blocks directly. Unlike getFormInfo they keep no local copy, so
// whatever the engine wrote before failing stays in them, and the result must be checked before
// the values are used.
std::int32_t EngineApi::lineGet(LineInfo& info, ExtAttrBlock& ext) { return zevLineGetInfo(handle_, &info, &ext); }
std::int32_t EngineApi::boxGet(BoxInfo& info, ExtAttrBlock& ext) { return zevBoxGetInfo(handle_, &info, &ext); }
std::int32_t EngineApi::circleGet(CircleInfo& info, ExtAttrBlock& ext) { return zevCircleGetInfo(handle_, &info, &ext); }
std::int32_t EngineApi::arcGet(ArcInfo& info, ExtAttrBlock& ext) { return zevArcGetInfo(handle_, &info, &ext); }
// The box comes back through four separate pointers; its order is x, y, width, height, as in the
// other calls that fill a TwipsBox.
std::int32_t EngineApi::polygonGet(TwipsBox& box, std::int32_t& pointCount, PolygonInfo& info, ExtAttrBlock& ext) {
    return zevPolygonGetInfo(handle_, &box.x, &box.y, &box.width, &box.height, &pointCount, &info, &ext);
}
std::int32_t EngineApi::textGet(TextInfo& info, ExtAttrBlock& ext) { return zevTextGetInfo(handle_, &info, &ext); }
std::int32_t EngineApi::dataGet(DataInfo& info, ExtAttrBlock& ext) { return zevDataGetInfo(handle_, &info, &ext); }
std::int32_t EngineApi::polygonGetBoxSize(TwipsBox& box) {
    return zevPolygonGetBoxSize(handle_, &box.x, &box.y, &box.width, &box.height);
}
std::int32_t EngineApi::groupGet(TwipsBox& box) {
    return zevGroupGetInfo(handle_, &box.x, &box.y, &box.width, &box.height);
}
std::int32_t EngineApi::gridGet(GridValues& values) { return zevGridGetInfo(handle_, values); }
std::int32_t EngineApi::bigGet(TwipsBox& box, std::int32_t& fixed, std::int32_t& type, std::int32_t& dataLength,
                               std::int32_t& fieldNumber) {
    return zevBigGetInfo(handle_, &box.x, &box.y, &box.width, &box.height, &fixed, &type, &dataLength, &fieldNumber);
}

namespace {

// The callers work out the buffer size before objectString rejects a negative length. Turning it
// into 0 here avoids the huge value that a negative number would become as size_t.
std::size_t nonNegative(std::int32_t length) { return length > 0 ? static_cast<std::size_t>(length) : 0; }
// The buffer of a CP932 string of `length` bytes.
std::size_t ansiBufferSize(std::int32_t length) { return 2 * nonNegative(length) + 1; }

// An object string read into a buffer of exactly `size` bytes (a vector, so that a write past it is
// caught by the address checks, as QByteArray's hidden terminator would hide one byte): the bytes
// before the engine's terminator.
template <typename Read>
std::optional<QByteArray> objectString(std::int32_t length, std::size_t size, Read read) {
    // Checked before the allocation, since size grows with length.
    if (length < 0 || length > EngineApi::kMaxObjectTextBytes) return std::nullopt;
    std::vector<char> buffer(size, '\0');
    if (read(buffer.data()) < 0) return std::nullopt;
    // Without a NUL, end is the end of the buffer and all of it is returned.
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return QByteArray(buffer.data(), static_cast<qsizetype>(end - buffer.begin()));
}

}  // namespace

std::optional<QByteArray> EngineApi::textGetString(std::int32_t length, bool utf16) {
    // A UTF-16 text comes as "{", up to 8 bytes for each of its length / 2 units, "}" and the NUL.
    const std::size_t size = utf16 ? 4 * nonNegative(length) + 3 : ansiBufferSize(length);
    return objectString(length, size, [&](char* b) { return zevTextGetString(handle_, b, length); });
}
// The engine is not told how large the buffer is, so length must be the true length of the
// selected object's string; the same holds for the grid and big versions below. One that is too
// small would leave the engine writing past the room made for it.
std::optional<QByteArray> EngineApi::dataGetString(std::int32_t length) {
    return objectString(length, ansiBufferSize(length), [&](char* b) { return zevDataGetString(handle_, b); });
}
std::optional<QByteArray> EngineApi::gridGetString(std::int32_t length) {
    return objectString(length, ansiBufferSize(length), [&](char* b) { return zevGridGetString(handle_, b); });
}
std::optional<QByteArray> EngineApi::bigGetString(std::int32_t length) {
    return objectString(length, ansiBufferSize(length), [&](char* b) { return zevBigGetString(handle_, b); });
}

std::int32_t EngineApi::cursorCheckSelectObject(std::int32_t x, std::int32_t y, std::int32_t& several,
                                                std::int32_t& cellBefore, std::int32_t& cellAfter) {
    return zevCursorCheckSelectObject(handle_, x, y, &several, &cellBefore, &cellAfter);
}
std::int32_t EngineApi::areaGetSize(TwipsBox& box) {
    return zevAreaGetSize(handle_, &box.x, &box.y, &box.width, &box.height);
}

std::int32_t EngineApi::cursorGetObjectInfo(std::int32_t x, std::int32_t y, std::int32_t& kind, std::int32_t& index) {
    return zevCursorGetObjectInfo(handle_, x, y, &kind, &index);
}

std::int32_t EngineApi::polygonCut(std::int32_t x, std::int32_t y) { return zevPolygonCut(handle_, x, y); }
std::int32_t EngineApi::polygonChangeMidPtr(std::int32_t x, std::int32_t y) {
    return zevPolygonChangeMidPtr(handle_, x, y);
}
std::int32_t EngineApi::polygonChangeStartPtr(std::int32_t dx, std::int32_t dy) {
    return zevPolygonChangeStartPtr(handle_, dx, dy);
}
std::int32_t EngineApi::polygonGridAttach() { return zevPolygonGridAttach(handle_); }
std::int32_t EngineApi::polygonChangeInfo2(const PolygonInfo& info, const ExtAttrBlock& ext) {
    return zevPolygonChangeInfo2(handle_, &info, &ext);
}
// Works from its arguments alone, without the handle, and gives the point back through px and py.
std::int32_t EngineApi::arcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, std::int32_t& px, std::int32_t& py) {
    return zevArcGridAttach(snap, x, y, width, height, &px, &py);
}

// kind is an output beside the result, so both have to be read to know what was selected.
std::int32_t EngineApi::objectsSelect(std::int32_t& kind, const TwipsBox& box) {
    return zevObjectsSelect(handle_, &kind, box.x, box.y, box.width, box.height);
}
std::int32_t EngineApi::objectsSelectAll(std::int32_t& kind) { return zevObjectsSelectAll(handle_, &kind); }
std::int32_t EngineApi::objectsCopy() { return zevObjectsCopy(handle_); }
// undo is handed on as given: the choice whether the paste is recorded lies with the caller, as it
// does for deleting, grouping and ungrouping.
std::int32_t EngineApi::objectsPaste(std::int32_t undo, std::int32_t placement, std::int32_t& kind) {
    return zevObjectsPaste(handle_, undo, placement, &kind);
}
std::int32_t EngineApi::objectsDelete(std::int32_t undo) { return zevObjectsDelete(handle_, undo); }
std::int32_t EngineApi::objectsForward() { return zevObjectsForward(handle_); }
std::int32_t EngineApi::objectsBackward() { return zevObjectsBackward(handle_); }
std::int32_t EngineApi::objectsGroup(std::int32_t undo) { return zevObjectsGroup(handle_, undo); }
std::int32_t EngineApi::objectsUngroup(std::int32_t undo) { return zevObjectsUngroup(handle_, undo); }
std::int32_t EngineApi::objectsResize(std::int32_t kind, std::int32_t code) {
    return zevObjectsResize(handle_, kind, code);
}
std::int32_t EngineApi::allObjectsLock() { return zevAllObjectsLock(handle_); }
std::int32_t EngineApi::selectObjectsLock() { return zevSelectObjectsLock(handle_); }
std::int32_t EngineApi::objectsUnlock() { return zevObjectsUnlock(handle_); }
std::int32_t EngineApi::sousaUndo(std::int32_t& kind) { return zevSousaUndo(handle_, &kind); }
std::int32_t EngineApi::sousaRedo(std::int32_t& kind) { return zevSousaRedo(handle_, &kind); }
// Changes one attribute, named by code, on everything selected. ChangeSelectedAttributes uses it
// for groups and areas, with value2 at 0, because such a selection has no single block to send.
std::int32_t EngineApi::objectsChangeInfo(std::int32_t code, std::int32_t value1, std::int32_t value2,
                                          std::int32_t undo) {
    return zevObjectsChangeInfo(handle_, code, value1, value2, undo);
}
std::int32_t EngineApi::objectsChangeSize(const TwipsBox& from, const TwipsBox& to, std::int32_t undo) {
    return zevObjectsChangeSize(handle_, from, to, undo);
}
std::int32_t EngineApi::gridChange(const GridValues& values) { return zevGridChangeInfo(handle_, values); }
// Sends the string along with the values, where gridChange sends the values only. An empty string
// is refused, and textLength is set from the converted bytes.
std::int32_t EngineApi::gridChange2(GridValues& values, const QString& infoString) {
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    values.textLength = static_cast<std::int32_t>(bytes->size());
    return zevGridChangeInfo2(handle_, values, bytes->constData());
}
std::int32_t EngineApi::bigChange(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t dataLength,
                                  std::int32_t fieldNumber) {
    return zevBigChangeInfo(handle_, box.x, box.y, box.width, box.height, fixed, type, dataLength, fieldNumber);
}
// For a data object whose description changes. The length written to the block replaces the one
// the caller derived, so the two cannot disagree.
std::int32_t EngineApi::dataChange2(DataInfo& info, const ExtAttrBlock& ext, const QString& infoString) {
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    info.textLength = static_cast<std::int32_t>(bytes->size());
    return zevDataChangeInfo2(handle_, &info, &ext, bytes->constData());
}
std::int32_t EngineApi::bigChange2(const TwipsBox& box, std::int32_t fixed, std::int32_t type, std::int32_t& dataLength,
                                   std::int32_t fieldNumber, const QString& infoString) {
    // Only a failed conversion stops the call. Unlike bigPut, an empty string goes through with a
    // length of 0, so an existing object can lose its string.
    const auto bytes = textBytes(infoString, kMaxObjectTextBytes);
    if (!bytes) return kNotSent;
    dataLength = static_cast<std::int32_t>(bytes->size());
    return zevBigChangeInfo2(handle_, box.x, box.y, box.width, box.height, fixed, type, dataLength, fieldNumber,
                             bytes->constData());
}

// The text counterpart of dataChange2: an empty text is refused, leaving the object with the text
// it has.
std::int32_t EngineApi::textChange2(TextInfo& info, const ExtAttrBlock& ext, const QString& text) {
    const auto bytes = textBytes(text, kMaxObjectTextBytes);
    if (!bytes || bytes->isEmpty()) return kNotSent;
    info.textLength = static_cast<std::int32_t>(bytes->size());
    return zevTextChangeInfo2(handle_, &info, &ext, bytes->constData());
}

std::int32_t EngineApi::drawAllObj() {
    // It needs a name to live until the engine call has returned; an unnamed temporary would end
    // on this very line.
    const DrawScope drawing;  // the walk's error boxes wait until it is over
    return zevDrawAllObj(handle_);
}
std::int32_t EngineApi::clearPicture() { return zevClearPicture(handle_); }
std::int32_t EngineApi::drawGrid(std::int32_t mode) { return zevDrawGrid(handle_, mode); }
std::int32_t EngineApi::objectsDrawSelectBox() { return zevObjectsDrawSelectBox(handle_); }
// The pen travels with each of these single-shape calls, so the look of the drawing does not
// depend on the object attributes held in the state.
std::int32_t EngineApi::drawRulerLine(std::int32_t x, std::int32_t y, const BandPen& pen) {
    return zevDrawRulerLine(handle_, x, y, pen);
}
std::int32_t EngineApi::drawSingleLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen) {
    return zevDrawSingleLine(handle_, x1, y1, x2, y2, pen);
}
std::int32_t EngineApi::drawSingleBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen) {
    return zevDrawSingleBox(handle_, x1, y1, x2, y2, pen);
}
std::int32_t EngineApi::drawSingleCircle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const BandPen& pen) {
    return zevDrawSingleCircle(handle_, x1, y1, x2, y2, pen);
}
std::int32_t EngineApi::drawSingleArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                      std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY,
                                      const BandPen& pen) {
    return zevDrawSingleArc(handle_, x1, y1, x2, y2, startX, startY, endX, endY, pen);
}
std::int32_t EngineApi::drawSinglePolygon(const BandPen& pen) { return zevDrawSinglePolygon(handle_, pen); }

// Takes a device context beside the handle, so the sample is drawn on the surface the caller
// names.
std::int32_t EngineApi::drawPatternSample(std::int32_t foreColor, std::int32_t backColor, std::int32_t hue,
                                          std::int32_t lightness, std::int32_t saturation, std::int32_t dc,
                                          std::int32_t fill, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height) {
    return drawPattern(handle_, foreColor, backColor, hue, lightness, saturation, dc, fill, x, y, width, height);
}

// Passes width and height but no position, unlike drawPatternSample, so the caller cannot place
// the sample within the device context.
std::int32_t EngineApi::drawGradientSample(std::int32_t dc, std::int32_t width, std::int32_t height,
                                           std::int32_t colorCount, std::int32_t color1, std::int32_t color2,
                                           std::int32_t shade, std::int32_t fill, std::int32_t variant) {
    return g_intfunDrawGrdSample(handle_, dc, width, height, colorCount, color1, color2, shade, fill, variant);
}

}  // namespace rpt::designer
