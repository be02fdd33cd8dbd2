#pragma once

#include "core/ImLink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ImArrivals;

namespace tim {
class Client;
struct Message;
struct Timing;
}

// What the messaging glue's two halves share: ImSystem.cpp (requests and
// what they bring) and ImLinkEffects.cpp (what the link's state machine
// does over the messaging client). Nothing outside them includes it.
namespace im_glue {

// The sign-in state as the rest of the program reads it, from any thread:
// the link's state in the four values callers know.
extern std::atomic<int> state;
extern std::atomic<int64_t> chatStartTime;
// The attempt the link uses: its client takes requests once it is signed
// in. Written on the UI thread, read from every thread, under clientMutex.
extern std::mutex clientMutex;
extern uint64_t clientAttempt;
extern std::shared_ptr<tim::Client> client;
extern std::string clientUser; // the identifier it signs in as
extern bool clientSignedIn;

// Received messages on their way to the UI thread, a slice a turn.
ImArrivals& arrivals();
// A read of the conversations under way is let go of: what it brings
// later goes nowhere.
void forgetConversationReads();
// The user's face is told the service again whenever it changes.
void followOwnFace();
void logResult(const char* tag, int code, const std::string& desc);
// A push of the messaging thread, for the arrivals of `session`, on a
// connection whose sign-in the server has (`signedIn`) or has not accepted.
void onNewMessages(uint64_t session, bool signedIn, const std::string& self, const std::vector<tim::Message>& messages);
// Reads the conversations (UI thread or any); `byUser` a read the user asked
// for, which hurries a link that waits to sign in again.
void readConversations(bool byUser);
// Runs `then` on the UI thread after `seconds` of the director's clock (0:
// the next turn of the loop).
void later(double seconds, std::function<void()> then);

// The link (UI thread) and its events, posted there from the messaging
// thread in the order they happened.
ImLink& theLink();
void linkEvent(std::function<void(ImLink&)> event);
// The clock of the client's time-outs (seconds).
std::function<double()>& linkClock();
// The program ends: nobody listens to the link any more.
void setClosing(bool closing);
void setLinkTiming(const tim::Timing& timing);
// A new link in place of the old, with the default timing and clock.
void renewLink();

} // namespace im_glue
