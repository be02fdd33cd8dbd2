#include "base/ccBase64.h"

#include <openssl/evp.h>

#include <climits>

namespace cocos2d {

std::string base64Encode(const void* bytes, size_t size) {
    if (size == 0) return {};
    // EVP_EncodeBlock takes an int length; the engine never stores anything
    // near that size, so a larger block is refused rather than cut.
    if (size > static_cast<size_t>(INT_MAX / 4 * 3)) return {};
    std::string out(4 * ((size + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                                        static_cast<const unsigned char*>(bytes), static_cast<int>(size));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

bool base64Decode(const std::string& text, std::string& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return false;
    // EVP_DecodeBlock would pass over white space at either end and count
    // padding as zero bytes; neither is whole base64, so both are checked here.
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    if (text.find('=') < text.size() - padding) return false;
    if (text.find_first_of(" \t\r\n\f\v") != std::string::npos) return false;
    std::string decoded(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&decoded[0]),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0 || static_cast<size_t>(length) < padding) return false;
    decoded.resize(static_cast<size_t>(length) - padding);
    out = std::move(decoded);
    return true;
}

} // namespace cocos2d
