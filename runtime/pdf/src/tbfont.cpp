/*
 * Finds, writes and selects the fonts of a PDF document: the standard ones, CID fonts referred to
 * by name, and TrueType faces embedded as subsets. set_PdfFont takes a request, looks for an
 * embedded face or an existing font object of that name, writes new objects when there is none,
 * and puts a Tf operator into the content stream. set_PdfShiftjisFont and set_PdfUnicodeFont then
 * switch that font between its two text forms, so set_PdfFont has to come first. The request and
 * the current selection live in the writer (w_), while the metrics of the font looked up last live
 * here. Faces to embed are registered once, receive reserved objects in each document through
 * startDocument, and are filled in by writeFontEmbed.
 */
#include "pdf/tbfont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/fileio.h"
#include "model/line_metrics.h"
#include "pdf/tbfontembed.h"
#include "pdf/tbpdflib.h"
#include "text/errorfile.h"
#include "text/textcodes.h"
#include "text/uni2sj.h"

namespace rpt::pdf {

namespace {

constexpr std::size_t kMaxNameBytes = 128;
// Limits how many font files fileBytes keeps, not how many bytes they take together.
constexpr std::size_t kMaxCachedFiles = 16;

// One of the standard fonts a PDF can name without a font file or a descriptor. Names are compared
// exactly, so "helvetica" or "Arial" is not found here and goes the way of a font file.
struct StockFont {
    const char* name;
    bool winAnsi;
};
constexpr StockFont kStockFonts[] = {
    {"Times-Roman", true},    {"Times-Bold", true},        {"Times-Italic", true},
    {"Times-BoldItalic", true}, {"Helvetica", true},       {"Helvetica-Bold", true},
    {"Helvetica-Oblique", true}, {"Helvetica-BoldOblique", true}, {"Courier", true},
    {"Courier-Bold", true},   {"Courier-Oblique", true},   {"Courier-BoldOblique", true},
    {"Symbol", false},        {"ZapfDingbats", false},
};

// A name string as the writer compares and lists names: UTF-16 ones in Shift-JIS, others as
// stored; at most 128 bytes.
std::string nameText(const NameString& n) {
    std::string out;
    if (n.isUtf16()) {
        std::u16string s = n.utf16();
        // One byte more than the conversion may fill, and zeroed, so that strlen below always
        // finds an end.
        char buf[kMaxNameBytes + 1] = {};
        int need = text::g_intfunWideCharToMultiByte(932, 0, s.data(), int(s.size()), buf, int(kMaxNameBytes), nullptr,
                                                     nullptr, 0);
        // A failed conversion reports 0 or less and yields an empty name, whatever it left in the
        // buffer.
        out.assign(buf, std::min<std::size_t>(std::strlen(buf), std::size_t(need > 0 ? need : 0)));
    } else {
        out.assign(n.bytes.begin(), n.bytes.end());
    }
    if (out.size() > kMaxNameBytes) out.resize(kMaxNameBytes);
    return out;
}

// Removes spaces only, at both ends; tabs and other white space stay. A text of nothing but spaces
// becomes empty in the first erase, and the second then has nothing to do.
std::string trim(std::string s) {
    auto notBlank = [](unsigned char c) { return c != ' '; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    return s;
}

std::string pdfName(const std::string& name) {
    std::string s = "/";
    appendPdfName(s, name);
    return s;
}

}  // namespace

CTbPdfFonts::CTbPdfFonts(CTbPdfLib& writer) : w_(writer) {}
CTbPdfFonts::~CTbPdfFonts() = default;

// Returns the cached bytes of a font file, reading it on first use, or null when it cannot be
// read. A failure is not remembered, so the next call tries the file again.
std::shared_ptr<const std::vector<u8>> CTbPdfFonts::fileBytes(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    // Paths come in Shift-JIS like every runtime file name and are opened as UTF-8.
    auto bytes = readWholeFile(text::fileNameToUtf8(path), kMaxFontFileBytes);
    if (!bytes) return nullptr;
    // Makes room by dropping whichever entry the container holds first, not the one unused for
    // longest. Callers that still hold the shared pointer keep their bytes, so dropping an entry
    // never pulls data from under a face being read.
    if (files_.size() >= kMaxCachedFiles) files_.erase(files_.begin());
    auto shared = std::make_shared<const std::vector<u8>>(std::move(*bytes));
    files_[path] = shared;
    return shared;
}

// Result: with a family name, the index of the face that has it (-1 when none has); without
// one, 0 when the list (family names of a face separated by ",", faces by ":") fitted into
// the buffer, else the size it needs; -1 for an unreadable file or one without family names.
int CTbPdfFonts::getAllFontFamilyName(const char* file, int bufferSize, char* buffer, const char* family) {
    std::string search;
    if (family) {
        search = family;
        // A leading '@' asks for the vertical variant of a face, and the name table is searched
        // for the family without it. set_PdfFont keeps the '@' in the name it selects by.
        if (!search.empty() && search[0] == '@') search.erase(0, 1);
        search = (search.size() >= 2 && search.size() <= 499) ? trim(search) : std::string();
    }
    auto bytes = file ? fileBytes(file) : nullptr;
    std::vector<FaceNames> faces;
    if (!bytes || readFamilyNames(bytes, faces) != kFontOk) return -1;
    std::string list;
    bool any = false;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        bool firstOfFace = true;
        for (const auto& n : faces[i].families) {
            std::string name = nameText(n);
            // A face's first name is preceded by ':' and its further names by ','. Names X and Y
            // in face 0 and Z in face 1 give "X,Y:Z".
            if (firstOfFace && i > 0 && !list.empty()) list += ':';
            else if (!firstOfFace) list += ',';
            firstOfFace = false;
            list += name;
            any = true;
            if (!search.empty() && search == name) return int(i);
        }
    }
    if (!any || !search.empty()) return -1;
    // The terminating zero counts too: "X,Y:Z" needs 6 bytes. A buffer that is too small is left
    // untouched and the caller gets the size to come back with.
    int need = int(list.size()) + 1;
    if (bufferSize >= need && buffer) {
        std::memcpy(buffer, list.c_str(), std::size_t(need));
        return 0;
    }
    return need;
}

// Strips the script suffix from three well-known families: "Arial CE" becomes "Arial". The
// remainder has to equal a suffix exactly, so "Arial Black" and plain "Arial" come back unchanged.
std::string CTbPdfFonts::m_subGetOrgFontName(const std::string& face) {
    const std::string_view f = face;
    for (std::string_view base : {"Times New Roman", "Arial", "Courier New"}) {
        if (!f.starts_with(base)) continue;
        for (std::string_view script : {" CE", " CYR", " Greek", " TUR"})
            if (f.substr(base.size()) == script) return std::string(base);
    }
    return face;
}

// Replaces all four metrics together, so that effectiveSize and get_PdfFontParam never mix values
// of two fonts.
void CTbPdfFonts::takeMetrics(int fontAscent, int tmAscent, int tmDescent, int leading) {
    fontAscent_ = fontAscent;
    tmAscent_ = tmAscent;
    tmDescent_ = tmDescent;
    tmInternalLeading_ = leading;
}

// Makes the embedded face of this family the current one and takes over its metrics; returns false
// when there is none. On false, fontEmbedded_ keeps its old value, so the caller has to clear it
// before going on with the ordinary fonts.
bool CTbPdfFonts::selectEmbedded(const std::string& name) {
    // The last lookup is remembered, misses included: -2 means nothing valid is remembered, -1
    // that the name has no embedded face, and 0 or more is its index. Whatever adds or removes
    // embedded faces must set -2 again, or a remembered miss would hide a new face.
    if (embedLookupIndex_ == -2 || name != embedLookupName_) {
        embedLookupIndex_ = -1;
        for (std::size_t i = 0; i < embedded_.size() && embedLookupIndex_ < 0; ++i)
            if (embedded_[i]->active() && embedded_[i]->familyName() == name) embedLookupIndex_ = int(i);
        embedLookupName_ = name;
    }
    if (embedLookupIndex_ < 0) return false;
    const CTbFontEmbedCtl& e = *embedded_[std::size_t(embedLookupIndex_)];
    takeMetrics(e.get_FontAscent(), e.get_TmAscent(), e.get_TmDescent(), e.get_TmInternalLeading());
    w_.currentFontForm = 1;
    fontEmbedded_ = 1;
    embedIndex_ = embedLookupIndex_;
    return true;
}

// Returns the object number of a font already present in the document, or 0 when it has yet to be
// written. Embedded faces win over the others and ignore the form. For the others, form 0 is the
// Shift-JIS font and form 1 the UTF-16 one, which can both exist under the same name.
int CTbPdfFonts::getFontNo(const std::string& name, int form) {
    if (selectEmbedded(name)) {
        w_.currentFontName = name;
        return embedded_[std::size_t(embedIndex_)]->get_ObjNo(0);
    }
    fontEmbedded_ = 0;
    for (const auto& r : resources_) {
        if (r->form != form || r->name() != name) continue;
        takeMetrics(r->get_FontAscent(), r->get_TmAscent(), r->get_TmDescent(), r->get_TmInternalLeading());
        w_.currentFontForm = form;
        w_.currentFontName = name;
        return r->get_FontObjNo();
    }
    return 0;
}

// Writes a PDF string. Plain text goes between parentheses without escaping, so it must not
// contain parentheses or backslashes. Encrypted bytes can take any value and are therefore written
// as hex digits: byte 0x3F becomes "3F".
std::string CTbPdfFonts::pdfString(int objectNumber, const std::string& text) const {
    if (!w_.encryptionOn()) return "(" + text + ")";
    std::vector<u8> bytes(text.begin(), text.end());
    w_.encryptBytes(objectNumber, bytes.data(), bytes.size());
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<";
    for (u8 b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out + ">";
}

// Adds an object that holds just this text and closes it at once. Returns its number, or a
// negative value when the writer could not add one.
int CTbPdfFonts::addFontObject(const std::string& text) {
    int n = w_.AddObj();
    if (n < 0) return n;
    CTbObj* obj = w_.object(n);
    obj->AddData(int(text.size()), text.data());
    w_.closeObject(*obj);
    return n;
}

// Writes the font object of a standard font and returns its number, or 0 when the name is not a
// standard one or the object could not be added. Each call writes another object, so the caller
// looks with getFontNo first.
int CTbPdfFonts::CheckStockFont(const std::string& name) {
    for (const auto& s : kStockFonts) {
        if (name != s.name) continue;
        std::string text = "<</Type /Font\r\n/Subtype /Type1\r\n/BaseFont /" + name + "\r\n";
        text += s.winAnsi ? "/Encoding /WinAnsiEncoding\r\n>>\r\n" : "/Encoding /StandardEncoding\r\n>>\r\n";
        int n = addFontObject(text);
        // A standard font has no descent of its own here: 0 keeps the baseline at the ascent.
        takeMetrics(1000, 1000, 0, 0);
        return n < 0 ? 0 : n;
    }
    return 0;
}

// Reads the face named by currentFontName from fontFilePath into face_, psName_ and the metrics.
// With writeFlag 0 it also writes the font's objects and tries the standard fonts first; any other
// value only reads, which is what registerFace needs. Returns 0, or -1 when the face cannot be
// read or an object cannot be added.
int CTbPdfFonts::getFontData(int writeFlag) {
    if (writeFlag == 0) {
        int stock = CheckStockFont(w_.currentFontName);
        if (stock > 0) {
            psName_ = w_.currentFontName;
            return 0;
        }
    }
    psName_.clear();
    // Cleared before reading, so that a failure does not leave the previous font's metrics behind.
    // With an ascent of 0, effectiveSize returns the requested size.
    takeMetrics(0, 0, 0, 0);
    int index = getAllFontFamilyName(w_.fontFilePath.c_str(), 0, nullptr, w_.currentFontName.c_str());
    // A file that does not list the family still serves, with its first face.
    if (index < 0) index = 0;
    w_.fontFile.g_subPutFontFamilyFileName(w_.fontFilePath.c_str(), index);

    auto bytes = fileBytes(w_.fontFilePath);
    FontFile file;
    if (!bytes || file.open(bytes, index) != kFontOk || face_.read(file) != kFontOk) return -1;
    psName_ = face_.postScriptName();
    fixedPitch_ = face_.post().fixedPitch();
    // The text metrics are the face's line: hhea's, or OS/2's Windows values where hhea has none;
    // the descent keeps hhea's sign (below zero).
    const model::LineMetrics line =
        model::lineMetricsOf(face_.hhea().ascender, face_.hhea().descender, face_.os2().usWinAscent, face_.os2().usWinDescent);
    takeMetrics(face_.scaled(face_.os2().sTypoAscender), int(line.ascent), -int(line.descent), 0);
    if (writeFlag != 0) return 0;

    // The order of the three objects is relied on elsewhere: set_PdfFont takes the last number as
    // the Type0 font, and set_PdfUnicodeFont finds the descendant one below it. With the
    // descriptor at 7, the descendant is 8 and the Type0 font 9. Nothing else may be added in
    // between.
    std::string text;
    writeFontDescriptor1(text);
    int descriptor = addFontObject(text);
    text.clear();
    writeFontDescriptor2(text, descriptor);
    int descendant = addFontObject(text);
    text.clear();
    writeFontDescriptor3(text, descendant);
    int type0 = addFontObject(text);
    return (descriptor < 0 || descendant < 0 || type0 < 0) ? -1 : 0;
}

// Writes the font descriptor of the face in face_. The font program itself is not referred to, so
// a viewer has to find the font by its name.
void CTbPdfFonts::writeFontDescriptor1(std::string& out) const {
    const TrueTypeFace& f = face_;
    const HeadTable& h = f.head();
    // The bits are those of the PDF font flags: 1 fixed pitch, 4 symbolic, 32 nonsymbolic, 64
    // italic, 262144 forced bold. Exactly one of 4 and 32 is set. A bold, proportional,
    // nonsymbolic face gets 32 + 262144 = 262176.
    int flags = (f.post().fixedPitch() ? 1 : 0) + (f.charMap().symbolic() ? 4 : 32);
    if (h.macStyle & 2) flags += 64;
    if (h.macStyle & 1) flags += 262144;
    char buf[256];
    std::snprintf(buf, sizeof buf, "<<\r\n/Ascent %d\r\n/CapHeight %d\r\n/Descent %d\r\n/Flags %d\r\n",
                  f.scaled(f.os2().sTypoAscender), f.scaled(f.os2().capHeight), f.scaled(f.os2().sTypoDescender),
                  flags);
    out += buf;
    std::snprintf(buf, sizeof buf, "/FontBBox [%d %d %d %d]\r\n", f.scaled(h.xMin), f.scaled(h.yMin),
                  f.scaled(h.xMax), f.scaled(h.yMax));
    out += buf;
    out += "/FontName " + pdfName(psName_) + "\r\n";
    std::snprintf(buf, sizeof buf, "/ItalicAngle %d\r\n/StemV 80\r\n/Type /FontDescriptor\r\n>>\r\n",
                  int(f.post().italicAngle));
    out += buf;
}

// Writes the descendant CID font. The text has to go to addFontObject before any other object is
// added: the strings are encrypted for the next object number, and under another number they would
// not decrypt.
void CTbPdfFonts::writeFontDescriptor2(std::string& out, int descriptorObject) const {
    // The object this text becomes: its strings are encrypted with its number.
    const int self = w_.objectCount() + 1;
    out += "<<\r\n/BaseFont " + pdfName(psName_) + "\r\n/CIDSystemInfo <<\r\n/Ordering " +
           pdfString(self, "Japan1") + "\r\n/Registry " + pdfString(self, "Adobe") + "\r\n/Supplement 4\r\n>>\r\n";
    char buf[160];
    // CIDs 1 to 100 are 500 units wide, half an em, and everything else takes the default of 1000.
    std::snprintf(buf, sizeof buf,
                  "/DW 1000\r\n/FontDescriptor %d 0 R\r\n/Subtype /CIDFontType2\r\n/Type /Font\r\n/W[1 100 500]\r\n>>\r\n",
                  descriptorObject);
    out += buf;
}

// Builds the Type0 font through writeFontDescriptor4 and exchanges the front of the CMap name,
// keeping the direction at its end: "/UniJIS-UCS2-V" becomes "/90ms-RKSJ-V". The search counts on
// writeFontDescriptor4 writing that prefix for both directions; a change there has to be matched
// here.
void CTbPdfFonts::writeFontDescriptor3(std::string& out, int descendantObject) const {
    writeFontDescriptor4(out, descendantObject, psName_);
    // The Shift-JIS form uses the 90ms-RKSJ CMaps.
    auto at = out.find("/UniJIS-UCS2-");
    out.replace(at, std::strlen("/UniJIS-UCS2-"), "/90ms-RKSJ-");
}

void CTbPdfFonts::writeFontDescriptor4(std::string& out, int descendantObject, const std::string& psName) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\r\n/DescendantFonts [%d 0 R]\r\n", descendantObject);
    out += "<<\r\n/BaseFont " + pdfName(psName) + buf;
    // The direction is fixed when the object is written. A vertical face does not share the object
    // of the horizontal one, because its resource name keeps the '@'.
    out += w_.verticalFont ? "/Encoding /UniJIS-UCS2-V\r\n" : "/Encoding /UniJIS-UCS2-H\r\n";
    out += "/Subtype /Type0\r\n/Type /Font\r\n>>\r\n";
}

bool CTbPdfFonts::embeddedSelected(int effective) const {
    // Both text forms of an embedded face draw through its subset fonts; each character selects
    // the subset that holds it (embeddedOperand), so any of them will do here.
    return fontEmbedded_ && effective == w_.effectiveFontSize &&
           embedded_[std::size_t(embedIndex_)]->holdsObject(w_.currentFontObject);
}

// Scales the requested size by the part of the ascent that is not internal leading, cutting toward
// zero. Size 100 with an ascent of 880 and a leading of 176 gives 100 * 704 / 880 = 80; without
// leading the size stays as it is. The product is taken in 64 bits so that it cannot overflow.
int CTbPdfFonts::effectiveSize() const {
    if (tmAscent_ <= 0) return w_.fontSize;
    return int(std::int64_t(w_.fontSize) * (tmAscent_ - tmInternalLeading_) / tmAscent_);
}

// Puts the font selection into the content stream; size is in tenths of a point, so object 9 at
// 105 gives "/F9 10.5 Tf ". beginTextObject joins text objects only across selections of exactly
// this shape, a name, a number and Tf, so a change of the format has to suit fontOperatorsOnly as
// well.
void CTbPdfFonts::writeTf(int object, int size) {
    // Embedded text changes its subset font every few characters, at one size.
    if (tfSizeText_.empty() || size != tfSize_) {
        char pt[kNumTextSize];
        CTbPdfLib::Pt10ToPt1(size, pt);
        tfSizeText_ = pt;
        tfSize_ = size;
    }
    // Taken before the append, so that the writer learns where the operator begins.
    const std::size_t start = w_.contentSize();
    w_.addObjTextf("/F%d %s Tf ", object, tfSizeText_.c_str());
    w_.fontOperatorWritten(start);
}

// Remembers, per file and face name, what set_PdfFont needs at every call, so that the name and
// post tables are not parsed each time. A readable file whose post table fails is remembered too,
// with postRead false.
CTbPdfFonts::FaceFacts CTbPdfFonts::faceFacts(const std::string& path, const std::string& face) {
    // The line break keeps the two parts apart: path "ab" with face "c" and path "a" with face
    // "bc" get different keys.
    std::string key = path + '\n' + face;
    if (auto it = faceFacts_.find(key); it != faceFacts_.end()) return it->second;
    FaceFacts facts;
    facts.index = std::max(getAllFontFamilyName(path.c_str(), 0, nullptr, face.c_str()), 0);
    auto bytes = fileBytes(path);
    if (!bytes) return facts;  // an unreadable file is tried again at the next selection
    FontFile f;
    PostTable post;
    if (f.open(bytes, facts.index) == kFontOk && parsePost(f.table(fontTag("post")), post) == kFontOk) {
        facts.postRead = true;
        facts.fixedPitch = post.fixedPitch();
    }
    faceFacts_.emplace(std::move(key), facts);
    return facts;
}

// Selects a font for the text that follows; size is in tenths of a point. Returns 0, or -1 when
// Helvetica had to stand in for the requested face.
int CTbPdfFonts::set_PdfFont(const char* face, const char* file, int size, int italic, int bold, int pitch,
                             int angle) {
    std::string path = file ? file : "";
    std::string requested = face ? face : "";
    w_.fontFilePath = path;
    const FaceFacts facts = faceFacts(path, requested);
    // This and the pitch are brought up to date before the early return below, so they follow the
    // file even when the rest of the request repeats the last one.
    w_.fontFile.g_subPutFontFamilyFileName(path.c_str(), facts.index);
    if (facts.postRead) fixedPitch_ = facts.fixedPitch;

    std::string name = m_subGetOrgFontName(requested);
    if (name == w_.lastFontName && size == w_.fontSize && italic == w_.fontItalic && bold == w_.fontBold &&
        pitch == w_.fontPitch && angle == w_.fontAngle)
        return 0;
    w_.currentFontName = name;
    // Keeps the requested name for the comparison above. When Helvetica steps in, only
    // currentFontName changes.
    w_.lastFontName = name;
    w_.verticalFont = !name.empty() && name[0] == '@';

    int result = 0;
    // The first round tries the requested face and the second Helvetica, which is a standard font
    // and needs no file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int n = getFontNo(name, 0);
        if (n != 0) {
            w_.currentFontObject = n;
            break;
        }
        bool stock = false;
        for (const auto& s : kStockFonts) stock |= name == s.name;
        if (getFontData(0) == 0) {
            auto r = std::make_unique<CTbFontObj>(name, psName_);
            r->form = 0;
            r->standard = stock;
            // getFontData has just added the font, so the object count is the number of its last
            // object: the Type0 font, or the single object of a standard font.
            r->put_FontObjNo(w_.objectCount());
            r->put_FontSize(size);
            r->put_FontAscent(fontAscent_);
            r->put_TmAscent(tmAscent_);
            r->put_TmDescent(tmDescent_);
            r->put_TmInternalLeading(tmInternalLeading_);
            w_.currentFontObject = r->get_FontObjNo();
            w_.currentFontForm = 0;
            resources_.push_back(std::move(r));
            break;
        }
        // The face cannot be read: Helvetica draws instead, and the caller hears of it.
        result = -1;
        name = "Helvetica";
        w_.currentFontName = name;
    }

