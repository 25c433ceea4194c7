/*
 * Spreads the characters of one font over a growing list of subset fonts and remembers the subset,
 * code and width of each placed character. readFontFile loads a face and hands it to setFace;
 * until a face is set, get_CID returns 0 and widths are 0. After that, get_CID answers from the
 * placement map or tries the last subset, and opens another one when that gives no code.
 */
#include "pdf/tbfontembedctl.h"

namespace rpt::pdf {

CTbFontEmbedCtl::CTbFontEmbedCtl(std::string family, std::string path, int faceIndex)
    : family_(std::move(family)), path_(std::move(path)), faceIndex_(faceIndex) {
    subsets_.push_back(std::make_unique<CTbFontEmbed>(nullptr));
    placed_[u' '] = {0, subsets_.back()->get_CID(u' '), 0};
}

void CTbFontEmbedCtl::setFace(std::shared_ptr<const TrueTypeFace> face) {
    face_ = std::move(face);
    // Widths recorded while there was no face are 0, so they are computed again from the new one.
    for (auto& [c, placement] : placed_) placement.width = advanceOf(c);
    // Subset fonts made before the face was read keep their characters and take the face.
    for (auto& s : subsets_) {
        auto replacement = std::make_unique<CTbFontEmbed>(face_);
        // The codes in placed_ are not rewritten here, so replaying the characters in order has to
        // hand out the same codes as before.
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
    // The face is built apart and handed over after both reads succeed, so a failure leaves the
    // present face and subsets in use.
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
    // Subsets fill in order and never lose a character, so only the last one can have room.
    if (!subsets_.empty()) {
        const std::size_t last = subsets_.size() - 1;
        if (int code = subsets_[last]->get_CID(c)) {
            objNo = subsets_[last]->get_ObjNo();
            placed_[c] = {int(last), code, advanceOf(c)};
            return code;
        }
    }
    auto s = std::make_unique<CTbFontEmbed>(face_);
    // The new font takes the next object number: with objectCount 12 it becomes 13, and isNew
    // tells the caller that this number is taken.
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
    placed_[c] = {int(subsets_.size()) - 1, code, advanceOf(c)};
    return code;
}

int CTbFontEmbedCtl::widthOf(char16_t c) const {
    if (auto known = placed_.find(c); known != placed_.end()) return known->second.width;
    return advanceOf(c);
}

int CTbFontEmbedCtl::advanceOf(char16_t c) const {
    if (!face_) return 0;
    // The subset's hmtx takes the source glyph's metrics, glyph 0's for a character it lacks.
    const int glyph = face_->glyphFor(c);
    const auto& metrics = face_->hmetrics();
    const std::size_t source = glyph < 0 ? 0 : std::size_t(glyph);
    return source < metrics.size() ? face_->scaled(metrics[source].advanceWidth) : 0;
}

}  // namespace rpt::pdf
