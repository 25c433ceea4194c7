// The standard security handler: MD5, RC4, the owner, user and document keys, the document ID,
// and the writer's hooks that encrypt each string and stream with its object's key.
#include "pdf/tbpdfencrypt.h"

#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "pdf/tbpdflib.h"

namespace rpt::pdf {
namespace {

// The 32-byte pad string of the standard security handler.
constexpr std::uint8_t kPadding[kPasswordLength] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Times the revision-3 derivation re-hashes its digest, and re-encrypts with a varied key.
constexpr int kRehashRounds = 50;
// Together with the first RC4 pass this makes 20 passes in revision 3.
constexpr int kRekeyRounds = 19;

// s must lie between 1 and 31, since a shift by 32 is undefined; the table S uses 4 to 23.
std::uint32_t rotl(std::uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// One 64-byte block of MD5; `in` holds the block as sixteen little-endian words.
void MD5Transform(std::uint32_t buf[4], const std::uint8_t block[64]) {
    static const std::uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    // Built byte by byte, so the words come out the same whatever the byte order of the machine,
    // and block needs no alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(block[i * 4]) | static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
    std::uint32_t a = buf[0], b = buf[1], c = buf[2], d = buf[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function f and its own order g of reading the
        // words. In step 17, for example, g = (5 * 17 + 1) % 16 = 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t next = b + rotl(a + f + K[i] + m[g], S[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The result is added to the earlier state, not stored over it, which chains each block to
    // those before.
    buf[0] += a;
    buf[1] += b;
    buf[2] += c;
    buf[3] += d;
}

// data and digest may be the same array, as in the re-hash loops: the input is fully taken in
// before HPDF_MD5Final writes the digest.
void md5(const std::uint8_t* data, std::size_t length, std::uint8_t digest[16]) {
    HPDF_MD5Context ctx;
    HPDF_MD5Init(&ctx);
    HPDF_MD5Update(&ctx, data, length);
    HPDF_MD5Final(digest, &ctx);
}

// RC4 of `data` in place under `key`, then once more for each i = 1 to 19 under key XOR i.
void rc4Rekeyed(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data, std::size_t length) {
    _HPDF_ARC4_Ctx_Rec rc4;
    std::uint8_t varied[kMaxKeyLength];
    for (int i = 1; i <= kRekeyRounds; ++i) {
        // Each round varies the original key, not the key of the round before, and starts from a
        // fresh cipher state. keyLength must not exceed kMaxKeyLength.
        for (std::size_t k = 0; k < keyLength; ++k) varied[k] = static_cast<std::uint8_t>(key[k] ^ i);
        ARC4Init(&rc4, varied, keyLength);
        ARC4CryptBuf(&rc4, data, data, length);
    }
}

}  // namespace

void HPDF_MD5Init(HPDF_MD5Context* ctx) {
    ctx->buf[0] = 0x67452301;
    ctx->buf[1] = 0xefcdab89;
    ctx->buf[2] = 0x98badcfe;
    ctx->buf[3] = 0x10325476;
    // The two words form one 64-bit count of message bits, low word first.
    ctx->bits[0] = ctx->bits[1] = 0;
    std::memset(ctx->in, 0, sizeof ctx->in);
}

void HPDF_MD5Update(HPDF_MD5Context* ctx, const std::uint8_t* data, std::size_t length) {
    // The fill of the buffer is derived from the bit count, so it must be read before the count is
    // raised. After 68 bytes the count is 544, and (544 >> 3) & 63 = 4 bytes are waiting.
    std::size_t have = (ctx->bits[0] >> 3) & 0x3F;
    const std::uint64_t total = (static_cast<std::uint64_t>(ctx->bits[1]) << 32 | ctx->bits[0]) +
                                (static_cast<std::uint64_t>(length) << 3);
    ctx->bits[0] = static_cast<std::uint32_t>(total);
    ctx->bits[1] = static_cast<std::uint32_t>(total >> 32);
    while (length > 0) {
        const std::size_t take = length < 64 - have ? length : 64 - have;
        std::memcpy(ctx->in + have, data, take);
        have += take;
        data += take;
        length -= take;
        // A block is processed as soon as it is full, so at most 63 bytes wait between calls.
        if (have == 64) {
            MD5Transform(ctx->buf, ctx->in);
            have = 0;
        }
    }
}

void HPDF_MD5Final(std::uint8_t digest[16], HPDF_MD5Context* ctx) {
    std::uint8_t lengthBytes[8];
    // The message length is saved first because the padding goes through HPDF_MD5Update, which
    // raises the count as well.
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<std::uint8_t>(ctx->bits[0] >> (8 * i));
        lengthBytes[4 + i] = static_cast<std::uint8_t>(ctx->bits[1] >> (8 * i));
    }
    const std::size_t have = (ctx->bits[0] >> 3) & 0x3F;
    static const std::uint8_t kPad[64] = {0x80};
    // Pads to 56 bytes past a block boundary, leaving room for the 8 length bytes. With 32 bytes
    // waiting it adds 24; with 60 there is no room, so it adds 60 and ends in the next block. At
    // least one byte is added, at most the 64 of kPad.
    HPDF_MD5Update(ctx, kPad, have < 56 ? 56 - have : 120 - have);
    HPDF_MD5Update(ctx, lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) digest[i * 4 + k] = static_cast<std::uint8_t>(ctx->buf[i] >> (8 * k));
    // Wipes the state, so the context needs HPDF_MD5Init before it can be used again.
    std::memset(ctx, 0, sizeof *ctx);
}

// Shuffles the 256 state bytes under the key, which is repeated as often as needed. keyLength must
// not be 0, because it is the divisor.
void ARC4Init(_HPDF_ARC4_Ctx_Rec* ctx, const std::uint8_t* key, std::size_t keyLength) {
    for (int i = 0; i < 256; ++i) ctx->state[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + ctx->state[i] + key[static_cast<std::size_t>(i) % keyLength]);
        const std::uint8_t t = ctx->state[i];
        ctx->state[i] = ctx->state[j];
        ctx->state[j] = t;
    }
    ctx->idx1 = 0;
    ctx->idx2 = 0;
}

// XORs the input with a key stream, so the same call both encrypts and decrypts. in and out may be
// the same buffer. The context moves on, so a second call continues the stream and does not
// restart it.
void ARC4CryptBuf(_HPDF_ARC4_Ctx_Rec* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
        ctx->idx1 = static_cast<std::uint8_t>(ctx->idx1 + 1);
        ctx->idx2 = static_cast<std::uint8_t>(ctx->idx2 + ctx->state[ctx->idx1]);
        const std::uint8_t t = ctx->state[ctx->idx1];
        ctx->state[ctx->idx1] = ctx->state[ctx->idx2];
        ctx->state[ctx->idx2] = t;
        out[k] = in[k] ^ ctx->state[static_cast<std::uint8_t>(ctx->state[ctx->idx1] + ctx->state[ctx->idx2])];
    }
}

