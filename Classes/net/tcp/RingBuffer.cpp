#include "net/tcp/RingBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

RingBuffer* RingBuffer_create(int32_t capacity) {
    if (capacity < 1) return nullptr;
    auto* buffer = static_cast<RingBuffer*>(std::malloc(sizeof(RingBuffer)));
    if (!buffer) return nullptr;
    buffer->storage = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (!buffer->storage) {
        std::free(buffer);
        return nullptr;
    }
    buffer->capacity = capacity;
    buffer->readIndex = 0;
    buffer->writeIndex = 0;
    buffer->stored = 0;
    return buffer;
}

void RingBuffer_free(RingBuffer* buffer) {
    if (!buffer) return;
    std::free(buffer->storage);
    std::free(buffer);
}

int32_t RingBuffer_write(RingBuffer* buffer, const void* source, int32_t count) {
    if (!buffer || !source || count <= 0) return 0;
    const int32_t k = std::min(count, buffer->capacity - buffer->stored);
    if (k == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(source);
    const int32_t room = buffer->capacity - buffer->writeIndex;
    const int32_t first = std::min(k, room);
    std::memcpy(buffer->storage + buffer->writeIndex, bytes, static_cast<size_t>(first));
    std::memcpy(buffer->storage, bytes + first, static_cast<size_t>(k - first));
    buffer->writeIndex = (buffer->writeIndex + k) % buffer->capacity;
    buffer->stored += k;
    return k;
}

int32_t RingBuffer_read(RingBuffer* buffer, void* destination, int32_t count) {
    if (!buffer || !destination || count <= 0) return 0;
    const int32_t k = std::min(count, buffer->stored);
    if (k == 0) return 0;
    auto* bytes = static_cast<uint8_t*>(destination);
    const int32_t room = buffer->capacity - buffer->readIndex;
    const int32_t first = std::min(k, room);
    std::memcpy(bytes, buffer->storage + buffer->readIndex, static_cast<size_t>(first));
    std::memcpy(bytes + first, buffer->storage, static_cast<size_t>(k - first));
    buffer->readIndex = (buffer->readIndex + k) % buffer->capacity;
    buffer->stored -= k;
    return k;
}

int32_t RingBuffer_dataSize(const RingBuffer* buffer) {
    return buffer ? buffer->stored : 0;
}

int32_t RingBuffer_freeSize(const RingBuffer* buffer) {
    return buffer ? buffer->capacity - buffer->stored : 0;
}
