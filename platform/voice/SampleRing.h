#pragma once
// A fixed ring of 16-bit samples between one producer and one consumer
// thread (an audio callback on one side): no lock, no allocation after
// construction. What does not fit is dropped by the writer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace gcloud_voice {

class SampleRing {
public:
    // Capacity rounded up to a power of two.
    explicit SampleRing(std::size_t capacity);

    // Producer: copies what fits, returns how many samples were taken.
    std::size_t write(const std::int16_t* samples, std::size_t count);
    // Consumer: copies up to `count` samples out, returns how many.
    std::size_t read(std::int16_t* out, std::size_t count);
    // Consumer: drops up to `count` of the oldest samples.
    void skip(std::size_t count);
    // Either side: samples waiting (exact for the consumer, a lower bound
    // for the producer).
    std::size_t available() const;
    std::size_t capacity() const { return mask_ + 1; }

private:
    std::unique_ptr<std::int16_t[]> data_;
    std::size_t mask_;
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> consumed_{0};
};

} // namespace gcloud_voice
