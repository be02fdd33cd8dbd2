#pragma once

#include "api/records/messages.h"
#include "core/DBUtils.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The messages of a conversation that no longer fit its held tail in the
// chat store (ChatStore::kHeldMessages), kept in the local database under
// the account that had them and read back a page at a time as the user
// scrolls up in the chat dialog. Writes and reads run on the delayed-task
// worker in the order they are asked, so a read finds every message kept
// before it was asked for; the UI thread never waits for the file.
class ChatHistory {
public:
    // Kept in the order given (oldest first); a message kept before is not
    // kept twice. Nothing is kept for an owner not above 0.
    static void keep(int owner, int partner, const std::vector<ptc::chat_message_entity>& messages);

    using Page = std::function<void(std::vector<ptc::chat_message_entity> messages)>;
    // The at most `count` messages kept before `before` (older ones, and of
    // its second those kept before it), oldest first, handed to `done` on
    // the UI thread. A `before` that was never kept is taken as newer than
    // everything kept at its second.
    static void readBefore(int owner, int partner, const ptc::chat_message_entity& before, int count, Page done);

    // A page read beside a message: the messages kept next to it on one
    // side, oldest first, in the order of the history (by time, and within
    // a second as they were kept).
    struct Beside {
        std::vector<ptc::chat_message_entity> messages;
        bool read = false;       // the history answered (false: none for this owner, or no file to read)
        bool anchorKept = false; // the message beside which it was read is kept
    };
    using BesidePage = std::function<void(Beside page)>;
    // At most `count` messages kept after `anchor` (`after`) or before it,
    // handed to `done` on the UI thread. An anchor never kept stands after
    // all those of its second. No anchor: the newest `count`. The messages
    // of `keepFirst` are kept first, on the worker (so the caller's thread
    // spends nothing on them), and the page is read with them.
    static void readBeside(int owner, int partner, const std::optional<ptc::chat_message_entity>& anchor, bool after,
                           int count, std::vector<ptc::chat_message_entity> keepFirst, BesidePage done);

    // What names a message in the database, whichever copy of it (an
    // arrival, a conversation read, a read of what was missed) is kept: the
    // service's sequence where it gave one together with what the message
    // is (its sender's identity for it, else its sender, second, kind and
    // words), since a service that numbers anew gives a kept sequence to
    // another message; without a sequence what it is alone, as rows of
    // older builds are named; an own message whose send failed by the
    // identity it is sent again under.
    static std::string identity(const ptc::chat_message_entity& message);
    // The identity of a kept row's JSON, as identity() names it now; empty
    // for one that does not read. Rows an older build named by the
    // sequence alone take it when the file opens.
    static std::string identityOfKept(const std::string& json);

    // The read-through mark of the owner's conversation with the partner
    // (DBUtils::keepChatReadMarkAsync), with the identity of the message it
    // stands at (empty: not known): kept after every message asked to be
    // kept before it.
    static void keepReadMark(int owner, int partner, int64_t seq, const std::string& identity = std::string());
    // The mark goes (DBUtils::forgetChatReadMarkAsync), after what was
    // asked before.
    static void forgetReadMark(int owner, int partner);
    // The owner's marks, and every partner the history keeps messages of,
    // handed to `done` on the UI thread.
    using ReadState = std::function<void(DBUtils::ChatReadState state)>;
    static void readState(int owner, ReadState done);
};
