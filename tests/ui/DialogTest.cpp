/*
 * Opens dialogs over a page, feeds them injected keys, pad, mouse and touch input, and checks who
 * receives it, where the focus goes and when a dialog leaves the scene. The fixture hangs counting
 * listeners on the page, so a counter still at zero shows that a dialog swallowed the input.
 * Dialogs go through keep(), because whether one is up is read from its parent, often after it has
 * closed. Tests of a waiting dialog hold its worker task on an atomic flag, set the flag, then let
 * the UI thread run until the dialog has gone.
 */
#include "UiTestSupport.h"
#include "testing/Patience.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "base/CCEventListener.h"
#include "base/CCScheduler.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/LoadingDialog.h"
#include "ui/VRModeConfirm.h"

using namespace cocos2d;
using ui::Widget;

// A page with a grid and listeners of every kind that count what reaches
// the page under any dialog.
class DialogOverPage : public UiTest {
protected:
    // The base set-up comes first, since the grid and the listeners need its page. The focus is
    // put on grid[1][1] last; the tests take that cell as the place the focus returns to when a
    // dialog closes.
    void SetUp() override {
        UiTest::SetUp();
        addGrid();
        grid[2][2]->setTouchEnabled(true);
        // Counts every touch event type, so one tap can add more than one. That is why the tests
        // compare this counter with zero and not with an exact number of taps.
        grid[2][2]->addTouchEventListener([this](Ref*, Widget::TouchEventType) { ++pageTouches; });
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        auto* keys = EventListenerKeyboard::create();
        // Counts releases, not presses, so a full key stroke adds one.
        keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { ++pageKeys; };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, page);
        auto* pad = EventListenerController::create();
        pad->onKeyUp = [this](Controller*, int, Event*) { ++pagePadKeys; };
        dispatcher->addEventListenerWithSceneGraphPriority(pad, page);
        auto* mouse = EventListenerMouse::create();
        mouse->onMouseDown = [this](EventMouse*) { ++pageMouse; };
        dispatcher->addEventListenerWithSceneGraphPriority(mouse, page);
        pump.frames(1);
        FocusManager::setFocus(grid[1][1]);
    }

    // Marks button 0 alone, so the box opens with its focus there. The box is already retained
    // when it is returned; a test must not release it.
    DialogMessage* openBox(int buttonCount) {
        DialogMessage* box = keep(DialogMessage::create(nullptr));
        box->setMessage("message");
        for (int i = 0; i < buttonCount; ++i) {
            box->addButton("B" + std::to_string(i), i == 0);
        }
        box->show();
        pump.frames(1);
        return box;
    }

    // Asks for the parent and not isShowing(): a dialog whose dismiss callback refused is no
    // longer showing, yet still on the scene.
    bool isUp(Dialog* dialog) const { return dialog->getParent() != nullptr; }

    // A waiting dialog's task that ends once `released` is set (at the
    // latest at the last guard of a wait).
    static std::function<void()> taskUntil(const std::atomic<bool>& released) {
        // The flag is captured by reference and read on another thread: it has to be atomic and
        // must outlive the task. The deadline ends the task even when a failed test never sets the
        // flag.
        return [&released] {
            const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
            while (!released && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        };
    }

    // A left click at (100, 100), outside every dialog's content.
    void clickMouse() {
        // These are mouse events, not touches: a message box stays up through them, where a tap
        // outside would close it.
        InputInjector::getInstance()->mouseDown(Vec2(100, 100), EventMouse::MouseButton::BUTTON_LEFT);
        InputInjector::getInstance()->mouseUp(Vec2(100, 100), EventMouse::MouseButton::BUTTON_LEFT);
        pump.frames(1);
    }

    // Dialogs are looked at after they closed: keep them alive until the end.
    template <typename T>
    T* keep(T* dialog) {
        dialog->retain();
        kept.push_back(dialog);
        return dialog;
    }
    void TearDown() override {
        // Balances the one retain() that each keep() made, ahead of the base tear-down.
        for (Ref* dialog : kept) dialog->release();
        kept.clear();
        UiTest::TearDown();
    }
    std::vector<Ref*> kept;

    int pageTouches = 0;
    int pageKeys = 0;
    int pagePadKeys = 0;
    int pageMouse = 0;
};

