// The words pdftotext finds on a PDF's pages, with their boxes in points.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "tool_check.h"

// A word does not record its page, so the words of a longer PDF lie in one list.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

inline std::vector<Word> pdfWords(const std::string& pdf) {
    const std::string out = toolOutput("pdftotext -bbox " + pdf + " -");
    std::vector<Word> result;
    // Coordinates with a minus sign do not match, so such words are left out. The text stays as
    // written in the markup, with an ampersand as its entity.
    const std::regex re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        result.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return result;
}