std::int32_t permissionValue(int print, int modify, int copy, int annotate) {
    // With all four rights the value is 0xFFFFFFFC, or -4 as signed; with none it is -64, and with
    // printing alone -60.
    std::uint32_t p = 0xFFFFFFC0u;   // bits 1 to 6 clear, all higher bits set
    if (print) p |= 4;
    if (modify) p |= 8;
    if (copy) p |= 16;
    if (annotate) p |= 32;
    return static_cast<std::int32_t>(p);
}

// Any level other than 2 selects revision 3 with the longer key. Both passwords start as the plain
// padding, which is also what an empty password pads to.
void HPDF_Encrypt_Init(_HPDF_Encrypt_Rec* rec, int level, std::int32_t permission) {
    std::memset(rec, 0, sizeof *rec);
    rec->mode = level == 2 ? 2 : 3;
    rec->keyLength = level == 2 ? kKeyLength40 : kKeyLength128;
    std::memcpy(rec->ownerPasswd, kPadding, kPasswordLength);
    std::memcpy(rec->userPasswd, kPadding, kPasswordLength);
    rec->permission = permission;
}

// Always fills 32 bytes: "abc" is followed by the first 29 bytes of the padding, and a longer
// password is cut after 32.
void HPDF_PadOrTrancatePasswd(const std::string& password, std::uint8_t out[kPasswordLength]) {
    const std::size_t n = password.size() < kPasswordLength ? password.size() : kPasswordLength;
    std::memcpy(out, password.data(), n);
    std::memcpy(out + n, kPadding, kPasswordLength - n);
}

