// EngineApi for tests: records every byte-level call with its arguments (texts decoded back to
// Unicode, paths as given) and answers with scripted results and texts.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

// Stands in for the engine behind EngineApi: a test fills the scripts and public output fields,
// drives the code under test, then reads the recorded calls. Plain commands pass their numbers and
// texts to the private helpers, the put and change calls also copy whole structs as raw bytes, and
// the getters fill the caller's buffers from scripts or public fields. There is no document behind
// it, so what a put call stores is not what the matching getter returns; both sides are set up by
// the test. Arguments that are read and then overwritten are recorded with the value they had on
// entry.
class FakeEngineApi final : public EngineApi {
public:
    // One entry per engine call, kept in call order. Where an export takes a context it is
    // numbers[0], followed by the other numeric arguments; pointers that serve only as outputs are
    // left out, so their absence from an entry says nothing about what was written to them.
    struct Call {
        std::string name;
        std::vector<std::int32_t> numbers;
        std::vector<QByteArray> bytes;  // texts and paths exactly as they would reach the engine
    };

    // The next results of an export (in order), then `fallback` (0 unless set).
    void scriptResult(const std::string& name, std::int32_t result) { results_[name].push_back(result); }
    // One value serves all exports, whereas scriptResult queues results under a single export's
    // name.
    void setFallback(std::int32_t result) { fallback_ = result; }
    // Drops the scripted results not used yet.
    void clearScriptedResults() { results_.clear(); }
    // Bytes an export writes into its (first) out-buffer, NUL-terminated when they fit.
    void scriptText(const std::string& name, const QByteArray& bytes) { texts_[name] = bytes; }
    // The record and effects bytes a getter writes (the polygon getter also its box and count).
    void scriptRecord(const std::string& name, const QByteArray& record, const QByteArray& ext) {
        // Assigning replaces the pair scripted earlier for this name, unlike scriptResult, which
        // appends to a queue. To have two reads of the same getter differ, script again between
        // them.
        records_[name] = {record, ext};
    }
    // The raw bytes of a record, as a Call holds them.
    template <typename T>
    static QByteArray raw(const T& record) {
        // Copies sizeof(T) bytes, so the array outlives the record. Padding bytes are copied too:
        // two records with equal fields compare equal here only if their padding matches, and a
        // pointer member would be compared by address. Use it for plain structs only.
        return QByteArray(reinterpret_cast<const char*>(&record), static_cast<qsizetype>(sizeof(T)));
    }
    // The keys zevGetPageKey hands out by page number (1-based), NUL-padded to 32 bytes; a page
    // beyond the list gets the text scripted for zevGetPageKey, if any.
    void scriptPageKeys(const QList<QByteArray>& keys) { pageKeys_ = keys; }
    // The field names zevFieldNameGetSorted hands out (30-byte slots).
    void scriptFieldNames(const QStringList& names);
    // The 31-byte entries (kind digit and 30-byte name) zevFieldNameGetSorted hands out in mode 1;
    // unless scripted, each 30-byte slot of mode 0 behind the digit '1'.
    void scriptKindedFieldNames(const QList<QByteArray>& names);
    // Differs from the export's own name, so a script stored under this key leaves one stored
    // under zevFieldNameGetSorted in place.
    static constexpr const char* kKindedNamesScript = "zevFieldNameGetSorted.kinded";

    // The count and total length zevGetEnumFonts reports; zevGetFontName writes the text scripted for
    // it, cut to the buffer that total asks for.
    std::int32_t enumFontCount = 0, enumFontTotalLength = 0;

    // The read-only flag zevFormFileRead hands out, and the page count of zevGetFileInfo.
    std::int32_t readOnlyFlag = 0;
    // The one FileInfo member that zevGetFileInfo fills.
    std::int32_t filePageCount = 0;
    // When set, the version zevGetVersion answers (unless scripted), kept by zevSetVersion.
    std::optional<std::int32_t> documentVersion;

    // What zevCursorCheckSelectObject writes beside its (scripted) hit code, and the selection box
    // zevAreaGetSize writes.
    std::int32_t hitSeveral = 0, hitCellBefore = 0, hitCellAfter = 0;
    // Written on every zevAreaGetSize call whatever its result, unlike polygonBox, which needs a
    // result of 0.
    TwipsBox areaBox;
    // How far zevArcGridAttach moves the point it is given.
    std::array<std::int32_t, 2> arcAttachMove{};
    // The box zevPolygonGetBoxSize writes (its result stays scripted, -1 unless set).
    TwipsBox polygonBox;
    // What zevCursorGetObjectInfo writes into its index (its result stays scripted, -1 unless set:
    // nothing hit).
    std::int32_t hitIndex = 0;
    // The engine type the selecting, pasting, undoing and redoing exports write to their kind.
    std::int32_t selectionKind = 0;
    // What zevGetNextFieldNo answers unless a result is scripted.
    std::int32_t nextFieldNumber = 0;
    // The width in twips zevDrawBarcode writes.
    std::int32_t barcodeWidth = 0;
    // The pixel size zevCheckImageFile writes (its result stays scripted, 0 unless set).
    std::int32_t imageWidth = 0, imageHeight = 0;

