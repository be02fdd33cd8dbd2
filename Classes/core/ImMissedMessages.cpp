#include "core/ImMissedMessages.h"

#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImArrivals.h"
#include "core/ImLink.h"
#include "core/ImRecords.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "tim/TimClient.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

static_assert(ImMissedMessages::kAtMost == DBUtils::kKeptChatMessages, "a read back holds what the history keeps");
static_assert(ImMissedMessages::kPage <= static_cast<int>(ImArrivals::kSlice), "a page is filed in one turn");

namespace {

constexpr size_t kStartedAtOnce = 1000;

// Where the read-back of one conversation stands in this session.
struct Conversation {
    enum class Stage {
        Unread,      // not read back in this session yet
        LookingBack, // a page from the newest back is on its way, or waits to be asked again
        Reading,     // a page on from `after` is on its way, or waits to be asked again
        Through,     // read to the service's newest: the conversations read moves its mark
        Left,        // the service pages on without end, or without going further
    };
    Stage stage = Stage::Unread;
    int64_t mark = 0;         // the mark the read-back began from (0: none, or let go)
    std::string markIdentity; // of the message at it (empty: not known)
    int64_t held = 0;         // the mark, once the service was found to hold its message
    int64_t before = 0;       // the next page back is asked below this (0: from the newest)
    int64_t newest = 0;       // the service's newest, as the first page back named it
    int seen = 0;             // messages passed over from the newest back
    int brought = 0;          // messages the pages back brought, below `before` or not
    int64_t after = 0;        // the sequence the next page on starts after
    int taken = 0;            // messages read on in this session
    int64_t pushedTo = 0;     // the largest sequence of the session's pushes filed
    // The newest of the conversations reads that came while the read-back
    // was under way (top 0: none): filed then, passed over by the mark once
    // the read-back reaches them.
    struct Read {
        int64_t top = 0;
        int64_t oldest = 0;
        std::string identity; // of the message at `top`
    } readMeanwhile;
    int failures = 0;         // pages failed in a row
    bool counted = false;     // among those the conversations read waits for
    // The read began above the mark, at the look-back's bound, with what
    // lies between never read: the mark stays where it was in this
    // session, and the next sign-in reads from it again.
    bool gapBelow = false;
};

// One signed-in session's read-back (UI thread).
struct Reader {
    ImMissedMessages::Link link;
    std::map<int, Conversation> conversations;
    // The history has said which conversations and marks the account has.
    bool ready = false;
    // Partners named before then, read once it has.
    std::set<int> named;
    // Conversations whose read-back is to begin, a slice a turn.
    std::deque<int> toStart;
    // Conversations of the sign-in not read back or failed yet.
    size_t unsettled = 0;
    bool settled = false;
};

// A page filed: the largest sequence it took and the identity of the
// message there; as the page back that held all there was to read, with
// whether the service held the message at the mark.
struct Filed {
    int64_t last = 0;
    std::string identity;
    size_t count = 0;
    bool full = false;
    bool newestPage = false;
    bool markHeld = false;
};

std::shared_ptr<Reader>& current() {
    static std::shared_ptr<Reader> reader;
    return reader;
}

bool isCurrent(const std::shared_ptr<Reader>& reader) {
    return reader && reader == current() && reader->link.isCurrent();
}

// Once every conversation of the sign-in is read back or met a failure:
// the conversations can be read.
void settleIfDone(const std::shared_ptr<Reader>& reader) {
    if (reader->unsettled > 0 || reader->settled) return;
    reader->settled = true;
    if (reader->link.settled) reader->link.settled();
}

void settle(const std::shared_ptr<Reader>& reader, Conversation& conversation) {
    if (!conversation.counted) return;
    conversation.counted = false;
    if (reader->unsettled > 0) --reader->unsettled;
    settleIfDone(reader);
}

// The identity of the record of sequence `seq` among `records` (empty: none).
std::string identityAt(const std::vector<ptc::chat_message_entity>& records, int64_t seq) {
    for (const ptc::chat_message_entity& record : records) {
        if (ChatStore::sequenceOf(record) == seq) return ChatHistory::identity(record);
    }
    return std::string();
}

// The service numbers the conversation anew: its mark names nothing there.
void letGo(int partner, Conversation& conversation, const char* why) {
    LOG(WARNING) << "TIM the service's sequences of " << partner << " stand below its read-through mark "
                 << conversation.mark << " (" << why
                 << "): the mark is let go and the conversation read from the service's start";
    ChatStore::get().letMarkGo(partner);
    conversation.mark = 0;
    conversation.markIdentity.clear();
    conversation.held = 0;
    conversation.after = 0;
}

void ask(const std::shared_ptr<Reader>& reader, int partner);
void moveOverRead(const std::shared_ptr<Reader>& reader, int partner, Conversation& conversation,
                  const Conversation::Read& read);
void readOn(const std::shared_ptr<Reader>& reader, int partner);
void startRead(const std::shared_ptr<Reader>& reader, int partner, bool counted);

void pageFiled(const std::shared_ptr<Reader>& reader, int partner, const Filed& filed) {
    if (!isCurrent(reader)) return;
    Conversation& conversation = reader->conversations[partner];
    const bool newestPage = conversation.stage == Conversation::Stage::LookingBack && filed.newestPage;
    if (!newestPage && conversation.stage != Conversation::Stage::Reading) return;
    if (newestPage && conversation.mark > 0) {
        if (filed.markHeld) {
            conversation.held = conversation.mark;
        } else {
            letGo(partner, conversation, "the service holds no message of it there");
        }
    }
    const bool further = filed.last > conversation.after;
    if (further) {
        if (!conversation.gapBelow) ChatStore::get().readThrough(partner, filed.last, filed.identity);
        conversation.after = filed.last;
    }
    conversation.failures = 0;
    conversation.taken += static_cast<int>(filed.count);
    if (newestPage || !filed.full || (conversation.newest > 0 && filed.last >= conversation.newest)) {
        // Read to the newest the service named when the read-back began: a
        // short page is the service's end, and what came after was pushed.
        conversation.stage = Conversation::Stage::Through;
        settle(reader, conversation);
        // The last conversations read may have come before this page was
        // filed, and no other follows until something new arrives.
        const Conversation::Read read = std::exchange(conversation.readMeanwhile, Conversation::Read());
        if (read.top > 0) moveOverRead(reader, partner, conversation, read);
        return;
    } else if (!further || conversation.taken >= 2 * ImMissedMessages::kAtMost) {
        // A page that goes no further would be asked for again and again,
        // and a service that pages on past its newest never ends; the next
        // sign-in goes on from the mark.
        LOG(WARNING) << "TIM missed messages of " << partner << " left at sequence " << conversation.after;
        conversation.stage = Conversation::Stage::Left;
    } else {
        readOn(reader, partner);
        return;
    }
    settle(reader, conversation);
}

void pageFailed(const std::shared_ptr<Reader>& reader, int partner, int code) {
    if (!isCurrent(reader)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::LookingBack && conversation.stage != Conversation::Stage::Reading) {
        return;
    }
    settle(reader, conversation);
    // Asked again while the session lasts; a connection that went takes
    // the session with it, and the next sign-in reads on from the mark.
    LOG(INFO) << "TIM missed messages of " << partner << " asked again [Code:" << code << "]";
    const double pause = ImLink::pauseAfter(conversation.failures++);
    reader->link.later(pause, [reader, partner] { ask(reader, partner); });
}

// The pages read on from `after`, oldest first.
void readOnFrom(const std::shared_ptr<Reader>& reader, int partner, int64_t after) {
    Conversation& conversation = reader->conversations[partner];
    conversation.stage = Conversation::Stage::Reading;
    conversation.after = after;
    readOn(reader, partner);
}

// What the page holds after `from`, filed as arrivals on the layer's
// thread; then the read-back goes on.
void filePage(const std::shared_ptr<Reader>& reader, int partner, const std::vector<tim::Message>& messages,
              int64_t from, Filed filed) {
    const std::string peer = std::to_string(partner);
    filed.last = from;
    std::vector<ptc::chat_message_entity> records =
        ImMissedMessages::pageRecords(messages, reader->link.self, peer, from, filed.last);
    LOG(INFO) << "TIM " << messages.size() << " missed messages of " << peer << " read back";
    filed.identity = identityAt(records, filed.last);
    filed.count = messages.size();
    reader->link.file(std::move(records), [reader, partner, filed] { pageFiled(reader, partner, filed); });
}

// A page back, whose messages hold only part of what is to be read.
void lookedBack(const std::shared_ptr<Reader>& reader, int partner, const ImMissedMessages::LookBack& page) {
    if (!isCurrent(reader)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::LookingBack) return;
    conversation.failures = 0;
    if (conversation.before == 0 && !page.seqs.empty()) conversation.newest = page.seqs.back();
    if (page.markMet) {
        if (page.markHeld) {
            conversation.held = conversation.mark;
            readOnFrom(reader, partner, conversation.mark);
            return;
        }
        letGo(partner, conversation, "the service holds another message there, or none");
    }
    conversation.seen += static_cast<int>(page.seqs.size());
    // All a page brought counts toward the bound, below `before` or not: a
    // service whose pages bring again what the last one did, and one older
    // message each time, is looked back through for a few pages, not for
    // one sequence a page.
    conversation.brought += page.brought;
    if (page.whole || page.seqs.empty()) {
        readOnFrom(reader, partner, 0);
    } else if (conversation.brought >= ImMissedMessages::kAtMost) {
        // The oldest of the newest the history keeps (what lies below it
        // would only be let go again), or of what the pages brought.
        const int beyond = std::max(0, conversation.seen - ImMissedMessages::kAtMost);
        const int64_t from = page.seqs[static_cast<size_t>(beyond)] - 1;
        // Pages that brought their bound in messages seen before (a service
        // that pages back badly) showed fewer than the history keeps: what
        // lies between the mark and where the read begins may be of the
        // newest the history keeps. Passing the mark over it would lose it
        // for good; it stays, and the next sign-in looks back to it again.
        if (conversation.mark > 0 && from > conversation.mark && conversation.seen < ImMissedMessages::kAtMost) {
            LOG(WARNING) << "TIM missed messages of " << partner << " between its read-through mark "
                         << conversation.mark << " and " << from
                         << " not read back (the pages back went no further): the mark stays for the next sign-in";
            conversation.gapBelow = true;
        }
        readOnFrom(reader, partner, from);
    } else {
        conversation.before = page.seqs.front();
        ask(reader, partner);
    }
}

// The newest page below `before`: filed at once where it holds all that
// is to be read, else looked at for where to begin.
void askBack(const std::shared_ptr<Reader>& reader, int partner) {
    const Conversation& conversation = reader->conversations[partner];
    const std::string peer = std::to_string(partner);
    const int64_t before = conversation.before;
    const int64_t mark = conversation.mark;
    const std::string markIdentity = conversation.markIdentity;
    const int count = before == 0 ? ImMissedMessages::kPage : ImMissedMessages::kLookBackPage;
    reader->link.historyBefore(
        peer, before, count,
        [reader, partner, peer, before, mark, markIdentity, count](int code, const std::string& desc,
                                                                   const std::vector<tim::Message>& messages) {
            if (code != 0) {
                LOG(WARNING) << "TIM missed messages of " << peer << " not read [Code:" << code << "][Desc:" << desc
                             << "]";
                ui_thread::post([reader, partner, code] { pageFailed(reader, partner, code); });
                return;
            }
            const ImMissedMessages::LookBack page =
                ImMissedMessages::lookBack(messages, count, reader->link.self, peer, before, mark, markIdentity);
            if (before != 0 || !(page.whole || (page.markMet && page.markHeld))) {
                ui_thread::post([reader, partner, page] { lookedBack(reader, partner, page); });
                return;
            }
            // The newest page reaches the mark, or the service's start.
            const int64_t from = page.markHeld ? mark : 0;
            std::vector<tim::Message> above;
            std::copy_if(messages.begin(), messages.end(), std::back_inserter(above),
                         [from](const tim::Message& m) { return m.seq > from; });
            Filed filed;
            filed.newestPage = true;
            filed.markHeld = page.markHeld;
            filePage(reader, partner, above, from, filed);
        });
}

void readOn(const std::shared_ptr<Reader>& reader, int partner) {
    if (!isCurrent(reader)) return;
    const std::string peer = std::to_string(partner);
    const int64_t after = reader->conversations[partner].after;
    reader->link.history(peer, after, ImMissedMessages::kPage,
                         [reader, partner, peer, after](int code, const std::string& desc,
                                                        const std::vector<tim::Message>& messages) {
                             if (code != 0) {
                                 LOG(WARNING) << "TIM missed messages of " << peer << " not read [Code:" << code
                                              << "][Desc:" << desc << "]";
                                 ui_thread::post([reader, partner, code] { pageFailed(reader, partner, code); });
                                 return;
                             }
                             Filed filed;
                             filed.full = messages.size() >= static_cast<size_t>(ImMissedMessages::kPage);
                             filePage(reader, partner, messages, after, filed);
                         });
}

void ask(const std::shared_ptr<Reader>& reader, int partner) {
    if (!isCurrent(reader)) return;
    const Conversation::Stage stage = reader->conversations[partner].stage;
    if (stage == Conversation::Stage::LookingBack) askBack(reader, partner);
    if (stage == Conversation::Stage::Reading) readOn(reader, partner);
}

bool hasConversation(int partner) { return partner > 0 && partner != MyUser::getAccountId(); }

void startRead(const std::shared_ptr<Reader>& reader, int partner, bool counted) {
    if (!hasConversation(partner)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::Unread) return;
    const ChatStore& store = ChatStore::get();
    const auto mark = store.readMarks.find(partner);
    const auto identity = store.markIdentities.find(partner);
    conversation.stage = Conversation::Stage::LookingBack;
    conversation.mark = mark != store.readMarks.end() ? mark->second : 0;
    conversation.markIdentity = identity != store.markIdentities.end() ? identity->second : std::string();
    conversation.after = conversation.mark;
    if (counted) {
        conversation.counted = true;
        ++reader->unsettled;
    }
    askBack(reader, partner);
}

// A conversation known at the sign-in, counted among those the
// conversations read waits for at once, its read-back begun in turn.
void enlist(const std::shared_ptr<Reader>& reader, int partner) {
    if (!hasConversation(partner)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::Unread || conversation.counted) return;
    conversation.counted = true;
    ++reader->unsettled;
    reader->toStart.push_back(partner);
}

// The read-backs waiting to begin, a slice of them now and the rest in
// later turns: an account of thousands of conversations asks for their
// pages over a few frames, not all in one.
void startSome(const std::shared_ptr<Reader>& reader) {
    if (!isCurrent(reader)) return;
    for (size_t started = 0; started < kStartedAtOnce && !reader->toStart.empty(); ++started) {
        const int partner = reader->toStart.front();
        reader->toStart.pop_front();
        startRead(reader, partner, false);
    }
    if (!reader->toStart.empty()) reader->link.later(0, [reader] { startSome(reader); });
}

// A partner named in the session (by a push or the conversations read) is
// read back unless he was; before the history has answered, once it has.
void name(const std::shared_ptr<Reader>& reader, int partner) {
    if (reader->ready) {
        startRead(reader, partner, false);
    } else {
        reader->named.insert(partner);
    }
}

// A conversations read of a conversation read through in the session,
// its messages filed: the mark moves to its newest where everything before
// it has been filed (the read reaches the mark, or the session's pushes
// reach the read).
void moveOverRead(const std::shared_ptr<Reader>& reader, int partner, Conversation& conversation,
                  const Conversation::Read& read) {
    if (conversation.held > 0 && read.top < conversation.held) {
        // Below the message the service held at the sign-in: it numbers anew.
        letGo(partner, conversation, "the conversations read's newest stands below it");
        const bool counted = conversation.counted;
        conversation = Conversation();
        startRead(reader, partner, counted);
        return;
    }
    // Never over what lies below the read-back, never read.
    if (conversation.gapBelow) return;
    ChatStore& store = ChatStore::get();
    const auto mark = store.readMarks.find(partner);
    const int64_t at = mark != store.readMarks.end() ? mark->second : 0;
    if (read.top > at && read.oldest <= std::max(at, conversation.pushedTo)) {
        store.readThrough(partner, read.top, read.identity);
    }
}

} // namespace