// Hashes the time, the non-empty info strings and a random number into the document ID. Null
// entries are skipped. The integers go in low byte first, independent of the machine.
void HPDF_EncryptDict_CreateID(_HPDF_Encrypt_Rec* rec, std::uint32_t time, const std::string* const* infos,
                               std::size_t infoCount, std::uint32_t random) {
    HPDF_MD5Context ctx;
    HPDF_MD5Init(&ctx);
    std::uint8_t word[4];
    for (int i = 0; i < 4; ++i) word[i] = static_cast<std::uint8_t>(time >> (8 * i));
    HPDF_MD5Update(&ctx, word, 4);
    for (std::size_t i = 0; i < infoCount; ++i)
        if (infos[i] && !infos[i]->empty())
            HPDF_MD5Update(&ctx, reinterpret_cast<const std::uint8_t*>(infos[i]->data()), infos[i]->size());
    for (int i = 0; i < 4; ++i) word[i] = static_cast<std::uint8_t>(random >> (8 * i));
    HPDF_MD5Update(&ctx, word, 4);
    HPDF_MD5Final(rec->encryptId, &ctx);
}

// Encrypts the padded user password under a key made from the owner password, so whoever knows the
// owner password can recover the user password. Both padded passwords must be set beforehand.
void HPDF_Encrypt_CreateOwnerKey(_HPDF_Encrypt_Rec* rec) {
    std::uint8_t digest[16];
    md5(rec->ownerPasswd, kPasswordLength, digest);
    // Revision 3 hashes the digest another 50 times, feeding back only its first keyLength bytes.
    if (rec->mode == 3)
        for (int i = 0; i < kRehashRounds; ++i) md5(digest, rec->keyLength, digest);
    _HPDF_ARC4_Ctx_Rec rc4;
    ARC4Init(&rc4, digest, rec->keyLength);
    ARC4CryptBuf(&rc4, rec->userPasswd, rec->ownerKey, kPasswordLength);
    if (rec->mode == 3) rc4Rekeyed(digest, rec->keyLength, rec->ownerKey, kPasswordLength);
}

// Derives the document key from the user password, owner key, permissions and ID, in that fixed
// order. A reader repeats this from the values in the file, so none of them may change afterwards.
void HPDF_Encrypt_CreateEncryptionKey(_HPDF_Encrypt_Rec* rec) {
    HPDF_MD5Context ctx;
    HPDF_MD5Init(&ctx);
    HPDF_MD5Update(&ctx, rec->userPasswd, kPasswordLength);
    HPDF_MD5Update(&ctx, rec->ownerKey, kPasswordLength);
    std::uint8_t p[4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(rec->permission) >> (8 * i));
    HPDF_MD5Update(&ctx, p, 4);
    HPDF_MD5Update(&ctx, rec->encryptId, kIdLength);
    std::uint8_t digest[16];
    HPDF_MD5Final(digest, &ctx);
    if (rec->mode == 3)
        for (int i = 0; i < kRehashRounds; ++i) md5(digest, rec->keyLength, digest);
    std::memcpy(rec->encryptionKey, digest, rec->keyLength);
}

