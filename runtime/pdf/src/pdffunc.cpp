/*
 * Offers the PDF writer as plain functions that take a writer pointer and return int, letting no
 * exception out. PdfStart creates the writer, the calls in between hand their arguments to the
 * writer's methods, and PdfEnd destroys it. A shared helper answers a null writer with -1 and an
 * exception with kPdfWriterFailed after marking the writer failed. Otherwise the caller gets the
 * method's own result, or 0 where the wrapper drops it.
 */
#include "pdf/pdffunc.h"

#include <new>

namespace rpt::pdf {
namespace {

// The same value answers a null slot, a null output stream and an empty commit destination, so
// callers cannot tell these cases apart.
constexpr int kNoWriter = -1;

// Runs one writer operation; an exception (memory ran out) marks the writer failed.
template <typename F>
int forward(CTbPdfLib* writer, F&& operation) noexcept {
    if (!writer) return kNoWriter;
    try {
        return operation(*writer);
    } catch (...) {
        // forward is noexcept, so an exception out of markFailed itself would end the process.
        writer->markFailed();
        return kPdfWriterFailed;
    }
}

}  // namespace

// Overwrites slot without freeing a writer already there, so end that one first. When construction
// throws, slot becomes null, which PdfEnd accepts and the forwarding calls answer with -1.
int PdfStart(CTbPdfLib** slot) {
    if (!slot) return kNoWriter;
    try {
        *slot = new CTbPdfLib();
        return 0;
    } catch (...) {
        *slot = nullptr;
        return kPdfWriterFailed;
    }
}

// Deleting null does nothing, so this also suits a failed PdfStart. The caller's pointer is not
// reset and must not be used again.
int PdfEnd(CTbPdfLib* writer) {
    delete writer;
    return 0;
}

// Expands to the wrapper's whole return statement. Capturing by reference works because the lambda
// runs before the wrapper returns. Commas in call must stand inside parentheses, as in a method's
// argument list, or the preprocessor splits them into separate macro arguments.
#define RPT_FORWARD(call) return forward(writer, [&](CTbPdfLib& w) { return call; })
// Here 0 means only that nothing was thrown; any result of the call is dropped.
#define RPT_FORWARD_VOID(call) return forward(writer, [&](CTbPdfLib& w) { call; return 0; })

int PdfLib_StartDoc(CTbPdfLib* writer, const char* title) { RPT_FORWARD(w.StartDoc(title)); }
int PdfLib_EndDoc(CTbPdfLib* writer) { RPT_FORWARD(w.EndDoc()); }
int PdfLib_StartPage(CTbPdfLib* writer) { RPT_FORWARD(w.StartPage()); }
int PdfLib_EndPage(CTbPdfLib* writer) { RPT_FORWARD(w.EndPage()); }
int PdfLib_GetPdfData(CTbPdfLib* writer, unsigned char* buffer) { RPT_FORWARD(w.GetPdfData(buffer)); }
int PdfLib_WritePdfData(CTbPdfLib* writer, std::FILE* out) {
    if (!out) return -1;
    // fwrite counts items of one byte, so a short write gives less than n and the callback reports
    // false. The stream is neither flushed nor closed here; that stays with the caller.
    RPT_FORWARD(w.WritePdfData([out](const void* bytes, std::size_t n) { return std::fwrite(bytes, 1, n, out) == n; }));
}
// A null destination goes on as an empty string, whereas PdfLib_CommitTo refuses both with -1.
int PdfLib_StreamTo(CTbPdfLib* writer, const char* destination) {
    RPT_FORWARD_VOID(w.streamTo(destination ? destination : ""));
}
int PdfLib_CommitTo(CTbPdfLib* writer, const char* destination) {
    if (!destination || !*destination) return -1;
    RPT_FORWARD(w.CommitTo(destination));
}
int PdfLib_AbortDoc(CTbPdfLib* writer) { RPT_FORWARD_VOID(w.AbortDoc()); }
int PdfLib_set_OutLine(CTbPdfLib* writer, int flag) { RPT_FORWARD(w.set_OutLine(flag)); }
int PdfLib_set_Dpi(CTbPdfLib* writer, int dpi) { RPT_FORWARD(w.set_Dpi(dpi)); }
int PdfLib_set_PageTitle(CTbPdfLib* writer, const char16_t* title) { RPT_FORWARD(w.set_PageTitle(title)); }
int PdfLib_SetFormSize(CTbPdfLib* writer, int width, int height, int v3, int v4, int v5, int v6) {
    RPT_FORWARD(w.SetFormSize(width, height, v3, v4, v5, v6));
}
int PdfLib_set_Info(CTbPdfLib* writer, int item, const char* text) { RPT_FORWARD(w.set_Info(item, text)); }

int PdfLib_set_LineCap(CTbPdfLib* writer, int cap) { RPT_FORWARD(w.set_LineCap(cap)); }
int PdfLib_set_LineJoin(CTbPdfLib* writer, int join) { RPT_FORWARD(w.set_LineJoin(join)); }
int PdfLib_set_LineWidth(CTbPdfLib* writer, int width) { RPT_FORWARD(w.set_LineWidth(width)); }
int PdfLib_set_LineStyle(CTbPdfLib* writer, int style) { RPT_FORWARD(w.set_LineStyle(style)); }
int PdfLib_set_LineColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_LineColor(colour)); }
int PdfLib_set_FillPattern(CTbPdfLib* writer, int code) { RPT_FORWARD(w.set_FillPattern(code)); }
// The pattern code shares the return value with -1 and kPdfWriterFailed.
int PdfLib_get_FillPattern(CTbPdfLib* writer) { RPT_FORWARD(w.get_FillPattern()); }
int PdfLib_set_TextColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_TextColor(colour)); }
int PdfLib_set_TextOutlineColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_TextOutlineColor(colour)); }
int PdfLib_set_FillColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_FillColor(colour)); }
int PdfLib_set_ForeColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_ForeColor(colour)); }
int PdfLib_set_BackColor(CTbPdfLib* writer, int colour) { RPT_FORWARD(w.set_BackColor(colour)); }
int PdfLib_set_BackMode(CTbPdfLib* writer, int mode) { RPT_FORWARD(w.set_BackMode(mode)); }
int PdfLib_set_ArcDirection(CTbPdfLib* writer, int direction) { RPT_FORWARD(w.set_ArcDirection(direction)); }

