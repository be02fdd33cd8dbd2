// Where the keys and the pad start on a message box over a page: from the
// focus the box shows under the mouse too, and from the button it lights
// when its maker marked none; and what a box that came up by itself takes.
#include "UiTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

using namespace cocos2d;

// A page with a grid, its middle focused; the boxes are kept alive until
// the case ends, so they can be looked at after they closed.
class DialogKeys : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addGrid();
        pump.frames(1);
        FocusManager::setFocus(grid[1][1]);
    }
    void TearDown() override {
        for (Ref* dialog : kept) dialog->release();
        kept.clear();
        UiTest::TearDown();
    }
    template <typename T>
    T* keep(T* dialog) {
        dialog->retain();
        kept.push_back(dialog);
        return dialog;
    }
    std::vector<Ref*> kept;
};

// A question opened by a click shows its focus, and the keys and the pad
// start from it: the first arrow or D-pad press already goes to the other
// button, and Return or A presses that one.
TEST_F(DialogKeys, TheFirstArrowMovesFromTheFocusADialogShowsUnderTheMouse) {
    struct Hand {
        const char* name;
        std::function<void()> right;
        std::function<void()> activate;
    };
    const Hand hands[] = {
        {"keys", [this] { stroke(KeyCode::KEY_RIGHT_ARROW); }, [this] { stroke(KeyCode::KEY_ENTER); }},
        {"pad", [this] { padStroke(Controller::BUTTON_DPAD_RIGHT); }, [this] { padStroke(Controller::BUTTON_A); }},
    };
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.name);
        tap(10, 540);
        ASSERT_EQ(FocusManager::getInputMode(), 0);
        DialogMessage* box = keep(DialogMessage::create(nullptr));
        int left = 0, right = 0;
        box->addButton("left", [&left](Ref*) { ++left; }, true);
        box->addButton("right", [&right](Ref*) { ++right; }, false);
        box->show();
        pump.frames(1);
        ASSERT_TRUE(box->getButton(0)->isHighlighted());
        hand.right();
        EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(1)) << "the first press moved nothing";
        EXPECT_TRUE(box->getButton(1)->isHighlighted());
        EXPECT_FALSE(box->getButton(0)->isHighlighted());
        hand.activate();
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 1);
        box->dismiss();
        pump.frames(1);
    }
    // The page itself draws no focus under the mouse: its first arrow still
    // only shows where the focus is.
    tap(10, 540);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isHighlighted());
}

// A box whose maker marked none of its buttons shows its last one lit, by
// keys and under the mouse, and Return presses it.
TEST_F(DialogKeys, ABoxWithNoButtonMarkedFocusesItsLast) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        if (mode == 0) tap(10, 540);
        ASSERT_EQ(FocusManager::getInputMode(), mode);
        DialogMessage* box = keep(DialogMessage::create(nullptr));
        box->setMessage("message");
        int taken = 0;
        box->addButton("cancel", false);
        box->addButton("sure", [&taken](Ref*) { ++taken; }, false);
        box->show();
        pump.frames(1);
        EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(1));
        EXPECT_TRUE(box->getButton(1)->isHighlighted());
        EXPECT_FALSE(box->getButton(0)->isHighlighted());
        EXPECT_TRUE(grid[1][1]->isFocused()) << "the page keeps its own focus";
        stroke(KeyCode::KEY_ENTER);
        EXPECT_EQ(taken, 1);
        box->dismiss();
        pump.frames(1);
    }
}