    // Has to be stored before effectiveSize, which reads it together with the metrics that the
    // loop above left behind.
    w_.fontSize = size;
    int effective = effectiveSize();
    if (CTbPage* page = w_.currentPage()) page->AddFontNo(w_.currentFontObject);
    writeTf(w_.currentFontObject, effective);
    w_.effectiveFontSize = effective;
    w_.fontItalic = italic;
    w_.fontBold = bold;
    w_.fontPitch = pitch;
    w_.fontAngle = angle;
    return result;
}

// Switches the current font to its Shift-JIS form. It never writes a font object: that form comes
// from set_PdfFont, or the face is an embedded one.
int CTbPdfFonts::set_PdfShiftjisFont() {
    int candidate = 0;
    if (selectEmbedded(w_.currentFontName)) {
        candidate = embedded_[std::size_t(embedIndex_)]->get_ObjNo(0);
    } else {
        fontEmbedded_ = 0;
        for (const auto& r : resources_) {
            if (r->form != 0 || r->name() != w_.currentFontName) continue;
            candidate = r->get_FontObjNo();
            takeMetrics(r->get_FontAscent(), r->get_TmAscent(), r->get_TmDescent(), r->get_TmInternalLeading());
            break;
        }
        if (candidate == 0) return -1;  // no font was set up: text would have none selected
    }
    int effective = effectiveSize();
    // The content stream already has a subset of this face selected at this size, so only the form
    // is noted and no Tf is written.
    if (embeddedSelected(effective)) {
        w_.currentFontForm = 0;
        return 0;
    }
    // Form, object and size are all in force already; another Tf would only lengthen the stream.
    if (w_.currentFontForm == 0 && candidate == w_.currentFontObject && effective == w_.effectiveFontSize) return 0;
    w_.currentFontObject = candidate;
    w_.effectiveFontSize = effective;
    if (CTbPage* page = w_.currentPage()) page->AddFontNo(candidate);
    writeTf(candidate, effective);
    w_.currentFontForm = 0;
    return 0;
}

