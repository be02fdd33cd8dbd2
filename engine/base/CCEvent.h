/*
 * Declares the events that travel through the dispatcher to the listeners. The base class carries
 * what the dispatcher works with: the type that selects the listeners, the stopped flag it tests
 * after a handler returns, and the node of the listener being called. Subclasses add the payload.
 * Receivers cast by type without a check, so a subclass must pass its own type to the base
 * constructor. Nodes, widgets, touches, controllers and user data are held as plain pointers and
 * must outlive the dispatch.
 */
#pragma once

#include <string>
#include <vector>

#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {

class Node;

// Base of every event. The text tag marks events the program makes itself
// (synthetic key repeats, on-screen keyboards) so handlers can tell them
// from device input.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type);
    ~Event() override;

    Type getType() const { return type_; }
    // Takes effect once the running handler returns; listeners further down the order are then
    // skipped.
    void stopPropagation() { isStopped_ = true; }
    bool isStopped() const { return isStopped_; }
    // Null while a listener with fixed priority is called, since it has no node.
    Node* getCurrentTarget() { return currentTarget_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    bool hasTag(const std::string& tag) const { return tag_ == tag; }

    // Used by the dispatcher.
    void setCurrentTarget(Node* target) { currentTarget_ = target; }
    // dispatchEvent() does not clear the flag itself: an event object that was stopped and is sent
    // again would get no further than the first live listener.
    void resetStopped() { isStopped_ = false; }

protected:
    Type type_;
    bool isStopped_ = false;
    Node* currentTarget_ = nullptr;
    std::string tag_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    // Neither copied nor freed here; sender and handler must agree on the type behind the pointer.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // A borrowed name wins over the event's own copy, which stays unset in that case.
    const std::string& getEventName() const { return name_ ? *name_ : eventName_; }

private:
    friend class EventDispatcher;
    // The dispatcher's own events name themselves by its stored copy of the
    // name, which outlives them: a dispatch copies no text.
    struct Borrowed {};
    // The empty Borrowed argument serves to select this overload. The address of storedName is
    // kept, so a temporary string must not be passed.
    EventCustom(const std::string& storedName, Borrowed) : Event(Type::CUSTOM), name_(&storedName) {}

    void* userData_ = nullptr;
    const std::string* name_ = nullptr;
    std::string eventName_;
};

class Touch;

class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch();

    EventCode getEventCode() const { return eventCode_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setEventCode(EventCode eventCode) { eventCode_ = eventCode; }
    // Copies the list but not the touches. The dispatcher recognises a touch by its address, so
    // one finger needs the same Touch object from BEGAN to ENDED or CANCELLED.
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

private:
    EventCode eventCode_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    // The engine's key order; the program stores and compares these numbers
    // (6 Escape, 8 Tab, 26 to 29 the arrows, 164 Enter), so never reorder.
    enum class KeyCode {
        KEY_NONE,
        KEY_PAUSE,
        KEY_SCROLL_LOCK,
        KEY_PRINT,
        KEY_SYSREQ,
        KEY_BREAK,
        KEY_ESCAPE,
        // An alias takes no number of its own: both names are 6, and KEY_BACKSPACE goes on with 7.
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_BACK_TAB,
        KEY_RETURN,
        KEY_CAPS_LOCK,
        KEY_SHIFT,
        // The plain name means the left key: both are 12 and the right one is 13, so a test for
        // KEY_SHIFT alone misses the right key. Ctrl and Alt follow the same pattern.
        KEY_LEFT_SHIFT = KEY_SHIFT,
        KEY_RIGHT_SHIFT,
        KEY_CTRL,
        KEY_LEFT_CTRL = KEY_CTRL,
        KEY_RIGHT_CTRL,
        KEY_ALT,
        KEY_LEFT_ALT = KEY_ALT,
        KEY_RIGHT_ALT,
        KEY_MENU,
        KEY_HYPER,
        KEY_INSERT,
        KEY_HOME,
        KEY_PG_UP,
        KEY_DELETE,
        KEY_END,
        KEY_PG_DOWN,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_NUM_LOCK,
        KEY_KP_PLUS,
        KEY_KP_MINUS,
        KEY_KP_MULTIPLY,
        KEY_KP_DIVIDE,
        KEY_KP_ENTER,
        KEY_KP_HOME,
        KEY_KP_UP,
        KEY_KP_PG_UP,
        KEY_KP_LEFT,
        KEY_KP_FIVE,
        KEY_KP_RIGHT,
        KEY_KP_END,
        KEY_KP_DOWN,
        KEY_KP_PG_DOWN,
        KEY_KP_INSERT,
        KEY_KP_DELETE,
        KEY_F1,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_SPACE,
        KEY_EXCLAM,
        KEY_QUOTE,
        KEY_NUMBER,
        KEY_DOLLAR,
        KEY_PERCENT,
        KEY_CIRCUMFLEX,
        KEY_AMPERSAND,
        KEY_APOSTROPHE,
        KEY_LEFT_PARENTHESIS,
        KEY_RIGHT_PARENTHESIS,
        KEY_ASTERISK,
        KEY_PLUS,
        KEY_COMMA,
        KEY_MINUS,
        KEY_PERIOD,
        KEY_SLASH,
        // The digits run without a gap from 76 to 85, so subtracting KEY_0 gives the digit: KEY_7
        // is 83, and 83 - 76 is 7.
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_COLON,
        KEY_SEMICOLON,
        KEY_LESS_THAN,
        KEY_EQUAL,
        KEY_GREATER_THAN,
        KEY_QUESTION,
        KEY_AT,
        KEY_CAPITAL_A,
        KEY_CAPITAL_B,
        KEY_CAPITAL_C,
        KEY_CAPITAL_D,
        KEY_CAPITAL_E,
        KEY_CAPITAL_F,
        KEY_CAPITAL_G,
        KEY_CAPITAL_H,
        KEY_CAPITAL_I,
        KEY_CAPITAL_J,
        KEY_CAPITAL_K,
        KEY_CAPITAL_L,
        KEY_CAPITAL_M,
        KEY_CAPITAL_N,
        KEY_CAPITAL_O,
        KEY_CAPITAL_P,
        KEY_CAPITAL_Q,
        KEY_CAPITAL_R,
        KEY_CAPITAL_S,
        KEY_CAPITAL_T,
        KEY_CAPITAL_U,
        KEY_CAPITAL_V,
        KEY_CAPITAL_W,
        KEY_CAPITAL_X,
        KEY_CAPITAL_Y,
        KEY_CAPITAL_Z,
        KEY_LEFT_BRACKET,
        KEY_BACK_SLASH,
        KEY_RIGHT_BRACKET,
        KEY_UNDERSCORE,
        KEY_GRAVE,
        // The letters have two runs, capitals from 93 and these from 124, so the two codes of a
        // letter lie 31 apart: KEY_CAPITAL_C is 95 and KEY_C is 126.
        KEY_A,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
        KEY_LEFT_BRACE,
        KEY_BAR,
        KEY_RIGHT_BRACE,
        KEY_TILDE,
        KEY_EURO,
        KEY_POUND,
        KEY_YEN,
        KEY_MIDDLE_DOT,
        KEY_SEARCH,
        KEY_DPAD_LEFT,
        KEY_DPAD_RIGHT,
        KEY_DPAD_UP,
        KEY_DPAD_DOWN,
        KEY_DPAD_CENTER,
        // A separate code from KEY_RETURN (10) and KEY_KP_ENTER (35); code that accepts any of
        // them must test all three.
        KEY_ENTER,
        // The last number, 165. A new key has to go after it, as an insertion higher up would
        // shift the numbers that follow.
        KEY_PLAY
    };

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return isPressed_; }

