// EngineApi for tests: records every byte-level call with its arguments (texts decoded back to
// Unicode, paths as given) and answers with scripted results and texts.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "designer/core/engine_api.h"

namespace rpt::designer {

class FakeEngineApi final : public EngineApi {
public:
    struct Call {
        std::string name;
        std::vector<std::int32_t> numbers;
        std::vector<QByteArray> bytes;  // texts and paths exactly as they would reach the engine
    };

    // The next results of an export (in order), then `fallback` (0 unless set).
    void scriptResult(const std::string& name, std::int32_t result) { results_[name].push_back(result); }
    void setFallback(std::int32_t result) { fallback_ = result; }
    // Bytes an export writes into its (first) out-buffer, NUL-terminated when they fit.
    void scriptText(const std::string& name, const QByteArray& bytes) { texts_[name] = bytes; }
    // The field names zevFieldNameGetSorted hands out (30-byte slots).
    void scriptFieldNames(const QStringList& names);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> callNames() const;
    void clearCalls() { calls_.clear(); }

protected:
    std::int32_t zevInitMemAlloc() override { return record("zevInitMemAlloc", {}, {}, 1); }
    std::int32_t zevTermMemFree(std::int32_t h) override { return record("zevTermMemFree", {h}); }
    std::int32_t zevFreeAllMemory(std::int32_t h) override { return record("zevFreeAllMemory", {h}); }
    std::int32_t zevSetVersion(std::int32_t h, std::int32_t v) override { return record("zevSetVersion", {h, v}); }
    std::int32_t zevGetVersion(std::int32_t h) override { return record("zevGetVersion", {h}); }
    std::int32_t zevPutUndoBufferSize(std::int32_t h, std::int32_t mb) override { return record("zevPutUndoBufferSize", {h, mb}); }
    std::int32_t zevFormFileRead(std::int32_t h, const char* p, std::int32_t* ro) override;
    std::int32_t zevFormFileWrite(std::int32_t h, const char* p) override { return record("zevFormFileWrite", {h}, {p}); }
    std::int32_t zevCheckFormFileVersion(const char* p) override { return record("zevCheckFormFileVersion", {}, {p}); }
    std::int32_t zevReadFilePassword(const char* p) override { return record("zevReadFilePassword", {}, {p}); }
    std::int32_t zevGetPassword(const char* t) override { return record("zevGetPassword", {}, {t}); }
    std::int32_t zevFileConvVer7(const char* s, const char* d) override { return record("zevFileConvVer7", {}, {s, d}); }
    std::int32_t zevAddFontRead(std::int32_t h, std::int32_t i, char* out) override { return recordOut("zevAddFontRead", {h, i}, out, 69); }
    std::int32_t zevPageChange(std::int32_t h, std::int32_t n) override { return record("zevPageChange", {h, n}); }
    std::int32_t zevPageInsert(std::int32_t h, std::int32_t n) override { return record("zevPageInsert", {h, n}); }
    std::int32_t zevPageDelete(std::int32_t h, std::int32_t n) override { return record("zevPageDelete", {h, n}); }
    std::int32_t zevPageCopy(std::int32_t h, std::int32_t n) override { return record("zevPageCopy", {h, n}); }
    std::int32_t zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) override { return record("zevPageMove", {h, a, b}); }
    std::int32_t zevGetPageKey(std::int32_t h, std::int32_t n, char* out) override { return recordOut("zevGetPageKey", {h, n}, out, kPageKeyBuffer); }
    std::int32_t zevPutFormInfo(std::int32_t h, const FormInfo& f, const char* key, const char* text, const char* query) override {
        return record("zevPutFormInfo", {h, f.paperSize, f.paperOrient, f.paperWidth, f.paperHeight}, {key, text, query});
    }
    std::int32_t zevGetFormInfo(std::int32_t h, FormInfo&, char* text, char*) override {
        return recordOut("zevGetFormInfo", {h}, text, kPageTextBuffer);
    }
    std::int32_t zevGetFileInfo(std::int32_t h, FileInfo&, char* name, char*, char*, char*, char*) override {
        return recordOut("zevGetFileInfo", {h}, name, kFormNameBuffer);
    }
    std::int32_t zevPutGlbInfo(std::int32_t h, const GlobalInfo& g, const char* work, const char* temp, const char* name,
                               const char* creator, const char* description, const char* start, const char* end,
                               const char* images) override {
        return record("zevPutGlbInfo", {h, g.passwordDigest}, {work, temp, name, creator, description, start, end, images});
    }
    std::int32_t zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hg) override {
        return record("zevPutFramePoint", {h, x, y, w, hg});
    }
    std::int32_t zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hg) override {
        return record("zevPutClipInfo", {h, l, t, w, hg});
    }
    std::int32_t zevFieldNameGetLength(std::int32_t h) override;
    std::int32_t zevFieldNameGetSorted(std::int32_t h, char* b, std::int32_t m) override;
    std::int32_t zevFieldNameSetSorted(std::int32_t h, const char* l) override { return record("zevFieldNameSetSorted", {h}, {l}); }
    std::int32_t zevFieldInfoGetLength(std::int32_t h) override;
    std::int32_t zevFieldInfoGetString(std::int32_t h, char* b) override;
    std::int32_t zevAllocFieldMemory(std::int32_t h) override { return record("zevAllocFieldMemory", {h}); }
    std::int32_t zevInitFieldObjInfo(std::int32_t h) override { return record("zevInitFieldObjInfo", {h}); }
    std::int32_t zevClearUndoBuffer(std::int32_t h) override { return record("zevClearUndoBuffer", {h}); }
    std::int32_t zevObjectsUnselect(std::int32_t h) override { return record("zevObjectsUnselect", {h}); }
    std::int32_t zevDrawHruler(std::int32_t h, std::int32_t c) override { return record("zevDrawHruler", {h, c}); }
    std::int32_t zevDrawVruler(std::int32_t h, std::int32_t c) override { return record("zevDrawVruler", {h, c}); }
    std::int32_t zevGetPrinterDC(std::int32_t h, const char* n, std::int32_t o, std::int32_t s, std::int32_t w,
                                 std::int32_t l) override {
        return record("zevGetPrinterDC", {h, o, s, w, l}, {n});
    }
    std::int32_t zevHtmlHelp(std::int32_t w, const char* f, std::int32_t r, const char* t) override {
        return record("zevHtmlHelp", {w, r}, {f, t});
    }

private:
    std::int32_t record(const std::string& name, std::vector<std::int32_t> numbers,
                        std::initializer_list<const char*> texts = {}, std::int32_t defaultResult = 0);
    std::int32_t recordOut(const std::string& name, std::vector<std::int32_t> numbers, char* out, int size);
    std::int32_t nextResult(const std::string& name, std::int32_t defaultResult);

    std::vector<Call> calls_;
    std::map<std::string, std::deque<std::int32_t>> results_;
    std::map<std::string, QByteArray> texts_;
    std::int32_t fallback_ = 0;
};

}  // namespace rpt::designer
