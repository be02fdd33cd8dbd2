/*
 * Pins down when, how often and in what order the scheduler runs timers, per-frame updates and
 * posted functions. The fixture tests share one running scene and move time through the pump, so
 * expected counts follow from its clock and frame length. Callbacks mostly record into locals of
 * the test, which are compared once the frames are over. The last two tests build a Scheduler of
 * their own, move it with update() and ask secondsUntilDue() after each change.
 */
#include "EngineTestSupport.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace cocos2d;
using enginetest::EngineTest;

namespace {

class SchedulerTest : public EngineTest {
protected:
    // Timers of a node that is not running wait, as a later test shows, so the page has to be
    // running before a test schedules on it. The frame pumped here comes after the scene is set up
    // and before the test body.
    void SetUp() override {
        page = runEmptyScene();
        pump.frames(1);
    }
    ZervaVirtualScene* page = nullptr;
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first: 2 gives three calls, 0 gives one.
    unsigned int repeat;
    // A delay above zero takes the place of the first interval: 0.25 with an interval of 0.5 gives
    // calls at 0.25, 0.75 and 1.25. With zero the first call comes a full interval after
    // scheduling.
    float delay;
    // Chosen between due times, so that frame rounding cannot change the count: 0.45 lies well
    // after the call at 0.4 and before the one at 0.5.
    double runFor;
    std::vector<double> expectedTimes; // seconds after scheduling
};

// GoogleTest finds this by argument-dependent lookup and shows the name instead of the raw bytes
// of the struct.
void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

class TimerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresAtTheExpectedTimes) {
    const TimerCase& c = GetParam();
    std::vector<double> times;
    double start = pump.now();
    // The clock is read inside the callback, so an entry is the time of the frame that made the
    // call, not the ideal due time.
    page->schedule([&](float) { times.push_back(pump.now() - start); }, c.interval, c.repeat, c.delay, "timer");
    pump.advance(c.runFor);
    // Has to stop the test on a mismatch: the loop below uses the same index for both lists.
    ASSERT_EQ(times.size(), c.expectedTimes.size()) << c.name;
    for (size_t i = 0; i < times.size(); ++i) {
        // Within one frame after the ideal time.
        EXPECT_GE(times[i], c.expectedTimes[i] - 1e-6) << c.name << " call " << i;
        // A timer can fire only when a frame comes. With frames of 1/30 s a call due at 0.25 falls
        // in the eighth frame, at about 0.267. The 1e-6 takes up rounding in the summed times.
        EXPECT_LT(times[i], c.expectedTimes[i] + pump.frameInterval() + 1e-6) << c.name << " call " << i;
    }
}

