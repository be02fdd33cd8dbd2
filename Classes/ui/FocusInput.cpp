// The focus manager's input: its keyboard, touch and gamepad listeners
// ahead of every node's, what they forward to the focused widget's own
// listeners, and the focus moves and repeats the keys make.
#include "ui/FocusManagerInternal.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"
#include "core/Global.h"
#include "ui/CocosGUI.h"

using cocos2d::Director;
using cocos2d::Event;
using cocos2d::EventListener;
using cocos2d::ui::Widget;
using focus_internal::focusOn;
using focus_internal::runningScene;
using focus_internal::unfocus;

namespace {

constexpr int kGameRunning = 2;

// Keys that repeat while held: the four directions of keyboardMove, and 8, its NEXT. The press
// keys stay out, so holding one does not click again and again.
bool isKeyboardTurboKey(int key) { return (key >= 26 && key <= 29) || key == 8; }
// The same four codes that onControllerKeyUp turns into moves; a code added to one needs the
// other, or it repeats without moving the focus.
bool isControllerTurboKey(int key) { return key >= 1010 && key <= 1013; }

// Writes to move only when it returns true, so a caller has to test the result before reading it.
bool keyboardMove(int key, FocusMove* move) {
    switch (key) {
    case 28: *move = FocusMove::UP; return true;
    case 29: *move = FocusMove::DOWN; return true;
    case 26: *move = FocusMove::LEFT; return true;
    case 27: *move = FocusMove::RIGHT; return true;
    case 8: *move = FocusMove::NEXT; return true;
    default: break;
    }
    if (!FocusManager::isPressKey(key)) return false;
    *move = FocusMove::ACTIVATE;
    return true;
}

bool isGameRunning() { return Global::getGameState() == kGameRunning; }

} // namespace

bool FocusManager::isPressKey(int key) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    switch (static_cast<Key>(key)) {
    case Key::KEY_ENTER:
    case Key::KEY_RETURN:
    case Key::KEY_KP_ENTER:
    case Key::KEY_DPAD_CENTER: return true;
    default: return false;
    }
}

// Consulted on release only when the focused widget has no activate keys of its own.
bool FocusManager::isPressButton(int button) {
    return button == cocos2d::Controller::BUTTON_A || button == cocos2d::Controller::BUTTON_DPAD_CENTER;
}

// The listeners capture this object, so they must be gone before it is: the destructor calls
// stop() for that.
void FocusManager::start() {
    if (isStarted()) {
        return;
    }
    HiddenMenuGate::loadSequences();
    auto* dispatcher = Director::getInstance()->getEventDispatcher();

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        onKeyPressed(static_cast<int>(key), event);
    };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        onKeyReleased(static_cast<int>(key), event);
    };

    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](cocos2d::Touch* t, Event* event) { return onTouchBegan(t, event); };
    touch->onTouchMoved = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchMoved) l->onTouchMoved(t, event);
        });
    };
    touch->onTouchEnded = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchEnded) l->onTouchEnded(t, event);
        });
    };
    touch->onTouchCancelled = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchCancelled) l->onTouchCancelled(t, event);
        });
    };

    using ControllerListener = cocos2d::EventListenerController;
    auto* controller = ControllerListener::create();
    controller->onConnected = [this](cocos2d::Controller* c, Event* event) {
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onConnected) l->onConnected(c, event);
        });
    };
    controller->onDisconnected = [this](cocos2d::Controller* c, Event* event) {
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onDisconnected) l->onDisconnected(c, event);
        });
    };
    controller->onKeyDown = [this](cocos2d::Controller* c, int key, Event* event) {
        onControllerKeyDown(c, key, event);
    };
    controller->onKeyUp = [this](cocos2d::Controller* c, int key, Event* event) { onControllerKeyUp(c, key, event); };
    controller->onKeyRepeat = [this](cocos2d::Controller* c, int key, Event* event) {
        // A held button does not switch the input mode here; its key down has done so. While the
        // context dialog settles, the repeat reaches no listener of the focused widget.
        if ((c && c->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) || contextSettling()) {
            return;
        }
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onKeyRepeat) l->onKeyRepeat(c, key, event);
        });
    };
    controller->onAxisEvent = [this](cocos2d::Controller* c, int key, Event* event) {
        if (c && c->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) {
            return;
        }
        // The mode changes before the settling test, so a stick shows the focus highlight even
        // while a new dialog does not yet take input. Axis events come in streams, and
        // setInputMode returns at once when the mode is unchanged.
        setInputMode(1);
        if (contextSettling()) return;
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onAxisEvent) l->onAxisEvent(c, key, event);
        });
    };

    // Fixed priorities below zero run before the scene graph's listeners. Such listeners hang on
    // no node, so no node's removal takes them away; stop() has to.
    dispatcher->addEventListenerWithFixedPriority(keyboard, -1);
    dispatcher->addEventListenerWithFixedPriority(touch, -1);
    dispatcher->addEventListenerWithFixedPriority(controller, -1);
    keyboardListener = keyboard;
    touchListener = touch;
    controllerListener = controller;
}

