// The facade, failures inside the writer, and the cost of long documents.
#include <gtest/gtest.h>

#include <ctime>
#include <cstdio>
#include <string>

#include "pdf/pdffunc.h"
#include "pdf/tbzlibmain.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// Reports failure whatever the input and writes nothing, to stand in for a compressor that breaks
// down.
long failingCompressor(std::size_t, const unsigned char*, unsigned char*, std::size_t) { return kFlateDeflateFailed; }

// Takes one document through the plain functions from PdfStart to PdfEnd, checks the return code
// of each call, and then repeats a few calls without a writer.
TEST(FacadeTest, DrivesAWholeDocumentAndRefusesANullWriter) {
    CTbPdfLib* w = nullptr;
    ASSERT_EQ(PdfStart(&w), 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(PdfLib_set_Dpi(w, 144), 0);
    EXPECT_EQ(PdfLib_SetFormSize(w, 300, 200, 0, 0, 0, 0), 0);
    EXPECT_EQ(PdfLib_set_Info(w, 22, "Me"), 0);
    EXPECT_EQ(PdfLib_StartDoc(w, "T"), 0);
    EXPECT_EQ(PdfLib_StartPage(w), 0);
    EXPECT_EQ(PdfLib_StartDrawObj(w), 0);
    EXPECT_EQ(PdfLib_set_ForeColor(w, 0xFF0000), 0);
    // The value 25 is accepted but reads back as 11, and the fill in the content stream below uses
    // /P11. An unknown back mode, in contrast, is refused with -1.
    EXPECT_EQ(PdfLib_set_FillPattern(w, 25), 0);
    EXPECT_EQ(PdfLib_get_FillPattern(w), 11);
    EXPECT_EQ(PdfLib_set_BackMode(w, 9), -1);
    const tagPPoint pts[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    EXPECT_EQ(PdfLib_Polygon(w, pts, 4), 1);
    EXPECT_EQ(PdfLib_BeginPath(w), 0);
    EXPECT_EQ(PdfLib_MoveToEx(w, 0, 0), 0);
    EXPECT_EQ(PdfLib_LineTo(w, 10, 10), 0);
    EXPECT_EQ(PdfLib_Stroke(w), 0);
    EXPECT_EQ(PdfLib_DrawArc(w, 3, 0, 0, 0, 100, 50, 100, 25, 50, 0), 0);
    EXPECT_EQ(PdfLib_set_PageTitle(w, u"P1"), 0);
    EXPECT_EQ(PdfLib_EndDrawObj(w), 0);
    EXPECT_EQ(PdfLib_EndPage(w), 0);
    EXPECT_EQ(PdfLib_EndDoc(w), 0);
    const int size = PdfLib_GetPdfData(w, nullptr);
    ASSERT_GT(size, 1);
    std::string doc(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(PdfLib_GetPdfData(w, reinterpret_cast<unsigned char*>(doc.data())), size);
    doc.pop_back();
    const std::string path = test::scratchDir() + "/facade.pdf";
    test::writeFile(path, doc);
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
    // Object 8 is the page's content stream. The colour 0xFF0000 comes out as 0 0 1, since its
    // high byte is blue. Device (50, 10) becomes 25 195: half of 50, and 200 - 10 / 2.
    EXPECT_NE(test::streamOf(path, 8).find("/Cs5 cs\r\n0 0 1 /P11 scn\r\n 5 195 m  25 195 l  25 175 l  5 175 l  5 195 l B"),
              std::string::npos);
    EXPECT_EQ(PdfEnd(w), 0);

    EXPECT_EQ(PdfStart(nullptr), -1);
    // Ending a null writer succeeds, while the other calls here report -1 for it.
    EXPECT_EQ(PdfEnd(nullptr), 0);
    EXPECT_EQ(PdfLib_StartDoc(nullptr, nullptr), -1);
    EXPECT_EQ(PdfLib_DrawLine(nullptr, 0, 0, 1, 1), -1);
    EXPECT_EQ(PdfLib_GetPdfData(nullptr, nullptr), -1);
}

TEST(WriterFailureTest, AStreamThatCannotBeCompressedIsStoredWholeAndReported) {
    CTbPdfLib w;
    test::startOnePage(w);
    // Set before EndDrawObj, because that is where the content stream is compressed and the
    // failure first shows.
    w.setCompressor(&failingCompressor);
    w.DrawLine(0, 0, 100, 100);
    EXPECT_EQ(w.EndDrawObj(), kPdfWriterFailed);
    ASSERT_EQ(w.EndPage(), 0);
    EXPECT_EQ(w.EndDoc(), kPdfWriterFailed) << "the document end reports the earlier failure";
    EXPECT_EQ(w.GetPdfData(nullptr), kPdfWriterFailed) << "and the document is not handed out";
    // Object numbers start at 1. Even after the failure, no object may be left half written.
    for (int n = 1; n <= w.objectCount(); ++n) EXPECT_TRUE(w.object(n)->closed()) << n;
    // The object itself is complete: a stream without filter, with its end and endobj.
    const std::string& content = w.object(8)->bytes();
    // With position 0, rfind tests whether the text starts this way. /Length directly after the
    // opening brackets shows that no filter is named ahead of it.
    EXPECT_EQ(content.rfind("8 0 obj\r\n<<\r\n/Length ", 0), 0u) << content;
    const std::string tail = "l\r\nS\r\nQ\r\n\r\nendstream\r\nendobj\r\n\r\n";
    EXPECT_EQ(content.substr(content.size() - tail.size()), tail);
}

// The second StartDrawObj has to close object 8 and begin object 9. The page then lists both, and
// each stream ends with its own Q, so no graphics state leaks from one into the next.
TEST(WriterFailureTest, AContentStreamLeftOpenIsFinishedByTheNextOne) {
    CTbPdfLib w;
    test::startOnePage(w);
    w.DrawLine(0, 0, 10, 10);
    ASSERT_EQ(w.StartDrawObj(), 0);   // without EndDrawObj before it
    w.DrawLine(0, 0, 20, 20);
    test::finish(w);
    const std::string doc = test::documentBytes(w);
    const std::string path = test::scratchDir() + "/two.pdf";
    test::writeFile(path, doc);
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
    EXPECT_NE(doc.find("/Contents [ 8 0 R 9 0 R ]"), std::string::npos);
    EXPECT_NE(test::streamOf(path, 8).find("0 200 m\r\n5 195 l\r\nS\r\nQ\r\n"), std::string::npos);
    EXPECT_NE(test::streamOf(path, 9).find("0 200 m\r\n10 190 l\r\nS\r\nQ\r\n"), std::string::npos);
}

// Seconds of processor time this thread has used: unlike the clock on the wall, it does not grow
// while other processes have the processor, so the ratio below holds on a busy machine too.
double threadSeconds() {
    // Counts the calling thread alone; work handed to another thread would not show up here.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Writes a document of `pages` simple pages; returns the processor seconds it took and its size.
// The document is kept in *bytes when asked for.
std::pair<double, int> timeDocument(int pages, std::string* bytes = nullptr) {
    // The measured time runs from creating the writer to copying the finished document out. The
    // copy into *bytes comes after the clock is read.
    const double start = threadSeconds();
    CTbPdfLib w;
    w.SetFormSize(595, 842, 0, 0, 0, 0);
    EXPECT_EQ(w.StartDoc("bench"), 0);
    for (int p = 0; p < pages; ++p) {
        w.StartPage();
        w.StartDrawObj();
        w.set_ForeColor(0);
        // Alternates between two patterns, so neighbouring pages differ in their fill.
        w.set_FillPattern(p % 2 ? 14 : 1);
        for (int i = 0; i < 10; ++i) w.DrawBox(100 + i * 10, 100, 400, 300 + i * 20, 0, 0);
        w.DrawLine(0, 0, 1000, 1500);
        w.set_PageTitle(u"page");
        w.EndDrawObj();
        w.EndPage();
    }
    EXPECT_EQ(w.EndDoc(), 0);
    const int size = w.GetPdfData(nullptr);
    std::string doc(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(w.GetPdfData(reinterpret_cast<unsigned char*>(doc.data())), size);
    const double seconds = threadSeconds() - start;
    // Drops the zero byte that follows the document.
    if (bytes) *bytes = doc.substr(0, doc.size() - 1);
    return {seconds, size};
}

// Times 1,000 and 10,000 pages and compares the two, so the limit does not depend on how fast the
// machine is. The shorter document also goes through the external tools; the longer one is only
// timed.
TEST(WriterScaleTest, TenThousandPagesCostLinearTime) {
    std::string doc;
    const auto [small, smallSize] = timeDocument(1000, &doc);
    const std::string path = test::scratchDir() + "/long.pdf";
    test::writeFile(path, doc);
    std::string log;
    EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log.substr(0, 2000);
    const auto [large, largeSize] = timeDocument(10000);
    std::printf("1,000 pages: %.3f s, %d bytes; 10,000 pages: %.3f s, %d bytes (%.0f pages/s)\n", small, smallSize,
                large, largeSize, 10000 / large);
    // Shows that the extra pages really were written; otherwise a short time would prove nothing.
    EXPECT_GT(largeSize, 9 * smallSize);
    // Ten times the pages may take ten times as long, with room for noise, never a hundred.
    EXPECT_LT(large, small * 25 + 0.5);
}

}  // namespace
}  // namespace rpt::pdf
