/*
 * Fills the sample invoice form for three customers and prints it to a PDF.
 *
 *   rpt_invoice FORM.tfm FONTS.cfg OUT.pdf
 *
 * The job's strings are UTF-8 (text code 2); positions would be in 0.01 mm.
 */
#include <stdio.h>
#include <string.h>

#include "rptc.h"

struct Item {
    const char* name;
    int quantity, price;
};

struct Invoice {
    const char* customer;
    const char* address;
    const char* number;
    const char* date;
    /* Twelve digits, which is an EAN-13 number without its check digit. */
    const char* ean;
    /* A null name marks an unused slot and ends the list. A full array, as in the third invoice,
       has no such mark, so the loop in main also stops at four. */
    struct Item items[4];
};

static const struct Invoice invoices[3] = {
    {"株式会社テスト商会 御中", "大阪府大阪市北区梅田1-1-1", "INV-2026-0001", "2026/12/01", "490123456789",
     {{"ボールペン 黒 (10本入)", 12, 980}, {"A4 コピー用紙 500枚", 5, 450}, {"Stapler", 2, 1200}, {0, 0, 0}}},
    {"有限会社見本工業 御中", "愛知県名古屋市中区栄2-3-4", "INV-2026-0002", "2026/12/08", "490123456790",
     {{"ノート B5", 30, 160}, {"Sticky notes", 10, 210}, {0, 0, 0}, {0, 0, 0}}},
    {"Sample Trading Ltd.", "1-2-3 Minato, Tokyo", "INV-2026-0003", "2026/12/15", "490123456791",
     {{"ホワイトボードマーカー", 6, 320}, {"クリアファイル 20枚", 3, 540}, {"USB メモリ 32GB", 2, 1980},
      {"Desk lamp", 1, 4800}}},
};

/* Only negative results are failures. The value is passed through, so a caller can stop on it or,
   as most do here, report it and go on. */
static int check(int result, const char* what) {
    if (result < 0) fprintf(stderr, "%s failed: %d\n", what, result);
    return result;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: rpt_invoice FORM.tfm FONTS.cfg OUT.pdf\n");
        return 2;
    }
    int job = tbCreate(9, 2, argv[3], NULL);
    if (job <= 0) {
        fprintf(stderr, "tbCreate failed: %d (%d)\n", job, tbGetOpenError());
        return 1;
    }
    check(tbSetString(job, TB_SETSTRING_CONFIG_FILE, argv[2]), "configuration");
    check(tbSetString(job, TB_SETSTRING_TITLE, "請求書 / Invoices"), "title");
    check(tbSetString(job, TB_SETSTRING_AUTHOR, "Sample Trading"), "author");
    /* The form is the one step that ends the run early, since no page can be drawn without it; the
       comma expression closes the job before returning 1. */
    if (check(tbSetForm(job, argv[1], 1, NULL, 100, 0, 0), "tbSetForm") < 0) return tbClose(job), 1;
    check(tbStartDoc(job, "invoices"), "tbStartDoc");

    for (int i = 0; i < 3; ++i) {
        const struct Invoice* inv = &invoices[i];
        char checked[200], qr[200], row[300];
        check(tbSetFieldText(job, "customer", inv->customer), "customer");
        check(tbSetFieldText(job, "address", inv->address), "address");
        check(tbSetFieldText(job, "invoice_no", inv->number), "invoice_no");
        check(tbSetFieldText(job, "date", inv->date), "date");
        /* Grid rows count from 1, hence r + 1 below. */
        for (int r = 0; r < 4 && inv->items[r].name; ++r) {
            const struct Item* it = &inv->items[r];
            /* The fields follow the grid's columns, so a name must not hold a comma. The fourth is
               the amount that the form's totals add up: "Stapler" at 2 x 1200 gives
               "Stapler,2,1200,2400". */
            snprintf(row, sizeof row, "%s,%d,%d,%d", it->name, it->quantity, it->price, it->quantity * it->price);
            check(tbSetFieldGrid(job, "items", r + 1, row), "items");
        }
        check(tbSetFieldBarcode(job, "ean", inv->ean, checked), "ean");
        snprintf(qr, sizeof qr, "https://example.co.jp/invoice/%s", inv->number);
        check(tbSetFieldBarcode(job, "qr", qr, checked), "qr");
        /* The field values must be set before this call, which draws the page from them; the next
           round then sets new ones for its own page. */
        check(tbDrawForm(job, 1), "tbDrawForm");
        check(tbEndPage(job), "tbEndPage");
    }
    check(tbEndDoc(job), "tbEndDoc");
    return check(tbClose(job), "tbClose") < 0 ? 1 : 0;
}
