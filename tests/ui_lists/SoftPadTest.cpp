/*
 * Drives a soft keypad and its five-character pad with gamepad, keyboard and touch input, and
 * checks which character codes come out. The fixture listens for one custom event and appends the
 * code it carries to a list, so a test reads that list to see what was committed and when. Most
 * tests build the keypad through a shared helper, act on one key by its index and then look at the
 * selection, the focus and the list. The last test works on character pads alone, which send to
 * the same event and so fill the same list.
 */
#include <cstdint>
#include <vector>

#include "ListsTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "ui/Char5Pad.h"
#include "ui/FocusManager.h"
#include "ui/SoftPad.h"
#include "ui/SoftPadKey.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {

const char* const kEvent = "search_softpad_char";
// Key indices for getKey, getKeyChar and keyPosition, not character codes: the key at index 2
// sends 8.
constexpr int kBackspace = 2;
constexpr int kFive = 7;
const Vec2 kPadOrigin(700, 200);

class SoftPadTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // The user data pointer is itself the number and points at nothing, so it must be cast,
        // not dereferenced. The trip through intptr_t keeps the sign, which the -23 in the last
        // test relies on.
        listener = EventListenerCustom::create(kEvent, [this](EventCustom* event) {
            codes.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
        });
        // A fixed-priority listener belongs to no node, so nothing removes it when the page goes.
        // TearDown has to do it, because the lambda holds this and would otherwise write to the
        // codes of a fixture that is gone.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 5);
    }
    void TearDown() override {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        ListsTest::TearDown();
    }
    // The search scene's set-up.
    SoftPad* makePad() {
        SoftPad* pad = SoftPad::create();
        // Must precede setContentSize: a widget that still adapts to its content does not take the
        // size given to it.
        pad->ignoreContentAdaptWithSize(false);
        pad->setContentSize(Size(418, 545));
        pad->setEventName(kEvent);
        pad->setPosition(kPadOrigin);
        page->addChild(pad);
        pump.frames(1);
        return pad;
    }
    // Gives the world point to touch for a key. The plain sum holds only while the page adds no
    // offset or scale of its own.
    static Vec2 keyCentre(int index) { return kPadOrigin + SoftPad::keyPosition(index); }

    EventListenerCustom* listener = nullptr;
    std::vector<int> codes;
};

TEST_F(SoftPadTest, GamepadTypesThroughTheFiveCharacterPad) {
    SoftPad* pad = makePad();
    EXPECT_TRUE(pad->isFocusShownOnEnter());
    EXPECT_EQ(FocusManager::getFocusedWidget(), pad->getKey(kFive));
    EXPECT_TRUE(pad->getFocusFrame()->isVisible());
    // A direction without a character commits 0, so a zero here would make the later comparison
    // say little.
    const char up = pad->getKeyChar(kFive, ui::Char5Pad::UP);
    ASSERT_NE(up, 0);

    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pad->isChar5PadShown());
    // -1 means that no direction is selected yet, which is why the stroke that opens the pad sends
    // nothing.
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), -1);
    EXPECT_TRUE(codes.empty());
    // With the pad open the d-pad steers the pad, not the keypad's focus.
    padDown(Controller::BUTTON_DPAD_UP);
    EXPECT_EQ(FocusManager::getFocusedWidget(), pad->getKey(kFive));
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::UP);
    // Releasing another direction commits nothing.
    padUp(Controller::BUTTON_DPAD_DOWN);
    EXPECT_TRUE(codes.empty());
    // The release of the button that made the selection commits it and closes the pad.
    padUp(Controller::BUTTON_DPAD_UP);
    EXPECT_EQ(codes, std::vector<int>{up});
    EXPECT_FALSE(pad->isChar5PadShown());

    // Opened by key, a release of A alone commits nothing; a press selects
    // the centre and its release commits it.
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pad->isChar5PadShown());
    padUp(Controller::BUTTON_A);
    EXPECT_EQ(codes.size(), 1u);
    padStroke(Controller::BUTTON_A);
    EXPECT_EQ(codes.back(), pad->getKeyChar(kFive, ui::Char5Pad::CENTER));
    EXPECT_FALSE(pad->isChar5PadShown());

    // The keyboard works the same way: Enter opens, right arrow picks.
    press(KeyCode::KEY_ENTER);
    release(KeyCode::KEY_ENTER);
    ASSERT_TRUE(pad->isChar5PadShown());
    press(KeyCode::KEY_RIGHT_ARROW);
    release(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(codes.back(), pad->getKeyChar(kFive, ui::Char5Pad::RIGHT));
    EXPECT_EQ(FocusManager::getFocusedWidget(), pad->getKey(kFive));
}

