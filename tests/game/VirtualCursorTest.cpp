// The game's own mouse cursor as a player meets it: a game scene on the
// pumped director, the mouse's motion injected into the headless view, the
// game server's cursor notifications, dialogs opening and closing over the
// game, F12 and the window's focus.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "battle/GameBattleLayer.h"
#include "core/Utils.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "game/VirtualCursor_Win32.h"
#include "ingame/ObserveMenu.h"
#include "ui/DialogMessage.h"

#include "2d/CCScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "platform/CCGLView.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

using namespace game_test;

namespace {

struct MouseCommand {
    std::string key;
    float x, y, z;
};

class VirtualCursorTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        view()->setInputFocus(true);
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kCommandEvent, [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            if (data && data->holds<GameMouseVector>()) {
                const GameMouseVector* v = data->payload<GameMouseVector>();
                mouse.push_back({data->key, v->x, v->y, v->z});
            }
        }));
        listeners.push_back(
            dispatcher->addCustomEventListener(GameEvents::kMouseListenerEnable, [this](cocos2d::EventCustom* e) {
                if (const auto* on = static_cast<const bool*>(e->getUserData())) listenerEnables.push_back(*on);
            }));
        for (auto* listener : listeners) listener->retain();
    }
    void TearDown() override {
        for (auto* listener : listeners) {
            cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
        listeners.clear();
        view()->setInputFocus(true);
        GameSceneFixture::TearDown();
    }

    static cocos2d::GLView* view() { return cocos2d::Director::getInstance()->getOpenGLView(); }

    // A single-player game running, its cursor on the scene: a member's
    // 1280 x 720 picture.
    VirtualCursor_Win32* running(int mode = 2) {
        GameScene* scene = openMembersGame(mode);
        if (!scene || !playing()) return nullptr;
        return childOf<VirtualCursor_Win32>(scene);
    }

    // The desktop's mouse: captured is relative, grabbed and hidden.
    static bool desktopCaptured() {
        return view()->isRelativeMouseMode() && view()->isCursorGrabbed() && !view()->isCursorVisible();
    }
    static bool desktopFree() {
        return !view()->isRelativeMouseMode() && !view()->isCursorGrabbed() && view()->isCursorVisible();
    }

    void move(int dx, int dy) {
        view()->addRelativeMotion(dx, dy);
        pump.frames(1);
    }

    static void menu(bool open) {
        bool visible = open;
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("GAMESCENE_STANDARD_MENU_VISIBLE",
                                                                                   &visible);
    }
    static void spectatorMenu(bool open) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "OBSERVEMENU_STATE", reinterpret_cast<void*>(static_cast<intptr_t>(open ? 1 : 0)));
    }
    static void notify(int code, std::any payload) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            GameEvents::kNotifyEvent, GSEventData::create(code, std::move(payload)));
    }

    std::vector<MouseCommand> mouse;
    std::vector<bool> listenerEnables;

private:
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

