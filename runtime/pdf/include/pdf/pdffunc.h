// The plain-function face of the PDF writer that the device layer, the job interface and the
// drawers call: PdfStart, PdfEnd, and one PdfLib_ function per writer operation, each taking the
// writer first and returning the operation's result.
//
// Every function refuses a null writer with -1, and a failure inside the writer (memory ran out)
// comes back as -1 and makes the writer refuse to hand out its document.
#pragma once

#include <cstdio>

#include "pdf/tbpdflib.h"

namespace rpt::pdf {

// Creates a writer into *slot; 0, or -1 when it cannot be made.
int PdfStart(CTbPdfLib** slot);
// Destroys the writer (nothing for null); 0.
int PdfEnd(CTbPdfLib* writer);

// Document structure.
int PdfLib_StartDoc(CTbPdfLib* writer, const char* title);
int PdfLib_EndDoc(CTbPdfLib* writer);
int PdfLib_StartPage(CTbPdfLib* writer);
int PdfLib_EndPage(CTbPdfLib* writer);
int PdfLib_GetPdfData(CTbPdfLib* writer, unsigned char* buffer);
// Writes the document (closing zero byte included) to the stream; its size, or -1 on failure.
int PdfLib_WritePdfData(CTbPdfLib* writer, std::FILE* out);
// Spools the next documents beside `destination` (UTF-8; empty: in the temporary folder) and
// writes finished pages out as they end. 0, or -1 without a writer.
int PdfLib_StreamTo(CTbPdfLib* writer, const char* destination);
// Replaces `destination` (UTF-8) atomically with the finished document; 0 or -1.
int PdfLib_CommitTo(CTbPdfLib* writer, const char* destination);
// Drops the document being written and its spool file; 0, or -1 without a writer.
int PdfLib_AbortDoc(CTbPdfLib* writer);
int PdfLib_set_OutLine(CTbPdfLib* writer, int flag);
int PdfLib_set_Dpi(CTbPdfLib* writer, int dpi);
int PdfLib_set_PageTitle(CTbPdfLib* writer, const char16_t* title);
int PdfLib_SetFormSize(CTbPdfLib* writer, int width, int height, int v3, int v4, int v5, int v6);
int PdfLib_set_Info(CTbPdfLib* writer, int item, const char* text);

// Graphics state, colours and fill patterns.
int PdfLib_set_LineCap(CTbPdfLib* writer, int cap);
int PdfLib_set_LineJoin(CTbPdfLib* writer, int join);
int PdfLib_set_LineWidth(CTbPdfLib* writer, int width);
int PdfLib_set_LineStyle(CTbPdfLib* writer, int style);
int PdfLib_set_LineColor(CTbPdfLib* writer, int colour);
int PdfLib_set_FillPattern(CTbPdfLib* writer, int code);
int PdfLib_get_FillPattern(CTbPdfLib* writer);
int PdfLib_set_TextColor(CTbPdfLib* writer, int colour);
int PdfLib_set_TextOutlineColor(CTbPdfLib* writer, int colour);
int PdfLib_set_FillColor(CTbPdfLib* writer, int colour);
int PdfLib_set_ForeColor(CTbPdfLib* writer, int colour);
int PdfLib_set_BackColor(CTbPdfLib* writer, int colour);
int PdfLib_set_BackMode(CTbPdfLib* writer, int mode);
int PdfLib_set_ArcDirection(CTbPdfLib* writer, int direction);

// Vector drawing.
int PdfLib_DrawLine(CTbPdfLib* writer, int x1, int y1, int x2, int y2);
int PdfLib_DrawBox(CTbPdfLib* writer, int left, int top, int right, int bottom, int v5, int v6);
int PdfLib_DrawEllipse(CTbPdfLib* writer, int left, int top, int right, int bottom);
int PdfLib_DrawArc(CTbPdfLib* writer, int kind, int continueFlag, int left, int top, int right, int bottom,
                   int xStart, int yStart, int xEnd, int yEnd);
int PdfLib_MoveToEx(CTbPdfLib* writer, int x, int y);
int PdfLib_LineTo(CTbPdfLib* writer, int x, int y);
int PdfLib_BeginPath(CTbPdfLib* writer);
int PdfLib_EndPath(CTbPdfLib* writer);
int PdfLib_PolyBezierTo(CTbPdfLib* writer, const tagPPoint* points, int count);
int PdfLib_Polygon(CTbPdfLib* writer, const tagPPoint* points, int count);
int PdfLib_Polyline(CTbPdfLib* writer, const tagPPoint* points, int count);
int PdfLib_PolyBezier(CTbPdfLib* writer, const tagPPoint* points, int count);
int PdfLib_StrokeAndFillPath(CTbPdfLib* writer);
int PdfLib_Stroke(CTbPdfLib* writer);
int PdfLib_Gsave(CTbPdfLib* writer);
int PdfLib_Grestore(CTbPdfLib* writer);
int PdfLib_StartDrawObj(CTbPdfLib* writer);
int PdfLib_EndDrawObj(CTbPdfLib* writer);

// Stream encoders.
int PdfLib_g_intfunBinToAscii85(CTbPdfLib* writer, int length, const unsigned char* input, unsigned char* output);
int PdfLib_g_intfunBinToFlate(CTbPdfLib* writer, int length, const unsigned char* input, unsigned char* output);

// Images.
int PdfLib_g_intfunDibToPdf(CTbPdfLib* writer, const char* name, int x, int y, int width, int height,
                            const BitmapInfoHeader* header, const tagRGBQUAD* palette, int imageSize,
                            const unsigned char* bits, int rasterOp);
int PdfLib_g_intfunDibToPdfData(CTbPdfLib* writer, const char* name, int reservedLength,
                                const unsigned char* reservedData, int x, int y, int width, int height,
                                const BitmapInfoHeader* header, const tagRGBQUAD* palette, int imageSize,
                                const unsigned char* bits, int rasterOp);
int PdfLib_CheckImage(CTbPdfLib* writer, const char* name, int rasterOp);
int PdfLib_AddImage(CTbPdfLib* writer, const char* name, int width, int height, int bitsPerPixel, int length,
                    const unsigned char* samples, int rasterOp);
int PdfLib_DrawImage(CTbPdfLib* writer, int objectNumber, int x, int y, int width, int height);

}  // namespace rpt::pdf
