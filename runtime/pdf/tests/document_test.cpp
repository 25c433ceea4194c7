// Document structure: object layout, information dictionary, outlines, cross-reference table,
// trailer, and the writer's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "pdf/tbpdflib.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

using test::documentBytes;

// 2024-01-02 03:04:05 UTC.
constexpr std::time_t kFixedTime = 1704164645;

// Fixture for tests that compare whole PDF objects byte for byte. Clock and time zone are pinned
// before each test so the date strings are predictable. objectText cuts one object out of the
// finished bytes, and saveAndCheck runs the same bytes through qpdf, so a document must be both
// textually exact and structurally valid.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 1 overwrites a TZ inherited from the environment, and tzset makes the C
        // library read it again. Under another zone, a local-time conversion of kFixedTime would
        // not give the expected D:20240102030405.
        setenv("TZ", "UTC", 1);
        tzset();
        rpt::fixClock(kFixedTime);
    }
    // Only the clock is restored; TZ stays UTC for the rest of the process.
    void TearDown() override { rpt::resetClock(); }

    // The text of object n, from its header line to its "endobj".
    static std::string objectText(const std::string& doc, int n) {
        // The leading line break anchors the number: without it, a search for object 1 would also
        // match inside "11 0 obj".
        const std::string head = "\r\n" + std::to_string(n) + " 0 obj\r\n";
        const auto at = doc.find(head);
        // An absent object yields an empty string, so the caller's comparison fails with a
        // readable message instead of substr throwing.
        if (at == std::string::npos) return {};
        const auto end = doc.find("endobj\r\n", at);
        // at + 2 drops the line break that was only an anchor, and end + 8 takes in "endobj" plus
        // its own CR LF.
        return doc.substr(at + 2, end + 8 - (at + 2));
    }

    std::string saveAndCheck(const std::string& doc) {
        const std::string path = test::scratchDir() + "/doc.pdf";
        test::writeFile(path, doc);
        std::string log;
        // The checks here are non-fatal, so the path is returned and the caller's own comparisons
        // still run after a qpdf complaint.
        EXPECT_EQ(test::qpdfCheck(path, &log), 0) << log;
        EXPECT_NE(log.find("No syntax or stream encoding errors"), std::string::npos) << log;
        return path;
    }
};

TEST_F(DocumentTest, OnePageDocumentHasTheFixedObjectLayout) {
    CTbPdfLib w;
    test::startOnePage(w, 300, 200);
    test::finish(w);
    const std::string doc = documentBytes(w);
    const std::string path = saveAndCheck(doc);

    // Objects stand in the order they were finished: the pattern resources at the start, the
    // content stream before its page, the document objects after the pages.
    EXPECT_EQ(doc.rfind("%PDF-1.4\r\n\r\n5 0 obj\r\n", 0), 0u);
    std::vector<std::size_t> at;
    for (int n : {5, 6, 8, 7, 1, 2, 3, 4, 9}) at.push_back(doc.find("\r\n" + std::to_string(n) + " 0 obj\r\n"));
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // npos is the largest size_t, so a missing last object would still count as sorted; this check
    // catches it.
    EXPECT_EQ(std::find(at.begin(), at.end(), std::string::npos), at.end());
    EXPECT_EQ(objectText(doc, 1),
              "1 0 obj\r\n<<\r\n/OpenAction [ 7 0 R /Fit ]\r\n/Outlines 3 0 R\r\n/PageMode /UseNone\r\n"
              "/Pages 4 0 R\r\n/Type /Catalog\r\n>>\r\nendobj\r\n");
    // No information strings set: the default Producer and the two dates as literal strings.
    EXPECT_EQ(objectText(doc, 2),
              "2 0 obj\r\n<<\r\n/Producer <FEFF00540041004D0042004500520020005200450050004F00520054002000500044"
              "00460020004C004900420052004100520059002000310030002E0030>\r\n"
              "/CreationDate (D:20240102030405)\r\n/ModDate (D:20240102030405)\r\n>>\r\nendobj\r\n");
    // Count is 2 for a single page because the root item 9 is counted along with the page item 10
    // below it.
    EXPECT_EQ(objectText(doc, 3),
              "3 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 2\r\n/First 9 0 R\r\n/Last 9 0 R\r\n>>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 4), "4 0 obj\r\n<<\r\n/Count 1\r\n/Kids [ 7 0 R ]\r\n/Type /Pages\r\n>>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 5), "5 0 obj\r\n<< /ProcSet [/PDF] >>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 6), "6 0 obj\r\n[/Pattern /DeviceRGB]\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 7),
              "7 0 obj\r\n<<\r\n/Contents [ 8 0 R ]\r\n/MediaBox [ 0 0 300 200 ]\r\n/CropBox [ 0 0 300 200 ]\r\n"
              "/Parent 4 0 R\r\n/Resources <<\r\n/ColorSpace << /Cs5 6 0 R >>\r\n"
              "/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\r\n>>\r\n/Type /Page\r\n>>\r\nendobj\r\n");
    // The number after /Length is left open since it depends on the compressor; the stream is
    // compared in decoded form at the end of the test.
    EXPECT_NE(objectText(doc, 8).find("/Filter /FlateDecode\r\n/Length "), std::string::npos);
    // The root item has no /Title line at all when no title was given. The 200 in its destination
    // is the page height, the top edge in PDF coordinates; null leaves the viewer's horizontal
    // position and zoom unchanged.
    EXPECT_EQ(objectText(doc, 9),
              "9 0 obj\r\n<<\r\n/Parent 3 0 R\r\n/Dest [7 0 R /XYZ null 200 null]\r\n/First 10 0 R\r\n"
              "/Last 10 0 R\r\n/Count 1\r\n>>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 10),
              "10 0 obj\r\n<<\r\n/Parent 9 0 R\r\n/Dest [7 0 R /XYZ null 200 null]\r\n>>\r\nendobj\r\n");
    // A page without drawing still has its stream: the initial state and the closing Q.
    EXPECT_EQ(test::streamOf(path, 8), "q\r\n0 Tr\r\n0 0 0 rg\r\n0 Ts 0 j 2 J\r\n0 w\r\n[] 0 d\r\nQ\r\n");
}