// Switches the current font to its UTF-16 form, writing the font object for it the first time it
// is asked for. Returns -1 when there is no Shift-JIS form to build it from, when the font is a
// standard one, or when the object cannot be added.
int CTbPdfFonts::set_PdfUnicodeFont() {
    int candidate = 0;
    if (selectEmbedded(w_.currentFontName)) {
        candidate = embedded_[std::size_t(embedIndex_)]->get_ObjNo(0);
    } else {
        fontEmbedded_ = 0;
        const CTbFontObj* shiftJis = nullptr;
        // Looks for the UTF-16 form and on the way remembers the first other entry of that name,
        // from which a missing UTF-16 form is built.
        for (const auto& r : resources_) {
            if (r->name() != w_.currentFontName) continue;
            if (r->form == 1) {
                candidate = r->get_FontObjNo();
                takeMetrics(r->get_FontAscent(), r->get_TmAscent(), r->get_TmDescent(), r->get_TmInternalLeading());
                break;
            }
            if (!shiftJis) shiftJis = r.get();
        }
        if (candidate == 0) {
            // The UTF-16 form shares the descendant CID font of the Shift-JIS form; a standard
            // font has none, so it cannot carry UTF-16 text.
            if (!shiftJis || shiftJis->standard) return -1;
            std::string text;
            // The descendant CID font sits directly below the Type0 font because getFontData adds
            // the two one after the other.
            writeFontDescriptor4(text, shiftJis->get_FontObjNo() - 1, shiftJis->postScriptName());
            int n = addFontObject(text);
            if (n < 0) return -1;
            auto r = std::make_unique<CTbFontObj>(w_.currentFontName, shiftJis->postScriptName());
            r->form = 1;
            r->put_FontObjNo(n);
            r->put_FontSize(w_.fontSize);
            r->put_FontAscent(shiftJis->get_FontAscent());
            r->put_TmAscent(shiftJis->get_TmAscent());
            r->put_TmDescent(shiftJis->get_TmDescent());
            r->put_TmInternalLeading(shiftJis->get_TmInternalLeading());
            takeMetrics(r->get_FontAscent(), r->get_TmAscent(), r->get_TmDescent(), r->get_TmInternalLeading());
            candidate = n;
            // Once listed, the new form is found by the loop above, so each name gets at most one
            // UTF-16 object per document.
            resources_.push_back(std::move(r));
        }
    }
    int effective = effectiveSize();
    if (embeddedSelected(effective)) {
        w_.currentFontForm = 1;
        return 0;
    }
    if (w_.currentFontForm == 1 && candidate == w_.currentFontObject && effective == w_.effectiveFontSize) return 0;
    w_.currentFontObject = candidate;
    w_.effectiveFontSize = effective;
    if (CTbPage* page = w_.currentPage()) page->AddFontNo(candidate);
    writeTf(candidate, effective);
    w_.currentFontForm = 1;
    return 0;
}

