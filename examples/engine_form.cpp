// Writes the sample invoice form the way the designer makes it: every setting, font and object
// goes in through the engine library's exported entry points, and the engine saves the file.
// Company block, Japanese and English texts, data fields with pictures, a grid of items, a logo,
// an EAN-13, a Code128, a QR code, a chart and calculated totals.
//
//   rpt_engine_form OUT.tfm
//
// The program links librptedcore only; the runtime's tb* functions are not the engine's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/zev_core.h"
#include "engine/zev_formfile.h"
#include "engine/zev_objects.h"
#include "engine/zev_settings.h"
#include "invoice_layout.h"

using namespace rpt::examples;
using rpt::i32;
using rpt::model::InitObjectDefaults;

namespace {

constexpr i32 kWhite = 0xFFFFFF;
constexpr i32 kTransparent = 1;

// Font numbers in the order the texts first use them: the engine saves the table of used fonts
// in that order and the runtime finds a font by its place in the table.
constexpr InvoiceFonts kFonts{.mincho = 0, .arial = 1, .gothic = 2};

[[noreturn]] void fail(const char* what, int result) {
    std::fprintf(stderr, "rpt_engine_form: %s failed (%d)\n", what, result);
    std::exit(1);
}

void expectZero(int result, const char* what) {
    if (result != 0) fail(what, result);
}

// One engine context whose work and temporary files live in a private folder, removed at the end.
class EngineSession {
public:
    EngineSession() {
        char pattern[] = "/tmp/rpt_engine_form_XXXXXX";
        if (!::mkdtemp(pattern)) fail("mkdtemp", -1);
        scratch_ = pattern;
        handle_ = zevInitMemAlloc();
        if (handle_ <= 0) fail("zevInitMemAlloc", handle_);
    }
    ~EngineSession() {
        if (handle_ > 0) zevTermMemFree(handle_);
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    int handle() const { return handle_; }
    std::string scratchFile(const char* name) const { return scratch_ + "/" + name; }

private:
    std::string scratch_;
    int handle_ = 0;
};

// The designer's attribute records with the values a new object gets, and the creators over them.
class FormMaker : public InvoiceSink {
public:
    explicit FormMaker(int handle) : h_(handle) {
        InitObjectDefaults(shapeEffects_, 0);
        InitObjectDefaults(textEffects_, 1);
    }

    void line(i32 x, i32 y, i32 dx, i32 dy, i32 width) override {
        LineInfo l{};
        l.x = x; l.y = y; l.dx = dx; l.dy = dy;
        l.lineWidth = width;
        l.backMode = kTransparent;
        l.backColor = kWhite;
        expectZero(zevLinePutInfo(h_, &l, &shapeEffects_), "zevLinePutInfo");
    }

    void box(i32 x, i32 y, i32 w, i32 h) override {
        BoxInfo b{};
        b.x = x; b.y = y; b.width = w; b.height = h;
        b.lineWidth = kThinLine;
        b.backMode = kTransparent;
        b.backColor = kWhite;
        b.lineJoin = 1;
        expectZero(zevBoxPutInfo(h_, &b, &shapeEffects_), "zevBoxPutInfo");
    }

    // A static text in Shift-JIS.
    void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size,
              const TextStyle& style) override {
        TextInfo t;
        textInfo(t, x, y, w, h, bytes, font, size, style);
        expectZero(zevTextPutInfo(h_, &t, &textEffects_, bytes.c_str()), "zevTextPutInfo");
    }

    void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber, int font, int size,
              const TextStyle& style) override {
        DataInfo d;
        textInfo(d, x, y, w, h, info, font, size, style);
        d.fieldNumber = fieldNumber;
        expectZero(zevDataPutInfo(h_, &d, &textEffects_, info.c_str()), "zevDataPutInfo");
    }

    // A grid whose columns name their own fonts (font number -1).
    void grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber) override {
        expectZero(zevGridPutInfo(h_, x, y, w, h, length(info), fieldNumber, 128, 0, 0, -1, 105, 100, 0, kWhite,
                                  info.c_str()),
                   "zevGridPutInfo");
    }

    void big(i32 x, i32 y, i32 w, i32 h, int type, const std::string& info, int fieldNumber, bool fixed) override {
        expectZero(zevBigPutInfo(h_, x, y, w, h, fixed ? 1 : 0, type, length(info), fieldNumber, info.c_str()),
                   "zevBigPutInfo");
    }

private:
    static i32 length(const std::string& bytes) { return static_cast<i32>(bytes.size()); }

    template <typename Info>
    static void textInfo(Info& t, i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size,
                         const TextStyle& style) {
        t = Info{};
        t.x = x; t.y = y; t.width = w; t.height = h;
        t.backColor = kWhite;
        t.backMode = kTransparent;
        t.fill = 1;
        t.widthRatio = 100;
        t.fontNumber = font;
        t.fontSize = size;
        t.linePitch = 128;
        t.charPitch = 128;
        t.columns = 1;
        t.lineDistance = 50;
        t.textLength = length(bytes);
        t.align = style.align;
        t.bold = style.bold ? 1 : 0;
        t.wordWrap = t.kinsoku = style.wrap ? 1 : 0;
    }

    int h_;
    ExtAttrBlock shapeEffects_{};
    ExtAttrBlock textEffects_{};
};

// Display state, form texts and work files, the A4 page and the fonts.
void setUpForm(const EngineSession& session) {
    const int h = session.handle();
    const InvoiceTexts texts = invoiceTexts();
    expectZero(zevPutGlbInfo(h, 0, 0, 0, 276, 1, 96, 0, session.scratchFile("form.work").c_str(),
                             session.scratchFile("form.temp").c_str(), texts.formName.c_str(), texts.creator.c_str(),
                             texts.description.c_str(), texts.kinsokuLineStart.c_str(), texts.kinsokuLineEnd.c_str(),
                             ""),
               "zevPutGlbInfo");
    // A screen at 96 dpi and 100 %, colour on, drawing setting 1, normal printing.
    expectZero(zevPutVbInfo(h, 1, 0, 1, 0, 96, 100, 1, 800, 600, 0, 0, 0, 0, 800, 600, 1, 0, kWhite, 0, 1, 0, 0, 0),
               "zevPutVbInfo");
    expectZero(zevPutFormInfo(h, 9, 1, 11906, 16838, 11906, 16838, 0, 0, 14400, 14400, 0, 0, "invoice", "", 0, 0, 0,
                              0, 0, 0, 0, ""),
               "zevPutFormInfo");
    // number, face, TrueType, pitch and family, character set; each field ends with a comma.
    std::string fonts;
    for (const auto& [number, face] : {std::pair{kFonts.mincho, &texts.minchoFace}, std::pair{kFonts.arial, &texts.arialFace},
                                      std::pair{kFonts.gothic, &texts.gothicFace}})
        fonts += std::to_string(number) + "," + *face + ",1,49,128,";
    std::vector<char> renumbered(65536);
    const int added = zevCheckFontInfo(h, fonts.c_str(), renumbered.data());
    if (added != 3) fail("zevCheckFontInfo", added);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rpt_engine_form OUT.tfm\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    EngineSession session;
    setUpForm(session);
    FormMaker form(session.handle());
    addInvoiceObjects(form, kFonts);
    const int saved = zevFormFileWrite(session.handle(), out.c_str());
    if (saved != 0) {
        std::fprintf(stderr, "rpt_engine_form: cannot write %s (%d)\n", out.c_str(), saved);
        return 1;
    }
    return 0;
}
