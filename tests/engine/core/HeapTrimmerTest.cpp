#include "platform/CCHeapTrimmer.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>

using namespace cocos2d;

namespace {

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// A rest that follows drawn frames gives the free heap back once; resting
// again on the same frames (woken by input that changed nothing) does not.
TEST(HeapTrimmer, TrimsOnceARestFollowsDrawingAndNotForRestsWithoutNewFrames) {
    std::atomic<int> trims{0};
    HeapTrimmer trimmer([&trims] { ++trims; }, std::chrono::milliseconds(0));
    EXPECT_TRUE(trimmer.atRest(5));
    ASSERT_TRUE(waitFor([&] { return trims.load() == 1; }));
    EXPECT_FALSE(trimmer.atRest(5));
    EXPECT_FALSE(trimmer.atRest(5));
    EXPECT_TRUE(trimmer.atRest(6));
    ASSERT_TRUE(waitFor([&] { return trims.load() == 2; }));
    EXPECT_EQ(trimmer.getTrimCount(), 2u);
}

// Rests that come within the spacing after a trim wait it out: a run of
// frames and rests trims once, not at each rest. Stopped meanwhile, the
// trimmer leaves at once.
TEST(HeapTrimmer, RestsWithinTheSpacingOfATrimWaitItOut) {
    std::atomic<int> trims{0};
    auto trimmer = std::make_unique<HeapTrimmer>([&trims] { ++trims; }, std::chrono::hours(1));
    EXPECT_TRUE(trimmer->atRest(1));
    ASSERT_TRUE(waitFor([&] { return trims.load() == 1; }));
    for (unsigned int frames = 2; frames < 6; ++frames) {
        EXPECT_TRUE(trimmer->atRest(frames));
    }
    trimmer.reset();
    EXPECT_EQ(trims.load(), 1);
}

// The loop's own work before a trim (letting unused GPU copies go) runs on
// the resting thread, once per rest after drawing, and before the trim is
// asked for, so the trim gives its memory back too.
TEST(HeapTrimmer, TheWorkBeforeATrimRunsOnTheRestingThreadOnceARestFollowsDrawing) {
    std::atomic<int> trims{0};
    int before = 0;
    int trimsSeenBefore = -1;
    const std::thread::id loop = std::this_thread::get_id();
    bool onLoop = true;
    HeapTrimmer trimmer([&trims] { ++trims; }, std::chrono::milliseconds(0), [&] {
        ++before;
        trimsSeenBefore = trims.load();
        onLoop = onLoop && std::this_thread::get_id() == loop;
    });
    EXPECT_TRUE(trimmer.atRest(3));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(trimsSeenBefore, 0);
    ASSERT_TRUE(waitFor([&] { return trims.load() == 1; }));
    EXPECT_FALSE(trimmer.atRest(3));
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(trimmer.atRest(4));
    EXPECT_EQ(before, 2);
    EXPECT_EQ(trimsSeenBefore, 1);
    EXPECT_TRUE(onLoop);
}

// A large block freed goes back to the system at once, the second of its
// size too: malloc would otherwise raise its threshold after the first and
// keep the second in its heap once freed.
TEST(HeapTrimmer, LargeBlocksAreMappedOnTheirOwnAndGoBackWhenFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "glibc's own malloc only";
#else
    if (std::getenv("MALLOC_MMAP_THRESHOLD_")) GTEST_SKIP() << "MALLOC_MMAP_THRESHOLD_ chooses";
    HeapTrimmer::mapLargeBlocks(1 << 20);
    const size_t size = 8u << 20;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const size_t mappedBefore = mallinfo2().hblkhd;
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, size);
        EXPECT_GE(mallinfo2().hblkhd, mappedBefore + size) << "mapped on its own";
        std::free(block);
        EXPECT_LT(mallinfo2().hblkhd, mappedBefore + size) << "given back when freed";
    }
#endif
}