// Makes the value by which a reader checks the user password. Revision 2 encrypts the padding
// alone; revision 3 encrypts a hash of the padding and the ID in 20 passes. The encryption key
// must exist already.
void HPDF_Encrypt_CreateUserKey(_HPDF_Encrypt_Rec* rec) {
    _HPDF_ARC4_Ctx_Rec rc4;
    ARC4Init(&rc4, rec->encryptionKey, rec->keyLength);
    if (rec->mode == 2) {
        ARC4CryptBuf(&rc4, kPadding, rec->userKey, kPasswordLength);
        return;
    }
    HPDF_MD5Context ctx;
    HPDF_MD5Init(&ctx);
    HPDF_MD5Update(&ctx, kPadding, kPasswordLength);
    HPDF_MD5Update(&ctx, rec->encryptId, kIdLength);
    std::uint8_t digest[16];
    HPDF_MD5Final(digest, &ctx);
    // Revision 3 yields only 16 bytes; the rest of the 32-byte entry is filled with zeros.
    std::memset(rec->userKey, 0, kPasswordLength);
    ARC4CryptBuf(&rc4, digest, rec->userKey, 16);
    rc4Rekeyed(rec->encryptionKey, rec->keyLength, rec->userKey, 16);
}

// Each object gets its own key, so equal content in two objects encrypts differently. in and out
// may be the same buffer, and the length does not change.
void HPDF_Encrypt_stream(const _HPDF_Encrypt_Rec& rec, std::uint32_t objectNumber, std::uint16_t generation,
                         std::size_t length, const std::uint8_t* in, std::uint8_t* out) {
    std::uint8_t key[kMaxKeyLength + 5];
    const std::size_t n = rec.keyLength;
    std::memcpy(key, rec.encryptionKey, n);
    // The low three bytes of the object number and two of the generation follow the document key,
    // low byte first: object 300 adds 44, 1, 0.
    key[n] = static_cast<std::uint8_t>(objectNumber);
    key[n + 1] = static_cast<std::uint8_t>(objectNumber >> 8);
    key[n + 2] = static_cast<std::uint8_t>(objectNumber >> 16);
    key[n + 3] = static_cast<std::uint8_t>(generation);
    key[n + 4] = static_cast<std::uint8_t>(generation >> 8);
    std::uint8_t objectKey[16];
    md5(key, n + 5, objectKey);
    _HPDF_ARC4_Ctx_Rec rc4;
    // The object key is five bytes longer than the document key, but no longer than the digest: 5
    // bytes give 10, while 16 would give 21 and are held at 16.
    ARC4Init(&rc4, objectKey, n + 5 < 16 ? n + 5 : 16);
    ARC4CryptBuf(&rc4, in, out, length);
}

