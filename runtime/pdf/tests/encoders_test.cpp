// Flate, ASCII85 and Base64 against Python's zlib, base64.a85encode and base64.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pdf/ascii85.h"
#include "pdf/base64.h"
#include "pdf/tbpdflib.h"
#include "pdf/tbzlibmain.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// Runs a Python expression over each input (given to it as `data`) in one interpreter and
// returns what the expression gives, as bytes, per input.
std::vector<std::string> python(const std::string& expression, const std::vector<std::string>& inputs) {
    // Each input goes to its own file in<i> and each result comes back from out<i>, so arbitrary
    // bytes, zeros included, pass through without shell quoting or text decoding.
    test::requireTool("python3");
    const std::string dir = test::scratchDir();
    for (std::size_t i = 0; i < inputs.size(); ++i) test::writeFile(dir + "/in" + std::to_string(i), inputs[i]);
    // The expression is pasted unchanged into the loop body, so it must be valid Python that
    // yields bytes: the output file is opened in binary mode and would reject a str.
    const std::string script = "import sys, zlib, base64\n"
                               "for i in range(" + std::to_string(inputs.size()) + "):\n"
                               "    data = open('" + dir + "/in%d' % i, 'rb').read()\n"
                               "    open('" + dir + "/out%d' % i, 'wb').write(" + expression + ")\n";
    test::writeFile(dir + "/run.py", script);
    std::string log;
    // EXPECT and not ASSERT, because the function returns a value and a gtest ASSERT needs a void
    // function. After a failed run the reads below still happen.
    EXPECT_EQ(test::run("python3 '" + dir + "/run.py'", &log), 0) << log;
    std::vector<std::string> outputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) outputs.push_back(test::readFile(dir + "/out" + std::to_string(i)));
    return outputs;
}

// The order is part of the contract: the Flate tests pick the noise by position, as element 9. A
// new sample inserted before it would hand them another input. The fixed seed gives the same noise
// on every call, so separate calls can be compared.
std::vector<std::string> sampleInputs() {
    std::mt19937 random(7);
    std::string noise(1000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string text;
    for (int i = 0; i < 200; ++i) text += "0 0 0 rg 10 190 50 -20 re B\r\n";
    // Samples holding zero bytes give their length explicitly, since building a string from a
    // plain literal stops at the first zero. Lengths 1, 2 and 3 leave each possible remainder for
    // Base64 groups of three, and 5 and 9 leave one byte over for ASCII85 groups of four.
    return {std::string(), std::string(1, '\0'), std::string(4, '\0'), std::string("\xff\xff\xff\xff", 4),
            "Man", "Ma", "M", std::string("\0\0\0\0\0", 5), "pleasure.", noise, text};
}

TEST(FlateTest, PythonZlibReadsTheOutputBackAndItFitsTheCallersBuffer) {
    const std::vector<std::string> inputs = sampleInputs();
    // The length is sent back as decimal text, which std::stoi reads in the loop below.
    const std::vector<std::string> zlibSizes = python("str(len(zlib.compress(data))).encode()", inputs);
    std::vector<std::string> ours;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<unsigned char> out(flateCapacity(inputs[i].size()));
        const int n = m_intfunCompress(static_cast<int>(inputs[i].size()),
                                       reinterpret_cast<const unsigned char*>(inputs[i].data()), out.data());
        // This has to stop the test: a negative code cast to std::size_t on the next line would
        // ask for an enormous string.
        ASSERT_GT(n, 0) << inputs[i].size();
        ours.emplace_back(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
        // Compression at least as good as zlib's default level, within a few bytes of header
        // choices on tiny inputs.
        EXPECT_LE(n, std::stoi(zlibSizes[i]) + 2) << "input of " << inputs[i].size() << " bytes";
    }
    // All streams are decompressed in one Python run and the whole vector is compared, so order,
    // count and content are checked together.
    EXPECT_EQ(python("zlib.decompress(data)", ours), inputs);
    // The edges: an empty input is an 8-byte stream; noise grows a little but fits.
    std::vector<unsigned char> out(flateCapacity(1000));
    // A null pointer is accepted with a length of zero. The 8 bytes are the two-byte zlib header,
    // a two-byte empty final block and the four-byte Adler-32 checksum.
    EXPECT_EQ(m_intfunCompress(0, nullptr, out.data()), 8);
    const std::string noise = sampleInputs()[9];
    const int n = m_intfunCompress(1000, reinterpret_cast<const unsigned char*>(noise.data()), out.data());
    // Random bytes do not shrink, so header, block and checksum overhead push the result above the
    // 1000 bytes given; the next check holds that growth within flateCapacity.
    EXPECT_GT(n, 1000);
    EXPECT_LE(static_cast<std::size_t>(n), flateCapacity(1000));
}

TEST(FlateTest, AReusedStreamGivesTheSameBytesAsAFreshOne) {
    // One stream object serves both rounds. The second round starts after the long text sample, so
    // state left over from a large input would show up as a difference on the small ones.
    FlateStream stream;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& input : sampleInputs()) {
            const auto* in = reinterpret_cast<const unsigned char*>(input.data());
            std::vector<unsigned char> fresh(flateCapacity(input.size())), reused(fresh.size());
            const long a = m_intfunCompress(input.size(), in, fresh.data(), fresh.size());
            const long b = stream.compress(input.size(), in, reused.data(), reused.size());
            ASSERT_EQ(a, b) << input.size();
            // The vectors are compared over their full capacity, not just the first a bytes. Both
            // start zero filled, so a stray write behind the end of one stream also counts as a
            // difference.
            EXPECT_EQ(fresh, reused) << input.size();
        }
    }
    // A stream that did not fit leaves the compressor usable for the next one.
    const std::string noise = sampleInputs()[9];
    // 100 bytes cannot hold 1000 bytes of noise, so the first call below is bound to run out of
    // room; the second repeats the input with enough space and must match a fresh compressor.
    std::vector<unsigned char> small(100), out(flateCapacity(noise.size()));
    const auto* in = reinterpret_cast<const unsigned char*>(noise.data());
    EXPECT_LT(stream.compress(noise.size(), in, small.data(), small.size()), 0);
    EXPECT_EQ(stream.compress(noise.size(), in, out.data(), out.size()),
              m_intfunCompress(noise.size(), in, out.data(), out.size()));
}

