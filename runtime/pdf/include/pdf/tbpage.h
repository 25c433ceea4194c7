// One page under construction: its content streams, the resources it uses, its outline title
// and, once ended, its page dictionary.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace rpt::pdf {

class CTbPage {
public:
    explicit CTbPage(int pageNumber) : pageNumber_(pageNumber) {}

    // Appends to the page dictionary text.
    int AddData(int length, const char* text);
    // Number of 16-bit units before the first zero unit.
    static int wcslen16(const char16_t* text);
    // Replaces the outline title with a copy of the zero-terminated text (terminator not kept).
    int AddTitle(const char16_t* title);
    // Content stream object, in order of creation. The others list each number once.
    // Each returns 0, or -1 when its list cannot grow.
    int AddObjNo(int objectNumber);
    int AddFontNo(int objectNumber);
    int AddImageNo(int objectNumber);
    int AddPatternNo(int patternNumber, int objectNumber);

    // Builds the page dictionary from the lists; returns the dictionary text.
    const std::string& EndPage();
    // Frees the dictionary and the lists once the dictionary is written; the title and the
    // sizes stay for the document's outline.
    void releaseLists();

    int pageNumber() const { return pageNumber_; }
    const std::string& dictionary() const { return dictionary_; }
    const std::u16string& title() const { return title_; }
    const std::vector<int>& contents() const { return contents_; }
    const std::vector<int>& fonts() const { return fonts_; }
    const std::vector<int>& images() const { return images_; }
    const std::vector<std::pair<int, int>>& patterns() const { return patterns_; }

    // Page width and height in points and the four further form values, as SetFormSize gave them.
    int width = 0;
    int height = 0;
    int formValues[4] = {0, 0, 0, 0};

private:
    int pageNumber_;
    std::string dictionary_;
    std::u16string title_;
    std::vector<int> contents_;
    std::vector<int> fonts_;
    std::vector<int> images_;
    std::vector<std::pair<int, int>> patterns_;   // (pattern number, pattern object)
    // Membership of the resource lists, so that listing stays constant time per use.
    std::unordered_set<int> fontSet_, imageSet_, patternSet_;
};

}  // namespace rpt::pdf
