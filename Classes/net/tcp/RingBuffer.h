#pragma once

#include <cstdint>

// Fixed-capacity first-in first-out byte queue. Plain structure and free
// functions: it sits under socket threads that must never throw, so every
// problem is reported by a null pointer or a returned count. None of the
// functions locks; a buffer shared between threads is guarded by its user.
struct RingBuffer {
    uint8_t* storage;
    int32_t capacity;   // fixed at creation, at least 1
    int32_t readIndex;  // next byte to read, 0 .. capacity - 1
    int32_t writeIndex; // next byte to write, 0 .. capacity - 1
    int32_t stored;     // bytes held, 0 .. capacity; tells full from empty
};

// A new empty buffer; null when capacity is below 1 or memory runs out.
RingBuffer* RingBuffer_create(int32_t capacity);
// Frees the storage and the structure; null is allowed.
void RingBuffer_free(RingBuffer* buffer);
// Copies in as many of the count bytes as fit and returns that number: a write
// larger than the free space is partial, so callers that must not lose bytes
// test RingBuffer_freeSize first.
int32_t RingBuffer_write(RingBuffer* buffer, const void* source, int32_t count);
// Copies out and removes up to count bytes; returns the number removed.
int32_t RingBuffer_read(RingBuffer* buffer, void* destination, int32_t count);
int32_t RingBuffer_dataSize(const RingBuffer* buffer);
int32_t RingBuffer_freeSize(const RingBuffer* buffer);
