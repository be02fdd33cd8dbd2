/*
 * Runs the application's main loop from launch to return and checks what ends it and what makes it
 * draw a frame early. Each application is a small subclass on the stack whose launch hook sets up
 * the scene and whatever will stop or wake the loop. The director, the headless frame limit and
 * the no-sleep switch belong to the process, so the application tests start from a destroyed
 * director and put the settings back at the end. The wake-up request is also tested without a
 * loop. Stop signals are tested in child processes, because they change how the whole process
 * reacts.
 */
#include "EngineTestSupport.h"

#include "platform/CCFrameWake.h"
#include "platform/CCStopSignals.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace cocos2d;

namespace {

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setAnimationInterval(1.0f / 30.0f);
        Director::getInstance()->runWithScene(ZervaVirtualScene::create());
        page = Director::getInstance()->getRunningVirtualScene();
        // The extra reference keeps the page readable after run() has returned and the scene is
        // gone; the destructor gives it back.
        page->retain();
        page->scheduleUpdate();
        // Given no interval, the callback runs on every frame. It captures this, so the
        // application must outlive the loop.
        page->schedule([this](float) { ++frames; }, "count");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    ~CountingApp() override { CC_SAFE_RELEASE(page); }

    int frames = 0;
    Node* page = nullptr;
};

TEST(Application, RunStopsAtTheHeadlessFrameLimit) {
    Director::destroyInstance();
    Application::setHeadlessFrameLimit(5);
    // The frames follow one another without waiting for the thirty-a-second tick.
    Application::setRunWithoutSleep(true);
    {
        CountingApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(app.frames, 3); // the first frame has no elapsed time
        EXPECT_LE(app.frames, 5);
        EXPECT_FALSE(app.page->isRunning()); // left the scene graph on the way out
    }
    // The block above has ended, and destroying the application cleared the instance that its
    // constructor had set.
    EXPECT_EQ(Application::getInstance(), nullptr);
    // Zero means no limit.
    Application::setHeadlessFrameLimit(0);
    Application::setRunWithoutSleep(false);
    Director::destroyInstance();
}

TEST(Application, RunEndsWhenTheDirectorEnds) {
    Director::destroyInstance();
    class EndingApp : public Application {
    public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->runWithScene(ZervaVirtualScene::create());
            // Queued and not called here, so the end arrives in a frame of the running loop and
            // not during launch.
            Director::getInstance()->getScheduler()->performFunctionInCocosThread([] { Director::getInstance()->end(); });
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    // A backstop: were the end not noticed, the loop would still stop after 1000 frames instead of
    // hanging the test.
    Application::setHeadlessFrameLimit(1000);
    Application::setRunWithoutSleep(true);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    Application::setHeadlessFrameLimit(0);
    Application::setRunWithoutSleep(false);
    Director::destroyInstance();
}

TEST(Application, RequestedFramesRunAtOnceInsteadOfAtTheNextTick) {
    Director::destroyInstance();
    // Ticks half a minute apart: only requests can bring the frames sooner.
    class WokenApp : public Application {
    public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->setAnimationInterval(30.0f);
            Director::getInstance()->runWithScene(ZervaVirtualScene::create());
            // Each frame starts a thread that asks for the next one, so after the first frame the
            // requests carry the loop along.
            Director::getInstance()->getScheduler()->schedulePerFrame(
                [this](float) {
                    ++frames;
                    // From another thread, as the video decoder asks.
                    requesters.emplace_back([] { Application::requestFrame(); });
                },
                this, 0, false);
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        std::atomic<int> frames{0};
        std::vector<std::thread> requesters;
    } app;
    Application::setHeadlessFrameLimit(4);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    // Waiting for ticks 30 seconds apart, four frames would take well over a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_EQ(app.frames.load(), 4);
    Application::setHeadlessFrameLimit(0);
    // Destroying a thread that has not been joined would terminate the program. Joining also makes
    // sure that the last request has been made before it is taken on the next line.
    for (auto& requester : app.requesters) requester.join();
    FrameWake::take(); // the last frame's request
    Director::destroyInstance();
}

TEST(FrameWake, ARequestMadeBeforeTheWaitIsKeptAndTakenOnce) {
    // Clears a request that an earlier test may have left pending.
    FrameWake::take();
    FrameWake::request();
    FrameWake::request();
    const auto now = FrameWake::Clock::now();
    EXPECT_TRUE(FrameWake::waitUntil(now + std::chrono::seconds(30))) << "the request was made before the wait";
    // The first wait took the pending request, so this one runs into its deadline and returns
    // false.
    EXPECT_FALSE(FrameWake::waitUntil(FrameWake::Clock::now() + std::chrono::milliseconds(1)))
        << "two requests before one frame ask for that one frame";
    int woken = 0;
    FrameWake::setWaker([&] { ++woken; });
    // The first request calls the waker; the second finds one still pending and does not.
    FrameWake::request();
    FrameWake::request();
    // The waker refers to a local variable and must be removed before that goes out of scope.
    FrameWake::setWaker(nullptr);
    EXPECT_EQ(woken, 1) << "a window's event queue is woken once per pending request";
    // Waking does not use up the request: it is still there for one take.
    EXPECT_TRUE(FrameWake::take());
    EXPECT_FALSE(FrameWake::take());
}

// The system's requests to end the program, each in a process of its own as
// the program starts with them: one the program was started hearing ends its
// loop as the director's end does, and the loop returns (a signal that
// killed the process would end the child otherwise); a hang-up the program
// was started ignoring (nohup) stays ignored, so it outlives its terminal.
TEST(StopSignals, EachEndsTheLoopInOrderAndAHangUpStartedIgnoredStaysIgnored) {
    // In this style the child starts the test program afresh instead of carrying on from a fork,
    // so it does not inherit the state of threads from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        int signal;
        bool startedIgnored;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, false},
                          {"SIGINT", SIGINT, false},
                          {"SIGHUP, a closed terminal", SIGHUP, false},
                          {"SIGHUP under nohup", SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                std::signal(c.signal, c.startedIgnored ? SIG_IGN : SIG_DFL);
                StopSignals::install();
                if (c.startedIgnored) {
                    // Surviving this line is part of the check: with the default action a hang-up
                    // would kill the child here, and the exit code would be missing.
                    std::raise(c.signal);
                    struct sigaction now {};
                    ::sigaction(c.signal, nullptr, &now);
                    // A failed expectation in the child would not reach the parent, so the result
                    // travels as the exit code: 0 for still ignored, 1 for anything else.
                    std::_Exit(now.sa_handler == SIG_IGN ? 0 : 1);
                }
                class SignalledApp : public Application {
                public:
                    // A local class cannot use the variables of the function around it, so the
                    // signal is passed in.
                    explicit SignalledApp(int signal) : signal_(signal) {}
                    bool applicationDidFinishLaunching() override {
                        Director::getInstance()->runWithScene(ZervaVirtualScene::create());
                        ::kill(::getpid(), signal_);
                        // The signal has already been sent when launch succeeds, so the loop has
                        // to notice a stop that came before its first frame.
                        return true;
                    }
                    void applicationDidEnterBackground() override {}
                    void applicationWillEnterForeground() override {}

                private:
                    int signal_;
                } app(c.signal);
                // No frame limit: only the signal ends the loop.
                Application::setHeadlessFrameLimit(0);
                const int code = app.run();
                std::_Exit(code == 0 && Director::getInstance()->isEnded() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