    // Another fake, as a second context's binding; it records its own calls.
    std::unique_ptr<EngineApi> sibling() const override { return std::make_unique<FakeEngineApi>(); }

    // Refers to the live list: later engine calls grow it and clearCalls empties it. Copy an entry
    // that has to survive further calls, since growth can move the elements.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> callNames() const;
    // The first recorded call of an export, or null.
    const Call* firstCall(const std::string& name) const;
    // Every recorded call of an export, in order.
    std::vector<Call> callsNamed(const std::string& name) const;
    // Forgets the history only; scripts and output fields stay. Calling it after the setup lets a
    // test check the calls of a single step.
    void clearCalls() { calls_.clear(); }

protected:
    // Passes 1 as the default result instead of the usual 0, as zevStartDoc, zevStartPage and
    // zevEndPage also do.
    std::int32_t zevInitMemAlloc() override { return record("zevInitMemAlloc", {}, {}, 1); }
    std::int32_t zevTermMemFree(std::int32_t h) override { return record("zevTermMemFree", {h}); }
    std::int32_t zevFreeAllMemory(std::int32_t h) override { return record("zevFreeAllMemory", {h}); }
    // The new version is kept only if documentVersion already holds one. With 700 in it, setting
    // 800 makes zevGetVersion offer 800; with it empty, the call is recorded and zevGetVersion
    // still offers 0.
    std::int32_t zevSetVersion(std::int32_t h, std::int32_t v) override {
        if (documentVersion) documentVersion = v;
        return record("zevSetVersion", {h, v});
    }
    // The version travels as the default result, not through an output pointer, so a result
    // scripted for this export can hide it.
    std::int32_t zevGetVersion(std::int32_t h) override {
        return record("zevGetVersion", {h}, {}, documentVersion.value_or(0));
    }
    std::int32_t zevPutUndoBufferSize(std::int32_t h, std::int32_t mb) override { return record("zevPutUndoBufferSize", {h, mb}); }
    std::int32_t zevFormFileRead(std::int32_t h, const char* p, std::int32_t* ro) override;
    std::int32_t zevFormFileWrite(std::int32_t h, const char* p) override { return record("zevFormFileWrite", {h}, {p}); }
    std::int32_t zevCheckFormFileVersion(const char* p) override { return record("zevCheckFormFileVersion", {}, {p}); }
    std::int32_t zevReadFilePassword(const char* p) override { return record("zevReadFilePassword", {}, {p}); }
    std::int32_t zevGetPassword(const char* t) override { return record("zevGetPassword", {}, {t}); }
    std::int32_t zevFileConvVer7(const char* s, const char* d) override { return record("zevFileConvVer7", {}, {s, d}); }
    // The caller's buffer holds one 68-byte slot per face asked for, and a terminator.
    std::int32_t zevAddFontRead(std::int32_t h, std::int32_t i, char* out) override {
        // A count of 3 gives 68 * 3 + 1 = 205 bytes. The max keeps a count of zero or less at one
        // slot, 69 bytes, so the size passed on never drops to 1 or turns negative.
        return recordOut("zevAddFontRead", {h, i}, out, 68 * std::max(i, 1) + 1);
    }
    std::int32_t zevCopyFontInfo(std::int32_t s, std::int32_t d) override { return record("zevCopyFontInfo", {s, d}); }
    std::int32_t zevGetFontInfo(std::int32_t h, const char* n, char* out) override {
        // Pushed by hand because recordOut accepts numbers but no input text. A null name is
        // recorded as an empty one, so the two cannot be told apart afterwards.
        calls_.push_back({"zevGetFontInfo", {h}, {QByteArray(n ? n : "")}});
        return writeScripted("zevGetFontInfo", out, kFontInfoBuffer);
    }
    std::int32_t zevCheckFontInfo(std::int32_t h, const char* i, char* out) override {
        // The input is copied into the entry before `out` is written, so the entry keeps the
        // original bytes even if the caller passes one buffer for both.
        calls_.push_back({"zevCheckFontInfo", {h}, {QByteArray(i ? i : "")}});
        return writeScripted("zevCheckFontInfo", out, kFontInfoBuffer);
    }
    // Either pointer may be null. Both outputs are written without regard to the result, so a
    // scripted failure still leaves the counts in the caller's variables.
    std::int32_t zevGetEnumFonts(std::int32_t h, std::int32_t* count, std::int32_t* total) override {
        if (count) *count = enumFontCount;
        if (total) *total = enumFontTotalLength;
        return record("zevGetEnumFonts", {h});
    }
    // Both texts land in bytes in argument order: p first, then f.
    std::int32_t zevMakeFontInfoW(std::int32_t h, const char* p, const char* f) override {
        return record("zevMakeFontInfoW", {h}, {p, f});
    }
    std::int32_t zevMakeGaijiFile(std::int32_t dc, const char* p) override { return record("zevMakeGaijiFile", {dc}, {p}); }
    std::int32_t zevGetGaijiNum(const char* p) override { return record("zevGetGaijiNum", {}, {p}); }
    // Lists no code: tests that need codes use the engine.
    std::int32_t zevGetGaijiList(const char* p, std::uint16_t*) override { return record("zevGetGaijiList", {}, {p}); }
    // The numbers are dc, w, h, code: code follows p in the argument list but is recorded with the
    // numbers, which leaves p alone in bytes.
    std::int32_t zevDrawGaiji(std::int32_t dc, std::int32_t w, std::int32_t h, const char* p, std::int32_t code) override {
        return record("zevDrawGaiji", {dc, w, h, code}, {p});
    }
    std::int32_t zevGetFontName(std::int32_t h, char* out) override {
        // The size follows from the total reported by zevGetEnumFonts: a total of 40 gives 2 * 40
        // + 1 = 81 bytes. With the total left at 0 there is room for a single byte, so set
        // enumFontTotalLength before scripting a font list.
        return recordOut("zevGetFontName", {h}, out, 2 * enumFontTotalLength + 1);
    }
    std::int32_t zevPageChange(std::int32_t h, std::int32_t n) override { return record("zevPageChange", {h, n}); }
    std::int32_t zevPageInsert(std::int32_t h, std::int32_t n) override { return record("zevPageInsert", {h, n}); }
    std::int32_t zevPageDelete(std::int32_t h, std::int32_t n) override { return record("zevPageDelete", {h, n}); }
    std::int32_t zevPageCopy(std::int32_t h, std::int32_t n) override { return record("zevPageCopy", {h, n}); }
    std::int32_t zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) override { return record("zevPageMove", {h, a, b}); }
    std::int32_t zevGetPageKey(std::int32_t h, std::int32_t n, char* out) override;
    std::int32_t zevPutFormInfo(std::int32_t h, const FormInfo& f, const char* key, const char* text, const char* query) override {
        // The list order is what tests index into: h is numbers[0], paperSize 1, drawWidth 5,
        // gridPitchX 9, labelLayout 13 and labelRowGap 19. Append new members at the end, or every
        // later index shifts.
        return record("zevPutFormInfo",
                      {h, f.paperSize, f.paperOrient, f.paperWidth, f.paperHeight, f.drawWidth, f.drawHeight,
                       f.drawMarginX, f.drawMarginY, f.gridPitchX, f.gridPitchY, f.gridWidthIndex, f.gridHeightIndex,
                       f.labelLayout, f.labelColumns, f.labelRows, f.labelWidth, f.labelHeight, f.labelColumnGap,
                       f.labelRowGap},
                      {key, text, query});
    }
    // Only the text buffer is filled. The FormInfo and the last buffer keep what the caller put
    // there, so code that reads them afterwards works on its own initial values.
    std::int32_t zevGetFormInfo(std::int32_t h, FormInfo&, char* text, char*) override {
        return recordOut("zevGetFormInfo", {h}, text, kPageTextBuffer);
    }
    // Sets the page count and the name; the other FileInfo members and the four remaining buffers
    // are left alone. A caller must initialize them before the call if it reads them afterwards.
    std::int32_t zevGetFileInfo(std::int32_t h, FileInfo& f, char* name, char*, char*, char*, char*) override {
        f.pageCount = filePageCount;
        return recordOut("zevGetFileInfo", {h}, name, kFormNameBuffer);
    }
    std::int32_t zevPutGlbInfo(std::int32_t h, const GlobalInfo& g, const char* work, const char* temp, const char* name,
                               const char* creator, const char* description, const char* start, const char* end,
                               const char* images) override {
        // The bytes follow the argument order: work is bytes[0], name bytes[2], description
        // bytes[4] and images bytes[7]. The numbers run from h at 0 to passwordDigest at 7.
        return record("zevPutGlbInfo",
                      {h, g.printing, g.hRulerDc, g.vRulerDc, g.rulerThickness, g.gridAttachMode, g.lineWidthDpi,
                       g.passwordDigest},
                      {work, temp, name, creator, description, start, end, images});
    }
    std::int32_t zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hg) override {
        return record("zevPutFramePoint", {h, x, y, w, hg});
    }
    std::int32_t zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hg) override {
        return record("zevPutClipInfo", {h, l, t, w, hg});
    }
    std::int32_t zevFieldNameGetLength(std::int32_t h) override;
    std::int32_t zevFieldNameGetSorted(std::int32_t h, char* b, std::int32_t m) override;
    // The list is passed as a bare pointer without a length, so it is treated like any other text
    // and not as a set of fixed-size slots.
    std::int32_t zevFieldNameSetSorted(std::int32_t h, const char* l) override { return record("zevFieldNameSetSorted", {h}, {l}); }
    // Answers with the scripted name, else with the proposal itself (a name the page does not have).
    std::int32_t zevGetNextFieldName(std::int32_t h, const char* proposal, char* buffer) override;
    std::int32_t zevFieldInfoGetLength(std::int32_t h) override;
    std::int32_t zevFieldInfoGetString(std::int32_t h, char* b) override;
    // Writes the names scripted for zevFieldNameGetSorted, in the same slots.
    std::int32_t zevFieldNameGetString(std::int32_t h, char* b) override;
    // Finds nothing (-1) unless a result is scripted.
    std::int32_t zevFieldGetObjectInfo(std::int32_t h, const char* name, std::int32_t*, std::int32_t*) override {
        return record("zevFieldGetObjectInfo", {h}, {name}, -1);
    }
    std::int32_t zevAllocFieldMemory(std::int32_t h) override { return record("zevAllocFieldMemory", {h}); }
    std::int32_t zevInitFieldObjInfo(std::int32_t h) override { return record("zevInitFieldObjInfo", {h}); }
    std::int32_t zevClearUndoBuffer(std::int32_t h) override { return record("zevClearUndoBuffer", {h}); }
    std::int32_t zevObjectsUnselect(std::int32_t h) override { return record("zevObjectsUnselect", {h}); }
    std::int32_t zevDrawHruler(std::int32_t h, std::int32_t c) override { return record("zevDrawHruler", {h, c}); }
    std::int32_t zevDrawVruler(std::int32_t h, std::int32_t c) override { return record("zevDrawVruler", {h, c}); }
    // The name is the second argument but goes to bytes, so the numbers close up to h, o, s, w, l.
    std::int32_t zevGetPrinterDC(std::int32_t h, const char* n, std::int32_t o, std::int32_t s, std::int32_t w,
                                 std::int32_t l) override {
        return record("zevGetPrinterDC", {h, o, s, w, l}, {n});
    }
    std::int32_t zevHtmlHelp(std::int32_t w, const char* f, std::int32_t r, const char* t) override {
        return record("zevHtmlHelp", {w, r}, {f, t});
    }
    // Writes the texts scripted for "zevPrintDialog" and "zevPrintDialog.settings".
    std::int32_t zevPrintDialog(std::int32_t h, std::int32_t w, std::int32_t r, char* c, char* s) override;
    std::int32_t zevStartDoc(std::int32_t dc, const char* n) override { return record("zevStartDoc", {dc}, {n}, 1); }
    std::int32_t zevStartPage(std::int32_t h) override { return record("zevStartPage", {h}, {}, 1); }
    std::int32_t zevEndPage(std::int32_t h, std::int32_t dc) override { return record("zevEndPage", {h, dc}, {}, 1); }

    // Flattens the struct into numbers instead of raw bytes, so a test can check one setting by
    // position: dc is numbers[3], zoom 6, currentPage 7, clipLeft 12 and printMode 23. The order
    // here is therefore part of what tests rely on.
    std::int32_t zevPutVbInfo(std::int32_t h, const VbInfo& v) override {
        return record("zevPutVbInfo", {h, v.outputKind, v.window, v.dc, v.dc2, v.dpi, v.zoom, v.currentPage,
                                       v.pictureWidth, v.pictureHeight, v.windowOriginX, v.windowOriginY, v.clipLeft,
                                       v.clipTop, v.clipRight, v.clipBottom, v.colorFlag, v.gridColor,
                                       v.backgroundColor, v.textPatternSwitch, v.drawingSetting, v.fieldNameDisplay,
                                       v.keyFieldDisplay, v.printMode});
    }
    std::int32_t zevPutVbInfo2(std::int32_t h, std::int32_t d) override { return record("zevPutVbInfo2", {h, d}); }
    std::int32_t zevLinePutInfo(std::int32_t h, const LineInfo* i, const ExtAttrBlock* e) override { return put("zevLinePutInfo", h, i, e); }
    // The record pointer is not const, yet nothing is written back: put takes it as const and
    // copies the struct as it stands on entry.
    std::int32_t zevBoxPutInfo(std::int32_t h, BoxInfo* i, const ExtAttrBlock* e) override { return put("zevBoxPutInfo", h, i, e); }
    std::int32_t zevCirclePutInfo(std::int32_t h, CircleInfo* i, const ExtAttrBlock* e) override { return put("zevCirclePutInfo", h, i, e); }
    std::int32_t zevArcPutInfo(std::int32_t h, ArcInfo* i, const ExtAttrBlock* e) override { return put("zevArcPutInfo", h, i, e); }
    std::int32_t zevPushPolygonPoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t kind,
                                     std::int32_t closed) override {
        return record("zevPushPolygonPoint", {h, x, y, k, kind, closed});
    }
    std::int32_t zevPolygonPutInfo(std::int32_t h, const PolygonInfo* i, const ExtAttrBlock* e) override { return put("zevPolygonPutInfo", h, i, e); }
    // The text is cut by i->textLength, not at a NUL, so embedded NULs are kept and t must hold at
    // least that many bytes. The length counts bytes, not characters. A negative length makes
    // QByteArray measure up to the terminator instead.
    std::int32_t zevTextPutInfo(std::int32_t h, const TextInfo* i, const ExtAttrBlock* e, const char* t) override {
        return put("zevTextPutInfo", h, i, e, QByteArray(t, i->textLength));
    }
    std::int32_t zevDataPutInfo(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e, const char* t) override {
        return put("zevDataPutInfo", h, i, e, QByteArray(t, i->textLength));
    }
    // The grid values go into numbers and not into a raw record, so the text is bytes[0] here,
    // where the text and data calls have it as bytes[2].
    std::int32_t zevGridPutInfo(std::int32_t h, const GridValues& g, const char* t) override {
        return recordBytes("zevGridPutInfo", gridNumbers(h, g), {QByteArray(t, g.textLength)});
    }
    // The length is used twice: it is recorded as numbers[7] and it bounds the copy, so `data` may
    // be binary but must hold `length` bytes.
    std::int32_t zevBigPutInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                               std::int32_t fixed, std::int32_t type, std::int32_t length, std::int32_t field,
                               const char* data) override {
        return recordBytes("zevBigPutInfo", {h, x, y, w, hgt, fixed, type, length, field}, {QByteArray(data, length)});
    }
    // Answers nextFieldNumber unless a result is scripted.
    std::int32_t zevGetNextFieldNo(std::int32_t h) override { return record("zevGetNextFieldNo", {h}, {}, nextFieldNumber); }
    std::int32_t zevPolygonGridAttach(std::int32_t h) override { return record("zevPolygonGridAttach", {h}); }
    // Writes barcodeWidth as the drawn width.
    std::int32_t zevDrawBarcode(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t height, const char* o,
                                std::int32_t gap, std::int32_t kind, std::int32_t check, std::int32_t rotation,
                                const char* d, char*, std::int32_t* width, std::int32_t mode) override {
        if (width) *width = barcodeWidth;
        return record("zevDrawBarcode", {h, x, y, height, gap, kind, check, rotation, mode}, {o, d});
    }
    // Both sizes are written whatever the result, and either pointer may be null. A test of a
    // failing file should therefore expect the scripted size to arrive along with the error.
    std::int32_t zevCheckImageFile(const char* p, std::int32_t* width, std::int32_t* height) override {
        if (width) *width = imageWidth;
        if (height) *height = imageHeight;
        return record("zevCheckImageFile", {}, {p});
    }
    std::int32_t zevLineChangeInfo(std::int32_t h, const LineInfo* i, const ExtAttrBlock* e) override { return put("zevLineChangeInfo", h, i, e); }
    std::int32_t zevBoxChangeInfo(std::int32_t h, BoxInfo* i, const ExtAttrBlock* e) override { return put("zevBoxChangeInfo", h, i, e); }
    std::int32_t zevCircleChangeInfo(std::int32_t h, CircleInfo* i, const ExtAttrBlock* e) override { return put("zevCircleChangeInfo", h, i, e); }
    std::int32_t zevArcChangeInfo(std::int32_t h, ArcInfo* i, const ExtAttrBlock* e) override { return put("zevArcChangeInfo", h, i, e); }
    // Does not go through put, because n has to be recorded as numbers[1] and put records h alone.
    // The bytes keep the order used there: record, then effects.
    std::int32_t zevPolygonChangeInfo(std::int32_t h, std::int32_t n, const PolygonInfo* i, const ExtAttrBlock* e) override {
        return recordBytes("zevPolygonChangeInfo", {h, n}, {raw(*i), raw(*e)});
    }
    std::int32_t zevTextChangeInfo(std::int32_t h, const TextInfo* i, const ExtAttrBlock* e) override { return put("zevTextChangeInfo", h, i, e); }
    std::int32_t zevDataChangeInfo(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e) override { return put("zevDataChangeInfo", h, i, e); }
    // This and the other getters built on get take their contents from scriptRecord; an earlier
    // put or change call has no influence on them.
    std::int32_t zevLineGetInfo(std::int32_t h, LineInfo* i, ExtAttrBlock* e) override { return get("zevLineGetInfo", h, i, e); }
    std::int32_t zevBoxGetInfo(std::int32_t h, BoxInfo* i, ExtAttrBlock* e) override { return get("zevBoxGetInfo", h, i, e); }
    std::int32_t zevCircleGetInfo(std::int32_t h, CircleInfo* i, ExtAttrBlock* e) override { return get("zevCircleGetInfo", h, i, e); }
    std::int32_t zevArcGetInfo(std::int32_t h, ArcInfo* i, ExtAttrBlock* e) override { return get("zevArcGetInfo", h, i, e); }
    std::int32_t zevPolygonGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w, std::int32_t* hgt,
                                   std::int32_t* n, PolygonInfo* i, ExtAttrBlock* e) override;
    std::int32_t zevTextGetInfo(std::int32_t h, TextInfo* i, ExtAttrBlock* e) override { return get("zevTextGetInfo", h, i, e); }
    std::int32_t zevDataGetInfo(std::int32_t h, DataInfo* i, ExtAttrBlock* e) override { return get("zevDataGetInfo", h, i, e); }
    std::int32_t zevPolygonGetBoxSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                      std::int32_t* hgt) override {
        const std::int32_t r = record("zevPolygonGetBoxSize", {h}, {}, -1);
        // Only 0 counts as success: any other result, positive ones included, leaves the four
        // outputs as the caller had them. Setting polygonBox alone is not enough, a result of 0
        // has to be scripted too.
        if (r == 0) {
            *x = polygonBox.x;
            *y = polygonBox.y;
            *w = polygonBox.width;
            *hgt = polygonBox.height;
        }
        return r;
    }
    // The three outputs are written before the result is chosen, so they arrive on a miss as well.
    // None of the pointers may be null.
    std::int32_t zevCursorCheckSelectObject(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* several,
                                            std::int32_t* before, std::int32_t* after) override {
        *several = hitSeveral;
        *before = hitCellBefore;
        *after = hitCellAfter;
        return record("zevCursorCheckSelectObject", {h, x, y}, {}, -1);
    }
    // Writes the box on failure too, so code that ignores the result still sees areaBox.
    std::int32_t zevAreaGetSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                std::int32_t* hgt) override {
        *x = areaBox.x;
        *y = areaBox.y;
        *w = areaBox.width;
        *hgt = areaBox.height;
        return record("zevAreaGetSize", {h});
    }
    std::int32_t zevPolygonCut(std::int32_t h, std::int32_t x, std::int32_t y) override {
        return record("zevPolygonCut", {h, x, y});
    }
    // Records the kind it was given; writes hitIndex and the result as the kind when something is hit.
    std::int32_t zevCursorGetObjectInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                        std::int32_t* index) override {
        // The braces copy *kind here, so the entry keeps the kind passed in although the pointer
        // is overwritten below.
        const std::int32_t r = record("zevCursorGetObjectInfo", {h, x, y, *kind}, {}, -1);
        // Zero counts as a hit. A scripted result of 3 with hitIndex 2 gives kind 3 and index 2; a
        // result of -1 leaves both as the caller set them.
        if (r >= 0) {
            *kind = r;
            *index = hitIndex;
        }
        return r;
    }
    std::int32_t zevPolygonChangeMidPtr(std::int32_t h, std::int32_t x, std::int32_t y) override {
        return record("zevPolygonChangeMidPtr", {h, x, y});
    }
    std::int32_t zevPolygonChangeStartPtr(std::int32_t h, std::int32_t dx, std::int32_t dy) override {
        return record("zevPolygonChangeStartPtr", {h, dx, dy});
    }
    std::int32_t zevPolygonChangeInfo2(std::int32_t h, const PolygonInfo* i, const ExtAttrBlock* e) override {
        return put("zevPolygonChangeInfo2", h, i, e);
    }
    // Records the point it was given; moves it by arcAttachMove when the call succeeds.
    std::int32_t zevArcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                  std::int32_t* px, std::int32_t* py) override {
        // Recorded before the move: with arcAttachMove {5, -10} the point (100, 200) is logged as
        // 100, 200 and comes back as 105, 190. numbers[0] is snap here, as this export takes no
        // context.
        const std::int32_t r = record("zevArcGridAttach", {snap, x, y, w, hgt, *px, *py});
        // The default result is 0, so the move happens unless a different result is in force; with
        // arcAttachMove left at zero the point stays put.
        if (r == 0) {
            *px += arcAttachMove[0];
            *py += arcAttachMove[1];
        }
        return r;
    }
    std::int32_t zevDrawAllObj(std::int32_t h) override { return record("zevDrawAllObj", {h}); }
    std::int32_t zevClearPicture(std::int32_t h) override { return record("zevClearPicture", {h}); }
    std::int32_t zevDrawGrid(std::int32_t h, std::int32_t m) override { return record("zevDrawGrid", {h, m}); }
    std::int32_t zevObjectsDrawSelectBox(std::int32_t h) override { return record("zevObjectsDrawSelectBox", {h}); }
    // The pen is flattened into the last six numbers: width, style, backMode, mixMode, color,
    // backColor. The drawSingle calls below use the same tail, so the pen can be read from the end
    // of the list whatever the shape.
    std::int32_t zevDrawRulerLine(std::int32_t h, std::int32_t x, std::int32_t y, const BandPen& p) override {
        return record("zevDrawRulerLine", {h, x, y, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    std::int32_t zevDrawSingleLine(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   const BandPen& p) override {
        return record("zevDrawSingleLine", {h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    std::int32_t zevDrawSingleBox(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  const BandPen& p) override {
        return record("zevDrawSingleBox", {h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    std::int32_t zevDrawSingleCircle(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                     const BandPen& p) override {
        return record("zevDrawSingleCircle", {h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    // The second pair of points sits between the box and the pen: sx to ey are numbers 5 to 8, and
    // the pen starts at 9 instead of 5 as for a line, box or circle.
    std::int32_t zevDrawSingleArc(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                                  const BandPen& p) override {
        return record("zevDrawSingleArc",
                      {h, x1, y1, x2, y2, sx, sy, ex, ey, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    std::int32_t zevDrawSinglePolygon(std::int32_t h, const BandPen& p) override {
        return record("zevDrawSinglePolygon", {h, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor});
    }
    // The kind is a pure output: it is written on every call, even a failing one, and is missing
    // from the recorded numbers.
    std::int32_t zevObjectsSelect(std::int32_t h, std::int32_t* k, std::int32_t x, std::int32_t y, std::int32_t w,
                                  std::int32_t hgt) override {
        *k = selectionKind;
        return record("zevObjectsSelect", {h, x, y, w, hgt});
    }
    std::int32_t zevObjectsSelectAll(std::int32_t h, std::int32_t* k) override {
        *k = selectionKind;
        return record("zevObjectsSelectAll", {h});
    }
    std::int32_t zevObjectsCopy(std::int32_t h) override { return record("zevObjectsCopy", {h}); }
    // The recorded numbers are h, u, p; the kind written to k does not depend on what was copied
    // before.
    std::int32_t zevObjectsPaste(std::int32_t h, std::int32_t u, std::int32_t p, std::int32_t* k) override {
        *k = selectionKind;
        return record("zevObjectsPaste", {h, u, p});
    }
    std::int32_t zevObjectsDelete(std::int32_t h, std::int32_t u) override { return record("zevObjectsDelete", {h, u}); }
    std::int32_t zevObjectsForward(std::int32_t h) override { return record("zevObjectsForward", {h}); }
    std::int32_t zevObjectsBackward(std::int32_t h) override { return record("zevObjectsBackward", {h}); }
    std::int32_t zevObjectsGroup(std::int32_t h, std::int32_t u) override { return record("zevObjectsGroup", {h, u}); }
    std::int32_t zevObjectsUngroup(std::int32_t h, std::int32_t u) override { return record("zevObjectsUngroup", {h, u}); }
    std::int32_t zevObjectsResize(std::int32_t h, std::int32_t k, std::int32_t c) override {
        return record("zevObjectsResize", {h, k, c});
    }
    std::int32_t zevAllObjectsLock(std::int32_t h) override { return record("zevAllObjectsLock", {h}); }
    std::int32_t zevSelectObjectsLock(std::int32_t h) override { return record("zevSelectObjectsLock", {h}); }
    std::int32_t zevObjectsUnlock(std::int32_t h) override { return record("zevObjectsUnlock", {h}); }
    // Undo and redo share selectionKind with the selecting and pasting calls, so a test that
    // expects different kinds from successive calls must change the field in between.
    std::int32_t zevSousaUndo(std::int32_t h, std::int32_t* k) override {
        *k = selectionKind;
        return record("zevSousaUndo", {h});
    }
    std::int32_t zevSousaRedo(std::int32_t h, std::int32_t* k) override {
        *k = selectionKind;
        return record("zevSousaRedo", {h});
    }
    std::int32_t zevObjectsChangeInfo(std::int32_t h, std::int32_t c, std::int32_t a, std::int32_t b,
                                      std::int32_t u) override {
        return record("zevObjectsChangeInfo", {h, c, a, b, u});
    }
    // The two boxes are laid out one after the other: f takes numbers 1 to 4, t takes 5 to 8, and
    // u is last at 9.
    std::int32_t zevObjectsChangeSize(std::int32_t h, const TwipsBox& f, const TwipsBox& t, std::int32_t u) override {
        return record("zevObjectsChangeSize", {h, f.x, f.y, f.width, f.height, t.x, t.y, t.width, t.height, u});
    }
    // The text itself is not recorded by this variant, although textLength still appears among the
    // numbers; zevGridChangeInfo2 adds the bytes.
    std::int32_t zevGridChangeInfo(std::int32_t h, const GridValues& g) override {
        return record("zevGridChangeInfo", gridNumbers(h, g));
    }
    std::int32_t zevGridChangeInfo2(std::int32_t h, const GridValues& g, const char* t) override {
        return recordBytes("zevGridChangeInfo2", gridNumbers(h, g), {QByteArray(t, g.textLength)});
    }
    // Records `length` without any data, since this variant receives none. Use the entries of
    // zevBigChangeInfo2 to check contents.
    std::int32_t zevBigChangeInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                  std::int32_t fixed, std::int32_t type, std::int32_t length,
                                  std::int32_t field) override {
        return record("zevBigChangeInfo", {h, x, y, w, hgt, fixed, type, length, field});
    }
    // Yields three byte entries, record, effects and text, where zevDataChangeInfo yields two.
    std::int32_t zevDataChangeInfo2(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e, const char* t) override {
        return put("zevDataChangeInfo2", h, i, e, QByteArray(t, i->textLength));
    }
    std::int32_t zevTextChangeInfo2(std::int32_t h, TextInfo* i, const ExtAttrBlock* e, const char* t) override {
        return put("zevTextChangeInfo2", h, i, e, QByteArray(t, i->textLength));
    }
    // The getters of a grid, big object or group and the string getters only record: nothing is
    // selected in a fake.
    std::int32_t zevGroupGetInfo(std::int32_t h, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) override {
        return record("zevGroupGetInfo", {h}, {}, -1);
    }
    std::int32_t zevGridGetInfo(std::int32_t h, GridValues&) override { return record("zevGridGetInfo", {h}, {}, -1); }
    std::int32_t zevBigGetInfo(std::int32_t h, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                               std::int32_t*, std::int32_t*, std::int32_t*) override {
        return record("zevBigGetInfo", {h}, {}, -1);
    }
    // Neither the buffer nor the size argument reaches the entry, so a test cannot check from it
    // how much room the caller offered.
    std::int32_t zevTextGetString(std::int32_t h, char*, std::int32_t) override {
        return record("zevTextGetString", {h}, {}, -1);
    }
    std::int32_t zevDataGetString(std::int32_t h, char*) override { return record("zevDataGetString", {h}, {}, -1); }
    std::int32_t zevGridGetString(std::int32_t h, char*) override { return record("zevGridGetString", {h}, {}, -1); }
    std::int32_t zevBigGetString(std::int32_t h, char*) override { return record("zevBigGetString", {h}, {}, -1); }
    std::int32_t zevBigChangeInfo2(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                   std::int32_t fixed, std::int32_t type, std::int32_t length, std::int32_t field,
                                   const char* data) override {
        return recordBytes("zevBigChangeInfo2", {h, x, y, w, hgt, fixed, type, length, field}, {QByteArray(data, length)});
    }
    // Recorded in argument order, with lightness (4) before saturation (5), and dc at 6 instead of
    // near the front.
    std::int32_t drawPattern(std::int32_t h, std::int32_t fore, std::int32_t back, std::int32_t hue,
                             std::int32_t lightness, std::int32_t saturation, std::int32_t dc, std::int32_t fill,
                             std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) override {
        return record("drawPattern", {h, fore, back, hue, lightness, saturation, dc, fill, x, y, w, hgt});
    }
    std::int32_t g_intfunDrawGrdSample(std::int32_t h, std::int32_t dc, std::int32_t w, std::int32_t hgt,
                                       std::int32_t count, std::int32_t c1, std::int32_t c2, std::int32_t shade,
                                       std::int32_t fill, std::int32_t variant) override {
        return record("g_intfunDrawGrdSample", {h, dc, w, hgt, count, c1, c2, shade, fill, variant});
    }

private:
    // Shared by the three grid calls so that their numbers line up: h is 0, x 1, textLength 5,
    // fieldNumber 6, fontSize 11 and backColor 14. A change in order here affects the checks on
    // all three.
    static std::vector<std::int32_t> gridNumbers(std::int32_t h, const GridValues& g) {
        return {h, g.x, g.y, g.width, g.height, g.textLength, g.fieldNumber, g.charPitch,
                g.bold, g.italic, g.fontNumber, g.fontSize, g.widthRatio, g.textColor, g.backColor};
    }
    template <typename R>
    std::int32_t put(const std::string& name, std::int32_t h, const R* info, const ExtAttrBlock* ext,
                     std::optional<QByteArray> text = std::nullopt) {
        // Both pointers are dereferenced, so neither may be null. The bytes are copied during the
        // call, so the caller may reuse its structs afterwards without altering the entry.
        std::vector<QByteArray> bytes{raw(*info), raw(*ext)};
        // Tests the optional and not its contents: an empty text still adds a third, zero-length
        // entry, while nullopt leaves two.
        if (text) bytes.push_back(*text);
        return recordBytes(name, {h}, std::move(bytes));
    }
    template <typename R>
    std::int32_t get(const std::string& name, std::int32_t h, R* info, ExtAttrBlock* ext) {
        // The struct size is passed along because copyScripted sees only a void pointer. The copy
        // comes before the result is chosen and does not depend on it.
        copyScripted(name, info, sizeof(R), ext);
        return recordBytes(name, {h}, {});
    }
    void copyScripted(const std::string& name, void* info, std::size_t size, ExtAttrBlock* ext);
    std::int32_t recordBytes(const std::string& name, std::vector<std::int32_t> numbers, std::vector<QByteArray> bytes);
    // Texts arrive as bare pointers without a length, which suits NUL-terminated strings; data
    // with a known length belongs in recordBytes. The last parameter lets an export propose its
    // own answer, such as -1 for nothing found.
    std::int32_t record(const std::string& name, std::vector<std::int32_t> numbers,
                        std::initializer_list<const char*> texts = {}, std::int32_t defaultResult = 0);
    // Takes no input texts; an export that has both an input text and an output buffer pushes its
    // own entry and then calls writeScripted.
    std::int32_t recordOut(const std::string& name, std::vector<std::int32_t> numbers, char* out, int size);
    // Writes the text scripted for the export into its buffer and answers its next result.
    std::int32_t writeScripted(const std::string& name, char* out, int size);
    std::int32_t nextResult(const std::string& name, std::int32_t defaultResult);

    // One list for all exports, so the order between different exports can be checked too.
    std::vector<Call> calls_;
    // One queue per export name: scripting a result for one export does not shift the answers of
    // another.
    std::map<std::string, std::deque<std::int32_t>> results_;
    // Holds a single text per name, so scripting again replaces the earlier one.
    std::map<std::string, QByteArray> texts_;
    // The first array of a pair is the record, the second its effects block.
    std::map<std::string, std::pair<QByteArray, QByteArray>> records_;
    QList<QByteArray> pageKeys_;
    std::int32_t fallback_ = 0;
};

}  // namespace rpt::designer
