/*
 * Checks what held keys, key chords and the hidden menu's sequences do, by sending keyboard,
 * gamepad and touch input and reading the outcome back. The first fixture shows the outcome as a
 * position in a column of widgets, the second as a count of menu openings. The repeat state and
 * the sequence state are static, so the tests read them directly, and what one step leaves there
 * acts on the next. Repeat timing is tested by advancing the frame pump by a chosen number of
 * seconds.
 */
#include <algorithm>

#include "UiTestSupport.h"

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCUserDefault.h"
#include "core/Global.h"
#include "ui/FocusManager.h"

using namespace cocos2d;
using ui::Widget;

// A column of six widgets, the top one focused.
class FocusColumn : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The boxes stand at y = 900, 750, 600, 450, 300 and 150. The y axis points up, so each
        // Down move raises the index by one.
        for (int i = 0; i < 6; ++i) {
            column.push_back(addBox(100, 900 - 150.0f * i));
        }
        // A row to the right for the switch of the repeated key.
        for (int i = 0; i < 6; ++i) {
            row.push_back(addBox(400 + 250.0f * i, 900));
        }
        pump.frames(1);
        FocusManager::setFocus(column[0]);
    }
    // Asks each widget in turn. The result is -1 when none in the column has the focus, for
    // instance after a move into the row.
    int columnIndex() const {
        for (size_t i = 0; i < column.size(); ++i) {
            if (column[i]->isFocused()) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<Widget*> column;
    std::vector<Widget*> row;
};

TEST_F(FocusColumn, HoldingDownForOneSecondMovesFourTimes) {
    press(KeyCode::KEY_DOWN_ARROW);
    pump.advance(1.0 - pump.frameInterval());
    EXPECT_EQ(columnIndex(), 3); // repeats at 0.4, 0.7 and 0.9 s
    release(KeyCode::KEY_DOWN_ARROW);
    // The press alone moves nothing: three repeats take the index from 0 to 3, and the release
    // adds the fourth move.
    EXPECT_EQ(columnIndex(), 4);
    EXPECT_FALSE(FocusInputState::turboActive);
    // Another second with no key held would show a repeat that outlived the release.
    pump.advance(1.0);
    EXPECT_EQ(columnIndex(), 4);
}

TEST_F(FocusColumn, GamepadDpadRepeatsLikeTheArrows) {
    // 1011 is the D-pad's Down, so the same steps and the same final index as for the arrow key
    // are expected.
    padDown(1011);
    pump.advance(1.0 - pump.frameInterval());
    EXPECT_EQ(columnIndex(), 3);
    padUp(1011);
    EXPECT_EQ(columnIndex(), 4);
    EXPECT_FALSE(FocusInputState::turboActive);
}

TEST_F(FocusColumn, SecondHeldKeyTakesOverTheRepeat) {
    press(KeyCode::KEY_DOWN_ARROW);
    press(KeyCode::KEY_RIGHT_ARROW);
    // There is one repeat for the whole keyboard, and it belongs to the key pressed last.
    EXPECT_EQ(FocusInputState::turboKeyboardKey, static_cast<int>(KeyCode::KEY_RIGHT_ARROW));
    release(KeyCode::KEY_DOWN_ARROW); // moves once, leaves Right repeating
    EXPECT_EQ(columnIndex(), 1);
    EXPECT_TRUE(FocusInputState::turboActive);
    release(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_FALSE(FocusInputState::turboActive);
}

TEST_F(FocusColumn, GamepadRepeatSwitchedToTheKeyboardDoesNotBlockItsKeyLater) {
    // The keyboard press takes the repeat over while the D-pad key is still down. When the pad key
    // is let go, the repeat is no longer its own, yet its held state has to be cleared, or the
    // next press would count as a key already held and start nothing.
    padDown(1011);
    press(KeyCode::KEY_DOWN_ARROW);
    release(KeyCode::KEY_DOWN_ARROW);
    padUp(1011);
    // The D-pad key repeats again on its next press.
    padDown(1011);
    EXPECT_TRUE(FocusInputState::turboActive);
    EXPECT_EQ(FocusInputState::turboControllerKey, 1011);
    padUp(1011);
}

TEST_F(FocusColumn, NoRepeatStartsOrStopsWhileAGameRuns) {
    Global::setGameState(2);
    press(KeyCode::KEY_DOWN_ARROW);
    EXPECT_FALSE(FocusInputState::turboActive);
    // The state goes back before the release, so the release is handled as it is outside a game:
    // no repeat was started, and the single move takes the index from 0 to 1.
    Global::setGameState(0);
    release(KeyCode::KEY_DOWN_ARROW);
    EXPECT_FALSE(FocusInputState::turboActive);
    EXPECT_EQ(columnIndex(), 1); // the move itself still happens
}

TEST_F(FocusColumn, ChordActivatesOnlyWithBothKeysHeld) {
    int clicks = 0;
    column[0]->addClickEventListener([&](Ref*) { ++clicks; });
    // The 0 ends the key list, so the chord is 1004 together with 1007.
    FocusManager::getInstance()->setActivateKeys(column[0], 1004, 1007, 0);
    padStroke(1004);
    EXPECT_EQ(clicks, 0);
    padDown(1004);
    padDown(1007);
    // The first release of the pair clicks, since 1007 is still held at that moment. The second
    // release finds 1004 already up and adds no click.
    padUp(1004);
    EXPECT_EQ(clicks, 1);
    padUp(1007);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FocusColumn, SyntheticGamepadActivatesOutsideGamesOnly) {
    int clicks = 0;
    column[0]->addClickEventListener([&](Ref*) { ++clicks; });
    // Sends the press and the release under the default joystick name before a single frame runs,
    // unlike a stroke from the test's own pad.
    auto syntheticStroke = [&](int key) {
        Controller::triggerButtonEvent(ZERVAJOYSTICK_DEFAULTNAME, 99, key, true, "synthetic");
        Controller::triggerButtonEvent(ZERVAJOYSTICK_DEFAULTNAME, 99, key, false, "synthetic");
        pump.frames(1);
    };
    syntheticStroke(1004);
    EXPECT_EQ(clicks, 1);
    // Only the game state differs from the first stroke, so the count staying at 1 is due to it
    // alone.
    Global::setGameState(2);
    syntheticStroke(1004);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FocusColumn, OnScreenKeyboardEventsAreIgnored) {
    // The device name is what marks these events. The same key without it would move the focus to
    // index 1.
    InputInjector::getInstance()->keyPressed(KeyCode::KEY_DOWN_ARROW, ZERVAKEYBOARD_DEFAULTNAME);
    InputInjector::getInstance()->keyReleased(KeyCode::KEY_DOWN_ARROW, ZERVAKEYBOARD_DEFAULTNAME);
    pump.frames(1);
    EXPECT_EQ(columnIndex(), 0);
    EXPECT_FALSE(FocusInputState::turboActive);
}

class HiddenMenu : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The gate keeps one opener, so every test installs its own and counts from zero.
        HiddenMenuGate::setMenuOpener([this] { ++opened; });
    }
    // Enters the first count codes of the sequence. The index is not checked, so count must not
    // exceed the sequence's size.
    void enterKeyboardSequence(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            stroke(static_cast<KeyCode>(HiddenMenuGate::keyboardSequence[i]));
        }
    }
    int opened = 0;
};