void ImMissedMessages::begin(Link link) {
    auto reader = std::make_shared<Reader>();
    reader->link = std::move(link);
    current() = reader;
    const int owner = MyUser::getAccountId();
    ChatHistory::readState(owner, [reader, owner](DBUtils::ChatReadState kept) {
        if (!isCurrent(reader) || owner != MyUser::getAccountId()) return;
        ChatStore& store = ChatStore::get();
        // The store's own marks are as new as the history's, or newer. One
        // the file holds that names no message of the service (a damaged
        // row, a number past what the service's JSON carries exactly) goes.
        for (const auto& [partner, seq] : kept.marks) {
            if (seq <= 0 || seq > kLargestSequence) {
                LOG(WARNING) << "TIM the read-through mark of " << partner << " in the file (" << seq
                             << ") names no message of the service: let go";
                ChatHistory::forgetReadMark(owner, partner);
                continue;
            }
            int64_t& mark = store.readMarks[partner];
            if (seq > mark) {
                mark = seq;
                store.markIdentities[partner] = kept.markIdentities[partner];
            }
            store.keptMarks[partner] = std::max(store.keptMarks[partner], seq);
        }
        std::set<int> known = std::move(kept.partners);
        for (const auto& [partner, seq] : store.readMarks) known.insert(partner);
        for (const auto& [partner, held] : store.partnerMessages) {
            if (!held.empty()) known.insert(partner);
        }
        for (const ptc::userinfo& partner : store.partners) known.insert(partner.id());
        reader->ready = true;
        for (const int partner : known) enlist(reader, partner);
        for (const int partner : std::exchange(reader->named, {})) reader->toStart.push_back(partner);
        startSome(reader);
        settleIfDone(reader);
    });
}