TEST(FlateTest, TooSmallABufferIsAFailureNotATruncatedStream) {
    const std::string noise = sampleInputs()[9];
    std::vector<unsigned char> out(100);
    const long n = m_intfunCompress(noise.size(), reinterpret_cast<const unsigned char*>(noise.data()), out.data(),
                                    out.size());
    // Either code is accepted, so the test does not fix which step notices the lack of room, only
    // that no positive length is returned for a partial stream.
    EXPECT_TRUE(n == kFlateEndFailed || n == kFlateDeflateFailed) << n;
    CTbPdfLib w;
    // A negative length is refused with the deflate code, even though the input pointer is null.
    EXPECT_EQ(w.g_intfunBinToFlate(-1, nullptr, out.data()), kFlateDeflateFailed);
}

TEST(Ascii85Test, OutputEqualsPythonA85) {
    const std::vector<std::string> inputs = sampleInputs();
    // Python's a85encode adds no end mark by default, so it is appended here. It does shorten a
    // full group of four zero bytes to z, which the encoder has to do as well.
    const std::vector<std::string> expected = python("base64.a85encode(data) + b'~>'", inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        // Filling with 0xAA makes the later check for a closing zero meaningful: in a zero-filled
        // buffer it would pass even if the encoder wrote no terminator.
        std::vector<unsigned char> out(ascii85Capacity(input.size()), 0xAA);
        CTbPdfLib w;
        const int n = w.g_intfunBinToAscii85(static_cast<int>(input.size()),
                                             reinterpret_cast<const unsigned char*>(input.data()), out.data());
        const std::string ours(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
        EXPECT_EQ(ours, expected[i]) << input.size();
        EXPECT_EQ(out[static_cast<std::size_t>(n)], 0) << "a zero byte follows";
        EXPECT_LE(static_cast<std::size_t>(n) + 1, ascii85Capacity(input.size()));
    }
    // A full zero group becomes z, but a single zero byte does not: padded to four it encodes as
    // !!!!!, of which one byte more than the input length, two characters, is kept. Four 0xFF
    // bytes are the largest group value, 4294967295, whose first digit is 82 and so prints as s
    // (33 + 82 = 115).
    const std::pair<std::string, std::string> edges[] = {
        {std::string(4, '\0'), "z~>"}, {std::string(1, '\0'), "!!~>"}, {"", "~>"}, {"\xff\xff\xff\xff", "s8W-!~>"}};
    for (const auto& [input, text] : edges) {
        unsigned char out[16];
        const std::size_t n =
            binToAscii85(input.size(), reinterpret_cast<const unsigned char*>(input.data()), out);
        // The text is cut by the returned count, so this check does not depend on a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), text);
    }
}

TEST(Base64Test, EncodesLikePythonAndDecodesBack) {
    const std::vector<std::string> inputs = sampleInputs();
    const std::vector<std::string> expected = python("base64.b64encode(data)", inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        // Four characters per started group of three, plus one for the terminator: 1000 bytes need
        // 1002 / 3 = 334 groups, 1336 characters and 1337 bytes of buffer.
        std::vector<char> out((input.size() + 2) / 3 * 4 + 1);
        const int n = g_intfunBinToBase64(static_cast<int>(input.size()),
                                          reinterpret_cast<const unsigned char*>(input.data()), out.data());
        EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(n)), expected[i]);
        std::vector<unsigned char> back(input.size() + 2);
        // The decoder gets no length, so it relies on the zero that ends the encoded text. A wrong
        // count stops the test before the bytes are compared.
        ASSERT_EQ(g_intfunBase64ToBin(out.data(), back.data()), static_cast<int>(input.size()));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data()), input.size()), input);
    }
    struct Case {
        const char* text;
        int bytes;
    };
    // Padding is optional: TWFuTQ gives three bytes plus one from the two characters left over. A
    // single leftover character carries just 6 bits, less than a byte, so TWFuT still gives 3. A
    // character outside the alphabet, a line feed included, makes the whole text fail with -1.
    const Case decodes[] = {{"TWFu", 3}, {"TWE=", 2}, {"TQ==", 1}, {"TWFuTQ", 4}, {"TWFuT", 3},
                            {"", 0},     {"TW#u", -1}, {"TWFu\n", -1}};
    for (const Case& c : decodes) {
        unsigned char out[16];
        EXPECT_EQ(g_intfunBase64ToBin(c.text, out), c.bytes) << c.text;
    }
}

}  // namespace
}  // namespace rpt::pdf
