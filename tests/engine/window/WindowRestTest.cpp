// The window's loop at rest: while nothing changes and nothing is due it
// stops ticking, and a timer due, an action, a task posted from a worker and
// an input event each bring the ticks back for as long as they need them.
// Ticks are counted by the director's own per-tick event; every span is
// measured by what ends it (a timer firing, an action's end), never by a
// time the test waits.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "2d/CCAction.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "WindowTestSupport.h"
#include "base/CCEventListenerKeyboard.h"
#include "platform/CCApplication.h"
#include "platform/CCFrameWake.h"
#include "testing/Patience.h"

using namespace cocos2d;

namespace {

using Steady = std::chrono::steady_clock;

using cocos2d::testing::waitFor;

// What the director's ticks and frames were at a moment of the UI thread.
// The window system's own events (shown, exposed, resized) wake the loop and
// may draw again: they are counted, and each may add a tick and a frame. A
// mark counts those its tick took before it as after it, as the tick draws
// for them after the mark.
struct Mark {
    unsigned ticks = 0;
    unsigned drawn = 0;
    unsigned windowEvents = 0;
};

// The application with a scene of one sprite; `script` runs on a thread of
// its own (as a worker would) and talks to the UI thread by posted tasks
// and input events only. The loop ends when the script returns.
class RestingApp : public Application {
public:
    explicit RestingApp(std::function<void(RestingApp&)> script) : script_(std::move(script)) {}

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
        // The director's clock runs with the steady clock plus what the
        // script adds, so a rest can be made to last as long as it needs.
        director->setClock([this] {
            return std::chrono::duration<double>(Steady::now().time_since_epoch()).count() + skipped.load();
        });
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(20, 40, 60, 255), 1920, 1080));
        sprite = Sprite::createWithTexture(windowtest::solidTexture(40, 40, {200, 100, 50, 255}));
        sprite->setPosition(Vec2(100, 100));
        scene->addChild(sprite);
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_BEFORE_UPDATE,
                                                               [this](EventCustom*) {
                                                                   ++ticks;
                                                                   tickBegan = Steady::now();
                                                               });
        director->getEventDispatcher()->addCustomEventListener(Director::EVENT_AFTER_UPDATE, [this](EventCustom*) {
            windowEventsBeforeTick = windowEvents.load();
            if (afterUpdate) afterUpdate();
        });
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) {
            if (onKey) onKey();
            ++keysSeen;
        };
        director->runWithScene(scene);
        // The window's first expose draws again; the spans start after it.
        SDL_AddEventWatch(&RestingApp::watch, this);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        driver_ = std::thread([this] {
            script_(*this);
            Director::runOnCocosThread([] { Director::getInstance()->end(); });
        });
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    // Runs `task` on the UI thread and waits until it ran.
    void onUi(const std::function<void()>& task) {
        std::atomic<bool> ran{false};
        Director::runOnCocosThread([&] {
            task();
            ran = true;
        });
        ASSERT_TRUE(waitFor([&] { return ran.load(); }));
    }
    // UI thread.
    Mark mark() const { return {ticks, Director::getInstance()->getTotalFrames(), windowEventsBeforeTick}; }

    // Until the loop rests: nothing scheduled is due and nothing changed.
    void waitForRest() {
        ASSERT_TRUE(waitFor([this] { return exposed.load() && FrameWake::isResting(); }));
    }

    // A key as the window system hands it over, from this thread.
    static void pushKey(SDL_EventType type) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_a;
        event.key.keysym.scancode = SDL_SCANCODE_A;
        SDL_PushEvent(&event);
    }

    static int watch(void* self, SDL_Event* event) {
        auto* app = static_cast<RestingApp*>(self);
        if (event->type == SDL_WINDOWEVENT) ++app->windowEvents;
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED) app->exposed = true;
        return 0;
    }

    int runAndJoin() {
        const int result = run();
        SDL_DelEventWatch(&RestingApp::watch, this);
        if (driver_.joinable()) driver_.join();
        return result;
    }

    Sprite* sprite = nullptr;
    unsigned ticks = 0; // UI thread
    unsigned windowEventsBeforeTick = 0; // UI thread
    std::atomic<int> keysSeen{0};
    std::atomic<bool> exposed{false};
    std::atomic<unsigned> windowEvents{0};
    std::atomic<double> skipped{0};
    std::function<void()> onKey;       // UI thread
    std::function<void()> afterUpdate; // UI thread
    // When the tick under way began (UI thread): what the loop times its
    // next tick from, before a busy machine holds the thread in the tick.
    Steady::time_point tickBegan;

