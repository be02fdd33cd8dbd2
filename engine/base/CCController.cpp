/*
 * Keeps the list of gamepads, turns their raw input into engine keys and reports changes as
 * events. The static trigger functions find or create the controller by name and id; its handlers
 * translate the input through the key map of its fingerprint, store the old and new key status,
 * and dispatch an event. EventListenerController compares those two statuses to tell a press from
 * a repeat or a release. The status must therefore be stored before the event goes out. Key maps
 * are loaded once per fingerprint and shared by the controllers that have it.
 */
#include "base/CCController.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

int Controller::s_joystickMapDpadFlagRef = 1;

namespace {
// Owns its controllers: they are created with new in this file and deleted on disconnect or in
// removeAllControllers.
std::vector<Controller*> s_controllers;
ControllerBackend* s_backend = nullptr;
bool s_discovering = false;

// KEY_MAX itself is excluded, and so is KEY_NONE, which lies below the first key.
bool isEngineKey(int key) { return key >= Controller::JOYSTICK_LEFT_X && key < Controller::KEY_MAX; }

// The event lives on the caller's stack, so a listener must not keep the pointer after it returns.
void dispatch(EventController& event) {
    event.retain(); // on the stack
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}
} // namespace

Controller::Controller() = default;
Controller::~Controller() = default;

const std::vector<Controller*>& Controller::getAllController() { return s_controllers; }

// The first match in order of arrival wins. Asking for TAG_UNSET finds the first controller that
// nobody has tagged.
Controller* Controller::getControllerByTag(int tag) {
    for (Controller* controller : s_controllers) {
        if (controller->tag_ == tag) return controller;
    }
    return nullptr;
}

// Ids are not unique across names. If a program-made pad and a real one both have id 0, the one
// that arrived first is returned.
Controller* Controller::getControllerByDeviceId(int deviceId) {
    for (Controller* controller : s_controllers) {
        if (controller->deviceId_ == deviceId) return controller;
    }
    return nullptr;
}

void Controller::startDiscoveryController() {
    s_discovering = true;
    if (s_backend) s_backend->startDiscovery();
}

void Controller::stopDiscoveryController() {
    s_discovering = false;
    if (s_backend) s_backend->stopDiscovery();
}

bool Controller::isDiscovering() { return s_discovering; }

// Stores the pointer without taking ownership. Null is allowed: discovery and rumble check for it.
void Controller::setBackend(ControllerBackend* backend) { s_backend = backend; }
ControllerBackend* Controller::getBackend() { return s_backend; }

void Controller::removeAllControllers() {
    std::vector<Controller*> all;
    // The list is emptied before the deletions, so it never holds a pointer to a deleted
    // controller.
    all.swap(s_controllers);
    for (Controller* controller : all) delete controller;
}

Controller* Controller::findDevice(const std::string& deviceName, int deviceId) {
    for (Controller* controller : s_controllers) {
        if (controller->deviceId_ == deviceId && controller->deviceName_ == deviceName) return controller;
    }
    return nullptr;
}

Controller* Controller::connect(const std::string& deviceName, int deviceId, const std::string& fingerprint) {
    Controller* controller = findDevice(deviceName, deviceId);
    if (controller) return controller;
    controller = new Controller();
    controller->deviceName_ = deviceName;
    controller->deviceId_ = deviceId;
    controller->fingerprint_ = fingerprint;
    // Added to the list before the event, so that listeners can already find the new controller
    // there.
    s_controllers.push_back(controller);
    controller->onConnected();
    return controller;
}

void Controller::triggerConnectEvent(const std::string& deviceName, int deviceId, const std::string& fingerprint) {
    if (findDevice(deviceName, deviceId)) return; // already there: one connect per device
    connect(deviceName, deviceId, fingerprint);
}

void Controller::triggerDisconnectEvent(const std::string& deviceName, int deviceId, const std::string& fingerprint) {
    (void)fingerprint;
    Controller* controller = findDevice(deviceName, deviceId);
    if (!controller) return;
    // Listeners run while the controller is still alive and listed, with isConnected() already
    // false. It is deleted right afterwards, so they must drop any pointer to it they have kept.
    controller->onDisconnected();
    s_controllers.erase(std::remove(s_controllers.begin(), s_controllers.end(), controller), s_controllers.end());
    delete controller;
}

