// Automatic bitrate on an injected clock: fast steps from slow samples of
// the last minute, slow steps from the score, and the reset of an applied
// change.
#include "api_support/WebApiTestSupport.h"
#include "core/UserProfile.h"
#include "core/ZervaEventData.h"
#include "game/GameAutoBitrate.h"
#include "game/GameCommands.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives GameAutoBitrate with a hand-moved clock and a task queue, so a minute of samples passes
// without waiting. Samples go in through the fixture, which advances the clock; proposed steps
// wait in the queue until proposals() runs it and collects the scene events they raise. Each step
// is a pair: the relative change and whether it is announced, which is true for fast steps and
// false for slow ones. The clock counts ticks of 100 ns, so this constant is one second.
constexpr int64_t kSecond = 10000000;

// The environment's callbacks capture this fixture, so a GameAutoBitrate must not outlive it. The
// tests hold theirs in local variables, which are destroyed first.
class AutoBitrate : public webapi_test::WebApiFixture {
protected:
    // The picture size chooses the rate: 3 is 1.0, 2 is 0.64, 1 is 0.44.
    std::unique_ptr<GameAutoBitrate> make(int displaySize, bool listen = false) {
        // The preference lives in the shared profile, so each case sets its own size before
        // building the object.
        UserProfile::getInstance()->setOptionDisplaySize(displaySize);
        GameAutoBitrate::Environment env;
        env.clock = [this] { return now; };
        env.post = [this](std::function<void()> task) { posted.push_back(std::move(task)); };
        env.listen = listen;
        return std::make_unique<GameAutoBitrate>(env);
    }
    // Runs what was posted and returns the steps proposed to the scene.
    std::vector<std::pair<int, bool>> proposals() {
        // Listens only while the queue runs. The listener writes to a local vector by reference,
        // so it has to be removed before returning.
        std::vector<std::pair<int, bool>> steps;
        auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            GameEvents::kSceneEvent, [&](cocos2d::EventCustom* e) {
                if (const auto* change = static_cast<ZervaEventData*>(e->getUserData())->payload<GameBitrateChange>()) {
                    EXPECT_TRUE(change->relative);
                    steps.emplace_back(change->value, change->announce);
                }
            });
        for (auto& task : posted) task();
        posted.clear();
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return steps;
    }
    // The clock moves after each sample, so the next one, or a change of time made by the test,
    // starts a second after the last.
    void samples(GameAutoBitrate& bitrate, int count, int delay) {
        for (int i = 0; i < count; ++i) {
            bitrate.OnSample(delay, 30);
            now += kSecond;
        }
    }
    // Starts well above zero, so that looking back a minute still gives a positive time.
    int64_t now = 1000 * kSecond;
    std::vector<std::function<void()>> posted;
};

using Steps = std::vector<std::pair<int, bool>>;

// The base steps are -2000, -1000 and -500, multiplied by the rate: -2000 * 0.64 = -1280 and -500
// * 0.44 = -220. The case with a delay of exactly 1000 shows that this bound is inclusive.
TEST_F(AutoBitrate, SlowSamplesWithinAMinuteGiveAFastStepScaledByThePictureSize) {
    const struct {
        int displaySize;
        int count;
        int delay;
        int step;
    } cases[] = {
        {2, 3, 1200, -1280}, // three above a second
        {3, 6, 700, -1000},  // six above 600 ms
        {1, 12, 400, -220},  // twelve above 300 ms
        {3, 3, 1000, -2000},
    };
    for (const auto& c : cases) {
        auto bitrate = make(c.displaySize);
        // Stops one sample short to prove that the count itself triggers the step, not the delay
        // alone.
        samples(*bitrate, c.count - 1, c.delay);
        EXPECT_TRUE(proposals().empty()) << c.delay << ": one sample short";
        samples(*bitrate, 1, c.delay);
        EXPECT_EQ(proposals(), (Steps{{c.step, true}})) << c.delay;
        EXPECT_EQ(bitrate->getHistorySize(), 0u) << "the history starts again";
    }
}

