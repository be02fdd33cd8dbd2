#pragma once

namespace cocos2d {
class EventListenerController;
}

// The four controller slots. This first form registers the connect and
// disconnect listener; the slots themselves grow here.
class JoystickManager {
public:
    static JoystickManager* getInstance();
    static void destroyInstance();

    // Registers the controller listener at fixed priority -2 (once).
    void startListening();

private:
    JoystickManager() = default;
    ~JoystickManager();

    cocos2d::EventListenerController* listener_ = nullptr;
};