void FocusManager::stop() {
    if (!isStarted()) {
        return;
    }
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(keyboardListener);
    dispatcher->removeEventListener(touchListener);
    dispatcher->removeEventListener(controllerListener);
    keyboardListener = touchListener = controllerListener = nullptr;
}

// Hands an event to the listeners registered through addListener for the widget focused at this
// moment. One node may hold listeners of several kinds, and the cast picks those of the wanted
// kind. They sit in a set of pointers, so they run in address order, not in order of registration.
template <typename Listener, typename Call>
void FocusManager::forward(Event* event, Call call) {
    Widget* owner = getFocusedWidget();
    if (!owner) {
        return;
    }
    auto found = listeners.find(owner);
    if (found == listeners.end()) {
        return;
    }
    // A copy, each retained: a callback may register or drop listeners, or
    // delete the owner.
    std::vector<EventListener*> targets(found->second.begin(), found->second.end());
    for (EventListener* listener : targets) {
        listener->retain();
    }
    // Tested before each call: a listener that stops the event keeps it from the ones after it. A
    // listener dropped by an earlier callback is still called, since the copy holds it.
    for (EventListener* listener : targets) {
        if (event->isStopped()) {
            break;
        }
        if (auto* typed = dynamic_cast<Listener*>(listener)) {
            call(typed);
        }
    }
    for (EventListener* listener : targets) {
        listener->release();
    }
}

void FocusManager::onKeyPressed(int key, Event* event) {
    if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
        return;
    }
    setInputMode(1);
    // Runs before anything is forwarded, because it books the key on the focused widget if that
    // one takes only its own presses. A callback that moved the focus first would have the press
    // booked on the wrong widget.
    const bool taken = notePress(key, event);
    // The key that completes the secret sequence opens the hidden menu only:
    // neither the focused widget nor the page under the menu takes it.
    if (HiddenMenuGate::completes(HiddenMenuGate::keyboardSequence, HiddenMenuGate::keyboardRecent, key)) {
        event->stopPropagation();
    }
    // A dialog that has just come up under the player's hand: neither its
    // widgets nor a repeat of the key take it.
    if (!taken) return;
    forward<cocos2d::EventListenerKeyboard>(event, [&](cocos2d::EventListenerKeyboard* l) {
        if (l->onKeyPressed) l->onKeyPressed(static_cast<cocos2d::EventKeyboard::KeyCode>(key), event);
    });
    // The repeat's own presses come through here too. Comparing with the key already repeating
    // keeps them from starting it over: with 28 held, the press sent at tick 4 finds 28 in the
    // field, so the count runs on to 7 and 9 instead of falling back to 0.
    if (!event->isStopped() && isKeyboardTurboKey(key) && !isGameRunning() &&
        key != FocusInputState::turboKeyboardKey) {
        repeatKey(&FocusInputState::turboKeyboardKey, key);
    }
}

void FocusManager::onKeyReleased(int key, Event* event) {
    if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
        return;
    }
    // Both answers are taken before the listeners run, since a callback may close the dialog or
    // move the focus and so change them.
    const bool taken = contextTakesRelease(key);
    // Also erases the key from every guarded widget's record, so it is called once for each
    // release, even one the dialog refuses. A second call would no longer find the press.
    const bool own = releaseIsOwn(key);
    if (HiddenMenuGate::feed(HiddenMenuGate::keyboardSequence, HiddenMenuGate::keyboardRecent, key)) {
        event->stopPropagation();
    }
    // A key released on the keyboard starts the gamepad and corner records over, so input from
    // different devices does not add up to one sequence.
    HiddenMenuGate::gamepadRecent.clear();
    HiddenMenuGate::cornerRecent.clear();
    if (taken) {
        forward<cocos2d::EventListenerKeyboard>(event, [&](cocos2d::EventListenerKeyboard* l) {
            if (l->onKeyReleased) l->onKeyReleased(static_cast<cocos2d::EventKeyboard::KeyCode>(key), event);
        });
    }
    // The repeat sends a release after each of its presses. Without the tag test the first of
    // them, at tick 4, would end the repeat while the key is still held. Releasing a key other
    // than the repeating one changes nothing.
    if (!event->hasTag(FOCUSMANAGER_REPEAT_NAME) && isKeyboardTurboKey(key) && !isGameRunning()) {
        stopKeyboardTurbo(key);
    }
    FocusMove move;
    // Moves happen on release, so each press and release of the repeat gives one step. ACTIVATE
    // also needs the press to be the widget's own: Return pressed elsewhere and let go on a
    // guarded widget does not click it, while an arrow still moves. keyboardMove stands before the
    // reads of move, which is unset until it succeeds.
    if (taken && !event->isStopped() && keyboardMove(key, &move) && (own || move != FocusMove::ACTIVATE)) {
        moveFocus(move);
    }
}

