// The on-screen keyboard over a real game scene playing from the test game
// server: what reaches the game server as the user types with the gamepad
// and by touch, the modes, the position switch, focus moves and closing.
#include "GameSceneTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Utils.h"
#include "ingame/GameKey.h"
#include "ingame/GameKeyboard.h"
#include "ingame/GameKeyboardButtons.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace game_test;
using cocos2d::Controller;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

namespace {

constexpr int kKeyboardTag = 1005;
// Windows virtual keys as the game server logs them: Shift is the left one.
constexpr int kVkShift = 160;
const char* const kPad = "keyboard pad";

// One key event as the game server received it: +vk for a press, -vk for a
// release.
using Strokes = std::vector<int>;

// Watches typing at two places. dispatched holds the tagged key events the engine hands out, as
// cocos2d key codes; strokes() reads what reached the game server, as Windows virtual keys, and
// has to be waited for. In both a release is the negated code of its press, so Shift, S, -S,
// -Shift is one capital S.
class GameKeyboardTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // The id 9 and the two names have to stay the same in padDown() and padUp(), or their
        // events would belong to another device.
        Controller::triggerConnectEvent(kPad, 9, "keyboard-pad");
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        for (const char* name : {"GAME_KEYBOARD_CHANGE_MODE", "GAME_KEYBOARD_CHANGE_POSITION"}) {
            auto* listener = cocos2d::EventListenerCustom::create(name, [this, name](cocos2d::EventCustom* event) {
                const std::string which = name;
                // The user data is a bare pointer whose type depends on the event: an int for the
                // mode, a bool for the position. It is turned into text straight away, because the
                // pointer need not outlive the dispatch.
                void* data = event->getUserData();
                keyboardEvents.push_back(which == "GAME_KEYBOARD_CHANGE_MODE"
                                             ? "mode=" + std::to_string(*static_cast<int*>(data))
                                             : std::string("top=") + (*static_cast<bool*>(data) ? "1" : "0"));
            });
            // A fixed-priority listener belongs to no node and stays registered until removed, so
            // each is kept in listeners for TearDown().
            dispatcher->addEventListenerWithFixedPriority(listener, 1);
            listeners.push_back(listener);
        }
        // Every tagged key event as the engine dispatched it, seen first.
        auto* keys = cocos2d::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode code, cocos2d::Event* event) {
            // The tag marks the events the on-screen keys make; a physical Enter or Escape sent in
            // by a case lacks it and is not recorded.
            if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) dispatched.push_back(static_cast<int>(code));
        };
        keys->onKeyReleased = [this](KeyCode code, cocos2d::Event* event) {
            if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) dispatched.push_back(-static_cast<int>(code));
        };
        // Negative priorities run before the listeners of the scene graph, so an event is recorded
        // even when a node stops it afterwards.
        dispatcher->addEventListenerWithFixedPriority(keys, -1);
        listeners.push_back(keys);
    }
    void TearDown() override {
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        // The lambdas hold this, so they have to be gone before the fixture is.
        for (auto* listener : listeners) dispatcher->removeEventListener(listener);
        Controller::removeAllControllers();
        // Touches in a case leave touch input on; the next case starts as the
        // program does, on the gamepad with the first move not held back.
        FocusManager::setInputMode(1);
        FocusInputState::skipNextMove = false;
        GameSceneFixture::TearDown();
    }

    GameScene* playScene() {
        GameScene* scene = open(record(2));
        if (!scene || !playing()) return nullptr;
        clearScreen();
        return scene;
    }
    // Opens the keyboard as the scene's keyboard command does.
    GameKeyboard* openKeyboard() {
        sceneWith("GAME_SCENE_STANDARD_KEYBOARD", true);
        pumpUntil([&] { return keyboard() && keyboard()->isRunning(); });
        // Whatever opening sends is thrown away, so a case sees only the events that follow. If
        // the keyboard does not come up, the result is nullptr.
        keyboardEvents.clear();
        dispatched.clear();
        return keyboard();
    }
    GameKeyboard* keyboard() const {
        if (!shown) return nullptr;
        return dynamic_cast<GameKeyboard*>(shown->getChildByTag(kKeyboardTag));
    }
    // Press and release are separate, so a case can hold one button while it presses another or
    // closes the keyboard.
    void padDown(int key) {
        Controller::triggerButtonEvent(kPad, 9, key, true, "keyboard-pad");
        pump.frames(1);
    }
    void padUp(int key) {
        Controller::triggerButtonEvent(kPad, 9, key, false, "keyboard-pad");
        pump.frames(2);
    }
    void padStroke(int key) {
        padDown(key);
        padUp(key);
    }
    // The gamepad's A on a key: the focus first, then a stroke.
    void typeOn(GameKey* key) {
        FocusManager::setFocus(key);
        padStroke(Controller::BUTTON_A);
    }
    // Key strokes the game server received after the first `skip`.
    Strokes strokes(size_t skip = 0) const {
        Strokes found;
        const auto keys = inputs("key");
        for (size_t i = skip; i < keys.size(); ++i) {
            const int vk = keys[i]["key"].asInt();
            // An action of 3 is read as a release and any other as a press. A skip past the end of
            // the log gives an empty list.
            found.push_back(keys[i]["action"].asInt() == 3 ? -vk : vk);
        }
        return found;
    }
    // Waits until the game server holds `count` key strokes after `skip`.
    Strokes strokesOnceThere(size_t count, size_t skip = 0) {
        // When the five seconds run out the strokes that did arrive are still returned, and extra
        // ones are returned too, so comparing with the wanted list shows either kind of mismatch.
        gameServer->waitFor([&] { return inputs("key").size() >= skip + count; }, std::chrono::seconds(5));
        return strokes(skip);
    }
    static std::string shownText(GameKey* key) {
        auto* text = static_cast<cocos2d::ui::Text*>(key->getChildByTag(GameKey::kTextTag));
        auto* icon = static_cast<cocos2d::ui::ImageView*>(key->getChildByTag(GameKey::kIconTag));
        // The icon is looked at first and its file name set in brackets, so a picture key cannot
        // be mistaken for one with the same words as text.
        if (icon->isVisible()) return "[" + icon->getFileName() + "]";
        return text->isVisible() ? text->getString() : "(nothing)";
    }
    // Gives the tag of the one visible child, 0 when none is visible and -1 when several are: with
    // 201 and 203 visible out of three, found goes 0, 201, 201, -1. The widget must have a child
    // for every tag.
    static int visibleBackground(cocos2d::Node* widget, std::initializer_list<int> tags) {
        int found = 0;
        for (int tag : tags) {
            if (widget->getChildByTag(tag)->isVisible()) found = found ? -1 : tag;
        }
        return found;
    }

    std::vector<std::string> keyboardEvents;
    std::vector<int> dispatched;
    std::vector<cocos2d::EventListener*> listeners;
};

