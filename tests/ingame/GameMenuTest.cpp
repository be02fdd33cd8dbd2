/*
 * Drives the in-game menu through the overlay that owns it and checks the ways it can leave. SetUp
 * opens the menu and waits out the slide-in, so each test starts from a menu at rest. Keys and pad
 * strokes then go in as a player's would, and the outcome is read from the panel's x, the game
 * record's visible flag, the count of clear-keys commands and the d-pad counter. That counter and
 * the event dispatcher outlive a test, so TearDown resets the one and takes the listener out of
 * the other.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"

#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GameMenu.h"
#include "ingame/GlobalMenu.h"
#include "lobby/GameSceneParam.h"
#include "ui/DialogMessage.h"

using namespace cocos2d;

// The menu as the overlay opens it, over a plain single-player game.
class GameMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Tarnix::GlsConnectGSInfo server;
        server.roomId = 77;
        server.gsAddress = "127.0.0.1";
        param.setGsInfo(server);
        param.buildStartInfo();
        // Starts the static counter from a known value, so that the 1 read later comes from the
        // open menu.
        Controller::s_joystickMapDpadFlagRef = 0;
        commands = EventListenerCustom::create(GameEvents::kCommandEvent, [this](EventCustom* event) {
            auto* data = static_cast<ZervaEventData*>(event->getUserData());
            if (data && data->key == GameEvents::kClearKeyCode) ++clearKeys;
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(commands, 1);
        overlay = GlobalMenu::create(&param);
        page->addChild(overlay);
        pump.frames(1);
        overlay->openMenu(-1);
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        // Opening may have sent the command too; the tests count close requests alone.
        clearKeys = 0;
    }
    void TearDown() override {
        // A listener with a fixed priority belongs to no node and would outlive the fixture, while
        // its lambda still points to it.
        Director::getInstance()->getEventDispatcher()->removeEventListener(commands);
        Controller::s_joystickMapDpadFlagRef = 0;
        UiTest::TearDown();
    }
    // Null once the menu has been removed, so panelX() may be called only while a menu is there.
    GameMenu* menu() const {
        for (auto* child : overlay->getChildren()) {
            if (auto* found = dynamic_cast<GameMenu*>(child)) return found;
        }
        return nullptr;
    }
    float panelX() const { return menu()->getContent()->getPositionX(); }

    GameSceneParam param;
    GlobalMenu* overlay = nullptr;
    EventListenerCustom* commands = nullptr;
    int clearKeys = 0;
};

TEST_F(GameMenuTest, BackSlidesOutASecondBackBringsItBackAThirdCloses) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_FLOAT_EQ(panelX(), 0) << "slid in";
    EXPECT_EQ(Controller::s_joystickMapDpadFlagRef, 1);
    EXPECT_TRUE(param.isGlobalMenuVisible());

    stroke(KeyCode::KEY_ESCAPE);
    pump.advance(0.1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_LT(panelX(), 0) << "sliding out";
    // Comes 0.1 s into the slide-out, from the pad instead of the keyboard: both kinds of back
    // reach the same menu.
    padStroke(1005);
    pump.advance(GameMenu::kSlideSeconds + 0.1);
    ASSERT_NE(menu(), nullptr) << "the second back brought it back";
    EXPECT_FLOAT_EQ(panelX(), 0);

    stroke(KeyCode::KEY_ESCAPE);
    pump.advance(GameMenu::kSlideSeconds + 0.1);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(param.isGlobalMenuVisible());
    EXPECT_EQ(clearKeys, 3) << "every close request releases the game's keys";
    EXPECT_EQ(Controller::s_joystickMapDpadFlagRef, 0) << "never below zero";
}

TEST_F(GameMenuTest, ADialogOpenedFromTheMenuRemovesItAtOnce) {
    ASSERT_NE(menu(), nullptr);
    auto* other = DialogMessage::create(nullptr);
    other->setMessage("from an entry");
    other->show();
    pump.frames(1);
    // With another dialog showing, the menu skips its slide: one frame is enough, where the other
    // test waits for kSlideSeconds.
    menu()->dismiss();
    pump.frames(1);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(param.isGlobalMenuVisible());
    EXPECT_EQ(clearKeys, 1);
    EXPECT_EQ(Controller::s_joystickMapDpadFlagRef, 0);
}
