// Builds forms of several pages, fonts and objects of every kind for tests and the demo.
// Objects are given in twips; every object added at top level gets a sequence entry.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/formfile.h"

namespace rpt::model {

struct ObjectRef {
    int kind = 0;
    i32 index = 0;
};

class FormBuilder {
public:
    explicit FormBuilder(int version = kVersionPage);

    FormHeader& header() { return form_.header; }
    int addFont(const char* face, bool trueType = true, u8 charSet = 128, u8 pitchAndFamily = 0x31);

    // Starts a new page; the following objects go to it.
    PageData& addPage(const std::string& key, i32 paperWidth = 11906, i32 paperHeight = 16838);
    PageData& page() { return form_.pages.back(); }

    ObjectRef line(i32 x, i32 y, i32 dx, i32 dy, i32 width = 65536 + 25, i32 color = 0);
    ObjectRef box(i32 x, i32 y, i32 w, i32 h, i16 fill = 0, i32 width = 65536 + 25);
    ObjectRef circle(i32 x, i32 y, i32 w, i32 h, i16 fill = 0);
    ObjectRef arc(i32 x, i32 y, i32 w, i32 h, i16 arcKind, std::pair<i32, i32> start, std::pair<i32, i32> end);
    // points are absolute; the builder stores point 0 absolute and the others relative to it
    ObjectRef polygon(const std::vector<std::pair<i32, i32>>& points, bool closed, bool bezier = false);
    ObjectRef text(i32 x, i32 y, i32 w, i32 h, const std::string& text, int font = 0, i16 sizeTenths = 105);
    ObjectRef textUtf16(i32 x, i32 y, i32 w, i32 h, const std::u16string& text, int font = 0, i16 sizeTenths = 105);
    ObjectRef dataField(i32 x, i32 y, i32 w, i32 h, const std::string& infoString, i16 fieldNumber, int font = 0,
                        i16 sizeTenths = 105);
    ObjectRef grid(i32 x, i32 y, i32 w, i32 h, const std::string& infoString, i16 fieldNumber, i16 font = -1);
    ObjectRef big(i32 x, i32 y, i32 w, i32 h, BigObjectType type, const std::string& infoString, i16 fieldNumber,
                  bool fixed);
    // Groups objects added before (they lose their sequence entries and become members).
    ObjectRef group(const std::vector<ObjectRef>& members);

    // Old-generation records for reading and conversion tests (kinds 2 to 8).
    ObjectRef rawRecord(int kind, const void* record);

    const FormToWrite& form() const { return form_; }
    std::vector<u8> bytes() const { return writeFormFile(form_); }

private:
    template <typename R>
    std::pair<R*, i32> appendChain(int kind, int records);
    void addSeq(const ObjectRef& ref);
    ObjectRef addText2(int kind, i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, i16 size, bool utf16);

    FormToWrite form_;
};

}  // namespace rpt::model
