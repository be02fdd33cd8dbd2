#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// MD5 digests as 32 lower-case hexadecimal digits. The web API and the caches
// on disk were named with this digest, so it stays MD5 even though it is no
// longer a strong hash.
class MD5 {
public:
    // When `state` is given it receives the four final state words (the
    // digest as little-endian words).
    static std::string hexDigest(const std::string& text, uint32_t* state = nullptr);
    static std::string hexDigestOfBytes(const void* bytes, size_t length, uint32_t* state = nullptr);
    // The digest of a file read in pieces of `pieceSize` bytes, so a file of
    // any size costs one piece of memory. False (and `digest` empty) when
    // the file cannot be opened or read to its end.
    static bool hexDigestOfFile(const std::string& path, std::string& digest, size_t pieceSize = 1 << 20);
};
