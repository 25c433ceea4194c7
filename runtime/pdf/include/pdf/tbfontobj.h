// One font resource written into the document: the name it was made under, its PostScript
// name, its form (Shift-JIS or UTF-16) and the metrics that text placement needs.
#pragma once

#include <string>

namespace rpt::pdf {

class CTbFontObj {
public:
    CTbFontObj(std::string name, std::string postScriptName) : name_(std::move(name)), psName_(std::move(postScriptName)) {}

    const std::string& name() const { return name_; }
    const std::string& postScriptName() const { return psName_; }

    int form = 0;              // 0: standard or Shift-JIS resource; 1: UTF-16 resource
    bool standard = false;     // one of the fourteen standard fonts (no CID descendant)

    void put_FontObjNo(int v) { objNo_ = v; }
    int get_FontObjNo() const { return objNo_; }
    void put_FontSize(int v) { size_ = v; }
    int get_FontSize() const { return size_; }
    void put_FontAscent(int v) { fontAscent_ = v; }
    int get_FontAscent() const { return fontAscent_; }
    void put_TmAscent(int v) { tmAscent_ = v; }
    int get_TmAscent() const { return tmAscent_; }
    void put_TmDescent(int v) { tmDescent_ = v; }
    int get_TmDescent() const { return tmDescent_; }
    void put_TmInternalLeading(int v) { tmInternalLeading_ = v; }
    int get_TmInternalLeading() const { return tmInternalLeading_; }

private:
    std::string name_, psName_;
    int size_ = 0, objNo_ = 0, fontAscent_ = 0, tmAscent_ = 0, tmDescent_ = 0, tmInternalLeading_ = 0;
};

}  // namespace rpt::pdf