TEST_F(DocumentTest, CrossReferenceTableAndTrailerPointAtTheirTargets) {
    CTbPdfLib w;
    w.SetFormSize(595, 842, 0, 0, 0, 0);
    ASSERT_EQ(w.StartDoc("Doc"), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(w.StartPage(), 0);
        ASSERT_EQ(w.StartDrawObj(), 0);
        w.DrawLine(10, 10, 100, 100);
        w.EndDrawObj();
        ASSERT_EQ(w.EndPage(), 0);
    }
    ASSERT_EQ(w.EndDoc(), 0);
    const int size = w.GetPdfData(nullptr);
    const std::string doc = documentBytes(w);
    // The reported size is one more than the number of bytes documentBytes returns.
    ASSERT_EQ(static_cast<std::size_t>(size), doc.size() + 1);
    saveAndCheck(doc);

    std::smatch m;
    // The match results hold iterators into doc, so doc has to stay alive and unchanged while m is
    // used.
    ASSERT_TRUE(std::regex_search(doc, m, std::regex("startxref\r\n(\\d+)\r\n%%EOF\r\n$")));
    const std::size_t xref = std::stoul(m[1]);
    ASSERT_EQ(doc.compare(xref, 6, "xref\r\n"), 0);
    const int objects = w.objectCount();
    // Entry 0 is the head of the free list, with generation 65535. The table therefore has one
    // entry more than there are objects.
    const std::string firstLines = "xref\r\n0 " + std::to_string(objects + 1) + "\r\n0000000000 65535 f\r\n";
    ASSERT_EQ(doc.compare(xref, firstLines.size(), firstLines), 0);
    std::size_t entry = xref + firstLines.size();
    // Each entry is exactly 20 bytes: 10 offset digits, a space, 5 generation digits, a space, the
    // letter n and CR LF. Readers rely on that width to jump straight to entry n.
    for (int n = 1; n <= objects; ++n, entry += 20) {
        const std::string line = doc.substr(entry, 20);
        // Fatal on purpose: with a malformed entry, the number parsed next would be meaningless.
        ASSERT_EQ(line.substr(10), " 00000 n\r\n") << "entry " << n;
        const std::size_t offset = std::stoul(line.substr(0, 10));
        const std::string head = std::to_string(n) + " 0 obj\r\n";
        // The offset must point at the first digit of the object number, not at the line break
        // before it.
        EXPECT_EQ(doc.compare(offset, head.size(), head), 0) << "object " << n;
    }
    // After the loop, entry stands just past the last table line, so this compares everything to
    // the end of the file. /Size counts entry 0 too, hence objects + 1.
    EXPECT_EQ(doc.substr(entry), "trailer\r\n<<\r\n/Length 0\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n/Size " +
                                     std::to_string(objects + 1) + "\r\n/Type /XRef\r\n>>\r\nstartxref\r\n" +
                                     std::to_string(xref) + "\r\n%%EOF\r\n");
}