// Two focuses exist side by side here: getFocusedWidget() answers for the dialog on top, while the
// page's cell stays isFocused() and becomes the answer again once the dialog has gone.
TEST_F(DialogOverPage, DialogTakesEveryInputAndGivesTheFocusBack) {
    DialogMessage* box = openBox(2);
    EXPECT_EQ(box->getParent(), static_cast<Node*>(Director::getInstance()->getRunningScene()));
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(0));
    EXPECT_TRUE(box->getButton(0)->isHighlighted());
    EXPECT_TRUE(grid[1][1]->isFocused()); // the page keeps its own focus

    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(1));
    // This pad code takes the focus from button 1 back to button 0, so pad and arrow keys move one
    // and the same focus.
    padStroke(1012);
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(0));
    clickMouse();
    EXPECT_EQ(pageKeys, 0);
    EXPECT_EQ(pagePadKeys, 0);
    EXPECT_EQ(pageMouse, 0);
    EXPECT_TRUE(isUp(box));

    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_FALSE(isUp(box));
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isHighlighted());
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[2][1]);
    // The counter moves now, which shows that the zero above was the dialog's doing and not a
    // listener that never fires.
    EXPECT_GT(pageKeys, 0);
}

// A list filled behind a waiting dialog focuses its first entry: that one,
// not the page's earlier focus, has it once the dialog has gone.
TEST_F(DialogOverPage, AWidgetFocusedUnderADialogKeepsTheFocusWhenItCloses) {
    DialogMessage* box = openBox(1);
    // With the box up, this changes only the focus stored for the page, from grid[1][1] to
    // grid[0][2]. That stored focus is what closing the box brings back.
    FocusManager::setFocus(grid[0][2]);
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(0)) << "the dialog keeps its own focus";
    EXPECT_FALSE(grid[1][1]->isFocused());
    box->dismiss();
    pump.frames(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[0][2]);
    EXPECT_FALSE(grid[1][1]->isFocused());
}

// A flow may hide a dialog while another one is up over it; hidden, it
// takes nothing, and the page below gets touches, keys, gamepad and mouse.
TEST_F(DialogOverPage, AHiddenDialogLetsInputThroughUntilItShowsAgain) {
    DialogMessage* box = openBox(2);
    // Hidden, not dismissed: the box keeps its parent, so isUp() stays true all through this
    // phase.
    box->setVisible(false);
    pump.frames(1);

    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_GT(pageKeys, 0);
    Widget* focused = FocusManager::getFocusedWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->getParent(), static_cast<Node*>(page)) << "the focus moves on the page";
    padStroke(1012);
    EXPECT_GT(pagePadKeys, 0);
    tap(1400, 250);
    EXPECT_GT(pageTouches, 0);
    clickMouse();
    EXPECT_GT(pageMouse, 0);
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(isUp(box)) << "neither the touch outside nor Escape closed it";

    box->setVisible(true);
    pump.frames(1);
    // The hidden phase raised all four counters, so they start again from zero before the box is
    // expected to block.
    pageKeys = pagePadKeys = pageTouches = pageMouse = 0;
    stroke(KeyCode::KEY_RIGHT_ARROW);
    padStroke(1012);
    clickMouse();
    EXPECT_EQ(pageKeys, 0);
    EXPECT_EQ(pagePadKeys, 0);
    EXPECT_EQ(pageMouse, 0);
    // Which of the two buttons holds the focus after both moves is left open; it only has to be
    // one of the box's.
    EXPECT_TRUE(FocusManager::getFocusedWidget() == box->getButton(0) ||
                FocusManager::getFocusedWidget() == box->getButton(1))
        << "the dialog is the focus context again";
    // This tap comes last because it closes the box. It is the same tap that reached the page
    // while the box was hidden.
    tap(1400, 250);
    EXPECT_EQ(pageTouches, 0);
    EXPECT_FALSE(isUp(box)) << "a touch outside closes it again";
}

