/*
 * Checks the platform layer through its public calls: piece and row-band jobs on the shared thread
 * pool, Shift-JIS conversion, clipboard, fonts, screen, messages and files. The clipboard checks
 * go through services() and also look at Qt's own clipboard, so a QGuiApplication must exist
 * before they run. The private clipboard and the message recorder act as scoped overrides, and
 * their tests compare behaviour inside and after the scope. The file tests work on real paths in
 * one directory per process and read results back independently with fileBytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>
#include <filesystem>
#include <fstream>

#include "platform/bands.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/sjis.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>

using namespace rpt::platform;

namespace {

// The directory is created on the first call and its path reused afterwards. The process id in the
// name keeps test programs running at the same time out of each other's files.
std::string tempDir() {
    static const std::string dir = [] {
        std::string d = "/tmp/rpt_platform_" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// A file that cannot be opened gives an empty vector, not an error, so compare the result with
// contents that are not empty.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Bands, EveryPieceRunsOnceWhetherThePoolIsFreeOrBusy) {
    // Many short jobs one after another (threads from one job may wake during the next), then a
    // job while every pool thread is held: each piece runs exactly once and the job returns only
    // after all have run.
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Exactly 1 in each counter rules out both a skipped and a repeated piece. The counters die
    // when the lambda returns, so a piece still running after runPieces came back would write to
    // freed memory.
    const auto runJob = [](int count, int helpers) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        rpt::platform::runPieces(count, helpers, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
        return std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& r) { return r.load() == 1; });
    };
    // Sizes cycle through 1 to 37 pieces and 1 to 9 helpers, so some jobs have more helpers than
    // pieces: job 40 gets 4 pieces (40 % 37 = 3) and 5 helpers (40 % 9 = 4).
    for (int job = 0; job < 300; ++job) ASSERT_TRUE(runJob(1 + job % 37, 1 + job % 9)) << job;
    // With no pieces there is nothing to count; this shows that an empty job returns at all.
    EXPECT_TRUE(runJob(0, 4));
    std::atomic<bool> release{false};
    std::atomic<int> held{0};
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&] {
            // Counting in before spinning lets the test wait until the whole pool is really
            // occupied, not merely queued.
            held.fetch_add(1);
            while (!release.load()) QThread::msleep(1);
        });
    while (held.load() < pool.maxThreadCount()) QThread::msleep(1);
    // The pool threads are released only after this line, so a job that waited for one of them
    // would hang here.
    EXPECT_TRUE(runJob(64, 8));
    release = true;
    // The held tasks refer to release and held on this stack frame, so they must end before the
    // test does.
    pool.waitForDone();
    // Rows split into bands cover every row once, in pieces that never overlap.
    for (const auto& [rows, bands] : {std::pair{1123, 8}, std::pair{31, 4}, std::pair{3507, 16}, std::pair{5, 1}}) {
        // Uneven splits matter here: 31 rows in 4 bands is 7 each with 3 left over, and those 3
        // must be covered too.
        std::vector<std::atomic<int>> covered(static_cast<std::size_t>(rows));
        rpt::platform::runRowBands(rows, bands, [&](int first, int count) {
            for (int y = first; y < first + count; ++y) covered[static_cast<std::size_t>(y)].fetch_add(1);
        });
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](const std::atomic<int>& c) { return c.load() == 1; }))
            << rows << " rows";
    }
}

TEST(Sjis, ConvertsBothWaysAndKeepsAscii) {
    struct Case {
        std::string sjis;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x82\xa0\x82\xa2", "\xe3\x81\x82\xe3\x81\x84"},    // あい
        {"C:\\forms\\~a.tfm", "C:\\forms\\~a.tfm"},            // backslash and tilde unchanged
        {"\x82\x6c\x82\x72 \x96\xbe\x92\xa9", "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d"},  // ＭＳ 明朝
        {"", ""},
    };
    for (const auto& c : cases) {
        // A failed conversion holds no value and never equals a string, so the empty case passes
        // only when an empty string really comes back.
        EXPECT_EQ(sjisToUtf8(c.sjis), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToSjis(c.utf8), c.sjis) << c.utf8;
    }
    EXPECT_FALSE(sjisToUtf8("\x82").has_value());  // a lead byte without its trail byte
}

TEST(Clipboard, RoundTripsEngineBytesAndReadsForeignText) {
    const std::string clip = "23015,1,1,0,0,100,100\r\n\x82\xa0";
    ASSERT_TRUE(services().setClipboardText(clip));
    EXPECT_EQ(services().clipboardText(), clip);

    // Text placed by another program arrives as Unicode and is handed to the engine in Shift-JIS.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xe3\x81\x82x"));
    EXPECT_EQ(services().clipboardText(), std::string("\x82\xa0x"));
}

TEST(Fonts, ListsInstalledFamiliesWithJapaneseCharset) {
    const auto families = services().fontFamilies();
    auto find = [&](const std::string& face) {
        return std::find_if(families.begin(), families.end(), [&](const FontFamily& f) { return f.face == face; });
    };
    const auto liberation = find("Liberation Sans");
    // Stops the test here if the font is not installed, because the lines below dereference the
    // iterator.
    ASSERT_NE(liberation, families.end());
    EXPECT_TRUE(liberation->trueType);
    EXPECT_EQ(liberation->charSet, 0);
    const auto ipa = std::find_if(families.begin(), families.end(),
                                  [](const FontFamily& f) { return f.face.rfind("IPA", 0) == 0; });
    ASSERT_NE(ipa, families.end());
    EXPECT_EQ(ipa->charSet, 128);
    for (const auto& f : families) EXPECT_LE(f.face.size(), 31u) << f.face;
}

TEST(Clipboard, APrivateSlotLeavesTheSystemClipboardAlone) {
    ASSERT_TRUE(services().setClipboardText("user's own"));
    {
        PrivateClipboard slot("part");
        EXPECT_EQ(services().clipboardText(), std::string("part"));
        ASSERT_TRUE(services().setClipboardText("copied"));
        EXPECT_EQ(slot.text(), "copied");
        {
            // A slot made without text starts empty and hides the outer one; when it ends, the
            // outer slot shows its latest text, "copied", not its initial "part".
            PrivateClipboard inner;
            EXPECT_EQ(services().clipboardText(), std::string());
        }
        EXPECT_EQ(services().clipboardText(), std::string("copied"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("user's own"));
    }
    EXPECT_EQ(services().clipboardText(), std::string("user's own"));
}

TEST(Screen, ReportsAPositiveResolution) {
    const Resolution r = services().screenResolution();
    EXPECT_GT(r.x, 0);
    EXPECT_GT(r.y, 0);
}

TEST(Messages, RecorderCapturesAndRestores) {
    {
        MessageRecorder rec(kAnswerYes);
        EXPECT_EQ(showMessage("Array Error", "", kMsgYesNo), kAnswerYes);
        ASSERT_EQ(rec.messages().size(), 1u);
        EXPECT_EQ(rec.messages()[0].text, "Array Error");
        EXPECT_EQ(rec.messages()[0].style, kMsgYesNo);
    }
    // Without a recorder no one can answer: the default takes the answer that changes nothing.
    EXPECT_EQ(showMessage("quit?", "t", kMsgYesNo), kAnswerNo);
    EXPECT_EQ(showMessage("note", "t", kMsgOk), kAnswerOk);
}

TEST(Files, WriteAtOffsetsReadAtAndFailures) {
    const std::string path = tempDir() + "/work.bin";
    // Clears any leftover file, whose old bytes would otherwise show up in the gaps checked below.
    removeFile(path);
    const std::uint8_t a[] = {1, 2, 3};
    const std::uint8_t b[] = {9, 9};
    ASSERT_TRUE(writeAt(path, 4, a));  // created; the gap before is zero
    // Bytes 4 to 6 are already there; writing bytes 1 and 2 must neither truncate them nor touch
    // bytes 0 and 3.
    ASSERT_TRUE(writeAt(path, 1, b));
    EXPECT_EQ(fileBytes(path), (std::vector<std::uint8_t>{0, 9, 9, 0, 1, 2, 3}));
    EXPECT_EQ(fileSize(path), 7u);
    EXPECT_EQ(readAt(path, 4, 3), (std::vector<std::uint8_t>{1, 2, 3}));
    // Offset 5 plus 3 bytes needs 8 and the file has 7: the read is refused whole, not shortened
    // to 2 bytes.
    EXPECT_FALSE(readAt(path, 5, 3).has_value());  // runs past the end
    EXPECT_FALSE(readAt(tempDir() + "/missing", 0, 1).has_value());

    EXPECT_FALSE(writeAt("/dev/full", 0, a));                      // disk full
    EXPECT_FALSE(writeAt(tempDir() + "/no/such/dir/file", 0, a));  // cannot create
    EXPECT_FALSE(fileSize("/dev/full").has_value());
}

TEST(Files, ReadOnlyAttributeAndCopy) {
    const std::string src = tempDir() + "/ro.bin";
    const std::string dst = tempDir() + "/copy.bin";
    const std::uint8_t a[] = {7, 8};
    removeFile(src);
    ASSERT_TRUE(writeAt(src, 0, a));
    ASSERT_EQ(::chmod(src.c_str(), 0444), 0);
    EXPECT_TRUE(isReadOnly(src));
    // With the old copy gone, the bytes compared below can only come from this copyFile call.
    removeFile(dst);
    ASSERT_TRUE(copyFile(src, dst));
    EXPECT_EQ(fileBytes(dst), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_TRUE(setNormalAttributes(src));
    EXPECT_FALSE(isReadOnly(src));
    EXPECT_FALSE(copyFile(tempDir() + "/missing", dst));
    EXPECT_TRUE(removeFile(src));
    EXPECT_FALSE(fileSize(src).has_value());
}
