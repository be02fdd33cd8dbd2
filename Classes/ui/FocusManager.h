#pragma once

namespace cocos2d {
class EventListener;
}

// Keyboard and gamepad focus navigation across the widgets of the current
// page. This first form owns the three input listeners and nothing else; the
// navigation itself grows here.
class FocusManager {
public:
    static FocusManager* getInstance();
    static void destroyInstance();

    // Registers the keyboard, touch and controller listeners.
    void start();
    // Removes them again.
    void stop();
    bool isStarted() const { return keyboard_ != nullptr; }

private:
    FocusManager() = default;
    ~FocusManager();

    cocos2d::EventListener* keyboard_ = nullptr;
    cocos2d::EventListener* touch_ = nullptr;
    cocos2d::EventListener* controller_ = nullptr;
};
