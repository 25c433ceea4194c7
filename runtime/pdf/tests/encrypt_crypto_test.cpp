// MD5 and RC4 of the security handler against their published vectors, Python's hashlib and a
// small independent RC4.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/tbpdfencrypt.h"
#include "support/pdftools.h"

namespace rpt::pdf {
namespace {

// Writes the high half of each byte first, in lower case, so 0xB2 becomes b2. Python's hexdigest
// and the vectors below use the same form, which allows plain string comparison.
std::string hex(const std::uint8_t* bytes, std::size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

// MD5 fed in pieces of `chunk` bytes, so that the block buffering is crossed at every offset.
std::string md5Hex(const std::string& data, std::size_t chunk = 1 << 20) {
    // The chunk must be at least 1, or the loop would not advance. Empty data skips the loop
    // altogether, so Final directly follows Init and yields the digest of the empty message.
    HPDF_MD5Context ctx;
    HPDF_MD5Init(&ctx);
    for (std::size_t at = 0; at < data.size(); at += chunk)
        HPDF_MD5Update(&ctx, reinterpret_cast<const std::uint8_t*>(data.data()) + at,
                       std::min(chunk, data.size() - at));
    std::uint8_t digest[16];
    HPDF_MD5Final(digest, &ctx);
    return hex(digest, 16);
}

TEST(EncryptCryptoTest, Md5MatchesTheRfc1321Suite) {
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) {
        EXPECT_EQ(md5Hex(text), digest) << '"' << text << '"';
        // Pieces of 7 do not divide the 64-byte block: for the 80-digit text nine pieces fill 63
        // bytes, and the tenth has to be split between the first block and the second.
        EXPECT_EQ(md5Hex(text, 7), digest) << '"' << text << "\" in pieces of 7";
    }
}

TEST(EncryptCryptoTest, Md5AgreesWithPythonAcrossBlockBoundaries) {
    test::requireTool("python3");
    const std::string dir = test::scratchDir();
    std::mt19937 gen(42);
    std::vector<std::string> inputs;
    // Every length around the 55/56/64-byte padding edges, and a few longer ones.
    for (std::size_t n = 0; n <= 130; ++n) inputs.emplace_back(n, '\0');
    // 4096 bytes are exactly 64 blocks, so the padding takes a block of its own; 65537 bytes are
    // 1024 blocks and one byte over.
    for (std::size_t n : {1000u, 4096u, 65537u}) inputs.emplace_back(n, '\0');
    std::string script = "import hashlib\n";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // The zeros are placeholders for the length. The fixed seed gives the same bytes in each
        // run, so a failing length can be reproduced.
        for (char& c : inputs[i]) c = static_cast<char>(gen());
        test::writeFile(dir + "/in" + std::to_string(i), inputs[i]);
    }
    // Python prints one digest per line in index order, and the loop further down reads the lines
    // in that same order.
    script += "for i in range(" + std::to_string(inputs.size()) + "):\n    print(hashlib.md5(open('" + dir +
              "/in%d' % i, 'rb').read()).hexdigest())\n";
    test::writeFile(dir + "/md5.py", script);
    std::string out;
    ASSERT_EQ(test::run("python3 " + dir + "/md5.py", &out), 0) << out;
    std::istringstream lines(out);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string expected;
        // Stops when the output has fewer lines than inputs, instead of comparing against an empty
        // digest.
        ASSERT_TRUE(std::getline(lines, expected));
        // The piece size runs from 1 to 70 with the index, so it passes through 63, 64 and 65. The
        // 65537-byte input has index 133 and is fed in pieces of 1 + 63 = 64, exactly one block at
        // a time.
        EXPECT_EQ(md5Hex(inputs[i], 1 + i % 70), expected) << "length " << inputs[i].size();
    }
}

