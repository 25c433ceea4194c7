// The standard security handler of PDF 1.4 (revisions 2 and 3, RC4 with 40- or 128-bit keys):
// MD5, RC4, the key derivation and the per-object encryption of strings and streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rpt::pdf {

// ---- MD5 (RFC 1321) ------------------------------------------------------------------------
struct HPDF_MD5Context {
    std::uint32_t buf[4];
    std::uint32_t bits[2];   // message length in bits, low word first
    std::uint8_t in[64];
};

void HPDF_MD5Init(HPDF_MD5Context* ctx);
void HPDF_MD5Update(HPDF_MD5Context* ctx, const std::uint8_t* data, std::size_t length);
void HPDF_MD5Final(std::uint8_t digest[16], HPDF_MD5Context* ctx);

// ---- RC4 -----------------------------------------------------------------------------------
struct _HPDF_ARC4_Ctx_Rec {
    std::uint8_t idx1;
    std::uint8_t idx2;
    std::uint8_t state[256];
};

void ARC4Init(_HPDF_ARC4_Ctx_Rec* ctx, const std::uint8_t* key, std::size_t keyLength);
void ARC4CryptBuf(_HPDF_ARC4_Ctx_Rec* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t length);

// ---- Security record -----------------------------------------------------------------------
inline constexpr std::size_t kPasswordLength = 32;
inline constexpr std::size_t kIdLength = 16;
inline constexpr std::size_t kMaxKeyLength = 16;
inline constexpr std::size_t kKeyLength40 = 5;
inline constexpr std::size_t kKeyLength128 = 16;

struct _HPDF_Encrypt_Rec {
    int mode;                                          // revision: 2 or 3
    std::uint32_t keyLength;                           // bytes of the document key
    std::uint8_t ownerPasswd[kPasswordLength];         // padded owner password
    std::uint8_t userPasswd[kPasswordLength];          // padded user password
    std::uint8_t ownerKey[kPasswordLength];            // O
    char ownerKeyText[kPasswordLength * 2 + 1];
    std::uint8_t userKey[kPasswordLength];             // U
    char userKeyText[kPasswordLength * 2 + 1];
    std::int32_t permission;                           // P
    std::uint8_t encryptId[kIdLength];                 // first element of the trailer's ID
    char encryptIdText[kIdLength * 2 + 1];
    std::uint8_t encryptionKey[kMaxKeyLength + 5];     // document key, room for object and generation
    std::uint8_t md5EncryptionKey[kMaxKeyLength];      // key of the current object
    _HPDF_ARC4_Ctx_Rec arc4ctx;
};

// The P value for the four permissions (non-zero = allowed): bits 1 to 6 clear, all higher set,
// then print 4, modify 8, copy 16, annotate 32.
std::int32_t permissionValue(int print, int modify, int copy, int annotate);

// Clears the record, sets revision and key length from the level (2: revision 2 with 5 bytes,
// anything else revision 3 with 16), fills both password fields with the pad string.
void HPDF_Encrypt_Init(_HPDF_Encrypt_Rec* rec, int level, std::int32_t permission);
// The first 32 bytes of the password followed by the start of the pad string.
void HPDF_PadOrTrancatePasswd(const std::string& password, std::uint8_t out[kPasswordLength]);
// The document ID: MD5 over the time, the information strings and a random number.
void HPDF_EncryptDict_CreateID(_HPDF_Encrypt_Rec* rec, std::uint32_t time, const std::string* const* infos,
                               std::size_t infoCount, std::uint32_t random);
void HPDF_Encrypt_CreateOwnerKey(_HPDF_Encrypt_Rec* rec);
void HPDF_Encrypt_CreateEncryptionKey(_HPDF_Encrypt_Rec* rec);
void HPDF_Encrypt_CreateUserKey(_HPDF_Encrypt_Rec* rec);
// Encrypts `length` bytes of object `objectNumber`, generation `generation`, with a fresh RC4
// stream under the object's key; `out` may equal `in`.
void HPDF_Encrypt_stream(const _HPDF_Encrypt_Rec& rec, std::uint32_t objectNumber, std::uint16_t generation,
                         std::size_t length, const std::uint8_t* in, std::uint8_t* out);

// Two upper-case hexadecimal digits per byte and a terminating zero; returns 2 × length.
int binToHex(int length, const std::uint8_t* bytes, char* output);

// Derives everything of a document protected by these passwords and permissions.
struct EncryptSettings {
    std::string ownerPassword;
    std::string userPassword;
    int level = 3;
    int print = 1, modify = 1, copy = 1, annotate = 1;
};
void deriveSecurity(_HPDF_Encrypt_Rec* rec, const EncryptSettings& settings, std::uint32_t time,
                    const std::string* const* infos, std::size_t infoCount, std::uint32_t random);

// The Encrypt dictionary's text (without object header).
std::string encryptDictionaryText(const _HPDF_Encrypt_Rec& rec);

}  // namespace rpt::pdf
