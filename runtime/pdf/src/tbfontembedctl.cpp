#include "pdf/tbfontembedctl.h"

namespace rpt::pdf {

CTbFontEmbedCtl::CTbFontEmbedCtl(std::string family, std::string path, int faceIndex)
    : family_(std::move(family)), path_(std::move(path)), faceIndex_(faceIndex) {
    subsets_.push_back(std::make_unique<CTbFontEmbed>(nullptr));
    subsets_.back()->get_CID(u' ');
}

void CTbFontEmbedCtl::setFace(std::shared_ptr<const TrueTypeFace> face) {
    face_ = std::move(face);
    // Subset fonts made before the face was read keep their characters and take the face.
    for (auto& s : subsets_) {
        auto replacement = std::make_unique<CTbFontEmbed>(face_);
        for (char16_t c : s->chars()) replacement->get_CID(c);
        replacement->put_ObjNo(s->get_ObjNo());
        replacement->put_FontSize(s->get_FontSize());
        replacement->put_FontAscent(s->get_FontAscent());
        replacement->put_TmAscent(s->get_TmAscent());
        replacement->put_TmDescent(s->get_TmDescent());
        replacement->put_TmInternalLeading(s->get_TmInternalLeading());
        s = std::move(replacement);
    }
}

int CTbFontEmbedCtl::readFontFile() {
    FontFile file;
    int rc = file.openPath(path_, faceIndex_);
    if (rc != kFontOk) return rc;
    auto face = std::make_shared<TrueTypeFace>();
    if ((rc = face->read(file)) != kFontOk) return rc;
    if ((rc = face->readOutlines()) != kFontOk) return rc;
    setFace(std::move(face));
    return kFontOk;
}

int CTbFontEmbedCtl::get_CID(char16_t c, int& objNo, int objectCount, int& isNew) {
    objNo = 0;
    isNew = 0;
    if (!face_) return 0;
    if (auto known = placed_.find(c); known != placed_.end()) {
        objNo = subsets_[std::size_t(known->second.subset)]->get_ObjNo();
        return known->second.code;
    }
    if (face_->glyphFor(c) < 0) return 0;
    for (std::size_t i = 0; i < subsets_.size(); ++i) {
        if (int code = subsets_[i]->get_CID(c)) {
            objNo = subsets_[i]->get_ObjNo();
            placed_[c] = {int(i), code};
            return code;
        }
    }
    auto s = std::make_unique<CTbFontEmbed>(face_);
    s->put_ObjNo(objectCount + 1);
    s->put_FontAscent(fontAscent_);
    s->put_TmAscent(tmAscent_);
    s->put_TmDescent(tmDescent_);
    s->put_TmInternalLeading(tmInternalLeading_);
    s->put_FontSize(fontSize_);
    int code = s->get_CID(c);
    objNo = s->get_ObjNo();
    isNew = 1;
    subsets_.push_back(std::move(s));
    placed_[c] = {int(subsets_.size()) - 1, code};
    return code;
}

}  // namespace rpt::pdf
