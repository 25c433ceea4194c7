// The device part of a report job: the PDF writer and the drawing state that the device
// operations cache, so that a pen, brush, colour or mode reaches the content stream only when it
// changes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "model/fontinfo.h"

namespace rpt::pdf {
class CTbPdfLib;
}

namespace rpt::device {

// The metrics file's layout is shared with the engine, which writes it.
using model::FontInfoHeader;

enum DeviceKind : std::int32_t { kDevicePostScript = 1, kDevicePdf = 9 };

// The first five words of a configuration line: face, metrics file, family, TrueType file and
// the embedding flag.
using ConfigLineWords = std::array<std::string, 5>;

struct DeviceState {
    pdf::CTbPdfLib* writer = nullptr;
    std::int32_t charCode = 0;
    std::int32_t orientation = 1;
    std::int32_t paperCode = 9;
    std::int32_t paperLength = 0, paperWidth = 0;
    std::int32_t deviceKind = kDevicePdf;
    std::int32_t copies = 1;
    std::int32_t docOpen = 0;  // mirrors the job's document-open flag
    std::int32_t resolution = 144;  // dots per inch of the virtual device, as the job has it

    // PostScript device
    std::int32_t pageWidth = 0, pageHeight = 0;  // page size in points, from the document start
    std::FILE* postScriptOutput = nullptr;       // none: the PostScript goes to standard output
    std::int32_t psPageCounter = 1;              // 1 on the first page; advanced by each page end
    std::int32_t psBoldScaleDefined = 0;         // the bold show's offset has been written once
    std::int32_t psKanjiFontActive = 1;          // vertical text: kfont (not afont) is the current font

    // current font metrics
    std::int32_t verticalFace = 0;
    FontInfoHeader metrics{};
    std::FILE* metricsFile = nullptr;
    std::FILE* errorFile = nullptr;  // none: messages go to standard error
    std::int32_t styleIndex = 0;

    std::string configPath;       // Shift-JIS, at most 260 bytes
    std::string fontInfoFolder;
    std::string familyName;
    std::string trueTypeFile;
    std::string faceName;

    // caches
    std::int32_t backMode = 0;
    std::int32_t textColor = 0;
    std::int32_t backColor = 0;
    std::int32_t outlineColor = 0;
    std::int32_t penStyle = 0, penWidth = 0;
    std::int32_t foreColor = 0;  // pen colour, pattern fore colour and (PDF) text colour
    std::int32_t lineJoin = 0, lineCap = 0;
    std::int32_t fillCode = 0;
    std::int32_t fontHeight = 0, fontWidth = 0, escapement = 0, weight = 0, italic = 0, size = 0, pitch = 0;
    std::int32_t currentX = 0, currentY = 0;

    // Whether the cached values are what the writer currently has; cleared when the writer starts
    // a page, so that the first setter of each kind passes its value on.
    struct {
        bool backMode = false, textColor = false, backColor = false, outlineColor = false;
        bool pen = false, fill = false, font = false;
    } known;

    std::u16string pageTitle;     // at most 100 units
    std::string failingFont;      // at most 257 bytes
    std::string requestedFace;    // of the last font request: reported when its text finds no font
    std::int32_t textFailure = 0; // -1 after a character without glyph
    std::uint16_t failingChar = 0;
    std::string trueTypeFolder;   // at most 257 bytes
    // Where each TrueType file was found under the TrueType folder (key: folder, newline, file
    // name): faces change many times a page, and walking the folder tree each time would cost
    // more than drawing the page. The folder is not watched while the job runs.
    std::map<std::string, std::string> trueTypePaths;
    // The configuration file's lines (their first words) as last read, with what identifies that
    // version of the file, and the line each face name was found on in that version (-1: none).
    // A page start clears checkedThisPage, so that the file is looked at again.
    struct {
        bool valid = false;
        bool checkedThisPage = false;
        std::string path;
        FileIdentity identity;
        int charCode = 0;
        std::vector<ConfigLineWords> lines;
        std::map<std::string, long, std::less<>> faceLines;
        // Lines whose embedding setting the job's writer accepted, with the TrueType folder in
        // force then: the writer keeps what it registered, so asking again changes nothing.
        std::map<long, std::string> embedsAccepted;
    } configCache;
    // Metrics files read for the job, by path. Widths are looked up one character at a time, so
    // the current file's bytes are kept in memory (metricsBytes) rather than sought on disk.
    std::map<std::string, std::vector<unsigned char>> metricsCache;
    // TrueType paths tried during the job, and whether they opened.
    std::map<std::string, bool> fontFileReadable;
    // Pairs of metrics file and TrueType file whose widths were compared (key: both paths, newline).
    std::set<std::string> metricsChecked;
    // The same pairs by the selected face and the metrics held in memory (metricsCache), found
    // again without building the key above.
    std::set<std::pair<const void*, const void*>> metricsFacesChecked;
    const std::vector<unsigned char>* metricsBytes = nullptr;
    // Scaled advances of single characters, as they are measured: text is laid out and drawn one
    // character at a time, in the few fonts a form uses by turns. A table holds for the metrics in
    // memory (metricsCache keeps each file's bytes, at one address, for the job), style and size
    // it was filled with. Characters are kept in pages of 256 by their UTF-16 unit and, apart,
    // by their Shift-JIS code (one byte, or lead and trail byte); -1: not measured yet.
    struct AdvancePages {
        std::array<std::unique_ptr<std::array<std::int32_t, 256>>, 256> pages;
        // The entry for `code`, its page made (every entry -1) when first met.
        std::int32_t& at(std::uint16_t code) {
            auto& page = pages[code >> 8];
            if (!page) {
                page = std::make_unique<std::array<std::int32_t, 256>>();
                page->fill(-1);
            }
            return (*page)[code & 0xFF];
        }
    };
    struct AdvanceTable {
        const std::vector<unsigned char>* metrics = nullptr;
        std::int32_t style = 0, size = 0;
        std::int32_t cellHeight = 0;  // the cy of any non-empty text in this font
        AdvancePages units, sjis;
    };
    struct {
        std::array<AdvanceTable, 8> tables;
        std::size_t current = 0;  // the table used last
        std::size_t next = 0;     // the table a new font takes
    } advanceCache;

    // Makes a string setting of the job for a setting line of the configuration file; the value
    // is Shift-JIS and is taken without conversion.
    std::function<int(int item, const char* value)> applySetting;
};

}  // namespace rpt::device
