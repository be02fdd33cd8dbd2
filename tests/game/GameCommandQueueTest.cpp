// The connection thread's token queue and the notification payload.
#include "game/GSEventData.h"
#include "game/GameCommandQueue.h"

#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(GameCommandQueue, TokensComeOutInOrderAndAPopWaitsForTheNext) {
    GameCommandQueue queue;
    queue.push(GameCommandQueue::kDecodeTypeToken);
    queue.push(GameCommandQueue::kRestartToken);
    int token = 0;
    ASSERT_TRUE(queue.pop(token));
    EXPECT_EQ(token, GameCommandQueue::kDecodeTypeToken);
    ASSERT_TRUE(queue.pop(token));
    EXPECT_EQ(token, GameCommandQueue::kRestartToken);

    std::atomic<int> popped{0};
    std::thread waiter([&] {
        int t = 0;
        if (queue.pop(t)) popped = t;
    });
    queue.push(GameCommandQueue::kStopToken);
    waiter.join();
    EXPECT_EQ(popped.load(), GameCommandQueue::kStopToken);
}

TEST(GameCommandQueue, ClearDropsWhatWaitsButTheQueueStaysOpen) {
    GameCommandQueue queue;
    queue.push(GameCommandQueue::kRestartToken);
    queue.push(GameCommandQueue::kRestartToken);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    queue.push(GameCommandQueue::kStopToken);
    int token = 0;
    ASSERT_TRUE(queue.pop(token));
    EXPECT_EQ(token, GameCommandQueue::kStopToken);
}

TEST(GameCommandQueue, AStoppedQueueWakesItsWaiterDropsPushesAndFailsEveryPop) {
    GameCommandQueue queue;
    std::atomic<bool> result{true};
    std::thread waiter([&] {
        int t = 0;
        result = queue.pop(t);
    });
    queue.stop();
    waiter.join();
    EXPECT_FALSE(result.load());
    queue.push(GameCommandQueue::kStopToken);
    EXPECT_EQ(queue.size(), 0u);
    int token = 0;
    EXPECT_FALSE(queue.pop(token));
    EXPECT_TRUE(queue.isStopped());
}

TEST(GSEventData, ForwardsTheCodesOfTheInterfaceWithTypedCopies) {
    for (int code = -1; code <= 31; ++code) {
        const bool expected = (code >= 0 && code <= 8) || (code >= 10 && code <= 23) || (code >= 26 && code <= 28);
        EXPECT_EQ(GSEventData::isForwarded(code), expected) << code;
    }
    Tarnix::GsKickInfo kick{4, 1, "idle"};
    GSEventData data(0, GSEventData::copyPayload(0, &kick));
    kick.text = "changed after the copy";
    ASSERT_NE(data.as<Tarnix::GsKickInfo>(), nullptr);
    EXPECT_EQ(data.as<Tarnix::GsKickInfo>()->text, "idle");
    EXPECT_EQ(data.as<Tarnix::GsTextRecord>(), nullptr);

    std::vector<Tarnix::GsRecord27> records(2);
    records[1].text = "second";
    GSEventData list(27, GSEventData::copyPayload(27, &records));
    ASSERT_NE(list.as<std::vector<Tarnix::GsRecord27>>(), nullptr);
    EXPECT_EQ(list.as<std::vector<Tarnix::GsRecord27>>()->at(1).text, "second");

    EXPECT_FALSE(GSEventData(3, GSEventData::copyPayload(3, nullptr)).hasPayload());
    int step = 7;
    EXPECT_FALSE(GSEventData(9, GSEventData::copyPayload(9, &step)).hasPayload()) << "no shape for 9";
    EXPECT_EQ(*GSEventData(4, GSEventData::copyPayload(4, &step)).as<int>(), 7);
}
