// Streaming: finished pages leave memory for the document spool, the bytes are the same whether
// the document is kept in memory, spooled to the temporary folder or beside its file, the file is
// replaced only when the document is whole, and no spool file outlives its document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "base/clock.h"
#include "pdf/tbpdflib.h"
#include "pdf/tbzlibmain.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 3;
constexpr int kSrcCopy = 0xCC0020;   // the raster operation that copies the bitmap

long failingCompressor(std::size_t, const unsigned char*, unsigned char*, std::size_t) { return kFlateDeflateFailed; }

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Draws page `index`: lines, a box and, on the second page, a small image (an object that is
// finished in the middle of a page).
void drawPage(CTbPdfLib& w, int index) {
    ASSERT_EQ(w.StartPage(), 0);
    ASSERT_EQ(w.StartDrawObj(), 0);
    w.DrawLine(10, 10 + index * 20, 400, 300);
    w.DrawBox(50, 50, 200 + index * 10, 150, 0, 0);
    if (index == 1) {
        const BitmapInfoHeader header{40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0};
        const unsigned char bits[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
        ASSERT_EQ(w.g_intfunDibToPdf("img", 300, 100, 40, 40, &header, nullptr, 16, bits, kSrcCopy), 1);
    }
    EXPECT_EQ(w.EndDrawObj(), 0);
    ASSERT_EQ(w.EndPage(), 0);
}

class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rpt::fixClock(1704164645);
        dir_ = test::scratchDir();
        spoolDir_ = test::scratchDir();
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) savedTmp_ = tmp;
        hadTmp_ = tmp != nullptr;
        setenv("TMPDIR", spoolDir_.c_str(), 1);
    }
    void TearDown() override {
        rpt::resetClock();
        if (hadTmp_) setenv("TMPDIR", savedTmp_.c_str(), 1);
        else unsetenv("TMPDIR");
    }

    // Writes the whole test document; `afterPage` runs after each page ends.
    static void writeDocument(CTbPdfLib& w, const std::function<void(int)>& afterPage = {}) {
        w.set_Dpi(144);
        w.SetFormSize(300, 200, 0, 0, 0, 0);
        ASSERT_EQ(w.StartDoc(nullptr), 0);
        for (int i = 0; i < kPages; ++i) {
            drawPage(w, i);
            if (afterPage) afterPage(i);
        }
        ASSERT_EQ(w.EndDoc(), 0);
    }

    std::string dir_, spoolDir_, savedTmp_;
    bool hadTmp_ = false;
};

TEST_F(StreamingTest, MemoryTemporaryFolderAndDestinationCarryTheSameBytes) {
    CTbPdfLib inMemory;
    writeDocument(inMemory, [&](int) {
        for (int n = 5; n <= inMemory.objectCount(); ++n) EXPECT_NE(inMemory.object(n), nullptr) << n;
    });
    const std::string expected = test::documentBytes(inMemory);

    // Spooled to the temporary folder: the spool has no name there, and finished objects leave
    // memory as each page ends (only the four document objects wait for the end).
    CTbPdfLib spooled;
    spooled.streamTo("");
    writeDocument(spooled, [&](int) {
        for (int n = 5; n <= spooled.objectCount(); ++n) EXPECT_EQ(spooled.object(n), nullptr) << n;
        EXPECT_TRUE(namesIn(spoolDir_).empty());
    });
    EXPECT_EQ(test::documentBytes(spooled), expected);
    std::string piecewise;
    EXPECT_EQ(spooled.WritePdfData([&](const void* b, std::size_t n) {
        piecewise.append(static_cast<const char*>(b), n);
        return true;
    }), static_cast<int>(expected.size() + 1));
    EXPECT_EQ(piecewise, expected + '\0');

    // Beside its file: the old file stays as it was until the document is committed.
    const std::string out = dir_ + "/out.pdf";
    test::writeFile(out, "old");
    CTbPdfLib beside;
    beside.streamTo(out);
    writeDocument(beside, [&](int) {
        EXPECT_EQ(test::readFile(out), "old");
        EXPECT_EQ(namesIn(dir_).size(), 2u) << "the file and its spool";
    });
    EXPECT_EQ(test::documentBytes(beside), expected) << "a document committed later can be taken first";
    EXPECT_EQ(beside.CommitTo(out), 0);
    EXPECT_EQ(test::readFile(out), expected + '\0');
    EXPECT_EQ(namesIn(dir_), std::set<std::string>{"out.pdf"});
    EXPECT_EQ(beside.GetPdfData(nullptr), kPdfWriterFailed) << "the committed document left the writer";

    // Committed elsewhere than announced: copied through a file beside that destination.
    CTbPdfLib elsewhere;
    elsewhere.streamTo("");
    writeDocument(elsewhere);
    const std::string other = dir_ + "/other.pdf";
    EXPECT_EQ(elsewhere.CommitTo(other), 0);
    EXPECT_EQ(test::readFile(other), expected + '\0');
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"other.pdf", "out.pdf"}));

    std::string log;
    EXPECT_EQ(test::qpdfCheck(out, &log), 0) << log;
    EXPECT_TRUE(namesIn(spoolDir_).empty());
}