TEST_F(DialogOverPage, BButtonClosesOnlyWithItsBackKeys) {
    // A message box answers 1005 without any set-up here; the bare Dialog at the end of this test
    // does not, and closes on Escape alone.
    Dialog* box = openBox(1);
    padStroke(1005);
    EXPECT_FALSE(isUp(box));

    // B with another key held is not the chord.
    Dialog* chord = openBox(1);
    padDown(1015);
    padStroke(1005);
    EXPECT_TRUE(isUp(chord));
    // Let go before the next dialog opens, so the bare dialog's B press is not a chord as well and
    // its staying up has one cause only.
    padUp(1015);
    chord->dismiss();

    Dialog* plain = keep(Dialog::create(nullptr));
    plain->show();
    pump.frames(1);
    padStroke(1005); // no back keys: B does nothing
    EXPECT_TRUE(isUp(plain));
    stroke(KeyCode::KEY_ESCAPE); // Escape still closes
    EXPECT_FALSE(isUp(plain));
}

TEST_F(DialogOverPage, AKeyLetGoUnderADialogAboveLeavesTheBackKeysOfTheOneBelow) {
    Dialog* box = openBox(1);
    // The D-pad held on the message and let go under a waiting dialog.
    padDown(Controller::BUTTON_DPAD_DOWN);
    // The flag holds the waiting dialog on top until the D-pad has been let go, so the release
    // goes to that dialog and not to the box which saw the press.
    std::atomic<bool> answered{false};
    DialogWaiting* waiting = keep(DialogWaiting::create(nullptr));
    waiting->setTask(taskUntil(answered));
    waiting->show();
    pump.frames(1);
    padUp(Controller::BUTTON_DPAD_DOWN);
    answered = true;
    ASSERT_TRUE(pumpUntil([&] { return !isUp(waiting); }));
    // If the box still took the D-pad for held, B would be half of a chord, as in the test before,
    // and the box would stay up.
    padStroke(1005);
    EXPECT_FALSE(isUp(box)) << "B alone closes it again";
}

TEST_F(DialogOverPage, TouchOutsideClosesWithoutReachingThePage) {
    struct Case {
        Vec2 begin;
        Vec2 end;
        bool allowed;
        bool closes;
    };
    const Case cases[] = {
        {Vec2(1400, 250), Vec2(1400, 250), true, true},   // outside, on a page widget
        {Vec2(960, 540), Vec2(1400, 250), true, false},   // begins inside
        {Vec2(1400, 250), Vec2(1400, 250), false, false}, // not allowed
    };
    // The second case ends at the very point where the first one closes the box, so it is where a
    // touch begins that decides. In the third the box stays up and still swallows the touch:
    // pageTouches is never reset and must be zero after all three.
    for (const Case& c : cases) {
        DialogMessage* box = keep(DialogMessage::create(nullptr));
        box->setDismissOnTouchOutside(c.allowed);
        box->show();
        pump.frames(1);
        InputInjector::getInstance()->touchBegan(0, c.begin);
        InputInjector::getInstance()->touchEnded(0, c.end);
        pump.frames(1);
        EXPECT_EQ(!isUp(box), c.closes);
        EXPECT_EQ(pageTouches, 0);
        // A case that leaves its box up would otherwise have the next box open on top of it.
        if (isUp(box)) box->dismiss();
        pump.frames(1);
    }
}

TEST_F(DialogOverPage, AnyTouchClosesADialogWithoutContent) {
    Dialog* bare = keep(Dialog::create(nullptr));
    bare->show();
    pump.frames(1);
    // The same point lies inside a message box, as the second case of the test before shows; with
    // no content to hit, it closes the dialog.
    tap(960, 540);
    EXPECT_FALSE(isUp(bare));
    EXPECT_EQ(pageTouches, 0);
}

TEST_F(DialogOverPage, StackedDialogsCloseTopFirstAndFocusReturnsToTheLowerOne) {
    DialogMessage* lower = openBox(2);
    // Moves the lower box off the button it opened with, so getting button 1 back later proves
    // that its focus was kept and not set afresh.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    Widget* lowerFocus = lower->getButton(1);
    DialogMessage* upper = openBox(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), upper->getButton(0));
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_FALSE(isUp(upper));
    EXPECT_TRUE(isUp(lower));
    EXPECT_EQ(FocusManager::getFocusedWidget(), lowerFocus);
    EXPECT_TRUE(lowerFocus->isHighlighted());
}

