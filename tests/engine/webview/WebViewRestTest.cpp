// The web engine leaves the loop at rest on a still page: the loop of the
// window is played here without one (a tick, then a rest as long as the
// director allows, ended only by work handed to the UI thread, a frame's
// request or the rest's own end), and a page's timer, a click, a key, news
// posted from another thread and the engine's own time-outs each end the
// rest when they need the UI thread, bringing their picture with them.
#include <gtest/gtest.h>
#include <glib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "http/HttpTestServer.h"
#include "platform/CCFrameWake.h"
#include "renderer/CCTexture2D.h"
#include "testing/FramePump.h"
#include "testing/Patience.h"
#include "ui/UIWebEngine.h"
#include "ui/UIWebView.h"
#include "WebViewTestSupport.h"

namespace {

using cocos2d::Director;
using cocos2d::FrameWake;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::WebEngine;
using cocos2d::experimental::ui::WebView;
using cocos2d::testing::kPatience;
using namespace webviewtest;
using Clock = std::chrono::steady_clock;
using Key = cocos2d::EventKeyboard::KeyCode;

// The page's colour changes by a timer a click starts, and by a key at once.
constexpr const char* kTimerPage = R"HTML(<!doctype html><html><body style="margin:0;background:#10233B">
<script>
addEventListener('click', function () {
  setTimeout(function () { document.body.style.background = '#E8B23A'; }, 300);
});
addEventListener('keydown', function () { document.body.style.background = '#5B2A86'; });
</script></body></html>)HTML";

// A page that changes its colour at every frame of its own.
constexpr const char* kAnimatedPage = R"HTML(<!doctype html><html><body style="margin:0;background:#10233B">
<script>
var odd = false;
function step() {
  odd = !odd;
  document.body.style.background = odd ? '#1E5F4A' : '#10233B';
  requestAnimationFrame(step);
}
addEventListener('click', function () { requestAnimationFrame(step); });
</script></body></html>)HTML";

testserver::HttpTestReply html(const std::string& body) {
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, body);
    reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return reply;
}

class WebViewRest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.setReply("/timer", html(kTimerPage));
        server.setReply("/animated", html(kAnimatedPage));
        scene = cocos2d::ZervaVirtualScene::create();
        Director::getInstance()->runWithScene(scene);
        // What the window's loop asks after each tick.
        Director::getInstance()->setDrawOnlyOnChange(true);
        pump.frames(1);
        ASSERT_TRUE(WebView::isEngineAvailable()) << WebView::getEngineFailure();
        view = WebView::create();
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(Size(400, 300));
        view->setAnchorPoint(Vec2::ZERO);
        view->setPosition(Vec2(100, 100));
        bool finished = false;
        view->setOnDidFinishLoading([&](WebView*, const std::string&) { finished = true; });
        scene->addChild(view);
        view->loadURL(server.url(pagePath()));
        ASSERT_TRUE(pump.runUntil([&] { return finished; }));
        view->setOnDidFinishLoading(nullptr);
        ASSERT_TRUE(waitForPixel(pump, view, 200, 150, colour("#10233B")));
    }
    virtual const char* pagePath() const { return "/timer"; }
    void TearDown() override {
        FrameWake::clearWork();
        server.stop();
    }

    // The resting loop until `done` holds after a tick: each tick is
    // followed by the rest the director allows, as in the window, never
    // outlasting the guard. False at the guard.
    bool restingUntil(const std::function<bool()>& done, std::chrono::milliseconds guard = kPatience) {
        const auto end = Clock::now() + guard;
        while (Clock::now() < end) {
            FrameWake::clearWork();
            pump.frames(1);
            ++ticks;
            if (done()) return true;
            const double rest = Director::getInstance()->secondsUntilWork();
            if (!(rest > 0)) continue;
            auto until = end;
            if (rest < std::chrono::duration<double>(end - Clock::now()).count()) {
                until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(rest));
            }
            ++rests;
            FrameWake::restUntil(until);
        }
        return false;
    }
    // Ticks until the director first allows a rest: the page has painted.
    bool untilTheLoopRests() {
        return pump.runUntil([] { return Director::getInstance()->secondsUntilWork() > 0; });
    }

    cocos2d::testing::FramePump pump;
    testserver::HttpTestServer server;
    cocos2d::ZervaVirtualScene* scene = nullptr;
    WebView* view = nullptr;
    unsigned ticks = 0;
    unsigned rests = 0;
};

TEST_F(WebViewRest, AStillPageRestsNoLongerThanTheEnginesNextTimeOut) {
    ASSERT_TRUE(untilTheLoopRests()) << "the web engine keeps the loop ticking on a still page";
    // A time-out of the engine's context shortens the rest to its own, and
    // nothing else wakes this loop: the time-out's own end brings its tick.
    // What is checked is waited for: the loop at rest again once the
    // time-out is there (a late message of the page's process may come
    // first), then a rest that the time-out ends. A machine so busy that the
    // time-out went by before either tries again.
    bool restedUntilItsEnd = false;
    const auto until = Clock::now() + kPatience;
    for (int attempt = 1; !restedUntilItsEnd && Clock::now() < until; ++attempt) {
        SCOPED_TRACE(attempt);
        std::atomic<bool> fired{false};
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, 250, +[](gpointer flag) -> gboolean {
                static_cast<std::atomic<bool>*>(flag)->store(true);
                return G_SOURCE_REMOVE;
            },
            &fired, nullptr);
        double rest = 0;
        ASSERT_TRUE(pump.runUntil([&] {
            rest = Director::getInstance()->secondsUntilWork();
            return rest > 0 || fired.load();
        }));
        if (!fired.load()) {
            EXPECT_LE(rest, 0.25 + 1e-9) << "the rest outlasts the engine's next time-out";
            rests = 0;
            EXPECT_TRUE(restingUntil([&] { return fired.load(); }));
            restedUntilItsEnd = rests >= 1;
        }
        // The time-out ends before the next one is added, whatever came.
        ASSERT_TRUE(pump.runUntil([&] { return fired.load(); }));
    }
    EXPECT_TRUE(restedUntilItsEnd) << "no rest was ended by the time-out";
    EXPECT_TRUE(untilTheLoopRests()) << "and the loop rests again after it";
}

