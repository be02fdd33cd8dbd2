// A game played full screen in a real window (Xvfb, Mesa's software OpenGL),
// with the X server's own account of the window read beside it: ctest runs
// the suite once on a bare X server and once under a window manager
// (openbox: scripts/xvfb-test --wm sets ZERVA_TEST_WINDOW_MANAGER), each on a
// screen of its own size.
// Full screen covers the whole screen over the manager's frame, the in-game
// menu's last row and the chat's field and 发送 lie on the screen where a
// mouse reaches them, leaving the game gives a centred 1280 x 720 window with
// its frame, and Alt+Enter goes between the two.
#include "GameSceneTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "api_support/WebApiTestSupport.h"
#include "api_support/XScreen.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuExit.h"
#include "ingame/GlobalMenu.h"
#include "platform/System.h"
#include "ui/TextInput.h"

#include "2d/CCLabel.h"
#include "base/CCInputInjector.h"
#include "platform/CCGLView.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/UITextField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

using namespace game_test;

namespace {

constexpr int kPartner = 77;
const webapi_test::Pixel kWhite{255, 255, 255};

class FullScreenWindow : public webapi_test::InWindow<GameSceneFixture> {
protected:
    FullScreenWindow() : InWindow("full screen") {}

    void SetUp() override {
        InWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(x.isOpen()) << "no connection of the suite's own to the X server";
        const char* manager = std::getenv("ZERVA_TEST_WINDOW_MANAGER");
        managed = manager && *manager;
        pictures = std::string("full-screen-") + (managed ? manager : "bare") + "-";
        ASSERT_EQ(x.hasWindowManager(), managed) << "a window manager runs exactly where the entry starts one";
        view = cocos2d::Director::getInstance()->getOpenGLView();
        id = view->getNativeWindowHandle();
        ASSERT_NE(id, 0u);
        // The window maps on its first frame; a manager then takes it into
        // its frame, and only then is its place the manager's.
        ASSERT_TRUE(pumpWithEvents([&] { return x.isViewable(id) && (!managed || x.isReparented(id)); }))
            << "the window is mapped" << (managed ? " and framed" : "");
        UserProfile::getInstance()->setUserProfileFullScreen(true);
    }

    void TearDown() override {
        if (view) UserProfile::getInstance()->setUserProfileFullScreen(false);
        InWindow::TearDown();
    }

    // The X server's account of a full-screen window: the window and its
    // outermost frame both exactly the screen, the manager's state set, and
    // the view drawing into the whole of it.
    ::testing::AssertionResult coversTheScreen() const {
        const webapi_test::XRect screen = x.screen();
        const webapi_test::XRect place = x.placeOf(id);
        const webapi_test::XRect frame = x.frameOf(id);
        std::ostringstream seen;
        seen << "window " << place << ", frame " << frame << " on a screen " << screen << ", view "
             << view->getFrameSize().width << "x" << view->getFrameSize().height;
        if (!(place == screen) || !(frame == screen)) return ::testing::AssertionFailure() << seen.str();
        if (managed && !x.hasNetWmState(id, "_NET_WM_STATE_FULLSCREEN")) {
            return ::testing::AssertionFailure() << "no _NET_WM_STATE_FULLSCREEN; " << seen.str();
        }
        if (view->getFrameSize().width != screen.width || view->getFrameSize().height != screen.height) {
            return ::testing::AssertionFailure() << seen.str();
        }
        return ::testing::AssertionSuccess() << seen.str();
    }

