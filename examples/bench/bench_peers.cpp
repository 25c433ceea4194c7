// The general PDF libraries in the comparison, drawing the invoice page with the same fonts
// (embedded), the same logo and the same bar and module geometry as the runtime.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_page.h"
#include "bench_programs.h"

#ifdef RPT_BENCH_HARU
#include <hpdf.h>
#endif
#ifdef RPT_BENCH_CAIRO
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace rpt::bench {
namespace {

// Ends the whole process, so the code after a failed test can rely on the tested call having
// worked.
[[noreturn]] void fail(const char* program, const char* what) {
    std::fprintf(stderr, "rpt_bench: %s: %s failed\n", program, what);
    std::exit(3);
}

// Converts to the PDF unit: the 210 mm page width becomes about 595.28 points.
double pt(double mm) { return mm * kPointsPerMm; }

// Calls fill(x, y, width, height) in millimetres from the top for each run of bars or dark
// modules, so that every program paints the same rectangles.
template <typename Fill>
void barcodeRects(const PageItems& p, Fill fill) {
    // An empty result means the digits could not be encoded; the 1 then only avoids a division by
    // zero, as the loop has nothing to visit. With 95 modules in 45 mm, one module is about 0.474
    // mm.
    const std::vector<bool> bars = ean13Modules(p.eanDigits);
    const double module = p.ean.width / (bars.empty() ? 1 : bars.size());
    for (std::size_t i = 0; i < bars.size();) {
        if (!bars[i]) {
            ++i;
            continue;
        }
        // j moves to the first light module after i, so neighbouring dark modules become one
        // rectangle: a bar three modules wide is a single fill of about 1.42 mm.
        std::size_t j = i;
        while (j < bars.size() && bars[j]) ++j;
        fill(p.ean.x + i * module, p.ean.y, (j - i) * module, p.ean.height);
        i = j;
    }
    int side = 0;
    const std::vector<bool> dark = qrModules(p.qrText, side);
    // By this point the EAN bars have been passed to fill; only the QR code is left out when it
    // cannot be encoded.
    if (side <= 0) return;
    const double cell = p.qr.width / side;
    // Runs are joined along a row but not down the columns, so each rectangle is one cell high.
    // With a side of 25, a cell is 30 / 25 = 1.2 mm.
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side;) {
            if (!dark[static_cast<std::size_t>(r) * side + c]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < side && dark[static_cast<std::size_t>(r) * side + e]) ++e;
            fill(p.qr.x + c * cell, p.qr.y + r * cell, (e - c) * cell, cell);
            c = e;
        }
}

#ifdef RPT_BENCH_HARU
// libharu calls this handler when one of its functions fails. As it exits, the drawing calls in
// writeHaruPages do not test their results.
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "rpt_bench: libharu error %04X (%u)\n", static_cast<unsigned>(error),
                 static_cast<unsigned>(detail));
    std::exit(3);
}