// Hands out the metrics of the font looked up last; a null pointer skips that value.
int CTbPdfFonts::get_PdfFontParam(int* tmAscent, int* tmDescent, int* internalLeading, int* fontAscent) const {
    if (tmAscent) *tmAscent = tmAscent_;
    if (tmDescent) *tmDescent = tmDescent_;
    if (internalLeading) *internalLeading = tmInternalLeading_;
    if (fontAscent) *fontAscent = fontAscent_;
    return 0;
}

// ---- embedding ----

const TrueTypeFace* CTbPdfFonts::selectedFace() const {
    // Null when the current font is not an embedded one. The pointer must not be kept across
    // startDocument, which clears the embedded faces.
    if (!fontEmbedded_ || embedIndex_ < 0 || static_cast<std::size_t>(embedIndex_) >= embedded_.size()) return nullptr;
    return embedded_[static_cast<std::size_t>(embedIndex_)]->face();
}

// Takes a setting of the form "family,file", split at the first comma; an empty part on either
// side gives -1. For "Mincho,m.ttf" the file is looked for in the TrueType folder first and then
// under the name as given. The folder and the name are joined without adding a separator.
int CTbPdfFonts::registerEmbedSetting(const char* text) {
    std::string s = text ? text : "";
    auto comma = s.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == s.size()) return -1;
    std::string family = s.substr(0, comma), file = s.substr(comma + 1);
    std::string inFolder = w_.trueTypeFolder() + file;
    return put_EmbedFont(family.c_str(), inFolder.c_str(), file.c_str());
}