TEST_F(VirtualCursorTest, MotionReachesTheGameServerAsRunningTotalsAndClampedPositions) {
    VirtualCursor_Win32* cursor = running();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isCaptured());
    EXPECT_TRUE(desktopCaptured());
    EXPECT_EQ(cursor->getAnchorPoint(), cocos2d::Vec2(0, 1));
    // Centred in the 1280 x 720 picture.
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 640);
    EXPECT_FLOAT_EQ(cursor->getGamePositionY(), 360);

    const struct {
        int dx, dy;
        int totalX, totalY; // "mouse_pos"
        int x, y;           // "cursor_pos"
    } steps[] = {
        {5, 3, 5, 3, 645, 363},
        {-5, -3, 0, 0, 640, 360}, // back where it started, the totals back at 0
        {-10000, 0, -10000, 0, 0, 360},
        {20000, 20000, 10000, 20000, 1279, 719},
        {-1, -1, 9999, 19999, 1278, 718},
    };
    std::size_t seen = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.dx) + "," + std::to_string(step.dy));
        move(step.dx, step.dy);
        ++seen;
        ASSERT_TRUE(gameServer->waitFor([&] { return inputs("cursor_pos").size() >= seen; }, cocos2d::testing::kPatience));
        const Json::Value relative = inputs("mouse_pos").at(seen - 1);
        const Json::Value absolute = inputs("cursor_pos").at(seen - 1);
        EXPECT_EQ(relative["x"].asInt(), step.totalX);
        EXPECT_EQ(relative["y"].asInt(), step.totalY);
        EXPECT_EQ(absolute["x"].asInt(), step.x);
        EXPECT_EQ(absolute["y"].asInt(), step.y);
        // The image's top-left corner marks the position in the scene.
        const cocos2d::Size scene = cocos2d::Director::getInstance()->getRunningScene()->getContentSize();
        EXPECT_NEAR(cursor->getPositionX(), scene.width / 1280 * step.x, 0.02);
        EXPECT_NEAR(cursor->getPositionY(), scene.height / 720 * (720 - step.y), 0.02);
    }

    // A frame without motion sends nothing.
    pump.frames(3);
    EXPECT_EQ(mouse.size(), 2 * seen);

    // The server's cursor record places the cursor and lends its value to
    // both commands.
    pushNotify(Tarnix::GsNotify_FourInts, {100, 200, 1, 7});
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 100);
    EXPECT_FLOAT_EQ(cursor->getGamePositionY(), 200);
    move(1, 1);
    ASSERT_TRUE(gameServer->waitFor([&] { return inputs("cursor_pos").size() > seen; }, cocos2d::testing::kPatience));
    EXPECT_EQ(inputs("cursor_pos").back()["x"].asInt(), 101);
    EXPECT_EQ(inputs("cursor_pos").back()["y"].asInt(), 201);
    EXPECT_EQ(inputs("cursor_pos").back()["extra"].asInt(), 7);
    EXPECT_EQ(inputs("mouse_pos").back()["extra"].asInt(), 7);
    ASSERT_TRUE(close(shown));
}

// The game server has each motion as it comes, not at the next frame: the
// view tells the cursor, which sends at once; a dialog's let-go stops that.
TEST_F(VirtualCursorTest, EachMotionReachesTheGameServerWithoutWaitingForAFrame) {
    VirtualCursor_Win32* cursor = running();
    ASSERT_NE(cursor, nullptr);
    const std::size_t before = inputs("cursor_pos").size();
    for (int i = 1; i <= 3; ++i) {
        view()->addRelativeMotion(2, 1); // no frame runs in between
        ASSERT_TRUE(gameServer->waitFor([&] { return inputs("cursor_pos").size() >= before + i; },
                                        std::chrono::seconds(5)));
        EXPECT_EQ(inputs("cursor_pos").back()["x"].asInt(), 640 + 2 * i);
        EXPECT_EQ(inputs("mouse_pos").back()["x"].asInt(), 2 * i) << "the running total";
    }
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 646);

    menu(true);
    const std::size_t sent = mouse.size();
    view()->addRelativeMotion(5, 5);
    EXPECT_EQ(mouse.size(), sent) << "a let-go mouse sends nothing";
    menu(false);
    pump.frames(1);
    EXPECT_EQ(mouse.size(), sent) << "the motion made while let go is not the game's";
    ASSERT_TRUE(close(shown));
}

TEST_F(VirtualCursorTest, DialogsOverTheGameLetTheMouseGoUntilTheLastCloses) {
    VirtualCursor_Win32* cursor = running();
    ASSERT_NE(cursor, nullptr);
    const struct {
        const char* what;
        void (*event)(bool);
        bool open;
        int count;
        bool captured;
    } steps[] = {
        {"first dialog", menu, true, 1, false},
        {"second dialog", menu, true, 2, false},
        {"one closes", menu, false, 1, false},
        {"the other closes", menu, false, 0, true},
        {"a close without an open", menu, false, 0, true},
        {"spectator menu opens", spectatorMenu, true, 1, false},
        {"a dialog over it", menu, true, 2, false},
        {"the dialog closes", menu, false, 1, false},
        {"spectator menu closes", spectatorMenu, false, 0, true},
        {"spectator close without open", spectatorMenu, false, 0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.event(step.open);
        EXPECT_EQ(cursor->getOpenMenus(), step.count);
        EXPECT_EQ(cursor->isCaptured(), step.captured);
        EXPECT_TRUE(step.captured ? desktopCaptured() : desktopFree());
        if (!step.captured) {
            EXPECT_FALSE(cursor->isVisible());
        }
    }
    // The game layer's own buttons follow: on at the start, then off and on with
    // each change of capture, never twice in a row.
    EXPECT_EQ(listenerEnables, (std::vector<bool>{true, false, true, false, true}));

    // Motion while a dialog is open moves nothing, and is not replayed later.
    menu(true);
    const std::size_t before = mouse.size();
    move(30, 30);
    EXPECT_EQ(mouse.size(), before);
    menu(false);
    move(0, 0);
    EXPECT_EQ(mouse.size(), before);
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 640);

    // A real dialog does the same through its entry and exit.
    auto* dialog = DialogMessage::create(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(2);
    EXPECT_FALSE(cursor->isCaptured());
    EXPECT_TRUE(desktopFree());
    dialog->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return cursor->isCaptured(); }));
    EXPECT_TRUE(desktopCaptured());
    ASSERT_TRUE(close(shown));
    // Leaving the game gives the desktop its mouse back.
    EXPECT_TRUE(desktopFree());
}

