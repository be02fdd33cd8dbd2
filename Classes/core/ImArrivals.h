#pragma once

#include "api/records/messages.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The hand-over of received chat messages from the messaging layer's thread
// to the UI thread. A partner may send thousands at once: the UI thread
// files them a slice per turn of its loop, so whatever else was posted
// meanwhile (a page's answer, a key, a frame) runs between two slices, and
// the messages waiting are bounded: a messaging thread that finds the queue
// full waits for the UI thread to take a slice, and the server behind it
// for the connection to be read.
//
// What waits is the account's until it is filed: only another account's
// sign-in lets it go. A message that is never filed (another account's, or
// one the exit left) never runs its `filed` callback, so no read-through
// mark moves over it and the next sign-in reads it back.
class ImArrivals {
public:
    // Messages filed in one turn of the UI thread at most.
    static constexpr size_t kSlice = 200;
    // Messages waiting at most before the messaging thread waits too.
    static constexpr size_t kWaitingLimit = 10 * kSlice;

    // Files one slice on the UI thread; `drained` tells that nothing more
    // waits behind it.
    using File = std::function<void(const std::vector<ptc::chat_message_entity>& slice, bool drained)>;

    explicit ImArrivals(File file) : file_(std::move(file)) {}

    // A connection's messaging thread starts a session for the account it
    // signs in (its identifier) and hands its messages over under it. A
    // session ended (a new connection, a link let go of) never waits, and
    // what it hands over is dropped: its thread may be joined by the UI
    // thread that would otherwise have to take the slice it waits for, and
    // what it brings may be another account's.
    uint64_t beginSession(const std::string& account = std::string());
    // The session begun last: what is read back for it is handed over
    // under it, bounded as its pushes are.
    uint64_t currentSession() const;
    void endSessions();
    // `filed` (if any) runs on the UI thread once these messages, and all
    // handed over before them, have been filed; never for messages that
    // are dropped or filed at the exit.
    void push(uint64_t session, std::vector<ptc::chat_message_entity> messages,
              std::function<void()> filed = nullptr);
    // The exit: from now on nothing waits for room, and nothing more is
    // taken in. What the service still pushes or pages is left to the next
    // sign-in's read-back.
    void unblock();
    // Files what waited when the exit began (at most kWaitingLimit and a
    // hand-over), now, on the UI thread, where no later turn of its loop
    // comes. No read of the conversations follows.
    void fileAll();

    // The account's chat data reset for the sign-in of `account` (its
    // identifier): what waits for another account goes, what waits for
    // this one stays to be filed, with its callbacks.
    void clearAllBut(const std::string& account);
    // Everything waiting goes.
    void clear();
    size_t waiting() const;

private:
    // One message, or (without one) a callback that waits only for what
    // stands before it.
    struct Waiting {
        std::string account;
        bool isMessage = false;
        ptc::chat_message_entity message;
        std::function<void()> filed; // once this one and all before it are filed
    };

    void fileSlice(uint64_t generation);
    // Under mutex_: a slice of this generation counts as posted; what it
    // gives posts it, outside the lock.
    std::function<void()> postSlice();

    const File file_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<Waiting> queue_;
    size_t messages_ = 0; // of queue_, the messages
    uint64_t session_ = 0;
    std::string account_; // of session_
    // A slice is posted to the UI thread and will look at the queue.
    bool slicePosted_ = false;
    // Counts the resets of the queue: a slice posted before one (perhaps
    // to a director that ended and never runs it) does nothing.
    uint64_t generation_ = 0;
    bool unblocked_ = false;
    // Messages handed over since the exit began, left to the read-back.
    size_t leftAtExit_ = 0;
};
