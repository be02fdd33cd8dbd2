#pragma once

#include <functional>
#include <string>

namespace cocos2d {
class Node;
class EventCustom;

namespace ui {

// The vocabulary of the on-screen controller: which input a control stands
// for (OBJECT), what happened to it (EVENT), the two callback types through
// which controls report, the names that layouts give inputs, and the custom
// events the controls listen to.
class GameControllerDef {
public:
    enum OBJECT : int {
        NONE = 0,
        CLOSE = 1,
        SELECT = 2,
        START = 3,
        DPAD_UP = 4,
        DPAD_DOWN = 5,
        DPAD_LEFT = 6,
        DPAD_RIGHT = 7,
        A = 8,
        B = 9,
        X = 10,
        Y = 11,
        LB = 12,
        RB = 13,
        LTHUMB = 14,
        RTHUMB = 15,
        LT = 16,
        RT = 17,
        LX = 18,
        LY = 19,
        RX = 20,
        RY = 21,
        PENCIL = 22,
        RUBBISH = 23,
    };

    enum EVENT : int {
        DOWN = 0,   // pressed, value 1.0
        UP = 1,     // released, value 0.0
        VALUE = 2,  // analogue value: sticks -1..1, triggers 0..1
        MOVE = 3,   // held and moved, value 1.0
    };

    // One control, one event, one value.
    using WidgetCallback = std::function<void(OBJECT, EVENT, float)>;
    // A stick's two axes in one call, x first.
    using AxisCallback = std::function<void(OBJECT, EVENT, float, OBJECT, EVENT, float)>;

    struct StickObjects {
        OBJECT x = NONE;
        OBJECT y = NONE;
        OBJECT thumb = NONE;
    };
    struct PadObjects {
        OBJECT up = NONE;
        OBJECT down = NONE;
        OBJECT left = NONE;
        OBJECT right = NONE;
    };

    // The layout names of inputs. Every reader of layouts (the controller,
    // its preview, the restores of the editor) goes through these, so a name
    // means the same input everywhere.
    // Buttons: "close", "select", "start", "dpad_*", "a", "b", "x", "y",
    // "lb", "rb", "lthumb", "rthumb", "lt", "rt", "lx", "ly", "rx", "ry" and
    // "rs" (the right-stick click of touch mode); anything else is NONE.
    static OBJECT buttonObject(const std::string& name);
    // Switches take the button names but "close" and "rs".
    static OBJECT switchObject(const std::string& name);
    // "lt", "rt".
    static OBJECT triggerObject(const std::string& name);
    // The edit tools "pencil" and "rubbish".
    static OBJECT toolObject(const std::string& name);
    // "l": LX, LY, LTHUMB; "r": RX, RY, RTHUMB.
    static StickObjects joystickObjects(const std::string& name);
    // "direction": the four pad directions; "abxy": A up, B down, X left, Y right.
    static PadObjects dpadObjects(const std::string& name);

    // The engine's controller key of an object: a button key for 2..15, an
    // axis key for 16..21, 0 for the rest.
    static int engineKey(OBJECT object);
    static bool isButton(OBJECT object) { return object >= SELECT && object <= RTHUMB; }
    static bool isTrigger(OBJECT object) { return object == LT || object == RT; }
    static bool isAxis(OBJECT object) { return object >= LX && object <= RY; }

    // Percent 0..100 to a node opacity: computed in float, truncated toward
    // zero, low eight bits (70 % gives 178).
    static unsigned char opacityByte(float percent);
    // A float opacity 0..255 as the widgets' setters take it: truncated, low
    // eight bits.
    static unsigned char opacityFromFloat(float opacity);

    // Listens to a custom event for as long as `node` is in the running
    // scene (scene-graph priority). Events that arrive without their payload
    // are dropped before `fn` sees them.
    static void listen(Node* node, const std::string& eventName, const std::function<void(void* payload)>& fn);

    // Custom events of the controller family. Payloads are raw pointers to
    // values the sender owns, valid only during the dispatch.
    static constexpr const char* kEventChangeToOpacity = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_OPACITY";  // float percent
    static constexpr const char* kEventSensitivity = "VIRTUAL_GAME_CONTROLLER_SENSITIVITY";            // float percent
    static constexpr const char* kEventLeftMovableBegin = "VIRTUAL_GAME_CONTROLLER_LEFT_JOYSTICK_MOVABLE_BEGIN";
    static constexpr const char* kEventLeftMovablePosition =
        "VIRTUAL_GAME_CONTROLLER_LEFT_JOYSTICK_MOVABLE_POSITION";                                  // Touch*
    static constexpr const char* kEventTouchModeMoveBegin = "JOYSTICK_TOUCH_MODE_MOVE_BEGIN";  // Touch*
    static constexpr const char* kEventTouchModeMove = "JOYSTICK_TOUCH_MODE_MOVE";             // Touch*
};

} // namespace ui
} // namespace cocos2d
