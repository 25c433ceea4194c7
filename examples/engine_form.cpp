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
#include "text/textcodes.h"

using rpt::i32;
using rpt::model::kBigBarcode;
using rpt::model::kBigChart;
using rpt::model::kBigImage;
using rpt::model::InitObjectDefaults;

namespace {

// Form texts are Shift-JIS; this file is UTF-8.
std::string sj(const std::string& utf8) { return rpt::text::utf8ToShiftJis(utf8); }

std::string joinTabs(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "\t" : "") + words[i];
    return out;
}

constexpr int kMm = 57;                  // twips per millimetre, near enough for placing things
constexpr i32 kThinLine = 65536 + 25;    // 0.25 mm
constexpr i32 kRuleLine = 65536 + 30;    // 0.30 mm
constexpr i32 kWhite = 0xFFFFFF;
constexpr i32 kTransparent = 1;

// Font numbers in the order the texts first use them: the engine saves the table of used fonts
// in that order and the runtime finds a font by its place in the table.
constexpr int kMincho = 0;
constexpr int kArial = 1;
constexpr int kGothic = 2;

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
class FormMaker {
public:
    explicit FormMaker(int handle) : h_(handle) {
        InitObjectDefaults(shapeEffects_, 0);
        InitObjectDefaults(textEffects_, 1);
    }

    void line(i32 x, i32 y, i32 dx, i32 dy, i32 width) {
        LineInfo l{};
        l.x = x; l.y = y; l.dx = dx; l.dy = dy;
        l.lineWidth = width;
        l.backMode = kTransparent;
        l.backColor = kWhite;
        expectZero(zevLinePutInfo(h_, &l, &shapeEffects_), "zevLinePutInfo");
    }

    void box(i32 x, i32 y, i32 w, i32 h) {
        BoxInfo b{};
        b.x = x; b.y = y; b.width = w; b.height = h;
        b.lineWidth = kThinLine;
        b.backMode = kTransparent;
        b.backColor = kWhite;
        b.lineJoin = 1;
        expectZero(zevBoxPutInfo(h_, &b, &shapeEffects_), "zevBoxPutInfo");
    }

    // A static text in Shift-JIS; `adjust` sets alignment, weight or wrapping.
    template <typename Adjust>
    void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size, Adjust&& adjust) {
        TextInfo t;
        textInfo(t, x, y, w, h, bytes, font, size);
        adjust(t);
        expectZero(zevTextPutInfo(h_, &t, &textEffects_, bytes.c_str()), "zevTextPutInfo");
    }
    void text(i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size) {
        text(x, y, w, h, bytes, font, size, [](TextInfo&) {});
    }

    // A data field: `info` is the field's name, picture, calculation and options, tab separated.
    template <typename Adjust>
    void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber, int font, int size,
              Adjust&& adjust) {
        DataInfo d;
        textInfo(d, x, y, w, h, info, font, size);
        d.fieldNumber = fieldNumber;
        adjust(d);
        expectZero(zevDataPutInfo(h_, &d, &textEffects_, info.c_str()), "zevDataPutInfo");
    }
    void data(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber, int font, int size) {
        data(x, y, w, h, info, fieldNumber, font, size, [](DataInfo&) {});
    }

    // A grid whose columns name their own fonts (font number -1).
    void grid(i32 x, i32 y, i32 w, i32 h, const std::string& info, int fieldNumber) {
        expectZero(zevGridPutInfo(h_, x, y, w, h, length(info), fieldNumber, 128, 0, 0, -1, 105, 100, 0, kWhite,
                                  info.c_str()),
                   "zevGridPutInfo");
    }

    void big(i32 x, i32 y, i32 w, i32 h, int type, const std::string& info, int fieldNumber, bool fixed) {
        expectZero(zevBigPutInfo(h_, x, y, w, h, fixed ? 1 : 0, type, length(info), fieldNumber, info.c_str()),
                   "zevBigPutInfo");
    }

private:
    static i32 length(const std::string& bytes) { return static_cast<i32>(bytes.size()); }

    template <typename Info>
    static void textInfo(Info& t, i32 x, i32 y, i32 w, i32 h, const std::string& bytes, int font, int size) {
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
    }

    int h_;
    ExtAttrBlock shapeEffects_{};
    ExtAttrBlock textEffects_{};
};

