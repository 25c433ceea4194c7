// Text in its box: every word poppler finds on the printed page (pdftotext -bbox) lies across
// inside the inner box of its text or data field or grid cell (the box less its margins), over the
// alignments, both text codes of a job, the IPA and Liberation faces with metrics files made from
// the faces themselves, three sizes, full- and half-width text and digits with separators.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "device/metricsfile.h"
#include "form_builder.h"
#include "pdf/tbfontfile.h"
#include "pdf_words.h"
#include "report/units.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

struct Face {
    const char* name;    // the form's face name and the metrics file's
    const char* family;  // the face's family, as the embedding looks it up
    const char* file;
    bool japanese;     // has full-width glyphs
};

const Face kFaces[] = {
    {"IPAGothic", "IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", true},
    {"IPAMincho", "IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", true},
    {"LiberationSans", "Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", false},
    {"LiberationSerif", "Liberation Serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", false},
    {"LiberationMono", "Liberation Mono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", false},
};

// One word per text, in UTF-8; Shift-JIS jobs get them converted.
const char* const kJapaneseTexts[] = {"請求書", "Invoice", "12,345.60"};
const char* const kLatinTexts[] = {"Total:", "Invoice", "12,345.60"};

constexpr i32 kMm = 5669;  // twips per 100 mm, used as kMm / 100 per millimetre
i32 mm(double v) { return static_cast<i32>(v * kMm / 100); }

const std::string kTextPicture(20, '&');  // a text of up to 20 bytes as it stands
constexpr i16 kMargin = 10;           // 0.1 mm: one millimetre on every side
constexpr double kTolerance = 0.142;  // 0.05 mm in points
constexpr double kDeviceUnit = 0.5;   // points: the page's positions fall on a 144-dpi grid

std::string toShiftJis(const std::string& utf8) {
    std::string out = toolOutput("printf '%s' '" + utf8 + "' | iconv -f UTF-8 -t CP932");
    return out;
}

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        char32_t u = n == 1 ? c : n == 2 ? c & 0x1F : c & 0x0F;
        for (int k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(static_cast<char16_t>(u));
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// A box of the form (twips) and its inner box on the page (points), as the drawers place it: the
// edges mapped to 144-dpi device units, the margins converted the same way.
struct Cell {
    std::string what;
    std::string text;  // UTF-8
    int align;         // 0 start, 1 end, 2 centre
    double left, top, right, bottom;
};

Cell cellOf(std::string what, std::string text, int align, i32 x, i32 y, i32 w, i32 h) {
    const double mx = rpt::report::mm2px(kMargin * 10, 144), my = mx;
    return {std::move(what), std::move(text), align, (x / 10 + mx) / 2, (y / 10 + my) / 2, ((x + w) / 10 - mx) / 2,
            ((y + h) / 10 - my) / 2};
}

// The definition of a one-row grid `name` of three columns `column` twips wide, aligned to the
// start, the end and the centre, with the fields' picture and margins, no rule lines and cells in
// font `font` at `size` tenths of a point.
std::string gridDefinition(const std::string& name, i32 column, int font, int size) {
    std::vector<std::string> items = {name, "3", "1"};
    for (int align = 0; align < 3; ++align)
        for (const std::string& v : {kTextPicture, std::to_string(column), std::to_string(align),
                                     std::to_string(kMargin), std::to_string(kMargin)})
            items.push_back(v);
    items.insert(items.end(), {"0", "0", "0", "", "1", "0"});
    for (int k = 0; k < 3; ++k)
        items.insert(items.end(), {"C" + std::to_string(k), std::to_string(font), std::to_string(size), "100", "0",
                                   "0", "0", "128", "128", ""});
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "\t" : "") + items[i];
    return text;
}

class TextCells : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rptcells_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        fs::create_directories(dir_);
        std::ofstream cfg(path("fonts.cfg"));
        for (const Face& f : kFaces) {
            rpt::pdf::FontFile file;
            rpt::pdf::TrueTypeFace face;
            ASSERT_EQ(file.openPath(f.file, 0), 0);
            ASSERT_EQ(face.read(file), 0);
            const auto bytes = rpt::device::trueTypeMetricsFile(face, f.name);
            std::ofstream(path(std::string(f.name) + ".fmi"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            cfg << f.name << "," << f.name << ".fmi," << f.family << "," << f.file << ",embed\n";
        }
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);  // kept for inspection otherwise
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }
    bool utf8Job() const { return GetParam() == 2; }
    std::string inJobCode(const std::string& utf8) const { return utf8Job() ? utf8 : toShiftJis(utf8); }

    fs::path dir_;
};