// The key stream of RC4, written independently of the code under test.
std::vector<std::uint8_t> referenceRc4(const std::vector<std::uint8_t>& key, std::size_t n) {
    // The table starts as 0 to 255 and is only ever swapped, so it stays a permutation. The key
    // must not be empty, because its length is the divisor of the modulo below.
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        // The running index carries over from step to step, and the mask keeps it inside the
        // table. Keys shorter than 256 bytes are repeated.
        j = (j + s[i] + key[i % key.size()]) & 255;
        std::swap(s[i], s[j]);
    }
    std::vector<std::uint8_t> out(n);
    for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 255;
        j = (j + s[i]) & 255;
        std::swap(s[i], s[j]);
        // The swap has to come first, as the output index is the sum of the two swapped entries.
        // That sum can reach 510, hence the mask.
        out[k] = s[(s[i] + s[j]) & 255];
    }
    return out;
}

TEST(EncryptCryptoTest, Rc4MatchesRfc6229AndTheReference) {
    struct Vector {
        std::vector<std::uint8_t> key;
        std::string first32;   // key stream at offsets 0 to 31
    };
    const Vector vectors[] = {
        {{1, 2, 3, 4, 5}, "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
    };
    for (const auto& v : vectors) {
        _HPDF_ARC4_Ctx_Rec ctx;
        ARC4Init(&ctx, v.key.data(), v.key.size());
        // RC4 combines data and key stream by exclusive or, so encrypting zeros gives the key
        // stream itself, which is what the vectors list.
        const std::uint8_t zeros[32] = {};
        std::uint8_t stream[32];
        ARC4CryptBuf(&ctx, zeros, stream, 16);   // two calls continue one stream
        ARC4CryptBuf(&ctx, zeros + 16, stream + 16, 16);
        EXPECT_EQ(hex(stream, 32), v.first32) << "key of " << v.key.size() << " bytes";
    }
    std::mt19937 gen(7);
    // Lengths 5 and 16 also occur in the vectors above; 1, 10 and 21 are checked against the
    // reference alone. The 777 data bytes take the index past 255 three times, so its wrap to 0 is
    // covered.
    for (std::size_t keyLength : {1u, 5u, 10u, 16u, 21u}) {
        std::vector<std::uint8_t> key(keyLength);
        for (auto& b : key) b = static_cast<std::uint8_t>(gen());
        std::vector<std::uint8_t> data(777);
        for (auto& b : data) b = static_cast<std::uint8_t>(gen());
        const auto stream = referenceRc4(key, data.size());
        _HPDF_ARC4_Ctx_Rec ctx;
        ARC4Init(&ctx, key.data(), key.size());
        std::vector<std::uint8_t> out(data.size());
        ARC4CryptBuf(&ctx, data.data(), out.data(), out.size());
        // Comparing byte by byte with ASSERT names the first wrong position and stops there, since
        // the bytes after it would most likely be wrong too.
        for (std::size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ(out[i], data[i] ^ stream[i]) << "key of " << keyLength << " bytes, byte " << i;
    }
}

TEST(EncryptCryptoTest, PermissionValuesAndPasswordPadding) {
    // With nothing granted the value is -64, the low six bits clear and the higher ones set. The
    // first permission adds 4, giving -60; the second and fourth together add 40, giving -24; all
    // four add 60, giving -4. The two lowest bits stay clear throughout.
    EXPECT_EQ(permissionValue(1, 1, 1, 1), -4);
    EXPECT_EQ(permissionValue(1, 0, 0, 0), -60);
    EXPECT_EQ(permissionValue(0, 0, 0, 0), -64);
    EXPECT_EQ(permissionValue(0, 1, 0, 1), -24);

    std::uint8_t padded[32];
    // An empty password is replaced by the whole 32-byte padding string of the PDF standard
    // security handler.
    HPDF_PadOrTrancatePasswd("", padded);
    EXPECT_EQ(hex(padded, 32), "28bf4e5e4e758a4164004e56fffa01082e2e00b6d0683e802f0ca9fe6453697a");
    HPDF_PadOrTrancatePasswd("ab", padded);
    // The padding follows the password from its own first byte: 61 62 are the letters, 28 bf the
    // start of the padding seen above.
    EXPECT_EQ(hex(padded, 4), "616228bf");
    HPDF_PadOrTrancatePasswd(std::string(40, 'x'), padded);
    for (std::uint8_t b : padded) EXPECT_EQ(b, 'x') << "a long password is cut to 32 bytes";
}

}  // namespace
}  // namespace rpt::pdf