TEST_F(GameKeyboardTest, TypingWithTheGamepadReachesTheGameServerKeyByKeyWithShiftAroundCapitals) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    const size_t before = inputs("key").size();

    padStroke(Controller::BUTTON_RIGHT_SHOULDER);  // capital
    typeOn(board->keyAt(1, 0));                    // A
    padStroke(Controller::BUTTON_LEFT_SHOULDER);   // little
    typeOn(board->keyAt(2, 5));                    // b
    padStroke(Controller::BUTTON_RIGHT_SHOULDER);
    padStroke(Controller::BUTTON_RIGHT_SHOULDER);  // symbol
    typeOn(board->keyAt(2, 11));                   // .com
    EXPECT_EQ(shownText(board->keyAt(2, 11)), ".com");

    // Letters go out as their virtual key, the same for both cases, and Shift is what makes the
    // capital. The label .com has four characters and makes eight strokes, so with 4 for A and 2
    // for b the list holds 14.
    const Strokes want{kVkShift, 'A', -'A', -kVkShift, 'B', -'B', 190, -190, 'C', -'C', 'O', -'O', 'M', -'M'};
    EXPECT_EQ(strokesOnceThere(want.size(), before), want);
}

TEST_F(GameKeyboardTest, EnterEscapeAndDeleteEachGoOutOnceAndNoneClosesTheKeyboard) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    const size_t before = inputs("key").size();
    // Every key listens to Enter: the synthesized one must not press ":Enter" again.
    typeOn(board->keyAt(1, 14));
    EXPECT_EQ(dispatched, (std::vector<int>{int(KeyCode::KEY_ENTER), -int(KeyCode::KEY_ENTER)}));
    typeOn(board->keyAt(0, 14));  // :Esc
    typeOn(board->keyAt(1, 10));  // :Del
    EXPECT_EQ(shownText(board->keyAt(0, 14)), "Esc");
    EXPECT_EQ(shownText(board->keyAt(1, 10)), "Del");
    // The physical Escape key neither.
    cocos2d::InputInjector::getInstance()->keyPressed(KeyCode::KEY_ESCAPE);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(KeyCode::KEY_ESCAPE);
    pump.frames(3);

    // Six strokes are three keys, each down and up. The physical Escape, pressed after them, has
    // no entry in the wanted list.
    EXPECT_EQ(strokesOnceThere(6, before), (Strokes{13, -13, 27, -27, 46, -46}));
    EXPECT_EQ(keyboard(), board) << "Escape and :Esc leave the keyboard open";
}

