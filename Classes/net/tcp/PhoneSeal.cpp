/*
 * Derives three keys from one code and two nonces in a single HKDF run, then uses each for one
 * job: proving the code, sealing text, or authenticating frames. Keys, nonces and digests stay raw
 * bytes inside, while proofs, macs and sealed boxes leave as hexadecimal text. Nothing is kept
 * between calls, so the caller holds the Keys and must fill them with deriveKeys first. Failure
 * shows only as false or an empty string.
 */
#include "net/tcp/PhoneSeal.h"

#include "core/AesGcm.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>

namespace {

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

int digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace PhoneSeal {

std::string randomBytes(size_t count) {
    std::string out(count, '\0');
    // A failed draw drops the zero-filled buffer, so it can't pass for random bytes. A count of 0
    // also gives an empty string.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(&out[0]), static_cast<int>(count)) != 1) return {};
    return out;
}

std::string toHex(const std::string& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    // Unsigned, because a negative char would index before kDigits; 0xa7 gives "a7".
    for (const unsigned char c : data) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0x0f]);
    }
    return out;
}

bool fromHex(const std::string& text, std::string& out) {
    if (text.size() % 2 != 0) return false;
    std::string result;
    result.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        result.push_back(static_cast<char>(high * 16 + low));
    }
    // Assigned only once every pair has been read, so a bad digit leaves `out` as it was.
    out = std::move(result);
    return true;
}

bool hkdf(const std::string& key, const std::string& salt, const std::string& info, size_t length,
          std::string& out) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                    EVP_PKEY_CTX_free);
    std::string result(length, '\0');
    size_t written = length;
    // The checks run left to right: the context must exist and be initialised before its
    // parameters are set.
    if (!ctx || length == 0 || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), bytes(salt), static_cast<int>(salt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), bytes(key), static_cast<int>(key.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), bytes(info), static_cast<int>(info.size())) <= 0 ||
        EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(&result[0]), &written) <= 0 ||
        written != length) {
        return false;
    }
    out = std::move(result);
    return true;
}

std::string hmac(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(message), message.size(), digest,
              &size)) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool deriveKeys(const std::string& code, const std::string& clientNonce, const std::string& phoneNonce,
                Keys& keys) {
    // With both nonce lengths fixed, the joined salt can be split in only one way. Client nonce
    // first: swapping them gives other keys.
    if (code.empty() || clientNonce.size() != kNonceBytes || phoneNonce.size() != kNonceBytes) return false;
    std::string all;
    if (!hkdf(code, clientNonce + phoneNonce, kKeyInfo, 3 * kKeyBytes, all)) return false;
    keys.proof = all.substr(0, kKeyBytes);
    keys.seal = all.substr(kKeyBytes, kKeyBytes);
    keys.frame = all.substr(2 * kKeyBytes);
    return true;
}

// The message is constant; the proof differs between connections because the nonces went into the
// key.
std::string proof(const Keys& keys) { return toHex(hmac(keys.proof, kProofMessage)); }

std::string frameMac(const Keys& keys, uint64_t counter, const std::string& message) {
    // Keys that were never derived give an empty text, not a mac under an empty key.
    if (keys.frame.size() != kKeyBytes) return {};
    std::string input = kFrameLabel;
    // Always eight bytes, so counter and message can't run into each other; 258 ends in 01 02.
    for (int shift = 56; shift >= 0; shift -= 8) input.push_back(static_cast<char>((counter >> shift) & 0xff));
    input += message;
    return toHex(hmac(keys.frame, input));
}

bool sameText(const std::string& a, const std::string& b) {
    // Sizes go first because CRYPTO_memcmp reads a.size() bytes of both. Two empty texts are
    // equal, and hexadecimal case matters.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string seal(const Keys& keys, const std::string& plain) {
    // AesGcm::seal gets a bare pointer without a length, so the key's size is checked here.
    if (keys.seal.size() != AesGcm::kKeySize) return {};
    return toHex(AesGcm::seal(bytes(keys.seal), kSealLabel, plain));
}

bool open(const Keys& keys, const std::string& sealedHex, std::string& plain) {
    std::string box;
    return keys.seal.size() == AesGcm::kKeySize && fromHex(sealedHex, box) &&
           AesGcm::open(bytes(keys.seal), kSealLabel, box, plain);
}

} // namespace PhoneSeal