private:
    std::function<void(RestingApp&)> script_;
    std::thread driver_;
};

class WindowRest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        setenv("ZERVA_WINDOW", "1", 1);
    }
    void TearDown() override {
        unsetenv("ZERVA_WINDOW");
        Director::destroyInstance();
    }
    void run(std::function<void(RestingApp&)> script) {
        RestingApp app(std::move(script));
        ASSERT_EQ(app.runAndJoin(), 0);
    }
};

TEST_F(WindowRest, AnIdlePageSleepsUntilItsTimerIsDueAndDrawsNothing) {
    Mark scheduled, fired;
    std::atomic<bool> done{false};
    run([&](RestingApp& app) {
        app.waitForRest();
        app.onUi([&] {
            scheduled = app.mark();
            app.sprite->scheduleOnce(
                [&](float) {
                    fired = app.mark();
                    done = true;
                },
                1.0f, "due");
        });
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
    });
    // A loop that ticked on would have ticked about thirty times: the tick
    // that took the timer in, one that starts its count, the one it fires in.
    const unsigned windowEvents = fired.windowEvents - scheduled.windowEvents;
    EXPECT_LE(fired.ticks - scheduled.ticks, 3u + windowEvents);
    EXPECT_LE(fired.drawn - scheduled.drawn, windowEvents);
}

TEST_F(WindowRest, AnActionTicksAndDrawsUntilItEndsAndThenTheLoopRests) {
    Mark started, ended, later;
    std::atomic<bool> done{false};
    run([&](RestingApp& app) {
        app.waitForRest();
        app.onUi([&] {
            started = app.mark();
            app.sprite->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(200, 0)), CallFunc::create([&] {
                                                       ended = app.mark();
                                                       app.sprite->scheduleOnce(
                                                           [&](float) {
                                                               later = app.mark();
                                                               done = true;
                                                           },
                                                           1.0f, "after");
                                                   }),
                                                   nullptr));
        });
        ASSERT_TRUE(waitFor([&] { return done.load(); }));
    });
    EXPECT_GE(ended.ticks - started.ticks, 2u);
    EXPECT_GE(ended.drawn - started.drawn, 2u);
    // The frame of its last step, then nothing until the timer.
    const unsigned windowEvents = later.windowEvents - ended.windowEvents;
    EXPECT_LE(later.ticks - ended.ticks, 3u + windowEvents);
    EXPECT_LE(later.drawn - ended.drawn, 1u + windowEvents);
}

TEST_F(WindowRest, ATaskFromAWorkerAndAKeyEachEndARestWithNothingDue) {
    std::atomic<bool> ran{false};
    run([&](RestingApp& app) {
        // Nothing is scheduled: without a wake the loop rests for good.
        app.waitForRest();
        Director::runOnCocosThread([&] { ran = true; });
        ASSERT_TRUE(waitFor([&] { return ran.load(); }));
        app.waitForRest();
        RestingApp::pushKey(SDL_KEYDOWN);
        ASSERT_TRUE(waitFor([&] { return app.keysSeen.load() == 1; }));
        RestingApp::pushKey(SDL_KEYUP);
    });
    EXPECT_TRUE(ran.load());
}

TEST_F(WindowRest, WhatAKeyStartsAfterALongRestStartsFromItsBeginning) {
    float firstStepX = -1;
    std::atomic<bool> stepped{false};
    run([&](RestingApp& app) {
        app.onUi([&] {
            app.onKey = [&] {
                app.sprite->runAction(MoveBy::create(1.0f, Vec2(500, 0)));
                app.afterUpdate = [&] {
                    if (stepped) return;
                    firstStepX = app.sprite->getPositionX();
                    stepped = true;
                };
            };
        });
        app.waitForRest();
        // Ten seconds go by on the director's clock while the loop rests.
        app.skipped = 10.0;
        RestingApp::pushKey(SDL_KEYDOWN);
        ASSERT_TRUE(waitFor([&] { return stepped.load(); }));
        RestingApp::pushKey(SDL_KEYUP);
    });
    // Not at its end (600) after the tick the key came in.
    EXPECT_LT(firstStepX, 200.0f);
}