// The latest axis to cross wins: X at full picks RIGHT, then Y at full replaces it with UP. With X
// back at 0 the stick is still out on Y, so nothing is sent; only when Y returns too is UP
// committed, once.
TEST_F(SoftPadTest, StickSelectsOnCrossingAndCommitsWhenBothAxesReturn) {
    SoftPad* pad = makePad();
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pad->isChar5PadShown());
    padAxis(Controller::JOYSTICK_LEFT_X, 32767);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::RIGHT);
    padAxis(Controller::JOYSTICK_LEFT_Y, 32767);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::UP);
    padAxis(Controller::JOYSTICK_LEFT_X, 0);
    EXPECT_TRUE(codes.empty());
    padAxis(Controller::JOYSTICK_LEFT_Y, 0);
    EXPECT_EQ(codes, std::vector<int>{pad->getKeyChar(kFive, ui::Char5Pad::UP)});
}

TEST_F(SoftPadTest, BackspaceActsAtOnceAndRepeatsOnlyWhileTouched) {
    SoftPad* pad = makePad();
    EXPECT_EQ(pad->getKeyChar(kBackspace, ui::Char5Pad::CENTER), 8);
    FocusManager::setFocus(pad->getKey(kBackspace));
    padStroke(Controller::BUTTON_A);
    EXPECT_EQ(codes, std::vector<int>{8});
    EXPECT_FALSE(pad->isChar5PadShown());
    // Two seconds is well past the delay after which a held touch repeats, so a repeat started by
    // the gamepad would show up here.
    pump.advance(2);
    EXPECT_EQ(codes.size(), 1u);

    codes.clear();
    const Vec2 key = keyCentre(kBackspace);
    touchDown(key.x, key.y);
    EXPECT_EQ(codes.size(), 1u);
    // The touch sends one code at once. The second must come between 0.7 and 0.85 seconds after
    // it.
    pump.advance(0.7);
    EXPECT_EQ(codes.size(), 1u);
    pump.advance(0.15);
    EXPECT_EQ(codes.size(), 2u);
    pump.advance(0.5);
    // Two codes are there already, so 6 to 8 means four to six repeats in half a second, roughly
    // one every 0.1 seconds.
    EXPECT_GE(codes.size(), 6u);
    EXPECT_LE(codes.size(), 8u);
    touchUp(key.x, key.y);
    const size_t held = codes.size();
    pump.advance(1);
    EXPECT_EQ(codes.size(), held);
    for (int code : codes) {
        EXPECT_EQ(code, 8);
    }
}