int PdfLib_DrawLine(CTbPdfLib* writer, int x1, int y1, int x2, int y2) { RPT_FORWARD(w.DrawLine(x1, y1, x2, y2)); }
int PdfLib_DrawBox(CTbPdfLib* writer, int left, int top, int right, int bottom, int v5, int v6) {
    RPT_FORWARD(w.DrawBox(left, top, right, bottom, v5, v6));
}
int PdfLib_DrawEllipse(CTbPdfLib* writer, int left, int top, int right, int bottom) {
    RPT_FORWARD(w.DrawEllipse(left, top, right, bottom));
}
int PdfLib_DrawArc(CTbPdfLib* writer, int kind, int continueFlag, int left, int top, int right, int bottom,
                   int xStart, int yStart, int xEnd, int yEnd) {
    RPT_FORWARD(w.DrawArc(kind, continueFlag, left, top, right, bottom, xStart, yStart, xEnd, yEnd));
}
int PdfLib_MoveToEx(CTbPdfLib* writer, int x, int y) { RPT_FORWARD_VOID(w.MoveToEx(x, y)); }
int PdfLib_LineTo(CTbPdfLib* writer, int x, int y) { RPT_FORWARD_VOID(w.LineTo(x, y)); }
int PdfLib_BeginPath(CTbPdfLib* writer) { RPT_FORWARD(w.BeginPath()); }
int PdfLib_EndPath(CTbPdfLib* writer) { RPT_FORWARD(w.EndPath()); }
// As in the other point-list calls, count is not compared with the array here, so it must not
// exceed the points supplied.
int PdfLib_PolyBezierTo(CTbPdfLib* writer, const tagPPoint* points, int count) {
    RPT_FORWARD(w.PolyBezierTo(points, count));
}
int PdfLib_Polygon(CTbPdfLib* writer, const tagPPoint* points, int count) { RPT_FORWARD(w.Polygon(points, count)); }
int PdfLib_Polyline(CTbPdfLib* writer, const tagPPoint* points, int count) { RPT_FORWARD(w.Polyline(points, count)); }
int PdfLib_PolyBezier(CTbPdfLib* writer, const tagPPoint* points, int count) {
    RPT_FORWARD(w.PolyBezier(points, count));
}
int PdfLib_StrokeAndFillPath(CTbPdfLib* writer) { RPT_FORWARD(w.StrokeAndFillPath()); }
int PdfLib_Stroke(CTbPdfLib* writer) { RPT_FORWARD(w.Stroke()); }
int PdfLib_Gsave(CTbPdfLib* writer) { RPT_FORWARD(w.Gsave()); }
int PdfLib_Grestore(CTbPdfLib* writer) { RPT_FORWARD(w.Grestore()); }
int PdfLib_StartDrawObj(CTbPdfLib* writer) { RPT_FORWARD(w.StartDrawObj()); }
int PdfLib_EndDrawObj(CTbPdfLib* writer) { RPT_FORWARD(w.EndDrawObj()); }

