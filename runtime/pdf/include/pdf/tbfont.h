// The font and text half of the PDF writer: font selection and resources (standard fonts,
// Japanese CID-keyed fonts that name their TrueType face, embedded TrueType subsets), the
// metrics that text layout asks for, and character drawing. The writer owns one and reaches it
// through CTbPdfLib::fonts(); the PdfLib_ functions below are the facade's entries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdf/tbfontembedctl.h"
#include "pdf/tbfontfile.h"
#include "pdf/tbfontobj.h"

namespace rpt::pdf {

class CTbPdfLib;

class CTbPdfFonts {
public:
    explicit CTbPdfFonts(CTbPdfLib& writer);
    ~CTbPdfFonts();

    // ---- Selection and resources ----
    // Selects a face (Shift-JIS form), writing its resources on first use, and writes "Tf".
    // 0, or -1 when the face's font file could not be read: Helvetica is selected instead and
    // the caller records the failure.
    int set_PdfFont(const char* face, const char* file, int size, int italic, int bold, int pitch, int angle);
    // Reselects the current face in its Shift-JIS form.
    int set_PdfShiftjisFont();
    // Selects the UTF-16 form of the current face, creating it on first use; -1 when the face
    // has none (a standard font, or no face selected).
    int set_PdfUnicodeFont();
    int get_PdfFontParam(int* tmAscent, int* tmDescent, int* internalLeading, int* fontAscent) const;
    int get_FontEmbedFlag() const { return fontEmbedded_; }
    // The embedded face the text is drawn with, null when the current font is not embedded.
    const TrueTypeFace* selectedFace() const;
    // Family names of a font file; see the implementation for the result codes.
    int getAllFontFamilyName(const char* file, int bufferSize, char* buffer, const char* family);
    int getFontNo(const std::string& name, int form);
    static std::string m_subGetOrgFontName(const std::string& face);
    int getFontData(int writeFlag);
    int CheckStockFont(const std::string& name);

    // ---- Embedding ----
    // The settings text "family,file": the file is looked up in the TrueType folder first.
    int registerEmbedSetting(const char* text);
    int put_EmbedFont(const char* family, const char* path, const char* secondPath);
    // Document start: forgets the document's fonts and completes deferred registrations.
    void startDocument();
    // Document end: writes every subset font into its reserved objects. 0 or -1.
    int writeFontEmbed();
    int embeddedFaceCount() const { return int(embedded_.size()); }
    CTbFontEmbedCtl& embeddedFace(int i) { return *embedded_.at(std::size_t(i)); }

    // ---- Character drawing ----
    int DrawPdfString(int x, int y, int, int, const char* bytes, int count, const int* advances);
    int DrawPdfText(int x, int y, int, int, const char* bytes, int count, std::uint16_t* failing);
    int DrawPdfTextW(int x, int y, char16_t* text, int count, std::uint16_t* failing);
    int DrawTextSub(int x, int y, const std::string& operand, int widthClass, char16_t unit);
    // Whole strings, one text object per pass, each character at its own position.
    int DrawPdfText2(const int* xs, const int* ys, const int*, const int*, const char* bytes, int count,
                     std::uint16_t* failing);
    int DrawPdfTextW2(const int* xs, const int* ys, char16_t* text, int count, std::uint16_t* failing);
    static int IsTextUnicodeKanji(char16_t unit);
    static int checkVerticalChar(char16_t unit);
    static int checkVerticalChar2(char16_t unit);
    static void m_subVectCal3(const double* a, const double* b, double* out);

    bool fixedPitch() const { return fixedPitch_; }

private:
    struct Selection {
        int object = 0;
        int form = 0;
    };
    std::shared_ptr<const std::vector<u8>> fileBytes(const std::string& path);
    void takeMetrics(int fontAscent, int tmAscent, int tmDescent, int leading);
    bool selectEmbedded(const std::string& name);
    int effectiveSize() const;
    // The embedded face just selected has one of its subset fonts in the content stream at this size.
    bool embeddedSelected(int effective) const;
    void writeTf(int object, int size);
    // A literal string of object `objectNumber`: plain, or encrypted and written in hex.
    std::string pdfString(int objectNumber, const std::string& text) const;
    int addFontObject(const std::string& text);
    void writeFontDescriptor1(std::string& out) const;
    void writeFontDescriptor2(std::string& out, int descriptorObject) const;
    void writeFontDescriptor3(std::string& out, int descendantObject) const;
    void writeFontDescriptor4(std::string& out, int descendantObject, const std::string& psName) const;
    int registerFace(const std::string& family, const std::string& path, bool replay);
    // The operand of an embedded character, switching to its subset font; empty when the face
    // has no glyph for it.
    std::string embeddedOperand(char16_t unit);
    void passSetup2(int pass);
    void passClose2(int pass);
    void baselinePosition(long long x, long long y, double& X, double& Y) const;
    void baselineText(long long x, long long y, char* xs, char* ys) const;
    int text2Pass(const int* xs, const int* ys, const char* bytes, int count, const char16_t* units, int pass,
                  std::uint16_t* failing);

