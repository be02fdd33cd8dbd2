#pragma once

#include "api/records/messages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tim {
class Client;
}

// What a sign-in missed, read back as a messaging service delivers it to a
// device that was away: for each conversation the client has, what the
// service stored after the newest message it holds (of the chat store and
// the history together), a page at a time and oldest first, each page filed
// as arrivals before the next is asked for. A conversation gives at most
// what the history keeps of one; older ones would only be let go again.
class ImMissedMessages {
public:
    static constexpr int kAtMost = 10000;
    static constexpr int kPage = 200;

    struct Link {
        std::shared_ptr<tim::Client> layer; // held only while it is the glue's
        std::string self;                   // the identifier signed in
        std::function<bool(const std::shared_ptr<tim::Client>&)> isCurrent;
        // One page, on the layer's thread; may wait for the UI thread to
        // take what waits, which holds the next page back.
        std::function<void(std::vector<ptc::chat_message_entity> page)> file;
        // Every conversation read, or given up (any thread).
        std::function<void()> done;
    };
    // UI thread.
    static void read(Link link);
    // UI thread: the newest sequence the chat store holds of each
    // conversation (the history's is ChatHistory::readNewestSequences).
    static std::map<int, int64_t> newestHeld();
    // UI thread: from the newest sequences the client has per partner.
    static void readSince(Link link, const std::map<int, int64_t>& newest);
};
