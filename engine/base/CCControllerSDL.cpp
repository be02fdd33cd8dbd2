/*
 * Bridges SDL's game-controller API to the engine's Controller: pads that open or close become
 * connect and disconnect events, and button and axis events are translated to engine keys and
 * ranges before being passed on. The map of open pads, keyed by SDL joystick instance id, is the
 * shared state: opening fills it, closing empties it, and rumble and input look pads up in it.
 * Discovery has to start before added pads are opened, and stopping it closes every pad before
 * SDL's subsystem is shut down.
 */
#include "base/CCControllerSDL.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cocos2d {

SDLControllerBackend* SDLControllerBackend::getInstance() {
    static SDLControllerBackend backend;
    return &backend;
}

void SDLControllerBackend::install() {
    Controller::setBackend(getInstance());
    // Discovery may have been switched on before this backend was set, so it is started here.
    if (Controller::isDiscovering()) getInstance()->startDiscovery();
}

void SDLControllerBackend::uninstall() {
    SDLControllerBackend* backend = getInstance();
    // Another backend set in the meantime stays in place; this one's pads are closed either way.
    if (Controller::getBackend() == backend) Controller::setBackend(nullptr);
    backend->stopDiscovery();
}

void SDLControllerBackend::startDiscovery() {
    // SDL counts subsystem starts, so the flag pairs one start with one quit. A failed start
    // leaves it false and a later call tries again; a repeated call only looks for new pads.
    if (!initialised_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        initialised_ = true;
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    openPresentPads();
}

void SDLControllerBackend::stopDiscovery() {
    if (!initialised_) return;
    // close() erases from pads_, which would invalidate a running iterator, so the ids are copied
    // first.
    std::vector<int> ids;
    for (const auto& entry : pads_) ids.push_back(entry.first);
    for (int id : ids) close(id);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    initialised_ = false;
}

void SDLControllerBackend::openPresentPads() {
    if (!initialised_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) open(i);
    }
}

// Takes SDL's device index, which shifts as pads come and go; the pad is stored under its instance
// id, which stays the same while it is connected.
void SDLControllerBackend::open(int deviceIndex) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad found by openPresentPads() is also reported as added; the lookup keeps it from being
    // opened and announced twice.
    if (instance < 0 || pads_.count(instance)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    Pad pad;
    pad.controller = controller;
    const char* name = SDL_GameControllerName(controller);
    pad.name = name ? name : "Gamepad";
    char guid[64] = {0};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), guid, sizeof(guid));
    pad.fingerprint = guid;
    // Stored before the connect event, so code run by that event already finds the pad.
    pads_[instance] = pad;
    Controller::triggerConnectEvent(pad.name, instance, pad.fingerprint);
}

void SDLControllerBackend::close(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    // The copy keeps name and fingerprint for the disconnect event, which is sent once the entry
    // is gone and the handle closed.
    Pad pad = it->second;
    pads_.erase(it);
    SDL_GameControllerClose(pad.controller);
    Controller::triggerDisconnectEvent(pad.name, instanceId, pad.fingerprint);
}

void SDLControllerBackend::rumble(int deviceId, int leftMotor, int rightMotor) {
    auto it = pads_.find(deviceId);
    if (it == pads_.end()) return;
    // Until the next call, as the program's shock() means it; SDL caps the
    // duration, which is longer than any effect the program asks for.
    const Uint32 duration = (leftMotor == 0 && rightMotor == 0) ? 0 : 0xFFFF;
    // Clamping comes before the narrowing cast, which would otherwise wrap: 65536 would become 0
    // and stop the motor.
    SDL_GameControllerRumble(it->second.controller, static_cast<Uint16>(std::clamp(leftMotor, 0, 65535)),
                             static_cast<Uint16>(std::clamp(rightMotor, 0, 65535)), duration);
}

int SDLControllerBackend::engineButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return Controller::BUTTON_A;
    case SDL_CONTROLLER_BUTTON_B: return Controller::BUTTON_B;
    case SDL_CONTROLLER_BUTTON_X: return Controller::BUTTON_X;
    case SDL_CONTROLLER_BUTTON_Y: return Controller::BUTTON_Y;
    case SDL_CONTROLLER_BUTTON_BACK: return Controller::BUTTON_SELECT;
    case SDL_CONTROLLER_BUTTON_GUIDE: return Controller::BUTTON_PAUSE;
    case SDL_CONTROLLER_BUTTON_START: return Controller::BUTTON_START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Controller::BUTTON_LEFT_THUMBSTICK;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Controller::BUTTON_RIGHT_THUMBSTICK;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Controller::BUTTON_LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Controller::BUTTON_RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Controller::BUTTON_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Controller::BUTTON_DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Controller::BUTTON_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Controller::BUTTON_DPAD_RIGHT;
    default: return Controller::KEY_NONE;
    }
}

int SDLControllerBackend::engineAxis(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return Controller::JOYSTICK_LEFT_X;
    case SDL_CONTROLLER_AXIS_LEFTY: return Controller::JOYSTICK_LEFT_Y;
    case SDL_CONTROLLER_AXIS_RIGHTX: return Controller::JOYSTICK_RIGHT_X;
    case SDL_CONTROLLER_AXIS_RIGHTY: return Controller::JOYSTICK_RIGHT_Y;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return Controller::AXIS_LEFT_TRIGGER;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return Controller::AXIS_RIGHT_TRIGGER;
    default: return Controller::KEY_NONE;
    }
}

float SDLControllerBackend::engineAxisValue(int engineKey, int sdlValue) {
    switch (engineKey) {
    case Controller::AXIS_LEFT_TRIGGER:
    case Controller::AXIS_RIGHT_TRIGGER:
        // Rounds to whole steps: 32767 gives 255, and 16384 gives 127.504, so 128.
        return std::round(std::clamp(sdlValue, 0, 32767) * 255.0f / 32767.0f);
    case Controller::JOYSTICK_LEFT_Y:
    case Controller::JOYSTICK_RIGHT_Y:
        // SDL counts down as positive; the program's sticks count up.
        return static_cast<float>(-std::clamp(sdlValue, -32767, 32767));
    default:
        // SDL's lowest value is -32768; raising it to -32767 makes both directions reach equally
        // far.
        return static_cast<float>(std::clamp(sdlValue, -32767, 32767));
    }
}

// Controller events are reported as taken even when the pad is not open or the key has no engine
// counterpart; those are dropped.
bool SDLControllerBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index; in the removed, button and axis events it is an instance
        // id.
        if (initialised_) open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(event.cbutton.which);
        int key = engineButton(event.cbutton.button);
        if (it != pads_.end() && key != Controller::KEY_NONE) {
            Controller::triggerButtonEvent(it->second.name, it->first, key, event.type == SDL_CONTROLLERBUTTONDOWN,
                                           it->second.fingerprint);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(event.caxis.which);
        int key = engineAxis(event.caxis.axis);
        if (it != pads_.end() && key != Controller::KEY_NONE) {
            Controller::triggerAxisEvent(it->second.name, it->first, key, engineAxisValue(key, event.caxis.value),
                                         it->second.fingerprint);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace cocos2d