TEST_F(DocumentTest, InformationStringsAndTitlesAreUtf16) {
    CTbPdfLib w;
    // Keys 22, 24, 26 and 28 come out as Author, Title, Keywords and Trapped. The dictionary has
    // its own order: Title precedes Author although 22 is set first.
    w.set_Info(22, "ABC");
    w.set_Info(24, "\x93\xfa\x96\x7b");   // Shift-JIS for U+65E5 U+672C
    w.set_Info(26, "x");
    w.set_Info(28, "True");
    test::startOnePage(w, 200, 100);
    std::u16string longTitle(300, u'a');
    w.set_PageTitle(longTitle.c_str());
    w.EndDrawObj();
    ASSERT_EQ(w.EndPage(), 0);
    ASSERT_EQ(w.StartPage(), 0);
    ASSERT_EQ(w.StartDrawObj(), 0);
    w.set_PageTitle(u"ABC");
    test::finish(w);
    const std::string doc = documentBytes(w);
    const std::string path = saveAndCheck(doc);

    const std::string info = objectText(doc, 2);
    EXPECT_NE(info.find("/Title <FEFF65E5672C>\r\n/Author <FEFF004100420043>\r\n/Keywords <FEFF0078>\r\n/Producer <"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("/ModDate (D:20240102030405)\r\n/Trapped <FEFF0054007200750065>\r\n>>"), std::string::npos)
        << info;

    // pdfinfo serves as an independent reader: it must decode the UTF-16 strings back to the same
    // text, printed here as UTF-8.
    std::string pdfinfo;
    test::requireTool("pdfinfo");
    ASSERT_EQ(test::run("pdfinfo '" + path + "'", &pdfinfo), 0) << pdfinfo;
    EXPECT_NE(pdfinfo.find("Title:           \xe6\x97\xa5\xe6\x9c\xac"), std::string::npos) << pdfinfo;
    EXPECT_NE(pdfinfo.find("Author:          ABC"), std::string::npos) << pdfinfo;

    // Outline items: the page titles in lower-case hexadecimal, the long one cut to 257 units.
    std::smatch m;
    // Each 0061 is one UTF-16 unit of the title, and the closing bracket makes the group cover the
    // whole run. The 300 units set are cut to 257, which gives 1028 hexadecimal digits.
    const std::regex title("/Title <feff((?:0061)+)>\r\n/Parent");
    ASSERT_TRUE(std::regex_search(doc, m, title));
    EXPECT_EQ(m[1].length(), 257 * 4);
    EXPECT_NE(doc.find("/Title <feff004100420043>\r\n"), std::string::npos);
    // Two pages: the outline counts them and the root item; StartDoc had no title for the root.
    EXPECT_NE(objectText(doc, 3).find("/Count 3\r\n/First 11 0 R\r\n/Last 11 0 R\r\n"), std::string::npos);
    // /Parent directly after the opening brackets proves that the root item has no /Title. Its
    // number follows from the pages taking 7 and 9 and their contents 8 and 10.
    EXPECT_EQ(objectText(doc, 11).rfind("11 0 obj\r\n<<\r\n/Parent 3 0 R\r\n", 0), 0u) << objectText(doc, 11);
}

TEST_F(DocumentTest, DocumentTitleAndPageLinksOfTheOutline) {
    CTbPdfLib w;
    w.SetFormSize(100, 50, 0, 0, 0, 0);
    // The StartDoc argument becomes the title of the outline's root item, object 13 below.
    ASSERT_EQ(w.StartDoc("AB"), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(w.StartPage(), 0);
        ASSERT_EQ(w.StartDrawObj(), 0);
        if (i == 2) w.set_PageTitle(u"C");
        w.EndDrawObj();
        ASSERT_EQ(w.EndPage(), 0);
        if (i == 0) w.set_PageTitle(u"A");   // given after the page ended: still that page's
    }
    ASSERT_EQ(w.EndDoc(), 0);
    const std::string doc = documentBytes(w);
    saveAndCheck(doc);
    // Pages 7, 9, 11 (each with its content object); the root item is 13, the page items 14-16,
    // the middle one without a title.
    EXPECT_EQ(objectText(doc, 3),
              "3 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 4\r\n/First 13 0 R\r\n/Last 13 0 R\r\n>>\r\nendobj\r\n");
    // Count here covers the three page items under the root, while object 3 reports 4 because it
    // adds the root itself. The root's destination is the first page.
    EXPECT_EQ(objectText(doc, 13),
              "13 0 obj\r\n<<\r\n/Title <feff00410042>\r\n/Parent 3 0 R\r\n/Dest [7 0 R /XYZ null 50 null]\r\n"
              "/First 14 0 R\r\n/Last 16 0 R\r\n/Count 3\r\n>>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 14),
              "14 0 obj\r\n<<\r\n/Title <feff0041>\r\n/Parent 13 0 R\r\n/Dest [7 0 R /XYZ null 50 null]\r\n/Next 15 0 R\r\n>>\r\nendobj\r\n");
    // The middle item carries both links; the first has only /Next and the last only /Prev. An
    // untitled page still gets its item, so the chain has no gap.
    EXPECT_EQ(objectText(doc, 15),
              "15 0 obj\r\n<<\r\n/Parent 13 0 R\r\n/Dest [9 0 R /XYZ null 50 null]\r\n/Next 16 0 R\r\n"
              "/Prev 14 0 R\r\n>>\r\nendobj\r\n");
    EXPECT_EQ(objectText(doc, 16),
              "16 0 obj\r\n<<\r\n/Title <feff0043>\r\n/Parent 13 0 R\r\n/Dest [11 0 R /XYZ null 50 null]\r\n/Prev 15 0 R\r\n>>\r\nendobj\r\n");
}

TEST_F(DocumentTest, FormSizeSetDuringAPageAppliesToThatPage) {
    CTbPdfLib w;
    test::startOnePage(w, 300, 200);
    w.SetFormSize(400, 250, 1, 2, 3, 4);
    test::finish(w);
    const std::string doc = documentBytes(w);
    saveAndCheck(doc);
    // Both boxes show the later size, not the 300 by 200 the page was started with, and the
    // outline destination below follows with 250.
    EXPECT_NE(objectText(doc, 7).find("/MediaBox [ 0 0 400 250 ]\r\n/CropBox [ 0 0 400 250 ]"), std::string::npos);
    EXPECT_NE(objectText(doc, 10).find("/Dest [7 0 R /XYZ null 250 null]"), std::string::npos);
    EXPECT_EQ(w.currentPage()->formValues[3], 4);
}

TEST_F(DocumentTest, IncompleteOrUnsupportedDocumentsAreRefused) {
    {   // No page: the catalog would have nothing to open.
        CTbPdfLib w;
        ASSERT_EQ(w.StartDoc(nullptr), 0);
        EXPECT_EQ(w.EndDoc(), kPdfWriterFailed);
        // A refused EndDoc does not make the document readable.
        EXPECT_EQ(w.GetPdfData(nullptr), kPdfWriterFailed);
    }
    {   // Not ended: reserved objects without their text are never handed out.
        CTbPdfLib w;
        test::startOnePage(w);
        w.EndDrawObj();
        EXPECT_EQ(w.GetPdfData(nullptr), kPdfWriterFailed);
        ASSERT_EQ(w.EndPage(), 0);
        EXPECT_EQ(w.EndPage(), kPdfWriterFailed) << "a page is ended once";
        ASSERT_EQ(w.EndDoc(), 0);
        const int size = w.GetPdfData(nullptr);
        EXPECT_GT(size, 0);
        EXPECT_EQ(w.EndDoc(), kPdfWriterFailed) << "a document ends once";
        // The refused second EndDoc must leave the finished document unchanged, which the equal
        // size checks.
        EXPECT_EQ(w.GetPdfData(nullptr), size) << "and stays as it was";
    }
    {   // A page needs a document.
        CTbPdfLib w;
        EXPECT_EQ(w.StartPage(), kPdfWriterFailed);
        EXPECT_EQ(w.StartDrawObj(), kPdfWriterFailed);
        // Unlike the two calls above, setting a title with no page open reports success.
        EXPECT_EQ(w.set_PageTitle(u"x"), 0);
    }
}

TEST_F(DocumentTest, SettingsAreCappedAndParsed) {
    CTbPdfLib w;
    const std::string longText(300, 'a');
    w.set_Info(20, longText.c_str());
    w.set_Info(22, longText.c_str());
    w.set_Info(30, longText.c_str());
    w.set_Info(41, "2");
    w.set_Info(43, "0");
    w.set_Info(70, "3");
    w.set_Info(23, nullptr);
    // The cap depends on the key: the same 300 characters are cut to 32 for key 20 and to 256 for
    // keys 22 and 30, the latter read back through trueTypeFolder.
    EXPECT_EQ(w.info(20).size(), 32u);
    EXPECT_EQ(w.info(22).size(), 256u);
    EXPECT_EQ(w.trueTypeFolder().size(), 256u);
    EXPECT_EQ(w.encryptionLevel(), 2);
    // Key 42 was never set, so this reads its default of 1, whereas 43 was turned off by the
    // string "0".
    EXPECT_EQ(w.permission(42), 1);
    EXPECT_EQ(w.permission(43), 0);
    EXPECT_EQ(w.outlineWidthMode(), 3);
    // A null value is stored as an empty string.
    EXPECT_EQ(w.info(23), "");
    EXPECT_EQ(w.info(27), "TAMBER REPORT PDF LIBRARY 10.0");
}

}  // namespace
}  // namespace rpt::pdf