    // A 1280 x 720 window in the middle of the screen: on a bare server
    // exactly centred; under a manager framed, the frame with its title bar
    // whole on the screen and the window's middle near the screen's.
    ::testing::AssertionResult standsCentred() const {
        const webapi_test::XRect screen = x.screen();
        const webapi_test::XRect place = x.placeOf(id);
        const webapi_test::XRect frame = x.frameOf(id);
        std::ostringstream seen;
        seen << "window " << place << ", frame " << frame << " on a screen " << screen;
        if (place.width != 1280 || place.height != 720 || view->getFrameSize().width != 1280 ||
            view->getFrameSize().height != 720 || view->isFullscreen()) {
            return ::testing::AssertionFailure() << seen.str();
        }
        if (!managed) {
            if (place.x != (screen.width - 1280) / 2 || place.y != (screen.height - 720) / 2) {
                return ::testing::AssertionFailure() << "not centred: " << seen.str();
            }
            return ::testing::AssertionSuccess() << seen.str();
        }
        if (x.hasNetWmState(id, "_NET_WM_STATE_FULLSCREEN")) {
            return ::testing::AssertionFailure() << "still _NET_WM_STATE_FULLSCREEN; " << seen.str();
        }
        if (!x.isReparented(id) || frame.height <= place.height) {
            return ::testing::AssertionFailure() << "no frame with a title bar: " << seen.str();
        }
        if (frame.x < 0 || frame.y < 0 || frame.x + frame.width > screen.width ||
            frame.y + frame.height > screen.height) {
            return ::testing::AssertionFailure() << "the frame leaves the screen: " << seen.str();
        }
        const int offX = std::abs(place.x + place.width / 2 - screen.width / 2);
        const int offY = std::abs(place.y + place.height / 2 - screen.height / 2);
        if (offX > 40 || offY > 40) return ::testing::AssertionFailure() << "not centred: " << seen.str();
        return ::testing::AssertionSuccess() << seen.str();
    }

    // Pumps frames with the window's events handled before each, as the
    // program's own loop has them (the pumped director leaves them queued),
    // until `done` holds.
    bool pumpWithEvents(const std::function<bool()>& done) {
        return pumpUntil([&] {
            view->pollEvents();
            return done();
        });
    }

    // Pumps until the X server shows the state.
    template <class State>
    ::testing::AssertionResult becomes(State state) {
        if (pumpWithEvents([&] { return static_cast<bool>(state()); })) return ::testing::AssertionSuccess();
        return state();
    }

    // Where a node's box stands on the screen, through the window's place
    // on it and the view's show-all scale.
    webapi_test::XRect onScreen(cocos2d::Node* node) const {
        const WorldFrame box = NodeUtils::getWorldFrame(node);
        const webapi_test::XRect place = x.placeOf(id);
        const cocos2d::Vec2 topLeft = view->convertToFrame(cocos2d::Vec2(box.left, box.top));
        const cocos2d::Vec2 bottomRight = view->convertToFrame(cocos2d::Vec2(box.right, box.bottom));
        return {place.x + static_cast<int>(topLeft.x), place.y + static_cast<int>(topLeft.y),
                static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
    }

    // The node's box lies whole on the screen and the screen shows its white
    // words there: pumps until a grab does, and keeps the last grab.
    ::testing::AssertionResult showsItsWords(cocos2d::Node* node, const std::string& picture) {
        const webapi_test::XRect screen = x.screen();
        webapi_test::XRect box;
        int white = 0;
        webapi_test::XScreenGrab grab;
        const bool seen = pumpWithEvents([&] {
            box = onScreen(node);
            if (box.x < 0 || box.y < 0 || box.x + box.width > screen.width || box.y + box.height > screen.height) {
                return false;
            }
            grab = x.grab();
            white = grab.countNear(box, kWhite, 60);
            return white >= 40;
        });
        grab.saveTo(picture);
        if (seen) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a box " << box << " on a screen " << screen << " with " << white
                                             << " white pixels (" << picture << ")";
    }

    // Real X input, as a player's: xdotool into the server of the suite.
    static bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

    bool clickAt(const webapi_test::XRect& box) {
        return xdotool("mousemove " + std::to_string(box.x + box.width / 2) + " " +
                       std::to_string(box.y + box.height / 2) + " click 1");
    }

    GameMenu* openMenu(GameScene* scene) {
        sceneCommand("GAMESCENE_STANDARD_GLOBAL_MENU");
        GameMenu* menu = nullptr;
        pumpUntil([&] {
            auto* overlay = childOf<GlobalMenu>(scene);
            menu = overlay ? childOf<GameMenu>(overlay) : nullptr;
            return menu && menu->getContent()->getNumberOfRunningActions() == 0;
        });
        return menu;
    }

    void leaveGame() {
        sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
        EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; })) << "the game stopped";
        shown = nullptr;
    }

    webapi_test::XScreen x;
    cocos2d::GLView* view = nullptr;
    uintptr_t id = 0;
    bool managed = false;
    // The entries run side by side in one folder: each names its grabs.
    std::string pictures;
};

