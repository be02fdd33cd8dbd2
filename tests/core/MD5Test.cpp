/*
 * Checks the MD5 helpers against reference digests and against each other. Strings, raw bytes and
 * files must give the same result for the same content, however a file is cut into pieces.
 */
#include "core/MD5.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct DigestCase {
    std::string message;
    const char* digest;
};

// The test suite of RFC 1321, plus the lengths around the padding limit.
const DigestCase kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
};

// The long runs of 'a' straddle a block edge: 55 bytes plus one marker byte and the 8-byte length
// fill 64 exactly, while 56 need a second block.
TEST(MD5, MatchesTheReferenceDigests) {
    for (const auto& c : kRfc1321) {
        EXPECT_EQ(MD5::hexDigest(c.message), c.digest) << "length " << c.message.size();
        EXPECT_EQ(MD5::hexDigestOfBytes(c.message.data(), c.message.size()), c.digest);
    }
}

TEST(MD5, HandsOutTheFinalStateWords) {
    uint32_t state[4] = {};
    MD5::hexDigest("", state);
    // d41d8cd9 8f00b204 ... as little-endian words
    EXPECT_EQ(state[0], 0xd98c1dd4u);
    // The digest ends in the bytes ec f8 42 7e, which read lowest byte first give 0x7e42f8ec.
    EXPECT_EQ(state[3], 0x7e42f8ecu);
}

TEST(MD5, HashesBinaryBytes) {
    const unsigned char zeros[6] = {};
    EXPECT_EQ(MD5::hexDigestOfBytes(zeros, 6).size(), 32u);
    // Zero bytes count by the given length and do not end the input.
    EXPECT_NE(MD5::hexDigestOfBytes(zeros, 6), MD5::hexDigestOfBytes(zeros, 5));
}

TEST(MD5, AFileIsDigestedInPiecesOfAnySize) {
    const std::string path = testing::TempDir() + "zerva-md5-file-" + std::to_string(::getpid());
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 37);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string whole = MD5::hexDigestOfBytes(bytes.data(), bytes.size());
    // 63 never lines up with the 64-byte block at first, 4096 leaves a short rest of 904 bytes,
    // and the last size exceeds the whole 5000-byte file.
    for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{4096}, size_t{1} << 20}) {
        std::string digest;
        EXPECT_TRUE(MD5::hexDigestOfFile(path, digest, piece)) << piece;
        EXPECT_EQ(digest, whole) << piece;
    }
    // A failed read must clear the output, so a caller can't mistake an old digest for a new one.
    std::string digest = "stale";
    EXPECT_FALSE(MD5::hexDigestOfFile(path + ".missing", digest));
    EXPECT_TRUE(digest.empty());
    std::remove(path.c_str());
}

} // namespace