// A controller created here counts as connected but sends no connection event, and a later
// triggerConnectEvent for it sends none either, because the device is already known. Its
// disconnection is announced like any other.
void Controller::triggerButtonEvent(const std::string& deviceName, int deviceId, int key, bool pressed,
                                    const std::string& fingerprint) {
    Controller* controller = findDevice(deviceName, deviceId);
    if (!controller) {
        // A device known only by name and id (the program's own pads) comes
        // into being with its first event, quietly.
        controller = new Controller();
        controller->deviceName_ = deviceName;
        controller->deviceId_ = deviceId;
        controller->fingerprint_ = fingerprint;
        controller->connected_ = true;
        s_controllers.push_back(controller);
    }
    controller->onButtonEvent(key, pressed, pressed ? 1.0f : 0.0f, false);
}

void Controller::triggerAxisEvent(const std::string& deviceName, int deviceId, int key, float value,
                                  const std::string& fingerprint) {
    Controller* controller = findDevice(deviceName, deviceId);
    if (!controller) {
        // As with buttons, the first event of an unknown device creates its controller without a
        // connection event.
        controller = new Controller();
        controller->deviceName_ = deviceName;
        controller->deviceId_ = deviceId;
        controller->fingerprint_ = fingerprint;
        controller->connected_ = true;
        s_controllers.push_back(controller);
    }
    controller->onAxisEvent(key, value, true);
}

// Looking up a key that was never touched inserts the default status (not pressed, value 0), which
// is why this is not const. The reference shows the live entry, so copy it if it must outlast the
// next event.
const Controller::KeyStatus& Controller::getKeyStatus(int keyCode) { return _allKeyStatus[keyCode]; }
const Controller::KeyStatus& Controller::getPreviousKeyStatus(int keyCode) { return _allKeyPrevStatus[keyCode]; }

// Overwrites the current status only: the previous one is left alone and no event is sent.
void Controller::setKeyStatus(int keyCode, bool isPressed, float value, bool isAnalog) {
    KeyStatus& status = _allKeyStatus[keyCode];
    status.isPressed = isPressed;
    status.value = value;
    status.isAnalog = isAnalog;
}

void Controller::setPreviousKeyStatus(int keyCode, bool isPressed, float value, bool isAnalog) {
    KeyStatus& status = _allKeyPrevStatus[keyCode];
    status.isPressed = isPressed;
    status.value = value;
    status.isAnalog = isAnalog;
}

void Controller::receiveExternalKeyEvent(int, bool) {}

void Controller::shock(int leftMotor, int rightMotor) {
    // Out-of-range strengths are clamped rather than refused: -5 becomes 0 and 70000 becomes
    // 65535. Without a backend the request is dropped.
    leftMotor = std::max(0, std::min(65535, leftMotor));
    rightMotor = std::max(0, std::min(65535, rightMotor));
    if (s_backend) s_backend->rumble(deviceId_, leftMotor, rightMotor);
}

void Controller::onConnected() {
    connected_ = true;
    EventController event(EventController::ControllerEventType::CONNECTION, this, true);
    dispatch(event);
}

void Controller::onDisconnected() {
    connected_ = false;
    EventController event(EventController::ControllerEventType::CONNECTION, this, false);
    dispatch(event);
}

// Translates the button, shifts the current status into the previous one and dispatches. For
// example, a button pressed as BUTTON_A and remapped to BUTTON_B while down still releases
// BUTTON_A; its next press gives BUTTON_B.
void Controller::onButtonEvent(int keyCode, bool isPressed, float value, bool isAnalog) {
    int key = KeyCodeMapManager::getInstance()->loadKeyCodeMap(fingerprint_)->translate(keyCode);
    auto held = _heldButtonKeys.find(keyCode);
    if (held != _heldButtonKeys.end()) {
        // A button already down keeps its first key for repeated presses too, and the release
        // forgets it.
        key = held->second;
        if (!isPressed) _heldButtonKeys.erase(held);
    } else if (isPressed) {
        _heldButtonKeys.emplace(keyCode, key);
    }
    // Must come before setKeyStatus, or both statuses would be equal and the listener could not
    // see the change.
    _allKeyPrevStatus[key] = _allKeyStatus[key];
    setKeyStatus(key, isPressed, value, isAnalog);
    EventController event(EventController::ControllerEventType::BUTTON_STATUS_CHANGED, this, key);
    dispatch(event);
}