// output needs ascii85Capacity(length) bytes: 10 input bytes take up to 3 * 5 + 3 = 18. A negative
// length is encoded as empty data, which gives ~> and returns 2.
int PdfLib_g_intfunBinToAscii85(CTbPdfLib* writer, int length, const unsigned char* input, unsigned char* output) {
    RPT_FORWARD(w.g_intfunBinToAscii85(length, input, output));
}
// output needs flateCapacity(length) bytes, 1260 for a length of 1000, as no capacity is passed
// on. The compressor's failure codes come back through the same int as the size.
int PdfLib_g_intfunBinToFlate(CTbPdfLib* writer, int length, const unsigned char* input, unsigned char* output) {
    RPT_FORWARD(w.g_intfunBinToFlate(length, input, output));
}

int PdfLib_g_intfunDibToPdf(CTbPdfLib* writer, const char* name, int x, int y, int width, int height,
                            const BitmapInfoHeader* header, const tagRGBQUAD* palette, int imageSize,
                            const unsigned char* bits, int rasterOp) {
    RPT_FORWARD(w.g_intfunDibToPdf(name, x, y, width, height, header, palette, imageSize, bits, rasterOp));
}
// reservedLength and reservedData are handed on like the rest; this layer does not look at them.
int PdfLib_g_intfunDibToPdfData(CTbPdfLib* writer, const char* name, int reservedLength,
                                const unsigned char* reservedData, int x, int y, int width, int height,
                                const BitmapInfoHeader* header, const tagRGBQUAD* palette, int imageSize,
                                const unsigned char* bits, int rasterOp) {
    RPT_FORWARD(w.g_intfunDibToPdfData(name, reservedLength, reservedData, x, y, width, height, header, palette,
                                       imageSize, bits, rasterOp));
}
int PdfLib_CheckImage(CTbPdfLib* writer, const char* name, int rasterOp) { RPT_FORWARD(w.CheckImage(name, rasterOp)); }
// length is not checked here against width, height and bitsPerPixel.
int PdfLib_AddImage(CTbPdfLib* writer, const char* name, int width, int height, int bitsPerPixel, int length,
                    const unsigned char* samples, int rasterOp) {
    RPT_FORWARD(w.AddImage(name, width, height, bitsPerPixel, length, samples, rasterOp));
}
int PdfLib_DrawImage(CTbPdfLib* writer, int objectNumber, int x, int y, int width, int height) {
    RPT_FORWARD(w.DrawImage(objectNumber, x, y, width, height));
}

#undef RPT_FORWARD
#undef RPT_FORWARD_VOID

}  // namespace rpt::pdf
