#pragma once

#include <json/value.h>

#include <string>

// The controller-wide settings of an on-screen controller, copied by value
// between the controller and its dialogs.
struct VirtualGameControllerSettings {
    float opacityPercent = 70.0f;  // of every control, 0..100
    bool isMovable = false;        // the left stick follows the finger
    bool isTouchMode = false;      // free screen areas drive the right stick
    float sensitivity = 1.5f;      // touch-mode sensitivity, 1..2

    // The settings of the default layout (the service's once it has arrived,
    // else the resource file). A default layout that is not JSON leaves the
    // defaults above.
    VirtualGameControllerSettings();
    // The settings of a layout text, with the same defaults.
    explicit VirtualGameControllerSettings(const std::string& layoutText);
    // The settings of a layout's "vgc" object; an absent "opacityPercent"
    // gives absentOpacity (building a controller draws such layouts opaque).
    VirtualGameControllerSettings(const Json::Value& vgc, float absentOpacity);
};
