/*
 * librptc: fill report forms with data and print them as PDF 1.4.
 *
 * A program creates a job (tbCreate), loads a page of a form file (tbSetForm), starts the document
 * (tbStartDoc), sets field values and draws the form page by page (tbSetField..., tbDrawForm,
 * tbEndPage), ends the document (tbEndDoc) and closes the job (tbClose), which writes the PDF to the
 * output file named at creation, or to standard output unless tbGetDocument already took it.
 *
 * Conventions
 *  - Every call takes the job handle first and returns an int: 0 on success (tbSetLong: the accepted
 *    item number; getters: the value or the length written; tbCreate: the handle), or a negative code.
 *  - Strings are NUL-terminated, in the job's text code: 0 Shift-JIS, 1 EUC-JP, 2 UTF-8.
 *  - Positions and sizes are in 0.01 mm from the top-left corner of the page; font sizes in 1/10
 *    point; page sizes and offsets returned by tbGetLong in 0.1 mm.
 *  - Pages open on demand: tbStartDoc opens the first one, and after tbEndPage the next drawing,
 *    field or font call opens the next.
 *  - Threads: any number of jobs may run in as many threads at once. A job is used by one thread at
 *    a time; a call on a job that another thread is using waits for that call to end. tbCreate and
 *    tbGetOpenError share one process-wide code, which a tbCreate in another thread may replace.
 *  - A handle is never given out again while the process runs (the numbers wrap only after 2^31 - 1
 *    creations): once tbClose returned, every call with the handle is refused with -2 and never
 *    reaches a later job.
 *
 * Result codes
 *   -1 job not created                      -2 bad argument, unknown item, value out of range
 *   -4 out of memory / check word wrong     -15 document could not be ended   -16 not abandoned
 *   -21 page number or section not found    -22 page key missing, too long or not found
 *   -23 page could not be started           -31 a document is already open
 *   -32 no document is open                 -33 no page is open               -34 a page is still open
 *   -40 not a form file / counts out of range                                 -41 form version not supported
 *   -42 form or image file not found        -43 form file cut short           -44 document not written
 *   -52..-63 a shape could not be drawn     -64 image bytes could not be drawn
 *   -65 character outside the barcode's set -66 barcode data too long
 *   -70 field not found                     -71, -72 picture errors          -90 image file not usable
 *   -100, -105 open errors (tbGetOpenError) -123 TrueType folder refused     -124 font not set up
 *   -125 a character could not be drawn     -126 section name bad            -127 section does not fit
 *   -777 string item unknown or refused     -881 configuration file name bad
 */
#ifndef RPTC_H
#define RPTC_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Job lifecycle ------------------------------------------------------------------------ */

/* device: 9 (PDF). charCode: 0 Shift-JIS, 1 EUC-JP, 2 UTF-8. outputFile: the PDF file (NULL or ""
 * for standard output or tbGetDocument); errorFile: where "Error : " lines go (NULL or "": standard
 * error). Names at most 256 bytes once converted to Shift-JIS. Returns a positive handle, or -1/-2. */
int tbCreate(int device, int charCode, const char* outputFile, const char* errorFile);
/* The open error of the last tbCreate: 0, -100 (bad argument) or -105 (out of memory). */
int tbGetOpenError(void);
/* Starts the document and opens its first page. 0, -31, -23. */
int tbStartDoc(int job, const char* documentName);
/* Ends the page and drops every field value. 0, -32, -33. */
int tbEndPage(int job);
/* Ends the document; refused while a page is open. 0, -32, -34, -15. */
int tbEndDoc(int job);
/* Abandons the document: tbClose then writes nothing. 0, -32, -16. */
int tbAbortDoc(int job);
/* Copies the finished document and one closing zero byte into buffer, which must hold
 * tbGetLong(job, 22) bytes. 0. */
int tbGetDocument(int job, char* buffer);
/* Writes the document (see above) and releases the job. 0, -44, -105; -2 for a handle that was
 * closed already. When another thread is inside a call on the job, tbClose waits for that call to
 * end; calls that come after tbClose began are refused with -2. */
int tbClose(int job);

/* ---- Form loading and sections ------------------------------------------------------------ */

/* Loads one page of a form file: page >= 1 by number, page <= 0 by pageKey (1 to 32 bytes).
 * zoom is kept for tbSetSection; shiftX, shiftY move the form on the paper (0.01 mm). */