TEST_F(AutoBitrate, TheScoreMovesByTheDelayBandsAndStepsSlowlyPastTenThousand) {
    auto bitrate = make(3);
    const struct {
        int delay;
        int change;
    } bands[] = {{10, 0}, {15, -2}, {29, -2}, {30, -5}, {35, -5}, {36, -2}, {49, -2}, {50, 0}, {99, 0}, {120, 120}};
    // Checks differences rather than totals, because the score carries over from band to band.
    // Both edges of the bands between 15 and 49 are covered; at 120 the delay itself is added.
    for (const auto& band : bands) {
        const int before = bitrate->getSlowScore();
        samples(*bitrate, 1, band.delay);
        EXPECT_EQ(bitrate->getSlowScore() - before, band.change) << band.delay;
    }
    // The bands above leave the score at 102. Without this reset, 83 samples of 120 would reach
    // 10062 and step too early.
    bitrate->reset();
    samples(*bitrate, 83, 120);
    EXPECT_EQ(bitrate->getSlowScore(), 9960);
    EXPECT_TRUE(proposals().empty());
    samples(*bitrate, 1, 120); // 10080
    EXPECT_EQ(proposals(), (Steps{{-200, false}}));
    EXPECT_EQ(bitrate->getSlowScore(), 0);
}

// The downward steps do not follow the order of the rates: 0.64 gives -100, but 0.44 gives -150.
// The upward ones do.
TEST_F(AutoBitrate, SlowStepsDependOnTheRateInBothDirections) {
    const struct {
        int displaySize;
        int delay;
        int step;
    } cases[] = {{3, 290, -200}, {1, 290, -150}, {2, 290, -100}, {3, 30, 200}, {2, 30, 150}, {1, 30, 100}};
    for (const auto& c : cases) {
        auto bitrate = make(c.displaySize);
        // Bounds the loop if no step ever comes. At 290 the score passes 10000 after 35 samples
        // (10150), while at 30 it falls by 5 a sample and needs about 2000. A delay of 290 also
        // stays below the 300 band, so no fast step interferes.
        int guard = 0;
        Steps slow;
        while (slow.empty() && ++guard < 5000) {
            samples(*bitrate, 1, c.delay);
            for (const auto& p : proposals())
                if (!p.second) slow.push_back(p);
        }
        ASSERT_EQ(slow.size(), 1u) << c.displaySize << "/" << c.delay;
        EXPECT_EQ(slow[0].first, c.step) << c.displaySize << "/" << c.delay;
    }
}

TEST_F(AutoBitrate, SamplesOlderThanAMinuteStopCounting) {
    auto bitrate = make(3);
    samples(*bitrate, 2, 1500);
    // The two earlier samples are now 63 and 62 seconds old, so the count restarts and three new
    // ones are needed.
    now += 61 * kSecond;
    samples(*bitrate, 1, 1500);
    EXPECT_TRUE(proposals().empty()) << "two old and one new do not make three";
    samples(*bitrate, 1, 1500);
    EXPECT_TRUE(proposals().empty());
    samples(*bitrate, 1, 1500);
    EXPECT_EQ(proposals(), (Steps{{-2000, true}}));

    auto edge = make(3);
    samples(*edge, 2, 1500);
    now += 59 * kSecond - 1; // the first sample will be a tick short of 61 s old: 60 whole seconds
    samples(*edge, 1, 1500);
    EXPECT_EQ(proposals(), (Steps{{-2000, true}})) << "sixty whole seconds still count";
}

TEST_F(AutoBitrate, AnAppliedChangeClearsTheHistoryAndTheDebugFlagFollowsThePreference) {
    // Only this test turns listening on, since it sends the change as a command event.
    auto bitrate = make(3, true);
    samples(*bitrate, 2, 1500);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        GameEvents::kCommandEvent, ZervaEventData::create(GameEvents::kChangeBitrate, 0));
    EXPECT_EQ(bitrate->getHistorySize(), 0u);
    samples(*bitrate, 1, 1500);
    EXPECT_TRUE(proposals().empty()) << "samples before the change never count";
    // The bracketed score is 1500, not 4500, so the change cleared the score along with the
    // history. The sample counts only in its highest band, leaving 300 and 600 at zero.
    EXPECT_EQ(bitrate->debugText(), "0(300) 0(600) 1(1000) 1.00(Rate) [1500]");

    std::vector<std::string> debug;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameEvents::kAutoBitrateDebugInfo,
        [&](cocos2d::EventCustom* e) { debug.push_back(*static_cast<std::string*>(e->getUserData())); });
    samples(*bitrate, 1, 10);
    proposals();
    EXPECT_TRUE(debug.empty()) << "the debug log is off";
    UserProfile::getInstance()->setOptionDebugLogPrint(true);
    // Adds 400 to the score of 1500, giving the 1900 in the expected text.
    samples(*bitrate, 1, 400);
    samples(*bitrate, 1, 10); // changes nothing: no text
    proposals();
    EXPECT_EQ(debug, (std::vector<std::string>{"1(300) 0(600) 1(1000) 1.00(Rate) [1900]"}));
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    // The profile is shared with later tests, so the flag is put back.
    UserProfile::getInstance()->setOptionDebugLogPrint(false);
}

} // namespace