int CTbPdfFonts::put_EmbedFont(const char* family, const char* path, const char* secondPath) {
    if (!family || !path) return -1;
    // Faces are asked for again at every font change; one registered already costs nothing more.
    if (registered_.count(std::string(family) + "," + path) ||
        (secondPath && registered_.count(std::string(family) + "," + secondPath)))
        return 0;
    std::string chosen = path;
    // Opened only to see which of the two files exists; registerFace does the reading.
    std::FILE* f = text::fopenutf8(path, "rb");
    if (!f && secondPath) {
        f = text::fopenutf8(secondPath, "rb");
        chosen = secondPath;
    }
    if (!f) return -1;
    std::fclose(f);
    return registerFace(family, chosen, false);
}

// Reads a face and, when a document is open, reserves the objects of its first subset. With replay
// set, a face already registered is set up again for a new document. Returns -1 when the file
// lacks the family or the face or its outlines cannot be read.
int CTbPdfFonts::registerFace(const std::string& family, const std::string& path, bool replay) {
    std::string key = family + "," + path;
    if (registered_.count(key) && !replay) return 0;
    int index = getAllFontFamilyName(path.c_str(), 0, nullptr, family.c_str());
    if (index < 0) return -1;

    // Reading the face borrows the writer's font request; the selection in force stays.
    std::string savedName = w_.currentFontName, savedPath = w_.fontFilePath;
    w_.currentFontName = family;
    w_.fontFilePath = path;
    int rc = getFontData(1);
    w_.currentFontName = savedName;
    w_.fontFilePath = savedPath;
    if (rc != 0) return -1;
    // A copy, because face_ is overwritten by the next getFontData while the embedded face has to
    // last for the whole document.
    auto face = std::make_shared<TrueTypeFace>(face_);
    if (face->readOutlines() != kFontOk) return -1;
    // Recorded only now that the face has proved readable, so a failed registration can be tried
    // again.
    registered_.insert(key);
    // Registrations are never undone: every later document starts with the face, registered
    // anew for it (the job and the writer's setting read it as done and do not ask again).
    if (!replay) registrations_.emplace_back(path, family);
    // Without a document there are no objects to reserve; startDocument does the rest from
    // registrations_.
    if (!w_.documentOpen()) return 0;
    int n = w_.objectCount() + 1;
    auto ctl = std::make_unique<CTbFontEmbedCtl>(family, path, index);
    // Four objects in a row, whose contents writeFontEmbed supplies at the end. With n at 12 these
    // are 12 for the font dictionary, 13 for the descriptor, 14 for the ToUnicode map and 15 for
    // the font file. Only the first number is stored, so they have to stay consecutive.
    for (int i = 0; i < 4; ++i)
        if (w_.AddObj() < 0) return -1;
    ctl->setFace(face);
    ctl->put_ObjNo(0, n);
    ctl->put_FontAscent(0, fontAscent_);
    ctl->put_TmAscent(0, tmAscent_);
    ctl->put_TmDescent(0, tmDescent_);
    ctl->put_TmInternalLeading(0, tmInternalLeading_);
    ctl->put_FontSize(0, 0);
    ctl->setActive(true);
    embedded_.push_back(std::move(ctl));
    // Forgets the last lookup: this family may have been looked up before it was registered and be
    // remembered as missing.
    embedLookupIndex_ = -2;
    // currentFontObject stays: it names the font the content stream has selected, and nothing
    // selected the new face's first subset yet.
    return 0;
}

