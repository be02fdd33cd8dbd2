#pragma once

#include <string>

namespace cocos2d {
class Controller;
}

// One player seat: the controller that sits on it, copied by value. A
// default record is a free seat.
struct JoystickInfo {
    int position = -1; // the seat 0..3 of the controller in this slot, -1 when free
    std::string name;  // the device name as the engine reports it
    int deviceId = -1; // phones have negative ids, the engine's own pads 0 or more
    cocos2d::Controller* controller = nullptr; // the engine's object, not owned

    bool isValid() const { return position >= 0 && controller != nullptr; }
};