// A box whose buttons come up under the player's hand by themselves (a
// notice, an offer): a key or pad press begun in its first half second, as
// a hand still striking Return or A from before does, answers nothing,
// neither as it comes up nor as it is let go later; one begun after the half
// second answers. The clock is the pump's: 25 ms a step.
TEST_F(DialogKeys, AGuardedBoxTakesNoKeyOrPadPressBegunInItsFirstHalfSecond) {
    struct Hand {
        const char* name;
        std::function<void(bool down)> press;
    };
    const Hand hands[] = {
        {"Return",
         [](bool down) {
             auto* input = InputInjector::getInstance();
             if (down) {
                 input->keyPressed(KeyCode::KEY_ENTER);
             } else {
                 input->keyReleased(KeyCode::KEY_ENTER);
             }
         }},
        {"pad A", [this](bool down) { padButton(Controller::BUTTON_A, down); }},
    };
    constexpr double kStrike = 0.025;
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.name);
        DialogMessage* box = keep(DialogMessage::create(nullptr));
        box->setMessage("notice");
        int answered = 0;
        box->addButton("sure", [&answered](Ref*) { ++answered; }, true);
        box->guardButtons();
        box->show();
        const double shown = pump.now();
        ASSERT_TRUE(box->getButton(0)->isFocused());
        // Struck every 25 ms from the moment the box shows.
        while (pump.now() - shown + 2 * kStrike < Dialog::kSettleSeconds) {
            hand.press(true);
            pump.step(kStrike / 2);
            hand.press(false);
            pump.step(kStrike / 2);
        }
        EXPECT_EQ(answered, 0) << "a press begun in the first half second answered";
        // Held from inside the half second, let go after it.
        hand.press(true);
        pump.step(kStrike);
        ASSERT_LT(pump.now() - shown, Dialog::kSettleSeconds);
        pump.advance(Dialog::kSettleSeconds);
        hand.press(false);
        pump.step(kStrike);
        EXPECT_EQ(answered, 0) << "the release of a press begun in the first half second answered";
        ASSERT_TRUE(box->isShowing());
        hand.press(true);
        pump.step(kStrike);
        hand.press(false);
        pump.step(kStrike);
        EXPECT_EQ(answered, 1) << "a press begun after the half second";
        box->dismiss();
        pump.frames(1);
    }
}

// A guarded box takes no arrow, D-pad press or Escape begun in its first
// half second, struck there or held from there past it (the key repeat's
// moves included); one begun after it moves the light, or closes the box.
TEST_F(DialogKeys, AGuardedBoxTakesNoArrowOrEscapeBegunInItsFirstHalfSecond) {
    struct Hand {
        const char* name;
        std::function<void(bool down)> key;
        bool closes;  // Escape: the box goes; an arrow moves the light
    };
    const auto keyboard = [](KeyCode code) {
        return [code](bool down) {
            auto* input = InputInjector::getInstance();
            if (down) {
                input->keyPressed(code);
            } else {
                input->keyReleased(code);
            }
        };
    };
    const Hand hands[] = {
        {"Right", keyboard(KeyCode::KEY_RIGHT_ARROW), false},
        {"D-pad right", [this](bool down) { padButton(Controller::BUTTON_DPAD_RIGHT, down); }, false},
        {"Escape", keyboard(KeyCode::KEY_ESCAPE), true},
    };
    struct Timing {
        const char* name;
        double down, up;  // seconds after the box shows
        bool taken;
    };
    const Timing timings[] = {
        {"struck at 0.2 s", 0.2, 0.2, false},
        {"held from 0.2 s to 1.5 s", 0.2, 1.5, false},
        {"struck at 0.6 s", 0.6, 0.6, true},
    };
    for (const Hand& hand : hands) {
        for (const Timing& timing : timings) {
            SCOPED_TRACE(std::string(hand.name) + ", " + timing.name);
            DialogMessage* box = keep(DialogMessage::create(nullptr));
            box->setMessage("offer");
            box->addButton("left", true);
            box->addButton("right", false);
            box->guardButtons();
            box->show();
            pump.step(0);
            const double shown = pump.now();
            const auto at = [&](double seconds) {
                while (pump.now() - shown < seconds) pump.step(0.025);
            };
            at(timing.down);
            hand.key(true);
            pump.step(0);
            at(timing.up);
            hand.key(false);
            pump.step(0);
            const bool moved = FocusManager::getFocusedWidget() == box->getButton(1);
            const bool closed = !box->getParent();
            EXPECT_EQ(hand.closes ? closed : moved, timing.taken);
            EXPECT_FALSE(hand.closes ? moved : closed);
            if (box->getParent()) box->dismiss();
            pump.frames(1);
        }
    }
}