TEST_F(FullScreenWindow, AGameCoversTheScreenWithTheMenusLastRowAndTheChatsSendOnIt) {
    const webapi_test::XRect screen = x.screen();
    EXPECT_EQ(System::getScreenWidth(), screen.width) << "the screen's size comes from the display";
    EXPECT_EQ(System::getScreenHeight(), screen.height);
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(becomes([&] { return coversTheScreen(); }));

    // The in-game menu's last row, 退出游戏, stands whole on the screen.
    GameMenu* menu = openMenu(scene);
    ASSERT_NE(menu, nullptr);
    GameMenuExit* exitRow = nullptr;
    for (cocos2d::ui::Widget* item : menu->getList()->getItems()) {
        if (auto* row = dynamic_cast<GameMenuExit*>(item)) exitRow = row;
    }
    ASSERT_NE(exitRow, nullptr);
    EXPECT_EQ(exitRow, menu->getList()->getItems().back()) << "退出游戏 is the last row";
    cocos2d::ui::Text* exitWords = nullptr;
    for (cocos2d::Node* child : exitRow->getChildren()) {
        if (auto* text = dynamic_cast<cocos2d::ui::Text*>(child)) exitWords = text;
    }
    ASSERT_NE(exitWords, nullptr);
    ASSERT_EQ(exitWords->getString(), "退出游戏");
    EXPECT_TRUE(showsItsWords(exitWords, pictures + "menu.png"));
    cocos2d::InputInjector::getInstance()->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] {
        auto* overlay = childOf<GlobalMenu>(scene);
        return !overlay || !childOf<GameMenu>(overlay);
    })) << "Escape closes the menu";

    // The chat's field and 发送 stand on the screen, and a mouse player
    // types there and sends.
    ChatMessageDialog* chat = nullptr;
    ASSERT_NE(chatOverTheGame(kPartner, &chat), nullptr);
    cocos2d::ui::Button* send = chat->getSendButton();
    ASSERT_EQ(send->getTitleText(), "发送");
    EXPECT_TRUE(showsItsWords(send->getTitleRenderer(), pictures + "chat.png"));
    ASSERT_TRUE(clickAt(onScreen(chat->getTextInput())));
    ASSERT_TRUE(pumpWithEvents([] { return cocos2d::ui::TextField::getAttachedField() != nullptr; }))
        << "a click on the field starts the typing";
    ASSERT_TRUE(xdotool("type --delay 20 hello"));
    ASSERT_TRUE(pumpWithEvents([&] { return chat->getTextInput()->getString() == "hello"; }))
        << "typed: " << chat->getTextInput()->getString();
    ASSERT_TRUE(clickAt(onScreen(send)));
    EXPECT_TRUE(pumpWithEvents([&] {
        for (cocos2d::ui::Widget* item : chat->getMessageList()->getItems()) {
            auto* row = dynamic_cast<ChatMessageListDialogItem*>(item);
            if (row && row->getMessage().text() == "hello") return true;
        }
        return false;
    })) << "a click on 发送 sends the line";
    EXPECT_TRUE(chat->getTextInput()->getString().empty());
    chat->dismiss();
    leaveGame();
}

// Leaving a full-screen game gives the 1280 x 720 window back in the middle
// of the screen, while the choice stays: the next game is full screen again.
TEST_F(FullScreenWindow, LeavingGivesACentredWindowAndTheNextGameIsFullScreenAgain) {
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        ASSERT_NE(open(record(2)), nullptr);
        ASSERT_TRUE(playing());
        ASSERT_TRUE(becomes([&] { return coversTheScreen(); }));
        leaveGame();
        ASSERT_TRUE(becomes([&] { return standsCentred(); }));
        EXPECT_TRUE(UserProfile::getInstance()->getUserProfileFullScreen());
    }
}

// Alt+Enter in the game, as real keys: the window, then full screen again,
// each time what the X server shows.
TEST_F(FullScreenWindow, AltEnterGoesBetweenFullScreenAndTheWindow) {
    ASSERT_NE(open(record(2)), nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(becomes([&] { return coversTheScreen(); }));
    ASSERT_TRUE(xdotool("key alt+Return"));
    ASSERT_TRUE(becomes([&] { return standsCentred(); }));
    EXPECT_FALSE(UserProfile::getInstance()->getUserProfileFullScreen());
    ASSERT_TRUE(xdotool("key alt+Return"));
    ASSERT_TRUE(becomes([&] { return coversTheScreen(); }));
    EXPECT_TRUE(UserProfile::getInstance()->getUserProfileFullScreen());
    leaveGame();
    EXPECT_TRUE(becomes([&] { return standsCentred(); }));
}

} // namespace
