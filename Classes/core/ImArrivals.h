#pragma once

#include "api/records/messages.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// The hand-over of received chat messages from the messaging layer's thread
// to the UI thread. A partner may send thousands at once: the UI thread
// files them a slice per turn of its loop, so whatever else was posted
// meanwhile (a page's answer, a key, a frame) runs between two slices, and
// the messages waiting are bounded: a messaging thread that finds the queue
// full waits for the UI thread to take a slice, and the server behind it
// for the connection to be read.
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

    // A connection's messaging thread starts a session and hands its
    // messages over under it. A session ended (a new connection, a link let
    // go of) never waits, and what it hands over is dropped: its thread may
    // be joined by the UI thread that would otherwise have to take the
    // slice it waits for, and what it brings may be another account's.
    uint64_t beginSession();
    // The session begun last: what is read back for it is handed over
    // under it, bounded as its pushes are.
    uint64_t currentSession() const;
    void endSessions();
    // `filed` (if any) runs on the UI thread once these messages, and all
    // handed over before them, have been filed; never for messages that
    // are dropped or filed at the exit.
    void push(uint64_t session, std::vector<ptc::chat_message_entity> messages,
              std::function<void()> filed = nullptr);
    // The exit: from now on nothing waits for room, and what the current
    // session hands over is still kept.
    void unblock();
    // Files every message waiting, now, on the UI thread: at the exit,
    // where no later turn of its loop comes. No read of the conversations
    // follows.
    void fileAll();

    // The account's chat data reset: what waits belonged to the last one.
    void clear();
    size_t waiting() const;

private:
    void fileSlice();
    // Under mutex_: nothing queued is waited for any more.
    void forgetCounts();

    const File file_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<ptc::chat_message_entity> queue_;
    // Messages ever queued and ever filed (since the last clear), and the
    // callbacks waiting for the count filed to reach theirs.
    uint64_t queued_ = 0;
    uint64_t filed_ = 0;
    std::deque<std::pair<uint64_t, std::function<void()>>> whenFiled_;
    uint64_t session_ = 0;
    // A slice is posted to the UI thread and will look at the queue.
    bool slicePosted_ = false;
    bool unblocked_ = false;
};
