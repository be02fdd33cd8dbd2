/*
 * Moves bytes between Data's own vector and malloc'ed buffers, copying each time, so neither side
 * shares memory with the other.
 */
#include "base/CCData.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {

const Data Data::Null;

void Data::copy(const unsigned char* bytes, ssize_t size) {
    if (!bytes || size <= 0) {
        bytes_.clear();
        return;
    }
    bytes_.assign(bytes, bytes + size);
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    copy(bytes, size);
    std::free(bytes);
}

// The caller must free() the result; empty data gives null and size 0.
unsigned char* Data::takeBuffer(ssize_t* size) {
    ssize_t n = getSize();
    if (size) *size = n;
    if (n == 0) return nullptr;
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(n)));
    if (buffer) std::memcpy(buffer, bytes_.data(), static_cast<size_t>(n));
    bytes_.clear();
    return buffer;
}

} // namespace cocos2d
