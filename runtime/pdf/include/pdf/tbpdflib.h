// The PDF writer: one object per report job that builds one PDF 1.4 document in memory.
//
// Coordinates arrive in device units of a 144-dpi virtual device (half points, origin top left,
// y downwards) and are written as points on PDF's bottom-up axis. The document is a table of
// indirect objects; each is written to the document spool once it is finished (as pages end when
// the writer streams, else when the document is handed out), in the order they were finished,
// and the cross-reference table and trailer follow the last one.
//
// The members are grouped by concern, each group defined in its own source file:
//   tbpdflib.cpp   document structure, settings, serialisation
//   tbprop.cpp     pen, colours and the other cached graphics state
//   tbpattern.cpp  fill codes and hatch patterns
//   tbdrawobj.cpp  content stream, paths, shapes, number formatting
//   tbdrawarc.cpp  arcs, pies and chords
//   flatedecode.cpp, ascii85.cpp  stream encoders
//   tbimage.cpp    image XObjects
//   tbpdfencrypt.cpp  the standard security handler
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/docspool.h"
#include "pdf/tbimage.h"
#include "pdf/tbimageobj.h"

#include "pdf/tbobj.h"
#include "pdf/tbpage.h"
#include "pdf/tbpages.h"
#include "pdf/tbpdfcom.h"
#include "pdf/tbzlibmain.h"
#include "pdf/tbpdfencrypt.h"

namespace rpt::pdf {

// A point of a polygon, polyline or Bezier path, in device units.
struct tagPPoint {
    std::int32_t x;
    std::int32_t y;
};

// An RGB colour as the writer keeps it: components 0 to 255, -1 in red meaning "not set".
struct PdfRgb {
    int r = -1;
    int g = -1;
    int b = -1;
    bool operator==(const PdfRgb&) const = default;
};

// Room for one number text of the writer ("-99999.999" and its terminator, with margin).
inline constexpr int kNumTextSize = 16;

// Number texts with at most three, two or one decimals and no trailing zeros; a value whose
// magnitude does not fit the writer's field is written as the largest value, keeping its sign.
void decimal3(double value, char* out);
void decimal2(double value, char* out);
void decimal1(double value, char* out);
// halves / 2 as decimal3 writes it, in integer arithmetic (device coordinates are half points).
void decimalHalves(long long halves, char* out);

// Fill patterns the writer keeps (reduced from the designer's fill codes).
enum PdfFill : int {
    kFillNone = 0,
    kFillSolid = 1,
    kFillDarkGrey = 2,
    kFillGrey = 3,
    kFillLightGrey = 4,
    kFillWhite = 5,
    kHatchRising = 6,     // diagonal lines rising to the right
    kHatchFalling = 7,    // diagonal lines falling to the right
    kHatchHorizontal = 8,
    kHatchVertical = 9,
    kHatchCross = 10,
    kHatchDiagonalCross = 11,
};

// Reduces a designer fill code to the pattern the writer paints (negative codes unchanged).
int reduceFillCode(int code);

// Result of operations that could not complete: memory ran out or a stream could not be written.
inline constexpr int kPdfWriterFailed = -1;

class CTbPdfFonts;

class CTbPdfLib {
    // The font resources write their own objects and encrypt their strings and streams.
    friend class CTbPdfFonts;

public:
    CTbPdfLib();
    ~CTbPdfLib();
    CTbPdfLib(const CTbPdfLib&) = delete;
    CTbPdfLib& operator=(const CTbPdfLib&) = delete;

