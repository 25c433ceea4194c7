import tbrlx20.Tbalxlib20;

// Fills the sample invoice form for three customers and prints it to a PDF.
//
//   java Invoice FORM.tfm FONTS.cfg OUT.pdf
//
// Java strings go to the library as UTF-8 (text code 2).
public class Invoice {
    record Item(String name, int quantity, int price) {}

    record Customer(String name, String address, String number, String date, String ean, Item... items) {}

    static final Customer[] CUSTOMERS = {
        new Customer("株式会社テスト商会 御中", "大阪府大阪市北区梅田1-1-1", "INV-2026-0001", "2026/12/01", "490123456789",
            new Item("ボールペン 黒 (10本入)", 12, 980), new Item("A4 コピー用紙 500枚", 5, 450),
            new Item("Stapler", 2, 1200)),
        new Customer("有限会社見本工業 御中", "愛知県名古屋市中区栄2-3-4", "INV-2026-0002", "2026/12/08", "490123456790",
            new Item("ノート B5", 30, 160), new Item("Sticky notes", 10, 210)),
        new Customer("Sample Trading Ltd.", "1-2-3 Minato, Tokyo", "INV-2026-0003", "2026/12/15", "490123456791",
            new Item("ホワイトボードマーカー", 6, 320), new Item("クリアファイル 20枚", 3, 540),
            new Item("USB メモリ 32GB", 2, 1980), new Item("Desk lamp", 1, 4800)),
    };

    // Reports a failed call; negative results are errors.
    static int check(int result, String what) {
        if (result < 0) System.err.println(what + " failed: " + result);
        return result;
    }

    // Barcode calls answer "result:checked data".
    static void checkBarcode(String answer, String what) {
        check(Integer.parseInt(answer.substring(0, answer.indexOf(':'))), what);
    }

    public static void main(String[] args) {
        if (args.length != 3) {
            System.err.println("usage: java Invoice FORM.tfm FONTS.cfg OUT.pdf");
            System.exit(2);
        }
        int job = Tbalxlib20.Create(9, 2, args[2], null);
        if (job <= 0) {
            System.err.println("Create failed: " + job + " (" + Tbalxlib20.GetOpenError() + ")");
            System.exit(1);
        }
        check(Tbalxlib20.SetString(job, 16, args[1]), "configuration");
        check(Tbalxlib20.SetString(job, 24, "請求書 / Invoices"), "title");
        check(Tbalxlib20.SetString(job, 22, "Sample Trading"), "author");
        if (check(Tbalxlib20.SetForm(job, args[0], 1, null, 100, 0, 0), "SetForm") < 0) {
            Tbalxlib20.Close(job);
            System.exit(1);
        }
        check(Tbalxlib20.StartDoc(job, "invoices"), "StartDoc");

        for (Customer c : CUSTOMERS) {
            check(Tbalxlib20.SetFieldText(job, "customer", c.name()), "customer");
            check(Tbalxlib20.SetFieldText(job, "address", c.address()), "address");
            check(Tbalxlib20.SetFieldText(job, "invoice_no", c.number()), "invoice_no");
            check(Tbalxlib20.SetFieldText(job, "date", c.date()), "date");
            for (int r = 0; r < c.items().length; ++r) {
                Item it = c.items()[r];
                String row = it.name() + "," + it.quantity() + "," + it.price() + "," + it.quantity() * it.price();
                check(Tbalxlib20.SetFieldGrid(job, "items", r + 1, row), "items");
            }
            checkBarcode(Tbalxlib20.SetFieldBarcode(job, "ean", c.ean()), "ean");
            checkBarcode(Tbalxlib20.SetFieldBarcode(job, "qr", "https://example.co.jp/invoice/" + c.number()), "qr");
            check(Tbalxlib20.DrawForm(job, 1), "DrawForm");
            check(Tbalxlib20.EndPage(job), "EndPage");
        }
        check(Tbalxlib20.EndDoc(job), "EndDoc");
        System.exit(check(Tbalxlib20.Close(job), "Close") < 0 ? 1 : 0);
    }
}