TEST_F(GameKeyboardTest, AKeyThatDoesNotHoldTheFocusSendsNothingAndTheFocusedOneAnswersThePhysicalEnter) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    FocusManager::setFocus(board->getModeButton(0));
    pump.frames(1);
    dispatched.clear();
    // The mode button has the focus, so calling the key's own press and release directly has to do
    // nothing either.
    board->keyAt(0, 0)->pressKeys("q");
    board->keyAt(0, 0)->releaseKeys("q");
    padStroke(Controller::BUTTON_A);
    EXPECT_EQ(dispatched, std::vector<int>{}) << "A on a mode button types nothing";

    FocusManager::setFocus(board->keyAt(0, 1));
    auto* input = cocos2d::InputInjector::getInstance();
    input->keyPressed(KeyCode::KEY_ENTER);
    pump.frames(1);
    EXPECT_EQ(dispatched, (std::vector<int>{int(KeyCode::KEY_W)})) << "down with the physical Enter";
    input->keyReleased(KeyCode::KEY_ENTER);
    pump.frames(1);
    EXPECT_EQ(dispatched, (std::vector<int>{int(KeyCode::KEY_W), -int(KeyCode::KEY_W)}));
}

TEST_F(GameKeyboardTest, TouchHoldsAKeyDownUntilTheFingerLiftsAndMultiCharacterLabelsTypeOnTheClick) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    FocusManager::setInputMode(0);
    GameKey* e = board->keyAt(0, 2);
    auto* input = cocos2d::InputInjector::getInstance();
    // Touches are injected in world coordinates, so the middle of the key is converted from its
    // own space.
    const cocos2d::Vec2 at = e->convertToWorldSpace(cocos2d::Vec2(GameKey::kSide / 2, GameKey::kSide / 2));
    input->touchBegan(0, at);
    pump.frames(1);
    EXPECT_EQ(dispatched, (std::vector<int>{int(KeyCode::KEY_E)}));
    EXPECT_EQ(visibleBackground(e, {201, 202, 203}), 201) << "a pressed key shows the select background";
    input->touchEnded(0, at);
    pump.frames(1);
    EXPECT_EQ(dispatched, (std::vector<int>{int(KeyCode::KEY_E), -int(KeyCode::KEY_E)})) << "the click adds nothing";
    EXPECT_EQ(visibleBackground(e, {201, 202, 203}), 203);

    padStroke(Controller::BUTTON_RIGHT_SHOULDER);
    padStroke(Controller::BUTTON_RIGHT_SHOULDER);
    // The shoulder buttons were gamepad input, so touch mode is set again before the next finger
    // goes down.
    FocusManager::setInputMode(0);
    dispatched.clear();
    GameKey* www = board->keyAt(2, 14);
    const cocos2d::Vec2 wwwAt = www->convertToWorldSpace(cocos2d::Vec2(GameKey::kSide / 2, GameKey::kSide / 2));
    input->touchBegan(0, wwwAt);
    pump.frames(1);
    // A key whose label has a row in the key table goes down with the finger. This one has none,
    // so nothing is sent until the click types w, w, w and the period one after another, each down
    // and up.
    EXPECT_EQ(dispatched, std::vector<int>{}) << "www. is no row of the table";
    input->touchEnded(0, wwwAt);
    pump.frames(1);
    const int w = int(KeyCode::KEY_W), period = int(KeyCode::KEY_PERIOD);
    EXPECT_EQ(dispatched, (std::vector<int>{w, -w, w, -w, w, -w, period, -period}));
}