    // ---- Document structure ------------------------------------------------------------
    // Stores a setting (information strings, passwords, permissions, folders); see the items in
    // tbpdflib.cpp. 0, or -1 for a setting this writer cannot honour.
    int set_Info(int item, const char* text);
    // Starts a document: objects 1 to 4 reserved, pattern resources 5 and 6 written.
    int StartDoc(const char* title);
    int StartPage();
    int SetFormSize(int width, int height, int v3, int v4, int v5, int v6);
    // Closes the current page's object with its dictionary.
    int EndPage();
    // Writes catalog, information, outlines and page tree. Needs at least one page.
    int EndDoc();
    // Frees every per-document object, page and buffer, and discards the spooled bytes.
    void FreeMem();
    // Where the next documents are spooled: beside `destination` (a UTF-8 path) when it is not
    // empty, else in the temporary folder. Finished objects then leave memory as each page ends.
    // Without this call the document is kept in memory until it is handed out.
    void streamTo(const std::string& destination);
    // Makes `destination` hold the finished document, replacing it atomically; 0, or
    // kPdfWriterFailed (the destination is then untouched). The spool is empty afterwards.
    int CommitTo(const std::string& destination);
    // Drops the document being written, its pages and its spool file.
    void AbortDoc() {
        FreeMem();
        documentOpen_ = 0;
    }
    // Appends an empty object; its number, or -1 when the table cannot grow.
    int AddObj();
    // With a null buffer counts, else writes the document and a zero byte into `buffer`.
    // Returns the document's length + 1, or -1 when the writer failed or an object is unfinished.
    // Hands the document over piece by piece (the same bytes as GetPdfData, closing zero byte
    // included) to `sink`, which returns false when it cannot take them. The size, or -1.
    int WritePdfData(const std::function<bool(const void*, std::size_t)>& sink);
    int GetPdfData(unsigned char* buffer);
    // Forgets the cached pen, colours and font so that the next setter writes again.
    int creaProp();
    int set_Dpi(int dpi);
    int set_OutLine(int flag);
    // Outline title of the current page; nothing without a page.
    int set_PageTitle(const char16_t* title);

    // ---- Graphics state (tbprop.cpp) ---------------------------------------------------
    int set_LineWidth(int width);
    int set_LineStyle(int style);
    // Dash operator text for the stored style, width and cap; empty for the invisible style.
    std::string pdfLinePattern() const;
    int set_LineCap(int cap);
    int set_LineJoin(int join);
    int set_ForeColor(int colour);
    int set_ForeColor(int red, int green, int blue);
    int set_BackColor(int colour);
    int set_BackColor(int red, int green, int blue);
    int set_LineColor(int colour);
    int set_TextColor(int colour);
    int set_TextOutlineColor(int colour);
    int set_FillColor(int colour);
    int set_BackMode(int mode);
    int set_NstColor(int red, int green, int blue, int remember);
    int set_StColor(int red, int green, int blue);
    int set_ArcDirection(int direction);

    // ---- Fill patterns (tbpattern.cpp) -------------------------------------------------
    int get_FillPattern() const { return fillPattern_; }
    int set_FillPattern(int code);
    void AddFillPattern(int pattern);
    void AddPatternResource();
    int AddPattern(int pattern);

    // ---- Content stream and vector drawing (tbdrawobj.cpp, tbdrawarc.cpp) --------------
    void AddObjText(const char* text);
    void AddObjText(const char* bytes, int length);
    int StartDrawObj();
    // Closes, compresses and stores the page's content stream. 0, or kPdfWriterFailed when the
    // stream could not be compressed (it is then stored uncompressed, so the object is whole).
    int EndDrawObj();
    int BeginPath();
    void AddPath(const char* text);
    int EndPath();
    int Stroke();
    int StrokeAndFillPath();
    void MoveToEx(int x, int y);
    void LineTo(int x, int y);
    int Polygon(const tagPPoint* points, int count);
    int Polyline(const tagPPoint* points, int count);
    int PolyBezier(const tagPPoint* points, int count);
    int PolyBezierTo(const tagPPoint* points, int count);
    int DrawLine(int x1, int y1, int x2, int y2);
    int DrawBox(int left, int top, int right, int bottom, int unused1, int unused2);
    int DrawEllipse(int left, int top, int right, int bottom);
    int DrawArc(int kind, int continueFlag, int left, int top, int right, int bottom, int xStart, int yStart,
                int xEnd, int yEnd);
    int Gsave();
    int Grestore();

    // Text objects of single characters. beginTextObject reopens the text object that
    // endTextObject ended last when only font operators were written since (keeping the last of
    // them, unless the text object has that font already), so that a run of characters shares one
    // text object; setTextFill writes the fill colour inside it unless it has that colour already.
    void beginTextObject();
    void endTextObject();
    void setTextFill(PdfRgb colour);
    // The stream's fill is no longer the one set_NstColor wrote (a pattern colour was set).
    void forgetWrittenFill() { writtenFill_.known = false; }
    // A font selection ("/F9 10.5 Tf ") was written at `start`; a text object begun right after it
    // has that font already.
    void fontOperatorWritten(std::size_t start) {
        fontOperatorStart_ = start;
        fontOperatorEnd_ = content_.size();
        fontOperatorStream_ = contentStream_;
    }
    // false: every character in its own text object and every box its own fill, as the reference
    // layout the tests compare with.
    void setTextObjectsJoined(bool joined) { joinTextObjects_ = joined; }
    bool textObjectsJoined() const { return joinTextObjects_; }
    // For positioned strings, which a character extends when nothing else was written since: the
    // content's size, the stream it belongs to (a new number whenever a stream starts or ends),
    // and taking back the last bytes the caller wrote.
    std::size_t contentSize() const { return content_.size(); }
    unsigned contentStream() const { return contentStream_; }
    void dropContentTail(std::size_t bytes) { content_.resize(content_.size() - std::min(bytes, content_.size())); }
    static double m_dblfunGetKakudo(double dx, double dy);
    static double m_dblfunGetRadian(double degrees);

