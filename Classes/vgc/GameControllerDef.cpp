/*
 * Translates between the strings of a layout, the OBJECT values the controls report and the
 * engine's controller keys, with opacity conversion and event subscription beside them. Buttons
 * and switches share one name table, while triggers, tools, sticks and pads compare their few
 * names directly. The functions keep no state, and a name that does not match yields NONE, for
 * sticks and pads in each member.
 */
#include "vgc/GameControllerDef.h"

#include "2d/CCNode.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"

#include <utility>

namespace cocos2d {
namespace ui {

namespace {

struct NamedObject {
    const char* name;
    GameControllerDef::OBJECT object;
};

// The one table of button names; switches use it too, without "close" and "rs".
constexpr NamedObject kButtonNames[] = {
    {"close", GameControllerDef::CLOSE},       {"select", GameControllerDef::SELECT},
    {"start", GameControllerDef::START},       {"dpad_up", GameControllerDef::DPAD_UP},
    {"dpad_down", GameControllerDef::DPAD_DOWN}, {"dpad_left", GameControllerDef::DPAD_LEFT},
    {"dpad_right", GameControllerDef::DPAD_RIGHT}, {"a", GameControllerDef::A},
    {"b", GameControllerDef::B},               {"x", GameControllerDef::X},
    {"y", GameControllerDef::Y},               {"lb", GameControllerDef::LB},
    {"rb", GameControllerDef::RB},             {"lthumb", GameControllerDef::LTHUMB},
    {"rthumb", GameControllerDef::RTHUMB},     {"lt", GameControllerDef::LT},
    {"rt", GameControllerDef::RT},             {"lx", GameControllerDef::LX},
    {"ly", GameControllerDef::LY},             {"rx", GameControllerDef::RX},
    {"ry", GameControllerDef::RY},             {"rs", GameControllerDef::RTHUMB},
};

// Compares whole names, case included, from the top, so "A" is not found. Two names may share an
// object: "rthumb" and "rs" both give RTHUMB.
GameControllerDef::OBJECT lookup(const std::string& name) {
    for (const NamedObject& entry : kButtonNames) {
        if (name == entry.name) return entry.object;
    }
    return GameControllerDef::NONE;
}

// Engine keys by object, index = object value.
constexpr int kEngineKeys[] = {
    0,                                   // NONE
    0,                                   // CLOSE: the close callback
    Controller::BUTTON_SELECT,           // 1022
    Controller::BUTTON_START,            // 1021
    Controller::BUTTON_DPAD_UP,          // 1010
    Controller::BUTTON_DPAD_DOWN,        // 1011
    Controller::BUTTON_DPAD_LEFT,        // 1012
    Controller::BUTTON_DPAD_RIGHT,       // 1013
    Controller::BUTTON_A,                // 1004
    Controller::BUTTON_B,                // 1005
    Controller::BUTTON_X,                // 1007
    Controller::BUTTON_Y,                // 1008
    Controller::BUTTON_LEFT_SHOULDER,    // 1015
    Controller::BUTTON_RIGHT_SHOULDER,   // 1016
    Controller::BUTTON_LEFT_THUMBSTICK,  // 1019
    Controller::BUTTON_RIGHT_THUMBSTICK, // 1020
    Controller::AXIS_LEFT_TRIGGER,       // 1017
    Controller::AXIS_RIGHT_TRIGGER,      // 1018
    Controller::JOYSTICK_LEFT_X,         // 1000
    Controller::JOYSTICK_LEFT_Y,         // 1001
    Controller::JOYSTICK_RIGHT_X,        // 1002
    Controller::JOYSTICK_RIGHT_Y,        // 1003
    0,                                   // PENCIL
    0,                                   // RUBBISH
};

} // namespace

GameControllerDef::OBJECT GameControllerDef::buttonObject(const std::string& name) { return lookup(name); }

GameControllerDef::OBJECT GameControllerDef::switchObject(const std::string& name) {
    // The table holds both names for buttons, so they must be turned away before the lookup;
    // otherwise "rs" would work as a right-stick click.
    if (name == "close" || name == "rs") return NONE;
    return lookup(name);
}

GameControllerDef::OBJECT GameControllerDef::triggerObject(const std::string& name) {
    if (name == "lt") return LT;
    if (name == "rt") return RT;
    return NONE;
}

GameControllerDef::OBJECT GameControllerDef::toolObject(const std::string& name) {
    if (name == "pencil") return PENCIL;
    if (name == "rubbish") return RUBBISH;
    return NONE;
}

GameControllerDef::StickObjects GameControllerDef::joystickObjects(const std::string& name) {
    if (name == "l") return {LX, LY, LTHUMB};
    if (name == "r") return {RX, RY, RTHUMB};
    return {};
}

GameControllerDef::PadObjects GameControllerDef::dpadObjects(const std::string& name) {
    if (name == "direction") return {DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT};
    if (name == "abxy") return {A, B, X, Y};
    return {};
}

int GameControllerDef::engineKey(OBJECT object) {
    const int index = static_cast<int>(object);
    // The check also covers values cast from outside the enum: 24 is one past RUBBISH and gives 0,
    // the same answer as for objects without a key.
    if (index < 0 || index >= static_cast<int>(sizeof(kEngineKeys) / sizeof(kEngineKeys[0]))) return 0;
    // Read by position, so the table must keep the order of OBJECT: A is 8 and finds BUTTON_A
    // there. An object inserted in the middle of the enum needs its entry at the same index.
    return kEngineKeys[index];
}

unsigned char GameControllerDef::opacityByte(float percent) { return opacityFromFloat(percent / 100.0f * 255.0f); }

unsigned char GameControllerDef::opacityFromFloat(float opacity) {
    // Goes through int because a float beyond a byte's range has no defined conversion to unsigned
    // char. The mask then wraps instead of clamping: 255.9 gives 255, 256 gives 0 and 300 gives
    // 44.
    return static_cast<unsigned char>(static_cast<int>(opacity) & 0xFF);
}

void GameControllerDef::listen(Node* node, const std::string& eventName,
                               const std::function<void(void* payload)>& fn) {
    // The lambda keeps its own copy of fn, since the listener outlives this call and the reference
    // would dangle.
    auto* listener = EventListenerCustom::create(eventName, [fn](EventCustom* event) {
        if (void* payload = event->getUserData()) fn(payload);
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

} // namespace ui
} // namespace cocos2d
