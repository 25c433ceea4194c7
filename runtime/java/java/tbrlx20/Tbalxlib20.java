package tbrlx20;

/**
 * Report forms printed to PDF: the runtime's calls for Java programs.
 *
 * Every method takes the job handle returned by {@link #Create} first (except Create and
 * GetOpenError) and returns the runtime's result: 0 or a positive value on success, a negative
 * code on failure. Methods that return a String return "result:text"; split at the first colon.
 * Strings are passed in the job's text code (0 Shift-JIS, 1 EUC-JP, 2 UTF-8), chosen at Create.
 * Positions are in 0.01 mm, font sizes in 1/10 point.
 */
public class Tbalxlib20 {
    static {
        System.loadLibrary("rptjni");
    }

    public static native int Create(int device, int charCode, String outFile, String errorFile);
    public static native int GetOpenError();
    public static native int SetForm(int h, String formFile, int formNo, String formName, int zoom, int x, int y);
    public static native int StartDoc(int h, String docName);
    public static native int EndPage(int h);
    public static native int EndDoc(int h);
    public static native int AbortDoc(int h);
    public static native int Close(int h);
    public static native int SetLong(int h, int item, int value);
    public static native int GetLong(int h, int item);
    public static native int SetString(int h, int item, String value);
    public static native String GetString(int h, int item);
    public static native int SetFieldText(int h, String field, String text);
    public static native int SetFieldGrid(int h, String field, int row, String text);
    public static native int SetFieldImage(int h, String field, String imageFile);
    public static native int SetFieldImageData(int h, String field, int size, byte[] data);
    public static native int SetFieldLong(int h, String field, int item, int value);
    public static native int GetFieldLong(int h, String field, int item);
    public static native String SetFieldBarcode(int h, String field, String data);
    public static native String GetFieldPoint(int h, String field);
    /** The word {@code item} of a field's definition (picture, calculation, query). */
    public static native String GetFormString(int h, int item, String field);
    /** Item 5: the page's form text. */
    public static native String GetFieldString(int h, int item);
    public static native int SetSection(int h, String section);
    public static native int DrawSection(int h, int mode);
    public static native int DrawForm(int h, int mode);
    public static native int DrawLine(int h, int x1, int y1, int x2, int y2);
    public static native int DrawEllipse(int h, int x1, int y1, int x2, int y2);
    public static native int DrawBox(int h, int x1, int y1, int x2, int y2, int radius, int corners);
    public static native int DrawArc(int h, int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye, int kind);
    public static native int DrawPolygon(int h, int closed, int straight, String points);
    public static native int DrawText(int h, int x1, int y1, int x2, int y2, int spacing1, int spacing2, int alignment,
                                      int direction, int lines, int lineBreakRules, int wordWrap, String text);
    public static native int SetFont(int h, String face, int size, int italic, int bold, int width, int angle);
    public static native int DrawImage(int h, int x1, int y1, int x2, int y2, int resolution, int mode, String imageFile);
    public static native int DrawImageData(int h, int x1, int y1, int x2, int y2, int resolution, int mode, int size,
                                           byte[] data);
    public static native String DrawBarcode(int h, int x, int y, int height, String options, int barWidth, int type,
                                            int checkDigit, int rotation, String data);
    /** Copies the finished document into {@code out}, which holds {@code GetLong(h, 22)} bytes. */
    public static native int GetDocument(int h, int size, byte[] out);
}
