// Protected documents as qpdf, poppler and mupdf read them: passwords, revisions, permissions,
// and every string and stream decrypting to what an unprotected document holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "pdf/tbpdflib.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// The tests fill this by position, as in {"owner", "user", 2}, so the order of the members
// matters. An empty password means that none is set, and the defaults are level 3 with every
// permission granted.
struct Protection {
    std::string owner;
    std::string user;
    int level = 3;
    int print = 1, modify = 1, copy = 1, annotate = 1;
};

// A 4 × 2 picture, bottom row blue and green, top row red and white, 24 bits per pixel.
void drawPicture(CTbPdfLib& w) {
    // The header describes two pixels by two rows. A row of 24-bit pixels takes 6 bytes and is
    // padded to a multiple of four, so 8 bytes per row and 16 in total.
    BitmapInfoHeader h{40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0};
    // Each pixel is stored as blue, green, red, so FF 00 00 is blue. With a positive height the
    // bottom row comes first, and the two zeros that end each row are padding.
    const std::vector<unsigned char> bits = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0,          // blue, green
                                             0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};   // red, white
    // A failed ASSERT leaves this helper alone; makeDocument goes on and finishes the document,
    // with the failure recorded.
    ASSERT_EQ(w.g_intfunDibToPdf("picture", 300, 40, 80, 80, &h, nullptr, static_cast<int>(bits.size()),
                                 bits.data(), 0xCC0020),
              1);
}

// One page with an information dictionary, a title, a filled box, a hatch, a picture and a page
// outline title; protected when a password is given.
std::string makeDocument(const Protection& p, const std::string& path) {
    CTbPdfLib w;
    // A password is handed over only when it is not empty, so a default Protection takes the path
    // of a document without encryption.
    if (!p.owner.empty()) w.set_Info(20, p.owner.c_str());
    if (!p.user.empty()) w.set_Info(21, p.user.c_str());
    w.set_Info(41, std::to_string(p.level).c_str());
    const int perms[] = {p.print, p.modify, p.copy, p.annotate};
    // The array order matches the numbers: 42 print, 43 modify, 44 copy and 45 annotate, each
    // passed as the text 0 or 1.
    for (int i = 0; i < 4; ++i) w.set_Info(42 + i, std::to_string(perms[i]).c_str());
    w.set_Info(22, "Author A");
    w.set_Info(24, "Report Title");
    w.set_Dpi(144);
    w.SetFormSize(300, 200, 0, 0, 0, 0);
    // These are EXPECT checks because the function returns the bytes, which rules out ASSERT.
    EXPECT_EQ(w.StartDoc("Document outline"), 0);
    EXPECT_EQ(w.StartPage(), 0);
    EXPECT_EQ(w.StartDrawObj(), 0);
    w.set_ForeColor(0x0000FF);
    w.set_FillPattern(1);
    w.DrawBox(20, 20, 200, 120, 0, 0);
    w.set_ForeColor(0);
    w.set_FillPattern(14);   // hatch: a pattern stream of its own
    w.DrawBox(20, 200, 200, 380, 0, 0);
    drawPicture(w);
    w.set_PageTitle(u"Page one");
    test::finish(w);
    // The same bytes are written to disk for the external readers and returned, so that a test can
    // also search the raw file.
    const std::string bytes = test::documentBytes(w);
    test::writeFile(path, bytes);
    return bytes;
}

// The leading space lets the result be pasted straight behind a command, and an empty password
// adds no option at all. The value stands in single quotes, so it must not contain one.
std::string passwordOption(const std::string& password) {
    return password.empty() ? std::string() : " --password='" + password + "'";
}