TEST_F(DialogOverPage, ForwardedListenerAndDismissCallbackCanKeepTheDialog) {
    Dialog* box = openBox(1);
    auto* keys = EventListenerKeyboard::create();
    // The forwarded listener hears the key before the dialog acts on it: stopping the event there
    // keeps Escape from closing the box.
    keys->onKeyReleased = [](EventKeyboard::KeyCode, Event* event) { event->stopPropagation(); };
    box->setKeyboardListener(keys);
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(isUp(box));
    box->setKeyboardListener(nullptr);

    int asked = 0;
    // Returning false refuses the dismissal. The first call gives 1 > 1, false, and the box stays
    // on the scene though isShowing() is already false; the second gives 2 > 1, true, and it goes.
    // A refused dialog can therefore be dismissed again, and asks again.
    box->setDismissCallback([&](Dialog*) { return ++asked > 1; });
    box->dismiss();
    EXPECT_TRUE(isUp(box));
    EXPECT_FALSE(box->isShowing());
    box->dismiss();
    EXPECT_FALSE(isUp(box));
    EXPECT_EQ(asked, 2);
}

TEST_F(DialogOverPage, DismissActionRunsBeforeRemoval) {
    DialogMessage* box = keep(DialogMessage::create(nullptr));
    auto* fade = FadeOut::create(0.3f);
    box->setDismissAction(fade);
    box->show();
    pump.frames(1);
    // Without an action, dismiss() removes the dialog within the call, as the test before relies
    // on. With the fade set, the dialog is still up two frames later and goes only after more
    // frames have run.
    box->dismiss();
    pump.frames(2);
    EXPECT_TRUE(isUp(box));
    EXPECT_TRUE(pumpUntil([&] { return !isUp(box); }));
}

TEST_F(DialogOverPage, DialogAnnouncesEntryAndExit) {
    std::vector<std::string> events;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : {"DIALOG_ENTER_EVENT", "DIALOG_EXIT_EVENT", "WEBVIEW_EXIT_BECAUSE_DIALOG"}) {
        // The name is captured by value, because the listeners run after the loop variable has
        // gone; the literal it points to lives on.
        dispatcher->addCustomEventListener(name, [&events, name](EventCustom*) { events.push_back(name); });
    }
    std::vector<bool> menuVisible;
    dispatcher->addCustomEventListener("GAMESCENE_STANDARD_MENU_VISIBLE", [&](EventCustom* event) {
        // The user data is a pointer to a bool; its value is copied during the event, so the
        // sender's variable is not needed later.
        menuVisible.push_back(*static_cast<bool*>(event->getUserData()));
    });
    Dialog* box = openBox(1);
    box->dismiss();
    // The order counts: the dialog announces itself, then tells the web view to leave, and the
    // exit comes with the dismissal. The menu event carries true on entry and false on exit.
    EXPECT_EQ(events, (std::vector<std::string>{"DIALOG_ENTER_EVENT", "WEBVIEW_EXIT_BECAUSE_DIALOG",
                                                "DIALOG_EXIT_EVENT"}));
    EXPECT_EQ(menuVisible, (std::vector<bool>{true, false}));
}

TEST_F(DialogOverPage, MessageBoxSpreadsOneTwoAndThreeButtons) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // The buttons, 303 wide, share the 856-wide panel with equal gaps of (856 - count * 303) /
    // (count + 1). One: 553 / 2 = 276.5. Two: 250 / 3 = 83.333, then 83.333 + 303 + 83.333 =
    // 469.667. Three: -53 / 4 = -13.25, so neighbours overlap by 13.25 and the outer two reach as
    // far past the panel's edges.
    const Case cases[] = {
        {1, {276.5f}},
        {2, {83.333f, 469.667f}},
        {3, {-13.25f, 276.5f, 566.25f}},
    };
    for (const Case& c : cases) {
        DialogMessage* box = openBox(c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(box->getButton(i)->getContentSize().width, 303);
            // The tolerance covers the thirds, which the table rounds to three decimals.
            EXPECT_NEAR(box->getButton(i)->getPositionX(), c.xs[i], 0.01) << c.count << " buttons, #" << i;
            EXPECT_EQ(box->getButton(i)->getPositionY(), 70);
        }
        box->dismiss();
        pump.frames(1);
    }
}

