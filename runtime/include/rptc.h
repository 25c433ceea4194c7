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
 *  - A job is used by one thread at a time. tbCreate and tbGetOpenError share one process-wide code.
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
/* Writes the document (see above) and releases the job. 0, -44, -105. */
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

int tbSetLong(int job, int item, int value);
int tbGetLong(int job, int item);
int tbSetString(int job, int item, const char* value);
/* buffer: at least 257 bytes for items 1 to 3 and 11 (301 in UTF-8 jobs). Returns the length written. */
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
