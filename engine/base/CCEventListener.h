/*
 * Defines the listener objects that the event dispatcher stores: a base with the shared state, and
 * subclasses whose typed callbacks suit one kind of event each. A listener comes from a static
 * create, gets its callbacks, and is then handed to EventDispatcher, which files it under its
 * listener ID. The base carries what the dispatcher needs for order and filtering: priority, node,
 * registration order, and the paused and enabled flags.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/CCEvent.h"
#include "base/CCEventKeyboard.h"
#include "base/CCRef.h"

namespace cocos2d {

class Node;
class Touch;
class Controller;

// A set of callbacks for one kind of event. Registered either with a fixed
// priority or bound to a node (scene-graph priority: front-most node first,
// and only while the node runs).
class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS, GAME_CONTROLLER, CUSTOM };
    using ListenerID = std::string;

    // False means that a callback this kind cannot work without is still empty, so the listener is
    // not ready to be added.
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    // The owner's switch, kept apart from the paused flag: setPaused(false) does not turn on a
    // listener that was disabled here.
    void setEnabled(bool enabled) { isEnabled_ = enabled; }
    bool isEnabled() const { return isEnabled_; }
    Type getType() const { return type_; }
    const ListenerID& getListenerID() const { return listenerID_; }

    // Dispatcher bookkeeping.
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    void setRegistered(bool registered) { isRegistered_ = registered; }
    bool isRegistered() const { return isRegistered_; }
    // Stores the number and nothing more. Zero, the default, is reserved by the dispatcher for
    // scene-graph listeners, so a fixed listener has a non-zero one.
    void setFixedPriority(int priority) { fixedPriority_ = priority; }
    int getFixedPriority() const { return fixedPriority_; }
    // A plain pointer without a retain, so the listener does not keep its node alive; the link has
    // to be cleared or the listener dropped before the node goes.
    void setAssociatedNode(Node* node) { node_ = node; }
    Node* getAssociatedNode() const { return node_; }
    // The dispatcher keys its map of a kind's listeners by this number, so it must not change
    // while the listener is registered, or its entry would no longer be found.
    void setRegistrationOrder(unsigned long long order) { order_ = order; }
    unsigned long long getRegistrationOrder() const { return order_; }
    // Calling an empty std::function throws bad_function_call, hence the test; without a callback
    // the event is ignored.
    void invoke(Event* event) { if (onEvent_) onEvent_(event); }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    std::function<void(Event*)> onEvent_;
    Type type_ = Type::UNKNOWN;
    ListenerID listenerID_;
    bool isRegistered_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    bool paused_ = false;
    bool isEnabled_ = true;
    unsigned long long order_ = 0;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    // Listener without a callback yet; the caller sets onCustomEvent (or
    // setEventName) before adding it.
    static EventListenerCustom* create(const std::string& eventName);

    // Stays false after the create overload that takes only a name, until onCustomEvent is
    // assigned.
    bool checkAvailable() override { return static_cast<bool>(onCustomEvent); }
    EventListenerCustom* clone() override;
    const std::string& getEventName() const { return eventName_; }

    std::function<void(EventCustom*)> onCustomEvent;

protected:
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    std::string eventName_;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool needSwallow) { needSwallow_ = needSwallow; }
    bool isSwallowTouches() const { return needSwallow_; }
    bool checkAvailable() override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() override;

    // Returning true claims the touch, and the three callbacks below concern claimed touches.
    // checkAvailable asks for this one alone, since without a claim the others have nothing to
    // follow.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches this listener claimed in onTouchBegan and still follows.
    std::vector<Touch*> claimedTouches;

private:
    bool init();
    bool needSwallow_ = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    bool init();
};

class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    // InputInjector drops the system's key repeat, so a key held through it gives one press here
    // and one release below.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    bool init();
};

class EventListenerMouse : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerMouse* create();

    // No single callback is required, so the listener counts as available even with all four
    // empty.
    bool checkAvailable() override { return true; }
    EventListenerMouse* clone() override;

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

private:
    bool init();
};

class EventListenerController : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerController* create();

    bool checkAvailable() override { return true; }
    EventListenerController* clone() override;

    std::function<void(Controller*, Event*)> onConnected;
    std::function<void(Controller*, Event*)> onDisconnected;
    std::function<void(Controller*, int, Event*)> onKeyDown;
    std::function<void(Controller*, int, Event*)> onKeyUp;
    std::function<void(Controller*, int, Event*)> onKeyRepeat;
    std::function<void(Controller*, int, Event*)> onAxisEvent;

private:
    bool init();
};

class EventListenerFocus : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerFocus* create();

    bool checkAvailable() override { return static_cast<bool>(onFocusChanged); }
    EventListenerFocus* clone() override;

    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;

private:
    bool init();
};

} // namespace cocos2d
