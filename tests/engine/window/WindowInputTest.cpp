// SDL's events reach the engine's listeners (run under Xvfb).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "base/CCControllerSDL.h"
#include "platform/CCApplication.h"
#include "platform/CCFrameWake.h"
#include "platform/CCGLViewImpl.h"
#include "ui/UITextField.h"

using namespace cocos2d;

namespace {

// Feeds hand-made SDL events to a real engine window and checks what the engine's listeners, text
// fields and application hear of them. Events take one of two roads: push() puts them in SDL's
// queue, which frame() has the view drain before the director dispatches, or a test hands them
// straight to handleEvent(). The fixture opens a window before a test and destroys the director
// after it. Listeners capture the test's locals by reference, so a test that adds one removes it
// at its end.
class WindowInput : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but TearDown() still runs,
    // possibly with no window opened.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        view_ = dynamic_cast<GLViewImpl*>(windowtest::openWindow());
        ASSERT_NE(view_, nullptr);
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->mainLoop(0);
        // Opening a window makes SDL queue events of its own. Those that have arrived by now are
        // thrown away, so that a test starts from the events it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { Director::destroyInstance(); }

    // Takes the event by value, and SDL copies it into its queue, so a caller may push the same
    // event twice. SDL_PushEvent gives 1 when queued, 0 when a filter drops it and a negative
    // number on failure. The ASSERT leaves only this helper; the test goes on.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(view_->getWindow());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        push(e);
    }
    // x and y are window pixels counted from the top left, not design coordinates. The which field
    // stays 0, so the event does not pass for SDL's mouse copy of a touch.
    void mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(view_->getWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // One frame: SDL's queue into the engine, then the engine's dispatch.
    void frame() {
        view_->pollEvents();
        Director::getInstance()->mainLoop(0);
    }

    GLViewImpl* view_ = nullptr;
};

TEST_F(WindowInput, KeysArriveOnceWithTheEngineCodesAndRepeatsAreDropped) {
    std::vector<int> pressed, released;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) { pressed.push_back(static_cast<int>(k)); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
    // A fixed priority needs no node in the scene; cocos2d keeps 0 for listeners tied to nodes.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_RETURN, true);
    key(SDL_KEYDOWN, SDLK_RETURN, true);
    key(SDL_KEYUP, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_F12);
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_KP_ENTER);
    key(SDL_KEYDOWN, SDLK_LALT);
    frame();
    // In the order pushed: Return 164, Escape 6, F12 58, Left 26, keypad Enter 35, left Alt 16.
    // Return went down three times but counts once, as two were repeats.
    EXPECT_EQ(pressed, (std::vector<int>{164, 6, 58, 26, 35, 16}));
    EXPECT_EQ(released, (std::vector<int>{164, 6}));

    // Keys still held when the window loses the keyboard are let go.
    released.clear();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(view_->getWindow());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    frame();
    // F12, Left, keypad Enter and Alt never got a key-up, so these four are still held. The sort
    // makes the check independent of the order in which they are let go.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<int>{16, 26, 35, 58}));
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(WindowInput, LeftButtonIsMouseAndTouchInDesignCoordinates) {
    std::vector<Vec2> touches;
    std::vector<int> buttons;
    auto* touch = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without it this listener would not hear of the touch's end.
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    touch->onTouchEnded = [&](Touch* t, Event*) { touches.push_back(t->getLocation()); };
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [&](EventMouse* e) { buttons.push_back(static_cast<int>(e->getMouseButton())); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touch, 1);
    dispatcher->addEventListenerWithFixedPriority(mouse, 2);

    // The 1920 by 1080 design lies over a 1280 by 720 window, so a pixel is 1.5 units and y is
    // flipped: 72 from the top gives 1080 - 72 x 1.5 = 972.
    mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouseButton(SDL_MOUSEBUTTONUP, 128, 72);
    frame();
    ASSERT_EQ(touches.size(), 2u);
    // Window (640, 360) is the design centre; (128, 72) is (192, 972).
    EXPECT_NEAR(touches[0].x, 960, 1);
    EXPECT_NEAR(touches[0].y, 540, 1);
    EXPECT_NEAR(touches[1].x, 192, 1);
    EXPECT_NEAR(touches[1].y, 972, 1);
    EXPECT_EQ(buttons, std::vector<int>{0});
    dispatcher->removeEventListener(touch);
    dispatcher->removeEventListener(mouse);
}