TEST_F(GameKeyboardTest, ClosingWhileKeysAreDownLetsEveryKeyUpInReverseOrder) {
    ASSERT_NE(playScene(), nullptr);
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"B released", [this] { padStroke(Controller::BUTTON_B); }},
        {"a touch outside the panel",
         [this] {
             cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(960, 900), 1);
             pump.frames(2);
         }},
        {"the scene's close command", [this] { sceneWith("GAME_SCENE_STANDARD_KEYBOARD", false); }},
    };
    // Each way of closing gets a newly opened keyboard in the same scene, which is why the
    // position in the server's log is taken again inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameKeyboard* board = openKeyboard();
        ASSERT_NE(board, nullptr);
        const size_t before = inputs("key").size();
        padStroke(Controller::BUTTON_RIGHT_SHOULDER);
        FocusManager::setFocus(board->keyAt(1, 1));  // S
        // Both buttons stay down, so the keyboard closes with Shift, S and Backspace pressed. Keys
        // left down would remain pressed in the game, with no keyboard there to let them go.
        padDown(Controller::BUTTON_A);
        padDown(Controller::BUTTON_X);                // Backspace held too
        EXPECT_EQ(dispatched,
                  (std::vector<int>{int(KeyCode::KEY_SHIFT), int(KeyCode::KEY_S), int(KeyCode::KEY_BACKSPACE)}));
        c.close();
        ASSERT_TRUE(pumpUntil([&] { return keyboard() == nullptr; }));
        // Pressed as Shift, S, 8 and let go as 8, S, Shift: the modifier goes last, so S is down
        // only while Shift is.
        EXPECT_EQ(strokesOnceThere(6, before), (Strokes{kVkShift, 'S', 8, -8, -'S', -kVkShift}));
        EXPECT_FALSE(shown->getParam().isVirtualKeyboardVisible());
        // The pad events for A and X come when the keys are already up; a second release for them
        // would raise the count above 6.
        padUp(Controller::BUTTON_A);
        padUp(Controller::BUTTON_X);
        pump.frames(2);
        EXPECT_EQ(strokes(before).size(), 6u) << "the late button-ups send nothing more";
    }
}

TEST_F(GameKeyboardTest, XHoldsBackspaceWhereverTheFocusIs) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    const int backspace = int(KeyCode::KEY_BACKSPACE);
    for (cocos2d::ui::Widget* focus : std::vector<cocos2d::ui::Widget*>{board->getModeButton(2), board->keyAt(1, 4)}) {
        dispatched.clear();
        FocusManager::setFocus(focus);
        padDown(Controller::BUTTON_X);
        pump.frames(2);
        EXPECT_EQ(dispatched, (std::vector<int>{backspace})) << "down while X is held";
        padUp(Controller::BUTTON_X);
        EXPECT_EQ(dispatched, (std::vector<int>{backspace, -backspace}));
    }
    EXPECT_EQ(keyboard(), board);
}

