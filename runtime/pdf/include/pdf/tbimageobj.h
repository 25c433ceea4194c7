// One image XObject of a document: the name and raster operation it was drawn under, which
// together decide whether a later placement can reuse it, and its object number.
#pragma once

#include <string>

namespace rpt::pdf {

class CTbImageObj {
public:
    explicit CTbImageObj(const char* name) : name_(name ? name : "") {}

    void put_ImageObjNo(int objectNumber, int rasterOp) {
        objectNumber_ = objectNumber;
        rasterOp_ = rasterOp;
    }
    int get_ImageObjNo() const { return objectNumber_; }
    int rasterOp() const { return rasterOp_; }
    const std::string& name() const { return name_; }
    // Byte comparison of the names, and equal raster operations.
    bool matches(const char* name, int rasterOp) const { return rasterOp_ == rasterOp && name_ == (name ? name : ""); }

private:
    std::string name_;
    int rasterOp_ = 0;
    int objectNumber_ = 0;
};

}  // namespace rpt::pdf