TEST_F(DialogOverPage, MessageBoxWithoutButtonsGetsAFocusedSureButton) {
    DialogMessage* box = keep(DialogMessage::create(nullptr));
    // show() finds the box empty and adds the button itself. That button has no callback from the
    // caller, and pressing it closes the box.
    box->show();
    pump.frames(1);
    ASSERT_EQ(box->getButtonCount(), 1u);
    EXPECT_EQ(box->getButton(0)->getTitleText(), Utils::getString("common_sure"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(0));
    stroke(KeyCode::KEY_ENTER);
    EXPECT_FALSE(isUp(box));
}

TEST_F(DialogOverPage, TappingTheFocusedButtonClicksIt) {
    // A message box focuses its first button; a mouse click on that very
    // button must still count as a click, not as a cancelled press.
    DialogMessage* box = keep(DialogMessage::create(nullptr));
    box->show();
    pump.frames(1);
    Widget* sure = box->getButton(0);
    ASSERT_EQ(FocusManager::getFocusedWidget(), sure);
    const Size size = sure->getContentSize();
    // Injected touches use stage coordinates, so the centre is converted from the button's own
    // space.
    const Vec2 centre = sure->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    pump.frames(1);
    EXPECT_FALSE(isUp(box));
}

// Under the mouse a dialog still draws its focus, which is what Return
// takes: on its focused button as it opens and after the switch to the
// mouse, and back on the page's widget below unlit when it closes; the page
// itself draws no focus under the mouse.
TEST_F(DialogOverPage, UnderTheMouseADialogDrawsTheFocusReturnTakes) {
    // A tap sets the input mode to 0, in which a page cell can be focused and still unlit; that is
    // why focus and highlight are checked apart in this test.
    tap(10, 540);
    ASSERT_EQ(FocusManager::getInputMode(), 0);
    EXPECT_FALSE(grid[1][1]->isHighlighted()) << "the page draws no focus under the mouse";
    DialogMessage* box = keep(DialogMessage::create(nullptr));
    box->setMessage("message");
    int taken = 0;
    box->addButton("other", false);
    box->addButton("taken", [&taken](Ref*) { ++taken; }, true);
    box->show();
    pump.frames(1);
    Widget* other = box->getButton(0);
    Widget* focused = box->getButton(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), focused);
    EXPECT_TRUE(focused->isHighlighted()) << "the question opens with its focus drawn";
    EXPECT_FALSE(other->isHighlighted());
    stroke(KeyCode::KEY_ENTER);
    EXPECT_EQ(taken, 1) << "Return takes the button drawn";

    tap(10, 540);
    EXPECT_EQ(FocusManager::getInputMode(), 0);
    EXPECT_TRUE(focused->isHighlighted()) << "the switch to the mouse leaves a dialog's focus drawn";
    const Vec2 corner = other->convertToWorldSpace(Vec2(10, 10));
    tap(corner.x, corner.y);
    pump.frames(1);
    EXPECT_FALSE(isUp(box));
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[1][1]);
    EXPECT_FALSE(grid[1][1]->isHighlighted()) << "the page's focus comes back unlit";
}

TEST_F(DialogOverPage, TitleGrowsThePanelAndKeepsTheRest) {
    DialogMessage* box = keep(DialogMessage::create(nullptr));
    box->setMessage("text");
    box->addButton("OK", true);
    box->addButton("Second", true); // the first keeps the focus
    EXPECT_TRUE(box->getButton(0)->isFocused());
    EXPECT_FALSE(box->getButton(1)->isFocused());
    Node* message = box->getContentLayout()->getChildByTag(DialogMessage::kTagMessage);
    // The title comes after the message and the buttons, so the panel has to be laid out again
    // around them: it becomes 856 by 577, the message stands at (50, 185) and the buttons stay at
    // a height of 70.
    box->setTitle("title");
    EXPECT_EQ(box->getContentLayout()->getContentSize(), Size(856, 577));
    EXPECT_EQ(message->getPosition(), Vec2(50, 185));
    box->show();
    pump.frames(1);
    EXPECT_EQ(box->getButton(0)->getPositionY(), 70);
    box->clear();
    box->setMessage("again");
    // clear() drops the buttons but keeps the message node for the next text, so a pointer to it
    // taken earlier still matches.
    EXPECT_EQ(box->getContentLayout()->getChildByTag(DialogMessage::kTagMessage), message);
    EXPECT_EQ(box->getButtonCount(), 0u);
}

