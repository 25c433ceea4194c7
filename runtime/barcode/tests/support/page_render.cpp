/*
 * Turns recorded rectangles into a page image and has external barcode readers read it. renderPage
 * builds a PDF in memory, writes it to the given directory and lets pdftoppm rasterise it; the
 * returned PNG path then goes to zbarRead or zxingRead. All external tools run through runCommand.
 * A reader that prints nothing gives an empty string, not an exception.
 */
#include "support/page_render.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace rpt::barcode::page_testing {

// Appends by length, so zero bytes in the output survive. The status is the raw value from pclose,
// or -1 if the pipe did not open; 0 means success.
std::string runCommand(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int rc = pclose(pipe);
    if (status) *status = rc;
    return output;
}

std::string scratchDirectory(const std::string& name) {
    static std::atomic<int> counter{0};
    // The process id separates parallel test processes and the counter separates calls within one,
    // so a name may be reused. Removing the directory first clears leftovers of an earlier process
    // with the same id.
    std::string dir = "/tmp/rpt_barcode_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {

constexpr int kMargin = 40;

std::string pdfDocument(const std::vector<Rect>& rects) {
    // These defaults give an empty list a 1 by 1 extent and so a valid 81 by 81 page. 64 bits keep
    // x + width from overflowing.
    std::int64_t minX = 0, minY = 0, maxX = 1, maxY = 1;
    if (!rects.empty()) {
        minX = minY = INT32_MAX;
        maxX = maxY = INT32_MIN;
        for (const Rect& r : rects) {
            minX = std::min<std::int64_t>(minX, r.x);
            minY = std::min<std::int64_t>(minY, r.y);
            maxX = std::max<std::int64_t>(maxX, std::int64_t{r.x} + r.width);
            maxY = std::max<std::int64_t>(maxY, std::int64_t{r.y} + r.height);
        }
    }
    const std::int64_t pageWidth = maxX - minX + 2 * kMargin, pageHeight = maxY - minY + 2 * kMargin;
    std::ostringstream content;
    content << "0 g\n";
    for (const Rect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        std::int64_t left = r.x - minX + kMargin;
        // PDF measures y upwards from the page bottom. A single rectangle 50 high gives a page of
        // 130 and a bottom edge at 130 - 40 - 50 = 40.
        std::int64_t bottom = pageHeight - (r.y - minY + kMargin) - r.height;
        content << left << ' ' << bottom << ' ' << r.width << ' ' << r.height << " re f\n";
    }
    const std::string stream = content.str();

    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(pageWidth) + " " + std::to_string(pageHeight) +
            "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the xref table needs the byte
        // where each object starts.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // An xref entry must be exactly 20 bytes long, which is why a space precedes the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string renderPage(const std::vector<Rect>& rects, const std::string& directory, const std::string& name) {
    const std::string pdfPath = directory + "/" + name + ".pdf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // pdftoppm opens it.
    std::ofstream(pdfPath, std::ios::binary) << pdfDocument(rects);
    const std::string prefix = directory + "/" + name;
    // Without antialiasing the bar edges stay pure black and white. -singlefile leaves out the
    // page number, so the output is exactly prefix.png.
    runCommand("pdftoppm -r 144 -gray -aa no -aaVector no -singlefile -png '" + pdfPath + "' '" + prefix + "' 2>&1");
    return prefix + ".png";
}

std::string zbarRead(const std::string& png) {
    return trim(runCommand("zbarimg -q -Si25.min-length=2 '" + png + "' 2>/dev/null"));
}

std::string zxingRead(const std::string& png, const std::string& format) {
    std::string out = runCommand("ZXingReader -1 -format " + format + " '" + png + "' 2>/dev/null");
    // One line per symbol: <file> <format> "<text>"; the text of the first line.
    out = out.substr(0, out.find('\n'));
    // Searching from both ends keeps quotes inside the text; a lone quote makes both positions
    // equal and yields "".
    auto open = out.find('"'), close = out.rfind('"');
    if (open == std::string::npos || close <= open) return "";
    return out.substr(open + 1, close - open - 1);
}

}  // namespace rpt::barcode::page_testing
