/*
 * Converts between bytes and base64 text, padding with = on encoding and stopping at the first =
 * on decoding. Both directions work on groups of three bytes and four characters and return the
 * length written, which for text leaves out the terminating zero.
 */
#include "pdf/base64.h"

namespace rpt::pdf {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int g_intfunBinToBase64(int length, const unsigned char* input, char* output) {
    int out = 0;
    for (int pos = 0; pos < length; pos += 3) {
        const int k = length - pos < 3 ? length - pos : 3;
        unsigned v = static_cast<unsigned>(input[pos]) << 16;
        if (k > 1) v |= static_cast<unsigned>(input[pos + 1]) << 8;
        if (k > 2) v |= input[pos + 2];
        output[out++] = kAlphabet[v >> 18 & 63];
        output[out++] = kAlphabet[v >> 12 & 63];
        output[out++] = k > 1 ? kAlphabet[v >> 6 & 63] : '=';
        output[out++] = k > 2 ? kAlphabet[v & 63] : '=';
    }
    output[out] = 0;
    return out;
}

int g_intfunBase64ToBin(const char* text, unsigned char* output) {
    int out = 0;
    for (const char* p = text; *p && *p != '=';) {
        unsigned v = 0;
        int n = 0;
        for (; n < 4 && p[n] && p[n] != '='; ++n) {
            const int s = sextet(p[n]);
            // Blanks and line breaks are refused too; bytes of earlier groups are already in
            // output by then.
            if (s < 0) return -1;
            v = v << 6 | static_cast<unsigned>(s);
        }
        p += n;
        // Lifts a short group to its place in the 24 bits: two characters shift by 12, so their
        // byte sits at bits 16 to 23 as in a full group.
        v <<= 6 * (4 - n);
        // n characters carry n * 6 bits: 4 give 3 bytes, 3 give 2, 2 give 1, 1 gives none.
        if (n >= 2) output[out++] = static_cast<unsigned char>(v >> 16);
        if (n >= 3) output[out++] = static_cast<unsigned char>(v >> 8);
        if (n == 4) output[out++] = static_cast<unsigned char>(v);
        if (n < 4) break;
    }
    return out;
}

}  // namespace rpt::pdf
