// EngineApi on the engine library the program is linked with. Exports that the library does not
// have yet are bound weakly: their calls answer -1, and missingExports() names them.
#pragma once

#include <memory>
#include <vector>

#include "designer/core/engine/engine_api.h"

namespace rpt::designer {

// Carries the calls of EngineApi to the linked engine library, with one override for each engine
// entry point it binds. The class is final and its overrides are protected, so outside code
// reaches them by virtual dispatch through EngineApi, not by name on this class. It adds no data
// members of its own; what ties one call to the next is the values the caller passes, chiefly h.
// Answers come back as the int32 return value and through the non-const pointers and references
// among the arguments. Since missingExports() is static, a caller can ask it before creating an
// object.
class LinkedEngineApi final : public EngineApi {
public:
    // The exports this binding uses that the loaded engine library lacks.
    static std::vector<const char*> missingExports();
    // Builds a fresh binding with the default constructor and copies nothing from this object; the
    // caller owns the result. Giving the class a constructor with parameters would remove the
    // implicit default one and break this line.
    std::unique_ptr<EngineApi> sibling() const override { return std::make_unique<LinkedEngineApi>(); }

protected:
    std::int32_t zevInitMemAlloc() override;
    std::int32_t zevTermMemFree(std::int32_t h) override;
    std::int32_t zevFreeAllMemory(std::int32_t h) override;
    std::int32_t zevSetVersion(std::int32_t h, std::int32_t version) override;
    std::int32_t zevGetVersion(std::int32_t h) override;
    // The size is counted in megabytes, so 8 MB is passed as 8, not as 8388608.
    std::int32_t zevPutUndoBufferSize(std::int32_t h, std::int32_t megabytes) override;
    // readOnly is an int32 behind a pointer, so a bool cannot be passed in its place; declare an
    // int32 and compare it with zero afterwards.
    std::int32_t zevFormFileRead(std::int32_t h, const char* path, std::int32_t* readOnly) override;
    std::int32_t zevFormFileWrite(std::int32_t h, const char* path) override;
    // This call and the three after it take text and no h, so nothing in their arguments ties them
    // to a form that is already loaded.
    std::int32_t zevCheckFormFileVersion(const char* path) override;
    std::int32_t zevReadFilePassword(const char* path) override;
    std::int32_t zevGetPassword(const char* text) override;
    std::int32_t zevFileConvVer7(const char* source, const char* destination) override;
    // out comes without a capacity, as do the other char buffers filled in this class. The caller
    // must reserve enough room, terminator included, before the call.
    std::int32_t zevAddFontRead(std::int32_t h, std::int32_t index, char* out) override;
    // Source comes first and destination second. Both are plain int32 values, so a swapped pair
    // compiles and copies the wrong way.
    std::int32_t zevCopyFontInfo(std::int32_t source, std::int32_t destination) override;
    // numbers is text here, while zevPutFormInfo and zevGetFormInfo use the same name for a struct
    // reference.
    std::int32_t zevGetFontInfo(std::int32_t h, const char* numbers, char* out) override;
    std::int32_t zevCheckFontInfo(std::int32_t h, const char* fontInfo, char* out) override;
    std::int32_t zevGetEnumFonts(std::int32_t h, std::int32_t* count, std::int32_t* totalLength) override;
    std::int32_t zevGetFontName(std::int32_t h, char* out) override;
    // Despite the W at the end of the name, path and face are narrow char strings; wide text has
    // to be converted first.
    std::int32_t zevMakeFontInfoW(std::int32_t h, const char* path, const char* face) override;
    std::int32_t zevMakeGaijiFile(std::int32_t dc, const char* path) override;
    std::int32_t zevGetGaijiNum(const char* path) override;
    // Reserve codes in uint16_t elements, not bytes: 40 codes take 80 bytes.
    std::int32_t zevGetGaijiList(const char* path, std::uint16_t* codes) override;
    // code is an int32, while zevGetGaijiList delivers uint16_t. Widen it unsigned: 0xF040 must
    // arrive as 61504, whereas a detour through a signed 16-bit variable would make it -4032. The
    // first argument is a dc, not h, and the compiler cannot tell the two apart.
    std::int32_t zevDrawGaiji(std::int32_t dc, std::int32_t width, std::int32_t height, const char* path,
                              std::int32_t code) override;
    std::int32_t zevPageChange(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageInsert(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageDelete(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageCopy(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) override;
    std::int32_t zevGetPageKey(std::int32_t h, std::int32_t n, char* out) override;
    std::int32_t zevPutFormInfo(std::int32_t h, const FormInfo& numbers, const char* pageKey, const char* pageText,
                                const char* queryText) override;
    // Mirrors zevPutFormInfo except for the page key, which has no buffer here; zevGetPageKey
    // delivers that one separately.
    std::int32_t zevGetFormInfo(std::int32_t h, FormInfo& numbers, char* pageText, char* queryText) override;
    std::int32_t zevGetFileInfo(std::int32_t h, FileInfo& numbers, char* formName, char* creator, char* description,
                                char* kinsokuStart, char* kinsokuEnd) override;
    // Not a plain mirror of zevGetFileInfo: it takes GlobalInfo instead of FileInfo, and three
    // more strings, workFile, tempFile and imageDir. The results of that call therefore cannot be
    // passed straight back.
    std::int32_t zevPutGlbInfo(std::int32_t h, const GlobalInfo& numbers, const char* workFile, const char* tempFile,
                               const char* formName, const char* creator, const char* description,
                               const char* kinsokuStart, const char* kinsokuEnd, const char* imageDir) override;
    // Height is spelled hgt because h already names the first argument.
    std::int32_t zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) override;
    std::int32_t zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hgt) override;
    // The signature does not tell whether the length counts the terminator; one extra char in the
    // buffer covers both cases.
    std::int32_t zevFieldNameGetLength(std::int32_t h) override;
    std::int32_t zevFieldNameGetSorted(std::int32_t h, char* buffer, std::int32_t mode) override;
    std::int32_t zevFieldNameSetSorted(std::int32_t h, const char* list) override;
    std::int32_t zevGetNextFieldName(std::int32_t h, const char* proposal, char* buffer) override;
    std::int32_t zevFieldInfoGetLength(std::int32_t h) override;
    std::int32_t zevFieldNameGetString(std::int32_t h, char* buffer) override;
    // Turns a field name into a pair of numbers, kind and index, the same pair that
    // zevCursorGetObjectInfo reports for a point.
    std::int32_t zevFieldGetObjectInfo(std::int32_t h, const char* name, std::int32_t* kind, std::int32_t* index) override;
    std::int32_t zevFieldInfoGetString(std::int32_t h, char* buffer) override;
    std::int32_t zevAllocFieldMemory(std::int32_t h) override;
    std::int32_t zevInitFieldObjInfo(std::int32_t h) override;
    std::int32_t zevClearUndoBuffer(std::int32_t h) override;
    std::int32_t zevObjectsUnselect(std::int32_t h) override;
    std::int32_t zevDrawHruler(std::int32_t h, std::int32_t color) override;
    std::int32_t zevDrawVruler(std::int32_t h, std::int32_t color) override;
    std::int32_t zevGetPrinterDC(std::int32_t h, const char* name, std::int32_t orientation, std::int32_t paperSize,
                                 std::int32_t paperWidth, std::int32_t paperLength) override;
    std::int32_t zevHtmlHelp(std::int32_t window, const char* file, std::int32_t reserved, const char* topic) override;
    std::int32_t zevPrintDialog(std::int32_t h, std::int32_t window, std::int32_t reserved, char* choice,
                                char* settings) override;
    // The print calls are keyed differently: this one takes a dc, zevStartPage takes h, and
    // zevEndPage takes h and then dc. All are int32, so a mix-up compiles.
    std::int32_t zevStartDoc(std::int32_t dc, const char* docName) override;
    std::int32_t zevStartPage(std::int32_t h) override;
    std::int32_t zevEndPage(std::int32_t h, std::int32_t dc) override;
    std::int32_t zevPutVbInfo(std::int32_t h, const VbInfo& info) override;
    std::int32_t zevPutVbInfo2(std::int32_t h, std::int32_t dataDisplay) override;
    std::int32_t zevLinePutInfo(std::int32_t h, const LineInfo* info, const ExtAttrBlock* ext) override;
    // info is not const for boxes, circles and arcs, here and in the change calls, so the engine
    // may write to it. Pass a copy if the original values are needed afterwards.
    std::int32_t zevBoxPutInfo(std::int32_t h, BoxInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevCirclePutInfo(std::int32_t h, CircleInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevArcPutInfo(std::int32_t h, ArcInfo* info, const ExtAttrBlock* ext) override;
    // Takes one point per call. zevPolygonPutInfo has no argument for points, so the outline has
    // to be pushed before it.
    std::int32_t zevPushPolygonPoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t k, std::int32_t kind,
                                     std::int32_t closed) override;
    std::int32_t zevPolygonPutInfo(std::int32_t h, const PolygonInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevTextPutInfo(std::int32_t h, const TextInfo* info, const ExtAttrBlock* ext, const char* text) override;
    std::int32_t zevDataPutInfo(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext, const char* text) override;
    // Apart from h, no argument of the change and get calls says which object is meant, so the
    // target must be settled before they are called.
    std::int32_t zevLineChangeInfo(std::int32_t h, const LineInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevBoxChangeInfo(std::int32_t h, BoxInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevCircleChangeInfo(std::int32_t h, CircleInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevArcChangeInfo(std::int32_t h, ArcInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevPolygonChangeInfo(std::int32_t h, std::int32_t pointCount, const PolygonInfo* info,
                                      const ExtAttrBlock* ext) override;
    // Carries attributes but no characters; zevTextChangeInfo2 is the variant that also replaces
    // the text.
    std::int32_t zevTextChangeInfo(std::int32_t h, const TextInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevDataChangeInfo(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext) override;
    std::int32_t zevLineGetInfo(std::int32_t h, LineInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevBoxGetInfo(std::int32_t h, BoxInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevCircleGetInfo(std::int32_t h, CircleInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevArcGetInfo(std::int32_t h, ArcInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevPolygonGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w, std::int32_t* hgt,
                                   std::int32_t* pointCount, PolygonInfo* info, ExtAttrBlock* ext) override;
    // Fills the attributes only; the characters are fetched with zevTextGetString.
    std::int32_t zevTextGetInfo(std::int32_t h, TextInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevDataGetInfo(std::int32_t h, DataInfo* info, ExtAttrBlock* ext) override;
    std::int32_t zevPolygonGetBoxSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                      std::int32_t* hgt) override;
    std::int32_t zevCursorCheckSelectObject(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* several,
                                            std::int32_t* cellBefore, std::int32_t* cellAfter) override;
    std::int32_t zevAreaGetSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                std::int32_t* hgt) override;
    std::int32_t zevPolygonCut(std::int32_t h, std::int32_t x, std::int32_t y) override;
    std::int32_t zevCursorGetObjectInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                        std::int32_t* index) override;
    std::int32_t zevPolygonChangeMidPtr(std::int32_t h, std::int32_t x, std::int32_t y) override;
    // Takes offsets, where zevPolygonChangeMidPtr takes a position. To move a point from (100,
    // 100) to (130, 90), pass 30 and -10 here, but 130 and 90 there.
    std::int32_t zevPolygonChangeStartPtr(std::int32_t h, std::int32_t dx, std::int32_t dy) override;
    std::int32_t zevPolygonChangeInfo2(std::int32_t h, const PolygonInfo* info, const ExtAttrBlock* ext) override;
    // Works without h, so the snap value and the box must come from the caller. px and py can be
    // overwritten; keep a copy if the unsnapped point is still needed.
    std::int32_t zevArcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                  std::int32_t* px, std::int32_t* py) override;
    std::int32_t zevDrawAllObj(std::int32_t h) override;
    std::int32_t zevClearPicture(std::int32_t h) override;
    std::int32_t zevDrawGrid(std::int32_t h, std::int32_t mode) override;
    std::int32_t zevObjectsDrawSelectBox(std::int32_t h) override;
    std::int32_t zevDrawRulerLine(std::int32_t h, std::int32_t x, std::int32_t y, const BandPen& pen) override;
    std::int32_t zevDrawSingleLine(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                   const BandPen& pen) override;
    // Takes two corners, unlike the x, y, w, hgt form used for stored objects. A box at (100, 200)
    // that is 300 wide and 50 high is passed as 100, 200, 400, 250.
    std::int32_t zevDrawSingleBox(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  const BandPen& pen) override;
    std::int32_t zevDrawSingleCircle(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                     const BandPen& pen) override;
    std::int32_t zevDrawSingleArc(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                                  const BandPen& pen) override;
    // As with zevPolygonPutInfo, no points are passed; the call gets just h and the pen.
    std::int32_t zevDrawSinglePolygon(std::int32_t h, const BandPen& pen) override;
    std::int32_t zevObjectsSelect(std::int32_t h, std::int32_t* kind, std::int32_t x, std::int32_t y, std::int32_t w,
                                  std::int32_t hgt) override;
    std::int32_t zevObjectsSelectAll(std::int32_t h, std::int32_t* kind) override;
    std::int32_t zevObjectsCopy(std::int32_t h) override;
    // undo is the second argument here but the last one in zevObjectsChangeInfo and
    // zevObjectsChangeSize; as an int32 it can be misplaced without a compile error.
    std::int32_t zevObjectsPaste(std::int32_t h, std::int32_t undo, std::int32_t placement, std::int32_t* kind) override;
    std::int32_t zevObjectsDelete(std::int32_t h, std::int32_t undo) override;
    std::int32_t zevObjectsForward(std::int32_t h) override;
    std::int32_t zevObjectsBackward(std::int32_t h) override;
    std::int32_t zevObjectsGroup(std::int32_t h, std::int32_t undo) override;
    std::int32_t zevObjectsUngroup(std::int32_t h, std::int32_t undo) override;
    std::int32_t zevObjectsResize(std::int32_t h, std::int32_t kind, std::int32_t code) override;
    std::int32_t zevAllObjectsLock(std::int32_t h) override;
    std::int32_t zevSelectObjectsLock(std::int32_t h) override;
    std::int32_t zevObjectsUnlock(std::int32_t h) override;
    std::int32_t zevSousaUndo(std::int32_t h, std::int32_t* kind) override;
    std::int32_t zevSousaRedo(std::int32_t h, std::int32_t* kind) override;
    std::int32_t zevObjectsChangeInfo(std::int32_t h, std::int32_t code, std::int32_t a, std::int32_t b,
                                      std::int32_t undo) override;
    std::int32_t zevGridChangeInfo(std::int32_t h, const GridValues& values) override;
    std::int32_t zevGridPutInfo(std::int32_t h, const GridValues& values, const char* text) override;
    // dataLength comes before fieldNumber, and both are int32. zevBigChangeInfo2 keeps the same
    // order under the shorter names length and field.
    std::int32_t zevBigPutInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                               std::int32_t fixed, std::int32_t type, std::int32_t dataLength,
                               std::int32_t fieldNumber, const char* data) override;
    std::int32_t zevGetNextFieldNo(std::int32_t h) override;
    // data is the input and text a separate buffer the call can write to, next to width; the two
    // must not be confused, as a char array converts to either.
    std::int32_t zevDrawBarcode(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t height,
                                const char* options, std::int32_t gap, std::int32_t kind, std::int32_t checkDigit,
                                std::int32_t rotation, const char* data, char* text, std::int32_t* width,
                                std::int32_t mode) override;
    std::int32_t zevCheckImageFile(const char* path, std::int32_t* width, std::int32_t* height) override;
    std::int32_t zevPolygonGridAttach(std::int32_t h) override;
    std::int32_t zevObjectsChangeSize(std::int32_t h, const TwipsBox& from, const TwipsBox& to,
                                      std::int32_t undo) override;
    std::int32_t zevGridChangeInfo2(std::int32_t h, const GridValues& values, const char* text) override;
    std::int32_t zevBigChangeInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                  std::int32_t fixed, std::int32_t type, std::int32_t dataLength,
                                  std::int32_t fieldNumber) override;
    std::int32_t zevDataChangeInfo2(std::int32_t h, const DataInfo* info, const ExtAttrBlock* ext,
                                    const char* text) override;
    // info is writable here, whereas zevTextChangeInfo takes it as const, so a caller moving
    // between the two must expect its struct to change.
    std::int32_t zevTextChangeInfo2(std::int32_t h, TextInfo* info, const ExtAttrBlock* ext, const char* text) override;
    std::int32_t zevGroupGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                 std::int32_t* hgt) override;
    // Fills the same struct that zevGridChangeInfo accepts, so values can be read, altered and
    // sent back. The text is not part of this call; zevGridGetString fetches it.
    std::int32_t zevGridGetInfo(std::int32_t h, GridValues& values) override;
    std::int32_t zevBigGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w, std::int32_t* hgt,
                               std::int32_t* fixed, std::int32_t* type, std::int32_t* length,
                               std::int32_t* field) override;
    // The last argument stays in the signature because an override must match EngineApi exactly.
    std::int32_t zevTextGetString(std::int32_t h, char* buffer, std::int32_t unused) override;
    std::int32_t zevDataGetString(std::int32_t h, char* buffer) override;
    std::int32_t zevGridGetString(std::int32_t h, char* buffer) override;
    std::int32_t zevBigGetString(std::int32_t h, char* buffer) override;
    std::int32_t zevBigChangeInfo2(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                                   std::int32_t fixed, std::int32_t type, std::int32_t length, std::int32_t field,
                                   const char* data) override;
    // The colour parts run hue, lightness, saturation, not the more common hue, saturation,
    // lightness. dc is the seventh argument here but the second in g_intfunDrawGrdSample.
    std::int32_t drawPattern(std::int32_t h, std::int32_t fore, std::int32_t back, std::int32_t hue,
                             std::int32_t lightness, std::int32_t saturation, std::int32_t dc, std::int32_t fill,
                             std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) override;
    // Takes a width and height but no x or y, so the caller cannot choose a position through the
    // arguments as it can in drawPattern.
    std::int32_t g_intfunDrawGrdSample(std::int32_t h, std::int32_t dc, std::int32_t w, std::int32_t hgt,
                                       std::int32_t count, std::int32_t c1, std::int32_t c2, std::int32_t shade,
                                       std::int32_t fill, std::int32_t variant) override;
};

}  // namespace rpt::designer
