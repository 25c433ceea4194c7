/*
 * Answers engine calls from what a test has scripted and logs them in calls_ so that the test can
 * check them afterwards. An entry point logs its name and arguments, fills the caller's buffers
 * from texts_, records_ or pageKeys_, and takes its return code from nextResult. Scripts are
 * looked up by function name at the moment of the call, so a test has to set them before it runs
 * the code under test. The lookups at the end read the log back in call order.
 */
#include "designer/fakes/fake_engine_api.h"

#include <algorithm>
#include <cstring>

namespace rpt::designer {

// Each call uses up one scripted result. With {5} queued and no fallback, the first call returns 5
// and the second the default. A queue that has run empty counts as no script.
std::int32_t FakeEngineApi::nextResult(const std::string& name, std::int32_t defaultResult) {
    auto it = results_.find(name);
    if (it != results_.end() && !it->second.empty()) {
        const std::int32_t r = it->second.front();
        it->second.pop_front();
        return r;
    }
    // A fallback of 0 means none is set, so only a nonzero one overrides the caller's default. A 0
    // queued for one name is still returned above, whatever the fallback.
    return fallback_ != 0 ? fallback_ : defaultResult;
}

std::int32_t FakeEngineApi::record(const std::string& name, std::vector<std::int32_t> numbers,
                                   std::initializer_list<const char*> texts, std::int32_t defaultResult) {
    Call call{name, std::move(numbers), {}};
    // A null pointer is kept as a null QByteArray and "" as an empty one, so isNull() can tell
    // them apart in the log; comparing with == cannot.
    for (const char* t : texts) call.bytes.push_back(t ? QByteArray(t) : QByteArray());
    calls_.push_back(std::move(call));
    return nextResult(name, defaultResult);
}

std::int32_t FakeEngineApi::recordBytes(const std::string& name, std::vector<std::int32_t> numbers,
                                        std::vector<QByteArray> bytes) {
    calls_.push_back({name, std::move(numbers), std::move(bytes)});
    return nextResult(name, 0);
}

// Fills a record and its effects block from one script. Without a script both buffers stay as the
// caller left them.
void FakeEngineApi::copyScripted(const std::string& name, void* info, std::size_t size, ExtAttrBlock* ext) {
    auto it = records_.find(name);
    if (it == records_.end()) return;
    const auto& [record, effects] = it->second;
    // The smaller of the two sizes limits the copy: a short script leaves the tail of the struct
    // untouched, a long one is cut off at the struct's end.
    std::memcpy(info, record.constData(), std::min(size, static_cast<std::size_t>(record.size())));
    std::memcpy(ext, effects.constData(), std::min(sizeof(ExtAttrBlock), static_cast<std::size_t>(effects.size())));
}

std::int32_t FakeEngineApi::zevPolygonGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                              std::int32_t* hgt, std::int32_t* n, PolygonInfo* i, ExtAttrBlock* e) {
    *x = *y = *w = *hgt = *n = 0;
    copyScripted("zevPolygonGetInfo", i, sizeof(PolygonInfo), e);
    return recordBytes("zevPolygonGetInfo", {h}, {});
}

// The output buffer is not logged, only the numbers; writeScripted then supplies both the text and
// the result.
std::int32_t FakeEngineApi::recordOut(const std::string& name, std::vector<std::int32_t> numbers, char* out, int size) {
    calls_.push_back({name, std::move(numbers), {}});
    return writeScripted(name, out, size);
}

// Does not log, so the caller must have done that already.
std::int32_t FakeEngineApi::writeScripted(const std::string& name, char* out, int size) {
    auto it = texts_.find(name);
    if (it != texts_.end() && out) {
        const int n = std::min<int>(static_cast<int>(it->second.size()), size);
        std::memcpy(out, it->second.constData(), static_cast<std::size_t>(n));
        // The NUL is added only when there is room: a 10-byte text in a 10-byte buffer fills it
        // without a terminator, a 9-byte text gets one.
        if (n < size) out[n] = '\0';
    }
    return nextResult(name, 0);
}

