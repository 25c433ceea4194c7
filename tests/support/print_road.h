// The print road of the designer's tests: a form file saved by the engine is printed by the runtime
// library, loaded at run time with RTLD_LOCAL (a program never links the engine and the runtime
// together: their tb* functions differ), and the PDF is checked with the tools nobody here wrote.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tool_check.h"

namespace print_road {

// Field values by page (index 0 is page 1), as UTF-8.
using PageFields = std::vector<std::map<std::string, std::string>>;

// A grid row set with tbSetFieldGrid on a page (1 for the first).
struct GridRow {
    int page = 1;
    std::string grid;
    int row = 1;
    std::string text;
};

// How the job is set up: tbCreate's text code, the font configuration file's lines (the metrics
// file "fixed.fmi" is written beside it), further tbSetString items by number and grid rows.
struct Options {
    int textCode = 2;
    std::string fontConfig = "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    std::map<int, std::string> strings;
    std::vector<GridRow> gridRows;
    std::vector<std::map<std::string, std::string>> barcodes;  // tbSetFieldBarcode data by page, as fields
    std::vector<int> longs;  // tbGetLong items read once page 1 is set
    std::vector<std::pair<std::string, int>> fieldLongs;  // tbGetFieldLong (grid, item) read likewise
    std::string pageKey;  // when set, only the page of this key (in the job's text code) is printed
};

struct Printed {
    bool ok = false;
    int pages = 0;      // pages the runtime drew
    std::string error;  // the first failing call
    std::map<int, int> longs;  // the tbGetLong answers asked for in Options::longs
    std::map<std::pair<std::string, int>, int> fieldLongs;  // those of Options::fieldLongs
};

namespace detail {

// Fixed metrics for one double-byte face: every character half or full em wide.
inline void writeFixedMetrics(const std::string& path) {
    std::vector<std::uint8_t> m(96, 0);
    auto put32 = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    put32(0, 16000);
    for (int style = 0; style < 4; ++style) {
        put32(4 + 8 * style, 8000);
        put32(8 + 8 * style, 16000);
    }
    m[54] = 1;  // double-byte font
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
}

}  // namespace detail

// Prints every page of the form (page 1, 2, ... until the runtime has no further page) into pdf,
// filling the fields of each page given. workDir receives the font configuration and error file.
inline Printed printForm(const std::string& rptcPath, const std::string& form, const std::string& pdf,
                         const std::string& workDir, const PageFields& fields = {}, const Options& options = {}) {
    Printed out;
    void* lib = ::dlopen(rptcPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        out.error = ::dlerror();
        return out;
    }
    auto sym = [&](const char* name) { return ::dlsym(lib, name); };
    auto create = reinterpret_cast<int (*)(int, int, const char*, const char*)>(sym("tbCreate"));
    auto setForm = reinterpret_cast<int (*)(int, const char*, int, const char*, int, int, int)>(sym("tbSetForm"));
    auto setString = reinterpret_cast<int (*)(int, int, const char*)>(sym("tbSetString"));
    auto startDoc = reinterpret_cast<int (*)(int, const char*)>(sym("tbStartDoc"));
    auto setText = reinterpret_cast<int (*)(int, const char*, const char*)>(sym("tbSetFieldText"));
    auto setGrid = reinterpret_cast<int (*)(int, const char*, int, const char*)>(sym("tbSetFieldGrid"));
    auto setBarcode = reinterpret_cast<int (*)(int, const char*, const char*, char*)>(sym("tbSetFieldBarcode"));
    auto draw = reinterpret_cast<int (*)(int, int)>(sym("tbDrawForm"));
    auto endPage = reinterpret_cast<int (*)(int)>(sym("tbEndPage"));
    auto endDoc = reinterpret_cast<int (*)(int)>(sym("tbEndDoc"));
    auto close = reinterpret_cast<int (*)(int)>(sym("tbClose"));
    auto getLong = reinterpret_cast<int (*)(int, int)>(sym("tbGetLong"));
    auto getFieldLong = reinterpret_cast<int (*)(int, const char*, int)>(sym("tbGetFieldLong"));
    auto fail = [&](const std::string& what, int code) {
        if (out.error.empty()) out.error = what + " " + std::to_string(code);
    };
    if (!(create && setForm && setString && startDoc && setText && setGrid && setBarcode && draw && endPage && endDoc &&
          close && getLong && getFieldLong)) {
        out.error = "the runtime library lacks a function of the print road";
        ::dlclose(lib);
        return out;
    }
    const int job = create(9, options.textCode, pdf.c_str(), (workDir + "/errors.txt").c_str());
    if (job <= 0) {
        fail("tbCreate", job);
        ::dlclose(lib);
        return out;
    }
    detail::writeFixedMetrics(workDir + "/fixed.fmi");
    std::ofstream(workDir + "/fonts.cfg") << options.fontConfig;
    if (int r = setString(job, 16, (workDir + "/fonts.cfg").c_str())) fail("tbSetString 16", r);
    if (int r = setString(job, 17, (workDir + "/").c_str())) fail("tbSetString 17", r);
    if (int r = setString(job, 30, "/usr/share/fonts/opentype/ipafont-gothic/")) fail("tbSetString 30", r);
    for (const auto& [item, value] : options.strings)
        if (int r = setString(job, item, value.c_str())) fail("tbSetString " + std::to_string(item), r);
    if (int r = startDoc(job, "designer print road")) fail("tbStartDoc", r);
    constexpr int kMaxPages = 10000;
    for (int page = 1; page <= kMaxPages && out.error.empty(); ++page) {
        const bool byKey = !options.pageKey.empty();
        if (byKey && page > 1) break;
        if (setForm(job, form.c_str(), byKey ? 0 : page, byKey ? options.pageKey.c_str() : nullptr, 100, 0, 0) != 0)
            break;  // no further page
        if (page == 1) {
            for (int item : options.longs) out.longs[item] = getLong(job, item);
            for (const auto& [grid, item] : options.fieldLongs)
                out.fieldLongs[{grid, item}] = getFieldLong(job, grid.c_str(), item);
        }
        if (static_cast<std::size_t>(page - 1) < fields.size())
            for (const auto& [name, value] : fields[static_cast<std::size_t>(page - 1)])
                if (int r = setText(job, name.c_str(), value.c_str())) fail("tbSetFieldText " + name, r);
        if (static_cast<std::size_t>(page - 1) < options.barcodes.size())
            for (const auto& [name, data] : options.barcodes[static_cast<std::size_t>(page - 1)]) {
                std::vector<char> shown(8192);  // the data as printed under the bars, with its checks
                if (int r = setBarcode(job, name.c_str(), data.c_str(), shown.data()))
                    fail("tbSetFieldBarcode " + name, r);
            }
        for (const GridRow& g : options.gridRows)
            if (g.page == page)
                if (int r = setGrid(job, g.grid.c_str(), g.row, g.text.c_str())) fail("tbSetFieldGrid " + g.grid, r);
        if (int r = draw(job, 1)) fail("tbDrawForm", r);
        if (int r = endPage(job)) fail("tbEndPage", r);
        ++out.pages;
    }
    if (out.pages == 0) fail("tbSetForm of page 1", -1);
    if (int r = endDoc(job)) fail("tbEndDoc", r);
    if (int r = close(job)) fail("tbClose", r);
    ::dlclose(lib);
    out.ok = out.error.empty();
    return out;
}

// qpdf's structural check; the output is appended to `report`.
inline bool qpdfCheck(const std::string& pdf, std::string* report = nullptr) {
    return runTool("qpdf --check '" + pdf + "'", report) == 0;
}

inline int pdfPageCount(const std::string& pdf) {
    const std::string out = toolOutput("qpdf --show-npages '" + pdf + "'");
    return out.empty() ? -1 : std::atoi(out.c_str());
}

inline std::string pdfText(const std::string& pdf, int page = 0) {
    const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return toolOutput("pdftotext -layout" + range + " '" + pdf + "' -");
}

// Renders one page to PNG with pdftoppm; returns the PNG's path.
inline std::string renderPng(const std::string& pdf, int page, int dpi, const std::string& base) {
    EXPECT_TOOL_OK("pdftoppm -png -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                   std::to_string(page) + " -singlefile '" + pdf + "' '" + base + "'");
    return base + ".png";
}

// The symbols zbarimg finds on an image, one "TYPE:data" line each.
inline std::vector<std::string> zbarSymbols(const std::string& image) {
    std::string out;
    const int status = runTool("zbarimg --quiet '" + image + "'", &out);
    EXPECT_NE(status, 127) << "zbarimg missing";
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(':') != std::string::npos) lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace print_road