TEST_F(DialogOverPage, WaitingDialogRunsItsTaskOffTheUiThreadAndCloses) {
    std::atomic<bool> release{false};
    std::atomic<bool> ranOffUiThread{false};
    const std::thread::id uiThread = std::this_thread::get_id();
    DialogWaiting* waiting = keep(DialogWaiting::create(nullptr));
    // The lambda holds this test's locals by reference, so the test has to see the task end before
    // it returns. The thread is noted before the wait, so the answer is there even if the wait
    // runs into its deadline.
    waiting->setTask([&] {
        ranOffUiThread = std::this_thread::get_id() != uiThread;
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        while (!release && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    });
    waiting->show();
    pump.frames(2);
    EXPECT_TRUE(isUp(waiting));
    ASSERT_NE(waiting->getContent(), nullptr);
    EXPECT_GT(waiting->getContent()->getChildrenCount(), 0); // the spinner layout loaded

    // Nobody closes it by hand.
    stroke(KeyCode::KEY_ESCAPE);
    padStroke(1005);
    tap(10, 10);
    EXPECT_TRUE(isUp(waiting));
    EXPECT_EQ(pageKeys, 0);

    release = true;
    // The task ends on the worker, but the dialog leaves on the UI thread, so frames have to run
    // before it is gone.
    EXPECT_TRUE(pumpUntil([&] { return !isUp(waiting); }));
    EXPECT_TRUE(ranOffUiThread);
    // The page hears keys again; after the tap the first key only brings
    // the highlight back.
    stroke(KeyCode::KEY_DOWN_ARROW);
    // Exactly one: the Escape pressed under the dialog was swallowed, not held back and delivered
    // late.
    EXPECT_EQ(pageKeys, 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isHighlighted());
}

TEST_F(DialogOverPage, AWaitingDialogOfAPageLeftMeanwhileLeavesThePressOnTheShownPage) {
    // The user leaves a page while its request still runs and presses a
    // button on the page below; the request ends during the press.
    auto* left = ZervaVirtualScene::create();
    Director::getInstance()->pushScene(left);
    pump.frames(1);
    std::atomic<bool> release{false};
    // Tied to the page about to be left, not to the running scene, so its task is still going when
    // that page is popped.
    DialogWaiting* waiting = keep(DialogWaiting::create(left));
    waiting->setTask(taskUntil(release));
    waiting->show();
    pump.frames(1);
    Director::getInstance()->popScene();
    pump.frames(2);

    // A button the finger focuses as it presses it.
    Widget* pressed = grid[0][0];
    pressed->setTouchEnabled(true);
    int clicks = 0;
    pressed->addClickEventListener([&](Ref*) { ++clicks; });
    const Vec2 button = pressed->convertToWorldSpace(Vec2(10, 10));
    InputInjector::getInstance()->touchBegan(0, button);
    pump.frames(1);
    ASSERT_TRUE(pressed->isHighlighted());
    // The focus was on another cell before, so this shows that the press itself moved it here.
    ASSERT_EQ(FocusManager::getFocusedWidget(), pressed);
    release = true;
    ASSERT_TRUE(pumpUntil([&] { return !isUp(waiting); }));
    // The finger lifts only after the dialog has closed, so the click counts only if that closing
    // left the press alone.
    InputInjector::getInstance()->touchEnded(0, button);
    pump.frames(1);
    EXPECT_EQ(clicks, 1) << "the press survives the other page's dialog closing";
}

TEST_F(DialogOverPage, AWaitingDialogWhoseLastStepIsDroppedUnrunGivesItsPageBack) {
    // The program ends (or a suite tears down) between the end of the task
    // and the frame that would close the dialog of a page already left.
    auto* left = ZervaVirtualScene::create();
    // The test's own reference, and the only one that may be left at the end.
    left->retain();
    Director::getInstance()->pushScene(left);
    pump.frames(1);
    std::atomic<bool> release{false};
    // Not handed to keep(): the references to the page are counted below, so the test must not
    // prolong the dialog's life.
    DialogWaiting* waiting = DialogWaiting::create(left);
    waiting->setTask(taskUntil(release));
    waiting->show();
    pump.frames(1);
    Director::getInstance()->popScene();
    pump.frames(2);

    cocos2d::Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Taken while the task is still held, so any growth after the release is the step the task's
    // end has queued.
    const size_t queued = scheduler->pendingFunctionCount();
    release = true;
    // Waits without running frames; pumpUntil() would run the queued step, and this test needs it
    // to be dropped.
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return scheduler->pendingFunctionCount() > queued; }))
        << "the task's end was queued";
    scheduler->removeAllFunctionsToBePerformedInCocosThread();
    // The 1 is the retain() above. A higher count would mean that the dialog or its dropped step
    // still holds the page.
    EXPECT_EQ(left->getReferenceCount(), 1u) << "the dropped step kept the page";
    left->release();
}