private:
    KeyCode keyCode_;
    bool isPressed_;
    friend class EventListenerKeyboard;
};

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE, MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    enum class MouseButton {
        // Minus one because 0 is already the left button.
        BUTTON_UNSET = -1,
        BUTTON_LEFT = 0,
        BUTTON_RIGHT = 1,
        BUTTON_MIDDLE = 2,
        BUTTON_4 = 3,
        BUTTON_5 = 4,
        BUTTON_6 = 5,
        BUTTON_7 = 6,
        BUTTON_8 = 7
    };

    explicit EventMouse(MouseEventType mouseEventCode);

    MouseEventType getMouseEventType() const { return mouseEventType_; }
    void setScrollData(float scrollX, float scrollY) { scrollX_ = scrollX; scrollY_ = scrollY; }
    float getScrollX() const { return scrollX_; }
    float getScrollY() const { return scrollY_; }
    // Window pixels, y downwards.
    void setCursorPosition(float x, float y);
    void setMouseButton(MouseButton button) { mouseButton_ = button; }
    MouseButton getMouseButton() const { return mouseButton_; }
    // Design coordinates, y upwards.
    float getCursorX() const { return getLocation().x; }
    float getCursorY() const { return getLocation().y; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Subtracts converted points, so moving the pointer down the window gives a negative y.
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return prevPoint_; }
    Vec2 getStartLocationInView() const { return startPoint_; }

private:
    MouseEventType mouseEventType_;
    MouseButton mouseButton_ = MouseButton::BUTTON_UNSET;
    float scrollX_ = 0, scrollY_ = 0;
    // Start and previous point belong to this object; they carry over only when one event is given
    // several positions.
    bool startPointCaptured_ = false;
    Vec2 startPoint_, point_, prevPoint_;
};

class Controller;

class EventController : public Event {
public:
    enum class ControllerEventType { CONNECTION, BUTTON_STATUS_CHANGED, AXIS_STATUS_CHANGED };

    EventController(ControllerEventType type, Controller* controller, int keyCode);
    // The type of the third argument picks the constructor: true selects this one, 1 the one
    // above.
    EventController(ControllerEventType type, Controller* controller, bool isConnected);

    ControllerEventType getControllerEventType() const { return controllerEventType_; }
    Controller* getController() const { return controller_; }
    int getKeyCode() const { return keyCode_; }
    void setKeyCode(int keyCode) { keyCode_ = keyCode; }
    void setConnectStatus(bool isConnected) { isConnected_ = isConnected; }
    bool isConnected() const { return isConnected_; }

private:
    ControllerEventType controllerEventType_;
    Controller* controller_;
    int keyCode_ = 0;
    // An event built from a key code keeps this default, just as keyCode_ stays 0 in one built
    // from a connection state.
    bool isConnected_ = true;
};

namespace ui {
class Widget;
}

class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus);
    ui::Widget* getWidgetLoseFocus() const { return widgetLoseFocus_; }
    ui::Widget* getWidgetGetFocus() const { return widgetGetFocus_; }

private:
    ui::Widget* widgetLoseFocus_;
    ui::Widget* widgetGetFocus_;
};

} // namespace cocos2d
