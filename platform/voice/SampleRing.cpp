/*
 * Moves samples through a power-of-two ring with two free-running counters: write advances one,
 * read and skip the other. A counter masked with the size less one gives the array index. Each
 * side publishes its own counter with release and loads the other's with acquire, so the copied
 * samples are visible before the count that covers them.
 */
#include "voice/SampleRing.h"

#include <algorithm>

namespace gcloud_voice {

namespace {
std::size_t powerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 1;
    while (size < n) size <<= 1;
    return size;
}
} // namespace

// A request for 24000 samples gives 32768 slots and the mask 32767.
SampleRing::SampleRing(std::size_t capacity)
    : data_(new std::int16_t[powerOfTwoAtLeast(std::max<std::size_t>(capacity, 2))]()),
      mask_(powerOfTwoAtLeast(std::max<std::size_t>(capacity, 2)) - 1) {}

std::size_t SampleRing::write(const std::int16_t* samples, std::size_t count) {
    const std::size_t head = written_.load(std::memory_order_relaxed);
    const std::size_t tail = consumed_.load(std::memory_order_acquire);
    // The unsigned difference stays right when the counters wrap. With capacity 8, head 13 and
    // tail 7, 6 samples wait and 2 fit.
    const std::size_t room = capacity() - (head - tail);
    const std::size_t n = std::min(count, room);
    for (std::size_t i = 0; i < n; ++i) data_[(head + i) & mask_] = samples[i];
    written_.store(head + n, std::memory_order_release);
    return n;
}

std::size_t SampleRing::read(std::int16_t* out, std::size_t count) {
    const std::size_t tail = consumed_.load(std::memory_order_relaxed);
    const std::size_t head = written_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, head - tail);
    for (std::size_t i = 0; i < n; ++i) out[i] = data_[(tail + i) & mask_];
    consumed_.store(tail + n, std::memory_order_release);
    return n;
}

void SampleRing::skip(std::size_t count) {
    const std::size_t tail = consumed_.load(std::memory_order_relaxed);
    const std::size_t head = written_.load(std::memory_order_acquire);
    consumed_.store(tail + std::min(count, head - tail), std::memory_order_release);
}

std::size_t SampleRing::available() const {
    return written_.load(std::memory_order_acquire) - consumed_.load(std::memory_order_acquire);
}

} // namespace gcloud_voice
