#include "UiTestSupport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/LanguageManager.h"
#include "core/UiThread.h"
#include "testing/FramePump.h"
#include "testing/Patience.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {

// The toasts on the running scene, the one shown first; the manager's
// queue holds the ones behind it.
std::vector<std::string> shownToasts() {
    std::vector<std::string> texts;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) {
            auto* text = dynamic_cast<ui::Text*>(toast->getChildByTag(Toast::kTextTag));
            texts.push_back(text ? text->getString() : "<no text>");
        }
    }
    return texts;
}

class ToastCalls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
            R"(<resources><string name="saved">Saved</string><string name="blank"></string></resources>)"));
    }
    void TearDown() override {
        ToastManager::destroyInstance();
        LanguageManager::destroyInstance();
        UiTest::TearDown();
    }
};

using UiThreadCalls = UiTest;

} // namespace

TEST_F(ToastCalls, EmptyTextsShowOnlyWhereTheCallerAllowsThem) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::optional<std::string> shown; // none: no toast at all
    };
    const Case cases[] = {
        {"text", [] { ToastManager::showText("Hello"); }, "Hello"},
        {"empty text", [] { ToastManager::showText(""); }, ""},
        {"empty text, skipped", [] { ToastManager::showText("", EmptyToast::Skip); }, std::nullopt},
        {"text, skip empty", [] { ToastManager::showText("Hi", EmptyToast::Skip); }, "Hi"},
        {"key", [] { ToastManager::showKey("saved"); }, "Saved"},
        {"key with a time", [] { ToastManager::showKey("saved", 500); }, "Saved"},
        {"missing key shows itself", [] { ToastManager::showKey("nowhere"); }, "nowhere"},
        {"blank key, skipped", [] { ToastManager::showKey("blank", EmptyToast::Skip); }, std::nullopt},
        {"blank key", [] { ToastManager::showKey("blank"); }, ""},
    };
    for (const Case& c : cases) {
        c.call();
        pump.frames(1);
        const std::vector<std::string> shown = shownToasts();
        if (c.shown) {
            EXPECT_EQ(shown, std::vector<std::string>{*c.shown}) << c.name;
        } else {
            EXPECT_TRUE(shown.empty()) << c.name;
        }
        // The next case starts on a free slot, with no toast left over.
        std::vector<Node*> toasts;
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<Toast*>(child)) toasts.push_back(child);
        }
        for (Node* toast : toasts) toast->removeFromParent();
        ToastManager::destroyInstance();
    }
}

TEST_F(UiThreadCalls, APostedTaskRunsAfterItsCallerAndItsEventReachesTheListener) {
    std::vector<std::string> order;
    auto* listener = ui_thread::dispatcher()->addCustomEventListener("ui thread test", [&](EventCustom* event) {
        order.push_back(std::string("event ") + static_cast<const char*>(event->getUserData()));
    });
    static const char kData[] = "data";
    ui_thread::post([] { ui_thread::dispatch("ui thread test", const_cast<char*>(kData)); });
    order.push_back("caller");
    pump.frames(1);
    ui_thread::dispatcher()->removeEventListener(listener);
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "event data"}));
}

// Workers hand their results over at any time, also while the interface's
// director ends and the next one starts (a test's pumped director, the
// program's end): a hand-over never meets a director that is going, never
// makes one on the worker, and what it hands over runs, or is dropped, on
// the thread that runs the frames.
TEST(UiThreadPosts, WorkersHandOverWhileDirectorsEndAndStart) {
    struct Tally {
        std::atomic<int> posted{0};
        std::atomic<int> gone{0};
        std::atomic<int> ran{0};
        std::atomic<int> ranElsewhere{0};
        std::atomic<int> droppedElsewhere{0};
    };
    // Dies with the task that holds it: where the task went.
    struct Probe {
        Probe(std::shared_ptr<Tally> tally, std::thread::id frames) : tally(std::move(tally)), frames(frames) {}
        ~Probe() {
            if (std::this_thread::get_id() != frames) ++tally->droppedElsewhere;
            ++tally->gone;
        }
        std::shared_ptr<Tally> tally;
        std::thread::id frames;
    };
    const auto tally = std::make_shared<Tally>();
    const std::thread::id frames = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([&done, tally, frames] {
            while (!done) {
                // A few hundred under way at most, so the queues stay small.
                if (tally->posted - tally->gone > 300) {
                    std::this_thread::yield();
                    continue;
                }
                ++tally->posted;
                auto probe = std::make_shared<Probe>(tally, frames);
                ui_thread::post([probe = std::move(probe), tally, frames] {
                    ++tally->ran;
                    if (std::this_thread::get_id() != frames) ++tally->ranElsewhere;
                });
            }
        });
    }
    // Forty directors at least, and more until a worker's task has run on
    // one of them: a busy machine may not schedule the workers at once.
    const auto giveUp = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    for (int round = 0; round < 40 || (tally->ran == 0 && std::chrono::steady_clock::now() < giveUp); ++round) {
        cocos2d::testing::FramePump pump;
        pump.frames(2);
    }
    done = true;
    for (std::thread& worker : workers) worker.join();
    // What came after the last director is dropped with the next one's end.
    Director::destroyInstance();
    EXPECT_GT(tally->ran.load(), 0);
    EXPECT_EQ(tally->ranElsewhere.load(), 0);
    EXPECT_EQ(tally->droppedElsewhere.load(), 0);
    EXPECT_EQ(tally->gone.load(), tally->posted.load()) << "a task was kept for good";
}