    // Unit conversions into number texts (out: kNumTextSize bytes).
    // Device coordinates are taken as 64-bit values so that sums and products of device
    // coordinates never overflow on their way to the text.
    void Pt10ToPtX(long long x, char* out) const;
    void Pt10ToPtY(long long y, char* out) const;
    static void Pt10ToPt(long long length, char* out);
    static void Pt10ToPt1(int tenths, char* out);
    static void mmToPt(int hundredthsMm, char* out);
    static void mmToPtX(int hundredthsMm, char* out);
    static void mmToPtY(int hundredthsMm, char* out);
    static void colorConv(int component, char* out);

    // ---- Stream encoders (flatedecode.cpp) ---------------------------------------------
    int g_intfunBinToFlate(int length, const unsigned char* input, unsigned char* output);
    int g_intfunBinToAscii85(int length, const unsigned char* input, unsigned char* output);

    // ---- Images (tbimage.cpp) ----------------------------------------------------------
    // Draws a bitmap in the box (x, y, width, height), writing its image once per document under
    // its name and raster operation. `imageSize` is the byte count of `bits`, which bounds every
    // read. 1 drawn, -1 memory or writer failure, kDibRefused for a bitmap not taken.
    int g_intfunDibToPdf(const char* name, int x, int y, int width, int height, const BitmapInfoHeader* header,
                         const tagRGBQUAD* palette, int imageSize, const unsigned char* bits, int rasterOp);
    // The same, reading the bitmap before the reuse test. The two reserved arguments are not read.
    int g_intfunDibToPdfData(const char* name, int reservedLength, const unsigned char* reservedData, int x, int y,
                             int width, int height, const BitmapInfoHeader* header, const tagRGBQUAD* palette,
                             int imageSize, const unsigned char* bits, int rasterOp);
    // Object number of the image written under this name and raster operation, or 0.
    int CheckImage(const char* name, int rasterOp);
    // The image's object number, writing it when it is new (8-bit grey or 24-bit RGB samples,
    // `length` bytes); 0 when it cannot be written.
    int AddImage(const char* name, int width, int height, int bitsPerPixel, int length, const unsigned char* samples,
                 int rasterOp);
    // Places image object `objectNumber` in the box on the current page; 0, or -1 without a page.
    int DrawImage(int objectNumber, int x, int y, int width, int height);
    // Writes one image XObject; 0, or -1 when it cannot be encoded.
    int getImageData(int width, int height, int bitsPerPixel, int length, const unsigned char* samples, int rasterOp);
    int currentImage() const { return currentImage_; }
    int imageCount() const { return static_cast<int>(images_.size()); }
    static constexpr int kDibRefused = -2;

    // ---- Access for the font, text, image and security code ----------------------------
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Object n (1-based), or null (also once it was written to the spool).
    CTbObj* object(int number);
    // The page being built (or the last one, once ended), or null.
    CTbPage* currentPage() { return page_.get(); }
    int pageCount() const { return static_cast<int>(pageHeights_.size()); }
    const std::string& content() const { return content_; }
    const std::string& path() const { return path_; }
    int formHeight() const { return formSize_[1]; }
    bool documentOpen() const { return documentOpen_ != 0; }
    bool encryptionOn() const { return encryptOn_ != 0; }
    // Records a failure that happened inside the writer; GetPdfData then refuses the document.
    void markFailed() { failed_ = true; }
    bool failed() const { return failed_; }

    // The compressor of content streams; replaceable so that its failure path can be exercised.
    using Compressor = long (*)(std::size_t length, const unsigned char* input, unsigned char* output,
                                std::size_t capacity);
    void setCompressor(Compressor c) { compress_ = c; }

