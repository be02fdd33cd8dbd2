#include "UiTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/LanguageManager.h"
#include "core/UiThread.h"
#include "testing/FramePump.h"
#include "testing/Patience.h"
#include "ui/BigDialogMessage.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {

// The toasts on the running scene, the one shown first; the manager's
// queue holds the ones behind it.
// The rect a node covers on the screen.
Rect screenRect(const Node* node) {
    const Vec2 low = node->convertToWorldSpace(Vec2::ZERO);
    const Vec2 high = node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

Toast* toastOnScreen() {
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) return toast;
    }
    return nullptr;
}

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

// A toast stands above every dialog, those opened after it too (a QR code's
// shade covered it), and off the buttons of the exit question, whose row
// comes down into the toasts' band.
TEST_F(ToastCalls, AToastsWordsStandOnItsDarkPlate) {
    // Without its frame in the sheet the words would stand bare over the
    // page's own words and pictures.
    SpriteFrame* plate = SpriteFrameCache::getInstance()->getSpriteFrameByName("zerva_tips_background.png");
    ASSERT_NE(plate, nullptr);
    ToastManager::showText("已加入排队");
    pump.frames(2);
    Toast* toast = toastOnScreen();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getFileName(), "zerva_tips_background.png");
    EXPECT_TRUE(toast->isScale9Enabled());
    const Rect words = screenRect(toast->getChildByTag(Toast::kTextTag));
    EXPECT_TRUE(screenRect(toast).containsPoint(words.origin));
    EXPECT_TRUE(screenRect(toast).containsPoint(Vec2(words.getMaxX(), words.getMaxY())));
}

TEST_F(ToastCalls, ToastsStandAboveDialogsAndClearOfTheirButtons) {
    for (bool dialogFirst : {true, false}) {
        SCOPED_TRACE(dialogFirst ? "dialog open before the toast" : "dialog opened under the toast");
        BigDialogMessage* question = BigDialogMessage::create(nullptr, false);
        ASSERT_NE(question, nullptr);
        question->setMessage("Leave?");
        ui::Button* cancel = question->addButton("Cancel", true);
        ui::Button* sure = question->addButton("Sure", false);
        question->layoutButtons();
        if (dialogFirst) question->show();
        ToastManager::showKey("saved");
        if (!dialogFirst) question->show();
        pump.frames(2);
        Toast* toast = toastOnScreen();
        ASSERT_NE(toast, nullptr);
        EXPECT_GT(toast->getLocalZOrder(), question->getLocalZOrder());
        Scene* scene = Director::getInstance()->getRunningScene();
        scene->sortAllChildren();
        const auto& order = scene->getChildren();
        EXPECT_GT(std::find(order.begin(), order.end(), toast) - order.begin(),
                  std::find(order.begin(), order.end(), question) - order.begin());
        for (ui::Button* button : {cancel, sure}) {
            EXPECT_FALSE(screenRect(toast).intersectsRect(screenRect(button)))
                << "toast " << screenRect(toast).origin.y << "+" << screenRect(toast).size.height << ", button "
                << screenRect(button).origin.y << "+" << screenRect(button).size.height;
        }
        question->dismiss();
        pump.frames(1);
        ToastManager::destroyInstance();
        for (Node* child : std::vector<Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
            if (dynamic_cast<Toast*>(child)) child->removeFromParent();
        }
    }
}
