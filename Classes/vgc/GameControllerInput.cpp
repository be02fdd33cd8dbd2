/*
 * Translates control reports into calls on the engine's static Controller triggers, under one
 * device name and id. The public handlers sort a report by the kind of its object, then pass it to
 * button, axis or pulse, which map the object to an engine key. Apart from those constants and the
 * close callback no state is kept, so a control has to report its own release or return to zero.
 */
#include "vgc/GameControllerInput.h"

#include "base/CCController.h"

using cocos2d::Controller;
using cocos2d::ui::GameControllerDef;

GameControllerInput::GameControllerInput(std::string name, int id) : deviceName(std::move(name)), deviceId(id) {}

void GameControllerInput::button(OBJECT object, bool pressed) {
    Controller::triggerButtonEvent(deviceName, deviceId, GameControllerDef::engineKey(object), pressed, deviceName);
}

// The value is scaled, not clamped: 0.5 goes out as 16383.5, and -1 as -32767.
void GameControllerInput::axis(OBJECT object, float value, const std::string& secondName) {
    Controller::triggerAxisEvent(deviceName, deviceId, GameControllerDef::engineKey(object), value * kAxisScale,
                                 secondName);
}

void GameControllerInput::pulse(OBJECT object, float value) {
    // A button named after an axis: full scale, then back to rest at once.
    axis(object, value, deviceName);
    axis(object, 0.0f, deviceName);
}

void GameControllerInput::onControlEvent(OBJECT object, EVENT event, float value) {
    // The close button is tested first, so it never reaches the gamepad events; its press is
    // ignored and only UP runs the callback.
    if (object == GameControllerDef::CLOSE) {
        if (event == GameControllerDef::UP && closeCallback) {
            // The callback may end this object's owner: run a copy.
            auto callback = closeCallback;
            callback();
        }
    } else if (GameControllerDef::isButton(object)) {
        button(object, event == GameControllerDef::DOWN);
    } else if (GameControllerDef::isTrigger(object)) {
        onTriggerEvent(object, event, value);
    } else if (GameControllerDef::isAxis(object)) {
        pulse(object, value);
    }
}

void GameControllerInput::onStickEvent(OBJECT object1, EVENT, float value1, OBJECT object2, EVENT, float value2) {
    // Each axis is checked by itself, so one object that is no axis does not hold back the other.
    if (GameControllerDef::isAxis(object1)) axis(object1, value1, deviceName);
    if (GameControllerDef::isAxis(object2)) axis(object2, value2, deviceName);
}

void GameControllerInput::onTriggerEvent(OBJECT object, EVENT, float value) {
    // The event is ignored: a trigger counts as released only when a value of 0 arrives.
    if (GameControllerDef::isTrigger(object)) axis(object, value, std::string());
}

void GameControllerInput::onSwitchEvent(OBJECT object, EVENT event, float value) {
    // This range test relies on the order of the OBJECT values: CLOSE first, RTHUMB last, with the
    // plain buttons between them.
    if (object >= GameControllerDef::CLOSE && object <= GameControllerDef::RTHUMB) {
        onControlEvent(object, event, value);
    } else if (GameControllerDef::isTrigger(object)) {
        onTriggerEvent(object, event, value);
    } else if (GameControllerDef::isAxis(object)) {
        pulse(object, value);
    }
}

void GameControllerInput::disconnect() { Controller::triggerDisconnectEvent(deviceName, deviceId, deviceName); }
