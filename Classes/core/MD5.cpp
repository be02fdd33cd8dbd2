/*
 * Computes MD5 through OpenSSL's EVP interface, in one call for bytes in memory and piece by piece
 * for a file. Both ways spell their result through lowerHex. A failure shows as an empty string
 * from the memory digests, and as false with an empty digest from the file one.
 */
#include "core/MD5.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace {

std::string lowerHex(const unsigned char* bytes, size_t length) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x4f gives "4", then "f".
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0x0f];
    }
    return hex;
}

} // namespace

std::string MD5::hexDigest(const std::string& text, uint32_t* state) {
    return hexDigestOfBytes(text.data(), text.size(), state);
}

std::string MD5::hexDigestOfBytes(const void* bytes, size_t length, uint32_t* stateOut) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_md5(), nullptr) != 1 || digestLength != 16) {
        if (stateOut) std::fill(stateOut, stateOut + 4, 0u);
        return {};
    }
    // A caller that keeps the four state words gets them as MD5 ends them:
    // its digest read as four little-endian words.
    if (stateOut) {
        for (int i = 0; i < 4; ++i) {
            // The first byte of each four is the lowest: 01 23 45 67 gives 0x67452301.
            stateOut[i] = uint32_t(digest[i * 4]) | (uint32_t(digest[i * 4 + 1]) << 8) |
                          (uint32_t(digest[i * 4 + 2]) << 16) | (uint32_t(digest[i * 4 + 3]) << 24);
        }
    }
    return lowerHex(digest, digestLength);
}

bool MD5::hexDigestOfFile(const std::string& path, std::string& digest, size_t pieceSize) {
    digest.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return false;
    // A piece of 0 bytes would read nothing and never reach the end of the file, so the least is
    // 1.
    std::vector<char> piece(pieceSize > 0 ? pieceSize : 1);
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const std::streamsize got = in.gcount();
        // The last read usually comes up short and sets the stream's fail flag, yet the bytes it
        // did get still belong to the digest.
        if (got > 0 && EVP_DigestUpdate(context.get(), piece.data(), static_cast<size_t>(got)) != 1) return false;
    }
    // The loop stops on any failed read; only one that stopped at the end of the file yields a
    // digest.
    if (in.bad() || !in.eof()) return false;
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), value, &length) != 1) return false;
    digest = lowerHex(value, length);
    return true;
}