void Controller::onAxisEvent(int axisCode, float value, bool isAnalog) {
    int key = KeyCodeMapManager::getInstance()->loadKeyCodeMap(fingerprint_)->translate(axisCode);
    _allKeyPrevStatus[key] = _allKeyStatus[key];
    // The pressed state is carried over, so moving an axis changes the value alone and does not
    // look like a press or release.
    setKeyStatus(key, _allKeyStatus[key].isPressed, value, isAnalog);
    EventController event(EventController::ControllerEventType::AXIS_STATUS_CHANGED, this, key);
    dispatch(event);
}

// ----- key maps -----------------------------------------------------------------

Controller::KeyCodeMap::KeyCodeMap(const std::string& fingerprint) : fingerprint_(fingerprint) {}

// The map lists only the inputs that differ from the identity; all others produce their own
// number.
int Controller::KeyCodeMap::translate(int physicalKey) const {
    auto it = physicalToKey_.find(physicalKey);
    return it == physicalToKey_.end() ? physicalKey : it->second;
}

// Exchanges two keys, so that neither is left without an input. From the identity,
// setControllerKeyMap(BUTTON_A, BUTTON_B) stores B -> A and A -> B and returns BUTTON_B. The same
// call again finds that input A now produces B, gives it A back, and the map is empty once more.
int Controller::KeyCodeMap::setControllerKeyMap(int key, int eventKey) {
    if (!isEngineKey(eventKey) || !isEngineKey(key)) return -1;
    // eventKey is what the physical input produces now; find that input.
    int physical = eventKey;
    // If no entry produces eventKey, the input with that same number does, which is the starting
    // value of physical.
    for (const auto& entry : physicalToKey_) {
        if (entry.second == eventKey) {
            physical = entry.first;
            break;
        }
    }
    if (translate(physical) == key) return 0;
    // The input that produced key so far gets eventKey instead: a swap.
    int other = key;
    for (const auto& entry : physicalToKey_) {
        if (entry.second == key) {
            other = entry.first;
            break;
        }
    }
    physicalToKey_[physical] = key;
    physicalToKey_[other] = eventKey;
    for (auto it = physicalToKey_.begin(); it != physicalToKey_.end();) {
        // Entries that map an input to itself say nothing, so they are removed; the map then holds
        // nothing but real changes.
        it = it->first == it->second ? physicalToKey_.erase(it) : std::next(it);
    }
    return eventKey;
}

std::string Controller::KeyCodeMap::getFilePath() const {
    // Fingerprints come from devices: keep only safe characters in the name.
    std::string name;
    // A separator in the fingerprint must not lead out of the folder: "a/b:1" becomes "a_b_1".
    for (char c : fingerprint_) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += safe ? c : '_';
    }
    if (name.empty()) name = "default";
    return FileUtils::getInstance()->getWritablePathWithoutCreating() + "keymaps/" + name + ".map";
}

// Writes one "physical key" pair of numbers per line, the form that setKeyCodeMapFromFile reads.
// The folder is created here because getFilePath only builds the name. The result is that of the
// write.
bool Controller::KeyCodeMap::save() const {
    std::ostringstream out;
    for (const auto& entry : physicalToKey_) out << entry.first << ' ' << entry.second << '\n';
    std::string path = getFilePath();
    FileUtils* files = FileUtils::getInstance();
    files->createDirectory(path.substr(0, path.rfind('/')));
    return files->writeStringToFile(out.str(), path);
}

