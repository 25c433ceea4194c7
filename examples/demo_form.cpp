// Writes the sample invoice form with the form builder, for builds without the engine library
// and for the benchmark. The same form as rpt_engine_form makes.
//
//   rpt_demo_form OUT.tfm [PAGES]   (PAGES copies of the invoice page, 1 to 100; default 1)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/fileio.h"
#include "form_builder.h"
#include "invoice_layout.h"

using namespace rpt::model;
using namespace rpt::examples;
using rpt::i32;

namespace {

// The invoice's objects as builder records; styles go straight into the second-generation records.
class BuilderSink : public InvoiceSink {
public:
    // Keeps a reference, so the builder must outlive the sink.
    explicit BuilderSink(FormBuilder& b) : b_(b) {}

    void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size,
              const TextStyle& style) override {
        const auto ref = b_.text(x, y, w, h, bytes, font, static_cast<rpt::i16>(size));
        // The builder call takes no style, so the record it has just added is looked up on the
        // current page by its index and changed in place.
        applyStyle(*b_.page().record<Text2Record>(kKindText2, ref.index), style);
    }
    void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber, int font, int size,
              const TextStyle& style) override {
        const auto ref = b_.dataField(x, y, w, h, info, static_cast<rpt::i16>(fieldNumber), font,
                                      static_cast<rpt::i16>(size));
        applyStyle(*b_.page().record<Text2Record>(kKindData2, ref.index), style);
    }
    void line(i32 x, i32 y, i32 dx, i32 dy, i32 width) override { b_.line(x, y, dx, dy, width); }
    // The layout passes no line width for a box, so the thin line is fixed here.
    void box(i32 x, i32 y, i32 w, i32 h) override { b_.box(x, y, w, h, 0, kThinLine); }
    void grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber) override {
        b_.grid(x, y, w, h, info, static_cast<rpt::i16>(fieldNumber));
    }
    void big(i32 x, i32 y, i32 w, i32 h, int type, const std::string& info, int fieldNumber, bool fixed) override {
        b_.big(x, y, w, h, static_cast<BigObjectType>(type), info, static_cast<rpt::i16>(fieldNumber), fixed);
    }

private:
    // Text and data fields both keep their style in a Text2Record, so one function serves both.
    // The line-break rules in kinsoku are switched on together with wrapping.
    static void applyStyle(Text2Record& r, const TextStyle& style) {
        r.align = static_cast<decltype(r.align)>(style.align);
        r.bold = style.bold ? 1 : 0;
        r.wordWrap = style.wrap ? 1 : 0;
        r.kinsoku = style.wrap ? 1 : 0;
    }

    FormBuilder& b_;
};

}  // namespace

int main(int argc, char** argv) {
    int pages = 1;
    // atoi gives 0 for something that is not a number, which the range check below then rejects:
    // "abc" ends in the usage message.
    if (argc == 3) pages = std::atoi(argv[2]);
    if (argc < 2 || argc > 3 || pages < 1 || pages > 100) {
        std::fprintf(stderr, "usage: rpt_demo_form OUT.tfm [PAGES]\n");
        return 2;
    }
    const InvoiceTexts texts = invoiceTexts();
    FormBuilder b;
    setFixedText(b.header().formName, texts.formName.c_str());
    setFixedText(b.header().creator, texts.creator.c_str());
    setFixedText(b.header().description, texts.description.c_str());
    setFixedText(b.header().kinsokuLineStart, texts.kinsokuLineStart.c_str());
    setFixedText(b.header().kinsokuLineEnd, texts.kinsokuLineEnd.c_str());
    // The font numbers are whatever addFont returns. The layout sees them only through this
    // struct, so the order of the calls here is free.
    InvoiceFonts fonts{};
    fonts.gothic = b.addFont(texts.gothicFace.c_str());
    fonts.mincho = b.addFont(texts.minchoFace.c_str());
    fonts.arial = b.addFont(texts.arialFace.c_str());

    BuilderSink sink(b);
    for (int page = 1; page <= pages; ++page) {
        // The page must be added before its objects, because the sink writes to the builder's
        // current page. Three pages are named "invoice", "invoice2" and "invoice3".
        b.addPage(page == 1 ? std::string("invoice") : "invoice" + std::to_string(page));
        addInvoiceObjects(sink, fonts);
    }

    // The form is built in memory and written in one go at the end, so a run that stops at the
    // usage check leaves the output path alone.
    if (!rpt::writeFileAtomically(argv[1], b.bytes())) {
        std::fprintf(stderr, "rpt_demo_form: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
