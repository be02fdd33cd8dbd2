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
// client after every sign-in: the newest of it, up to what the history keeps
// of a conversation (kAtMost), from the conversation's read-through mark on
// (ChatStore::readMarks: everything up to it has reached the client).
//
// The read-back first looks from the service's newest message back for
// where to begin: the mark, when the service still holds the message kept
// there; else the service's start, or the oldest of its newest kAtMost (a
// partner new to the client, one kept by an older build, one of thousands
// of messages sent while the user was away: what lies below would only be
// let go again). The pages back count all they bring toward that bound,
// new or not: a service whose pages repeat the last one's but for one older
// message is looked back through for as many pages as an honest one, and
// the read begins at the oldest they brought. Where those pages showed fewer
// messages than the history keeps and the read begins above the mark, what
// lies between was never read: the mark stays where it was for the session,
// and the next sign-in looks back to it again. Then it reads on from there,
// a page at a time and oldest first, each page filed as arrivals before
// the next is asked for. Where the newest page reaches the mark already,
// that page is filed at once.
//
// A service whose numbers start again (restored, moved, counting anew)
// holds no message at the mark, or another one: the mark is let go, said
// once, and the conversation read from the service's start; a sequence
// alone never makes a message the same as a kept one (ChatStore::sameMessage).
//
// The mark moves only to a sequence the service named as its own in a page
// or the conversations read, never to one a push alone claims: a page that
// came, filed, moves it over that page; a conversations read moves it to its
// newest once everything between the mark and it has been filed (the read
// reaches the mark, or the pushes of the session reach the read). A page
// that fails is asked again, at once and then after the link's growing
// pauses; a read-back that the link's end cuts short goes on from the mark
// at the next sign-in.
//
// UI thread, but for what the Link's functions say.
class ImMissedMessages {
public:
    static constexpr int kAtMost = 10000;
    static constexpr int kPage = 200;
    // Messages asked at a time while looking back for where to begin: only
    // their sequences are read, and the one at the mark.
    static constexpr int kLookBackPage = 1000;
    // The largest sequence a mark is taken from (ImRecords::isOfConversation).
    static constexpr int64_t kLargestSequence = ImRecords::kLargestSequence;

    using PageDone =
        std::function<void(int code, const std::string& desc, const std::vector<tim::Message>& messages)>;
    struct Link {
        std::string self;     // the identifier signed in
        uint64_t session = 0; // the arrivals' session of the sign-in
        // Whether the sign-in is still the glue's (UI thread).
        std::function<bool()> isCurrent;
        // Asks the service for one page after a sequence
        // (tim::Client::getHistory); `done` runs on the layer's thread, or
        // on any if the link has gone.
        std::function<void(const std::string& peer, int64_t after, int count, PageDone done)> history;
        // The same for the newest page before a sequence, 0 for the newest
        // of all (tim::Client::getHistoryBefore).
        std::function<void(const std::string& peer, int64_t before, int count, PageDone done)> historyBefore;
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
    // A push of the session has been filed: a conversation not read back
    // yet in it is read back now; the next conversations read may move the
    // mark over it.
    static void pushFiled(uint64_t session, int partner, int64_t seq);
    // The conversations read names the partner with the newest messages it
    // holds of him (`read`, as filed): a conversation not read back in this
    // session (a partner new to the client) is read back now; one read
    // through has its mark moved to the read's newest where everything
    // before it has been filed (a read that came while the read-back was
    // under way: once it has read through), and is read again from the
    // service's start where the service's newest stands below the mark it
    // held at the sign-in.
    static void listed(int partner, const std::vector<ptc::chat_message_entity>& read);

    // The records of one page of the conversation with `peer` asked after
    // `after`: a message counts only when the service says it is the
    // partner's or the user's own, and its sequence lies above `after` and
    // names a message (kLargestSequence); `last` is the largest sequence
    // taken (`after` when none), oldest first by sequence.
    static std::vector<ptc::chat_message_entity> pageRecords(const std::vector<tim::Message>& page,
                                                             const std::string& self, const std::string& peer,
                                                             int64_t after, int64_t& last);

    // What one page read back from the newest says of where the read-back
    // begins, against the mark `mark` (0: none) whose message has the
    // identity `markIdentity` (empty: not known).
    struct LookBack {
        std::vector<int64_t> seqs; // of the conversation's messages taken, ascending
        bool whole = false;        // the page holds the service's oldest: nothing lies below it
        bool markMet = false;      // the page reaches down to the mark, or shows the service lacks it
        bool markHeld = false;     // ... and holds the message kept there
        int brought = 0;           // messages the page held, of the conversation and below `before` or not
    };
    static LookBack lookBack(const std::vector<tim::Message>& page, int asked, const std::string& self,
                             const std::string& peer, int64_t before, int64_t mark, const std::string& markIdentity);

    // Tests: whether a read-back of the session is unfinished.
    static bool reading();
};