int tbSetForm(int job, const char* formFile, int page, const char* pageKey, int zoom, int shiftX, int shiftY);
/* Section forms: loads the named section when it fits below the running offset. */
int tbSetSection(int job, const char* sectionKey);
/* Draws the loaded section (drawMode as tbDrawForm) and moves the offset below it; 1 when it would
 * not fit once more. */
int tbDrawSection(int job, int drawMode);

/* ---- Settings ----------------------------------------------------------------------------- */

/* Items of tbSetLong. Colours are 0xBBGGRR (red in the low byte). Accepted values are listed;
 * anything else gives -2. The pen and fill items serve the direct drawing calls. */
enum tbSetLongItem {
    TB_SETLONG_LINE_WIDTH = 1,        /* 0.01 mm, 0 and above; each page starts with 1 */
    TB_SETLONG_PEN_STYLE = 2,         /* 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; each page
                                         starts with 0 */
    TB_SETLONG_FILL_PATTERN = 3,      /* 0 to 39, or 1000 (drawn as 1); each page starts with -1 (none) */
    TB_SETLONG_OUTLINE = 4,           /* 1 (default): the shape calls draw their outline; 0 */
    TB_SETLONG_BACK_MODE = 5,         /* 1 transparent, 2 opaque (default) */
    TB_SETLONG_COLOR_MODE = 6,        /* 0 black and white, 1 colour; tbSetForm takes the form's */
    TB_SETLONG_FORE_COLOR = 7,        /* any; default 0x000000; black unless in colour mode */
    TB_SETLONG_BACK_COLOR = 8,        /* any; default 0xFFFFFF; white unless in colour mode */
    TB_SETLONG_CUT = 9,               /* 1: field values longer than their picture are cut instead of
                                         refused with -72; 0 (default) */
    TB_SETLONG_IMAGE_FIT = 12,        /* 1 (default): images fill their box; 0 */
    TB_SETLONG_LABEL_NUMBER = 13,     /* 1 to columns x rows: the label drawn next on a label sheet
                                         (ignored on other pages); tbSetForm resets it to 1 */
    TB_SETLONG_LINE_CAP = 15,         /* 0 round, 1 square (default), 2 flat; from the next pen on */
    TB_SETLONG_LINE_JOIN = 16,        /* 0 round, 1 mitre (default), 2 bevel; from the next pen on */
    TB_SETLONG_OUTLINE_COLOR = 17,    /* any: the colour of outlined text; default 0 */
    TB_SETLONG_SECTION_OFFSET = 25,   /* 0.1 mm: the running offset of section forms */
    /* PDF security, only while no document is open (-31 otherwise); it applies when a password is
     * set (TB_SETSTRING_OWNER_PASSWORD, TB_SETSTRING_USER_PASSWORD). */
    TB_SETLONG_PDF_ENCRYPTION = 41,   /* 2 (40-bit key), 3 (128-bit key, default) */
    TB_SETLONG_PDF_ALLOW_PRINT = 42,  /* 1 (default) allowed, 0 refused */
    TB_SETLONG_PDF_ALLOW_MODIFY = 43, /* 1 (default) allowed, 0 refused */
    TB_SETLONG_PDF_ALLOW_COPY = 44,   /* 1 (default) allowed, 0 refused */
    TB_SETLONG_PDF_ALLOW_ANNOTATE = 45, /* 1 (default) allowed, 0 refused */
    TB_SETLONG_RAW_TEXT = 801         /* not 0: texts returned stay Shift-JIS (used by the Java binding) */
};

