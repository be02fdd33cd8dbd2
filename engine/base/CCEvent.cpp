/*
 * Fills in events, touches and listeners. Pointer positions are stored unconverted and turned into
 * design coordinates on reading. A listener is made by create(), which runs init() and hands the
 * first reference to the autorelease pool, so it must be retained or added to the dispatcher to
 * live on. Keyboard, mouse, focus and custom listeners give the base class one function that casts
 * the event and picks the matching callback; touch listeners give it none, because the dispatcher
 * calls their callbacks directly. clone() builds a fresh listener and copies the callbacks, not
 * the registration.
 */
#include "base/CCEvent.h"

#include "base/CCDirector.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"

namespace cocos2d {

Event::Event(Type type) : type_(type) {}
Event::~Event() = default;

EventCustom::EventCustom(const std::string& eventName) : Event(Type::CUSTOM), eventName_(eventName) {}

EventTouch::EventTouch() : Event(Type::TOUCH) {}

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD), keyCode_(keyCode), isPressed_(isPressed) {}

EventMouse::EventMouse(MouseEventType mouseEventCode) : Event(Type::MOUSE), mouseEventType_(mouseEventCode) {}

// The first call sets start and previous to the same point, so the first delta is zero; later
// calls shift the current point into the previous one before overwriting it. After (10, 20) and
// then (15, 20), start and previous are (10, 20) and the current point is (15, 20).
void EventMouse::setCursorPosition(float x, float y) {
    if (!startPointCaptured_) {
        startPoint_.set(x, y);
        prevPoint_.set(x, y);
        startPointCaptured_ = true;
    } else {
        prevPoint_ = point_;
    }
    point_.set(x, y);
}

Vec2 EventMouse::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Vec2 EventMouse::getPreviousLocation() const { return Director::getInstance()->convertToGL(prevPoint_); }
Vec2 EventMouse::getStartLocation() const { return Director::getInstance()->convertToGL(startPoint_); }

EventController::EventController(ControllerEventType type, Controller* controller, int keyCode)
    : Event(Type::GAME_CONTROLLER), controllerEventType_(type), controller_(controller), keyCode_(keyCode) {}

EventController::EventController(ControllerEventType type, Controller* controller, bool isConnected)
    : Event(Type::GAME_CONTROLLER), controllerEventType_(type), controller_(controller), isConnected_(isConnected) {}

EventFocus::EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
    : Event(Type::FOCUS), widgetLoseFocus_(widgetLoseFocus), widgetGetFocus_(widgetGetFocus) {}

// ----- Touch ----------------------------------------------------------------------

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(prevPoint_); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(startPoint_); }
Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

// The start point is kept from the first call on; a new id alone does not reset it. The previous
// point must be saved before point_ changes.
void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    prevPoint_ = point_;
    point_.set(x, y);
    if (!startPointCaptured_) {
        startPoint_ = point_;
        // Before the first call point_ held no reported position, so the value saved above is
        // replaced and getDelta() gives zero.
        prevPoint_ = point_;
        startPointCaptured_ = true;
    }
}

// ----- listeners --------------------------------------------------------------------

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";
// The dispatcher files listeners under these ids and casts what it finds by them, so they must
// differ from each other and from custom event names, which share the same map.
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";
const std::string EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";
const std::string EventListenerMouse::LISTENER_ID = "__cc_mouse";
const std::string EventListenerController::LISTENER_ID = "__cc_controller";
const std::string EventListenerFocus::LISTENER_ID = "__cc_focus_event";

namespace {
template <class T>
T* make() {
    auto* listener = new (std::nothrow) T();
    return listener;
}
} // namespace

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    type_ = type;
    listenerID_ = listenerID;
    onEvent_ = callback;
    isRegistered_ = false;
    // Paused until the listener is added to the dispatcher, which then sets the state from the
    // node, or to false for a fixed priority.
    paused_ = true;
    isEnabled_ = true;
    return true;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener && listener->init(eventName, callback)) {
        listener->autorelease();
        return listener;
    }
    // Reached with null or after a failed init(); deleting null does nothing.
    delete listener;
    return nullptr;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName) {
    return create(eventName, nullptr);
}