void ImMissedMessages::end() { current().reset(); }

void ImMissedMessages::pushFiled(uint64_t session, int partner, int64_t seq) {
    const std::shared_ptr<Reader>& reader = current();
    if (!reader || reader->link.session != session || partner <= 0) return;
    Conversation& conversation = reader->conversations[partner];
    conversation.pushedTo = std::max(conversation.pushedTo, seq);
    name(reader, partner);
}

void ImMissedMessages::listed(int partner, const std::vector<ptc::chat_message_entity>& read) {
    const std::shared_ptr<Reader>& reader = current();
    if (!reader || partner <= 0) return;
    Conversation::Read seen;
    for (const ptc::chat_message_entity& message : read) {
        const int64_t seq = ChatStore::sequenceOf(message);
        if (seq <= 0) continue;
        if (seq > seen.top) {
            seen.top = seq;
            seen.identity = ChatHistory::identity(message);
        }
        if (seen.oldest == 0 || seq < seen.oldest) seen.oldest = seq;
    }
    Conversation& conversation = reader->conversations[partner];
    if (!reader->ready || conversation.stage != Conversation::Stage::Through) {
        if (seen.top > conversation.readMeanwhile.top) conversation.readMeanwhile = seen;
        name(reader, partner);
        return;
    }
    if (seen.top > 0) moveOverRead(reader, partner, conversation, seen);
}

