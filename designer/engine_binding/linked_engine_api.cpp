/*
 * Forwards calls from the designer's engine interface to C functions of the linked engine, and
 * lets the program link and run when some of them are absent. The weak declarations give an absent
 * function a null address. The method of the same name hands that address to the call helper,
 * which makes the call or answers -1; zevGetGaijiNum answers 0 instead. The methods keep no state,
 * and several spread a struct over a long positional argument list. missingExports reports absent
 * names from its own table, so a new function needs a declaration, a method and a table row, kept
 * in step by hand.
 */
#include "linked_engine_api.h"

// The engine's own declarations come first, so a weak redeclaration below that disagrees with the
// library's signature fails to compile.
#include "engine/edit/zev_edit.h"
#include "engine/zev_change.h"
#include "engine/zev_core.h"
#include "engine/zev_fields.h"
#include "engine/zev_formfile.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"

// Every export the binding uses, weak: a missing one is a null address instead of a link error.
#define RPT_WEAK extern "C" __attribute__((weak))
// C linkage leaves the parameter types out of the linker symbol, so a list here that differs from
// the library's would still link and then pass arguments wrongly. The engine headers catch such a
// difference for the functions they declare. Weak also tells the compiler that the address may be
// null; for an ordinary function it may assume a non-null address and drop the test in call. These
// lines have to stay ahead of the code that takes the addresses.
RPT_WEAK std::int32_t zevInitMemAlloc();
RPT_WEAK std::int32_t zevTermMemFree(std::int32_t);
RPT_WEAK std::int32_t zevFreeAllMemory(std::int32_t);
RPT_WEAK std::int32_t zevSetVersion(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGetVersion(std::int32_t);
RPT_WEAK std::int32_t zevPutUndoBufferSize(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevFormFileRead(std::int32_t, const char*, std::int32_t*);
RPT_WEAK std::int32_t zevFormFileWrite(std::int32_t, const char*);
RPT_WEAK std::int32_t zevCheckFormFileVersion(const char*);
RPT_WEAK std::int32_t zevReadFilePassword(const char*);
RPT_WEAK std::int32_t zevGetPassword(const char*);
RPT_WEAK std::int32_t zevFileConvVer7(const char*, const char*);
RPT_WEAK std::int32_t zevCopyFontInfo(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGetFontInfo(std::int32_t, const char*, char*);
RPT_WEAK std::int32_t zevCheckFontInfo(std::int32_t, const char*, char*);
RPT_WEAK std::int32_t zevPageChange(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPageInsert(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPageDelete(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPageCopy(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPageMove(std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGetPageKey(std::int32_t, std::int32_t, char*);
// Twenty-three parameters: one int32, twelve form values, two strings, seven label values and a
// closing string. A wrong count, or a string where a number belongs, does not compile, but two
// numbers in each other's places do. Read this list side by side with the method that fills it
// when changing either.
RPT_WEAK std::int32_t zevPutFormInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, const char*, const char*, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*);
RPT_WEAK std::int32_t zevGetFormInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, std::int32_t*, char*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, char*,
                                     std::int32_t*);
RPT_WEAK std::int32_t zevGetFileInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, char*, char*, char*, char*, char*);
RPT_WEAK std::int32_t zevPutGlbInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, const char*, const char*, const char*, const char*,
                                    const char*, const char*, const char*, const char*);
RPT_WEAK std::int32_t zevPutFramePoint(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevFieldNameGetLength(std::int32_t);
RPT_WEAK std::int32_t zevFieldNameGetSorted(std::int32_t, char*, std::int32_t);
RPT_WEAK std::int32_t zevFieldNameSetSorted(std::int32_t, const char*);
RPT_WEAK std::int32_t zevGetNextFieldName(std::int32_t, const char*, char*);
RPT_WEAK std::int32_t zevFieldNameGetString(std::int32_t, char*);
RPT_WEAK std::int32_t zevFieldGetObjectInfo(std::int32_t, const char*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevFieldInfoGetLength(std::int32_t);
RPT_WEAK std::int32_t zevFieldInfoGetString(std::int32_t, char*);
RPT_WEAK std::int32_t zevAllocFieldMemory(std::int32_t);
RPT_WEAK std::int32_t zevInitFieldObjInfo(std::int32_t);
RPT_WEAK std::int32_t zevClearUndoBuffer(std::int32_t);
RPT_WEAK std::int32_t zevObjectsUnselect(std::int32_t);
RPT_WEAK std::int32_t zevHtmlHelp(std::int32_t, const char*, std::int32_t, const char*);
// Twenty-four int32 parameters in a row with no other type among them, so the compiler can check
// the count but not the order. An exchange of two arguments would build and show up just as wrong
// behaviour at run time.
RPT_WEAK std::int32_t zevPutVbInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPutVbInfo2(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevLinePutInfo(std::int32_t, const LineInfo*, const ExtAttrBlock*);
// BoxInfo, CircleInfo and ArcInfo are taken without const by the put and change functions, while
// LineInfo, PolygonInfo and DataInfo are const there. The engine is therefore free to write into
// the first three during a put, and a caller should not count on such a struct being unchanged
// afterwards.
RPT_WEAK std::int32_t zevBoxPutInfo(std::int32_t, BoxInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevCirclePutInfo(std::int32_t, CircleInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevArcPutInfo(std::int32_t, ArcInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevPushPolygonPoint(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPolygonPutInfo(std::int32_t, const PolygonInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevTextPutInfo(std::int32_t, const TextInfo*, const ExtAttrBlock*, const char*);
RPT_WEAK std::int32_t zevDataPutInfo(std::int32_t, const DataInfo*, const ExtAttrBlock*, const char*);
RPT_WEAK std::int32_t zevLineChangeInfo(std::int32_t, const LineInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevBoxChangeInfo(std::int32_t, BoxInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevCircleChangeInfo(std::int32_t, CircleInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevArcChangeInfo(std::int32_t, ArcInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevPolygonChangeInfo(std::int32_t, std::int32_t, const PolygonInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevTextChangeInfo(std::int32_t, const TextInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevDataChangeInfo(std::int32_t, const DataInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevLineGetInfo(std::int32_t, LineInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevBoxGetInfo(std::int32_t, BoxInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevCircleGetInfo(std::int32_t, CircleInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevArcGetInfo(std::int32_t, ArcInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevPolygonGetInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                        std::int32_t*, PolygonInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevTextGetInfo(std::int32_t, TextInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevDataGetInfo(std::int32_t, DataInfo*, ExtAttrBlock*);
RPT_WEAK std::int32_t zevPolygonGetBoxSize(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevCursorCheckSelectObject(std::int32_t, std::int32_t, std::int32_t, std::int32_t*, std::int32_t*,
                                                 std::int32_t*);
RPT_WEAK std::int32_t zevAreaGetSize(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevPolygonCut(std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevCursorGetObjectInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevPolygonChangeMidPtr(std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPolygonChangeStartPtr(std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPolygonChangeInfo2(std::int32_t, const PolygonInfo*, const ExtAttrBlock*);
RPT_WEAK std::int32_t zevArcGridAttach(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t*,
                                       std::int32_t*);
RPT_WEAK std::int32_t zevDrawAllObj(std::int32_t);
RPT_WEAK std::int32_t zevClearPicture(std::int32_t);
RPT_WEAK std::int32_t zevDrawGrid(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevObjectsDrawSelectBox(std::int32_t);
// The fill samples (colours unsigned, as the engine declares them).
RPT_WEAK std::int32_t drawPattern(std::int32_t, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t g_intfunDrawGrdSample(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                            std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::int32_t);
// Not in the engine library yet.
RPT_WEAK std::int32_t zevDrawRulerLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t);
// While the library lacks one of these drawing functions, its method answers -1 and draws nothing.
// Once the library defines it, the address becomes non-null and the method starts to call it with
// no edit here, provided that the parameters listed match the ones the function was built with.
RPT_WEAK std::int32_t zevDrawSingleLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDrawSingleBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDrawSingleCircle(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t);
RPT_WEAK std::int32_t zevDrawSingleArc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDrawSinglePolygon(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t, std::int32_t);

RPT_WEAK std::int32_t zevAddFontRead(std::int32_t, std::int32_t, char*);
RPT_WEAK std::int32_t zevGetEnumFonts(std::int32_t, std::int32_t*, std::int32_t*, const char*);
RPT_WEAK std::int32_t zevGetFontName(std::int32_t, char*);
RPT_WEAK std::int32_t zevMakeFontInfoW(std::int32_t, const char*, const char*);
RPT_WEAK std::int32_t zevMakeGaijiFile(std::int32_t, const char*);
RPT_WEAK std::int32_t zevGetGaijiNum(const char*);
RPT_WEAK std::int32_t zevGetGaijiList(const char*, std::uint16_t*);
RPT_WEAK std::int32_t zevDrawGaiji(std::int32_t, std::int32_t, std::int32_t, const char*, std::int32_t);
RPT_WEAK std::int32_t zevPutClipInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDrawHruler(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDrawVruler(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGetPrinterDC(std::int32_t, const char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevPrintDialog(std::int32_t, std::int32_t, std::int32_t, char*, char*);
RPT_WEAK std::int32_t zevStartDoc(std::int32_t, const char*);
RPT_WEAK std::int32_t zevStartPage(std::int32_t);
RPT_WEAK std::int32_t zevEndPage(std::int32_t, std::int32_t);
// Edit commands and changes of the whole selection.
RPT_WEAK std::int32_t zevObjectsSelect(std::int32_t, std::int32_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevObjectsSelectAll(std::int32_t, std::int32_t*);
RPT_WEAK std::int32_t zevObjectsCopy(std::int32_t);
RPT_WEAK std::int32_t zevObjectsPaste(std::int32_t, std::int32_t, std::int32_t, std::int32_t*);
RPT_WEAK std::int32_t zevObjectsDelete(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevObjectsForward(std::int32_t);
RPT_WEAK std::int32_t zevObjectsBackward(std::int32_t);
RPT_WEAK std::int32_t zevObjectsGroup(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevObjectsUngroup(std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevObjectsResize(std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevAllObjectsLock(std::int32_t);
RPT_WEAK std::int32_t zevSelectObjectsLock(std::int32_t);
RPT_WEAK std::int32_t zevObjectsUnlock(std::int32_t);
RPT_WEAK std::int32_t zevSousaUndo(std::int32_t, std::int32_t*);
RPT_WEAK std::int32_t zevSousaRedo(std::int32_t, std::int32_t*);
RPT_WEAK std::int32_t zevObjectsChangeInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGridChangeInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevBigChangeInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevDataChangeInfo2(std::int32_t, const DataInfo*, const ExtAttrBlock*, const char*);
RPT_WEAK std::int32_t zevTextChangeInfo2(std::int32_t, TextInfo*, const ExtAttrBlock*, const char*);
RPT_WEAK std::int32_t zevGridPutInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, const char*);
RPT_WEAK std::int32_t zevBigPutInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t, const char*);
RPT_WEAK std::int32_t zevGetNextFieldNo(std::int32_t);
RPT_WEAK std::int32_t zevDrawBarcode(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, const char*, char*, std::int32_t*,
                                     std::int32_t);
RPT_WEAK std::int32_t zevCheckImageFile(const char*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevPolygonGridAttach(std::int32_t);
RPT_WEAK std::int32_t zevObjectsChangeSize(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                           std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
RPT_WEAK std::int32_t zevGridChangeInfo2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                         const char*);
RPT_WEAK std::int32_t zevBigChangeInfo2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t, std::int32_t, const char*);
RPT_WEAK std::int32_t zevGroupGetInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevGridGetInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                     std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevBigGetInfo(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*,
                                    std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);
RPT_WEAK std::int32_t zevTextGetString(std::int32_t, char*, std::int32_t);
RPT_WEAK std::int32_t zevDataGetString(std::int32_t, char*);
RPT_WEAK std::int32_t zevGridGetString(std::int32_t, char*);
RPT_WEAK std::int32_t zevBigGetString(std::int32_t, char*);
#undef RPT_WEAK

namespace rpt::designer {
namespace {

// The answer for an absent export. It is non-zero, so a caller that tests the result as a truth
// value takes an absent function for a yes. It also looks the same as a -1 returned by the engine
// function itself; missingExports is what tells the two apart.
constexpr std::int32_t kMissing = -1;

// Calls the export when the library has it, else answers -1.
template <typename F, typename... A>
std::int32_t call(F* f, A... args) {
    // F is deduced as the export's function type, so the argument count and types are checked
    // against the declaration when the template is instantiated. With a null f nothing is called
    // and output pointers among the arguments are left alone, so a caller has to initialise what
    // they point to before relying on it. The arguments are evaluated either way and copied by
    // value, which is cheap because the methods hand over integers and pointers.
    return f ? f(args...) : kMissing;
}

}  // namespace

// Builds one table row from a single name, so the text and the address cannot drift apart: # makes
// the string, and ::name takes the global function where the bare name would find the class's
// method. The cast to const void* lets functions of different signatures share one array. C++
// makes a cast from function pointer to object pointer conditionally supported; GCC and Clang,
// whose attribute syntax is used above, accept it.
#define RPT_EXPORT_ENTRY(name) {#name, reinterpret_cast<const void*>(&::name)}
// Tests the address in each table row and returns the names that have none, in table order rather
// than sorted. An empty result means that the functions listed in the table were found; one that
// is declared above but left out of the table would go unreported. No engine function is called,
// so this can run before zevInitMemAlloc or the rest of the interface is used.
std::vector<const char*> LinkedEngineApi::missingExports() {
    // The array size is counted from the rows, so a new export needs one more row and no other
    // edit here. The addresses were settled when the program was linked and loaded, so repeated
    // calls give the same answer.
    const std::pair<const char*, const void*> exports[] = {
        RPT_EXPORT_ENTRY(zevInitMemAlloc), RPT_EXPORT_ENTRY(zevTermMemFree), RPT_EXPORT_ENTRY(zevFreeAllMemory),
        RPT_EXPORT_ENTRY(zevSetVersion), RPT_EXPORT_ENTRY(zevGetVersion), RPT_EXPORT_ENTRY(zevPutUndoBufferSize),
        RPT_EXPORT_ENTRY(zevFormFileRead), RPT_EXPORT_ENTRY(zevFormFileWrite), RPT_EXPORT_ENTRY(zevCheckFormFileVersion),
        RPT_EXPORT_ENTRY(zevReadFilePassword), RPT_EXPORT_ENTRY(zevGetPassword), RPT_EXPORT_ENTRY(zevFileConvVer7),
        RPT_EXPORT_ENTRY(zevCopyFontInfo), RPT_EXPORT_ENTRY(zevGetFontInfo), RPT_EXPORT_ENTRY(zevCheckFontInfo),
        RPT_EXPORT_ENTRY(zevAddFontRead), RPT_EXPORT_ENTRY(zevGetEnumFonts), RPT_EXPORT_ENTRY(zevGetFontName),
        RPT_EXPORT_ENTRY(zevMakeFontInfoW), RPT_EXPORT_ENTRY(zevMakeGaijiFile), RPT_EXPORT_ENTRY(zevGetGaijiNum),
        RPT_EXPORT_ENTRY(zevGetGaijiList), RPT_EXPORT_ENTRY(zevDrawGaiji),
        RPT_EXPORT_ENTRY(zevPageChange), RPT_EXPORT_ENTRY(zevPageInsert),
        RPT_EXPORT_ENTRY(zevPageDelete), RPT_EXPORT_ENTRY(zevPageCopy), RPT_EXPORT_ENTRY(zevPageMove),
        RPT_EXPORT_ENTRY(zevGetPageKey), RPT_EXPORT_ENTRY(zevPutFormInfo), RPT_EXPORT_ENTRY(zevGetFormInfo),
        RPT_EXPORT_ENTRY(zevGetFileInfo), RPT_EXPORT_ENTRY(zevPutGlbInfo), RPT_EXPORT_ENTRY(zevPutFramePoint),
        RPT_EXPORT_ENTRY(zevPutClipInfo), RPT_EXPORT_ENTRY(zevFieldNameGetLength),
        RPT_EXPORT_ENTRY(zevFieldNameGetSorted), RPT_EXPORT_ENTRY(zevFieldNameSetSorted),
        RPT_EXPORT_ENTRY(zevGetNextFieldName), RPT_EXPORT_ENTRY(zevFieldInfoGetLength),
        RPT_EXPORT_ENTRY(zevFieldInfoGetString), RPT_EXPORT_ENTRY(zevFieldNameGetString),
        RPT_EXPORT_ENTRY(zevFieldGetObjectInfo),
        RPT_EXPORT_ENTRY(zevAllocFieldMemory), RPT_EXPORT_ENTRY(zevInitFieldObjInfo),
        RPT_EXPORT_ENTRY(zevClearUndoBuffer), RPT_EXPORT_ENTRY(zevObjectsUnselect), RPT_EXPORT_ENTRY(zevDrawHruler),
        RPT_EXPORT_ENTRY(zevDrawVruler), RPT_EXPORT_ENTRY(zevGetPrinterDC), RPT_EXPORT_ENTRY(zevHtmlHelp),
        RPT_EXPORT_ENTRY(zevPrintDialog), RPT_EXPORT_ENTRY(zevStartDoc), RPT_EXPORT_ENTRY(zevStartPage),
        RPT_EXPORT_ENTRY(zevEndPage),
        RPT_EXPORT_ENTRY(zevPutVbInfo), RPT_EXPORT_ENTRY(zevPutVbInfo2), RPT_EXPORT_ENTRY(zevLinePutInfo),
        RPT_EXPORT_ENTRY(zevBoxPutInfo), RPT_EXPORT_ENTRY(zevCirclePutInfo), RPT_EXPORT_ENTRY(zevArcPutInfo),
        RPT_EXPORT_ENTRY(zevPushPolygonPoint), RPT_EXPORT_ENTRY(zevPolygonPutInfo), RPT_EXPORT_ENTRY(zevTextPutInfo),
        RPT_EXPORT_ENTRY(zevDataPutInfo), RPT_EXPORT_ENTRY(zevLineChangeInfo), RPT_EXPORT_ENTRY(zevBoxChangeInfo),
        RPT_EXPORT_ENTRY(zevCircleChangeInfo), RPT_EXPORT_ENTRY(zevArcChangeInfo),
        RPT_EXPORT_ENTRY(zevPolygonChangeInfo), RPT_EXPORT_ENTRY(zevTextChangeInfo),
        RPT_EXPORT_ENTRY(zevDataChangeInfo), RPT_EXPORT_ENTRY(zevLineGetInfo), RPT_EXPORT_ENTRY(zevBoxGetInfo),
        RPT_EXPORT_ENTRY(zevCircleGetInfo), RPT_EXPORT_ENTRY(zevArcGetInfo), RPT_EXPORT_ENTRY(zevPolygonGetInfo),
        RPT_EXPORT_ENTRY(zevTextGetInfo), RPT_EXPORT_ENTRY(zevDataGetInfo), RPT_EXPORT_ENTRY(zevPolygonGetBoxSize),
        RPT_EXPORT_ENTRY(zevCursorCheckSelectObject), RPT_EXPORT_ENTRY(zevAreaGetSize), RPT_EXPORT_ENTRY(zevPolygonCut),
        RPT_EXPORT_ENTRY(zevCursorGetObjectInfo), RPT_EXPORT_ENTRY(zevPolygonChangeMidPtr),
        RPT_EXPORT_ENTRY(zevPolygonChangeStartPtr),
        RPT_EXPORT_ENTRY(zevPolygonChangeInfo2), RPT_EXPORT_ENTRY(zevArcGridAttach),
        RPT_EXPORT_ENTRY(zevDrawAllObj), RPT_EXPORT_ENTRY(zevClearPicture), RPT_EXPORT_ENTRY(zevDrawGrid),
        RPT_EXPORT_ENTRY(zevObjectsDrawSelectBox), RPT_EXPORT_ENTRY(zevDrawRulerLine), RPT_EXPORT_ENTRY(zevDrawSingleLine),
        RPT_EXPORT_ENTRY(zevDrawSingleBox), RPT_EXPORT_ENTRY(zevDrawSingleCircle), RPT_EXPORT_ENTRY(zevDrawSingleArc),
        RPT_EXPORT_ENTRY(zevDrawSinglePolygon), RPT_EXPORT_ENTRY(drawPattern), RPT_EXPORT_ENTRY(g_intfunDrawGrdSample),
        RPT_EXPORT_ENTRY(zevObjectsSelect), RPT_EXPORT_ENTRY(zevObjectsSelectAll), RPT_EXPORT_ENTRY(zevObjectsCopy),
        RPT_EXPORT_ENTRY(zevObjectsPaste), RPT_EXPORT_ENTRY(zevObjectsDelete), RPT_EXPORT_ENTRY(zevObjectsForward),
        RPT_EXPORT_ENTRY(zevObjectsBackward), RPT_EXPORT_ENTRY(zevObjectsGroup), RPT_EXPORT_ENTRY(zevObjectsUngroup), RPT_EXPORT_ENTRY(zevObjectsResize),
        RPT_EXPORT_ENTRY(zevAllObjectsLock), RPT_EXPORT_ENTRY(zevSelectObjectsLock), RPT_EXPORT_ENTRY(zevObjectsUnlock),
        RPT_EXPORT_ENTRY(zevSousaUndo), RPT_EXPORT_ENTRY(zevSousaRedo), RPT_EXPORT_ENTRY(zevObjectsChangeInfo),
        RPT_EXPORT_ENTRY(zevGridChangeInfo), RPT_EXPORT_ENTRY(zevBigChangeInfo), RPT_EXPORT_ENTRY(zevDataChangeInfo2),
        RPT_EXPORT_ENTRY(zevTextChangeInfo2),
        RPT_EXPORT_ENTRY(zevGridPutInfo), RPT_EXPORT_ENTRY(zevBigPutInfo), RPT_EXPORT_ENTRY(zevGetNextFieldNo),
        RPT_EXPORT_ENTRY(zevPolygonGridAttach), RPT_EXPORT_ENTRY(zevObjectsChangeSize),
        RPT_EXPORT_ENTRY(zevGridChangeInfo2),
        RPT_EXPORT_ENTRY(zevBigChangeInfo2), RPT_EXPORT_ENTRY(zevDrawBarcode), RPT_EXPORT_ENTRY(zevCheckImageFile),
        RPT_EXPORT_ENTRY(zevGroupGetInfo), RPT_EXPORT_ENTRY(zevGridGetInfo), RPT_EXPORT_ENTRY(zevBigGetInfo),
        RPT_EXPORT_ENTRY(zevTextGetString), RPT_EXPORT_ENTRY(zevDataGetString), RPT_EXPORT_ENTRY(zevGridGetString),
        RPT_EXPORT_ENTRY(zevBigGetString),
    };
    std::vector<const char*> missing;
    // A null address is the same condition that call tests, so a name is collected exactly when
    // its method would give the fallback answer. If zevDrawRulerLine and zevDrawSingleLine are
    // absent and the other rows have addresses, the result holds those two names in that order.
    for (const auto& [name, address] : exports)
        if (!address) missing.push_back(name);
    // The entries point at string literals made by the macro, not into the local array, so they
    // stay valid after the return and for the rest of the program. The caller frees nothing but
    // the vector.
    return missing;
}
#undef RPT_EXPORT_ENTRY

// The :: is needed here and in the forwarding methods that follow. Class scope is searched first,
// so the bare name would find the method itself and not the C function. This method has no
// arguments, so call runs with an empty pack.
std::int32_t LinkedEngineApi::zevInitMemAlloc() { return call(&::zevInitMemAlloc); }
std::int32_t LinkedEngineApi::zevTermMemFree(std::int32_t h) { return call(&::zevTermMemFree, h); }
std::int32_t LinkedEngineApi::zevFreeAllMemory(std::int32_t h) { return call(&::zevFreeAllMemory, h); }
std::int32_t LinkedEngineApi::zevSetVersion(std::int32_t h, std::int32_t v) { return call(&::zevSetVersion, h, v); }
// An absent export gives the version -1, which sorts below a real version number: a test such as
// version < 7 would come out true. Rule out -1 before comparing versions.
std::int32_t LinkedEngineApi::zevGetVersion(std::int32_t h) { return call(&::zevGetVersion, h); }
std::int32_t LinkedEngineApi::zevPutUndoBufferSize(std::int32_t h, std::int32_t mb) { return call(&::zevPutUndoBufferSize, h, mb); }
// ro is an output that the engine alone can write; this method does not set it. Give it a starting
// value before the call and look at the return value before trusting it, since an absent export
// leaves the starting value in place.
std::int32_t LinkedEngineApi::zevFormFileRead(std::int32_t h, const char* p, std::int32_t* ro) { return call(&::zevFormFileRead, h, p, ro); }
std::int32_t LinkedEngineApi::zevFormFileWrite(std::int32_t h, const char* p) { return call(&::zevFormFileWrite, h, p); }
// This method and the next three take strings alone, without the leading h that the methods before
// them pass. In zevFileConvVer7 both arguments are const char*, so exchanging s and d would
// compile.
std::int32_t LinkedEngineApi::zevCheckFormFileVersion(const char* p) { return call(&::zevCheckFormFileVersion, p); }
std::int32_t LinkedEngineApi::zevReadFilePassword(const char* p) { return call(&::zevReadFilePassword, p); }
std::int32_t LinkedEngineApi::zevGetPassword(const char* t) { return call(&::zevGetPassword, t); }
std::int32_t LinkedEngineApi::zevFileConvVer7(const char* s, const char* d) { return call(&::zevFileConvVer7, s, d); }
std::int32_t LinkedEngineApi::zevCopyFontInfo(std::int32_t s, std::int32_t d) { return call(&::zevCopyFontInfo, s, d); }
// out is a bare pointer with no capacity beside it, so the caller must supply room for whatever
// the engine writes. zevCheckFontInfo, zevAddFontRead and zevGetFontName have the same
// precondition. With an absent export the buffer is not even terminated, so put a zero byte at its
// start if it may be read regardless of the result.
std::int32_t LinkedEngineApi::zevGetFontInfo(std::int32_t h, const char* n, char* out) { return call(&::zevGetFontInfo, h, n, out); }
std::int32_t LinkedEngineApi::zevCheckFontInfo(std::int32_t h, const char* i, char* out) { return call(&::zevCheckFontInfo, h, i, out); }
std::int32_t LinkedEngineApi::zevAddFontRead(std::int32_t h, std::int32_t i, char* out) { return call(&::zevAddFontRead, h, i, out); }
// The interface offers three parameters where the export has four, and this method fills in the
// last. The cast gives the argument pack the exact pointer type of the export. A plain 0 or NULL
// could be deduced as an integer, and an integer variable no longer converts to a pointer inside
// call.
std::int32_t LinkedEngineApi::zevGetEnumFonts(std::int32_t h, std::int32_t* count, std::int32_t* totalLength) {
    // The fourth argument (printer fonts) is not read by the engine.
    return call(&::zevGetEnumFonts, h, count, totalLength, static_cast<const char*>(nullptr));
}
std::int32_t LinkedEngineApi::zevGetFontName(std::int32_t h, char* out) { return call(&::zevGetFontName, h, out); }
// The W ending marks wide-character functions in the Windows API, but both strings here are const
// char*, so wide text cannot be passed without converting it first.
std::int32_t LinkedEngineApi::zevMakeFontInfoW(std::int32_t h, const char* p, const char* f) {
    return call(&::zevMakeFontInfoW, h, p, f);
}
std::int32_t LinkedEngineApi::zevMakeGaijiFile(std::int32_t dc, const char* p) { return call(&::zevMakeGaijiFile, dc, p); }
// Does not use call, because its result is a count and the general -1 would be a bad one: a caller
// may size a list with it or loop up to it. With 0 the list is empty and the loop body does not
// run. A negative answer from an export that is present still goes through unchanged.
std::int32_t LinkedEngineApi::zevGetGaijiNum(const char* p) {
    return ::zevGetGaijiNum ? ::zevGetGaijiNum(p) : 0;  // no engine reader: no glyphs
}
// codes is an array of 16-bit values with no length passed, so it needs room for as many entries
// as the engine writes for this path; three codes take 6 bytes. zevGetGaijiNum takes the same path
// and is the call to make first for the count. Its fallback of 0 does not carry over to this
// method, which answers -1 when its own export is absent.
std::int32_t LinkedEngineApi::zevGetGaijiList(const char* p, std::uint16_t* codes) { return call(&::zevGetGaijiList, p, codes); }
// Here h is the third argument and not the leading one as in the methods around it; the order is
// dc, w, h, p, code. code is 32 bits wide while zevGetGaijiList yields unsigned 16-bit values, so
// widen them without a sign: 0xF040 has to arrive as 61504, and would become -4032 if it went
// through a signed 16-bit variable.
std::int32_t LinkedEngineApi::zevDrawGaiji(std::int32_t dc, std::int32_t w, std::int32_t h, const char* p, std::int32_t code) {
    return call(&::zevDrawGaiji, dc, w, h, p, code);
}
// The page methods pass their numbers on as given. There is no range check and no shift between
// counting from 0 and counting from 1, so the caller has to use the engine's own numbering. In
// zevPageMove the two numbers have the same type, and exchanging them compiles.
std::int32_t LinkedEngineApi::zevPageChange(std::int32_t h, std::int32_t n) { return call(&::zevPageChange, h, n); }
std::int32_t LinkedEngineApi::zevPageInsert(std::int32_t h, std::int32_t n) { return call(&::zevPageInsert, h, n); }
std::int32_t LinkedEngineApi::zevPageDelete(std::int32_t h, std::int32_t n) { return call(&::zevPageDelete, h, n); }
std::int32_t LinkedEngineApi::zevPageCopy(std::int32_t h, std::int32_t n) { return call(&::zevPageCopy, h, n); }
std::int32_t LinkedEngineApi::zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) { return call(&::zevPageMove, h, a, b); }
std::int32_t LinkedEngineApi::zevGetPageKey(std::int32_t h, std::int32_t n, char* out) { return call(&::zevGetPageKey, h, n, out); }

// Spreads FormInfo over the export's positional list: paper, drawing area and grid values, then
// key and text, then the seven label values, and query last. The numbers are copied, so the engine
// gets no pointer into f, while the three strings go over as pointers. With paperWidth 210 and
// paperHeight 297, the fourth and fifth arguments are 210 and 297; exchanged fields would compile
// just as well.
std::int32_t LinkedEngineApi::zevPutFormInfo(std::int32_t h, const FormInfo& f, const char* key, const char* text,
                                             const char* query) {
    return call(&::zevPutFormInfo, h, f.paperSize, f.paperOrient, f.paperWidth, f.paperHeight, f.drawWidth, f.drawHeight,
                f.drawMarginX, f.drawMarginY, f.gridPitchX, f.gridPitchY, f.gridWidthIndex, f.gridHeightIndex, key, text,
                f.labelLayout, f.labelColumns, f.labelRows, f.labelWidth, f.labelHeight, f.labelColumnGap,
                f.labelRowGap, query);
}

// Passes the addresses of the fields, so the engine fills f in place. Those fields have to stay
// std::int32_t, because an enum, a bool or a wider integer would give a pointer of another type
// and stop the build. The list does not mirror zevPutFormInfo: no key comes back, and currentSlot
// is read here but not sent there. A caller that reads a form and writes it again must supply the
// key itself.
std::int32_t LinkedEngineApi::zevGetFormInfo(std::int32_t h, FormInfo& f, char* text, char* query) {
    return call(&::zevGetFormInfo, h, &f.paperSize, &f.paperOrient, &f.paperWidth, &f.paperHeight, &f.drawWidth,
                &f.drawHeight, &f.drawMarginX, &f.drawMarginY, &f.gridPitchX, &f.gridPitchY, &f.gridWidthIndex,
                &f.gridHeightIndex, text, &f.labelLayout, &f.labelColumns, &f.labelRows, &f.labelWidth,
                &f.labelHeight, &f.labelColumnGap, &f.labelRowGap, query, &f.currentSlot);
}

// Six numbers land in f and five strings in separate buffers, whose sizes are not passed. The
// strings keep the order they have in zevPutGlbInfo, but that method has more arguments ahead of
// them: name is the eighth argument here and the eleventh there, after work and temp.
std::int32_t LinkedEngineApi::zevGetFileInfo(std::int32_t h, FileInfo& f, char* name, char* creator, char* description,
                                             char* start, char* end) {
    return call(&::zevGetFileInfo, h, &f.pageCount, &f.fontCount, &f.textPatternSwitch, &f.drawingSetting,
                &f.colorFlag, &f.printMode, name, creator, description, start, end);
}

// Sixteen arguments: h, seven numbers from g and eight strings. The strings share one type, so the
// compiler would not notice start and end in each other's places. They are not copied here and
// have to stay valid at least until the call returns.
std::int32_t LinkedEngineApi::zevPutGlbInfo(std::int32_t h, const GlobalInfo& g, const char* work, const char* temp,
                                            const char* name, const char* creator, const char* description,
                                            const char* start, const char* end, const char* images) {
    return call(&::zevPutGlbInfo, h, g.printing, g.hRulerDc, g.vRulerDc, g.rulerThickness, g.gridAttachMode,
                g.lineWidthDpi, g.passwordDigest, work, temp, name, creator, description, start, end, images);
}

// hgt is the height, spelled this way because h is already the first argument. The same spelling
// is used in other methods of this class that take both.
std::int32_t LinkedEngineApi::zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) {
    return call(&::zevPutFramePoint, h, x, y, w, hgt);
}
// Going by the parameter names, this takes a corner and a size, whereas VbInfo describes its clip
// by clipLeft, clipTop, clipRight and clipBottom. Values cannot be carried from one to the other
// unchanged: a clip from left 100 to right 500 has a width of 400.
std::int32_t LinkedEngineApi::zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hgt) {
    return call(&::zevPutClipInfo, h, l, t, w, hgt);
}
// Check for a negative answer before using this as a length. The fallback -1 turns into a huge
// number when converted to size_t, and adding 1 for a terminator makes it a zero-byte buffer.
// zevFieldInfoGetLength needs the same check.
std::int32_t LinkedEngineApi::zevFieldNameGetLength(std::int32_t h) { return call(&::zevFieldNameGetLength, h); }
std::int32_t LinkedEngineApi::zevFieldNameGetSorted(std::int32_t h, char* b, std::int32_t m) { return call(&::zevFieldNameGetSorted, h, b, m); }
std::int32_t LinkedEngineApi::zevFieldNameSetSorted(std::int32_t h, const char* l) { return call(&::zevFieldNameSetSorted, h, l); }
std::int32_t LinkedEngineApi::zevGetNextFieldName(std::int32_t h, const char* p, char* b) { return call(&::zevGetNextFieldName, h, p, b); }
std::int32_t LinkedEngineApi::zevFieldInfoGetLength(std::int32_t h) { return call(&::zevFieldInfoGetLength, h); }
std::int32_t LinkedEngineApi::zevFieldNameGetString(std::int32_t h, char* b) { return call(&::zevFieldNameGetString, h, b); }
// Finds by name what zevCursorGetObjectInfo finds by position. Both report through a kind pointer
// followed by an index pointer, so code that handles the pair can serve both lookups. The two
// pointers have one type, and exchanging them compiles.
std::int32_t LinkedEngineApi::zevFieldGetObjectInfo(std::int32_t h, const char* name, std::int32_t* kind,
                                                    std::int32_t* index) {
    return call(&::zevFieldGetObjectInfo, h, name, kind, index);
}
std::int32_t LinkedEngineApi::zevFieldInfoGetString(std::int32_t h, char* b) { return call(&::zevFieldInfoGetString, h, b); }
std::int32_t LinkedEngineApi::zevAllocFieldMemory(std::int32_t h) { return call(&::zevAllocFieldMemory, h); }
std::int32_t LinkedEngineApi::zevInitFieldObjInfo(std::int32_t h) { return call(&::zevInitFieldObjInfo, h); }
std::int32_t LinkedEngineApi::zevClearUndoBuffer(std::int32_t h) { return call(&::zevClearUndoBuffer, h); }
std::int32_t LinkedEngineApi::zevObjectsUnselect(std::int32_t h) { return call(&::zevObjectsUnselect, h); }
std::int32_t LinkedEngineApi::zevDrawHruler(std::int32_t h, std::int32_t c) { return call(&::zevDrawHruler, h, c); }
std::int32_t LinkedEngineApi::zevDrawVruler(std::int32_t h, std::int32_t c) { return call(&::zevDrawVruler, h, c); }
// The fallback here is -1 and not 0. Code that treats just a zero device context as failure would
// go on with -1 as if it were a real one, so test for both values before drawing or starting a
// document.
std::int32_t LinkedEngineApi::zevGetPrinterDC(std::int32_t h, const char* n, std::int32_t o, std::int32_t s, std::int32_t w,
                                              std::int32_t l) {
    return call(&::zevGetPrinterDC, h, n, o, s, w, l);
}
// The last two strings are not const, so both need writable storage and a string literal cannot be
// passed. Their sizes are not passed, so the buffers must already be large enough for what the
// engine stores.
std::int32_t LinkedEngineApi::zevPrintDialog(std::int32_t h, std::int32_t w, std::int32_t r, char* c, char* s) {
    return call(&::zevPrintDialog, h, w, r, c, s);
}
// The document start takes dc, the page start takes h, and zevEndPage takes h followed by dc.
// These are int32 values throughout, so passing the wrong one, or exchanging the two in
// zevEndPage, is not caught by the compiler.
std::int32_t LinkedEngineApi::zevStartDoc(std::int32_t dc, const char* n) { return call(&::zevStartDoc, dc, n); }
std::int32_t LinkedEngineApi::zevStartPage(std::int32_t h) { return call(&::zevStartPage, h); }
std::int32_t LinkedEngineApi::zevEndPage(std::int32_t h, std::int32_t dc) { return call(&::zevEndPage, h, dc); }
std::int32_t LinkedEngineApi::zevHtmlHelp(std::int32_t w, const char* f, std::int32_t r, const char* t) {
    return call(&::zevHtmlHelp, w, f, r, t);
}


// Sends the twenty-three fields of v as copies after h. The engine keeps no link to the struct, so
// a later change to v, such as a new zoom or currentPage, does not reach it until this method is
// called again. A field added to VbInfo has no effect here either until the export gains a
// parameter for it.
std::int32_t LinkedEngineApi::zevPutVbInfo(std::int32_t h, const VbInfo& v) {
    return call(&::zevPutVbInfo, h, v.outputKind, v.window, v.dc, v.dc2, v.dpi, v.zoom, v.currentPage, v.pictureWidth,
                v.pictureHeight, v.windowOriginX, v.windowOriginY, v.clipLeft, v.clipTop, v.clipRight, v.clipBottom,
                v.colorFlag, v.gridColor, v.backgroundColor, v.textPatternSwitch, v.drawingSetting, v.fieldNameDisplay,
                v.keyFieldDisplay, v.printMode);
}
// A separate export for one further value that zevPutVbInfo does not send, so both calls are
// needed where both sets of values matter.
std::int32_t LinkedEngineApi::zevPutVbInfo2(std::int32_t h, std::int32_t d) { return call(&::zevPutVbInfo2, h, d); }

// The object methods hand over the caller's own struct pointers, without a copy or a null test.
// The compiled engine reads the bytes by its own idea of the layout, so a field added or moved in
// LineInfo or ExtAttrBlock needs the engine rebuilt with the same definition; the linker would not
// notice a difference.
std::int32_t LinkedEngineApi::zevLinePutInfo(std::int32_t h, const LineInfo* i, const ExtAttrBlock* e) { return call(&::zevLinePutInfo, h, i, e); }
// i is not const because the export's parameter is not; a const BoxInfo* would fail to convert
// inside call. Pass a copy if the original values are needed after the put. The circle and arc
// versions work the same way.
std::int32_t LinkedEngineApi::zevBoxPutInfo(std::int32_t h, BoxInfo* i, const ExtAttrBlock* e) { return call(&::zevBoxPutInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevCirclePutInfo(std::int32_t h, CircleInfo* i, const ExtAttrBlock* e) { return call(&::zevCirclePutInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevArcPutInfo(std::int32_t h, ArcInfo* i, const ExtAttrBlock* e) { return call(&::zevArcPutInfo, h, i, e); }
// Passes one point per call, so a polygon takes a series of these calls. Check the result of each
// one, because a point that was not accepted is not visible in the arguments of zevPolygonPutInfo.
std::int32_t LinkedEngineApi::zevPushPolygonPoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t k,
                                                  std::int32_t kind, std::int32_t closed) {
    return call(&::zevPushPolygonPoint, h, x, y, k, kind, closed);
}
// Takes the polygon's settings and attributes but no coordinates and no point count. The points
// travel separately, through zevPushPolygonPoint.
std::int32_t LinkedEngineApi::zevPolygonPutInfo(std::int32_t h, const PolygonInfo* i, const ExtAttrBlock* e) { return call(&::zevPolygonPutInfo, h, i, e); }
// The text is a string beside TextInfo and not part of the arguments of zevTextChangeInfo. To
// change an existing text together with its settings, zevTextChangeInfo2 is the method that
// carries the string. zevDataPutInfo, zevDataChangeInfo and zevDataChangeInfo2 are divided in the
// same way.
std::int32_t LinkedEngineApi::zevTextPutInfo(std::int32_t h, const TextInfo* i, const ExtAttrBlock* e, const char* t) { return call(&::zevTextPutInfo, h, i, e, t); }
std::int32_t LinkedEngineApi::zevDataPutInfo(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e, const char* t) { return call(&::zevDataPutInfo, h, i, e, t); }
std::int32_t LinkedEngineApi::zevLineChangeInfo(std::int32_t h, const LineInfo* i, const ExtAttrBlock* e) { return call(&::zevLineChangeInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevBoxChangeInfo(std::int32_t h, BoxInfo* i, const ExtAttrBlock* e) { return call(&::zevBoxChangeInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevCircleChangeInfo(std::int32_t h, CircleInfo* i, const ExtAttrBlock* e) { return call(&::zevCircleChangeInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevArcChangeInfo(std::int32_t h, ArcInfo* i, const ExtAttrBlock* e) { return call(&::zevArcChangeInfo, h, i, e); }
// The extra n sits between h and the struct, unlike the line, box, circle and arc versions.
// zevPolygonChangeInfo2 leaves n out, so the two exports are not interchangeable even though the
// rest of their arguments agree.
std::int32_t LinkedEngineApi::zevPolygonChangeInfo(std::int32_t h, std::int32_t n, const PolygonInfo* i, const ExtAttrBlock* e) {
    return call(&::zevPolygonChangeInfo, h, n, i, e);
}
std::int32_t LinkedEngineApi::zevTextChangeInfo(std::int32_t h, const TextInfo* i, const ExtAttrBlock* e) { return call(&::zevTextChangeInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevDataChangeInfo(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e) { return call(&::zevDataChangeInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevLineGetInfo(std::int32_t h, LineInfo* i, ExtAttrBlock* e) { return call(&::zevLineGetInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevBoxGetInfo(std::int32_t h, BoxInfo* i, ExtAttrBlock* e) { return call(&::zevBoxGetInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevCircleGetInfo(std::int32_t h, CircleInfo* i, ExtAttrBlock* e) { return call(&::zevCircleGetInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevArcGetInfo(std::int32_t h, ArcInfo* i, ExtAttrBlock* e) { return call(&::zevArcGetInfo, h, i, e); }
// Five separate int32 outputs come before the struct, where the other shape readers fill just i
// and e. x, y, w, hgt and n share one pointer type, so their order has to be kept by care.
// zevPolygonGetBoxSize returns the first four without needing a PolygonInfo.
std::int32_t LinkedEngineApi::zevPolygonGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                                std::int32_t* hgt, std::int32_t* n, PolygonInfo* i, ExtAttrBlock* e) {
    return call(&::zevPolygonGetInfo, h, x, y, w, hgt, n, i, e);
}
std::int32_t LinkedEngineApi::zevTextGetInfo(std::int32_t h, TextInfo* i, ExtAttrBlock* e) { return call(&::zevTextGetInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevDataGetInfo(std::int32_t h, DataInfo* i, ExtAttrBlock* e) { return call(&::zevDataGetInfo, h, i, e); }
std::int32_t LinkedEngineApi::zevPolygonGetBoxSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                                   std::int32_t* hgt) {
    return call(&::zevPolygonGetBoxSize, h, x, y, w, hgt);
}
std::int32_t LinkedEngineApi::zevCursorCheckSelectObject(std::int32_t h, std::int32_t x, std::int32_t y,
                                                         std::int32_t* several, std::int32_t* cellBefore,
                                                         std::int32_t* cellAfter) {
    return call(&::zevCursorCheckSelectObject, h, x, y, several, cellBefore, cellAfter);
}
// Has the same signature as zevPolygonGetBoxSize and zevGroupGetInfo: h and four output pointers.
// Calling one in place of another compiles, so pick by what is being measured and not by what
// fits.
std::int32_t LinkedEngineApi::zevAreaGetSize(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                             std::int32_t* hgt) {
    return call(&::zevAreaGetSize, h, x, y, w, hgt);
}
std::int32_t LinkedEngineApi::zevPolygonCut(std::int32_t h, std::int32_t x, std::int32_t y) {
    return call(&::zevPolygonCut, h, x, y);
}
std::int32_t LinkedEngineApi::zevCursorGetObjectInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t* kind,
                                                     std::int32_t* index) {
    return call(&::zevCursorGetObjectInfo, h, x, y, kind, index);
}
std::int32_t LinkedEngineApi::zevPolygonChangeMidPtr(std::int32_t h, std::int32_t x, std::int32_t y) {
    return call(&::zevPolygonChangeMidPtr, h, x, y);
}
// Takes dx and dy, whereas zevPolygonChangeMidPtr takes x and y. By these names one expects an
// offset and the other a position: a point at 500 moved to 520 would be 20 here and 520 there.
// Both are plain int32, so a mix-up compiles.
std::int32_t LinkedEngineApi::zevPolygonChangeStartPtr(std::int32_t h, std::int32_t dx, std::int32_t dy) {
    return call(&::zevPolygonChangeStartPtr, h, dx, dy);
}
std::int32_t LinkedEngineApi::zevPolygonChangeInfo2(std::int32_t h, const PolygonInfo* i, const ExtAttrBlock* e) {
    return call(&::zevPolygonChangeInfo2, h, i, e);
}
// The first argument is snap and not h, so passing h out of habit compiles and is taken as the
// snap value. px and py are written through by the engine, or left as they were if the export is
// absent.
std::int32_t LinkedEngineApi::zevArcGridAttach(std::int32_t snap, std::int32_t x, std::int32_t y, std::int32_t w,
                                               std::int32_t hgt, std::int32_t* px, std::int32_t* py) {
    return call(&::zevArcGridAttach, snap, x, y, w, hgt, px, py);
}
std::int32_t LinkedEngineApi::zevDrawAllObj(std::int32_t h) { return call(&::zevDrawAllObj, h); }
std::int32_t LinkedEngineApi::zevClearPicture(std::int32_t h) { return call(&::zevClearPicture, h); }
std::int32_t LinkedEngineApi::zevDrawGrid(std::int32_t h, std::int32_t mode) { return call(&::zevDrawGrid, h, mode); }
std::int32_t LinkedEngineApi::zevObjectsDrawSelectBox(std::int32_t h) { return call(&::zevObjectsDrawSelectBox, h); }
// The drawing methods with a BandPen append its six values in one fixed order: width, style,
// backMode, mixMode, color, backColor. Here they begin at the fourth argument, after h, x and y. A
// change of that order has to be made in the ruler, line, box, circle, arc and polygon methods
// together.
std::int32_t LinkedEngineApi::zevDrawRulerLine(std::int32_t h, std::int32_t x, std::int32_t y, const BandPen& p) {
    return call(&::zevDrawRulerLine, h, x, y, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor);
}
// The coordinates are two points, not a point and a size as in zevPutFramePoint. A line from (100,
// 100) reaching 50 across and 20 down is passed as 100, 100, 150, 120. The box and circle versions
// take their coordinates in the same form.
std::int32_t LinkedEngineApi::zevDrawSingleLine(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                std::int32_t y2, const BandPen& p) {
    return call(&::zevDrawSingleLine, h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor);
}
std::int32_t LinkedEngineApi::zevDrawSingleBox(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                               std::int32_t y2, const BandPen& p) {
    return call(&::zevDrawSingleBox, h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor);
}
std::int32_t LinkedEngineApi::zevDrawSingleCircle(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                  std::int32_t y2, const BandPen& p) {
    return call(&::zevDrawSingleCircle, h, x1, y1, x2, y2, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor);
}
// Eight coordinates come before the pen, the bounding pair first and then sx, sy, ex and ey, so
// the pen's width is the tenth argument here while it is the sixth in zevDrawSingleLine. That
// makes fifteen arguments in total.
std::int32_t LinkedEngineApi::zevDrawSingleArc(std::int32_t h, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                               std::int32_t y2, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                                               std::int32_t ey, const BandPen& p) {
    return call(&::zevDrawSingleArc, h, x1, y1, x2, y2, sx, sy, ex, ey, p.width, p.style, p.backMode, p.mixMode, p.color,
                p.backColor);
}
// Sends the pen and no points, so the shape that is drawn depends on what the engine already holds
// when this is called.
std::int32_t LinkedEngineApi::zevDrawSinglePolygon(std::int32_t h, const BandPen& p) {
    return call(&::zevDrawSinglePolygon, h, p.width, p.style, p.backMode, p.mixMode, p.color, p.backColor);
}
std::int32_t LinkedEngineApi::drawPattern(std::int32_t h, std::int32_t fore, std::int32_t back, std::int32_t hue,
                                          std::int32_t lightness, std::int32_t saturation, std::int32_t dc,
                                          std::int32_t fill, std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t hgt) {
    // The interface keeps colours signed while the export takes them unsigned. The conversion
    // works modulo 2^32 and keeps the bits: 255 stays 255, and -1 becomes 4294967295. The casts
    // make this visible for the two colours and leave hue, lightness and saturation signed.
    return call(&::drawPattern, h, static_cast<std::uint32_t>(fore), static_cast<std::uint32_t>(back), hue, lightness,
                saturation, dc, fill, x, y, w, hgt);
}
// The order differs from drawPattern. There the colours are the second and third arguments and dc
// is the seventh; here dc is the second and the colours are the sixth and seventh. Apart from the
// colours everything is int32, so arguments copied from one call to the other would compile in the
// wrong places.
std::int32_t LinkedEngineApi::g_intfunDrawGrdSample(std::int32_t h, std::int32_t dc, std::int32_t w, std::int32_t hgt,
                                                    std::int32_t count, std::int32_t c1, std::int32_t c2,
                                                    std::int32_t shade, std::int32_t fill, std::int32_t variant) {
    return call(&::g_intfunDrawGrdSample, h, dc, w, hgt, count, static_cast<std::uint32_t>(c1),
                static_cast<std::uint32_t>(c2), shade, fill, variant);
}

// k is a pointer the engine can write through, and it comes before the coordinates, while
// zevObjectsPaste has it last. Being a pointer among integers, it cannot be misplaced without a
// compile error. If the export is absent, *k keeps its earlier value, so an old result must not be
// read as a new one.
std::int32_t LinkedEngineApi::zevObjectsSelect(std::int32_t h, std::int32_t* k, std::int32_t x, std::int32_t y,
                                               std::int32_t w, std::int32_t hgt) {
    return call(&::zevObjectsSelect, h, k, x, y, w, hgt);
}
std::int32_t LinkedEngineApi::zevObjectsSelectAll(std::int32_t h, std::int32_t* k) { return call(&::zevObjectsSelectAll, h, k); }
std::int32_t LinkedEngineApi::zevObjectsCopy(std::int32_t h) { return call(&::zevObjectsCopy, h); }
std::int32_t LinkedEngineApi::zevObjectsPaste(std::int32_t h, std::int32_t u, std::int32_t p, std::int32_t* k) {
    return call(&::zevObjectsPaste, h, u, p, k);
}
std::int32_t LinkedEngineApi::zevObjectsDelete(std::int32_t h, std::int32_t u) { return call(&::zevObjectsDelete, h, u); }
std::int32_t LinkedEngineApi::zevObjectsForward(std::int32_t h) { return call(&::zevObjectsForward, h); }
std::int32_t LinkedEngineApi::zevObjectsBackward(std::int32_t h) { return call(&::zevObjectsBackward, h); }
std::int32_t LinkedEngineApi::zevObjectsGroup(std::int32_t h, std::int32_t u) { return call(&::zevObjectsGroup, h, u); }
std::int32_t LinkedEngineApi::zevObjectsUngroup(std::int32_t h, std::int32_t u) { return call(&::zevObjectsUngroup, h, u); }
// k is a plain value here, unlike in the select, paste, undo and redo methods, where it is a
// pointer that the engine can fill. A result obtained there has to be passed on by its value.
std::int32_t LinkedEngineApi::zevObjectsResize(std::int32_t h, std::int32_t k, std::int32_t c) {
    return call(&::zevObjectsResize, h, k, c);
}
std::int32_t LinkedEngineApi::zevAllObjectsLock(std::int32_t h) { return call(&::zevAllObjectsLock, h); }
std::int32_t LinkedEngineApi::zevSelectObjectsLock(std::int32_t h) { return call(&::zevSelectObjectsLock, h); }
std::int32_t LinkedEngineApi::zevObjectsUnlock(std::int32_t h) { return call(&::zevObjectsUnlock, h); }
std::int32_t LinkedEngineApi::zevSousaUndo(std::int32_t h, std::int32_t* k) { return call(&::zevSousaUndo, h, k); }
std::int32_t LinkedEngineApi::zevSousaRedo(std::int32_t h, std::int32_t* k) { return call(&::zevSousaRedo, h, k); }
std::int32_t LinkedEngineApi::zevObjectsChangeInfo(std::int32_t h, std::int32_t c, std::int32_t a, std::int32_t b,
                                                   std::int32_t u) {
    return call(&::zevObjectsChangeInfo, h, c, a, b, u);
}
// Sends fourteen fields of g after h, without the grid's string. zevGridChangeInfo2 is the same
// call with the string added. The field order is repeated by hand in zevGridPutInfo,
// zevGridChangeInfo2 and zevGridGetInfo, so an edit to one of the four has to be weighed against
// the other three.
std::int32_t LinkedEngineApi::zevGridChangeInfo(std::int32_t h, const GridValues& g) {
    return call(&::zevGridChangeInfo, h, g.x, g.y, g.width, g.height, g.textLength, g.fieldNumber, g.charPitch, g.bold,
                g.italic, g.fontNumber, g.fontSize, g.widthRatio, g.textColor, g.backColor);
}
// The eight values are separate parameters and not a struct, so here the caller is the one who has
// to keep them in order. The method adds nothing and passes them straight through. It does not
// carry the data string; zevBigChangeInfo2 does.
std::int32_t LinkedEngineApi::zevBigChangeInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w,
                                               std::int32_t hgt, std::int32_t fixed, std::int32_t type,
                                               std::int32_t length, std::int32_t field) {
    return call(&::zevBigChangeInfo, h, x, y, w, hgt, fixed, type, length, field);
}
std::int32_t LinkedEngineApi::zevDataChangeInfo2(std::int32_t h, const DataInfo* i, const ExtAttrBlock* e, const char* t) {
    return call(&::zevDataChangeInfo2, h, i, e, t);
}
// i is not const here, although zevTextChangeInfo takes the same struct as const. The engine may
// therefore change the caller's TextInfo during this call, which matters when one struct is reused
// for several objects.
std::int32_t LinkedEngineApi::zevTextChangeInfo2(std::int32_t h, TextInfo* i, const ExtAttrBlock* e, const char* t) {
    return call(&::zevTextChangeInfo2, h, i, e, t);
}
// The string follows the numbers: textColor is the fourteenth argument, backColor the fifteenth
// and t the sixteenth. g is read through a const reference and its numbers are copied, so the
// caller's values are the same after the call.
std::int32_t LinkedEngineApi::zevGridPutInfo(std::int32_t h, const GridValues& g, const char* t) {
    return call(&::zevGridPutInfo, h, g.x, g.y, g.width, g.height, g.textLength, g.fieldNumber, g.charPitch, g.bold,
                g.italic, g.fontNumber, g.fontSize, g.widthRatio, g.textColor, g.backColor, t);
}
std::int32_t LinkedEngineApi::zevBigPutInfo(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w,
                                            std::int32_t hgt, std::int32_t fixed, std::int32_t type,
                                            std::int32_t length, std::int32_t field, const char* data) {
    return call(&::zevBigPutInfo, h, x, y, w, hgt, fixed, type, length, field, data);
}
std::int32_t LinkedEngineApi::zevGetNextFieldNo(std::int32_t h) { return call(&::zevGetNextFieldNo, h); }
// The two input strings are the fifth and tenth arguments and both are const char*, so exchanging
// o and d compiles. text and width are outputs: text needs writable storage large enough for what
// the engine stores, as its size is not passed, and width should be read after the result has been
// checked.
std::int32_t LinkedEngineApi::zevDrawBarcode(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t height,
                                             const char* o, std::int32_t gap, std::int32_t kind, std::int32_t check,
                                             std::int32_t rotation, const char* d, char* text, std::int32_t* width,
                                             std::int32_t mode) {
    return call(&::zevDrawBarcode, h, x, y, height, o, gap, kind, check, rotation, d, text, width, mode);
}
// In this method h is an output pointer for the second measure and not the leading argument of the
// other methods. Give both outputs a value beforehand; with an absent export they are not written
// and the answer is -1, which is not the same as a file the engine has turned down.
std::int32_t LinkedEngineApi::zevCheckImageFile(const char* p, std::int32_t* w, std::int32_t* h) {
    return call(&::zevCheckImageFile, p, w, h);
}
std::int32_t LinkedEngineApi::zevPolygonGridAttach(std::int32_t h) { return call(&::zevPolygonGridAttach, h); }
// Flattens the two boxes one after the other, f first. With f = {100, 200, 300, 400}, t = {100,
// 200, 600, 400} and undo 1, the arguments after h are 100, 200, 300, 400, 100, 200, 600, 400, 1.
// The boxes have the same type, so a caller that exchanges them gets no compile error.
std::int32_t LinkedEngineApi::zevObjectsChangeSize(std::int32_t h, const TwipsBox& f, const TwipsBox& t,
                                                   std::int32_t undo) {
    return call(&::zevObjectsChangeSize, h, f.x, f.y, f.width, f.height, t.x, t.y, t.width, t.height, undo);
}
// Carries the same arguments as zevGridPutInfo, in the same order, but goes to the change export.
// The two differ just in the function named, which is easy to overlook when copying one to make
// the other.
std::int32_t LinkedEngineApi::zevGridChangeInfo2(std::int32_t h, const GridValues& g, const char* t) {
    return call(&::zevGridChangeInfo2, h, g.x, g.y, g.width, g.height, g.textLength, g.fieldNumber, g.charPitch,
                g.bold, g.italic, g.fontNumber, g.fontSize, g.widthRatio, g.textColor, g.backColor, t);
}
// Has the argument list of zevBigPutInfo with data at the end. Use this one when the string
// changes too, and zevBigChangeInfo when just the eight values do.
std::int32_t LinkedEngineApi::zevBigChangeInfo2(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t hgt, std::int32_t fixed, std::int32_t type,
                                                std::int32_t length, std::int32_t field, const char* data) {
    return call(&::zevBigChangeInfo2, h, x, y, w, hgt, fixed, type, length, field, data);
}
std::int32_t LinkedEngineApi::zevGroupGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                              std::int32_t* hgt) {
    return call(&::zevGroupGetInfo, h, x, y, w, hgt);
}
// Fills g field by field in the order in which the put and change methods send it, so a struct
// read here can be altered in one field and handed to zevGridChangeInfo. Check the result first:
// with an absent export g is untouched, and writing it back would send whatever it held before.
// The string is read separately, through zevGridGetString.
std::int32_t LinkedEngineApi::zevGridGetInfo(std::int32_t h, GridValues& g) {
    return call(&::zevGridGetInfo, h, &g.x, &g.y, &g.width, &g.height, &g.textLength, &g.fieldNumber, &g.charPitch,
                &g.bold, &g.italic, &g.fontNumber, &g.fontSize, &g.widthRatio, &g.textColor, &g.backColor);
}
// The outputs follow the order of the values in zevBigPutInfo and zevBigChangeInfo, from x to
// field. They are eight pointers of one type, so a caller has to match them by position.
std::int32_t LinkedEngineApi::zevBigGetInfo(std::int32_t h, std::int32_t* x, std::int32_t* y, std::int32_t* w,
                                            std::int32_t* hgt, std::int32_t* fixed, std::int32_t* type,
                                            std::int32_t* length, std::int32_t* field) {
    return call(&::zevBigGetInfo, h, x, y, w, hgt, fixed, type, length, field);
}
// The third argument is still passed on although it is called unused, because the export declares
// three parameters and a call with two would not compile. It should not be taken for the size of
// b, so b needs enough room whatever number is given.
std::int32_t LinkedEngineApi::zevTextGetString(std::int32_t h, char* b, std::int32_t unused) {
    return call(&::zevTextGetString, h, b, unused);
}
// This method and the next two take just h and a buffer, so nothing tells the engine how much room
// there is. Make the buffer large enough before calling, and treat its contents as unset when the
// answer is -1.
std::int32_t LinkedEngineApi::zevDataGetString(std::int32_t h, char* b) { return call(&::zevDataGetString, h, b); }
std::int32_t LinkedEngineApi::zevGridGetString(std::int32_t h, char* b) { return call(&::zevGridGetString, h, b); }
std::int32_t LinkedEngineApi::zevBigGetString(std::int32_t h, char* b) { return call(&::zevBigGetString, h, b); }

}  // namespace rpt::designer