// The event name doubles as the listener id, which is how the dispatcher finds this listener from
// the name of an event.
bool EventListenerCustom::init(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    onCustomEvent = callback;
    eventName_ = eventName;
    // The function reads onCustomEvent through this at call time, so it is tied to this one
    // object. Copied into another listener it would still run the callback here, which is why a
    // clone has to go through create().
    return EventListener::init(Type::CUSTOM, eventName, [this](Event* event) {
        if (onCustomEvent) onCustomEvent(static_cast<EventCustom*>(event));
    });
}

EventListenerCustom* EventListenerCustom::clone() { return create(eventName_, onCustomEvent); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = make<EventListenerTouchOneByOne>();
    listener->init();
    listener->autorelease();
    return listener;
}

// No base callback: dispatchTouchEvent() calls the onTouch functions itself, since it needs the
// result of onTouchBegan to know who claimed the touch.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* listener = create();
    listener->onTouchBegan = onTouchBegan;
    listener->onTouchMoved = onTouchMoved;
    listener->onTouchEnded = onTouchEnded;
    listener->onTouchCancelled = onTouchCancelled;
    // claimedTouches is not copied: the clone has seen no touch begin, so it must not receive the
    // moves and ends of touches claimed by the original.
    listener->needSwallow_ = needSwallow_;
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = make<EventListenerTouchAllAtOnce>();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchAllAtOnce::init() {
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

// One callback of the four is enough; an empty std::function counts as false.
bool EventListenerTouchAllAtOnce::checkAvailable() {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto* listener = create();
    listener->onTouchesBegan = onTouchesBegan;
    listener->onTouchesMoved = onTouchesMoved;
    listener->onTouchesEnded = onTouchesEnded;
    listener->onTouchesCancelled = onTouchesCancelled;
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = make<EventListenerKeyboard>();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerKeyboard::init() {
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* key = static_cast<EventKeyboard*>(event);
        // A press without an onKeyPressed callback ends here; it is not passed on to
        // onKeyReleased.
        if (key->isPressed_) {
            if (onKeyPressed) onKeyPressed(key->keyCode_, event);
        } else if (onKeyReleased) {
            onKeyReleased(key->keyCode_, event);
        }
    });
}

bool EventListenerKeyboard::checkAvailable() { return onKeyPressed || onKeyReleased; }

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* listener = create();
    listener->onKeyPressed = onKeyPressed;
    listener->onKeyReleased = onKeyReleased;
    return listener;
}

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = make<EventListenerMouse>();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerMouse::init() {
    return EventListener::init(Type::MOUSE, LISTENER_ID, [this](Event* event) {
        auto* mouse = static_cast<EventMouse*>(event);
        switch (mouse->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN:
            if (onMouseDown) onMouseDown(mouse);
            break;
        case EventMouse::MouseEventType::MOUSE_UP:
            if (onMouseUp) onMouseUp(mouse);
            break;
        case EventMouse::MouseEventType::MOUSE_MOVE:
            if (onMouseMove) onMouseMove(mouse);
            break;
        case EventMouse::MouseEventType::MOUSE_SCROLL:
            if (onMouseScroll) onMouseScroll(mouse);
            break;
        // MOUSE_NONE lands here and calls nothing.
        default:
            break;
        }
    });
}

EventListenerMouse* EventListenerMouse::clone() {
    auto* listener = create();
    listener->onMouseDown = onMouseDown;
    listener->onMouseUp = onMouseUp;
    listener->onMouseMove = onMouseMove;
    listener->onMouseScroll = onMouseScroll;
    return listener;
}

EventListenerFocus* EventListenerFocus::create() {
    auto* listener = make<EventListenerFocus>();
    listener->init();
    listener->autorelease();
    return listener;
}

bool EventListenerFocus::init() {
    return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
        auto* focus = static_cast<EventFocus*>(event);
        // The handler gets the two widgets, not the event, so it cannot stop the event through its
        // arguments.
        if (onFocusChanged) onFocusChanged(focus->getWidgetLoseFocus(), focus->getWidgetGetFocus());
    });
}

EventListenerFocus* EventListenerFocus::clone() {
    auto* listener = create();
    listener->onFocusChanged = onFocusChanged;
    return listener;
}

} // namespace cocos2d