// Display state, form texts and work files, the A4 page and the fonts.
void setUpForm(const EngineSession& session) {
    const int h = session.handle();
    const std::string description = sj("請求書のサンプル帳票");
    // Line-start and line-end rules for Japanese text.
    const std::string lineStart = sj("、。，．・：；？！）」』】ー");
    const std::string lineEnd = sj("（「『【");
    expectZero(zevPutGlbInfo(h, 0, 0, 0, 276, 1, 96, 0, session.scratchFile("form.work").c_str(),
                             session.scratchFile("form.temp").c_str(), "Invoice", "Sample", description.c_str(),
                             lineStart.c_str(), lineEnd.c_str(), ""),
               "zevPutGlbInfo");
    // A screen at 96 dpi and 100 %, colour on, drawing setting 1, normal printing.
    expectZero(zevPutVbInfo(h, 1, 0, 1, 0, 96, 100, 1, 800, 600, 0, 0, 0, 0, 800, 600, 1, 0, kWhite, 0, 1, 0, 0, 0),
               "zevPutVbInfo");
    expectZero(zevPutFormInfo(h, 9, 1, 11906, 16838, 11906, 16838, 0, 0, 14400, 14400, 0, 0, "invoice", "", 0, 0, 0,
                              0, 0, 0, 0, ""),
               "zevPutFormInfo");
    // number, face, TrueType, pitch and family, character set; each field ends with a comma.
    const std::string fonts = std::to_string(kMincho) + "," + sj("ＭＳ 明朝") + ",1,49,128," +
                              std::to_string(kArial) + ",Arial,1,49,128," + std::to_string(kGothic) + "," +
                              sj("ＭＳ ゴシック") + ",1,49,128,";
    std::vector<char> renumbered(65536);
    const int added = zevCheckFontInfo(h, fonts.c_str(), renumbered.data());
    if (added != 3) fail("zevCheckFontInfo", added);
}

void addHeading(FormMaker& form) {
    const i32 left = 20 * kMm;
    form.text(left, 15 * kMm, 80 * kMm, 12 * kMm, sj("御請求書"), kMincho, 240);
    form.text(left, 27 * kMm, 80 * kMm, 7 * kMm, "INVOICE", kArial, 140);
    form.big(150 * kMm, 12 * kMm, 40 * kMm, 20 * kMm, kBigImage, joinTabs({"logo", "1", "0", "logo.png"}), 0, true);
    const std::vector<std::string> company = {"株式会社サンプル商事", "〒100-0001 東京都千代田区千代田1-2-3",
                                              "TEL 03-1234-5678  info@example.co.jp"};
    for (std::size_t i = 0; i < company.size(); ++i)
        form.text(120 * kMm, static_cast<i32>((35 + 6 * i) * kMm), 75 * kMm, 6 * kMm, sj(company[i]), kGothic, 90);
}

void addCustomerFields(FormMaker& form) {
    const i32 left = 20 * kMm;
    auto textField = [](const char* name, int width) { return std::string(name) + "\t" + std::string(width, '&') + "\t\t\t"; };
    form.data(left, 40 * kMm, 90 * kMm, 8 * kMm, textField("customer", 40), 10, kGothic, 140);
    form.data(left, 49 * kMm, 90 * kMm, 6 * kMm, textField("address", 60), 11, kGothic, 100);
    form.text(120 * kMm, 56 * kMm, 25 * kMm, 6 * kMm, sj("請求番号"), kGothic, 90);
    form.data(145 * kMm, 56 * kMm, 45 * kMm, 6 * kMm, textField("invoice_no", 20), 12, kArial, 100);
    form.text(120 * kMm, 62 * kMm, 25 * kMm, 6 * kMm, sj("請求日"), kGothic, 90);
    form.data(145 * kMm, 62 * kMm, 45 * kMm, 6 * kMm, textField("date", 12), 13, kArial, 100);
    form.line(left, 70 * kMm, 170 * kMm, 0, kRuleLine);
}

// Items: a grid of four columns and eight rows with its header above.
void addItems(FormMaker& form) {
    const i32 left = 20 * kMm;
    const std::vector<std::pair<std::string, i32>> columns = {
        {"品名", 80 * kMm}, {"数量", 20 * kMm}, {"単価", 35 * kMm}, {"金額", 35 * kMm}};
    i32 x = left;
    for (const auto& [title, width] : columns) {
        form.text(x, 74 * kMm, width, 7 * kMm, sj(title), kGothic, 100, [](TextInfo& t) { t.align = 2; });
        x += width;
    }
    std::vector<std::string> grid = {"items", "4", "8"};
    const char* pictures[] = {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", "###,##0", "#,###,##0", "#,###,##0"};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        grid.push_back(pictures[k]);
        grid.push_back(std::to_string(columns[k].second));
        grid.push_back(k == 0 ? "0" : "1");  // names left, numbers right
        grid.push_back("10");
        grid.push_back("10");
    }
    for (const char* lineType : {"1", "1", "1"}) grid.push_back(lineType);
    grid.insert(grid.end(), {"", "0", "0"});  // query, filled rows, orientation
    for (std::size_t k = 0; k < columns.size(); ++k) {
        grid.push_back("col" + std::to_string(k + 1));
        grid.push_back(std::to_string(k == 0 ? kGothic : kArial));
        grid.insert(grid.end(), {"100", "100", "0", "0", "0", "128", "128", ""});
    }
    for (std::size_t k = 0; k < columns.size(); ++k) grid.push_back("");
    form.grid(left, 81 * kMm, 170 * kMm, 64 * kMm, joinTabs(grid), 20);
}