// output needs room for 2 * length + 1 characters. For a length of 0 or less nothing is written,
// not even the terminator.
int binToHex(int length, const std::uint8_t* bytes, char* output) {
    if (length <= 0) return 0;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < length; ++i) {
        output[2 * i] = kDigits[bytes[i] >> 4];
        output[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    output[2 * length] = '\0';
    return 2 * length;
}

// The order of the steps matters: the owner key needs both passwords, the encryption key needs the
// owner key and the ID, and the user key needs the encryption key. The hex texts come last, from
// the finished values.
void deriveSecurity(_HPDF_Encrypt_Rec* rec, const EncryptSettings& s, std::uint32_t time,
                    const std::string* const* infos, std::size_t infoCount, std::uint32_t random) {
    HPDF_Encrypt_Init(rec, s.level, permissionValue(s.print, s.modify, s.copy, s.annotate));
    // Without an owner password the user password stands in for it.
    HPDF_PadOrTrancatePasswd(s.ownerPassword.empty() ? s.userPassword : s.ownerPassword, rec->ownerPasswd);
    HPDF_PadOrTrancatePasswd(s.userPassword, rec->userPasswd);
    HPDF_EncryptDict_CreateID(rec, time, infos, infoCount, random);
    HPDF_Encrypt_CreateOwnerKey(rec);
    HPDF_Encrypt_CreateEncryptionKey(rec);
    HPDF_Encrypt_CreateUserKey(rec);
    binToHex(kIdLength, rec->encryptId, rec->encryptIdText);
    binToHex(kPasswordLength, rec->ownerKey, rec->ownerKeyText);
    binToHex(kPasswordLength, rec->userKey, rec->userKeyText);
}

std::string encryptDictionaryText(const _HPDF_Encrypt_Rec& rec) {
    std::string text = "<<\r\n/O <";
    text += rec.ownerKeyText;
    text += ">\r\n/U <";
    text += rec.userKeyText;
    text += ">\r\n";
    // Must agree with the mode the keys were derived for: version 1 with revision 2, or version 2
    // with revision 3 and a 128-bit key.
    text += rec.mode == 2 ? "/Filter /Standard\r\n/V 1\r\n/R 2\r\n" : "/Filter /Standard\r\n/V 2\r\n/R 3\r\n/Length 128\r\n";
    char p[32];
    std::snprintf(p, sizeof p, "/P %d\n", static_cast<int>(rec.permission));
    text += p;
    text += ">>\r\n";
    return text;
}

// ---- The writer's hooks ----------------------------------------------------------------------

int CTbPdfLib::InitEncrypt() {
    // Encryption starts switched off and is turned on only after all keys are derived. If both
    // passwords are empty it stays off. Passwords, permissions and info strings must be set before
    // this runs, and it must run before the first string or stream is written.
    encryptOn_ = 0;
    encryptObj_ = 0;
    if (ownerPassword_.empty() && userPassword_.empty()) return 0;
    EncryptSettings settings;
    settings.ownerPassword = ownerPassword_;
    settings.userPassword = userPassword_;
    settings.level = encryptLevel_;
    settings.print = permissions_[0];
    settings.modify = permissions_[1];
    settings.copy = permissions_[2];
    settings.annotate = permissions_[3];
    // These strings only feed the document ID.
    const std::string* infos[] = {&author_, &creator_, &producer_, &title_, &subject_, &keywords_};
    deriveSecurity(&encrypt_, settings, static_cast<std::uint32_t>(clockSource().now()), infos, std::size(infos),
                   static_cast<std::uint32_t>(random_()));
    encryptOn_ = 1;
    return 0;
}

void CTbPdfLib::encryptBytes(int objectNumber, unsigned char* bytes, std::size_t length) const {
    // Callers need not ask whether encryption is on; without it the bytes stay as they are.
    if (!encryptOn_ || objectNumber <= 0) return;
    // Works in place with generation 0. A second call for the same object and bytes would undo the
    // first, so data must pass through here exactly once.
    HPDF_Encrypt_stream(encrypt_, static_cast<std::uint32_t>(objectNumber), 0, length, bytes, bytes);
}

int CTbPdfLib::addEncryptDictionary() {
    if (!encryptOn_) return 0;
    // Written without encryptBytes, since a reader needs these values before it can form any key.
    const int n = addClosedObj(encryptDictionaryText(encrypt_));
    if (n < 0) return kPdfWriterFailed;
    encryptObj_ = n;
    return 0;
}

// Call after addEncryptDictionary, which supplies the object number. The same ID is written twice,
// as first and current identifier, and must be the one that went into the keys. Without encryption
// the text is empty.
std::string CTbPdfLib::encryptTrailerText() const {
    if (!encryptOn_) return {};
    char text[128];
    std::snprintf(text, sizeof text, "/Encrypt %d 0 R\r\n/ID [ <%s> <%s> ]\r\n", encryptObj_, encrypt_.encryptIdText,
                  encrypt_.encryptIdText);
    return text;
}

}  // namespace rpt::pdf