TEST_F(VirtualCursorTest, GameServerNotificationsDecideVisibilityAndInterruptions) {
    // A battle: its result on screen stands in for the end's own dialog.
    VirtualCursor_Win32* cursor = running(5);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isServerCursorVisible());
    pump.frames(1);
    EXPECT_TRUE(cursor->isVisible());

    // 14: the server hides its cursor; in auto mode the image follows.
    notify(Tarnix::GsNotify_Byte, std::uint8_t{0});
    pump.frames(1);
    EXPECT_FALSE(cursor->isVisible());
    notify(Tarnix::GsNotify_Byte, std::uint8_t{1});
    pump.frames(1);
    EXPECT_TRUE(cursor->isVisible());

    // 15 without data, and with a flag of 0: the position moves, the value stays.
    notify(Tarnix::GsNotify_FourInts, std::any());
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 640);
    notify(Tarnix::GsNotify_FourInts, Tarnix::GsIntsRecord<4>{{10, 20, 0, 99}});
    move(1, 0);
    ASSERT_FALSE(mouse.empty());
    EXPECT_FLOAT_EQ(mouse.back().x, 11);
    EXPECT_FLOAT_EQ(mouse.back().z, 0);

    // 0: the game was interrupted. The mouse stays free until a dialog over
    // the game closes. (With the battle's result on screen neither the
    // scene nor the battle opens a dialog of its own for it.)
    GameBattleLayer::s_resultShown = true;
    notify(Tarnix::GsNotify_Kicked, Tarnix::GsKickInfo{});
    GameBattleLayer::s_resultShown = false;
    EXPECT_EQ(cursor->getOpenMenus(), 0);
    EXPECT_FALSE(cursor->isCaptured());
    EXPECT_TRUE(desktopFree());
    pump.frames(3);
    EXPECT_FALSE(cursor->isCaptured());
    menu(true);
    menu(false);
    EXPECT_TRUE(cursor->isCaptured());
    ASSERT_TRUE(close(shown));
}

TEST_F(VirtualCursorTest, F12CyclesTheImageModeWithAToastEachTime) {
    VirtualCursor_Win32* cursor = running();
    ASSERT_NE(cursor, nullptr);
    notify(Tarnix::GsNotify_Byte, std::uint8_t{0});
    pump.frames(1);
    auto* injector = cocos2d::InputInjector::getInstance();
    // Injected keys reach the listeners with the next frame.
    const auto press = [&] {
        injector->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_F12);
        pump.frames(1);
    };
    const auto release = [&] {
        injector->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_F12);
        pump.frames(1);
    };
    // Pressing does nothing; the release switches.
    press();
    EXPECT_EQ(cursor->getMode(), VirtualCursor_Win32::kModeAuto);
    const struct {
        int mode;
        bool visible;
        const char* toastKey;
    } cycle[] = {
        {VirtualCursor_Win32::kModeShow, true, "game_cursor_mode_show"},
        {VirtualCursor_Win32::kModeHide, false, "game_cursor_mode_hide"},
        {VirtualCursor_Win32::kModeAuto, false, "game_cursor_mode_auto"}, // the server's choice: hidden
        {VirtualCursor_Win32::kModeShow, true, "game_cursor_mode_show"},
    };
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.toastKey);
        release();
        EXPECT_EQ(cursor->getMode(), step.mode);
        EXPECT_EQ(cursor->isVisible(), step.visible);
        EXPECT_TRUE(toastShows(Utils::getString(step.toastKey)));
        press();
    }
    release(); // hide
    // While let go the mode still switches the image at once, where it was.
    menu(true);
    const cocos2d::Vec2 where = cursor->getPosition();
    press();
    release(); // auto, the server shows it again
    notify(Tarnix::GsNotify_Byte, std::uint8_t{1});
    press();
    release(); // show
    EXPECT_TRUE(cursor->isVisible());
    move(50, 50);
    EXPECT_EQ(cursor->getPosition(), where);
    menu(false);
    ASSERT_TRUE(close(shown));
}

