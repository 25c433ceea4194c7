// Document structure of the PDF writer: settings, pages, the document-level objects and the
// serialisation with cross-reference table and trailer.
#include "pdf/tbpdflib.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ctime>
#include <new>

#include "base/clock.h"
#include "pdf/tbfont.h"
#include "pdf/tbzlibmain.h"
#include "text/sj2uni.h"

namespace rpt::pdf {
namespace {

constexpr char kDefaultProducer[] = "TAMBER REPORT PDF LIBRARY 10.0";
constexpr std::size_t kPasswordMax = 32;
constexpr std::size_t kInfoMax = 256;
constexpr std::size_t kPageTitleMax = 257;   // units of an outline title
constexpr char kHeader[] = "%PDF-1.4\r\n\r\n";

std::string capped(const char* text, std::size_t max) {
    if (!text) return {};
    return std::string(text, strnlen(text, max));
}

// Null or text without a number gives 0, and values outside the int range stick at INT_MAX or
// INT_MIN: "3000000000" gives 2147483647.
int parseInt(const char* text) {
    if (!text) return 0;
    const long v = std::strtol(text, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Shift-JIS to UTF-16, one unit per character (a lead byte takes two bytes).
std::u16string sjisToUtf16(const std::string& sjis) {
    const int len = static_cast<int>(sjis.size());
    const int need = text::g_intfunMultiByteToWideChar(932, 0, sjis.data(), len, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(need > 0 ? need : 0), u'\0');
    const int units = text::g_intfunMultiByteToWideChar(932, 0, sjis.data(), len, out.data(),
                                                        static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(units < 0 ? 0 : units > need ? need : units));
    while (!out.empty() && out.back() == u'\0') out.pop_back();
    return out;
}

// The UTF-16BE bytes of a text string with its byte-order mark.
std::string utf16beWithMark(const std::u16string& units) {
    std::string bytes = "\xFE\xFF";
    for (char16_t u : units) {
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
    }
    return bytes;
}

std::string hexOf(const std::string& bytes, bool upperCase) {
    static const char kUpper[] = "0123456789ABCDEF";
    static const char kLower[] = "0123456789abcdef";
    const char* digits = upperCase ? kUpper : kLower;
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, so that a byte from 0x80 up cannot give a negative index: 0xFE gives F, then E.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace

CTbPdfLib::CTbPdfLib()
    : producer_(kDefaultProducer), random_(rpt::streamSeed()), fonts_(std::make_unique<CTbPdfFonts>(*this)) {
    creaProp();
}

CTbPdfLib::~CTbPdfLib() { FreeMem(); }

// Formats through a 512-byte buffer and cuts longer output to 511 bytes, as vsnprintf returns the
// full length and not the stored one. Text of open length, such as a title, goes to AddData
// directly.
void CTbPdfLib::appendObjf(CTbObj& obj, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    obj.AddData(n < static_cast<int>(sizeof text) ? n : static_cast<int>(sizeof text) - 1, text);
}

int CTbPdfLib::addClosedObj(const std::string& text) {
    const int n = AddObj();
    if (n < 0) return n;
    CTbObj* obj = object(n);
    obj->AddData(static_cast<int>(text.size()), text.data());
    closeObject(*obj);
    return n;
}

// Numbers count from 1, slots from 0. Null means out of range or, once flushClosedObjects has
// written and released the object, no longer in memory; SetFormSize and EndPage treat that like a
// closed page.
CTbObj* CTbPdfLib::object(int number) {
    if (number < 1 || number > objectCount()) return nullptr;
    return objects_[static_cast<std::size_t>(number - 1)].get();
}

const std::string& CTbPdfLib::info(int item) const {
    static const std::string kEmpty;
    switch (item) {
        case 20: return ownerPassword_;
        case 21: return userPassword_;
        case 22: return author_;
        case 23: return creator_;
        case 24: return title_;
        case 25: return subject_;
        case 26: return keywords_;
        case 27: return producer_;
        case 28: return trapped_;
        default: return kEmpty;
    }
}

// Unknown items are ignored and still return 0; item 29 is the one that can return -1. FreeMem
// leaves the values stored here alone, so they carry over to the next document.
int CTbPdfLib::set_Info(int item, const char* text) {
    switch (item) {
        case 20: ownerPassword_ = capped(text, kPasswordMax); break;
        case 21: userPassword_ = capped(text, kPasswordMax); break;
        case 22: author_ = capped(text, kInfoMax); break;
        case 23: creator_ = capped(text, kInfoMax); break;
        case 24: title_ = capped(text, kInfoMax); break;
        case 25: subject_ = capped(text, kInfoMax); break;
        case 26: keywords_ = capped(text, kInfoMax); break;
        case 27: producer_ = capped(text, kInfoMax); break;
        case 28: trapped_ = capped(text, kInfoMax); break;
        case 29: return fonts_->registerEmbedSetting(text) == 0 ? 0 : -1;
        case 30: trueTypeFolder_ = capped(text, kInfoMax); break;
        case 41: encryptLevel_ = parseInt(text); break;
        case 42: case 43: case 44: case 45: permissions_[item - 42] = parseInt(text); break;
        case 70: outlineWidthMode_ = parseInt(text); break;
        default: break;
    }
    return 0;
}

// Drops whatever document was held, then opens the spool. Pattern and font setup follow the four
// reserved objects, because EndDoc and the references it writes use the fixed numbers 1 to 4.
int CTbPdfLib::StartDoc(const char* title) {
    documentOpen_ = 1;
    FreeMem();
    pageTree_.Clear();
    failed_ = false;
    spool_.open(destination_, !streaming_);
    spool_.append(kHeader, sizeof kHeader - 1);
    if (InitEncrypt() != 0) {
        documentOpen_ = 0;
        return kPdfWriterFailed;
    }
    for (int i = 0; i < 4; ++i)   // catalog, information, outlines, page tree: filled by EndDoc
        if (AddObj() < 0) return kPdfWriterFailed;
    AddPatternResource();
    fonts_->startDocument();
    hasDocumentTitle_ = title && *title;
    documentTitle_ = hasDocumentTitle_ ? title : "";
    return failed_ ? kPdfWriterFailed : 0;
}

// The page before is retired first: its height belongs in the last slot of pageHeights_, which
// must be filled before a new slot is pushed.
int CTbPdfLib::StartPage() {
    if (!documentOpen_) return kPdfWriterFailed;
    retirePage();
    try {
        page_ = std::make_unique<CTbPage>(pageCount() + 1);
        pageHeights_.push_back(0);
    } catch (const std::bad_alloc&) {
        // A page left here without its own height slot would make the next retirePage overwrite
        // the height of the page before.
        page_.reset();
        failed_ = true;
        return kPdfWriterFailed;
    }
    const int n = AddObj();
    if (n < 0) return kPdfWriterFailed;
    currentPageObj_ = n;
    if (pageTree_.AddPageNo(n) != 0) return kPdfWriterFailed;
    // A page's content starts with the default graphics state, so nothing cached from the page
    // before may suppress an operator.
    creaProp();
    CTbPage* page = currentPage();
    page->width = formSize_[0];
    page->height = formSize_[1];
    std::memcpy(page->formValues, formSize_ + 2, sizeof page->formValues);
    return 0;
}

int CTbPdfLib::SetFormSize(int width, int height, int v3, int v4, int v5, int v6) {
    const int values[6] = {width, height, v3, v4, v5, v6};
    std::memcpy(formSize_, values, sizeof formSize_);
    // A page whose dictionary is written keeps the size it was written with.
    CTbObj* pageObj = object(currentPageObj_);
    if (CTbPage* page = currentPage(); page && pageObj && !pageObj->closed()) {
        page->width = width;
        page->height = height;
        std::memcpy(page->formValues, values + 2, sizeof page->formValues);
    }
    return 0;
}

// The dictionary is copied into the object before the page's lists are released. page_ itself
// stays, because retirePage still takes its height and title. A second call for the same page
// fails on the closed or released object.
int CTbPdfLib::EndPage() {
    CTbPage* page = currentPage();
    CTbObj* pageObj = object(currentPageObj_);
    if (!page || !pageObj || pageObj->closed()) return kPdfWriterFailed;
    const std::string& dict = page->EndPage();
    pageObj->AddData(static_cast<int>(dict.size()), dict.data());
    closeObject(*pageObj);
    page->releaseLists();
    if (streaming_ && !flushClosedObjects()) return kPdfWriterFailed;
    return 0;
}

// Encryption covers the byte-order mark too and takes the number of the object that will hold the
// string. Encrypted text comes out in upper case whatever upperCase says.
std::string CTbPdfLib::textStringHex(const std::string& sjis, int objectNumber, bool upperCase) const {
    std::string bytes = utf16beWithMark(sjisToUtf16(sjis));
    if (encryptOn_) encryptBytes(objectNumber, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return hexOf(bytes, upperCase || encryptOn_);
}

// Fills the reserved objects and adds the outline, writing some object numbers before the objects
// exist. Nothing else may be added between taking lastBefore and creating the last page item: with
// 20 objects and 3 pages the root item is 21 and the page items are 22 to 24. Font embedding
// therefore runs earlier and the encryption dictionary later. The cross-reference table is left to
// finishDocument.
int CTbPdfLib::EndDoc() {
    // Once per document, and only with a page for the catalog to open.
    if (!documentOpen_ || !page_ || objectCount() < 6) return kPdfWriterFailed;
    if (fonts_->writeFontEmbed() != 0) failed_ = true;
    documentOpen_ = 0;
    retirePage();
    const int pageTotal = pageCount();
    const int firstPageObj = pageTree_.pages().front();
    const int firstPageHeight = pageHeights_.front();
    const int lastBefore = objectCount();

    CTbObj& catalog = *object(1);
    appendObjf(catalog, "<<\r\n/OpenAction [ %d 0 R /Fit ]\r\n/Outlines 3 0 R\r\n", firstPageObj);
    appendObjf(catalog, "/PageMode /UseNone\r\n/Pages 4 0 R\r\n/Type /Catalog\r\n>>\r\n");
    closeObject(catalog);

    CTbObj& info = *object(2);
    std::string text = "<<\r\n";
    const std::pair<const char*, const std::string*> entries[] = {
        {"Title", &title_},       {"Author", &author_},   {"Subject", &subject_},
        {"Keywords", &keywords_}, {"Creator", &creator_}, {"Producer", &producer_}};
    for (const auto& [key, value] : entries)
        if (!value->empty()) text += std::string("/") + key + " <" + textStringHex(*value, 2, true) + ">\r\n";
    const std::time_t now = rpt::clockSource().now();
    std::tm local{};
    localtime_r(&now, &local);
    char date[40];
    std::snprintf(date, sizeof date, "D:%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    if (encryptOn_) {
        std::string bytes = date;
        encryptBytes(2, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        const std::string hex = hexOf(bytes, true);
        text += "/CreationDate <" + hex + ">\r\n/ModDate <" + hex + ">\r\n";
    } else {
        text += std::string("/CreationDate (") + date + ")\r\n/ModDate (" + date + ")\r\n";
    }
    if (!trapped_.empty()) text += "/Trapped <" + textStringHex(trapped_, 2, true) + ">\r\n";
    text += ">>\r\n";
    info.AddData(static_cast<int>(text.size()), text.data());
    closeObject(info);

    CTbObj& outlines = *object(3);
    // First and last are the same item, the root, which gets the number lastBefore + 1 below. The
    // count takes in the root and the page items.
    appendObjf(outlines, "<<\r\n/Type /Outlines\r\n/Count %d\r\n/First %d 0 R\r\n/Last %d 0 R\r\n>>\r\n",
               pageTotal + 1, lastBefore + 1, lastBefore + 1);
    closeObject(outlines);

    CTbObj& tree = *object(4);
    pageTree_.appendTo(tree);
    closeObject(tree);

    // The document's outline item, then one item per page under it.
    const int root = AddObj();
    if (root < 0) return kPdfWriterFailed;
    CTbObj& rootItem = *object(root);
    rootItem.AddData(4, "<<\r\n");
    if (hasDocumentTitle_) {
        std::string title;
        if (encryptOn_) {
            title = textStringHex(documentTitle_, root, true);
        } else {
            // The mark is cut off as bytes and put back as digits, the same text as hexing the
            // whole. With encryption it has to stay among the encrypted bytes.
            title = "feff" + hexOf(utf16beWithMark(sjisToUtf16(documentTitle_)).substr(2), false);
        }
        title = "/Title <" + title + ">\r\n";
        rootItem.AddData(static_cast<int>(title.size()), title.data());
    }
    appendObjf(rootItem, "/Parent 3 0 R\r\n/Dest [%d 0 R /XYZ null %d null]\r\n", firstPageObj, firstPageHeight);
    appendObjf(rootItem, "/First %d 0 R\r\n/Last %d 0 R\r\n/Count %d\r\n>>\r\n", root + 1, root + pageTotal,
               pageTotal);
    closeObject(rootItem);

    // Titles are held for titled pages only, in page order, so one iterator walks along with the
    // pages: with titles for pages 1 and 3 it waits at the second entry during page 2.
    auto title = pageTitles_.begin();
    for (int j = 1; j <= pageTotal; ++j) {
        const int n = AddObj();
        if (n < 0) return kPdfWriterFailed;
        CTbObj& item = *object(n);
        item.AddData(4, "<<\r\n");
        if (title != pageTitles_.end() && title->first == j - 1) {
            const std::u16string units = (title++)->second.substr(0, kPageTitleMax);
            std::string bytes = utf16beWithMark(units);
            if (encryptOn_) encryptBytes(n, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
            const std::string title = "/Title <" + (encryptOn_ ? hexOf(bytes, true) : "feff" + hexOf(bytes.substr(2), false)) + ">\r\n";
            item.AddData(static_cast<int>(title.size()), title.data());
        }
        appendObjf(item, "/Parent %d 0 R\r\n/Dest [%d 0 R /XYZ null %d null]\r\n", root,
                   pageTree_.pages()[static_cast<std::size_t>(j - 1)], pageHeights_[static_cast<std::size_t>(j - 1)]);
        if (j < pageTotal) appendObjf(item, "/Next %d 0 R\r\n", root + j + 1);
        if (j > 1) appendObjf(item, "/Prev %d 0 R\r\n", root + j - 1);
        item.AddData(4, ">>\r\n");
        closeObject(item);
        // A streamed document does not hold one outline item per page until the end.
        if (streaming_ && !flushClosedObjects()) return kPdfWriterFailed;
    }
    if (addEncryptDictionary() != 0) return kPdfWriterFailed;
    return failed_ ? kPdfWriterFailed : 0;
}

// Empties the document state for the destructor, StartDoc and CommitTo. failed_, documentOpen_,
// the page tree and the settings are not touched; StartDoc sets the first three itself.
void CTbPdfLib::FreeMem() {
    hasDocumentTitle_ = false;
    documentTitle_.clear();
    path_.clear();
    content_.clear();
    textEnd_ = std::string::npos;
    contentObj_ = 0;
    contentOpen_ = false;
    objects_.clear();
    closedOrder_.clear();
    firstUnwritten_ = 0;
    offsets_.clear();
    spool_.discard();
    finished_ = false;
    page_.reset();
    pageHeights_.clear();
    pageTitles_.clear();
    currentPageObj_ = 0;
    std::memset(patternObjects_, 0, sizeof patternObjects_);
    images_.clear();
    imageIndex_.clear();
    currentImage_ = 0;
}

// Reserves the next number; the content may follow much later. Entry i of offsets_ and objects_
// stands for object i + 1, and the offset stays 0 until the object is written. Running out of
// memory sets failed_ and gives -1.
int CTbPdfLib::AddObj() {
    try {
        const int n = objectCount() + 1;
        offsets_.push_back(0);
        objects_.push_back(std::make_unique<CTbObj>(n));
        return n;
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return -1;
    }
}

void CTbPdfLib::streamTo(const std::string& destination) {
    destination_ = destination;
    streaming_ = true;
}

// To be called once per object: a second entry in closedOrder_ would lead the flush to a slot it
// has already emptied.
void CTbPdfLib::closeObject(CTbObj& obj) {
    obj.EndObj();
    closedOrder_.push_back(obj.number());
}

// Writes objects in the order they were closed, which need not be that of their numbers: if object
// 7 closes before object 1, it lies earlier in the output, yet its offset is filed under index 6.
// A failed append stops the loop with that object still held.
bool CTbPdfLib::flushClosedObjects() {
    for (; firstUnwritten_ < closedOrder_.size(); ++firstUnwritten_) {
        const auto index = static_cast<std::size_t>(closedOrder_[firstUnwritten_] - 1);
        std::unique_ptr<CTbObj>& obj = objects_[index];
        offsets_[index] = spool_.size();
        if (!spool_.append(obj->bytes().data(), obj->bytes().size())) {
            failed_ = true;
            return false;
        }
        obj.reset();
    }
    closedOrder_.clear();   // all written: the list starts again rather than grow with the report
    firstUnwritten_ = 0;
    return true;
}

// Saves what the outline needs before page_ is replaced. The height is read this late because
// SetFormSize can change it while the page is open. page_ stays set, so the index check keeps a
// repeated call from storing the title twice.
void CTbPdfLib::retirePage() {
    if (!page_ || pageHeights_.empty()) return;
    pageHeights_.back() = page_->height;
    if (!page_->title().empty() &&
        (pageTitles_.empty() || pageTitles_.back().first != pageCount() - 1)) {
        try {
            pageTitles_.emplace_back(pageCount() - 1, page_->title());
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }
}

bool CTbPdfLib::writeDocumentTail() {
    // startxref must point at the word xref, so the position is taken before any of the tail is
    // written.
    const std::uint64_t xrefOffset = spool_.size();
    // Entry 0 is the head of the free list, so 10 objects give a size of 11.
    const int size = objectCount() + 1;
    char line[160];
    std::string head(line, static_cast<std::size_t>(
                               std::snprintf(line, sizeof line, "xref\r\n0 %d\r\n0000000000 65535 f\r\n", size)));
    std::string trailer = "trailer\r\n<<\r\n";
    trailer += encryptTrailerText();
    trailer.append(line, static_cast<std::size_t>(std::snprintf(
                             line, sizeof line, "/Length 0\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n/Size %d\r\n/Type /XRef\r\n>>\r\n",
                             size)));
    trailer.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "startxref\r\n%llu\r\n%%%%EOF\r\n",
                                                                static_cast<unsigned long long>(xrefOffset))));
    trailer.push_back('\0');   // the writer's closing zero byte after "%%EOF"
    // Every entry is 20 bytes; the size is handed out as an int, the closing zero byte included.
    constexpr std::size_t kEntry = 20;
    // An entry has room for ten digits. This and the total are checked before the first append, so
    // a refusal leaves the spool as it was.
    for (const std::uint64_t offset : offsets_)
        if (offset > 9999999999ull) return false;
    const std::uint64_t total = xrefOffset + head.size() + offsets_.size() * kEntry + trailer.size();
    if (total > static_cast<std::uint64_t>(INT_MAX)) return false;
    // The entries go out in pieces, so that the table is never held whole.
    std::string piece = std::move(head);
    piece.reserve(4096 + kEntry);
    for (const std::uint64_t offset : offsets_) {
        piece.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "%010llu 00000 n\r\n",
                                                                  static_cast<unsigned long long>(offset))));
        if (piece.size() >= 4096) {
            if (!spool_.append(piece.data(), piece.size())) return false;
            piece.clear();
        }
    }
    piece += trailer;
    return spool_.append(piece.data(), piece.size());
}

// Runs on the first demand for the output and writes the closed objects still held, then the tail.
// finished_ keeps later calls from appending a second tail.
bool CTbPdfLib::finishDocument() {
    if (finished_) return !failed_ && !spool_.failed();
    if (failed_ || objects_.empty() || spool_.failed()) return false;
    // An empty slot is an object already written; one still open would be named in the table
    // without being in the output.
    for (const auto& obj : objects_)
        if (obj && !obj->closed()) return false;   // a reserved object was never written
    if (!flushClosedObjects()) return false;
    const std::uint64_t before = spool_.size();
    if (!writeDocumentTail()) {
        // A tail refused before it was begun leaves the document as it stood.
        if (spool_.size() != before) failed_ = true;
        return false;
    }
    finished_ = true;
    return true;
}

// With a null buffer just the size is returned, so a caller can ask first and then pass a buffer
// of at least that many bytes. The cast holds because the tail is refused when the total passes
// INT_MAX.
int CTbPdfLib::GetPdfData(unsigned char* buffer) {
    if (!finishDocument()) return kPdfWriterFailed;
    if (buffer && !spool_.readAll(buffer)) return kPdfWriterFailed;
    return static_cast<int>(spool_.size());
}

int CTbPdfLib::WritePdfData(const std::function<bool(const void*, std::size_t)>& sink) {
    if (!finishDocument() || !spool_.copyTo(sink)) return kPdfWriterFailed;
    return static_cast<int>(spool_.size());
}

// FreeMem runs even when the commit fails, so the document is gone then as well. If it cannot be
// finished, it is kept.
int CTbPdfLib::CommitTo(const std::string& destination) {
    if (!finishDocument()) return kPdfWriterFailed;
    const bool ok = spool_.commit(destination);
    FreeMem();   // the document now lives in its file
    return ok ? 0 : kPdfWriterFailed;
}

// Forgets the cached graphics state so that the next setters write their operators. Colour
// components run from 0 to 255, so a red of -1 is enough to make a comparison fail. textColor_,
// backMode_ and fillOperator_ keep their values.
int CTbPdfLib::creaProp() {
    currentFontName.clear();
    lastFontName.clear();
    fontFilePath.clear();
    foreColor_.r = -1;
    backColor_.r = -1;
    lastFillColor_.r = -1;
    lastStrokeColor_.r = -1;
    lineColor_.r = -1;
    lineCap_ = -1;
    lineJoin_ = -1;
    lineWidth_ = -1;
    writtenLineWidth_ = -1;
    writtenDash_.clear();
    writtenFill_.known = false;
    currentFontForm = -1;
    currentFontObject = -1;
    lineStyle_ = -1;
    effectiveFontSize = 0;
    textOutlineColor_ = {0, 0, 0};
    return 0;
}

int CTbPdfLib::set_Dpi(int dpi) {
    dpi_ = dpi;
    return 0;
}

int CTbPdfLib::set_OutLine(int flag) {
    outlinedText_ = flag;
    return 0;
}

// Without a page the title is dropped and 0 returned. With one, retirePage collects it from the
// page later.
int CTbPdfLib::set_PageTitle(const char16_t* title) {
    if (CTbPage* page = currentPage()) return page->AddTitle(title);
    return 0;
}

}  // namespace rpt::pdf