void FocusManager::giveTouchFocusCallbacks() {
    for (Widget* widget : collectFocusableWidgets(runningScene(), true)) {
        // A widget has one such callback, and adding another would replace it. The test spares a
        // page's own handler and passes over widgets served by an earlier touch.
        if (widget->getTouchEventListener()) {
            continue;
        }
        widget->addTouchEventListener([](cocos2d::Ref* sender, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::BEGAN) {
                return;
            }
            // The widget under the finger is already pressed: clearing its
            // highlight here would turn the release into a cancel, and a tap on
            // the focused button (a message box's first one) would do nothing.
            Widget* focused = getFocusedWidget();
            if (focused && focused != sender) {
                unfocus(focused);
            }
            if (auto* touched = dynamic_cast<Widget*>(sender)) {
                focusOn(touched);
            } else {
                Widget::cleanFocusWidget();
            }
        });
    }
}

bool FocusManager::onTouchBegan(cocos2d::Touch* touch, Event* event) {
    // Set before any widget is focused by this touch: focusOn reads the mode to mark the focus as
    // the pointer's and to leave the lists where they are.
    setInputMode(0);
    const cocos2d::Vec2 location = touch->getLocation();
    HiddenMenuGate::onCornerTouch(location.x, location.y);
    forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
        if (l->onTouchBegan) l->onTouchBegan(touch, event);
    });
    // Done on every touch, so widgets added since the last one are covered. This listener runs
    // ahead of the widgets' own, which lets the callback installed here see the very touch that
    // caused it.
    if (!event->isStopped()) {
        giveTouchFocusCallbacks();
    }
    // Not claimed: the widget below receives the same touch and is focused
    // by its first tap.
    return false;
}

void FocusManager::onControllerKeyDown(cocos2d::Controller* controller, int key, Event* event) {
    if (controller && controller->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) {
        return;
    }
    // Recorded even if the dialog refuses the press below, so that the set matches what is
    // physically held when a release is compared with a chord.
    pressedKeys.insert(key);
    setInputMode(1);
    const bool taken = notePress(key, event);
    if (HiddenMenuGate::completes(HiddenMenuGate::gamepadSequence, HiddenMenuGate::gamepadRecent, key)) {
        event->stopPropagation();
    }
    if (!taken) return;
    forward<cocos2d::EventListenerController>(event, [&](cocos2d::EventListenerController* l) {
        if (l->onKeyDown) l->onKeyDown(controller, key, event);
    });
    if (!event->isStopped() && isControllerTurboKey(key) && !isGameRunning() &&
        key != FocusInputState::turboControllerKey) {
        repeatKey(&FocusInputState::turboControllerKey, key);
    }
}

void FocusManager::onControllerKeyUp(cocos2d::Controller* controller, int key, Event* event) {
    if (HiddenMenuGate::feed(HiddenMenuGate::gamepadSequence, HiddenMenuGate::gamepadRecent, key)) {
        event->stopPropagation();
    }
    HiddenMenuGate::keyboardRecent.clear();
    HiddenMenuGate::cornerRecent.clear();
    if (controller && controller->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME && isGameRunning()) {
        return;
    }
    // Copied before the erase so that it still holds the released key. With 5 and 6 as activate
    // keys and both held, letting go of 5 compares {5, 6} and matches; letting go of 6 afterwards
    // compares {6} and does not, so the chord clicks once.
    const std::set<int> chord = pressedKeys;
    pressedKeys.erase(key);
    // The program's own gamepad sends its key down to nobody here.
    const bool synthetic = controller && controller->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME;
    // The program's own gamepad presses a dialog's button only once the
    // dialog takes input: its key down went to the dialog alone.
    const bool taken = contextTakesRelease(key);
    // releaseIsOwn stands first: behind synthetic it would be skipped for the program's own
    // gamepad, and the key would stay in the guarded widgets' records.
    const bool own = releaseIsOwn(key) || synthetic;
    if (taken) {
        forward<cocos2d::EventListenerController>(event, [&](cocos2d::EventListenerController* l) {
            if (l->onKeyUp) l->onKeyUp(controller, key, event);
        });
    }
    if (!event->hasTag(FOCUSMANAGER_REPEAT_NAME) && isControllerTurboKey(key) && !isGameRunning()) {
        stopControllerTurbo(key);
    }
    if (!taken || event->isStopped()) {
        return;
    }
    // Directions return here whether or not the press was the widget's own, and before the
    // activate keys are looked at, so releasing one never clicks.
    switch (key) {
    case 1010: moveFocus(FocusMove::UP); return;
    case 1011: moveFocus(FocusMove::DOWN); return;
    case 1012: moveFocus(FocusMove::LEFT); return;
    case 1013: moveFocus(FocusMove::RIGHT); return;
    default: break;
    }
    if (!own) return;
    // The focus is looked up again, as a listener above may have moved it. With nothing focused no
    // entry is found, and ACTIVATE does nothing.
    auto entry = activateKeys.find(getFocusedWidget());
    if (entry != activateKeys.end()) {
        // The sets must be equal: one more button held down blocks the click. A widget with an
        // entry does not answer to the usual press buttons unless its set names them.
        if (chord == entry->second) {
            moveFocus(FocusMove::ACTIVATE);
        }
    } else if (isPressButton(key)) {
        moveFocus(FocusMove::ACTIVATE);
    }
}
