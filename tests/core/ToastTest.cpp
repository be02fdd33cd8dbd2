#include "core/WorkThread.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fake clock drives the fades and the slots alike.
class Toasts : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = cocos2d::Scene::create();
        cocos2d::Director::getInstance()->runWithScene(scene_);
        pump_.frames(1);
    }
    void TearDown() override {
        ToastManager::destroyInstance();
        WorkThread::destroyInstance();
    }
    // Pumps frames of 1/30 s until `done` holds.
    bool pumpUntil(const std::function<bool()>& done) { return pump_.runUntil(done); }
    std::vector<Toast*> toastsOnScene() const {
        std::vector<Toast*> out;
        for (auto* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* toast = dynamic_cast<Toast*>(child)) {
                out.push_back(toast);
            }
        }
        return out;
    }

    cocos2d::testing::FramePump pump_;
    cocos2d::Scene* scene_ = nullptr;
};

TEST_F(Toasts, SizeFollowsTheTextWithMargins) {
    Toast* toast = Toast::create();
    ASSERT_NE(toast, nullptr);
    toast->setText("");
    EXPECT_FLOAT_EQ(toast->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(toast->getContentSize().height, 50);
    toast->setText("hello");
    auto* text = toast->getChildByTag(Toast::kTextTag);
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(toast->getContentSize().width, text->getContentSize().width + 50);
    EXPECT_FLOAT_EQ(text->getPosition().x, 25);
}

TEST_F(Toasts, ShownOneAfterAnotherAndRemovedAfterFading) {
    std::vector<std::string> order;
    for (const char* text : {"first", "second", "third"}) {
        Toast::create()->setText(text)->show(100);
    }
    auto* manager = ToastManager::getInstance();
    EXPECT_TRUE(manager->isBusy());
    EXPECT_EQ(manager->queuedCount(), 2u);
    ASSERT_EQ(toastsOnScene().size(), 1u);
    std::string last;
    auto current = [&]() -> std::string {
        auto shown = toastsOnScene();
        if (shown.size() > 1) {
            return "overlap";
        }
        if (shown.empty()) {
            return "";
        }
        auto* text = shown[0]->getChildByTag(Toast::kTextTag);
        return static_cast<cocos2d::ui::Text*>(text)->getString();
    };
    ASSERT_TRUE(pumpUntil([&] {
        const std::string now = current();
        EXPECT_NE(now, "overlap");
        if (!now.empty() && now != last) {
            order.push_back(now);
            last = now;
        }
        return order.size() == 3 && !manager->isBusy();
    }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(toastsOnScene().empty());
}

TEST_F(Toasts, ToastIsAddedAboveWhatTheSceneAlreadyHolds) {
    auto* dialog = cocos2d::Node::create();
    scene_->addChild(dialog, 0);
    Toast* toast = Toast::create();
    toast->setText("over the dialog")->show();
    const auto& children = scene_->getChildren();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.back(), toast);
}

TEST_F(Toasts, EndOfSlotAfterTheManagerIsGoneDoesNothing) {
    Toast::create()->setText("a")->show(1);
    Toast::create()->setText("b")->show(1);
    ToastManager::destroyInstance();
    // Long past the slot's end: nothing may touch the old manager.
    pump_.advance(5.0);
    EXPECT_FALSE(ToastManager::getInstance()->isBusy());
}

TEST_F(Toasts, TheNextToastWaitsForTheClockOfTheFadesAndNotForTheWallClock) {
    // A slot is the display time and a second and a half. Frames that come
    // late (a busy machine) stretch it as they stretch the fades: however
    // long they take, the next toast comes once the frames have covered the
    // slot, never while the last one still fades out.
    Toast::create()->setText("first")->show(1000);
    Toast::create()->setText("second")->show(1000);
    pump_.advance(2.4);
    EXPECT_TRUE(toastsOnScene().empty()) << "the first has faded out and gone";
    EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 1u) << "the slot has not ended yet";
    pump_.advance(0.2);
    EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 0u) << "the second toast is up";
    ASSERT_EQ(toastsOnScene().size(), 1u);
    auto* text = static_cast<cocos2d::ui::Text*>(toastsOnScene().front()->getChildByTag(Toast::kTextTag));
    EXPECT_EQ(text->getString(), "second");
}

// showText is the way pages toast: the text goes up over the running scene,
// and a second one waits its turn, with the default or a chosen display time.
TEST_F(Toasts, ShowTextPutsTheTextUpAndQueuesTheNextOne) {
    ToastManager::showText("saved");
    ToastManager::showText("sent", 100);
    const auto shown = toastsOnScene();
    ASSERT_EQ(shown.size(), 1u);
    auto* text = dynamic_cast<cocos2d::ui::Text*>(shown[0]->getChildByTag(Toast::kTextTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "saved");
    ASSERT_EQ(ToastManager::getInstance()->queuedCount(), 1u);
    auto* queued = dynamic_cast<cocos2d::ui::Text*>(
        ToastManager::getInstance()->getQueue().front()->getChildByTag(Toast::kTextTag));
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->getString(), "sent");
}

// Toast::create() may give null; only the floor's toast helper calls it and
// checks. Pages toast through ToastManager::showText, so no page chains a call
// on a toast that might not have been made.
TEST(ToastSources, NoPageChainsOnAFreshToast) {
    namespace fs = std::filesystem;
    const fs::path root = ZERVA_CLASSES_DIR;
    const std::regex chained(R"(Toast::create\(\)\s*->)");
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        if (file == "ui/Toast.cpp" || file == "ui/ToastManager.cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), chained), end; it != end; ++it) {
            const auto line = 1 + std::count(source.begin(), source.begin() + it->position(), '\n');
            offenders.push_back(file + ":" + std::to_string(line));
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

} // namespace
