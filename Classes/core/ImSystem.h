#pragma once

#include "core/ChatStore.h"
#include "core/ImLink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace tim {
class Client;
struct Timing;
}

// User data of "update_chat_send_msg_status": which message (its time flag in
// `timeFlag`) and how its send ended (`online`: 0, or the messaging layer's
// error code).
using ImSendStatus = FriendOnlineStatus;

// The client's glue over the instant-messaging layer (platform/tim): the only
// code that calls it. Answers arrive on the layer's thread; everything the
// interface needs is posted to the UI thread from there. Log lines carry ids
// and lengths of messages, never their text. The link's life (sign-in,
// loss, kick, sign-out, exit) is the state machine of ImLink: a connection
// lost under a session is signed in again by itself until the account signs
// out or another sign-in takes it over; a send that finds no connection
// reports its failure like any other. Sign-in and sign-out are asked on the
// UI thread.
class ImSystem {
public:
    static const char* const SendStatusEvent; // "update_chat_send_msg_status"
    // Dispatched on the UI thread whenever the link's state changes:
    // getState() and linkState() tell the new one.
    static const char* const LinkStateEvent; // "im_link_state_changed"

    // The sign-in state in four values, from any thread: waiting to try
    // again and kicked read as signed out.
    enum State { SigningIn = 0, SignedIn = 1, SigningOut = 2, SignedOut = 3 };
    static int getState();
    // The link's own state. UI thread.
    static ImLink::State linkState();

    static void ImLogin(int appId, const std::string& accountType, const std::string& userId,
                        const std::string& userSig);
    static void ImLogout();
    static void ImSetSelfNickName(const std::string& nickname);
    // UI thread. Told at each sign-in, and again when the user's record
    // ("MyUser_EventCuscomName") comes with another face.
    static void ImSetSelfAvatar(const std::string& faceUrl);
    // How one send ended: 0 or the messaging layer's error code, and for a
    // message the service stored the time and sequence it stamped it with
    // (0 when it named none): the message's place in the conversation.
    struct SendOutcome {
        int code = 0;
        int64_t time = 0;
        int64_t seq = 0;
    };
    // The outcome of one send, on the UI thread right after
    // "update_chat_send_msg_status" went out for it. It belongs to the send,
    // not to any node: a sender whose page has gone by then still learns
    // how the message went.
    // A callable of the outcome, or of its code alone.
    class SendResult {
    public:
        SendResult() = default;
        SendResult(std::nullptr_t) {}
        template <class F, std::enable_if_t<std::is_invocable_v<F&, const SendOutcome&>, int> = 0>
        SendResult(F f) : call_(std::move(f)) {}
        template <class F, std::enable_if_t<!std::is_invocable_v<F&, const SendOutcome&> &&
                                                std::is_invocable_v<F&, int>,
                                            int> = 0>
        SendResult(F f) : call_([f = std::move(f)](const SendOutcome& outcome) mutable { f(outcome.code); }) {}
        explicit operator bool() const { return static_cast<bool>(call_); }
        void operator()(const SendOutcome& outcome) const { call_(outcome); }

    private:
        std::function<void(const SendOutcome&)> call_;
    };
    // The wire under ChatSend, through which every line of the user's goes
    // (it files the result in the conversation).
    // `messageId` names the message for the service (makeMessageId; empty:
    // a fresh one): a resend under the first send's id is stored once, and
    // answered with the first one's stamp. The message's own fields of the
    // service (its sequence and id) never go out in its text.
    static void ImSendMessageToUser(const std::string& userId, const std::string& message,
                                    const std::string& timeFlag, SendResult onResult = nullptr,
                                    const std::string& messageId = std::string());
    // A new identity for a message, made once for it and kept by every
    // resend of it.
    static std::string makeMessageId();
    static void ImSetReadConverstation(const std::string& userId);
    // The time flag of a text sent at `seconds`: "%d" of the seconds, with
    // "#n" (the first free n from 1) appended while that text still names a
    // send waiting for its result, so two sends in one second never share a
    // result. The flag is taken until its result is dispatched. Every sender
    // uses it and keys its row with it; it never leaves the process.
    static std::string makeTimeFlag(int seconds);
    static void ImGetConverstation();
    // Once a sign-in has succeeded, however it came: what the service holds
    // of each conversation since the newest message the client has (its
    // store and its history) is read back whole, a page at a time, and
    // filed as arrivals in order, up to what the history keeps of a
    // conversation; then the conversations are read. UI thread.
    static void readWhatWasMissed();

    // Lets the home page's messaging sign-in reach this glue (its login, the
    // chat data reset and its refusal message), and the account's sign-out
    // end the messaging session.
    static void installSignInHooks();

    // Finalises the layer at process exit: the link closes (without waiting
    // for a connect under way) and what it received goes into the chat
    // store, for the exit to keep; a sign-out afterwards leaves it alone.
    static void TIMUninit();

    static int64_t getChatStartTime();
    static void setChatStartTime(int64_t time);

    // Received messages not filed yet (they go a slice per turn of the UI
    // thread).
    static size_t waitingArrivals();
    // Tests: a read of the conversations is on its way, or asked to follow
    // (until the one that follows has started).
    static bool readingConversations();

    // Tests: forget the connection and return to "signed out".
    static void resetForTesting();
    // Tests: the attempts the link began by itself to sign in again and
    // those of them that failed since the last reset, and the pause
    // planned while waiting.
    static int attemptsAgain();
    static int failedAttemptsAgain();
    static double plannedPause();
    // Tests: the clock of the client's time-outs (seconds; the machine's
    // own by default) and the time-outs themselves, until the next reset.
    static void setLinkClockForTesting(std::function<double()> clock);
    static void setLinkTimingForTesting(const tim::Timing& timing);
};