TEST(EncryptDocumentTest, ReadersOpenWithEitherPasswordAndSeeTheSamePage) {
    test::requireTool("qpdf");
    test::requireTool("pdfinfo");
    test::requireTool("mutool");
    const std::string dir = test::scratchDir();
    makeDocument({}, dir + "/plain.pdf");
    // The unprotected page is rendered once and serves as the expected picture for every case
    // below.
    const test::Raster reference = test::renderPage(dir + "/plain.pdf");

    const Protection cases[] = {
        {"owner", "user", 2}, {"owner", "user", 3}, {"", "user", 2}, {"", "user", 3},
        {"owner", "", 2},     {"owner", "", 3},     {"owner", "user", 7},   // any level but 2 is 128 bits
    };
    int index = 0;
    for (const Protection& p : cases) {
        SCOPED_TRACE("owner '" + p.owner + "' user '" + p.user + "' level " + std::to_string(p.level));
        const std::string path = dir + "/protected" + std::to_string(index++) + ".pdf";
        const std::string bytes = makeDocument(p, path);
        if (p.level == 2) {
            // Level 2 has no /Length entry. The search text spans the line ends, so the entries
            // must also stand next to each other in this order.
            EXPECT_NE(bytes.find("/Filter /Standard\r\n/V 1\r\n/R 2\r\n/P "), std::string::npos);
        } else {
            // Other levels, 7 included, give revision 3 with a 128-bit key. The cases leave the
            // permissions at their defaults, hence the -4.
            EXPECT_NE(bytes.find("/Filter /Standard\r\n/V 2\r\n/R 3\r\n/Length 128\r\n/P -4\n>>"), std::string::npos);
        }
        EXPECT_EQ(bytes.find("Author A"), std::string::npos) << "no information string in clear";

        std::string log;
        // Each password that was set has to open the file by itself, whether it is the owner's or
        // the user's.
        for (const std::string& password : {p.owner, p.user}) {
            if (password.empty()) continue;
            log.clear();
            EXPECT_EQ(test::run("qpdf --check" + passwordOption(password) + " '" + path + "'", &log), 0) << log;
            EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
        }
        log.clear();
        // Readers try the empty password on their own. The file therefore opens without an option
        // exactly when the user password is empty, even if an owner password was set.
        const int noPassword = test::run("qpdf --check '" + path + "'", &log);
        if (p.user.empty()) {
            EXPECT_EQ(noPassword, 0) << "an empty user password opens the document: " << log;
        } else {
            // qpdf reports errors with status 2, so the refusal is checked by its exact status and
            // not just as any nonzero result.
            EXPECT_EQ(noPassword, 2) << log;
            log.clear();
            EXPECT_EQ(test::run("qpdf --check --password=wrong '" + path + "'", &log), 2) << log;
            EXPECT_NE(log.find("invalid password"), std::string::npos) << log;
        }

        // Decrypted, the document holds what the unprotected one does.
        const std::string opener = p.owner.empty() ? p.user : p.owner;
        const std::string clear = path + ".clear.pdf";
        log.clear();
        ASSERT_EQ(test::run("qpdf --decrypt" + passwordOption(opener) + " '" + path + "' '" + clear + "'", &log), 0)
            << log;
        log.clear();
        ASSERT_EQ(test::run("pdfinfo '" + clear + "'", &log), 0) << log;
        EXPECT_TRUE(std::regex_search(log, std::regex("Title: +Report Title\\n"))) << log;
        EXPECT_TRUE(std::regex_search(log, std::regex("Author: +Author A\\n"))) << log;
        EXPECT_TRUE(std::regex_search(log, std::regex("Producer: +TAMBER REPORT PDF LIBRARY 10.0\\n"))) << log;
        // The day may have one or two digits, hence the run of spaces before it. The pattern does
        // not reach to the line end, so a time zone after the year is accepted.
        EXPECT_TRUE(std::regex_search(log, std::regex("CreationDate: +\\w+ \\w+ +\\d+ \\d\\d:\\d\\d:\\d\\d \\d{4}")))
            << log;
        log.clear();
        ASSERT_EQ(test::run("mutool show '" + clear + "' outline", &log), 0) << log;
        EXPECT_NE(log.find("Document outline"), std::string::npos) << log;
        EXPECT_NE(log.find("Page one"), std::string::npos) << log;
        const test::Raster page = test::renderPage(clear);
        // Pixels are compared exactly, so a single wrongly decrypted stream on the page is enough
        // to fail.
        EXPECT_EQ(page.rgb, reference.rgb) << "content, hatch and picture decrypt to the unprotected page";
    }
}