    // ---- Settings and state read by the other parts of the writer ----------------------
    const std::string& info(int item) const;   // items 20 to 28
    int encryptionLevel() const { return encryptLevel_; }
    int permission(int item) const { return permissions_[item - 42]; }   // items 42 to 45
    int outlineWidthMode() const { return outlineWidthMode_; }
    int outlinedText() const { return outlinedText_; }
    int dpi() const { return dpi_; }
    const std::string& trueTypeFolder() const { return trueTypeFolder_; }
    PdfRgb foreColor() const { return foreColor_; }
    PdfRgb backColor() const { return backColor_; }
    PdfRgb textColor() const { return textColor_; }
    PdfRgb textOutlineColor() const { return textOutlineColor_; }
    PdfRgb lineColor() const { return lineColor_; }
    PdfRgb lastFillColor() const { return lastFillColor_; }
    PdfRgb lastStrokeColor() const { return lastStrokeColor_; }
    int backMode() const { return backMode_; }
    int lineWidth() const { return lineWidth_; }
    int lineStyle() const { return lineStyle_; }
    int lineCap() const { return lineCap_; }
    int lineJoin() const { return lineJoin_; }
    int arcDirection() const { return arcDirection_; }

    // Font request and selection state that the page start forgets; owned by the font code.
    std::string currentFontName;
    std::string lastFontName;
    std::string fontFilePath;
    int currentFontForm = -1;
    int currentFontObject = -1;
    int effectiveFontSize = 0;
    int fontSize = 100;   // tenths of a point
    int fontItalic = 0;
    int fontBold = 0;
    int fontPitch = 100;  // percent
    int fontAngle = 0;    // degrees
    int verticalFont = 0;
    CTbPdfCom fontFile;
    // The font and text half of the writer (tbfont.cpp, tbtext.cpp).
    CTbPdfFonts& fonts() { return *fonts_; }
    const CTbPdfFonts& fonts() const { return *fonts_; }

