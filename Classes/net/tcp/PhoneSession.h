#pragma once

#include "net/tcp/PhoneConnection.h"
#include "net/tcp/PhoneInbox.h"
#include "net/tcp/PhonePairing.h"
#include "net/tcp/PhoneRateLimit.h"

#include <atomic>
#include <memory>
#include <string>

struct PhoneMessage;

// The reader's side of one phone: every frame is read and judged on the
// reader thread, so that nothing a peer sends can cost the UI thread more
// than one batch per phone and frame.
//   - A peer that sends faster than PhoneRateLimit allows is closed.
//   - A frame of length 0 carries nothing and is skipped.
//   - A stranger (not paired, see PhonePairing) may only log in; its first
//     other message, or one that does not read, closes it. Its logins are
//     checked here, at once, so a message right behind a pairing login
//     already counts as the paired phone's; after a proof that does not
//     check out nothing more of it is read, and it is closed once its login
//     is answered (answeredLogin).
//   - A paired phone sends each message inside an "Authenticated" one, with
//     a counter and the mac of the pairing's frame key (PhonePairing::
//     acceptFrame). Anything else, a mac that does not check out and a
//     counter used before are dropped: a host on the path can neither slip
//     in a message nor repeat one of the phone's.
//   - What the phone vouched for goes into the PhoneInbox (malformed
//     messages are dropped, as the protocol has it); onInput tells the owner
//     when a batch starts waiting.
// On the sending side a phone that does not read is closed once its send
// queue (and a small kernel buffer) is full, instead of piling up answers.
class PhoneSession : public PhoneConnection {
public:
    // onDisconnect results of the connections the session ended itself.
    static constexpr int kTooFast = -10002;
    static constexpr int kNotPaired = -10003;
    static constexpr int kNoMoreLogins = -10004;
    static constexpr int kFlooded = -10005;
    static constexpr int kNotReading = -10006;
    static constexpr int kWrongProof = -10007;
    // The kernel's share of a phone's send queue; a phone's answers are a
    // few hundred bytes each.
    static constexpr int kKernelSendBuffer = 32 * 1024;
    // Of the messages dropped, the first few are logged, then every this
    // many.
    static constexpr int kDroppedLoggedFirst = 10;
    static constexpr int kDroppedLogEvery = 100;

    PhoneSession(std::shared_ptr<PhonePairing> pairing, int id);

    bool start(int socket) override;
    // All that waits for the UI thread (any thread; the owner's UI thread).
    PhoneInbox::Batch takeInput();
    // Queues one text as a frame; a phone whose queue is full does not read
    // and is closed (onDisconnect follows with kNotReading). Called by the
    // thread that owns the session.
    bool sendOrClose(const std::string& text);
    // The owner has queued its answer to a login: after a wrong proof the
    // connection ends once the answer has left (onDisconnect follows with
    // kWrongProof). Called by the thread that owns the session.
    void answeredLogin(PhonePairing::Answer answer);
    int getId() const { return id; }

protected:
    // Reader thread: a batch has started waiting; take it on the UI thread.
    virtual void onInput() = 0;

    void onText(const std::string& text) final;

    const std::shared_ptr<PhonePairing> pairing;
    const int id;

private:
    void readStranger(const PhoneMessage& message);
    // Replaces the "Authenticated" message by the one inside; false (the
    // message is dropped) unless it is the paired phone's and new.
    bool openAuthenticated(PhoneMessage& message);
    void readPaired(const PhoneMessage& message);
    void dropped(const char* why);
    void deliver(PhoneInbox::Put put);
    void end(int result, const char* why);

    PhoneInbox inbox;
    PhoneRateLimit rate;
    std::atomic<bool> ended{false};
    long droppedFrames = 0; // reader thread
};