std::int32_t FakeEngineApi::zevFormFileRead(std::int32_t h, const char* p, std::int32_t* ro) {
    // The flag is written even when the scripted result reports a failure.
    if (ro) *ro = readOnlyFlag;
    return record("zevFormFileRead", {h}, {p});
}

// Packs the names into fixed slots without separators, so three names give 90 bytes. The length,
// sorted and string calls all read this one script.
void FakeEngineApi::scriptFieldNames(const QStringList& names) {
    QByteArray packed;
    for (const QString& name : names) {
        // A name that textBytes cannot deliver becomes a slot of zeros, which keeps the slot count
        // equal to the name count.
        QByteArray slot = textBytes(name, kFieldNameSlot).value_or(QByteArray());
        slot.resize(kFieldNameSlot, '\0');
        packed += slot;
    }
    texts_["zevFieldNameGetSorted"] = packed;
}

// Entries here are one byte longer than a plain slot because of the leading '1'. The listing is
// used only in mode 1 of zevFieldNameGetSorted, and only if scriptFieldNames has been called as
// well.
void FakeEngineApi::scriptKindedFieldNames(const QList<QByteArray>& names) {
    QByteArray packed;
    for (const QByteArray& name : names) {
        QByteArray entry = '1' + name;
        entry.resize(kFieldNameSlot + 1, '\0');
        packed += entry;
    }
    texts_[kKindedNamesScript] = packed;
}

std::int32_t FakeEngineApi::zevGetPageKey(std::int32_t h, std::int32_t n, char* out) {
    // Pages count from 1. A page outside the scripted keys, or a null buffer, takes the general
    // text path, which logs the call too.
    if (n < 1 || n > pageKeys_.size() || !out) return recordOut("zevGetPageKey", {h, n}, out, kPageKeyBuffer);
    calls_.push_back({"zevGetPageKey", {h, n}, {}});
    QByteArray key = pageKeys_[n - 1].left(kPageKeyBuffer - 1);
    // Short keys are padded with zeros and long ones cut. The last byte of the caller's buffer is
    // not written, so the caller has to terminate the key itself.
    key.resize(kPageKeyBuffer - 1, '\0');  // exactly 32 bytes, as the engine writes them
    std::memcpy(out, key.constData(), static_cast<std::size_t>(key.size()));
    return nextResult("zevGetPageKey", 0);
}

std::int32_t FakeEngineApi::zevGetNextFieldName(std::int32_t h, const char* proposal, char* buffer) {
    const QByteArray asked(proposal ? proposal : "");
    calls_.push_back({"zevGetNextFieldName", {h}, {asked}});
    auto it = texts_.find("zevGetNextFieldName");
    // Without a script the proposal is echoed, as if the name were still free.
    const QByteArray name = it != texts_.end() ? it->second : asked;
    constexpr qsizetype kBuffer = 40;
    const QByteArray written = name.left(kBuffer - 1);
    // The extra byte is the terminating NUL, so at most 40 bytes are written.
    if (buffer) std::memcpy(buffer, written.constData(), static_cast<std::size_t>(written.size()) + 1);
    // The default result is the length before cutting: a 45-byte name writes 39 bytes and a NUL
    // but returns 45.
    return nextResult("zevGetNextFieldName", static_cast<std::int32_t>(name.size()));
}

std::int32_t FakeEngineApi::zevFieldNameGetLength(std::int32_t h) {
    calls_.push_back({"zevFieldNameGetLength", {h}, {}});
    auto it = texts_.find("zevFieldNameGetSorted");
    // Reports the size of the plain 30-byte slots, even when a kinded listing is scripted.
    return nextResult("zevFieldNameGetLength", it == texts_.end() ? 0 : static_cast<std::int32_t>(it->second.size()));
}