TEST(EncryptDocumentTest, PermissionsReachTheEncryptDictionary) {
    test::requireTool("qpdf");
    const std::string dir = test::scratchDir();
    struct Case {
        int print, modify, copy, annotate;
        int p;
        std::vector<std::string> shown;   // lines of qpdf --show-encryption
    };
    // The lines are chosen to hold at both levels. With printing allowed the high resolution line
    // must say so, since the higher bits of P are set in each of these values; with printing
    // denied even low resolution is refused.
    const Case cases[] = {
        {1, 1, 1, 1, -4,
         {"print high resolution: allowed", "modify other: allowed", "extract for any purpose: allowed",
          "modify annotations: allowed"}},
        {1, 0, 0, 0, -60,
         {"print high resolution: allowed", "modify other: not allowed", "extract for any purpose: not allowed",
          "modify annotations: not allowed"}},
        {0, 0, 0, 0, -64,
         {"print low resolution: not allowed", "modify other: not allowed", "extract for any purpose: not allowed",
          "modify annotations: not allowed"}},
        {0, 1, 0, 1, -24,
         {"print low resolution: not allowed", "modify other: allowed", "extract for any purpose: not allowed",
          "modify annotations: allowed"}},
    };
    for (int level : {2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(level) + " P " + std::to_string(c.p));
            // The same path is overwritten by each case, so the file has to be examined before the
            // next round.
            const std::string path = dir + "/perm.pdf";
            const std::string bytes =
                makeDocument({"owner", "user", level, c.print, c.modify, c.copy, c.annotate}, path);
            // The line end and closing brackets are part of the search, so the number must match
            // as a whole and not merely as the start of a longer one.
            EXPECT_NE(bytes.find("/P " + std::to_string(c.p) + "\n>>\r\n"), std::string::npos);
            std::string log;
            // The user password is enough to read the encryption settings; the owner password is
            // not needed here.
            ASSERT_EQ(test::run("qpdf --show-encryption --password=user '" + path + "'", &log), 0) << log;
            EXPECT_NE(log.find("P = " + std::to_string(c.p)), std::string::npos) << log;
            EXPECT_NE(log.find("R = " + std::to_string(level)), std::string::npos) << log;
            for (const std::string& line : c.shown) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        }
    }
}

TEST(EncryptDocumentTest, TrailerDatesAndIdentifier) {
    const std::string dir = test::scratchDir();
    const std::string bytes = makeDocument({"owner", "user", 3}, dir + "/doc.pdf");
    // The dates of one object encrypt alike, each string starting a fresh key stream.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/CreationDate <([0-9A-F]+)>\r\n/ModDate <([0-9A-F]+)>\r\n")));
    EXPECT_EQ(m[1], m[2]);
    // RC4 keeps the length, so D: and 14 digits remain 16 bytes, written as 32 hexadecimal digits.
    EXPECT_EQ(m[1].length(), 32) << "16 date characters";
    // The Encrypt dictionary is the last object and the trailer names it with the ID twice.
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/Encrypt (\\d+) 0 R\r\n/ID \\[ <([0-9A-F]{32})> <([0-9A-F]{32})> \\]")));
    EXPECT_EQ(m[2], m[3]);
    // The number is copied out because the next search overwrites m.
    const std::string encryptObj = m[1];
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/Size (\\d+)")));
    // /Size is one more than the highest object number: if the Encrypt dictionary is object 20, it
    // must read 21. A further object written behind the dictionary would break this equality.
    EXPECT_EQ(std::stoi(m[1]), std::stoi(encryptObj) + 1);
    EXPECT_NE(bytes.find(encryptObj + " 0 obj\r\n<<\r\n/O <"), std::string::npos);

    // Without passwords none of it is written and the dates are literal strings.
    const std::string plain = makeDocument({}, dir + "/plain.pdf");
    EXPECT_EQ(plain.find("/Encrypt"), std::string::npos);
    EXPECT_EQ(plain.find("/ID"), std::string::npos);
    EXPECT_NE(plain.find("/CreationDate (D:"), std::string::npos);
}

TEST(EncryptDocumentTest, IdentifierComesFromTheClockSourceAndLeavesRandAlone) {
    const std::string dir = test::scratchDir();
    // The time is the same in each call and the seed is the only thing that varies, so a change of
    // the ID can be traced to the random value.
    auto idOf = [&](std::uint32_t seed) {
        fixClock(1700000000, seed);
        const std::string bytes = makeDocument({"", "user", 3}, dir + "/id.pdf");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(bytes, m, std::regex("/ID \\[ <([0-9A-F]{32})>")));
        // A failed EXPECT does not leave the lambda, so the group is read only if the search found
        // one.
        return m.size() > 1 ? std::string(m[1]) : std::string();
    };
    // The first value after seeding is noted, then the generator is seeded alike again. If writing
    // the document drew from or reseeded it, the next std::rand would give another value.
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);
    const std::string first = idOf(1);
    EXPECT_EQ(std::rand(), expected) << "the host generator is neither used nor reseeded";
    EXPECT_EQ(idOf(1), first) << "a fixed clock and seed give one ID";
    EXPECT_NE(idOf(2), first) << "another random value gives another ID";
    // The fixed clock is global state and would otherwise carry over into later tests in the same
    // process. The checks above are non-fatal, so a mismatch does not skip this line.
    resetClock();
}

}  // namespace
}  // namespace rpt::pdf