// Loads fonts and logo once and reuses them on all pages. PDF coordinates start at the bottom left
// with y growing upwards, so each y from the page items is subtracted from the page height.
// libharu keeps the document in memory until it is saved at the end.
void writeHaruPages(const BenchFiles& files, int pages, const std::string& pdf) {
    HPDF_Doc doc = HPDF_New(haruError, nullptr);
    if (!doc) fail("libharu", "HPDF_New");
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    // Makes the UTF-8 encoder known to the document; selecting it on the next line and naming it
    // for the fonts both depend on this.
    HPDF_UseUTFEncodings(doc);
    HPDF_SetCurrentEncoder(doc, "UTF-8");
    HPDF_Font fonts[3];
    // Must keep the order of the Face enumerators, because the face's numeric value is the index
    // into fonts.
    const std::string* paths[3] = {&files.gothic, &files.mincho, &files.sans};
    for (int i = 0; i < 3; ++i)
        fonts[i] = HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, paths[i]->c_str(), HPDF_TRUE), "UTF-8");
    HPDF_Image logo = HPDF_LoadPngImageFromFile(doc, files.logo.c_str());
    const double height = pt(kPageHeightMm);
    for (int i = 0; i < pages; ++i) {
        const PageItems p = invoicePage(i);
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(pt(kPageWidthMm)));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        // Text output is only allowed between BeginText and EndText, and path calls such as MoveTo
        // only outside, so all texts are written first and the text object is closed before the
        // lines.
        HPDF_Page_BeginText(page);
        for (const TextItem& t : p.texts) {
            const double size = t.sizeTenths / 10.0;
            HPDF_Page_SetFontAndSize(page, fonts[static_cast<int>(t.face)], static_cast<HPDF_REAL>(size));
            double x = pt(t.x);
            // The width is measured with the page's current font and size, so both must be set
            // before this. The unused width goes wholly to the left for right alignment (1) and
            // half to the left for centring (2).
            if (t.align != 0) {
                const double free = pt(t.width) - HPDF_Page_TextWidth(page, t.text.c_str());
                x += t.align == 1 ? free : free / 2;
            }
            // TextOut places the baseline, while an item gives the top of its box, so the baseline
            // is put 0.88 of the size lower. The 24 pt title at 15 mm lands 42.52 + 21.12 = 63.64
            // points below the top, at y of about 778.25.
            HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(height - pt(t.y) - size * 0.88),
                              t.text.c_str());
        }
        HPDF_Page_EndText(page);
        for (const LineItem& l : p.lines) {
            HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(pt(l.width)));
            HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(pt(l.x1)), static_cast<HPDF_REAL>(height - pt(l.y1)));
            HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(pt(l.x2)), static_cast<HPDF_REAL>(height - pt(l.y2)));
            HPDF_Page_Stroke(page);
        }
        // The line width still holds the last line item's value; boxes carry none of their own and
        // take 0.25 mm.
        HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(pt(0.25)));
        for (const BoxItem& b : p.boxes) {
            // The rectangle starts at its lower left corner, so the bottom edge, y + height, is
            // the one converted. The logo below works the same way.
            HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(pt(b.x)), static_cast<HPDF_REAL>(height - pt(b.y + b.height)),
                                static_cast<HPDF_REAL>(pt(b.width)), static_cast<HPDF_REAL>(pt(b.height)));
            HPDF_Page_Stroke(page);
        }
        HPDF_Page_DrawImage(page, logo, static_cast<HPDF_REAL>(pt(p.logo.x)),
                            static_cast<HPDF_REAL>(height - pt(p.logo.y + p.logo.height)),
                            static_cast<HPDF_REAL>(pt(p.logo.width)), static_cast<HPDF_REAL>(pt(p.logo.height)));
        // The callback only adds rectangles to the current path; the single Fill after it paints
        // bars and QR cells together.
        barcodeRects(p, [&](double x, double y, double w, double h) {
            HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(pt(x)), static_cast<HPDF_REAL>(height - pt(y + h)),
                                static_cast<HPDF_REAL>(pt(w)), static_cast<HPDF_REAL>(pt(h)));
        });
        HPDF_Page_Fill(page);
    }
    if (HPDF_SaveToFile(doc, pdf.c_str()) != HPDF_OK) fail("libharu", "HPDF_SaveToFile");
    HPDF_Free(doc);
}
#endif

