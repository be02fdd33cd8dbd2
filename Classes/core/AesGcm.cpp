/*
 * Seals a text into one string laid out as IV, ciphertext and tag, and opens it again by that
 * layout. Both functions feed the associated data before the text, and both need the same key and
 * associated data for a box to open.
 */
#include "core/AesGcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

int length(size_t size) { return static_cast<int>(size); }

} // namespace

namespace AesGcm {

std::string seal(const unsigned char* key, const std::string& associated, const std::string& plain) {
    // A text of 5 bytes gives 12 + 5 + 16 = 33, with the tag at offset 17.
    std::vector<unsigned char> out(kIvSize + plain.size() + kTagSize);
    // GCM breaks down if an IV repeats under one key, so no random bytes means no box.
    if (RAND_bytes(out.data(), kIvSize) != 1) return {};
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &written, bytes(associated), length(associated.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kIvSize, &written, bytes(plain), length(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kIvSize + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kIvSize + plain.size()) != 1) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

bool open(const unsigned char* key, const std::string& associated, const std::string& box, std::string& plain) {
    // A box of exactly 28 bytes passes and holds an empty text.
    if (box.size() < kIvSize + kTagSize) return false;
    const size_t textSize = box.size() - kIvSize - kTagSize;
    const unsigned char* in = bytes(box);
    // The extra byte keeps out.data() non-null for an empty text; a null output would mark the
    // input as associated data.
    std::vector<unsigned char> out(textSize + 1);
    std::vector<unsigned char> tag(in + kIvSize + textSize, in + box.size());
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    // The final call compares the tag, so the tag has to be set before it, and `plain` is written
    // only after that check.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, in) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &written, bytes(associated), length(associated.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &written, in + kIvSize, length(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        return false;
    }
    plain.assign(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written + last));
    return true;
}

} // namespace AesGcm