    CTbPdfLib& w_;
    TrueTypeFace face_;          // the face read last
    std::string psName_;
    bool fixedPitch_ = false;
    std::vector<std::unique_ptr<CTbFontObj>> resources_;
    std::vector<std::unique_ptr<CTbFontEmbedCtl>> embedded_;
    int embedIndex_ = -1;
    int fontEmbedded_ = 0;
    // The name selectEmbedded looked up last and the face it found there (-1: none, -2: nothing
    // looked up since the faces last changed). Text asks for the same name at every draw.
    std::string embedLookupName_;
    int embedLookupIndex_ = -2;
    int fontAscent_ = 0, tmAscent_ = 0, tmDescent_ = 0, tmInternalLeading_ = 0;
    // Registrations: keys "family,path" done, and every face registered (path, family), in order,
    // which each document start registers again for its document.
    std::set<std::string> registered_;
    std::vector<std::pair<std::string, std::string>> registrations_;
    // Font files read in this writer's life, by path; a few faces are selected again and again.
    std::map<std::string, std::shared_ptr<const std::vector<u8>>> files_;
    // What a font file says of a requested face (key: path, newline, face), read once.
    struct FaceFacts {
        int index = 0;            // the face within the file
        bool postRead = false;    // the face's post table was read ...
        bool fixedPitch = false;  // ... and says this
    };
    std::map<std::string, FaceFacts, std::less<>> faceFacts_;
    FaceFacts faceFacts(const std::string& path, const std::string& face);
    double lastTextX_ = 0, lastTextY_ = 0;
    // The positioned string ("[(a)-12.5(b)]TJ") the last upright character ended: where its "]TJ"
    // ends in which content stream, the font, size, scale and baseline it was written with, and
    // where the viewer's pen stands after its last glyph.
    struct TextRun {
        unsigned stream = 0;
        std::size_t end = std::string::npos;
        int font = 0, size = 0;
        int pitch = 0;           // the horizontal scale in percent
        long long baseline = 0;  // device y of the baseline
        double fontPoints = 0, scaleValue = 1;
        bool started = false;    // size, pitch, fontPoints and scale hold for a run begun before
        char scale[16] = {};     // the scale as the run's matrix has it
        double penX = 0;
    };
    TextRun textRun_;
    std::string runText_;
    // Writes an upright character of an embedded face at device x and baseline y (baselineOf): as
    // the next element of the positioned string the content ends with when nothing else came
    // between, else as a new one.
    void writePositioned(long long x, long long baseline, const std::string& operand, char16_t unit);
    // The device y of the baseline of a character whose cell starts at device y.
    long long baselineOf(long long y) const;
    std::string textOperator_;
    int tfSize_ = 0;
    std::string tfSizeText_;  // the size last written with Tf, as text
};

// Facade entries, each forwarding to the writer's fonts; -1 for a null writer.
int PdfLib_set_PdfFont(CTbPdfLib* writer, const char* face, const char* file, int size, int italic, int bold,
                       int pitch, int angle);
int PdfLib_get_PdfFontParam(CTbPdfLib* writer, int* tmAscent, int* tmDescent, int* internalLeading,
                            int* fontAscent);
int PdfLib_GetFontEmbedFlag(CTbPdfLib* writer);
const TrueTypeFace* PdfLib_SelectedFace(const CTbPdfLib* writer);
int PdfLib_get_AllFontFamily(CTbPdfLib* writer, const char* file, int bufferSize, char* buffer, const char* family);
int PdfLib_DrawString(CTbPdfLib* writer, int x, int y, int v1, int v2, const char* bytes, int count,
                      const int* advances);
int PdfLib_DrawText(CTbPdfLib* writer, int x, int y, int v1, int v2, const char* bytes, int count,
                    std::uint16_t* failing);
int PdfLib_DrawTextW(CTbPdfLib* writer, int x, int y, char16_t* text, int count, std::uint16_t* failing);
int PdfLib_DrawText2(CTbPdfLib* writer, const int* xs, const int* ys, const int* v1, const int* v2,
                     const char* bytes, int count, std::uint16_t* failing);
int PdfLib_DrawTextW2(CTbPdfLib* writer, const int* xs, const int* ys, char16_t* text, int count,
                      std::uint16_t* failing);
int PdfLib_StartText(CTbPdfLib* writer);
int PdfLib_EndText(CTbPdfLib* writer);

}  // namespace rpt::pdf
