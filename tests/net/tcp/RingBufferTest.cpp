#include "net/tcp/RingBuffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

struct FreeRing {
    void operator()(RingBuffer* buffer) const { RingBuffer_free(buffer); }
};
using Ring = std::unique_ptr<RingBuffer, FreeRing>;

Ring makeRing(int32_t capacity) {
    return Ring(RingBuffer_create(capacity));
}

std::vector<uint8_t> pattern(int count, int start = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>((start + i) * 7 + 3);
    return bytes;
}

} // namespace

TEST(RingBuffer, CreateRefusesCapacityBelowOneAndNullIsHarmless) {
    for (int32_t capacity : {0, -1, -10240}) EXPECT_EQ(RingBuffer_create(capacity), nullptr) << capacity;
    RingBuffer_free(nullptr);
    EXPECT_EQ(RingBuffer_dataSize(nullptr), 0);
    EXPECT_EQ(RingBuffer_freeSize(nullptr), 0);
    uint8_t byte = 1;
    EXPECT_EQ(RingBuffer_write(nullptr, &byte, 1), 0);
    EXPECT_EQ(RingBuffer_read(nullptr, &byte, 1), 0);
}

TEST(RingBuffer, BadArgumentsChangeNothing) {
    Ring ring = makeRing(16);
    uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_EQ(RingBuffer_write(ring.get(), nullptr, 4), 0);
    EXPECT_EQ(RingBuffer_write(ring.get(), bytes, 0), 0);
    EXPECT_EQ(RingBuffer_write(ring.get(), bytes, -3), 0);
    ASSERT_EQ(RingBuffer_write(ring.get(), bytes, 4), 4);
    EXPECT_EQ(RingBuffer_read(ring.get(), nullptr, 4), 0);
    EXPECT_EQ(RingBuffer_read(ring.get(), bytes, -1), 0);
    EXPECT_EQ(RingBuffer_dataSize(ring.get()), 4);
    EXPECT_EQ(RingBuffer_freeSize(ring.get()), 12);
}

TEST(RingBuffer, FullBufferTakesNothingMoreAndEmptyGivesNothing) {
    Ring ring = makeRing(10240);
    const auto bytes = pattern(10240);
    EXPECT_EQ(RingBuffer_write(ring.get(), bytes.data(), 10240), 10240);
    EXPECT_EQ(RingBuffer_freeSize(ring.get()), 0);
    uint8_t one = 0;
    EXPECT_EQ(RingBuffer_write(ring.get(), &one, 1), 0);
    std::vector<uint8_t> out(10240);
    EXPECT_EQ(RingBuffer_read(ring.get(), out.data(), 20000), 10240);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(RingBuffer_read(ring.get(), out.data(), 1), 0);
    EXPECT_EQ(RingBuffer_dataSize(ring.get()), 0);
}

TEST(RingBuffer, WriteLargerThanFreeSpaceStoresExactlyWhatFits) {
    Ring ring = makeRing(400);
    const auto first = pattern(300);
    ASSERT_EQ(RingBuffer_write(ring.get(), first.data(), 300), 300);
    const auto second = pattern(300, 1000);
    EXPECT_EQ(RingBuffer_write(ring.get(), second.data(), 300), 100);
    std::vector<uint8_t> out(400);
    ASSERT_EQ(RingBuffer_read(ring.get(), out.data(), 400), 400);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 100, out.begin() + 300));
}

TEST(RingBuffer, WriteEndingExactlyAtTheEndContinuesAtTheStart) {
    Ring ring = makeRing(10);
    const auto bytes = pattern(16);
    ASSERT_EQ(RingBuffer_write(ring.get(), bytes.data(), 6), 6);
    uint8_t out[16];
    ASSERT_EQ(RingBuffer_read(ring.get(), out, 6), 6);
    // Write index at 6: four bytes land on the last cells, then wrap.
    ASSERT_EQ(RingBuffer_write(ring.get(), bytes.data(), 4), 4);
    ASSERT_EQ(RingBuffer_write(ring.get(), bytes.data() + 4, 5), 5);
    ASSERT_EQ(RingBuffer_read(ring.get(), out, 16), 9);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 9, out));
}

// Random writes and reads of random sizes against a deque: counts, sizes and
// every byte's order must agree at every step, across many wraps.
TEST(RingBuffer, MatchesAQueueModelUnderRandomTraffic) {
    std::mt19937 random(20261221);
    for (int32_t capacity : {1, 2, 7, 64, 1000, 10240}) {
        Ring ring = makeRing(capacity);
        ASSERT_NE(ring, nullptr);
        std::deque<uint8_t> model;
        std::uniform_int_distribution<int> size(-2, capacity + 5);
        uint8_t next = 0;
        for (int step = 0; step < 4000; ++step) {
            const int count = size(random);
            if (random() % 2) {
                std::vector<uint8_t> in(static_cast<size_t>(std::max(count, 0)));
                for (auto& b : in) b = next++;
                const int expected = std::max(0, std::min(count, capacity - static_cast<int>(model.size())));
                ASSERT_EQ(RingBuffer_write(ring.get(), in.data(), count), expected);
                model.insert(model.end(), in.begin(), in.begin() + expected);
                next = static_cast<uint8_t>(next - (in.size() - static_cast<size_t>(expected)));
            } else {
                std::vector<uint8_t> out(static_cast<size_t>(std::max(count, 1)));
                const int expected = std::max(0, std::min(count, static_cast<int>(model.size())));
                ASSERT_EQ(RingBuffer_read(ring.get(), out.data(), count), expected);
                for (int i = 0; i < expected; ++i) {
                    ASSERT_EQ(out[static_cast<size_t>(i)], model.front());
                    model.pop_front();
                }
            }
            ASSERT_EQ(RingBuffer_dataSize(ring.get()), static_cast<int>(model.size()));
            ASSERT_EQ(RingBuffer_freeSize(ring.get()), capacity - static_cast<int>(model.size()));
        }
    }
}