// Drops the fonts of the previous document, whose object numbers mean nothing in the new one, and
// sets up the registered faces again. The document has to count as open already, or registerFace
// reserves no objects. Cached files and face facts stay, as they depend only on the files.
void CTbPdfFonts::startDocument() {
    resources_.clear();
    embedded_.clear();
    embedIndex_ = -1;
    embedLookupIndex_ = -2;
    fontEmbedded_ = 0;
    // The replay flag also keeps registerFace from appending to registrations_, which would
    // invalidate this loop.
    for (const auto& [path, family] : registrations_) registerFace(family, path, true);
}

// Builds the subsets and fills the four objects reserved for each. It has to run while those
// objects are still open, since a closed one counts as a failure. One failure does not stop the
// rest; the result is then -1.
int CTbPdfFonts::writeFontEmbed() {
    int result = 0;
    for (auto& face : embedded_) {
        for (int i = 0; i < face->get_FontEmbedCount(); ++i) {
            CTbFontEmbed& s = face->subset(i);
            int n = s.get_ObjNo();
            bool built = s.makeFontSubset() == kFontOk;
            // Row k lists the pieces of object n + k in the order they are written; 0 marks an
            // unused place. The two stream objects consist of a head, a body and a tail.
            const int pieces[4][3] = {{CTbFontEmbed::kFontDict, 0, 0},
                                      {CTbFontEmbed::kFontDescriptor, 0, 0},
                                      {CTbFontEmbed::kToUnicodeHead, CTbFontEmbed::kToUnicodeData,
                                       CTbFontEmbed::kToUnicodeTail},
                                      {CTbFontEmbed::kFontFileHead, CTbFontEmbed::kFontFileData,
                                       CTbFontEmbed::kFontFileTail}};
            for (int k = 0; k < 4; ++k) {
                CTbObj* obj = w_.object(n + k);
                if (!obj || obj->closed()) {
                    result = -1;
                    continue;
                }
                if (built && s.get_FontDescLen(pieces[k][0]) > 0) {
                    for (int piece : pieces[k]) {
                        if (piece == 0) continue;
                        auto data = s.get_FontDescData(piece);
                        if (piece == CTbFontEmbed::kToUnicodeData || piece == CTbFontEmbed::kFontFileData) {
                            // Stream bodies are encrypted with their object's key; the length stays.
                            std::vector<u8> body(data.begin(), data.end());
                            w_.encryptBytes(n + k, body.data(), body.size());
                            obj->AddData(int(body.size()), body.data());
                            continue;
                        }
                        obj->AddData(int(data.size()), data.data());
                    }
                } else {
                    // The object is still written, so the document stays whole.
                    obj->AddData(6, "null\r\n");
                    result = -1;
                }
                w_.closeObject(*obj);
            }
        }
    }
    return result;
}

