// The menus over a real game scene playing from the test game server: the
// key a player holds as he opens the in-game menu is released at the game
// server, and a spectator who takes a seat leaves no open spectator menu
// behind for the cursor.
#include "GameSceneTestSupport.h"

#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "game/GameCommands.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GlobalMenu.h"
#include "ingame/ObserveMenu.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kKeyD = 68;
constexpr int kReleased = 3;

class InGameSceneTest : public GameSceneFixture {
protected:
    void key(KeyCode code, bool down) {
        auto* input = cocos2d::InputInjector::getInstance();
        if (down) {
            input->keyPressed(code);
        } else {
            input->keyReleased(code);
        }
        pump.frames(1);
    }
    GameMenu* shownMenu(GameScene* scene) {
        auto* overlay = childOf<GlobalMenu>(scene);
        return overlay ? childOf<GameMenu>(overlay) : nullptr;
    }
    // Leaves the game as the exit entry does and waits until it has stopped.
    bool leave() {
        sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
        const bool gone = pumpUntil([&] { return !sceneOnStack(); }) &&
                          pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; });
        shown = nullptr;
        pump.frames(3);
        return gone;
    }
    // The last key event of that key the game server received.
    int lastActionOf(int code) {
        int action = -1;
        for (const auto& event : inputs("key")) {
            if (event["key"].asInt() == code) action = event["action"].asInt();
        }
        return action;
    }
};

} // namespace

TEST_F(InGameSceneTest, AKeyHeldAsTheMenuOpensIsReleasedAtTheGameServerWhenItCloses) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    key(KeyCode::KEY_D, true);
    ASSERT_TRUE(pumpUntil([&] { return lastActionOf(kKeyD) != -1; })) << "the game got the key";
    ASSERT_NE(lastActionOf(kKeyD), kReleased);

    // Ctrl then Alt, released in turn: the menu slides in over the game.
    key(KeyCode::KEY_CTRL, true);
    key(KeyCode::KEY_ALT, true);
    key(KeyCode::KEY_CTRL, false);
    key(KeyCode::KEY_ALT, false);
    ASSERT_TRUE(pumpUntil([&] { return shownMenu(scene) != nullptr; }));
    EXPECT_TRUE(scene->getParam().isGlobalMenuVisible());
    ASSERT_NE(shownMenu(scene)->getList(), nullptr);
    EXPECT_EQ(shownMenu(scene)->getList()->getItems().size(), 8u) << "a single game off a serial";

    key(KeyCode::KEY_ESCAPE, true);
    key(KeyCode::KEY_ESCAPE, false);
    ASSERT_TRUE(pumpUntil([&] { return lastActionOf(kKeyD) == kReleased; }))
        << "the close request released the held key";
    ASSERT_TRUE(pumpUntil([&] { return shownMenu(scene) == nullptr; }));
    EXPECT_FALSE(scene->getParam().isGlobalMenuVisible());
    key(KeyCode::KEY_D, false);
    EXPECT_TRUE(leave());
}

TEST_F(InGameSceneTest, ASpectatorWhoTakesASeatLeavesNoOpenSpectatorMenuBehind) {
    std::vector<intptr_t> states;
    auto* listener = cocos2d::EventListenerCustom::create(OBSERVEMENU_STATE, [&states](cocos2d::EventCustom* event) {
        states.push_back(reinterpret_cast<intptr_t>(event->getUserData()));
    });
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    GameScene* scene = open(record(3, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* eye = dynamic_cast<ObserveMenu*>(scene->getChildByTag(GameScene::kObserveMenuTag));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getPosition(), cocos2d::Vec2(128, 970));
    key(KeyCode::KEY_SPACE, true);
    key(KeyCode::KEY_SPACE, false);
    ASSERT_TRUE(eye->isMenuOpen());

    pushNotify(17, {0, 1, 0, -1}, {""});
    ASSERT_TRUE(pumpUntil([&] { return scene->getChildByTag(GameScene::kObserveMenuTag) == nullptr; }));
    // Every opening is matched by a closing: the cursor's count of open
    // menus is back at zero and it captures the mouse again.
    int open = 0;
    for (intptr_t state : states) open += state != 0 ? 1 : -1;
    EXPECT_EQ(open, 0);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 0);
    dispatcher->removeEventListener(listener);
    // The seated game ends with the fixture, as the scene suite's own
    // seat-taking case does.
}