// Tests are named by index because GoogleTest allows only letters, digits and underscores in a
// name, and the case names hold spaces and a dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTiming,
    ::testing::Values(TimerCase{"every 0.1 s", 0.1f, CC_REPEAT_FOREVER, 0.0f, 0.45, {0.1, 0.2, 0.3, 0.4}},
                      TimerCase{"repeat 2 means three calls", 0.2f, 2, 0.0f, 2.0, {0.2, 0.4, 0.6}},
                      TimerCase{"delay then interval", 0.5f, CC_REPEAT_FOREVER, 0.25f, 1.3, {0.25, 0.75, 1.25}},
                      TimerCase{"once after a delay", 0.0f, 0, 0.3f, 2.0, {0.3}},
                      TimerCase{"every frame", 0.0f, 3, 0.0f, 1.0, {1 / 30.0, 2 / 30.0, 3 / 30.0, 4 / 30.0}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndTheSameKeyReplacesTheTimer) {
    int first = 0, second = 0;
    page->scheduleOnce([&](float) { ++first; }, 0.2f, "k");
    // Comes before the first timer is due and uses the same node and key, so nothing runs at 0.2
    // and the replacement runs at 0.4.
    page->scheduleOnce([&](float) { ++second; }, 0.4f, "k");
    pump.advance(1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(page->isScheduled("k"));
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallbackStopsIt) {
    int calls = 0;
    page->schedule(
        [&](float) {
            ++calls;
            page->unschedule("self");
        },
        0.1f, "self");
    // One second covers about ten intervals, so a count of 1 means the removal took hold within
    // the first call.
    pump.advance(1.0);
    EXPECT_EQ(calls, 1);
}

// The scheduler keeps what it walks from frame to frame; what a callback
// holds is given back all the same the moment it is unscheduled, whether
// from outside a frame or from inside its own call.
TEST_F(SchedulerTest, AnUnscheduledCallbackLetsGoOfWhatItHoldsAtOnce) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto held = std::make_shared<int>(0);
    // Only the addresses matter: the scheduler tells targets apart by them, and the values are not
    // read.
    int target = 0, other = 0;
    scheduler->schedulePerFrame([held](float) { ++*held; }, &target, 0, false);
    scheduler->schedule([held](float) {}, &other, 0.0f, false, "timer");
    pump.frames(2);
    EXPECT_EQ(*held, 2);
    // One reference is the local and one sits in each of the two stored callbacks. A count back at
    // 1 therefore means both closures have been destroyed.
    EXPECT_EQ(held.use_count(), 3);
    scheduler->unscheduleUpdate(&target);
    scheduler->unschedule("timer", &other);
    EXPECT_EQ(held.use_count(), 1) << "nothing kept for the next frame's walk";

    // This closure removes its own entry while it is still running, so its copy of the pointer can
    // go only after the call, yet before the frame is over.
    scheduler->schedulePerFrame(
        [held, scheduler, &target](float) {
            ++*held;
            scheduler->unscheduleUpdate(&target);
        },
        &target, 0, false);
    pump.frames(1);
    EXPECT_EQ(held.use_count(), 1) << "gone with the frame it unscheduled itself in";
    pump.frames(2);
    // Two calls of the first callback and one of the second; the last two frames add nothing.
    EXPECT_EQ(*held, 3);
}

TEST_F(SchedulerTest, TimersOfANodeThatIsNotRunningWaitForItsEntry) {
    int calls = 0;
    Node* node = Node::create();
    node->retain(); // outlives the frames' pool drains
    node->schedule([&](float) { ++calls; }, 0.1f, "t");
    pump.advance(0.5);
    EXPECT_EQ(calls, 0);
    page->addChild(node);
    // Calls come at about 0.1, 0.2 and 0.3 after entry. The half second spent outside the scene is
    // not made up for.
    pump.advance(0.35);
    EXPECT_EQ(calls, 3);
    // Passing false skips the cleanup that would drop the timers, so they are merely paused.
    node->removeFromParentAndCleanup(false);
    pump.advance(0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(node->isScheduled("t")); // paused, not gone
    node->release();
}

// Records its update calls in a shared order list.
class Updater : public Node {
public:
    // The node comes back autoreleased, so it needs a parent or a retain before the pool drains.
    // The list is borrowed and must outlive the updates; null will do as long as update() is not
    // scheduled.
    static Updater* create(int id, std::vector<int>* order) {
        auto* node = new Updater();
        node->id_ = id;
        node->order_ = order;
        node->autorelease();
        return node;
    }
    void update(float) override { order_->push_back(id_); }

private:
    int id_ = 0;
    std::vector<int>* order_ = nullptr;
};

// Lower numbers run first: nodes 1 and 4 at -3, then 2 and 3 at 0, then 0 at 5. Within one
// priority the order of scheduling decides.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInArrivalOrder) {
    std::vector<int> order;
    const int priorities[] = {5, -3, 0, 0, -3};
    for (int i = 0; i < 5; ++i) {
        Updater* node = Updater::create(i, &order);
        page->addChild(node);
        node->scheduleUpdateWithPriority(priorities[i]);
    }
    pump.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 3, 0}));
}

TEST_F(SchedulerTest, AFrameRunsInputActionsUpdatesTimersThenPostedFunctions) {
    std::vector<std::string> order;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { order.push_back("input"); };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    InputInjector::getInstance()->keyPressed(EventKeyboard::KeyCode::KEY_SPACE);
    // Serves just as the target of the action, the per-frame function and the timer. Its own
    // update() is not scheduled, so the null list is not touched.
    Updater* node = Updater::create(0, nullptr);
    page->addChild(node);
    // The delay is shorter than a frame, so the action falls due within the single frame pumped
    // below.
    node->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { order.push_back("action"); }),
                                     nullptr));
    scheduler()->schedulePerFrame([&](float) { order.push_back("update"); }, node, 0, false);
    node->schedule([&](float) { order.push_back("timer"); }, 0.0f, "t");
    scheduler()->performFunctionInCocosThread([&] { order.push_back("posted"); });
    pump.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "action", "update", "timer", "posted"}));
}

TEST_F(SchedulerTest, PostedFunctionsComeFromAnyThreadAndAReplyWaitsAFrame) {
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) scheduler()->performFunctionInCocosThread([&] { ++ran; });
        });
    }
    for (auto& w : workers) w.join();
    // After the joins all 400 functions are posted, yet none has run: posting queues them and
    // leaves the running to the next frame.
    EXPECT_EQ(ran.load(), 0);
    pump.frames(1);
    EXPECT_EQ(ran.load(), 400);

    int rounds = 0;
    // Captures itself by reference, so the variable must live until the third round has run.
    // Posting from inside a posted function puts the next round in the next frame, hence 1 after
    // one frame and 3 after three.
    std::function<void()> again = [&] {
        if (++rounds < 3) scheduler()->performFunctionInCocosThread(again);
    };
    scheduler()->performFunctionInCocosThread(again);
    pump.frames(1);
    EXPECT_EQ(rounds, 1);
    pump.frames(2);
    EXPECT_EQ(rounds, 3);
}

