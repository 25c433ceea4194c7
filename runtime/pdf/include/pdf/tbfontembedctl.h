// An embedded face: its family name, font file and face index, and the chain of subset fonts
// that receive its characters as they are drawn.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/tbfontembed.h"
#include "pdf/tbfontfile.h"

namespace rpt::pdf {

class CTbFontEmbedCtl {
public:
    // The first subset font is made at once and holds the space as its first character.
    CTbFontEmbedCtl(std::string family, std::string path, int faceIndex);

    // Reads the face from the font file; 0 or a FontFileResult. Until it succeeds no character
    // gets a code.
    int readFontFile();
    // Uses a face that the caller has read already.
    void setFace(std::shared_ptr<const TrueTypeFace> face);

    // The code (40 to 126) of a character, 0 when the face has no glyph for it. objNo receives
    // the object number of the subset font holding it; isNew is 1 when a new subset font was
    // opened for it, numbered objectCount + 1 (the caller reserves its four objects).
    int get_CID(char16_t c, int& objNo, int objectCount, int& isNew);
    // The advance a subset font's /Widths gives the character, in thousandths of the font size
    // (the missing glyph's for a character the face lacks).
    int widthOf(char16_t c) const;

    int get_FontEmbedCount() const { return int(subsets_.size()); }
    CTbFontEmbed& subset(int i) { return *subsets_.at(std::size_t(i)); }
    const std::string& familyName() const { return family_; }
    const std::string& filePath() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    bool active() const { return active_; }
    void setActive(bool a) { active_ = a; }
    const TrueTypeFace* face() const { return face_.get(); }

    int makeFontSubset(int i) { return subset(i).makeFontSubset(); }
    long get_FontDescLen(int i, int piece) { return subset(i).get_FontDescLen(piece); }
    std::span<const u8> get_FontDescData(int i, int piece) { return subset(i).get_FontDescData(piece); }
    void put_ObjNo(int i, int n) { subset(i).put_ObjNo(n); }
    int get_ObjNo(int i) { return subset(i).get_ObjNo(); }
    // Whether object n is one of this face's subset fonts.
    bool holdsObject(int n) const {
        for (const auto& s : subsets_)
            if (s->get_ObjNo() == n) return true;
        return false;
    }

    void put_FontAscent(int i, int v) { subset(i).put_FontAscent(v), fontAscent_ = v; }
    void put_TmAscent(int i, int v) { subset(i).put_TmAscent(v), tmAscent_ = v; }
    void put_TmDescent(int i, int v) { subset(i).put_TmDescent(v), tmDescent_ = v; }
    void put_TmInternalLeading(int i, int v) { subset(i).put_TmInternalLeading(v), tmInternalLeading_ = v; }
    void put_FontSize(int i, int v) { subset(i).put_FontSize(0), fontSize_ = v; }
    int get_FontAscent() const { return fontAscent_; }
    int get_TmAscent() const { return tmAscent_; }
    int get_TmDescent() const { return tmDescent_; }
    int get_TmInternalLeading() const { return tmInternalLeading_; }
    int get_FontSize() const { return fontSize_; }

private:
    int advanceOf(char16_t c) const;

    bool active_ = false;
    std::string family_, path_;
    int faceIndex_ = 0;
    std::shared_ptr<const TrueTypeFace> face_;
    std::vector<std::unique_ptr<CTbFontEmbed>> subsets_;
    // Where each character asked for went: subsets only grow, so a character keeps its subset and
    // code, and text asks for the same characters again and again.
    struct Placement {
        int subset = 0;
        int code = 0;
        int width = 0;  // as widthOf gives it
    };
    std::unordered_map<char16_t, Placement> placed_;
    int fontAscent_ = 0, tmAscent_ = 0, tmDescent_ = 0, tmInternalLeading_ = 0, fontSize_ = 0;
};

}  // namespace rpt::pdf