TEST_F(VirtualCursorTest, WithoutAPictureSizeMotionIsDroppedAndNothingIsPlaced) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // In place of the scene's own, a cursor for a game whose size is not
    // known yet.
    childOf<VirtualCursor_Win32>(scene)->removeFromParent();
    auto* cursor = VirtualCursor_Win32::create();
    ASSERT_NE(cursor, nullptr);
    cursor->setGameResolution(0, 0);
    const cocos2d::Vec2 start(12, 34);
    cursor->setPosition(start);
    scene->addChild(cursor, 100);
    EXPECT_TRUE(cursor->isCaptured());
    notify(Tarnix::GsNotify_FourInts, Tarnix::GsIntsRecord<4>{{10, 20, 1, 5}});
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 0);
    const std::size_t before = mouse.size();
    view()->addRelativeMotion(40, 40);
    pump.frames(2);
    EXPECT_EQ(mouse.size(), before);
    EXPECT_EQ(cursor->getPosition(), start);
    EXPECT_FLOAT_EQ(cursor->getGamePositionX(), 0);
    EXPECT_FLOAT_EQ(cursor->getGamePositionY(), 0);
    cursor->removeFromParent();
    ASSERT_TRUE(close(shown));
}

TEST_F(VirtualCursorTest, LosingTheWindowsFocusLetsGoAndItsReturnCapturesWhenNoMenuIsOpen) {
    VirtualCursor_Win32* cursor = running();
    ASSERT_NE(cursor, nullptr);
    view()->setInputFocus(false);
    pump.frames(1);
    EXPECT_FALSE(cursor->isCaptured());
    EXPECT_TRUE(desktopFree());
    view()->setInputFocus(true);
    pump.frames(1);
    EXPECT_TRUE(cursor->isCaptured());
    EXPECT_TRUE(desktopCaptured());

    // Away with a dialog open: the return leaves the mouse to the dialog.
    view()->setInputFocus(false);
    pump.frames(1);
    menu(true);
    view()->setInputFocus(true);
    pump.frames(1);
    EXPECT_FALSE(cursor->isCaptured());
    menu(false);
    EXPECT_TRUE(cursor->isCaptured());
    ASSERT_TRUE(close(shown));
}

TEST_F(VirtualCursorTest, TheSpectatorsPanelLetsTheMouseGoWhileItIsOpen) {
    GameScene* scene = open(record(3, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* cursor = childOf<VirtualCursor_Win32>(scene);
    ASSERT_NE(cursor, nullptr);
    auto* eye = dynamic_cast<ObserveMenu*>(scene->getChildByTag(GameScene::kObserveMenuTag));
    ASSERT_NE(eye, nullptr);
    ASSERT_TRUE(cursor->isCaptured());
    auto* injector = cocos2d::InputInjector::getInstance();
    const auto key = [&](cocos2d::EventKeyboard::KeyCode code) {
        injector->keyPressed(code);
        pump.frames(1);
        injector->keyReleased(code);
        pump.frames(1);
    };
    // Any key opens the panel, Escape closes it.
    key(cocos2d::EventKeyboard::KeyCode::KEY_SPACE);
    ASSERT_TRUE(pumpUntil([&] { return eye->isMenuOpen(); }));
    EXPECT_FALSE(cursor->isCaptured());
    EXPECT_TRUE(desktopFree());
    key(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return cursor->isCaptured(); }));
    EXPECT_EQ(cursor->getOpenMenus(), 0);

    // Open when the spectator takes a seat: the panel goes, and with it the
    // count of what was open.
    key(cocos2d::EventKeyboard::KeyCode::KEY_SPACE);
    ASSERT_TRUE(pumpUntil([&] { return eye->isMenuOpen(); }));
    EXPECT_FALSE(cursor->isCaptured());
    pushNotify(17, {0, 1, 0, -1}, {""});
    ASSERT_TRUE(pumpUntil([&] { return scene->getChildByTag(GameScene::kObserveMenuTag) == nullptr; }));
    clearScreen();
    ASSERT_TRUE(pumpUntil([&] { return cursor->getOpenMenus() == 0 && cursor->isCaptured(); }));
    // The seated game ends with the fixture, as the scene suite's own
    // seat-taking case does.
}

} // namespace