    // Ends object `obj`: it is written out with the next flush, after the objects ended before it.
    void closeObject(CTbObj& obj);
    bool streaming() const { return streaming_; }

private:
    // Writes the objects ended since the last flush to the spool and frees them.
    bool flushClosedObjects();
    // Completes the spooled document once: the remaining objects, the cross-reference table,
    // the trailer and the closing zero byte. False when the document is not finished or failed.
    bool finishDocument();
    // Appends the cross-reference table and trailer for the objects' spool offsets and the
    // closing zero byte, a piece at a time. False when an offset or the document's size is out
    // of range (nothing is appended then) or the spool fails.
    bool writeDocumentTail();
    // Keeps what the outline needs of the current page (its height and title) once it is done.
    void retirePage();
    // Writes text made by a printf-style format into the content stream.
    void addObjTextf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void addPathf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void appendObjf(CTbObj& obj, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Appends a complete object of the given text and closes it; its number.
    int addClosedObj(const std::string& text);
    // The text of an information string or a title, as a hexadecimal UTF-16BE string with its
    // byte-order mark, for object `objectNumber`.
    std::string textStringHex(const std::string& sjis, int objectNumber, bool upperCase) const;
    // Security handler hooks: set-up at document start, and the encryption of one string or
    // stream of object `objectNumber` in place.
    int InitEncrypt();
    void encryptBytes(int objectNumber, unsigned char* bytes, std::size_t length) const;
    // The Encrypt dictionary as a new object (nothing without encryption), and the trailer's
    // /Encrypt and /ID entries (empty without encryption).
    int addEncryptDictionary();
    std::string encryptTrailerText() const;
    // Reads the bitmap, writes or reuses its image and draws it.
    int dibToImage(const char* name, int x, int y, int width, int height, const BitmapInfoHeader* header,
                   const tagRGBQUAD* palette, int imageSize, const unsigned char* bits, int rasterOp);
    static std::string imageKey(const char* name, int rasterOp);
    // Paints the current path by the fill pattern and line style (inside StrokeAndFillPath).
    // Appends the path point (x, y) with the given operator text ("%s %s m " and the like).
    void addPathPoint(const char* format, long long x, long long y);

    // Document settings.
    int formSize_[6] = {0, 0, 0, 0, 0, 0};
    std::string ownerPassword_, userPassword_;
    std::string author_, creator_, producer_, title_, subject_, keywords_, trapped_;
    int encryptLevel_ = 3;
    int permissions_[4] = {1, 1, 1, 1};   // print, modify, copy, annotate
    int encryptOn_ = 0;
    int encryptObj_ = 0;
    _HPDF_Encrypt_Rec encrypt_{};
    // This writer's own random stream (document ID, keys), seeded once from the shared source so
    // that writers in other threads neither wait for nor disturb it.
    std::mt19937 random_;
    int dpi_ = 0;
    int outlinedText_ = 0;
    int outlineWidthMode_ = 0;
    std::string trueTypeFolder_;

    // Cached graphics state.
    int lineWidth_ = -1, lineStyle_ = -1, lineCap_ = -1, lineJoin_ = -1;
    // The line width and dash operators last written to the stream: a shape that asks for them
    // again writes nothing. Forgotten wherever the stream's state is restored (Q, a new stream).
    int writtenLineWidth_ = -1;
    std::string writtenDash_;
    int fillPattern_ = 0;
    PdfRgb foreColor_{-1, -1, -1};
    PdfRgb backColor_{-1, 255, 255};
    PdfRgb lastFillColor_{-1, -1, -1};
    PdfRgb lastStrokeColor_{-1, -1, -1};
    // The fill colour operator last written and its colour: text sets its colour per character.
    PdfRgb fillOperatorColor_{-1, -1, -1};
    std::string fillOperator_;
    // The fill colour the stream holds when set_NstColor wrote it: asking for it again writes
    // nothing. Forgotten where the stream's state is restored to an unknown one (Q of Grestore, a
    // new stream) or a pattern fill is written; a shape's own q...Q puts back what it held before.
    struct WrittenFill {
        bool known = false;
        PdfRgb colour{};
    };
    WrittenFill writtenFill_;
    PdfRgb textColor_{0, 0, 0};
    PdfRgb lineColor_{-1, -1, -1};
    PdfRgb textOutlineColor_{0, 0, 0};
    int backMode_ = 2;
    int arcDirection_ = 1;

    // Document objects (null once written to the spool) and pages.
    std::vector<std::unique_ptr<CTbObj>> objects_;
    // Object numbers in the order they were ended, the first not yet written, and where each
    // object starts in the spool (index: number - 1).
    std::vector<int> closedOrder_;
    std::size_t firstUnwritten_ = 0;
    std::vector<std::uint64_t> offsets_;
    DocumentSpool spool_;
    std::string destination_;
    bool streaming_ = false;
    bool finished_ = false;
    // The page being built; of the pages before it only the height and, when it has one, the
    // outline title are kept (index: page number - 1), so that a long report does not fill memory.
    std::unique_ptr<CTbPage> page_;
    std::vector<int> pageHeights_;
    std::vector<std::pair<int, std::u16string>> pageTitles_;
    int currentPageObj_ = 0;
    CTbPages pageTree_;
    std::string documentTitle_;
    bool hasDocumentTitle_ = false;
    int documentOpen_ = 0;
    // Hatch patterns written in this document: pattern number -> pattern object (0: none yet).
    int patternObjects_[12] = {};

    // The page's content stream and the path being built.
    int contentObj_ = 0;
    bool contentOpen_ = false;   // a content object is reserved and waits for its stream
    std::string content_;
    std::string path_;
    // Where the last text object ended in content_ (npos: none to reopen), and its fill colour.
    std::size_t textEnd_ = std::string::npos;
    bool textFillKnown_ = false;
    PdfRgb textFill_;
    // The font selection this text object made last, when it made one.
    bool textFontKnown_ = false;
    std::string textFont_;
    // Where the last font selection stands in content_, and in which stream.
    std::size_t fontOperatorStart_ = 0, fontOperatorEnd_ = std::string::npos;
    unsigned fontOperatorStream_ = 0;
    bool joinTextObjects_ = true;
    // Where the last solid box without an outline ended in content_, and in which stream (npos: none).
    std::size_t boxRunEnd_ = std::string::npos;
    unsigned boxRunStream_ = 0;
    unsigned contentStream_ = 0;

    // Image XObjects of this document, oldest first, and their index by name and raster operation.
    std::vector<std::unique_ptr<CTbImageObj>> images_;
    std::unordered_map<std::string, std::size_t> imageIndex_;
    int currentImage_ = 0;

    Compressor compress_ = nullptr;       // null: the writer's own FlateStream
    FlateStream flate_;
    std::vector<unsigned char> packed_;   // compressed stream, reused from page to page
    std::unique_ptr<CTbPdfFonts> fonts_;
    bool failed_ = false;
};

}  // namespace rpt::pdf
