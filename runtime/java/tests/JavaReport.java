import java.nio.file.Files;
import java.nio.file.Paths;
import tbrlx20.Tbalxlib20;

// Prints the test form through every method a report needs, in the text code given on the
// command line, and checks the results that do not need a PDF reader.
public class JavaReport {
    static void expect(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args) throws Exception {
        int code = Integer.parseInt(args[0]);
        String form = args[1], config = args[2], out = args[3];
        expect(Tbalxlib20.Create(9, 7, out, null) == -2, "bad text code refused");
        expect(Tbalxlib20.GetOpenError() == -100, "open error");
        int h = Tbalxlib20.Create(9, code, out, null);
        expect(h > 0, "Create");
        expect(Tbalxlib20.SetString(h, 16, config) == 0, "configuration");
        expect(Tbalxlib20.SetForm(h, form, 1, null, 100, 0, 0) == 0, "SetForm");
        expect(Tbalxlib20.GetString(h, 1).equals("8:JavaForm"), "GetString 1: " + Tbalxlib20.GetString(h, 1));
        expect(Tbalxlib20.GetString(h, 99).equals("-2:"), "GetString 99");
        expect(Tbalxlib20.SetString(h, 24, "帳票 " + code) == 0, "title");
        expect(Tbalxlib20.StartDoc(h, "java") == 0, "StartDoc");
        expect(Tbalxlib20.SetFieldText(h, "customer", "株式会社テスト様") == 0, "SetFieldText");
        expect(Tbalxlib20.SetFieldText(h, "nobody", "x") == -70, "unknown field");
        expect(Tbalxlib20.SetFieldBarcode(h, "nobody", "1").equals("-70:"), "SetFieldBarcode unknown");
        expect(Tbalxlib20.GetFieldString(h, 5).equals("0:"), "GetFieldString 5: " + Tbalxlib20.GetFieldString(h, 5));
        expect(Tbalxlib20.DrawForm(h, 1) == 0, "DrawForm");
        expect(Tbalxlib20.DrawLine(h, 1000, 5000, 10000, 5000) == 0, "DrawLine");
        String bc = Tbalxlib20.DrawBarcode(h, 2000, 6000, 1500, "", 0, 1, 0, 0, "490123456789");
        expect(bc.equals("0:4901234567894"), "DrawBarcode " + bc);
        expect(Tbalxlib20.EndPage(h) == 0, "EndPage");
        expect(Tbalxlib20.EndDoc(h) == 0, "EndDoc");
        int size = Tbalxlib20.GetLong(h, 22);
        expect(size > 0, "document size");
        byte[] small = new byte[10];
        expect(Tbalxlib20.GetDocument(h, 10, small) == -2, "short buffer refused");
        expect(Tbalxlib20.GetDocument(h, size + 5, new byte[size]) == -2, "size beyond the array refused");
        byte[] doc = new byte[size];
        expect(Tbalxlib20.GetDocument(h, size, doc) == 0, "GetDocument");
        expect(new String(doc, 0, 5, "ISO-8859-1").equals("%PDF-"), "document bytes");
        expect(Tbalxlib20.Close(h) == 0, "Close");
        byte[] file = Files.readAllBytes(Paths.get(out));
        expect(java.util.Arrays.equals(file, doc), "file equals the taken document");
    }
}