TEST_F(SoftPadTest, TouchTapPicksTheCentreAndADragPicksADirection) {
    SoftPad* pad = makePad();
    const Vec2 key = keyCentre(kFive);
    touchDown(key.x, key.y);
    ASSERT_TRUE(pad->isChar5PadShown());
    // Unlike opening by gamepad, a touch selects the centre straight away, so a tap without any
    // movement has something to commit.
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::CENTER);
    touchUp(key.x, key.y);
    EXPECT_EQ(codes, std::vector<int>{pad->getKeyChar(kFive, ui::Char5Pad::CENTER)});
    EXPECT_FALSE(pad->isChar5PadShown());
    EXPECT_FALSE(pad->getFocusFrame()->isVisible());

    // On a diagonal the side wins; back in the dead zone the centre.
    touchDown(key.x, key.y);
    touchMove(key.x + 100, key.y + 100);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::RIGHT);
    touchMove(key.x - 100, key.y - 100);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::LEFT);
    touchMove(key.x, key.y + 100);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::UP);
    // Five points off the centre is still inside the dead zone. The selection follows the current
    // touch point, not the farthest one reached.
    touchMove(key.x + 5, key.y);
    EXPECT_EQ(pad->getChar5Pad()->getSelectedDirection(), ui::Char5Pad::CENTER);
    touchMove(key.x - 100, key.y + 100);
    touchUp(key.x - 100, key.y + 100);
    EXPECT_EQ(codes.back(), pad->getKeyChar(kFive, ui::Char5Pad::LEFT));
}

TEST_F(SoftPadTest, OwnerCanCloseThePadAndTheKeypadLetsGoOfItWhenDestroyed) {
    SoftPad* pad = makePad();
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pad->isChar5PadShown());
    pad->hideChar5Pad();
    EXPECT_FALSE(pad->isChar5PadShown());
    EXPECT_EQ(pad->getChar5Pad()->getParent(), nullptr);
    // Closed, the arrows move the keypad's focus again.
    padStroke(Controller::BUTTON_DPAD_UP);
    padStroke(Controller::BUTTON_DPAD_UP);
    // Asks only that the focus has left the key, not where it went.
    EXPECT_NE(FocusManager::getFocusedWidget(), pad->getKey(kFive));
    EXPECT_TRUE(codes.empty());

    FocusManager::setFocus(pad->getKey(kFive));
    padStroke(Controller::BUTTON_A);
    ASSERT_TRUE(pad->isChar5PadShown());
    ui::Char5Pad* charPad = pad->getChar5Pad();
    // This reference keeps the character pad alive beyond its keypad, so its parent and count can
    // still be read. A count of 1 after the frames means that the keypad has let go and only this
    // reference is left.
    charPad->retain();
    pad->removeFromParent();
    pump.frames(2);
    EXPECT_EQ(charPad->getParent(), nullptr);
    EXPECT_EQ(charPad->getReferenceCount(), 1u);
    charPad->release();
}

TEST_F(SoftPadTest, TouchModeStartsWithoutTheFocusFrame) {
    // Set before makePad, since the checks are about how the keypad comes up when it enters the
    // page.
    FocusInputState::inputMode = 0;
    SoftPad* pad = makePad();
    EXPECT_FALSE(pad->isFocusShownOnEnter());
    EXPECT_FALSE(pad->getFocusFrame()->isVisible());
}

TEST_F(SoftPadTest, PadSelectionRulesAndCommitsWithoutACharacter) {
    auto* pad = ui::Char5Pad::create();
    pad->setEventName(kEvent);
    // Five bytes, one per direction. A zero is an entry meaning no character, not the end of the
    // string.
    pad->setChars("abc\0\0");
    pad->setSelectedDirection(7);
    EXPECT_EQ(pad->getSelectedDirection(), ui::Char5Pad::CENTER);
    page->addChild(pad);
    pad->setSelectedDirection(ui::Char5Pad::LEFT);
    // The event is sent even without a character, carrying 0, and the pad leaves its parent.
    pad->commitSelection();
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(pad->getParent(), nullptr);
    // Bytes above 127 arrive sign-extended.
    auto* high = ui::Char5Pad::create();
    high->setEventName(kEvent);
    const char chars[5] = {static_cast<char>(0xE9), 0, 0, 0, 0};
    high->setChars(chars);
    high->setSelectedDirection(-1);
    high->commitSelection();
    // 0xE9 is 233, which as a signed char is 233 - 256 = -23.
    EXPECT_EQ(codes.back(), -23);
}

} // namespace