TEST_F(WindowInput, TypedTextAndBackspaceReachTheAttachedField) {
    auto* field = ui::TextField::create("", "", 20);
    Director::getInstance()->getRunningScene()->addChild(field);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view_->isIMEKeyboardOpen());
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "中a");
    push(text);
    // The first backspace removes the a, the repeated one removes 中 (three UTF-8 bytes) as one
    // character, and the second push types both again. Repeats that key listeners do not hear must
    // still reach the field: if this one were dropped, the result would be 中中a.
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    push(text);
    frame();
    EXPECT_EQ(field->getString(), "中a");
    key(SDL_KEYDOWN, SDLK_RETURN);
    frame();
    EXPECT_FALSE(field->isAttachedWithIME()) << "the return key ends the typing";
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// A player who types fast: the text, Return, the next text and Return
// again come from one poll of the window. A field that sends its line on
// Return (a chat's) sends each line alone and keeps what came after the
// last Return, as he typed it.
TEST_F(WindowInput, TextTypedRightAfterReturnBelongsToTheNextLine) {
    auto* field = ui::TextField::create("", "", 20);
    field->setReturnType(ui::TextField::RETURN_SEND);
    Director::getInstance()->getRunningScene()->addChild(field);
    ASSERT_TRUE(field->attachWithIME());
    std::vector<std::string> sent;
    auto* enter = EventListenerKeyboard::create();
    enter->onKeyPressed = [&](EventKeyboard::KeyCode key, Event*) {
        if (key != EventKeyboard::KeyCode::KEY_ENTER) return;
        sent.push_back(field->getString());
        field->setString("");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(enter, 1);
    const auto typed = [&](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strcpy(e.text.text, text);
        push(e);
    };

    typed("先到的");
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_RETURN);
    typed("后到的");
    // Takes one character off the second line: 后到的 becomes 后到, and the next text makes it 后到说.
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    typed("说");
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_RETURN);
    typed("还在打");
    // One frame handles the lot, so each Return has to reach the listener before the text behind
    // it enters the field. If the poll put in all the text first, the first line sent would hold
    // the later ones too.
    frame();
    EXPECT_EQ(sent, (std::vector<std::string>{"先到的", "后到说"}));
    EXPECT_EQ(field->getString(), "还在打");
    EXPECT_TRUE(field->isAttachedWithIME()) << "a field that sends keeps the typing";
    Director::getInstance()->getEventDispatcher()->removeEventListener(enter);
}