TEST_F(WebViewRest, NewsPostedFromAnotherThreadEndsTheRest) {
    ASSERT_TRUE(untilTheLoopRests());
    const std::uint64_t wakes = WebEngine::get().wakesByDescriptors();
    std::atomic<bool> ran{false};
    std::thread poster([&] {
        // As WebKit's own threads hand work to the page's thread.
        if (cocos2d::testing::waitFor([] { return FrameWake::isResting(); })) {
            g_idle_add(
                +[](gpointer flag) -> gboolean {
                    static_cast<std::atomic<bool>*>(flag)->store(true);
                    return G_SOURCE_REMOVE;
                },
                &ran);
        }
    });
    rests = 0;
    const bool done = restingUntil([&] { return ran.load(); });
    poster.join();
    EXPECT_TRUE(done);
    EXPECT_GE(rests, 1u);
    EXPECT_GT(WebEngine::get().wakesByDescriptors(), wakes) << "GLib's own wake-up ended the rest";
}

TEST_F(WebViewRest, APagesTimerAndAKeyWakeTheRestingLoopWithTheirPictures) {
    ASSERT_TRUE(untilTheLoopRests());
    // A click at rest starts the page's timer; its picture comes a few
    // hundred milliseconds later, while the loop rests.
    rests = 0;
    cocos2d::InputInjector::getInstance()->tap(Vec2(300, 250));
    EXPECT_TRUE(restingUntil([&] { return near(pagePixel(view, 200, 150), colour("#E8B23A")); }))
        << show(pagePixel(view, 200, 150));
    EXPECT_GE(rests, 1u) << "the loop rested while the timer ran";
    ASSERT_TRUE(untilTheLoopRests());

    view->requestFocus();
    ASSERT_TRUE(untilTheLoopRests());
    rests = 0;
    cocos2d::InputInjector::getInstance()->keyPressed(Key::KEY_A);
    cocos2d::InputInjector::getInstance()->keyReleased(Key::KEY_A);
    EXPECT_TRUE(restingUntil([&] { return near(pagePixel(view, 200, 150), colour("#5B2A86")); }))
        << show(pagePixel(view, 200, 150));
}

// Passing a frame along takes buffers of the picture's size beside the
// picture: a page standing still lets them go, paints again with new
// ones, and a view off the stage holds none.
TEST_F(WebViewRest, AStillPageKeepsNoBuffersBesideItsPicture) {
    ASSERT_TRUE(untilTheLoopRests());
    EXPECT_TRUE(pump.runUntil([&] { return view->getSpareBytes() == 0; }))
        << view->getSpareBytes() << " bytes kept by a still page";
    EXPECT_TRUE(near(pagePixel(view, 200, 150), colour("#10233B"))) << "the picture stays";

    view->requestFocus();
    cocos2d::InputInjector::getInstance()->keyPressed(Key::KEY_A);
    cocos2d::InputInjector::getInstance()->keyReleased(Key::KEY_A);
    ASSERT_TRUE(waitForPixel(pump, view, 200, 150, colour("#5B2A86"))) << show(pagePixel(view, 200, 150));
    EXPECT_TRUE(near(pagePixel(view, 10, 290), colour("#5B2A86"))) << show(pagePixel(view, 10, 290));
    EXPECT_TRUE(pump.runUntil([&] { return view->getSpareBytes() == 0; }));

    // Just painted, the view leaves the stage.
    cocos2d::InputInjector::getInstance()->tap(Vec2(300, 250));
    ASSERT_TRUE(waitForPixel(pump, view, 200, 150, colour("#E8B23A"))) << show(pagePixel(view, 200, 150));
    EXPECT_GT(view->getSpareBytes(), 0u) << "a page that just painted keeps them";
    view->retain();
    view->removeFromParent();
    EXPECT_EQ(view->getSpareBytes(), 0u);
    scene->addChild(view);
    view->release();
    pump.frames(1);
    EXPECT_TRUE(near(pagePixel(view, 200, 150), colour("#E8B23A"))) << show(pagePixel(view, 200, 150));
}

class WebViewRestAnimated : public WebViewRest {
protected:
    const char* pagePath() const override { return "/animated"; }
};

// An animation goes on at the page's own pace with the loop resting
// between its frames: every frame of the page wakes the loop, so its
// pictures keep coming (a loop left to the engine's time-outs would see a
// few in a minute).
TEST_F(WebViewRestAnimated, AnAnimationKeepsItsPicturesComingThroughTheRests) {
    ASSERT_TRUE(untilTheLoopRests());
    const auto generation = [this] { return view->getPageTexture()->getGeneration(); };
    cocos2d::InputInjector::getInstance()->tap(Vec2(300, 250));
    const auto first = generation();
    rests = 0;
    EXPECT_TRUE(restingUntil([&] { return generation() >= first + 60; })) << generation() - first << " pictures";
    EXPECT_GE(rests, 1u);
}

} // namespace