TEST_P(TextCells, EveryWordLiesInsideItsCell) {
    // One page per face: rows of texts (Shift-JIS and UTF-16) and data fields at three sizes, one
    // column per alignment.
    FormBuilder b;
    for (const Face& f : kFaces) b.addFont(f.name);
    std::vector<std::vector<Cell>> pages;
    std::vector<std::vector<std::pair<std::string, std::string>>> values;  // per page: field, UTF-8 value
    struct GridRow {
        int page;
        std::string grid, text;  // UTF-8
    };
    std::vector<GridRow> gridRows;
    const int sizes[] = {70, 105, 240};
    for (int fi = 0; fi < 5; ++fi) {
        const Face& face = kFaces[fi];
        const char* const* texts = face.japanese ? kJapaneseTexts : kLatinTexts;
        b.addPage("p" + std::to_string(fi));
        std::vector<Cell> cells;
        std::vector<std::pair<std::string, std::string>> fieldValues;
        int row = 0;
        i16 fieldNumber = 0;
        for (int si = 0; si < 3; ++si) {
            for (int kind = 0; kind < 3; ++kind, ++row) {
                const std::string text = texts[(si + kind) % 3];
                for (int align = 0; align < 3; ++align) {
                    const i32 x = mm(10 + 63 * align), y = mm(10 + 17 * row), w = mm(55), h = mm(15);
                    const std::string what = std::string(face.name) + " size " + std::to_string(sizes[si]) +
                                             (kind == 0 ? " text" : kind == 1 ? " UTF-16 text" : " data field") +
                                             " align " + std::to_string(align);
                    ObjectRef r;
                    if (kind == 0) {
                        r = b.text(x, y, w, h, toShiftJis(text), fi, static_cast<i16>(sizes[si]));
                    } else if (kind == 1) {
                        r = b.textUtf16(x, y, w, h, toUtf16(text), fi, static_cast<i16>(sizes[si]));
                    } else {
                        const std::string name = "f" + std::to_string(row) + "_" + std::to_string(align);
                        r = b.dataField(x, y, w, h, name + "\t" + kTextPicture + "\t\t\t", ++fieldNumber, fi,
                                        static_cast<i16>(sizes[si]));
                        fieldValues.emplace_back(name, text);
                    }
                    Text2Record& rec = *b.page().record<Text2Record>(r.kind, r.index);
                    rec.align = static_cast<i16>(align == 0 ? 0 : align == 1 ? 1 : 2);
                    rec.fineX = kMargin;
                    rec.fineY = kMargin;
                    cells.push_back(cellOf(what, text, align == 0 ? 0 : align == 1 ? 1 : 2, x, y, w, h));
                }
            }
        }
        // Then one grid per size, a row of three columns, one per alignment. A grid row is split at
        // commas, so the digits go without their separator here.
        for (int si = 0; si < 3; ++si, ++row) {
            std::string text = texts[(si + 2) % 3];
            text.erase(std::remove(text.begin(), text.end(), ','), text.end());
            const i32 x = mm(10), y = mm(10 + 17 * row), column = mm(63), h = mm(15);
            const std::string name = "g" + std::to_string(si);
            b.grid(x, y, 3 * column, h, gridDefinition(name, column, fi, sizes[si]), ++fieldNumber);
            gridRows.push_back({fi, name, text + "," + text + "," + text});
            for (int align = 0; align < 3; ++align)
                cells.push_back(cellOf(std::string(face.name) + " size " + std::to_string(sizes[si]) +
                                           " grid cell align " + std::to_string(align),
                                       text, align, x + align * column, y, column, h));
        }
        pages.push_back(cells);
        values.push_back(fieldValues);
    }
    b.header().colorFlag = 1;
    const std::string formFile = path("form.tfm"), pdf = path("cells.pdf");
    ASSERT_TRUE(rpt::writeFileAtomically(formFile, b.bytes()));

    const int job = tbCreate(9, utf8Job() ? 2 : 0, pdf.c_str(), path("errors.txt").c_str());
    ASSERT_GT(job, 0);
    ASSERT_EQ(tbSetString(job, 16, path("fonts.cfg").c_str()), 0);
    ASSERT_EQ(tbSetString(job, 17, (dir_.string() + "/").c_str()), 0);
    ASSERT_EQ(tbStartDoc(job, "cells"), 0);
    for (int page = 0; page < 5; ++page) {
        ASSERT_EQ(tbSetForm(job, formFile.c_str(), page + 1, nullptr, 100, 0, 0), 0);
        for (const auto& [field, value] : values[static_cast<std::size_t>(page)]) {
            EXPECT_EQ(tbSetFieldText(job, field.c_str(), inJobCode(value).c_str()), 0) << field;
        }
        for (const GridRow& r : gridRows) {
            if (r.page != page) continue;
            EXPECT_EQ(tbSetFieldGrid(job, r.grid.c_str(), 1, inJobCode(r.text).c_str()), 0) << r.grid;
        }
        EXPECT_EQ(tbDrawForm(job, 1), 0);
        EXPECT_EQ(tbEndPage(job), 0);
    }
    EXPECT_EQ(tbEndDoc(job), 0);
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_TOOL_OK("qpdf --check " + pdf);
    // Every embedded font is a subset with its tag.
    const std::string fonts = toolOutput("pdffonts " + pdf);
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;

    for (int page = 0; page < 5; ++page) {
        const std::vector<Word> words = pdfWords(pdf + " -f " + std::to_string(page + 1) + " -l " +
                                                 std::to_string(page + 1));
        for (const Cell& c : pages[static_cast<std::size_t>(page)]) {
            SCOPED_TRACE(c.what);
            const Word* found = nullptr;
            for (const Word& w : words)
                // The word centred nearest the cell: a grid's columns touch one another.
                if (w.text == c.text && w.yMin < c.bottom && w.yMax > c.top && (w.xMin + w.xMax) / 2 < c.right + 10 &&
                    (w.xMin + w.xMax) / 2 > c.left - 10 && !found)
                    found = &w;
            EXPECT_NE(found, nullptr) << c.text << " not found";
            if (!found) continue;
            EXPECT_GE(found->xMin, c.left - kTolerance);
            EXPECT_LE(found->xMax, c.right + kTolerance);
            // Aligned text reaches its edge to within the page's 144-dpi grid.
            if (c.align == 0) { EXPECT_NEAR(found->xMin, c.left, kTolerance); }
            if (c.align == 1) { EXPECT_NEAR(found->xMax, c.right, kDeviceUnit + kTolerance); }
            if (c.align == 2) {
                EXPECT_NEAR((found->xMin + found->xMax) / 2, (c.left + c.right) / 2, kDeviceUnit + kTolerance);
            }
        }
    }
}

// Shift-JIS and UTF-8 jobs.
INSTANTIATE_TEST_SUITE_P(TextCodes, TextCells, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? "ShiftJis" : "Utf8"; });

}  // namespace