/* Items of tbGetLong: the loaded page, the finished document and the job. Lengths in 0.1 mm. */
enum tbGetLongItem {
    TB_GETLONG_ORIENTATION = 1,       /* the page's orientation setting */
    TB_GETLONG_PAPER = 2,             /* paper code: 8 A3, 12 B4, 9 A4, 13 B5, 11 A5, 43 postcard,
                                         46 15 x 11 in, 45 10 x 11 in, 256 user size; 0 other */
    TB_GETLONG_PAGE_WIDTH = 3,        /* the paper (a label sheet: its labels, gaps and margins) */
    TB_GETLONG_PAGE_HEIGHT = 4,
    TB_GETLONG_PAGE_COUNT = 6,        /* pages of the loaded form file, 0 before tbSetForm */
    TB_GETLONG_PRINT_OFFSET_X = 8,
    TB_GETLONG_PRINT_OFFSET_Y = 9,
    TB_GETLONG_LABEL_LAYOUT = 12,     /* 1 on a label page, else 0 */
    TB_GETLONG_LABEL_WIDTH = 13,
    TB_GETLONG_LABEL_HEIGHT = 14,
    TB_GETLONG_LABEL_COLUMNS = 15,
    TB_GETLONG_LABEL_ROWS = 16,
    TB_GETLONG_LABEL_COLUMN_GAP = 17,
    TB_GETLONG_LABEL_ROW_GAP = 18,
    TB_GETLONG_DOCUMENT_SIZE = 22,    /* bytes tbGetDocument copies (the PDF and a closing zero byte) */
    TB_GETLONG_FAILED_CHAR = 23,      /* the last character (16-bit code) a font could not draw, 0
                                         when none; cleared by tbDrawForm */
    TB_GETLONG_SECTION_HEIGHT = 24,   /* the loaded section's height */
    TB_GETLONG_SECTION_OFFSET = 25,   /* the running offset of section forms */
    TB_GETLONG_FORM_WIDTH = 26,       /* the form area (a label page: one label) */
    TB_GETLONG_FORM_HEIGHT = 27,
    TB_GETLONG_CHAR_CODE = 800        /* the job's text code, as given to tbCreate */
};

/* Items of tbSetString. Texts in the job's text code, lengths in bytes once converted to Shift-JIS;
 * a value refused or an unknown item gives -777. */
enum tbSetStringItem {
    TB_SETSTRING_FORM_FOLDER = 1,     /* 1 to 256 bytes: where tbSetForm looks for form files */
    TB_SETSTRING_IMAGE_FOLDER = 2,    /* 1 to 256 bytes: where image files are looked for */
    TB_SETSTRING_OVERFLOW_CHAR = 3,   /* first byte fills numbers too long for their picture; NULL or
                                         "" (default): none */
    TB_SETSTRING_GRID_DELIMITER = 4,  /* TAB, space, ',' (default), ':' or ';': splits tbSetFieldGrid rows */
    TB_SETSTRING_CONFIG_FILE = 16,    /* 1 to 256 bytes (else -881), read at once: 0, or its reader's
                                         code minus 1000 (-2002: file not found) */
    TB_SETSTRING_FONT_METRICS_FOLDER = 17, /* 1 to 256 bytes: where the metrics files are */
    TB_SETSTRING_PAGE_TITLE = 19,     /* 1 to 100 bytes: the title of each page ended from now on */
    /* PDF document security and information: only while no document is open (-31 otherwise). */
    TB_SETSTRING_OWNER_PASSWORD = 20, /* 0 to 20 bytes */
    TB_SETSTRING_USER_PASSWORD = 21,  /* 0 to 20 bytes */
    TB_SETSTRING_AUTHOR = 22,         /* 0 to 256 bytes each, as the next five */
    TB_SETSTRING_CREATOR = 23,
    TB_SETSTRING_TITLE = 24,
    TB_SETSTRING_SUBJECT = 25,
    TB_SETSTRING_KEYWORDS = 26,
    TB_SETSTRING_PRODUCER = 27,
    TB_SETSTRING_TRAPPED = 28,
    TB_SETSTRING_EMBED_FONT = 29,     /* "family,file.ttf", up to 512 bytes: a font to embed; -124 when
                                         it cannot be */
    TB_SETSTRING_TRUETYPE_FOLDER = 30, /* up to 256 bytes; -123 when refused */
    TB_SETSTRING_GAIJI_FILE = 31      /* 1 to 260 bytes: the file of user-defined characters */
};

/* Items of tbGetString: texts of the loaded form and the job, in the job's text code. */
enum tbGetStringItem {
    TB_GETSTRING_FORM_NAME = 1,       /* at most 32 bytes in Shift-JIS */
    TB_GETSTRING_CREATOR = 2,         /* at most 32 bytes */
    TB_GETSTRING_DESCRIPTION = 3,     /* at most 256 bytes */
    TB_GETSTRING_FAILED_FONT = 11     /* the last font that could not be set up; cleared by tbDrawForm */
};