// ---- facade ----

#define RPT_FONTS(call)                 \
    if (!writer) return -1;             \
    return writer->fonts().call

// The functions from here on pass a call to the writer's font part. RPT_FONTS expands to two
// statements, a null check that returns -1 and the return of the call itself, so it has to stand
// alone in a function body.
int PdfLib_set_PdfFont(CTbPdfLib* writer, const char* face, const char* file, int size, int italic, int bold,
                       int pitch, int angle) {
    RPT_FONTS(set_PdfFont(face, file, size, italic, bold, pitch, angle));
}
int PdfLib_get_PdfFontParam(CTbPdfLib* writer, int* a, int* d, int* l, int* f) {
    RPT_FONTS(get_PdfFontParam(a, d, l, f));
}
int PdfLib_GetFontEmbedFlag(CTbPdfLib* writer) { RPT_FONTS(get_FontEmbedFlag()); }
// Returns a pointer, so it has a null check of its own instead of the macro's -1.
const TrueTypeFace* PdfLib_SelectedFace(const CTbPdfLib* writer) { return writer ? writer->fonts().selectedFace() : nullptr; }
// A first call with size 0 and no family tells how many bytes the list needs; a second one with
// such a buffer fills it and returns 0.
int PdfLib_get_AllFontFamily(CTbPdfLib* writer, const char* file, int size, char* buffer, const char* family) {
    RPT_FONTS(getAllFontFamilyName(file, size, buffer, family));
}
int PdfLib_DrawString(CTbPdfLib* writer, int x, int y, int v1, int v2, const char* bytes, int count,
                      const int* advances) {
    RPT_FONTS(DrawPdfString(x, y, v1, v2, bytes, count, advances));
}
int PdfLib_DrawText(CTbPdfLib* writer, int x, int y, int v1, int v2, const char* bytes, int count,
                    std::uint16_t* failing) {
    RPT_FONTS(DrawPdfText(x, y, v1, v2, bytes, count, failing));
}
int PdfLib_DrawTextW(CTbPdfLib* writer, int x, int y, char16_t* text, int count, std::uint16_t* failing) {
    RPT_FONTS(DrawPdfTextW(x, y, text, count, failing));
}
int PdfLib_DrawText2(CTbPdfLib* writer, const int* xs, const int* ys, const int* v1, const int* v2,
                     const char* bytes, int count, std::uint16_t* failing) {
    RPT_FONTS(DrawPdfText2(xs, ys, v1, v2, bytes, count, failing));
}
int PdfLib_DrawTextW2(CTbPdfLib* writer, const int* xs, const int* ys, char16_t* text, int count,
                      std::uint16_t* failing) {
    RPT_FONTS(DrawPdfTextW2(xs, ys, text, count, failing));
}
// These two only check the writer and add nothing to the content stream; BT and ET come from
// beginTextObject and endTextObject.
int PdfLib_StartText(CTbPdfLib* writer) { return writer ? 0 : -1; }
int PdfLib_EndText(CTbPdfLib* writer) { return writer ? 0 : -1; }

#undef RPT_FONTS

}  // namespace rpt::pdf