TEST_F(DialogOverPage, WaitingDialogWithoutTaskClosesAtOnce) {
    DialogWaiting* waiting = keep(DialogWaiting::create(nullptr));
    waiting->show();
    EXPECT_TRUE(pumpUntil([&] { return !isUp(waiting); }));
}

TEST_F(DialogOverPage, TaskWaitsForTheUiThreadWithADeadline) {
    std::atomic<int> result{-1};
    DialogWaiting* waiting = keep(DialogWaiting::create(nullptr));
    waiting->setTask([&] {
        const bool answered = DialogWaiting::runOnUiThreadAndWait(
            [](std::function<void()> done) { done(); }, cocos2d::testing::kPatience);
        // Nobody ever answers this one: the wait ends at its deadline.
        const bool silent =
            DialogWaiting::runOnUiThreadAndWait([](std::function<void()>) {}, std::chrono::milliseconds(50));
        // Two answers in one number: 1 if the first wait was answered, plus 10 if the second
        // claims to have been. The 1 expected below is yes and no; 11 would be a timeout reported
        // as an answer, and -1 a task that never ran.
        result = (answered ? 1 : 0) + (silent ? 10 : 0);
    });
    waiting->show();
    // The frames pumped here also serve the task, which waits for the UI thread to run its first
    // function.
    EXPECT_TRUE(pumpUntil([&] { return !isUp(waiting); }));
    EXPECT_EQ(result, 1);
}

TEST_F(DialogOverPage, LoadingDialogCentresItsIndicatorInTheArea) {
    LoadingDialog* loading = keep(LoadingDialog::create(nullptr, Size(600, 400)));
    loading->show();
    pump.frames(1);
    // Half of 600 by 400, the area given to create().
    EXPECT_EQ(loading->getContent()->getPosition(), Vec2(300, 200));
    stroke(KeyCode::KEY_ESCAPE);
    tap(1800, 1000);
    EXPECT_TRUE(isUp(loading));
    // The caller's dismiss() is what closes it, and no frame is needed before it is off the scene.
    loading->dismiss();
    EXPECT_FALSE(isUp(loading));
}

TEST_F(DialogOverPage, VRConfirmationAsksOnlyInVRMode) {
    int went = 0;
    int cancelled = 0;
    for (int mode : {0, 1}) {
        UserProfile::getInstance()->setCustomVRMode(mode);
        VRModeConfirm::quitVRModeBeforeJump([&] { ++went; });
        // Modes 0 and 1 go on at once without asking: went is 1 after mode 0 and 2 after mode 1.
        EXPECT_EQ(went, mode + 1);
    }
    UserProfile::getInstance()->setCustomVRMode(2);
    // The cancel callback comes first, the one that goes on second. In mode 2 neither runs until a
    // button is pressed, so went stays 2 while the question is up.
    VRModeConfirm::confirmQuitVRMode([&] { ++cancelled; }, [&] { ++went; });
    pump.frames(1);
    EXPECT_EQ(went, 2);
    // Neither Escape, B nor an outside touch closes it.
    stroke(KeyCode::KEY_ESCAPE);
    padStroke(1005);
    tap(10, 10);
    // The test holds no pointer to the dialog, so finding the quit button still focused is how it
    // knows that the question stayed up.
    Widget* quit = FocusManager::getFocusedWidget();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(static_cast<ui::Button*>(quit)->getTitleText(), Utils::getString("advset_vrmodetips_quit_vr"));
    stroke(KeyCode::KEY_ENTER);
    EXPECT_EQ(went, 3);
    EXPECT_EQ(cancelled, 0);
    // Confirming also takes the stored mode from 2 back to 1, besides running the callback.
    EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid[1][1]);
}
