// The writer's handle on the TrueType file it reads: which file, and which font of a
// collection. Table reads go through the TrueType reader of the font code.
#pragma once

#include <cstdint>
#include <string>

namespace rpt::pdf {

class CTbPdfCom {
public:
    // Replaces the file name and the font index within a collection.
    void g_subPutFontFamilyFileName(const char* fileName, int fontIndex);
    // Replaces the file name only.
    void g_subPutFontFileName(const char* fileName);

    const std::string& fileName() const { return fileName_; }
    bool hasFile() const { return hasFile_; }
    int fontIndex() const { return fontIndex_; }

    // Big-endian file values to host order, in place.
    static void blChange4(std::uint32_t& value);
    static void blChange2(std::uint16_t& value);

private:
    std::string fileName_;
    bool hasFile_ = false;
    int fontIndex_ = 0;
};

}  // namespace rpt::pdf
