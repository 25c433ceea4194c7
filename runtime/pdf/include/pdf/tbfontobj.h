// One font resource written into the document: the name it was made under, its PostScript
// name, its form (Shift-JIS or UTF-16) and the metrics that text placement needs.
#pragma once

#include <string>

#include "pdf/fontmetricsfields.h"

namespace rpt::pdf {

class CTbFontObj : public FontMetricsFields {
public:
    CTbFontObj(std::string name, std::string postScriptName) : name_(std::move(name)), psName_(std::move(postScriptName)) {}

    const std::string& name() const { return name_; }
    const std::string& postScriptName() const { return psName_; }

    int form = 0;              // 0: standard or Shift-JIS resource; 1: UTF-16 resource
    bool standard = false;     // one of the fourteen standard fonts (no CID descendant)

    void put_FontObjNo(int v) { objNo_ = v; }
    int get_FontObjNo() const { return objNo_; }

private:
    std::string name_, psName_;
    int objNo_ = 0;
};

}  // namespace rpt::pdf
