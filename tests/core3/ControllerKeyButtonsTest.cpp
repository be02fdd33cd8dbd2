/*
 * Drives the widget's key handlers directly and compares two views of its state: the reports its
 * callback receives and the set it holds afterwards. The fixture puts the widget in a running
 * scene, because entering the scene and dialog events also change the set. The last test covers
 * the key set alone, without a scene.
 */
#include "ui/ControllerKeyButtonsWidget.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

class KeyState : public ::testing::Test {
protected:
    void SetUp() override {
        scene = cocos2d::Scene::create();
        cocos2d::Director::getInstance()->runWithScene(scene);
        widget = ControllerKeyButtonsWidget::create();
        ASSERT_NE(widget, nullptr);
        scene->addChild(widget);
        pump.frames(1);
        widget->setKeyCallback([this](ControllerKeyButtons* keys, bool pressed) {
            reports.emplace_back(keys->getKeys(), pressed);
        });
    }
    cocos2d::testing::FramePump pump;
    cocos2d::Scene* scene = nullptr;
    // Owned by the scene, so it is valid only while it stays a child or is retained.
    ControllerKeyButtonsWidget* widget = nullptr;
    std::vector<std::pair<std::set<int>, bool>> reports;
};

TEST_F(KeyState, PressesAndReleasesReportTheWholeHeldSet) {
    widget->onKeyDown(1004);
    widget->onKeyDown(1005);
    widget->onKeyUp(1004);
    // A press is reported with the new key already in the set, a release with the key still in it.
    // Removing the key before the callback would turn the last entry into {1005}.
    const std::vector<std::pair<std::set<int>, bool>> want = {
        {{1004}, true}, {{1004, 1005}, true}, {{1004, 1005}, false}};
    EXPECT_EQ(reports, want);
    EXPECT_EQ(widget->getPressedKeys().getKeys(), (std::set<int>{1005}));
}

TEST_F(KeyState, ReleaseOfAKeyNeverSeenChangesNothing) {
    widget->onKeyDown(1015);
    widget->onKeyUp(1008);
    // The unknown release is still reported, with the set as it stands.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].first, (std::set<int>{1015}));
    EXPECT_EQ(widget->getPressedKeys().getKeys(), (std::set<int>{1015}));
}

TEST_F(KeyState, WithoutCallbackKeysAreStillTracked) {
    widget->setKeyCallback(nullptr);
    widget->onKeyDown(1010);
    EXPECT_TRUE(widget->getPressedKeys().contains(1010));
    widget->onKeyUp(1010);
    EXPECT_EQ(widget->getPressedKeys().size(), 0u);
}

TEST_F(KeyState, DialogEntryAndReEntryEmptyTheSet) {
    widget->onKeyDown(1004);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("DIALOG_ENTER_EVENT");
    widget->onKeyUp(1004);
    // Two reports mean the event cleared the set silently; only the press and the late release
    // called back.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].first.empty()) << "the dialog took the held key over";

    widget->onKeyDown(1005);
    // Removal drops the scene's reference, so this one keeps the widget alive until it is added
    // again.
    widget->retain();
    widget->removeFromParent();
    scene->addChild(widget);
    widget->release();
    EXPECT_EQ(widget->getPressedKeys().size(), 0u);
}

TEST(ControllerKeyButtonsSet, IsExactlyComparesTheListedKeys) {
    ControllerKeyButtons keys;
    keys.insert(1015);
    // The 0 fills an unused place and is not a key to look for. A missing key fails the match and
    // so does an extra one, while order does not matter.
    EXPECT_FALSE(keys.isExactly(1015, 1022, 0));
    keys.insert(1022);
    EXPECT_TRUE(keys.isExactly(1015, 1022, 0));
    EXPECT_TRUE(keys.isExactly(1022, 1015, 0));
    keys.insert(1004);
    EXPECT_FALSE(keys.isExactly(1015, 1022, 0));
    ControllerKeyButtons other;
    other.insert(1004);
    other.insert(1015);
    other.insert(1022);
    EXPECT_TRUE(keys == other);
    other.erase(1004);
    EXPECT_FALSE(keys == other);
}

} // namespace