TEST_F(SchedulerTest, OnlyTheThreadThatMadeItIsTheCocosThread) {
    EXPECT_TRUE(scheduler()->isCocosThread());
    // Starts as true so that the false checked below must come from the other thread.
    bool elsewhere = true;
    std::thread([&] { elsewhere = scheduler()->isCocosThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(SchedulerTest, DeletingTheTargetInsideItsOwnTimerIsSafe) {
    Node* node = Node::create();
    page->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->removeFromParent();
        },
        0.1f, "t");
    // Falls due together with "t", whose callback takes the node away. If this timer still ran
    // afterwards, the count would be 2.
    node->schedule([&](float) { ++calls; }, 0.1f, "u");
    pump.advance(0.5);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

TEST_F(SchedulerTest, ALongFrameFiresEveryIntervalItCovered) {
    int calls = 0;
    page->schedule([&](float dt) {
        ++calls;
        // A call is handed its own interval, not the full second of the step.
        EXPECT_FLOAT_EQ(dt, 0.1f);
    }, 0.1f, 4, 0.0f, "burst");
    // Ten intervals fit into this second, but a repeat of 4 ends the timer after five calls, all
    // made in this step.
    pump.step(1.0);
    EXPECT_EQ(calls, 5);
}

} // namespace

namespace {

// How long a resting loop may wait, from what is scheduled: the time to the
// first timer due, counted on the scheduler's own (pumped) clock; nothing
// while an update is awake or a task waits.
TEST(SchedulerRest, TheWaitIsTheTimeToTheFirstTimerDueAndNothingWhileWorkWaits) {
    // Not the director's scheduler: time passes here only through the update() calls below, and
    // the test drops its own reference at the end.
    auto* scheduler = new Scheduler();
    int target = 0, other = 0, paused = 0;
    const double never = std::numeric_limits<double>::infinity();
    EXPECT_EQ(scheduler->secondsUntilDue(), never);

    scheduler->schedule([](float) {}, &target, 2.0f, false, "two");
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 2.0);
    scheduler->update(0.5f);
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 1.5);
    // Interval 0 and repeat 0 leave just the delay, so this is due in 1.0 s, ahead of the 1.5 s
    // still left to "two".
    scheduler->schedule([](float) {}, &other, 0.0f, 0, 1.0f, false, "delayed");
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 1.0);
    scheduler->schedule([](float) {}, &paused, 0.1f, true, "paused");
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 1.0) << "a paused target's timer waits with it";
    scheduler->setTimeScale(2.0f);
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 0.5) << "twice as fast: due in half the time";
    scheduler->setTimeScale(1.0f);

    bool idle = false;
    scheduler->schedulePerFrame([](float) {}, &target, 0, false);
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0) << "an update without an idle test is always awake";
    // The test is asked again on each query: flipping the flag alone, with no call to the
    // scheduler, moves the answer from 0 to the timer's 1.0.
    scheduler->setUpdateIdleTest(&target, [&] { return idle; });
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0);
    idle = true;
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 1.0);

    scheduler->performFunctionInCocosThread([] {});
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0) << "a posted task";
    // An update of zero seconds runs the posted task without bringing the timers any closer.
    scheduler->update(0.0f);
    scheduler->schedule([](float) {}, &other, 0.0f, false, "every frame");
    scheduler->update(0.0f);
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0) << "a timer of every frame";
    scheduler->unscheduleAll();
    EXPECT_EQ(scheduler->secondsUntilDue(), never);
    scheduler->release();
}

// An update that waits on something with a clock of its own (the web
// engine's next time-out) rests until then, whatever the time scale.
TEST(SchedulerRest, AnUpdateRestingForAWhileIsDueWhenItSays) {
    auto* scheduler = new Scheduler();
    int waiting = 0, timed = 0;
    const double never = std::numeric_limits<double>::infinity();
    double rest = 0.25;
    scheduler->schedulePerFrame([](float) {}, &waiting, Scheduler::PRIORITY_SYSTEM, false);
    // The function returns the seconds its update can rest: 0 means awake and infinity means it
    // asks for nothing. The shortest of this and the timers' waits wins, so 0.25 beats 2.0, and
    // 2.0 beats 3.0.
    scheduler->setUpdateRestTest(&waiting, [&] { return rest; });
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 0.25);
    scheduler->schedule([](float) {}, &timed, 2.0f, false, "two");
    scheduler->update(0.0f);
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 0.25) << "before a later timer";
    rest = 3.0;
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 2.0) << "after an earlier one";
    // At scale 0 the timer never comes due, while the rest time is not scaled and stays at 3.0.
    scheduler->setTimeScale(0.0f);
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 3.0) << "stopped timers leave its own time";
    scheduler->setTimeScale(1.0f);
    rest = never;
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 2.0);
    rest = 0;
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0) << "awake";
    scheduler->pauseTarget(&waiting);
    EXPECT_DOUBLE_EQ(scheduler->secondsUntilDue(), 2.0) << "a paused update is not asked";
    scheduler->resumeTarget(&waiting);
    scheduler->setUpdateRestTest(&waiting, nullptr);
    EXPECT_EQ(scheduler->secondsUntilDue(), 0.0) << "without its test it is awake again";
    scheduler->unscheduleAll();
    scheduler->release();
}

} // namespace
