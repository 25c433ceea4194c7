// EngineApi on the engine library the program is linked with. Exports that the library does not
// have yet are bound weakly: their calls answer -1, and missingExports() names them.
#pragma once

#include <vector>

#include "designer/core/engine_api.h"

namespace rpt::designer {

class LinkedEngineApi final : public EngineApi {
public:
    // The exports this binding uses that the loaded engine library lacks.
    static std::vector<const char*> missingExports();

protected:
    std::int32_t zevInitMemAlloc() override;
    std::int32_t zevTermMemFree(std::int32_t h) override;
    std::int32_t zevFreeAllMemory(std::int32_t h) override;
    std::int32_t zevSetVersion(std::int32_t h, std::int32_t version) override;
    std::int32_t zevGetVersion(std::int32_t h) override;
    std::int32_t zevPutUndoBufferSize(std::int32_t h, std::int32_t megabytes) override;
    std::int32_t zevFormFileRead(std::int32_t h, const char* path, std::int32_t* readOnly) override;
    std::int32_t zevFormFileWrite(std::int32_t h, const char* path) override;
    std::int32_t zevCheckFormFileVersion(const char* path) override;
    std::int32_t zevReadFilePassword(const char* path) override;
    std::int32_t zevGetPassword(const char* text) override;
    std::int32_t zevFileConvVer7(const char* source, const char* destination) override;
    std::int32_t zevAddFontRead(std::int32_t h, std::int32_t index, char* out) override;
    std::int32_t zevPageChange(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageInsert(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageDelete(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageCopy(std::int32_t h, std::int32_t n) override;
    std::int32_t zevPageMove(std::int32_t h, std::int32_t a, std::int32_t b) override;
    std::int32_t zevGetPageKey(std::int32_t h, std::int32_t n, char* out) override;
    std::int32_t zevPutFormInfo(std::int32_t h, const FormInfo& numbers, const char* pageKey, const char* pageText,
                                const char* queryText) override;
    std::int32_t zevGetFormInfo(std::int32_t h, FormInfo& numbers, char* pageText, char* queryText) override;
    std::int32_t zevGetFileInfo(std::int32_t h, FileInfo& numbers, char* formName, char* creator, char* description,
                                char* kinsokuStart, char* kinsokuEnd) override;
    std::int32_t zevPutGlbInfo(std::int32_t h, const GlobalInfo& numbers, const char* workFile, const char* tempFile,
                               const char* formName, const char* creator, const char* description,
                               const char* kinsokuStart, const char* kinsokuEnd, const char* imageDir) override;
    std::int32_t zevPutFramePoint(std::int32_t h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) override;
    std::int32_t zevPutClipInfo(std::int32_t h, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t hgt) override;
    std::int32_t zevFieldNameGetLength(std::int32_t h) override;
    std::int32_t zevFieldNameGetSorted(std::int32_t h, char* buffer, std::int32_t mode) override;
    std::int32_t zevFieldNameSetSorted(std::int32_t h, const char* list) override;
    std::int32_t zevFieldInfoGetLength(std::int32_t h) override;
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
};

}  // namespace rpt::designer