TEST_F(GameKeyboardTest, BClosesOnReleaseAndASecondOpenCommandKeepsTheOneKeyboard) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(shown->getParam().isInputViewOnTop(GameSceneParam::kInputViewKeyboard));
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", true);
    pump.frames(2);
    // The open command was sent twice, yet only one keyboard may hang on the scene; keyboard()
    // looks it up by tag and would show just one of two.
    EXPECT_EQ(countOf<GameKeyboard>(shown), 1);
    padDown(Controller::BUTTON_B);
    pump.frames(2);
    EXPECT_EQ(keyboard(), board) << "still open while B is down";
    padUp(Controller::BUTTON_B);
    ASSERT_TRUE(pumpUntil([&] { return keyboard() == nullptr; }));
    EXPECT_FALSE(shown->getParam().isInputViewOnTop(GameSceneParam::kInputViewKeyboard));
}

TEST_F(GameKeyboardTest, LbAndRbStepTheModeWithoutWrappingAndFollowTheModeButtons) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    auto indicators = webapi_test::descendantsOf<GameKeyboardLBRB>(board);
    ASSERT_EQ(indicators.size(), 2u);
    const auto lights = [&] { return indicators[0]->shownImage() + " " + indicators[1]->shownImage(); };
    EXPECT_EQ(lights(), "game_key_lb_gray.png game_key_rb_highlight.png");

    padStroke(Controller::BUTTON_LEFT_SHOULDER);
    EXPECT_EQ(keyboardEvents, std::vector<std::string>{}) << "LB in little mode";
    // From mode 0 the first two presses give 1 and 2; the third finds the last mode and sends no
    // event.
    for (int i = 0; i < 3; ++i) padStroke(Controller::BUTTON_RIGHT_SHOULDER);
    EXPECT_EQ(keyboardEvents, (std::vector<std::string>{"mode=1", "mode=2"})) << "RB stops at symbols";
    EXPECT_EQ(lights(), "game_key_lb_highlight.png game_key_rb_gray.png");
    padStroke(Controller::BUTTON_LEFT_SHOULDER);
    EXPECT_EQ(board->getMode(), 1);

    // A click on the symbol button, then LB: the mode the clicks set is the one LB steps from.
    webapi_test::touchCentre(pump, board->getModeButton(2));
    padStroke(Controller::BUTTON_LEFT_SHOULDER);
    EXPECT_EQ(keyboardEvents, (std::vector<std::string>{"mode=1", "mode=2", "mode=1", "mode=2", "mode=1"}));
    EXPECT_EQ(board->getModeButton(1)->getCurrentMode(), 1);
    // The focus is put on a key first, so the backgrounds read here stand for the mode and not for
    // the focus.
    FocusManager::setFocus(board->keyAt(0, 0));
    pump.frames(1);
    EXPECT_EQ(visibleBackground(board->getModeButton(1), {101, 102, 103}), 102) << "the current mode's button";
    EXPECT_EQ(visibleBackground(board->getModeButton(0), {101, 102, 103}), 103);
}