std::int32_t FakeEngineApi::zevFieldNameGetSorted(std::int32_t h, char* b, std::int32_t m) {
    calls_.push_back({"zevFieldNameGetSorted", {h, m}, {}});
    auto it = texts_.find("zevFieldNameGetSorted");
    if (m == 1 && it != texts_.end() && b) {
        // Mode 1: the scripted kinded listing, else each 30-byte slot as a data field's entry.
        QByteArray kinded;
        if (const auto own = texts_.find(kKindedNamesScript); own != texts_.end()) {
            kinded = own->second;
        } else {
            // The bound skips an incomplete slot at the end. Two slots, 60 bytes, become 62 with
            // their kind bytes.
            for (qsizetype at = 0; at + kFieldNameSlot <= it->second.size(); at += kFieldNameSlot)
                kinded += '1' + it->second.mid(at, kFieldNameSlot);
        }
        std::memcpy(b, kinded.constData(), static_cast<std::size_t>(kinded.size()));
    } else if (it != texts_.end() && b) {
        std::memcpy(b, it->second.constData(), static_cast<std::size_t>(it->second.size()));
    }
    return nextResult("zevFieldNameGetSorted", 0);
}

std::int32_t FakeEngineApi::zevFieldNameGetString(std::int32_t h, char* b) {
    calls_.push_back({"zevFieldNameGetString", {h}, {}});
    auto it = texts_.find("zevFieldNameGetSorted");
    if (it != texts_.end() && b) std::memcpy(b, it->second.constData(), static_cast<std::size_t>(it->second.size()));
    return nextResult("zevFieldNameGetString", 0);
}

std::int32_t FakeEngineApi::zevFieldInfoGetLength(std::int32_t h) {
    calls_.push_back({"zevFieldInfoGetLength", {h}, {}});
    auto it = texts_.find("zevFieldInfoGetString");
    // A nonzero length is reported even without a script, although zevFieldInfoGetString then
    // leaves the buffer as it was.
    return nextResult("zevFieldInfoGetLength", it == texts_.end() ? 60 : static_cast<std::int32_t>(it->second.size()));
}

std::int32_t FakeEngineApi::zevFieldInfoGetString(std::int32_t h, char* b) {
    calls_.push_back({"zevFieldInfoGetString", {h}, {}});
    auto it = texts_.find("zevFieldInfoGetString");
    if (it != texts_.end() && b) std::memcpy(b, it->second.constData(), static_cast<std::size_t>(it->second.size()));
    return nextResult("zevFieldInfoGetString", 0);
}

std::int32_t FakeEngineApi::zevPrintDialog(std::int32_t h, std::int32_t w, std::int32_t r, char* c, char* s) {
    // Unlike writeScripted, this keeps one byte back, so a scripted text is cut and terminated
    // whatever its length. An unscripted buffer is left alone.
    auto write = [this](const std::string& key, char* out, int size) {
        auto it = texts_.find(key);
        if (it == texts_.end() || !out) return;
        const int n = std::min<int>(static_cast<int>(it->second.size()), size - 1);
        std::memcpy(out, it->second.constData(), static_cast<std::size_t>(n));
        out[n] = '\0';
    };
    write("zevPrintDialog", c, kPrintChoiceBuffer);
    // The settings have a key of their own because one call fills two buffers; results are still
    // queued under the plain function name.
    write("zevPrintDialog.settings", s, kPrintSettingsBuffer);
    return record("zevPrintDialog", {h, w, r});
}

// Points into the log itself, so the result must not be used after the log is cleared. Null means
// that the call was never made.
const FakeEngineApi::Call* FakeEngineApi::firstCall(const std::string& name) const {
    for (const Call& c : calls_)
        if (c.name == name) return &c;
    return nullptr;
}

// Returns copies, which stay valid when the log changes later.
std::vector<FakeEngineApi::Call> FakeEngineApi::callsNamed(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> FakeEngineApi::callNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls_) names.push_back(c.name);
    return names;
}

}  // namespace rpt::designer