TEST_F(HiddenMenu, CompletedSequencesOpenTheMenuOnce) {
    enterKeyboardSequence(HiddenMenuGate::keyboardSequence.size());
    pump.frames(1);
    EXPECT_EQ(opened, 1);
    // A completed attempt is cleared, otherwise its codes would still be there when the next
    // attempt starts.
    EXPECT_TRUE(HiddenMenuGate::keyboardRecent.empty());

    for (int key : HiddenMenuGate::gamepadSequence) {
        padStroke(key);
    }
    pump.frames(1);
    EXPECT_EQ(opened, 2);

    // Indexed by position, not by code: code 1 is the top left, 3 the top right, 7 the bottom
    // left, and the remaining code takes the bottom right. Entry 0 is not used.
    const std::pair<float, float> corners[] = {{0, 0}, {50, 1050}, {1850, 1050}, {50, 50}, {1850, 50}};
    for (int code : HiddenMenuGate::cornerSequence) {
        tap(corners[code == 1 ? 1 : code == 3 ? 2 : code == 7 ? 3 : 4].first,
            corners[code == 1 ? 1 : code == 3 ? 2 : code == 7 ? 3 : 4].second);
    }
    pump.frames(1);
    EXPECT_EQ(opened, 3);
}

// The last key of a sequence opens the menu and nothing else: the focused
// tile under it neither activates nor hears the key, by keys or by pad.
TEST_F(HiddenMenu, TheCompletingKeyReachesNothingUnderTheMenu) {
    Widget* tile = addBox(960, 540);
    int clicks = 0;
    tile->addClickEventListener([&](Ref*) { ++clicks; });
    // Collects keyboard and pad codes alike, one entry for a press and one for a release, so a
    // full stroke that gets through adds its code twice.
    std::vector<int> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode key, Event*) { heard.push_back(static_cast<int>(key)); };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode key, Event*) { heard.push_back(static_cast<int>(key)); };
    auto* pad = EventListenerController::create();
    pad->onKeyDown = [&](Controller*, int key, Event*) { heard.push_back(key); };
    pad->onKeyUp = [&](Controller*, int key, Event*) { heard.push_back(key); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, tile);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, tile);
    pump.frames(1);
    FocusManager::setFocus(tile);

    enterKeyboardSequence(HiddenMenuGate::keyboardSequence.size());
    pump.frames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(clicks, 0);
    // Zero means that neither the press nor the release of the last key got through.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), HiddenMenuGate::keyboardSequence.back()), 0);

    // The same last key outside a sequence is the page's again.
    stroke(static_cast<KeyCode>(HiddenMenuGate::keyboardSequence.back()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), HiddenMenuGate::keyboardSequence.back()), 2);

    heard.clear();
    // Makes the last pad key the tile's own activate key. If it got through, clicks would rise to
    // 2, so the unchanged 1 below proves something.
    FocusManager::getInstance()->setActivateKeys(tile, HiddenMenuGate::gamepadSequence.back(), 0, 0);
    for (int key : HiddenMenuGate::gamepadSequence) {
        padStroke(key);
    }
    pump.frames(1);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), HiddenMenuGate::gamepadSequence.back()), 0);
}

