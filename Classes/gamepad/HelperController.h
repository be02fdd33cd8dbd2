#pragma once

#include "base/CCRef.h"
#include "net/tcp/PhoneConnection.h"
#include "net/tcp/PhonePairing.h"

#include <functional>
#include <memory>
#include <string>

namespace cocos2d {
class EventListenerCustom;
}

class HelperJoystickState;
class HelperSwapPosition;

// One phone that acts as a gamepad. It registers with the engine as a
// controller (so it takes a seat like any pad), turns the phone's messages
// into the engine's button and axis events, moves seats on request and keeps
// the phone told about the four seats.
//
// Lifetime: the connection holds one reference on itself while it is open;
// every task posted to the UI thread (by the UI thread or by the reader)
// holds one more. It closes on the UI thread, whoever noticed the end: the
// peer (the reader's onDisconnect posts the close), a wrong pairing code, the
// idle sweep or shutdown. Closing stops the transport, gives back the seat
// and the phone number, and drops the connection's own reference; tasks
// still queued find it closed and only drop theirs.
class HelperController : public PhoneConnection, public cocos2d::Ref {
public:
    using Clock = PhonePairing::Clock;

    static constexpr const char* kFingerprint = "zervaHelper";
    static constexpr int kPhoneNumbers = 4;
    // How often unpaired silent phones are looked for.
    static constexpr float kIdleSweepSeconds = 1.0f;

    enum class Farewell {
        Toast, // the user is told that the phone left
        Quiet, // shutdown: nobody is left to tell
    };

    // Takes over an accepted socket (UI thread). Null when the phone is not
    // admitted (too many phones) or the transport does not start; the socket
    // is closed then.
    static HelperController* create(int socket, std::shared_ptr<PhonePairing> pairing);
    // Closes every open phone (shutdown, tests).
    static void closeAll(Farewell farewell);
    // Closes the unpaired phones that have been silent too long; runs once a
    // second while phones are open.
    static void closeIdle();
    static int openCount();
    // The clock of the pairing's idle times; tests move it by hand.
    static void setClock(std::function<Clock::time_point()> clock);

    int getId() const { return id; }
    const std::string& getName() const { return name; }
    bool isClosed() const { return closed; }
    // UI thread; idempotent.
    void close(Farewell farewell);

protected:
    void onText(const std::string& text) override;
    void onDisconnect(int result) override;

private:
    HelperController(int socket, std::shared_ptr<PhonePairing> pairing);
    ~HelperController() override;

    void post(std::function<void()> task);
    void handleLogin();
    void handleMessage(const std::string& text);
    void handleJoystick(const HelperJoystickState& state);
    void handleSwap(const HelperSwapPosition& request);
    void sendLoginResult(int code, int position, bool answersRequest);
    void sendJoystickStatus();
    void sendJson(const std::string& text);
    int myPosition() const;
    void triggerKey(int key, bool pressed);
    void triggerAxis(int key, float value);
    static void handleDisconnect(const std::string& name, int id, Farewell farewell);

    std::shared_ptr<PhonePairing> pairing;
    uint32_t lastButtons = 0xffffffffu;
    std::string name;
    int id = 0;
    cocos2d::EventListenerCustom* listener = nullptr;
    bool closed = false;
};