// Totals, computed from the grid's amount column when the page is drawn.
void addTotals(FormMaker& form) {
    std::string sum;
    for (int row = 1; row <= 8; ++row) sum += (row > 1 ? "+" : "") + std::string("items[4:") + std::to_string(row) + "]";
    const struct {
        const char* label;
        const char* name;
        std::string calc;
        int order;
    } totals[] = {
        {"小計", "subtotal", sum, 1},
        {"消費税 (10%)", "tax", "subtotal*0.1", 2},
        {"合計", "total", "subtotal+tax", 3},
    };
    for (int i = 0; i < 3; ++i) {
        const i32 y = (150 + 8 * i) * kMm;
        const bool grand = i == 2;
        form.text(120 * kMm, y, 35 * kMm, 7 * kMm, sj(totals[i].label), kGothic, 100);
        form.data(155 * kMm, y, 35 * kMm, 7 * kMm,
                  std::string(totals[i].name) + "\t##,###,##0\t" + totals[i].calc + "\t\t", totals[i].order, kArial,
                  grand ? 120 : 100, [&](DataInfo& d) {
                      d.align = 1;
                      d.bold = grand ? 1 : 0;
                  });
    }
    form.box(120 * kMm, 148 * kMm, 70 * kMm, 26 * kMm);
}

// The order number as EAN-13 and QR (filled per page), the form's code as a fixed Code128.
// Module widths that are whole device units at 144 dpi (two units, 0.36 mm) keep bars exact.
void addBarcodes(FormMaker& form) {
    const i32 left = 20 * kMm;
    const std::vector<std::string> widths = {"36", "72", "108", "144", "36", "72", "108", "144"};
    std::vector<std::string> ean = {"ean", "1", "0", "120"};
    ean.insert(ean.end(), widths.begin(), widths.end());
    ean.insert(ean.end(), {"0", "0", ""});
    form.big(left, 182 * kMm, 45 * kMm, 15 * kMm, kBigBarcode, joinTabs(ean), 30, false);
    std::vector<std::string> code128 = {"formcode", "7", "0", "100"};
    code128.insert(code128.end(), widths.begin(), widths.end());
    code128.insert(code128.end(), {"0", "1", "104,41,46,54,13,18,16,18,22"});  // "INV-2026" in code set B
    form.big(left, 202 * kMm, 60 * kMm, 12 * kMm, kBigBarcode, joinTabs(code128), 31, true);
    form.big(80 * kMm, 182 * kMm, 30 * kMm, 30 * kMm, kBigBarcode, joinTabs({"qr", "11", "1", "0", "8", "250", "", "0"}),
             32, false);
}

// Monthly sales as a bar chart, and the payment note.
void addChartAndNote(FormMaker& form) {
    const std::vector<std::string> chart = {
        "sales", "2", "0", "4", "0", "5", "0", "4", "0", "100", "20", "0", sj("万円"),
        "1", sj("売上"), "4", "4", "0", "0", "1", "0",
        "3", sj("4月"), "4", sj("5月"), "4", sj("6月"), "4",
        "40", "65", "80"};
    form.big(120 * kMm, 180 * kMm, 70 * kMm, 45 * kMm, kBigChart, joinTabs(chart), 33, true);
    form.text(20 * kMm, 235 * kMm, 170 * kMm, 14 * kMm,
              sj("お支払いは請求日から30日以内に下記口座へお振り込みください。") + " Thank you for your business.",
              kMincho, 100, [](TextInfo& t) {
                  t.wordWrap = 1;
                  t.kinsoku = 1;
              });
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
    addHeading(form);
    addCustomerFields(form);
    addItems(form);
    addTotals(form);
    addBarcodes(form);
    addChartAndNote(form);
    const int saved = zevFormFileWrite(session.handle(), out.c_str());
    if (saved != 0) {
        std::fprintf(stderr, "rpt_engine_form: cannot write %s (%d)\n", out.c_str(), saved);
        return 1;
    }
    return 0;
}
