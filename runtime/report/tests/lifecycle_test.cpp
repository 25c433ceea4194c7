// The job's life through the C interface: creation, the call-order table, documents to a file,
// to standard output and to a buffer, and form loading.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "form_builder.h"
#include "rptc.h"
#include "tool_check.h"

using namespace rpt::model;
namespace fs = std::filesystem;

namespace {

// Drives jobs through the C interface and checks return codes, written files and, for finished
// PDFs, what outside tools say of them. The fixture gives a test its own temporary folder, and its
// helper writes a two-page form there for the tests that load one. A document runs from tbCreate
// through optional settings and a form to tbStartDoc, tbEndPage, tbEndDoc and tbClose. The order
// matters: calls out of turn are refused with their own codes, and the output file gets its
// contents only at tbClose, so tests read it after that.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        // Two tests count the entries of this folder, so nothing else may write into it.
        dir_ = fs::temp_directory_path() / ("rptc_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A two-page A4 form with a label page.
    std::string writeForm(const std::string& name) {
        // Tests depend on these contents: the name "Invoice" is read back as 7 characters, page 1
        // is asked for by number and the label page by its key "labels".
        FormBuilder b;
        setFixedText(b.header().formName, "Invoice");
        setFixedText(b.header().creator, "Tests");
        b.addFont("Arial");
        b.addPage("first");
        b.text(1000, 1000, 3000, 400, "Hello", 0);
        PageData& labels = b.addPage("labels");
        labels.block.info.labelLayout = 1;
        // 3 columns by 2 rows give 6 labels. The label test sets item 13 to 5, which is taken, and
        // to 7, which is refused.
        labels.block.info.labelColumns = 3;
        labels.block.info.labelRows = 2;
        labels.block.info.labelWidth = 1000;
        labels.block.info.labelHeight = 500;
        labels.block.info.labelColumnGap = 100;
        labels.block.info.labelRowGap = 100;
        labels.block.info.settings[kSetDrawMarginX] = 50;
        labels.block.info.settings[kSetDrawMarginY] = 40;
        const std::string p = path(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // helper returns a string.
        EXPECT_TRUE(rpt::writeFileAtomically(p, b.bytes()));
        return p;
    }

    fs::path dir_;
};

std::string readAll(const std::string& p) {
    // Binary mode keeps CR LF pairs and zero bytes as they are on disk. A file that cannot be
    // opened reads as an empty string, so a comparison with expected text fails.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A refused creation returns a negative code and leaves -100 for tbGetOpenError. The successful
// creation at the end brings that back to 0.
TEST_F(Lifecycle, CreationRefusals) {
    EXPECT_EQ(tbCreate(9, 3, nullptr, nullptr), -2);
    EXPECT_EQ(tbGetOpenError(), -100);
    const std::string longName(257, 'a');
    EXPECT_EQ(tbCreate(9, 0, longName.c_str(), nullptr), -1);
    EXPECT_EQ(tbGetOpenError(), -100);
    const std::string err = path("err.txt");
    EXPECT_EQ(tbCreate(1, 0, nullptr, err.c_str()), -1);
    EXPECT_EQ(tbGetOpenError(), -100);
    EXPECT_TRUE(fs::exists(err));  // opened before the device was refused
    EXPECT_EQ(fs::file_size(err), 0u);
    const int job = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_GT(job, 0);
    EXPECT_EQ(tbGetOpenError(), 0);
    EXPECT_EQ(tbClose(job), 0);
}

TEST_F(Lifecycle, UnknownAndClosedHandlesAreRefused) {
    for (int h : {0, -5, 123456}) EXPECT_EQ(tbStartDoc(h, "x"), -2) << h;
    const int job = tbCreate(9, 0, nullptr, nullptr);
    ASSERT_GT(job, 0);
    // No document was started, so this abort has nothing to end and its result is not checked.
    // What counts is that the job can still be closed normally afterwards.
    tbAbortDoc(job);
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_EQ(tbStartDoc(job, "x"), -2);
    EXPECT_EQ(tbClose(job), -2);
}

TEST_F(Lifecycle, CallOrderTable) {
    const int job = tbCreate(9, 0, path("out.pdf").c_str(), nullptr);
    ASSERT_GT(job, 0);
    // created
    EXPECT_EQ(tbEndPage(job), -32);
    EXPECT_EQ(tbEndDoc(job), -32);
    EXPECT_EQ(tbAbortDoc(job), -32);
    EXPECT_EQ(tbSetFont(job, "Arial", 100, 0, 0, 100, 0), -32);
    // On success tbSetLong returns the item number, here 7, while tbSetString returns 0. A caller
    // that tests both for 0 would take a good tbSetLong for a failure.
    EXPECT_EQ(tbSetLong(job, 7, 0x0000FF), 7);
    EXPECT_EQ(tbSetString(job, 22, "Author"), 0);
    // document open, page open
    EXPECT_EQ(tbStartDoc(job, "doc"), 0);
    EXPECT_EQ(tbStartDoc(job, "doc"), -31);
    // tbStartDoc has already opened the first page, so the document cannot end before a tbEndPage.
    EXPECT_EQ(tbEndDoc(job), -34);
    EXPECT_EQ(tbSetString(job, 22, "Author"), -31);
    EXPECT_EQ(tbSetString(job, 20, "pw"), -31);
    EXPECT_EQ(tbSetLong(job, 41, 2), -31);
    // With a page open the call gets as far as its values: 2001 and 360 are refused with -2, where
    // the same function gave -32 before the document started.
    EXPECT_EQ(tbSetFont(job, "Arial", 2001, 0, 0, 100, 0), -2);
    EXPECT_EQ(tbSetFont(job, "Arial", 100, 0, 0, 100, 360), -2);
    // document open, no page
    EXPECT_EQ(tbEndPage(job), 0);
    // The codes tell two states apart: -33 means a document is open but no page is, -32 that no
    // document is open.
    EXPECT_EQ(tbEndPage(job), -33);
    EXPECT_EQ(tbStartDoc(job, "doc"), -31);
    // ended
    EXPECT_EQ(tbEndDoc(job), 0);
    EXPECT_EQ(tbEndDoc(job), -32);
    EXPECT_EQ(tbEndPage(job), -32);
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_EQ(readAll(path("out.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(Lifecycle, FailedWriteIsReported) {
    // A full device takes the file but not its bytes.
    const int job = tbCreate(9, 0, "/dev/full", nullptr);
    ASSERT_EQ(tbStartDoc(job, "doc"), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    // The earlier calls all return 0 although the device can store nothing. The failure shows only
    // here, so a caller has to check the result of tbClose to know that the document was written.
    EXPECT_EQ(tbClose(job), -44);
}

TEST_F(Lifecycle, AbortedDocumentIsNotWritten) {
    const std::string out = path("aborted.pdf");
    const int job = tbCreate(9, 0, out.c_str(), nullptr);
    ASSERT_EQ(tbStartDoc(job, "doc"), 0);
    // A finished page comes before the abort, so the empty folder below is checked for a job that
    // had page content, not for one that never produced any.
    ASSERT_EQ(tbEndPage(job), 0);
    EXPECT_EQ(tbAbortDoc(job), 0);
    EXPECT_TRUE(fs::is_empty(dir_)) << "the pages spooled beside the file are gone at the abort";
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Lifecycle, AnOutputFileIsReplacedOnlyByAWholeDocument) {
    const std::string out = path("out.pdf");
    {
        std::ofstream old(out, std::ios::binary);
        // The enclosing block closes the stream, so "old" is on disk before the job is created.
        old << "old";
    }
    // Closed before the document ends: nothing is written and the old file stays.
    int job = tbCreate(9, 0, out.c_str(), nullptr);
    ASSERT_EQ(tbStartDoc(job, "doc"), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    EXPECT_EQ(readAll(out), "old");
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_EQ(readAll(out), "old");
    // One entry means out.pdf alone: closing an unfinished document also removes whatever the job
    // had put beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    job = tbCreate(9, 0, out.c_str(), nullptr);
    ASSERT_EQ(tbStartDoc(job, "doc"), 0);
    ASSERT_EQ(tbEndPage(job), 0);
    ASSERT_EQ(tbEndDoc(job), 0);
    // Even a completed document leaves the old file untouched until tbClose, which is where the
    // replacement happens.
    EXPECT_EQ(readAll(out), "old");
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_EQ(readAll(out).substr(0, 5), "%PDF-");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_TOOL_OK("qpdf --check " + out);
}

TEST_F(Lifecycle, FileStdoutAndBufferCarryTheSameDocument) {
    const std::string form = writeForm("form.tfm");
    // The document gets its two pages in two ways: tbStartDoc opens the first and tbSetFont,
    // called with no page open, the second. The job is left open with its document ended, so the
    // caller can still fetch the bytes before closing.
    auto makeDocument = [&](int job) {
        EXPECT_EQ(tbSetForm(job, form.c_str(), 1, nullptr, 100, 0, 0), 0);
        EXPECT_EQ(tbSetString(job, 24, "Title of the report"), 0);
        EXPECT_EQ(tbStartDoc(job, "doc"), 0);
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbSetFont(job, "Arial", 100, 0, 0, 100, 0), 0);  // opens the second page
        EXPECT_EQ(tbEndPage(job), 0);
        EXPECT_EQ(tbEndDoc(job), 0);
    };
    // Fixes the time that goes into the documents. The outputs are compared byte for byte, and
    // runs a second apart could otherwise differ.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);

    // to a file, also taken into a buffer
    const std::string file = path("file.pdf");
    int job = tbCreate(9, 0, file.c_str(), nullptr);
    makeDocument(job);
    // Item 22 is the size the buffer must have. It is asked for after tbEndDoc and counts the
    // closing zero byte checked below.
    const int size = tbGetLong(job, 22);
    ASSERT_GT(size, 0);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    EXPECT_EQ(tbGetDocument(job, buffer.data()), 0);
    EXPECT_EQ(buffer.back(), '\0');
    EXPECT_EQ(tbClose(job), 0);
    const std::string fromFile = readAll(file);
    const std::string fromBuffer(buffer.data(), buffer.size());
    EXPECT_EQ(fromFile, fromBuffer);
    // The last 8 bytes are the 7 characters of the end marker with its CR LF, then one zero byte.
    // The zero is in the file as well as in the buffer.
    EXPECT_EQ(fromFile.substr(fromFile.size() - 8), std::string("%%EOF\r\n", 7) + '\0');

    // to standard output
    const std::string captured = path("stdout.pdf");
    // Text still waiting in stdio's buffer would otherwise be flushed into the captured PDF once
    // descriptor 1 points there.
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    job = tbCreate(9, 0, nullptr, nullptr);
    makeDocument(job);
    // The result is kept and checked only after descriptor 1 is restored, because a failure
    // message printed now would land in the captured PDF.
    const int closed = tbClose(job);
    std::fflush(stdout);
    dup2(saved, 1);
    close(fd);
    close(saved);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(readAll(captured), fromFile);

    // taken without a file name: nothing goes to standard output
    const std::string none = path("none.pdf");
    std::fflush(stdout);
    const int saved2 = dup(1);
    const int fd2 = open(none.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd2, 1);
    job = tbCreate(9, 0, nullptr, nullptr);
    makeDocument(job);
    std::vector<char> taken(static_cast<std::size_t>(tbGetLong(job, 22)));
    tbGetDocument(job, taken.data());
    // Having handed the document over through tbGetDocument, the job writes nothing at close, so
    // the capture file stays at 0 bytes. In the first run, which had a file name, the file was
    // written all the same.
    tbClose(job);
    std::fflush(stdout);
    dup2(saved2, 1);
    close(fd2);
    close(saved2);
    EXPECT_EQ(fs::file_size(none), 0u);
    // The environment belongs to the whole process, so a leftover value would fix the time for
    // later tests too.
    unsetenv("SOURCE_DATE_EPOCH");

    EXPECT_PDF_VALID(file);
    const std::string info = toolOutput("pdfinfo " + file);
    EXPECT_NE(info.find("Title:           Title of the report"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // A4 in twips: 11906 / 20 = 595 points wide, 16838 / 20 = 841 high
    EXPECT_NE(info.find("Page size:       595 x 841 pts"), std::string::npos) << info;
}

TEST_F(Lifecycle, LabelSheetSetsThePageSize) {
    const std::string form = writeForm("labels.tfm");
    const std::string out = path("labels.pdf");
    const int job = tbCreate(9, 0, out.c_str(), nullptr);
    // Page number 0 selects the page by its key; a number above 0 selects by position and needs no
    // key.
    ASSERT_EQ(tbSetForm(job, form.c_str(), 0, "labels", 100, 0, 0), 0);
    // 3 × 1000 + 2 × 50 + 2 × 100 = 3300 twips = 165 points; 2 × 500 + 2 × 40 + 100 = 1180 twips = 59 points
    EXPECT_EQ(tbGetLong(job, 12), 1);
    EXPECT_EQ(tbSetLong(job, 13, 5), 13);
    EXPECT_EQ(tbSetLong(job, 13, 7), -2);
    ASSERT_EQ(tbStartDoc(job, "labels"), 0);
    tbEndPage(job);
    tbEndDoc(job);
    ASSERT_EQ(tbClose(job), 0);
    const std::string info = toolOutput("pdfinfo " + out);
    EXPECT_NE(info.find("Page size:       165 x 59 pts"), std::string::npos) << info;
}

TEST_F(Lifecycle, FormLoadingRefusals) {
    const std::string form = writeForm("form.tfm");
    const auto good = *rpt::readWholeFile(form, 1 << 20);
    // Each variant starts from a fresh copy of the good bytes, so a file carries one kind of
    // damage and the expected code can be traced to it.
    auto variant = [&](const std::string& name, auto&& change) {
        auto bytes = good;
        change(bytes);
        const std::string p = path(name);
        rpt::writeFileAtomically(p, bytes);
        return p;
    };
    const std::string badMagic = variant("magic.tfm", [](auto& b) { b[0] = 0; });
    // The check word is computed again for version 300. With the old one left in place, the
    // refusal could come from the check word (-4) instead of the version (-41).
    const std::string version300 = variant("v300.tfm", [](auto& b) {
        rpt::storeLE<rpt::i16>(b.data() + 2, 300);
        rpt::storeLE<rpt::i32>(b.data() + 4, computeCheckWord(kFormMagic, 300, 2, 1));
    });
    const std::string badCheck = variant("check.tfm", [](auto& b) { b[4] ^= 1; });
    const std::string cut = variant("cut.tfm", [](auto& b) { b.resize(b.size() - 10); });
    const std::string badChain = variant("chain.tfm", [&](auto& b) {
        // The first page's text claims more records than its table holds.
        const std::size_t page = 636 + 2 * 44 + 42;
        // page is 636 + 88 + 42 = 766 and text is 766 + 1224 + 12 = 2002, so the false count goes
        // to byte 2028. These offsets hold only for the form writeForm builds; another font, page
        // or text there can shift them.
        const std::size_t text = page + 1224 + 12;  // after the block and the one sequence entry
        rpt::storeLE<rpt::i16>(b.data() + text + 26, 200);
    });

    const int job = tbCreate(9, 0, nullptr, nullptr);
    // All rows run on one job, so a refused form must leave it able to load another. The two good
    // rows come last because the queries after the loop read the form loaded by the final one. The
    // long key has 33 characters and is refused like an unknown one.
    const struct { std::string file; int page; const char* key; int expected; } table[] = {
        {path("missing.tfm"), 1, nullptr, -42},
        {"", 1, nullptr, -2},
        {badMagic, 1, nullptr, -40},
        {version300, 1, nullptr, -41},
        {badCheck, 1, nullptr, -4},
        {form, 3, nullptr, -21},
        {form, 0, "nope", -22},
        {form, 0, nullptr, -22},
        {form, 0, "123456789012345678901234567890123", -22},
        {cut, 2, nullptr, -43},
        {badChain, 1, nullptr, -40},
        {form, 0, "labels", 0},
        {form, 1, nullptr, 0},
    };
    for (const auto& c : table)
        EXPECT_EQ(tbSetForm(job, c.file.c_str(), c.page, c.key, 100, 0, 0), c.expected) << c.file << " " << c.page;
    EXPECT_EQ(tbGetLong(job, 6), 2);
    char text[300];
    // The returned length leaves out the terminating zero: 7 for "Invoice".
    EXPECT_EQ(tbGetString(job, 1, text), 7);
    EXPECT_STREQ(text, "Invoice");
    EXPECT_EQ(tbGetString(job, 1, nullptr), -4);
    EXPECT_EQ(tbGetString(job, 5, text), -2);
    tbClose(job);
}

TEST_F(Lifecycle, SettingItems) {
    const int job = tbCreate(9, 0, nullptr, nullptr);
    // An accepted row expects its own item number back, a refused one -2, whether the value is out
    // of range or the item unknown, as with 99.
    const struct { int item, value, expected; } longs[] = {
        {3, 1000, 3}, {2, 5, -2}, {3, 40, -2}, {7, 0x0000FF, 7}, {5, 3, -2}, {15, 2, 15}, {16, 3, -2},
        {41, 4, -2}, {41, 3, 41}, {42, 2, -2}, {801, 5, 801}, {99, 0, -2},
    };
    for (const auto& c : longs) EXPECT_EQ(tbSetLong(job, c.item, c.value), c.expected) << c.item;
    // Unknown items, null pointers and unacceptable values all give -777, such as 21 characters
    // for item 20. An empty configuration file name has its own code, -881.
    const struct { int item; const char* value; int expected; } strings[] = {
        {4, ";", 0}, {4, "|", -777}, {1, "", -777}, {20, "123456789012345678901", -777}, {20, "secret", 0},
        {16, "", -881}, {99, "x", -777}, {22, nullptr, -777},
    };
    for (const auto& c : strings) EXPECT_EQ(tbSetString(job, c.item, c.value), c.expected) << c.item;
    EXPECT_EQ(tbGetLong(job, 800), 0);
    EXPECT_EQ(tbGetLong(job, 99), -2);
    tbClose(job);
}

TEST_F(Lifecycle, ConfigurationFolderLinesBecomeSettings) {
    const std::string form = writeForm("form.tfm");
    const std::string config = path("rpt.conf");
    // The form is found through the configuration's form folder, by its name alone.
    std::ofstream(config) << "FormPath," << dir_.string() << "\n";
    const int job = tbCreate(9, 0, nullptr, nullptr);
    EXPECT_EQ(tbSetString(job, 16, config.c_str()), 0);
    EXPECT_EQ(tbSetForm(job, "form.tfm", 1, nullptr, 100, 0, 0), 0);
    // Opening the file again empties it, so the second load sees only this line. The temporary
    // stream closes at the end of the statement, before the job reads the file. The 300-character
    // folder is refused with -777, which comes back as -777 - 1000 = -1777.
    std::ofstream(config) << "imagepath," << std::string(300, 'x') << "\n";
    EXPECT_EQ(tbSetString(job, 16, config.c_str()), -1777);  // the refused line's code, less 1000
    tbClose(job);
}

TEST_F(Lifecycle, MissingConfigurationFileIsReported) {
    const std::string err = path("errors.txt");
    const int job = tbCreate(9, 0, nullptr, err.c_str());
    const std::string config = path("none.conf");
    EXPECT_EQ(tbSetString(job, 16, config.c_str()), -2002);
    tbClose(job);
    // The comparison is exact, so the message must be the only thing in the error file. It is read
    // after tbClose, once the job has finished with it.
    EXPECT_EQ(readAll(err), "Error : config file is not found. " + config + "\r\n");
}

// A document started without any form wrote its pages with a MediaBox of [0 0 0 0].
TEST_F(Lifecycle, PagesWithoutAFormHaveTheJobsPaperSize) {
    const std::string file = path("noform.pdf");
    const int job = tbCreate(9, 0, file.c_str(), nullptr);
    ASSERT_GT(job, 0);
    EXPECT_EQ(tbStartDoc(job, "doc"), 0);
    EXPECT_EQ(tbEndPage(job), 0);
    EXPECT_EQ(tbEndDoc(job), 0);
    EXPECT_EQ(tbClose(job), 0);
    EXPECT_PDF_VALID(file);
    const std::string info = toolOutput("pdfinfo " + file);
    // A4 is about 841.9 points high. It comes out as 842 here but as 841 for the page taken from a
    // form, so the two expected texts are not interchangeable.
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
}
