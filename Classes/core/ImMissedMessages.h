#pragma once

#include "api/records/messages.h"
#include "core/ImRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tim {
struct Message;
}

// What the messaging service holds of each conversation, read back into the
// client after every sign-in, as the service delivers it to a device that
// was away: a page at a time and oldest first, from the conversation's
// read-through mark (ChatStore::readMarks: everything up to it has reached
// the client), each page filed as arrivals before the next is asked for.
//
// The mark moves only over what arrived whole: a page that came, and a push
// of a conversation whose read-back finished in this session (before that a
// push says nothing of what stands below it). A page that fails is asked
// again, at once and then after the link's growing pauses; a read-back that
// the link's end cuts short goes on from the mark at the next sign-in. A
// conversation with no mark (a partner new to the client, one kept by an
// older build) is read from the start of what the service keeps, up to what
// the history keeps of one.
//
// UI thread, but for what the Link's functions say.
class ImMissedMessages {
public:
    static constexpr int kAtMost = 10000;
    static constexpr int kPage = 200;
    // The largest sequence a mark is taken from (ImRecords::isOfConversation).
    static constexpr int64_t kLargestSequence = ImRecords::kLargestSequence;

    struct Link {
        std::string self;     // the identifier signed in
        uint64_t session = 0; // the arrivals' session of the sign-in
        // Whether the sign-in is still the glue's (UI thread).
        std::function<bool()> isCurrent;
        // Asks the service for one page (tim::Client::getHistory); `done`
        // runs on the layer's thread, or on any if the link has gone.
        std::function<void(const std::string& peer, int64_t after, int count,
                           std::function<void(int code, const std::string& desc,
                                              const std::vector<tim::Message>& messages)>
                               done)>
            history;
        // One page, on the layer's thread; `filed` runs on the UI thread
        // once its records have been filed. May wait for the UI thread to
        // take what waits, which holds the next page back.
        std::function<void(std::vector<ptc::chat_message_entity> page, std::function<void()> filed)> file;
        // Every conversation known at the sign-in has been read back, or
        // met a failure (UI thread): the conversations can be read.
        std::function<void()> settled;
        // Runs `then` on the UI thread after `seconds` (0: the next turn).
        std::function<void(double seconds, std::function<void()> then)> later;
    };

    // A sign-in succeeded: its read-back begins, once the history has said
    // which conversations and marks the account has.
    static void begin(Link link);
    // The sign-in's session ended (a loss, a sign-out, another account, the
    // exit): nothing of it moves a mark or asks for a page any more.
    static void end();
    // A push of the session has been filed: it moves the mark of a
    // conversation read through in this session; one not read back yet in
    // it is read back now.
    static void pushFiled(uint64_t session, int partner, int64_t seq);
    // The conversations read names the partner: a conversation not read
    // back in this session (a partner new to the client) is read back now.
    static void listed(int partner);

    // The records of one page of the conversation with `peer` asked after
    // `after`: a message counts only when the service says it is the
    // partner's or the user's own, and its sequence lies above `after` and
    // names a message (kLargestSequence); `last` is the largest sequence
    // taken (`after` when none), oldest first by sequence.
    static std::vector<ptc::chat_message_entity> pageRecords(const std::vector<tim::Message>& page,
                                                             const std::string& self, const std::string& peer,
                                                             int64_t after, int64_t& last);

    // Tests: whether a read-back of the session is unfinished.
    static bool reading();
};
