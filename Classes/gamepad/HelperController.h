#pragma once

#include "base/CCRef.h"
#include "net/tcp/PhoneSession.h"

#include <functional>
#include <memory>
#include <string>

namespace cocos2d {
class EventListenerCustom;
}

class HelperSwapPosition;

// One phone on the phone port. It starts as a stranger: greeted with the
// nonce of its pairing, holding no seat. Once it has paired (PhonePairing)
// it registers with the engine as a controller (so it takes a seat like any
// pad), turns the phone's messages into the engine's button and axis events,
// moves seats on request and keeps the phone told about the four seats.
//
// Input: the reader judges every frame (PhoneSession) and keeps what waits in
// the connection's inbox; the UI thread takes it in one task per phone and
// frame, so a phone that floods costs at most one batch a frame, never a task
// or a thread per message.
//
// Lifetime: the connection holds one reference on itself while it is open;
// every task posted to the UI thread (by the UI thread or by the reader)
// holds one more. It closes on the UI thread, whoever noticed the end: the
// peer (the reader's onDisconnect posts the close), the session (too fast,
// not reading, a wrong proof, silent or not paired in time), a stranger
// pushed out by a newer one, or shutdown. Closing stops the transport, gives
// back the seat and the phone number, and drops the connection's own
// reference; tasks still queued find it closed and only drop theirs.
class HelperController : public PhoneSession, public cocos2d::Ref {
public:
    using Clock = PhonePairing::Clock;

    static constexpr const char* kFingerprint = "zervaHelper";
    static constexpr int kPhoneNumbers = 4;
    // How often strangers whose greeting or pairing time is up are looked
    // for.
    static constexpr float kSweepSeconds = 1.0f;

    enum class Farewell {
        Toast, // the user is told that the phone left
        Quiet, // shutdown: nobody is left to tell
    };

    // Takes over an accepted socket (UI thread). Null when the phone is not
    // admitted or the transport does not start; the socket is closed then.
    static HelperController* create(int socket, std::shared_ptr<PhonePairing> pairing);
    // Closes every open phone (shutdown, tests).
    static void closeAll(Farewell farewell);
    // Closes the strangers whose greeting or pairing time is up; runs once a
    // second while phones are open.
    static void closeExpired();
    static int openCount();
    // The clock of admissions and pairing times; tests move it by hand.
    static void setClock(std::function<Clock::time_point()> clock);

    const std::string& getName() const { return name; }
    bool isClosed() const { return closed; }
    // Paired, and a controller of the engine.
    bool isGamepad() const { return gamepad; }
    // UI thread; idempotent.
    void close(Farewell farewell);

protected:
    void onInput() override;
    void onDisconnect(int result) override;

private:
    HelperController(int socket, std::shared_ptr<PhonePairing> pairing);
    ~HelperController() override;

    // The transport's threads hand their events over here: the controller
    // is held until the task ran, and a closed one drops it.
    void postWhileOpen(std::function<void()> task);
    void drain();
    void handleLogin(PhonePairing::Answer answer);
    void becomeGamepad();
    void handleJoystick(const PhoneInbox::Batch& batch);
    void handleSwap(const HelperSwapPosition& request);
    void sendLoginResult(int code, int position, bool answersRequest);
    void sendJoystickStatus();
    void sendJson(const std::string& text);
    int myPosition() const;
    void fire(int key, bool axis, bool pressed);
    void triggerKey(int key, bool pressed);
    void triggerAxis(int key, float value);
    static void handleDisconnect(const std::string& name, int id, Farewell farewell);

    uint32_t lastButtons = 0xffffffffu;
    std::string name;
    cocos2d::EventListenerCustom* listener = nullptr;
    bool gamepad = false;
    bool closed = false;
};