TEST_F(StreamingTest, NoSpoolFileOutlivesItsDocumentAndAFailureLeavesTheFileAsItWas) {
    const std::string out = dir_ + "/out.pdf";
    struct Case {
        const char* what;
        std::function<void(CTbPdfLib&)> run;
    };
    const Case cases[] = {
        {"aborted after a page",
         [](CTbPdfLib& w) {
             ASSERT_EQ(w.StartDoc(nullptr), 0);
             drawPage(w, 0);
             w.AbortDoc();
         }},
        {"writer destroyed in the middle of a page",
         [](CTbPdfLib& w) {
             ASSERT_EQ(w.StartDoc(nullptr), 0);
             drawPage(w, 0);
             ASSERT_EQ(w.StartPage(), 0);
         }},
        {"a new document replaces an unfinished one",
         [](CTbPdfLib& w) {
             ASSERT_EQ(w.StartDoc(nullptr), 0);
             drawPage(w, 0);
             ASSERT_EQ(w.StartDoc(nullptr), 0);
             w.AbortDoc();
         }},
        {"a stream that could not be compressed",
         [&out](CTbPdfLib& w) {
             ASSERT_EQ(w.StartDoc(nullptr), 0);
             w.setCompressor(&failingCompressor);
             ASSERT_EQ(w.StartPage(), 0);
             ASSERT_EQ(w.StartDrawObj(), 0);
             w.DrawLine(0, 0, 10, 10);
             EXPECT_EQ(w.EndDrawObj(), kPdfWriterFailed);
             ASSERT_EQ(w.EndPage(), 0);
             EXPECT_EQ(w.EndDoc(), kPdfWriterFailed);
             EXPECT_EQ(w.CommitTo(out), kPdfWriterFailed);
         }},
        {"committed into a folder that does not exist",
         [this](CTbPdfLib& w) {
             writeDocument(w);
             EXPECT_EQ(w.CommitTo(dir_ + "/missing/out.pdf"), kPdfWriterFailed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(out, "old");
        for (const std::string& destination : {out, std::string()}) {
            {
                CTbPdfLib w;
                w.set_Dpi(144);
                w.SetFormSize(300, 200, 0, 0, 0, 0);
                w.streamTo(destination);
                c.run(w);
            }
            EXPECT_EQ(namesIn(dir_), std::set<std::string>{"out.pdf"});
            EXPECT_EQ(test::readFile(out), "old");
            EXPECT_TRUE(namesIn(spoolDir_).empty());
        }
    }
}

}  // namespace
}  // namespace rpt::pdf
