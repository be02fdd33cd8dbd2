#pragma once

#include <array>
#include <vector>

#include "gamepad/JoystickInfo.h"

namespace cocos2d {
class Controller;
class Event;
class EventListenerController;
} // namespace cocos2d

// The four player seats. Every controller the engine reports (a pad found by
// discovery, or a phone that poses as one) takes the lowest free seat and
// keeps it until it disconnects; a fifth one waits outside until it connects
// again after a seat came free. Each change is announced on kChangedEvent
// (no user data: listeners read the table back), and connects and
// disconnects report the seat names to the web API. UI thread only.
class JoystickManager {
public:
    static constexpr const char* kChangedEvent = "JOYSTICKMANAGER::EVENTCUSCOMNAME";
    // The device name of the on-screen controller's events: it never sits.
    static constexpr const char* kOnScreenControllerName = "ZERVAJOYSTICK_DEFAULTNAME";
    static constexpr int kSlotCount = 4;
    static constexpr int kReportTimeoutMs = 10000;

    static JoystickManager* getInstance();
    // Shutdown: the listener goes, then every phone connection closes (they
    // hold seats and engine controllers), then the seats.
    static void destroyInstance();

    // Registers the connect and disconnect listener at fixed priority -2
    // (once); the launch calls it right after starting controller discovery.
    void startListening();

    int getMaxControllerCount() const { return kSlotCount; }
    // Occupied seats, 0..4.
    int getControllerCount() const;
    // The slot of a seat; null outside 0..3. The pointers of these getters
    // point into the table and live as long as the manager.
    JoystickInfo* getJoystickInfo(int position);
    // Null for a null controller or one without a seat.
    JoystickInfo* getJoystickInfoByController(cocos2d::Controller* controller);
    // The lowest slot with that device id, or null.
    JoystickInfo* getJoystickInfoByDeviceId(int deviceId);

    // Exchanges two seats (a free one included) and announces it; a seat
    // with itself changes nothing. Callers pass seats 0..3.
    void swapPosition(int a, int b);
    // Replaces the table by the first four records, in order and unchanged
    // (missing ones leave their seats free), and announces it. The caller
    // keeps every position equal to its index or -1.
    void setJoystickInfos(std::vector<JoystickInfo> infos);
    // Sends the four seat names to the web API when somebody is signed in;
    // the answer is ignored.
    void reportJoystickInfo();

    void onControllerConnected(cocos2d::Controller* controller, cocos2d::Event* event);
    void onControllerDisconnected(cocos2d::Controller* controller, cocos2d::Event* event);

private:
    JoystickManager() = default;
    ~JoystickManager();

    void announce();

    std::array<JoystickInfo, kSlotCount> slots;
    cocos2d::EventListenerController* listener = nullptr;
};