#ifdef RPT_BENCH_CAIRO
// Draws the same items with cairo, whose origin is the top left with y growing downwards, so no y
// is turned over. The surface is created in points, which lets pt() values be used directly.
void writeCairoPages(const BenchFiles& files, int pages, const std::string& pdf) {
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), pt(kPageWidthMm), pt(kPageHeightMm));
    // cairo reports a failed creation through the status of the returned surface and not by a null
    // pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) fail("cairo", "cairo_pdf_surface_create");
    cairo_t* cr = cairo_create(surface);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) fail("cairo", "FT_Init_FreeType");
    FT_Face faces[3] = {};
    cairo_font_face_t* fonts[3] = {};
    // In the order of the Face enumerators, which index fonts below.
    const std::string* paths[3] = {&files.gothic, &files.mincho, &files.sans};
    for (int i = 0; i < 3; ++i) {
        if (FT_New_Face(library, paths[i]->c_str(), 0, &faces[i]) != 0) fail("cairo", "FT_New_Face");
        fonts[i] = cairo_ft_font_face_create_for_ft_face(faces[i], 0);
    }
    cairo_surface_t* logo = cairo_image_surface_create_from_png(files.logo.c_str());
    if (cairo_surface_status(logo) != CAIRO_STATUS_SUCCESS) fail("cairo", "reading the logo");
    // The logo's size in pixels, needed to scale it into its box in points.
    const double logoWidth = cairo_image_surface_get_width(logo), logoHeight = cairo_image_surface_get_height(logo);
    for (int i = 0; i < pages; ++i) {
        const PageItems p = invoicePage(i);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const TextItem& t : p.texts) {
            const double size = t.sizeTenths / 10.0;
            cairo_set_font_face(cr, fonts[static_cast<int>(t.face)]);
            cairo_set_font_size(cr, size);
            double x = pt(t.x);
            // Measures with the font face and size just set. x_advance is how far the pen moves,
            // so side bearings and trailing blanks count, unlike in the ink width.
            if (t.align != 0) {
                cairo_text_extents_t extents;
                cairo_text_extents(cr, t.text.c_str(), &extents);
                const double free = pt(t.width) - extents.x_advance;
                x += t.align == 1 ? free : free / 2;
            }
            cairo_move_to(cr, x, pt(t.y) + size * 0.88);
            cairo_show_text(cr, t.text.c_str());
        }
        for (const LineItem& l : p.lines) {
            cairo_set_line_width(cr, pt(l.width));
            cairo_move_to(cr, pt(l.x1), pt(l.y1));
            cairo_line_to(cr, pt(l.x2), pt(l.y2));
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, pt(0.25));
        for (const BoxItem& b : p.boxes) {
            cairo_rectangle(cr, pt(b.x), pt(b.y), pt(b.width), pt(b.height));
            cairo_stroke(cr);
        }
        // Save and restore confine the logo's translation, scale and source. Without the restore,
        // the bars would be scaled and filled from the logo image instead of black. A logo 400
        // pixels wide in its 40 mm box would be scaled by 113.39 / 400, about 0.283.
        cairo_save(cr);
        cairo_translate(cr, pt(p.logo.x), pt(p.logo.y));
        cairo_scale(cr, pt(p.logo.width) / logoWidth, pt(p.logo.height) / logoHeight);
        cairo_set_source_surface(cr, logo, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        barcodeRects(p, [&](double x, double y, double w, double h) { cairo_rectangle(cr, pt(x), pt(y), pt(w), pt(h)); });
        // Paints all the rectangles gathered by the callback and clears the path for the next
        // page.
        cairo_fill(cr);
        // Emits the finished page; drawing after it goes to a new one.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the status is read after it, to catch
    // write errors, and before the surface is destroyed.
    cairo_surface_finish(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) fail("cairo", "writing the document");
    cairo_surface_destroy(surface);
    cairo_surface_destroy(logo);
    // The FreeType faces stay: cairo may keep its font faces cached beyond their last use, and the
    // process ends after this document.
    for (int i = 0; i < 3; ++i) cairo_font_face_destroy(fonts[i]);
}
#endif

}  // namespace

#ifdef RPT_BENCH_HARU
// A const at namespace scope would be local to its file; the extern declaration in
// bench_programs.h is what lets other files link to it.
const WritePages writeHaru = &writeHaruPages;
#else
const WritePages writeHaru = nullptr;
#endif
#ifdef RPT_BENCH_CAIRO
const WritePages writeCairo = &writeCairoPages;
#else
const WritePages writeCairo = nullptr;
#endif

}  // namespace rpt::bench