// A picture's frame request, as the video decoder makes one, ends a rest
// with a tick at once, however long the interval: the picture does not wait
// for the next tick.
TEST_F(WindowRest, APicturesFrameEndsARestWithATickAtOnce) {
    std::atomic<unsigned> ticks{0};
    run([&](RestingApp& app) {
        // The window's first expose comes in before the long interval: one
        // that came after it would be drawn at the next tick, two minutes on.
        app.waitForRest();
        // Longer than the wait below: only the request brings the tick in time.
        app.onUi([&] {
            Director::getInstance()->setAnimationInterval(120);
            app.afterUpdate = [&] { ticks = app.ticks; };
        });
        app.waitForRest();
        const unsigned before = ticks.load();
        FrameWake::request();
        EXPECT_TRUE(waitFor([&] { return ticks.load() > before; }));
        // A task waits out the interval after a rest; a frame brings it in.
        Director::runOnCocosThread([&] {
            app.afterUpdate = nullptr;
            Director::getInstance()->setAnimationInterval(1.0f / 60);
        });
        FrameWake::request();
    });
}

// Input that a tick takes in with its own poll of the window (a key that
// came while the tick before ran, its wait cut short by a picture's frame
// request) is that tick's work, done by it: the loop rests after the tick
// rather than staying awake for the rest of the interval with nothing to
// do, here two minutes long. A window's first events come in this way.
TEST_F(WindowRest, InputATickTakesInByItselfLeavesTheLoopFreeToRestAfterIt) {
    run([&](RestingApp& app) {
        app.waitForRest();
        app.onUi([&] {
            Director::getInstance()->setAnimationInterval(120);
            app.afterUpdate = [pushed = false]() mutable {
                if (pushed) return;
                pushed = true;
                // Queued for the next tick's poll: the frame request ends
                // the wait between the ticks before the key is read.
                RestingApp::pushKey(SDL_KEYDOWN);
                FrameWake::request();
            };
        });
        ASSERT_TRUE(waitFor([&] { return app.keysSeen.load() == 1; }));
        app.waitForRest();
        // A task waits out the interval after a rest; a frame brings it in.
        Director::runOnCocosThread([&] {
            app.afterUpdate = nullptr;
            Director::getInstance()->setAnimationInterval(1.0f / 60);
        });
        FrameWake::request();
        RestingApp::pushKey(SDL_KEYUP);
    });
}

// While the loop ticks on (a per-frame update that is never idle), a
// stream's pictures are its ticks: after a picture's tick the schedule's
// next tick comes a whole interval later, not on top of the pictures.
TEST_F(WindowRest, APicturesFrameStandsForTheTickItCameBefore) {
    constexpr double kInterval = 0.2;
    struct Tick {
        Steady::time_point at;
        std::uint64_t requests;
    };
    std::vector<Tick> ticks; // UI thread, read once the loop has ended
    run([&](RestingApp& app) {
        app.onUi([&] {
            Director::getInstance()->setAnimationInterval(static_cast<float>(kInterval));
            app.sprite->scheduleUpdate();
            app.afterUpdate = [&] { ticks.push_back({app.tickBegan, FrameWake::requestCount()}); };
        });
        // Three pictures an interval, as a stream faster than the interface.
        for (int i = 0; i < 30; ++i) {
            FrameWake::request();
            std::this_thread::sleep_for(std::chrono::duration<double>(kInterval / 3));
        }
        app.onUi([&] {
            app.afterUpdate = nullptr;
            app.sprite->unscheduleUpdate();
            Director::getInstance()->setAnimationInterval(1.0f / 60);
        });
    });
    unsigned pictures = 0;
    std::vector<double> early;
    for (size_t i = 1; i + 1 < ticks.size(); ++i) {
        if (ticks[i].requests == ticks[i - 1].requests) continue;
        ++pictures;
        if (ticks[i + 1].requests != ticks[i].requests) continue;
        const double gap = std::chrono::duration<double>(ticks[i + 1].at - ticks[i].at).count();
        if (gap < kInterval / 2) early.push_back(gap);
    }
    EXPECT_GE(pictures, 10u);
    EXPECT_TRUE(early.empty()) << early.size() << " ticks of the schedule came soon after a picture's, the first "
                               << early.front() << " s after it";
}

} // namespace