std::vector<ptc::chat_message_entity> ImMissedMessages::pageRecords(const std::vector<tim::Message>& page,
                                                                    const std::string& self, const std::string& peer,
                                                                    int64_t after, int64_t& last) {
    std::vector<tim::Message> taken;
    for (const tim::Message& message : page) {
        if (message.seq <= after || !ImRecords::isOfConversation(message, self, peer)) {
            LOG(WARNING) << "TIM missed message of " << peer << " dropped: not of the conversation at its place";
            continue;
        }
        taken.push_back(message);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const tim::Message& a, const tim::Message& b) { return a.seq < b.seq; });
    last = taken.empty() ? after : std::max(after, taken.back().seq);
    return ImRecords::recordsOf(taken, self, peer);
}

ImMissedMessages::LookBack ImMissedMessages::lookBack(const std::vector<tim::Message>& page, int asked,
                                                      const std::string& self, const std::string& peer, int64_t before,
                                                      int64_t mark, const std::string& markIdentity) {
    LookBack result;
    result.brought = static_cast<int>(page.size());
    const tim::Message* atMark = nullptr;
    for (const tim::Message& message : page) {
        if (message.seq <= 0 || (before > 0 && message.seq >= before) ||
            !ImRecords::isOfConversation(message, self, peer)) {
            continue;
        }
        result.seqs.push_back(message.seq);
        if (message.seq == mark) atMark = &message;
    }
    std::sort(result.seqs.begin(), result.seqs.end());
    result.whole = static_cast<int>(page.size()) < asked;
    // Reached down to the mark; or the service's oldest stands above it,
    // or it holds nothing: no message there at all.
    result.markMet = mark > 0 && (result.whole || (!result.seqs.empty() && result.seqs.front() <= mark));
    if (result.markMet && atMark) {
        const std::vector<ptc::chat_message_entity> records = ImRecords::recordsOf({*atMark}, self, peer);
        // Without the identity kept of it, the service's holding a message
        // there is all that can be told.
        result.markHeld = markIdentity.empty() ||
                          (!records.empty() && ChatHistory::identity(records.front()) == markIdentity);
    }
    return result;
}

bool ImMissedMessages::reading() {
    const std::shared_ptr<Reader>& reader = current();
    if (!reader) return false;
    if (!reader->ready || !reader->toStart.empty()) return true;
    return std::any_of(reader->conversations.begin(), reader->conversations.end(),
                       [](const auto& entry) {
                           return entry.second.stage == Conversation::Stage::LookingBack ||
                                  entry.second.stage == Conversation::Stage::Reading;
                       });
}
