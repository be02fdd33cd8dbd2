#pragma once

#include "vgc/GameControllerDef.h"

#include <functional>
#include <string>
#include <utility>

// Turns what the on-screen controls report into the engine's gamepad events,
// posing as one gamepad ("ZERVAJOYSTICK_DEFAULTNAME", device id 0, the name
// the controller slots treat as their default controller), so whatever
// listens to gamepads hears the on-screen controller as it hears a real one.
// Analogue values go out multiplied by 32767, unclamped.
class GameControllerInput {
public:
    using OBJECT = cocos2d::ui::GameControllerDef::OBJECT;
    using EVENT = cocos2d::ui::GameControllerDef::EVENT;

    static constexpr const char* kDeviceName = "ZERVAJOYSTICK_DEFAULTNAME";
    static constexpr int kDeviceId = 0;
    static constexpr float kAxisScale = 32767.0f;

    explicit GameControllerInput(std::string deviceName = kDeviceName, int deviceId = kDeviceId);

    // Run when the "close" button is released.
    void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }

    // Buttons, pads and stick clicks: a press for DOWN, a release for any
    // other event; an axis name gives one full-scale pulse on its axis.
    void onControlEvent(OBJECT object, EVENT event, float value);
    // A stick's two axes, first pair first; pairs that are not axes send nothing.
    void onStickEvent(OBJECT object1, EVENT event1, float value1, OBJECT object2, EVENT event2, float value2);
    // The trigger axes; the second name text of these events stays empty.
    void onTriggerEvent(OBJECT object, EVENT event, float value);
    // Switches: buttons, triggers and axis pulses as above.
    void onSwitchEvent(OBJECT object, EVENT event, float value);
    // The gamepad the controller posed as goes away (it leaves the screen).
    void disconnect();

    const std::string& getDeviceName() const { return deviceName; }
    int getDeviceId() const { return deviceId; }

private:
    void button(OBJECT object, bool pressed);
    void axis(OBJECT object, float value, const std::string& secondName);
    void pulse(OBJECT object, float value);

    std::string deviceName;
    int deviceId;
    std::function<void()> closeCallback;
};
