/*
 * Gathers what one page uses and turns it into the page dictionary. While the page is drawn,
 * object numbers of contents, fonts, images and patterns are added to lists, with sets beside them
 * that keep resources from being listed twice. EndPage then writes the lists out as text, and
 * releaseLists frees them, so it must come after that text has been used.
 */
#include "pdf/tbpage.h"

#include <cstdio>
#include <new>

namespace rpt::pdf {
namespace {

// Appends `number` to `list` unless `seen` already holds it; -1 when memory runs out.
int addOnce(std::vector<int>& list, std::unordered_set<int>& seen, int number) {
    // Set and list must agree. If push_back throws, the number is taken out of the set again;
    // otherwise a later call would report success for a resource missing from the list.
    try {
        if (!seen.insert(number).second) return 0;
        try {
            list.push_back(number);
        } catch (...) {
            seen.erase(number);
            throw;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void appendf(std::string& out, const char* format, int a, int b = 0) {
    // snprintf returns the full length wanted, so each line must stay below 64 characters; the
    // longest, with two 11-character numbers, has 47.
    char line[64];
    const int n = std::snprintf(line, sizeof line, format, a, b);
    out.append(line, static_cast<std::size_t>(n));
}

}  // namespace

int CTbPage::AddData(int length, const char* text) {
    if (length > 0) dictionary_.append(text, static_cast<std::size_t>(length));
    return 0;
}

int CTbPage::wcslen16(const char16_t* text) {
    int n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

int CTbPage::AddTitle(const char16_t* title) {
    title_.assign(title ? title : u"", static_cast<std::size_t>(wcslen16(title)));
    return 0;
}

int CTbPage::AddObjNo(int objectNumber) {
    try {
        contents_.push_back(objectNumber);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CTbPage::AddFontNo(int objectNumber) { return addOnce(fonts_, fontSet_, objectNumber); }

int CTbPage::AddImageNo(int objectNumber) { return addOnce(images_, imageSet_, objectNumber); }

int CTbPage::AddPatternNo(int patternNumber, int objectNumber) {
    try {
        if (!patternSet_.insert(patternNumber).second) return 0;
        try {
            patterns_.emplace_back(patternNumber, objectNumber);
        } catch (...) {
            patternSet_.erase(patternNumber);
            throw;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Starts the text afresh, replacing whatever dictionary_ held. The returned reference stays good
// only until releaseLists or another change to dictionary_.
const std::string& CTbPage::EndPage() {
    std::string& d = dictionary_;
    d = "<<\r\n/Contents [";
    for (int n : contents_) appendf(d, " %d 0 R", n);
    appendf(d, " ]\r\n/MediaBox [ 0 0 %d %d ]\r\n", width, height);
    char box[96];
    d.append(box, static_cast<std::size_t>(
                      std::snprintf(box, sizeof box, "/CropBox [ %d %d %d %d ]\r\n", 0, 0, width, height)));
    d += "/Parent 4 0 R\r\n/Resources <<\r\n/ColorSpace << /Cs5 6 0 R >>\r\n";
    if (!patterns_.empty()) {
        d += "/Pattern <<\r\n";
        // Patterns are named by pattern number, whereas fonts and images are named by object
        // number.
        for (const auto& [pattern, object] : patterns_) appendf(d, "/P%d %d 0 R\r\n", pattern, object);
        d += ">>\r\n";
    }
    if (!fonts_.empty()) {
        d += "/Font <<\r\n";
        for (int n : fonts_) appendf(d, "/F%d %d 0 R\r\n", n, n);
        d += ">>\r\n";
    }
    d += "/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\r\n";
    if (!images_.empty()) {
        d += "/XObject <<\r\n";
        for (int n : images_) appendf(d, "/Im%d %d 0 R\r\n", n, n);
        d += ">>\r\n";
    }
    d += ">>\r\n/Type /Page\r\n>>\r\n";
    return d;
}

void CTbPage::releaseLists() {
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::string().swap(dictionary_);
    std::vector<int>().swap(contents_);
    std::vector<int>().swap(fonts_);
    std::vector<int>().swap(images_);
    std::vector<std::pair<int, int>>().swap(patterns_);
    std::unordered_set<int>().swap(fontSet_);
    std::unordered_set<int>().swap(imageSet_);
    std::unordered_set<int>().swap(patternSet_);
}

}  // namespace rpt::pdf