TEST_F(WindowInput, MinimiseAndRestoreAreBackgroundAndForeground) {
    // app is not passed to the view: constructing it has to be enough to make it the application
    // that gets the callbacks.
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { events.push_back("background"); }
        void applicationWillEnterForeground() override { events.push_back("foreground"); }
        std::vector<std::string> events;
    } app;
    view_->swapBuffers(); // shown
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(view_->getWindow());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    view_->handleEvent(e);
    // A second minimise with no restore in between must not report the background again.
    view_->handleEvent(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    view_->handleEvent(e);
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(WindowInput, AFrameRequestedFromAnotherThreadEndsTheEventWaitAndInputStillArrives) {
    std::vector<EventKeyboard::KeyCode> pressed;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { pressed.push_back(code); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Clears a request left from earlier, which would end the wait below for the wrong reason.
    FrameWake::take();
    key(SDL_KEYDOWN, SDLK_w); // waiting in SDL's queue: taken by the wait, not lost
    const auto began = FrameWake::Clock::now();
    std::thread requester([] { Application::requestFrame(); });
    // The request may come before or during this wait and must end it either way. The 30 seconds
    // are only a bound; the check for less than 10 shows that it was not reached.
    EXPECT_TRUE(view_->waitForFrame(began + std::chrono::seconds(30)));
    // Joined before the thread object dies, since destroying a joinable std::thread terminates the
    // process.
    requester.join();
    EXPECT_LT(FrameWake::Clock::now() - began, std::chrono::seconds(10));
    frame();
    EXPECT_EQ(pressed, (std::vector<EventKeyboard::KeyCode>{EventKeyboard::KeyCode::KEY_W}));
    EXPECT_FALSE(view_->waitForFrame(FrameWake::Clock::now() + std::chrono::milliseconds(20)))
        << "nothing requested: the wait lasts to its tick";
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(WindowInput, RelativeMotionIsSummedUntilRead) {
    view_->setRelativeMouseMode(true);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 5;
    e.motion.yrel = -3;
    view_->handleEvent(e);
    view_->handleEvent(e);
    int dx = 0, dy = 0;
    // Two events of (5, -3) add up to (10, -6). Reading also empties the sum, so the second read
    // gives 0.
    view_->readRelativeMotion(&dx, &dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -6);
    view_->readRelativeMotion(&dx, &dy);
    EXPECT_EQ(dx, 0);
    view_->setRelativeMouseMode(false);
    EXPECT_NE(view_->getNativeWindowHandle(), 0u);
}

// Motion that waited in SDL's queue together (the loop was busy) is one
// move: the motion listener hears of its sum once, at its last part; a
// button between two motions keeps the motion before it apart, so a click
// goes where the mouse was when it was pressed.
TEST_F(WindowInput, AQueuedBurstOfRelativeMotionReachesTheListenerOnceSummed) {
    view_->setRelativeMouseMode(true);
    std::vector<std::pair<int, int>> heard;
    // Serves only through its address, which names the listener's owner when it is set and again
    // when it is cleared.
    int owner = 0;
    view_->setRelativeMotionListener(&owner, [&] {
        int dx = 0, dy = 0;
        view_->readRelativeMotion(&dx, &dy);
        heard.emplace_back(dx, dy);
    });
    const auto motion = [&](int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(view_->getWindow());
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    };
    motion(5, -3);
    motion(2, 1);
    motion(1, 1);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    motion(-4, 0);
    frame();
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{8, -1}, {-4, 0}}));
    view_->clearRelativeMotionListener(&owner);
    view_->setRelativeMouseMode(false);
}

} // namespace

namespace {

TEST_F(WindowInput, WheelAndFingersAndCompositionReachTheEngine) {
    std::vector<float> scrolls;
    std::vector<int> touchIds;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [&](EventMouse* e) { scrolls.push_back(e->getScrollY()); };
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touchIds.push_back(t->getID());
        return true;
    };
    // The end is noted as the negated id, which can be told from a beginning only because the id
    // is not 0.
    touch->onTouchEnded = [&](Touch* t, Event*) { touchIds.push_back(-t->getID()); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);
    dispatcher->addEventListenerWithFixedPriority(touch, 2);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1; // away from the user
    view_->handleEvent(wheel);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    view_->handleEvent(finger);
    finger.type = SDL_FINGERUP;
    view_->handleEvent(finger);
    // A touch screen's own mouse copy is not a second finger.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes out of touches with this id. Taken as a click, it would
    // add a third entry to touchIds.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    view_->handleEvent(copy);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "zhong");
    view_->handleEvent(editing);
    Director::getInstance()->mainLoop(0);

    // SDL counts a wheel turn away from the user as positive; the engine's scroll has the opposite
    // sign.
    EXPECT_EQ(scrolls, std::vector<float>{-1.0f});
    ASSERT_EQ(touchIds.size(), 2u);
    EXPECT_GT(touchIds[0], 0) << "fingers never take the mouse's touch id 0";
    EXPECT_EQ(touchIds[1], -touchIds[0]);
    EXPECT_EQ(view_->getCompositionText(), "zhong");
    dispatcher->removeEventListener(mouse);
    dispatcher->removeEventListener(touch);
}

} // namespace
