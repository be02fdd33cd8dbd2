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
#include <map>
#include <memory>
#include <set>
#include <utility>

static_assert(ImMissedMessages::kAtMost == DBUtils::kKeptChatMessages, "a read back holds what the history keeps");
static_assert(ImMissedMessages::kPage <= static_cast<int>(ImArrivals::kSlice), "a page is filed in one turn");

namespace {

// Where the read-back of one conversation stands in this session.
struct Conversation {
    enum class Stage {
        Unread,      // not read back in this session yet
        Reading,     // a page is on its way, or waits to be asked again
        Through,     // read to the service's end: pushes move its mark
        Left,        // read as far as one sign-in reads, or the service pages on without end
    };
    Stage stage = Stage::Unread;
    int64_t after = 0; // the sequence the next page starts after
    int taken = 0;     // messages read back in this session
    int failures = 0;  // pages failed in a row
    bool counted = false; // among those the conversations read waits for
};

// One signed-in session's read-back (UI thread).
struct Reader {
    ImMissedMessages::Link link;
    std::map<int, Conversation> conversations;
    // The history has said which conversations and marks the account has.
    bool ready = false;
    // Partners named before then, read once it has.
    std::set<int> named;
    // Conversations of the sign-in not read back or failed yet.
    size_t unsettled = 0;
    bool settled = false;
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

void readPage(const std::shared_ptr<Reader>& reader, int partner);

void pageFiled(const std::shared_ptr<Reader>& reader, int partner, int64_t last, size_t count, bool full) {
    if (!isCurrent(reader)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::Reading) return;
    const bool further = last > conversation.after;
    if (further) {
        ChatStore::get().readThrough(partner, last);
        conversation.after = last;
    }
    conversation.failures = 0;
    conversation.taken += static_cast<int>(count);
    if (!full) {
        // A short page is the service's end.
        conversation.stage = Conversation::Stage::Through;
    } else if (!further || conversation.taken >= ImMissedMessages::kAtMost) {
        // A page that goes no further would be asked for again and again;
        // past what the history keeps, the next sign-in goes on from the mark.
        LOG(WARNING) << "TIM missed messages of " << partner << " left at sequence " << conversation.after;
        conversation.stage = Conversation::Stage::Left;
    } else {
        readPage(reader, partner);
        return;
    }
    settle(reader, conversation);
}

void pageFailed(const std::shared_ptr<Reader>& reader, int partner, int code) {
    if (!isCurrent(reader)) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::Reading) return;
    settle(reader, conversation);
    // Asked again while the session lasts; a connection that went takes
    // the session with it, and the next sign-in reads on from the mark.
    LOG(INFO) << "TIM missed messages of " << partner << " asked again [Code:" << code << "]";
    const double pause = ImLink::pauseAfter(conversation.failures++);
    reader->link.later(pause, [reader, partner] {
        if (isCurrent(reader) && reader->conversations[partner].stage == Conversation::Stage::Reading) {
            readPage(reader, partner);
        }
    });
}

void readPage(const std::shared_ptr<Reader>& reader, int partner) {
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
                             int64_t last = after;
                             std::vector<ptc::chat_message_entity> records =
                                 ImMissedMessages::pageRecords(messages, reader->link.self, peer, after, last);
                             LOG(INFO) << "TIM " << messages.size() << " missed messages of " << peer << " read back";
                             const bool full = messages.size() >= static_cast<size_t>(ImMissedMessages::kPage);
                             const size_t count = messages.size();
                             reader->link.file(std::move(records), [reader, partner, last, count, full] {
                                 pageFiled(reader, partner, last, count, full);
                             });
                         });
}

void startRead(const std::shared_ptr<Reader>& reader, int partner, bool counted) {
    if (partner <= 0 || partner == MyUser::getAccountId()) return;
    Conversation& conversation = reader->conversations[partner];
    if (conversation.stage != Conversation::Stage::Unread) return;
    conversation.stage = Conversation::Stage::Reading;
    const auto& marks = ChatStore::get().readMarks;
    const auto mark = marks.find(partner);
    conversation.after = mark != marks.end() ? mark->second : 0;
    if (counted) {
        conversation.counted = true;
        ++reader->unsettled;
    }
    readPage(reader, partner);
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

} // namespace

void ImMissedMessages::begin(Link link) {
    auto reader = std::make_shared<Reader>();
    reader->link = std::move(link);
    current() = reader;
    const int owner = MyUser::getAccountId();
    ChatHistory::readState(owner, [reader, owner](DBUtils::ChatReadState kept) {
        if (!isCurrent(reader) || owner != MyUser::getAccountId()) return;
        ChatStore& store = ChatStore::get();
        // The store's own marks are as new as the history's, or newer.
        for (const auto& [partner, seq] : kept.marks) {
            store.readMarks[partner] = std::max(store.readMarks[partner], seq);
            store.keptMarks[partner] = std::max(store.keptMarks[partner], seq);
        }
        std::set<int> known = std::move(kept.partners);
        for (const auto& [partner, seq] : store.readMarks) known.insert(partner);
        for (const auto& [partner, held] : store.partnerMessages) {
            if (!held.empty()) known.insert(partner);
        }
        for (const ptc::userinfo& partner : store.partners) known.insert(partner.id());
        reader->ready = true;
        for (const int partner : known) startRead(reader, partner, true);
        for (const int partner : std::exchange(reader->named, {})) startRead(reader, partner, false);
        settleIfDone(reader);
    });
}

void ImMissedMessages::end() { current().reset(); }

void ImMissedMessages::pushFiled(uint64_t session, int partner, int64_t seq) {
    const std::shared_ptr<Reader>& reader = current();
    if (!reader || reader->link.session != session || partner <= 0) return;
    const auto conversation = reader->conversations.find(partner);
    if (reader->ready && conversation != reader->conversations.end() &&
        conversation->second.stage == Conversation::Stage::Through) {
        ChatStore::get().readThrough(partner, seq);
    } else {
        name(reader, partner);
    }
}

void ImMissedMessages::listed(int partner) {
    const std::shared_ptr<Reader>& reader = current();
    if (reader && partner > 0) name(reader, partner);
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

bool ImMissedMessages::reading() {
    const std::shared_ptr<Reader>& reader = current();
    if (!reader) return false;
    if (!reader->ready) return true;
    return std::any_of(reader->conversations.begin(), reader->conversations.end(),
                       [](const auto& entry) { return entry.second.stage == Conversation::Stage::Reading; });
}