/* Returns the accepted item number, or -2 (-31). */
int tbSetLong(int job, int item, int value);
/* Returns the value, or -2 for an unknown item. */
int tbGetLong(int job, int item);
/* Returns 0 or a negative code. */
int tbSetString(int job, int item, const char* value);
/* buffer: at least 257 bytes (301 in UTF-8 jobs). Returns the length written; -2 unknown item, -4
 * buffer NULL. */
int tbGetString(int job, int item, char* buffer);

/* ---- Drawing ------------------------------------------------------------------------------ */

/* drawMode: 1 all objects, 2 all but data fields, 3 data fields only. */
int tbDrawForm(int job, int drawMode);
int tbDrawLine(int job, int x1, int y1, int x2, int y2);
int tbDrawBox(int job, int x1, int y1, int x2, int y2, int cornerRadius, int cornerBits);
int tbDrawEllipse(int job, int x1, int y1, int x2, int y2);
int tbDrawArc(int job, int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye, int kind);
/* points: "x,y,x,y,..." in 0.01 mm. */
int tbDrawPolygon(int job, int closed, int straight, const char* points);
int tbSetFont(int job, const char* face, int size, int italic, int bold, int widthPercent, int angle);
int tbDrawText(int job, int x1, int y1, int x2, int y2, int spacing1, int spacing2, int align, int direction,
               int lines, int kinsoku, int wordWrap, const char* text);
int tbDrawImage(int job, int x1, int y1, int x2, int y2, int imageDpi, int mode, const char* imageFile);
int tbDrawImageData(int job, int x1, int y1, int x2, int y2, int imageDpi, int mode, int size, const char* data);
/* out: at least 200 bytes (the human-readable text with its check characters). */
int tbDrawBarcode(int job, int x, int y, int height, const char* options, int charGap, int type, int checkDigit,
                  int rotation, const char* data, char* out);

/* ---- Field values ------------------------------------------------------------------------- */

/* Values live until tbEndPage or tbAbortDoc; setting one opens the page when none is open (-32
 * without a document). Field and grid names are 1 to 30 bytes. Results: 0; -2 bad argument;
 * -70 no such field; -71 picture error or value not a number; -72 value longer than the picture
 * (the cut flag, tbSetLong 9, stores the cut value; an overflow character, tbSetString 3, fills
 * numbers that do not fit). */

/* Formats value (NULL: empty) by the field's picture and stores it. */
int tbSetFieldText(int job, const char* field, const char* value);
/* Sets grid row 1 to 100 (at most the grid's rows) from cells split at the grid delimiter
 * (tbSetString 4); each cell is formatted by its column's picture. -4 out of memory. */
int tbSetFieldGrid(int job, const char* grid, int row, const char* rowText);
/* An image field's file (1 to 256 bytes), looked for in the image folder, then as given: -90 when
 * neither exists. -4 out of memory. */
int tbSetFieldImage(int job, const char* field, const char* imageFile);
/* An image field's bytes (BMP, JPEG, PNG or TIFF file contents); size 0 clears the field. */
int tbSetFieldImageData(int job, const char* field, int size, const char* data);
/* A barcode field's data (1 to 80 bytes), checked for its symbology (-65 bad character, -66 bad
 * length). out: at least 200 bytes; receives the data completed with its check characters (empty
 * for the two-dimensional kinds); in UTF-8 jobs at most 100 bytes. May be NULL. */
int tbSetFieldBarcode(int job, const char* field, const char* data, char* out);
/* Overrides a data field's look on this page, or a grid's cells with "GRID@R<row>C<column>" (either
 * part may be left out: every row or column). item: 1 size (1 to 2000 tenths of a point), 2 bold
 * and 3 italic (0, 1), 4 alignment (0 to 3), 5 underline and 6 strike-out (0 to 7), 7 colour,
 * 8 spare, 9 underline distance (-50 to 50, 0.1 mm). The first override of an item wins. Names of
 * 1 to 40 bytes; -70 also for a bad cell address; -1 out of memory (the page's overrides dropped). */
int tbSetFieldLong(int job, const char* field, int item, int value);
/* A grid's column count (item 11) or row count (item 12). -2, -70. */
int tbGetFieldLong(int job, const char* grid, int item);
/* buffer: at least 48 bytes; receives "left,top,right,bottom" of the field's box in 0.01 mm.
 * 0, also when no field has the name (buffer unchanged). */
int tbGetFieldPoint(int job, const char* field, char* buffer);

#ifdef __cplusplus
}
#endif

#endif
