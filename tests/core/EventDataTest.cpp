/*
 * Checks the payload object for custom events, the elapsed timer, the scope guard and the helpers
 * that retry, announce an ad or leave VR mode. Tests that touch cocos2d hold a FramePump for their
 * whole body and step it by hand, which separates what happens inside a call from what waits for a
 * frame. The last test changes singleton state and tears it down itself.
 */
#include "core/GTimer.h"
#include "core/ScopeGuard.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

TEST(ZervaEventData, CreateGivesAnAutoreleasedPayload) {
    cocos2d::testing::FramePump pump;
    ZervaEventData* data = ZervaEventData::create("GAME_STANDARD_SWAP_POS", 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->key, "GAME_STANDARD_SWAP_POS");
    EXPECT_EQ(data->value, 0);
    // The autorelease pool still holds the reference from create, so this one makes 2. The frame
    // takes the pool's away, and the release below gives up the last.
    data->retain();
    EXPECT_EQ(data->getReferenceCount(), 2u);
    pump.frames(1); // the pool drains after the frame
    EXPECT_EQ(data->getReferenceCount(), 1u);
    data->release();
}

TEST(ZervaEventData, APayloadIsReadBackOnlyAsTheTypeItWasSentAs) {
    cocos2d::testing::FramePump pump;
    struct Seat {
        int seat = 0;
        int count = 0;
    } coin{2, 0};
    ZervaEventData* data = ZervaEventData::createWithPayload("GAME_STANDARD_INSERT_COIN", coin);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasPayload());
    // Equal addresses show that the payload points at coin itself, not at a copy, so coin has to
    // outlive each read.
    ASSERT_EQ(data->payload<Seat>(), &coin);
    EXPECT_EQ(data->payload<Seat>()->seat, 2);
    EXPECT_EQ(data->payload<int>(), nullptr) << "an int reader must not read the record's first bytes";
    const int constant = 7;
    EXPECT_EQ(*ZervaEventData::createWithPayload("GAME_STANDARD_SWAP_POS", constant)->payload<int>(), 7);
    ZervaEventData* plain = ZervaEventData::create("GAME_STANDARD_EXIT_GAME", 1);
    EXPECT_FALSE(plain->hasPayload());
    EXPECT_EQ(plain->payload<int>(), nullptr) << "a plain number is not an address";
    EXPECT_EQ(plain->value, 1);
}

TEST(GTimer, ElapsedStartsNearZeroAndGrows) {
    GTimer timer;
    timer.restart();
    EXPECT_LT(timer.getElapsedSeconds(), 0.5);
    const double first = timer.getElapsedSeconds();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    // The wait starts after first was read, so at least 20 ms lie between the readings; 0.019
    // leaves 1 ms of slack.
    EXPECT_GE(timer.getElapsedSeconds() - first, 0.019);
}

TEST(ScopeGuard, RunsOnEveryExitUnlessDismissed) {
    int runs = 0;
    { ScopeGuard guard([&] { ++runs; }); }
    EXPECT_EQ(runs, 1);
    {
        ScopeGuard guard([&] { ++runs; });
        guard.dismiss();
    }
    EXPECT_EQ(runs, 1);
    try {
        ScopeGuard guard([&] { ++runs; });
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(runs, 2);
    EXPECT_THROW({ ScopeGuard guard{std::function<void()>()}; }, std::bad_function_call);
}

TEST(RunUntilTrue, RetriesOncePerUiPass) {
    cocos2d::testing::FramePump pump;
    int calls = 0;
    std::vector<int> callsPerFrame;
    // The first try happens inside this call, so calls is 1 before any frame. Two frames bring 2
    // and 3, and the true result at 3 ends the retries.
    Utils::runUntilTrue([&] { return ++calls == 3; });
    callsPerFrame.push_back(calls);
    for (int i = 0; i < 4; ++i) {
        pump.frames(1);
        callsPerFrame.push_back(calls);
    }
    EXPECT_EQ(callsPerFrame, (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST(AdShow, IsDispatchedWithoutUserData) {
    cocos2d::testing::FramePump pump;
    int seen = 0;
    // Starts non-null, so a null at the end must have been written by the listener.
    void* data = reinterpret_cast<void*>(1);
    auto* listener = cocos2d::EventListenerCustom::create("ad_show", [&](cocos2d::EventCustom* e) {
        ++seen;
        data = e->getUserData();
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    Utils::dispatchAdShow("queue");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(data, nullptr);
}

TEST(QuitVrMode, OutsideVrModeTheJumpRunsAtOnce) {
    cocos2d::testing::FramePump pump;
    for (int mode : {0, 1}) {
        UserProfile::getInstance()->setCustomVRMode(mode);
        bool ran = false;
        Utils::quitVRModeBeforeJump([&] { ran = true; });
        EXPECT_TRUE(ran) << mode;
    }
    // Both singletons would otherwise live on into later tests with the mode set here.
    UserProfile::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
}

} // namespace