TEST_F(HiddenMenu, WrongCodeRestartsTheAttemptWithIt) {
    std::vector<int> stored = {1, 3, 7};
    std::vector<int> recent;
    HiddenMenuGate::feed(stored, recent, 1);
    HiddenMenuGate::feed(stored, recent, 9);
    // After 1 the sequence wants 3. The 9 drops the 1 but is kept as the start of a new attempt,
    // even though no sequence starts with it; the next 1 then replaces it in the same way.
    EXPECT_EQ(recent, std::vector<int>{9});
    HiddenMenuGate::feed(stored, recent, 1);
    EXPECT_EQ(recent, std::vector<int>{1});
}

TEST_F(HiddenMenu, AnyTouchBreaksKeyboardAndGamepadAttempts) {
    enterKeyboardSequence(5);
    EXPECT_EQ(HiddenMenuGate::keyboardRecent.size(), 5u);
    // The middle of the screen is no corner, so this tap breaks the attempt without starting one
    // of its own.
    tap(960, 540);
    EXPECT_TRUE(HiddenMenuGate::keyboardRecent.empty());
    enterKeyboardSequence(HiddenMenuGate::keyboardSequence.size());
    pump.frames(1);
    EXPECT_EQ(opened, 1);
}

TEST_F(HiddenMenu, CornerCodesUseStrictBounds) {
    // The pairs sit right at the limits: x = 99 is in the left corner and 100 is not, y = 99 is in
    // the bottom corner and 100 is not. On the far sides 1821 and 981 are inside.
    EXPECT_EQ(HiddenMenuGate::cornerCode(99, 981), 1);
    EXPECT_EQ(HiddenMenuGate::cornerCode(100, 981), 0);
    EXPECT_EQ(HiddenMenuGate::cornerCode(1821, 1000), 3);
    EXPECT_EQ(HiddenMenuGate::cornerCode(10, 99), 7);
    EXPECT_EQ(HiddenMenuGate::cornerCode(1900, 10), 9);
    EXPECT_EQ(HiddenMenuGate::cornerCode(1900, 100), 0);
}

TEST(HiddenMenuSequences, PreferenceReplacesTheDefaultOnlyWhenComplete) {
    cocos2d::testing::FramePump pump;
    UserDefault* store = UserDefault::getInstance();
    // Eleven codes are accepted, while the three corner codes and the list with an entry that is
    // no number both fall back to their defaults.
    store->setStringForKey(HiddenMenuGate::GamepadSequenceKey, "1004,1004,1004,1004,1004,1004,1004,1004,1004,1004,1005");
    store->setStringForKey(HiddenMenuGate::CornerSequenceKey, "1,3,7");
    store->setStringForKey(HiddenMenuGate::KeyboardSequenceKey, "28,28,x");
    HiddenMenuGate::loadSequences();
    EXPECT_EQ(HiddenMenuGate::gamepadSequence.back(), 1005);
    EXPECT_EQ(HiddenMenuGate::cornerSequence, HiddenMenuGate::defaultCornerSequence());
    EXPECT_EQ(HiddenMenuGate::keyboardSequence, HiddenMenuGate::defaultKeyboardSequence());
    for (const char* key : {HiddenMenuGate::GamepadSequenceKey, HiddenMenuGate::CornerSequenceKey,
                            HiddenMenuGate::KeyboardSequenceKey}) {
        store->setStringForKey(key, "");
    }
    // The store and the static sequences outlive this test, so both are put back for the tests
    // that follow.
    HiddenMenuGate::loadSequences();
    EXPECT_EQ(HiddenMenuGate::gamepadSequence, HiddenMenuGate::defaultGamepadSequence());
}