// Replaces the current map, so a missing or empty file leaves the identity and returns false.
// Reading stops at the first text that is not a number; pairs outside the engine's keys or mapping
// a key to itself are skipped.
bool Controller::KeyCodeMap::setKeyCodeMapFromFile() {
    std::string text = FileUtils::getInstance()->getStringFromFile(getFilePath());
    physicalToKey_.clear();
    std::istringstream in(text);
    int physical = 0, key = 0;
    while (in >> physical >> key) {
        if (isEngineKey(physical) && isEngineKey(key) && physical != key) physicalToKey_[physical] = key;
    }
    return !text.empty();
}

void Controller::KeyCodeMap::setDefault() { physicalToKey_.clear(); }

Controller::KeyCodeMapManager* Controller::KeyCodeMapManager::getInstance() {
    static KeyCodeMapManager instance;
    return &instance;
}

// Called for every button and axis event, so the file is read just the first time. An empty
// fingerprint gets an identity map without touching the disk. The manager keeps ownership, and the
// pointer stays valid until clear().
Controller::KeyCodeMap* Controller::KeyCodeMapManager::loadKeyCodeMap(const std::string& fingerprint) {
    auto it = maps_.find(fingerprint);
    if (it != maps_.end()) return it->second.get();
    auto map = std::make_unique<KeyCodeMap>(fingerprint);
    if (!fingerprint.empty()) map->setKeyCodeMapFromFile();
    KeyCodeMap* result = map.get();
    maps_.emplace(fingerprint, std::move(map));
    return result;
}

// Invalidates the pointers handed out earlier. The next load reads the file again, so changes that
// were not saved are gone.
void Controller::KeyCodeMapManager::clear() { maps_.clear(); }

// ----- listener -----------------------------------------------------------------

EventListenerController* EventListenerController::create() {
    auto* listener = new (std::nothrow) EventListenerController();
    listener->init();
    // The autorelease pool takes over the creation reference; whoever wants to keep the listener
    // must retain it.
    listener->autorelease();
    return listener;
}

// Installs one callback that sorts controller events to the handlers that are set; unset ones are
// skipped. It captures this, so it belongs to this one listener and reads the handlers at the time
// of the event.
bool EventListenerController::init() {
    return EventListener::init(Type::GAME_CONTROLLER, LISTENER_ID, [this](Event* base) {
        auto* event = static_cast<EventController*>(base);
        Controller* controller = event->getController();
        int key = event->getKeyCode();
        switch (event->getControllerEventType()) {
        case EventController::ControllerEventType::CONNECTION:
            if (event->isConnected()) {
                if (onConnected) onConnected(controller, event);
            } else if (onDisconnected) {
                onDisconnected(controller, event);
            }
            break;
        case EventController::ControllerEventType::BUTTON_STATUS_CHANGED: {
            const Controller::KeyStatus now = controller->getKeyStatus(key);
            const Controller::KeyStatus before = controller->getPreviousKeyStatus(key);
            // Press, press, release gives onKeyDown, onKeyRepeat, onKeyUp. A release of a key that
            // was not down matches no branch and is ignored.
            if (now.isPressed && !before.isPressed) {
                if (onKeyDown) onKeyDown(controller, key, event);
            } else if (!now.isPressed && before.isPressed) {
                if (onKeyUp) onKeyUp(controller, key, event);
            } else if (now.isPressed && before.isPressed) {
                if (onKeyRepeat) onKeyRepeat(controller, key, event);
            }
            break;
        }
        case EventController::ControllerEventType::AXIS_STATUS_CHANGED:
            if (onAxisEvent) onAxisEvent(controller, key, event);
            break;
        }
    });
}

// Goes through create() so that the copy gets a callback bound to itself, and then copies just the
// handlers.
EventListenerController* EventListenerController::clone() {
    auto* listener = create();
    listener->onConnected = onConnected;
    listener->onDisconnected = onDisconnected;
    listener->onKeyDown = onKeyDown;
    listener->onKeyUp = onKeyUp;
    listener->onKeyRepeat = onKeyRepeat;
    listener->onAxisEvent = onAxisEvent;
    return listener;
}

} // namespace cocos2d