TEST_F(GameKeyboardTest, KeysShowTheLabelOfEachMode) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    // With the focus off the keys none shows its focus picture, which would change the icon name
    // read for backspace.
    FocusManager::setFocus(board->getModeButton(0));
    pump.frames(1);
    struct Case {
        int row, column;
        const char* little;
        const char* capital;
        const char* symbol;
    };
    // Kept in a named string because the cases hold its c_str(); a temporary would leave them
    // dangling.
    const std::string space = Utils::getString("game_keyboard_key_space");
    const Case cases[] = {
        {0, 0, "q", "Q", "`"},
        {0, 6, "u", "U", ":"},
        {0, 8, "o", "O", "\""},
        {1, 2, "d", "D", "\\"},
        {1, 3, "f", "F", "|"},
        {0, 11, "1", "1", "+"},
        {1, 12, "5", "5", "="},
        {2, 11, "7", "7", ".com"},
        {2, 14, "0", "0", "www."},
        {0, 14, "Esc", "Esc", "Esc"},
        {1, 14, "Enter", "Enter", "Enter"},
        {0, 10, "[game_keyboard_key_back.png]", "[game_keyboard_key_back.png]", "[game_keyboard_key_back.png]"},
        {1, 9, "[game_keyboard_key_up.png]", "[game_keyboard_key_up.png]", "[game_keyboard_key_up.png]"},
        {2, 0, space.c_str(), space.c_str(), space.c_str()},
    };
    for (int m = 0; m < 3; ++m) {
        if (m > 0) padStroke(Controller::BUTTON_RIGHT_SHOULDER);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " mode " + std::to_string(m));
            const char* want = m == 0 ? c.little : m == 1 ? c.capital : c.symbol;
            EXPECT_EQ(shownText(board->keyAt(c.row, c.column)), want);
        }
    }
    // One label for all modes: the plain background; a changing one the mode background.
    EXPECT_EQ(visibleBackground(board->keyAt(0, 14), {201, 202, 203}), 202);
    EXPECT_EQ(visibleBackground(board->keyAt(0, 0), {201, 202, 203}), 203);

    // "::" sends Shift and the semicolon.
    dispatched.clear();
    // The board is still in symbol mode from the last round, so this key types a colon: Shift
    // down, semicolon down, then both up in reverse order.
    typeOn(board->keyAt(0, 6));
    const int shift = int(KeyCode::KEY_SHIFT), semicolon = int(KeyCode::KEY_SEMICOLON);
    EXPECT_EQ(dispatched, (std::vector<int>{shift, semicolon, -semicolon, -shift}));

    // A mode change on the focused backspace shows its focus picture, even in touch mode.
    FocusManager::setFocus(board->keyAt(0, 10));
    // The backspace holds the focus but in touch mode shows the plain picture; the mode event sent
    // below makes it draw the focus one.
    FocusManager::setInputMode(0);
    pump.frames(1);
    EXPECT_EQ(shownText(board->keyAt(0, 10)), "[game_keyboard_key_back.png]");
    int capital = 1;
    // The listeners read the mode through the pointer during the dispatch, so a local variable
    // lives long enough.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("GAME_KEYBOARD_CHANGE_MODE", &capital);
    EXPECT_EQ(shownText(board->keyAt(0, 10)), "[game_keyboard_key_back_focus.png]");
}

TEST_F(GameKeyboardTest, TheKeyTableHoldsTheUsLayoutOnceHowEverManyKeysAreMade) {
    ASSERT_NE(playScene(), nullptr);
    ASSERT_NE(openKeyboard(), nullptr);
    const GameKey::KeyTable& table = GameKey::keyTable();
    EXPECT_EQ(table.size(), 103u);
    ASSERT_NE(GameKey::create("x"), nullptr);
    EXPECT_EQ(GameKey::keyTable().size(), 103u);
    const std::pair<const char*, std::vector<KeyCode>> rows[] = {
        {"0", {KeyCode::KEY_0}},
        {"9", {KeyCode::KEY_9}},
        {"z", {KeyCode::KEY_Z}},
        {"Z", {KeyCode::KEY_SHIFT, KeyCode::KEY_Z}},
        {"~", {KeyCode::KEY_SHIFT, KeyCode::KEY_GRAVE}},
        {"|", {KeyCode::KEY_SHIFT, KeyCode::KEY_BACK_SLASH}},
        {"\"", {KeyCode::KEY_SHIFT, KeyCode::KEY_APOSTROPHE}},
        {")", {KeyCode::KEY_SHIFT, KeyCode::KEY_0}},
        {"game_keyboard_key_right.png", {KeyCode::KEY_RIGHT_ARROW}},
    };
    for (const auto& row : rows) {
        // at() throws on a missing key, so the presence is asserted first and the message names
        // the label that is absent.
        ASSERT_TRUE(table.count(row.first)) << row.first;
        EXPECT_EQ(table.at(row.first), row.second) << row.first;
    }
    EXPECT_EQ(table.at(Utils::getString("game_keyboard_key_space")), (std::vector<KeyCode>{KeyCode::KEY_SPACE}));
    for (const char* absent : {".com", ".cn", ".net", "www.", ":"}) EXPECT_FALSE(table.count(absent)) << absent;
}

