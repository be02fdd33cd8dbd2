// The watch that lets a loop rest on descriptors it owns: the first
// readiness of a set is told once and never spun on while the descriptor
// stays ready, a set refused by poll is told as well, a new set is watched
// at once, and a descriptor ends a resting loop's wait.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "platform/CCDescriptorWatch.h"
#include "platform/CCFrameWake.h"
#include "testing/Patience.h"

namespace {

using cocos2d::DescriptorWatch;
using cocos2d::FrameWake;
using cocos2d::testing::kPatience;
using cocos2d::testing::waitFor;

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe() {
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    pollfd readable() const { return pollfd{fds[0], POLLIN, 0}; }
    std::array<int, 2> fds{{-1, -1}};
};

TEST(DescriptorWatch, TellsTheFirstReadinessOnceAndWaitsForTheNextSet) {
    Pipe busy, later;
    DescriptorWatch watch(nullptr);
    watch.watch({busy.readable(), later.readable()});
    busy.put();
    ASSERT_TRUE(waitFor([&] { return watch.readyCount() == 1; }));
    // The byte stays unread. A watch that went on polling would count it
    // again and again until the next set comes; the next set's own
    // readiness is the second count.
    watch.watch({later.readable()});
    later.put();
    ASSERT_TRUE(waitFor([&] { return watch.readyCount() >= 2; }));
    EXPECT_EQ(watch.readyCount(), 2u);
    // The same set after it fired is watched again (its owner has not read
    // the descriptor, so it is ready at once).
    watch.watch({later.readable()});
    ASSERT_TRUE(waitFor([&] { return watch.readyCount() >= 3; }));
    EXPECT_EQ(watch.readyCount(), 3u);
}

TEST(DescriptorWatch, AClosedDescriptorIsToldOnceNotSpunOn) {
    // Made first: the closed pipe's numbers must not come back as theirs.
    Pipe later;
    DescriptorWatch watch(nullptr);
    int gone[2];
    ASSERT_EQ(::pipe2(gone, O_CLOEXEC), 0);
    ::close(gone[0]);
    ::close(gone[1]);
    watch.watch({pollfd{gone[0], POLLIN, 0}});
    ASSERT_TRUE(waitFor([&] { return watch.readyCount() == 1; }));
    watch.watch({later.readable()});
    later.put();
    ASSERT_TRUE(waitFor([&] { return watch.readyCount() >= 2; }));
    EXPECT_EQ(watch.readyCount(), 2u);
}

TEST(DescriptorWatch, StopsWhileWatchingAndWithoutEverWatching) {
    {
        DescriptorWatch never(nullptr);
    }
    Pipe quiet;
    DescriptorWatch watch(nullptr);
    watch.watch({quiet.readable()});
    watch.stop();
    watch.stop();
    // Stopped: a later set starts nothing.
    watch.watch({quiet.readable()});
    quiet.put();
    EXPECT_EQ(watch.readyCount(), 0u);
}

// The loop's rest as a window makes it, without the window: nothing is due,
// so only the descriptor can end it before the guard.
TEST(DescriptorWatch, AReadyDescriptorEndsARest) {
    Pipe news;
    DescriptorWatch watch([] { FrameWake::workPosted(); });
    FrameWake::clearWork();
    watch.watch({news.readable()});
    std::thread writer([&] {
        if (waitFor([] { return FrameWake::isResting(); })) news.put();
    });
    const auto guard = FrameWake::Clock::now() + kPatience;
    const bool woken = FrameWake::restUntil(guard);
    writer.join();
    EXPECT_TRUE(woken);
    EXPECT_LT(FrameWake::Clock::now(), guard);
    EXPECT_EQ(watch.readyCount(), 1u);
    FrameWake::clearWork();
}

} // namespace