TEST_F(GameKeyboardTest, YMovesThePanelToTheTopAndBackAndTheMoveButtonShowsWhere) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    cocos2d::Node* panel = board->getContent();
    cocos2d::Node* tip = panel->getChildByTag(GameKeyboard::kTipTag);
    FocusManager::setFocus(board->keyAt(0, 0));
    padStroke(Controller::BUTTON_Y);
    EXPECT_TRUE(board->isAtTop());
    // The panel's upper edge is compared at the top and its lower edge at the bottom, so the check
    // does not depend on the panel's height.
    EXPECT_FLOAT_EQ(panel->getBoundingBox().getMaxY(), 1080);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(visibleBackground(board->getMoveButton(), {101, 102, 103}), GameKeyboardMove::kAtTopImageTag);
    padStroke(Controller::BUTTON_Y);
    EXPECT_FALSE(board->isAtTop());
    EXPECT_FLOAT_EQ(panel->getBoundingBox().getMinY(), 0);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(visibleBackground(board->getMoveButton(), {101, 102, 103}), GameKeyboardMove::kAtBottomImageTag);
    EXPECT_EQ(keyboardEvents, (std::vector<std::string>{"top=1", "top=0"}));
    // The move button's own click does the same.
    webapi_test::touchCentre(pump, board->getMoveButton());
    EXPECT_TRUE(board->isAtTop());
}

TEST_F(GameKeyboardTest, TheDpadFollowsTheKeyboardsOwnNeighbours) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    struct Case {
        const char* name;
        cocos2d::ui::Widget* from;
        int button;
        cocos2d::ui::Widget* to;
    };
    // Rows wrap sideways within themselves: column 14 leads right to 0, and 0 leads left to 14.
    // Down from the last row goes to the same column in the first, here from 2,1 to 0,1. The mode
    // buttons do not wrap at the left end, so left from little stays put.
    const Case cases[] = {
        {"right from :Esc", board->keyAt(0, 14), Controller::BUTTON_DPAD_RIGHT, board->keyAt(0, 0)},
        {"left from space", board->keyAt(2, 0), Controller::BUTTON_DPAD_LEFT, board->keyAt(2, 14)},
        {"down from z", board->keyAt(2, 1), Controller::BUTTON_DPAD_DOWN, board->keyAt(0, 1)},
        {"up from p", board->keyAt(0, 9), Controller::BUTTON_DPAD_UP, board->getModeButton(0)},
        {"left from little", board->getModeButton(0), Controller::BUTTON_DPAD_LEFT, board->getModeButton(0)},
        {"up from capital", board->getModeButton(1), Controller::BUTTON_DPAD_UP, board->keyAt(2, 5)},
        {"down from the move button", board->getMoveButton(), Controller::BUTTON_DPAD_DOWN, board->keyAt(0, 0)},
        {"up from close", board->getCloseButton(), Controller::BUTTON_DPAD_UP, board->keyAt(2, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusManager::setFocus(c.from);
        pump.frames(1);
        padStroke(c.button);
        EXPECT_EQ(FocusManager::getFocusedWidget(), c.to);
    }
    EXPECT_EQ(dispatched, std::vector<int>{}) << "moving the focus types nothing";
}

TEST_F(GameKeyboardTest, TheKeyboardHidesWhileAnotherInputViewIsOnTop) {
    ASSERT_NE(playScene(), nullptr);
    GameKeyboard* board = openKeyboard();
    ASSERT_NE(board, nullptr);
    GameSceneParam& param = shown->getParam();
    // The global menu counts as an input view above the keyboard. The keyboard is hidden, not
    // closed, so the same object comes back when the flag is cleared; a frame is pumped after each
    // change before its visibility is read.
    param.setGlobalMenuVisible(true);
    pump.frames(1);
    EXPECT_FALSE(board->isVisible());
    param.setGlobalMenuVisible(false);
    pump.frames(1);
    EXPECT_TRUE(board->isVisible());
}

} // namespace
