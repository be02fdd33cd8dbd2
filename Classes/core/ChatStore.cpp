#include "core/ChatStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>

#include "core/ChatHistory.h"
#include "core/DBUtils.h"
#include "core/MyUser.h"
#include "core/UiThread.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {

int64_t timeOf(const ptc::chat_message_entity& message) { return static_cast<int64_t>(message.timestamp()); }

// Whether `held` holds the service's message already, at its sequence and
// as the same message: a read of what was missed and the pushes that come
// meanwhile bring some messages twice. Without a sequence nothing tells
// two alike messages of one second from one brought twice: both stay.
bool holds(const std::vector<ptc::chat_message_entity>& held, const ptc::chat_message_entity& message) {
    const int64_t seq = ChatStore::sequenceOf(message);
    return seq > 0 && std::any_of(held.begin(), held.end(), [&](const ptc::chat_message_entity& m) {
               return ChatStore::sequenceOf(m) == seq && ChatStore::sameMessage(m, message);
           });
}

bool sameSentMessage(const ptc::chat_message_entity& sent, const ptc::chat_message_entity& read) {
    return read.isSelf() == 1 && read.type() == sent.type() && read.text() == sent.text() && read.uuid() == sent.uuid();
}

// The service's copy of an own message, or the answer to its resend,
// takes the place of the failed copy held of it.
void letFailedCopyGo(std::vector<ptc::chat_message_entity>& held, const ptc::chat_message_entity& message) {
    if (message.isSelf() != 1 || message.msgid().empty() || ChatStore::isFailedLine(message)) return;
    held.erase(std::remove_if(held.begin(), held.end(),
                              [&](const ptc::chat_message_entity& m) {
                                  return ChatStore::isFailedLine(m) && m.msgid() == message.msgid() &&
                                         m.from() == message.from();
                              }),
               held.end());
}

const char* const kKeepKey = "chat_store_keep_held";
// Conversations kept in one turn of the UI thread at most: thousands filed
// at once (a read-back after a long time away) go to the database over a
// few frames, not in one that stops the screen.
constexpr size_t kKeptAtOnce = 500;

void keepSomeFiled() {
    ChatStore& chats = ChatStore::get();
    for (size_t kept = 0; kept < kKeptAtOnce && !chats.unkept.empty(); ++kept) {
        const int partner = *chats.unkept.begin();
        chats.unkept.erase(chats.unkept.begin());
        chats.keepNewlyHeld(partner, false);
    }
    if (!chats.unkept.empty()) ui_thread::post(keepSomeFiled);
}

// The held messages of the conversations filed since the last time, a
// moment after the first of them. An own message as it was sent waits for
// the exit or the sign-out: the next read may bring the service's copy of it
// in its place, and the database would hold both.
void keepFiledSoon() {
    auto* director = cocos2d::Director::getInstance();
    auto* scheduler = director ? director->getScheduler() : nullptr;
    ChatStore* store = &ChatStore::get();
    if (!scheduler || store->unkept.empty() || scheduler->isScheduled(kKeepKey, store)) return;
    scheduler->schedule([](float) { keepSomeFiled(); }, store, 0, 0, ChatStore::kKeepHeldAfterSeconds, false, kKeepKey);
}

} // namespace

ChatStore& ChatStore::get() {
    static ChatStore store;
    return store;
}

void ChatStore::cacheUserInfo(const ptc::userinfo& record) {
    if (record.id() > 0) DBUtils::saveUserInfoAsync(record.id(), record.toJsonString());
}

ptc::userinfo ChatStore::loadCachedUserInfo(int accountId) {
    ptc::userinfo record;
    const std::string text = DBUtils::readUserInfo(accountId);
    if (!text.empty() && !record.parse(text)) record = ptc::userinfo();
    return record;
}

ptc::userinfo ChatStore::loadSenderRecord(int accountId) {
    ptc::userinfo record = loadCachedUserInfo(accountId);
    if (accountId <= 0 || accountId != MyUser::getAccountId()) return record;
    record.set_id(accountId);
    record.set_nickname(MyUser::getNickname());
    record.set_avatar(MyUser::getAvatar());
    record.set_vip_level(MyUser::getVipLevel());
    record.set_svip_level(MyUser::getSvipLevel());
    // The title he wears, still or animated, is one picture here.
    record.set_account_title_image(MyUser::getAccountTitleImage());
    record.set_account_title_gif_image("");
    return record;
}

void ChatStore::keepHeld() {
    std::set<int> conversations;
    for (const auto& held : partnerMessages) conversations.insert(held.first);
    for (const auto& mark : readMarks) conversations.insert(mark.first);
    for (const int partner : conversations) keepNewlyHeld(partner, true);
    unkept.clear();
}

void ChatStore::readThrough(int partnerId, int64_t seq, const std::string& identity) {
    int64_t& mark = readMarks[partnerId];
    if (seq <= mark) return;
    mark = seq;
    markIdentities[partnerId] = identity;
    if (MyUser::getAccountId() > 0) historyOwner = MyUser::getAccountId();
    unkept.insert(partnerId);
    keepFiledSoon();
}

void ChatStore::letMarkGo(int partnerId) {
    readMarks.erase(partnerId);
    markIdentities.erase(partnerId);
    keptMarks.erase(partnerId);
    if (MyUser::getAccountId() > 0) historyOwner = MyUser::getAccountId();
    // Behind the rows and marks asked for before: none of those brings it back.
    ChatHistory::forgetReadMark(historyOwner, partnerId);
}

void ChatStore::keepNewlyHeld(int partnerId, bool sentCopiesToo) {
    const std::vector<ptc::chat_message_entity>& held = partnerMessages[partnerId];
    std::set<std::string>& kept = keptHeld[partnerId];
    std::set<std::string> nowKept;
    std::vector<ptc::chat_message_entity> fresh;
    for (const ptc::chat_message_entity& message : held) {
        if (!sentCopiesToo && isSentCopy(message)) continue;
        std::string identity = ChatHistory::identity(message);
        if (!kept.count(identity)) fresh.push_back(message);
        nowKept.insert(std::move(identity));
    }
    ChatHistory::keep(historyOwner, partnerId, fresh);
    // Of those held now only: the set is as bounded as what is held.
    if (historyOwner > 0) kept = std::move(nowKept);
    // The mark after the rows it stands over.
    const auto mark = readMarks.find(partnerId);
    if (historyOwner > 0 && mark != readMarks.end() && mark->second > keptMarks[partnerId]) {
        ChatHistory::keepReadMark(historyOwner, partnerId, mark->second, markIdentities[partnerId]);
        keptMarks[partnerId] = mark->second;
    }
}

void ChatStore::noteRead(int partnerId) {
    const auto held = partnerMessages.find(partnerId);
    ptc::chat_message_entity newest;
    if (held != partnerMessages.end() && !held->second.empty()) {
        newest = *std::max_element(held->second.begin(), held->second.end(), before);
    }
    readUntold[partnerId] = newest;
}

void ChatStore::readTold(int partnerId, const ptc::chat_message_entity& upTo) {
    const auto read = readUntold.find(partnerId);
    // A later read still waits for its own answer.
    if (read != readUntold.end() && !before(upTo, read->second)) readUntold.erase(read);
}

int64_t ChatStore::unreadAfterUntoldRead(int partnerId, int64_t counted,
                                         const std::vector<ptc::chat_message_entity>& listed,
                                         bool* nothingNewer) const {
    *nothingNewer = false;
    const auto read = readUntold.find(partnerId);
    if (read == readUntold.end()) return counted;
    int64_t after = 0;
    bool belowAll = !listed.empty();
    for (const ptc::chat_message_entity& message : listed) {
        if (!before(read->second, message)) {
            belowAll = false;
            continue;
        }
        if (message.isSelf() != 1) ++after;
    }
    *nothingNewer = after == 0;
    return belowAll ? counted : std::min(counted, after);
}

void ChatStore::clear() {
    keepHeld();
    historyOwner = 0;
    partners.clear();
    partnerMessages.clear();
    keptHeld.clear();
    readMarks.clear();
    markIdentities.clear();
    keptMarks.clear();
    lastReadMessages.clear();
    openConversation.clear();
    latestBatch.clear();
    onlineStates.clear();
    queuedOnlineRequests.clear();
    queuedUserIds.clear();
    readUntold.clear();
    userRecordsAnswered.clear();
    shownPartner = 0;
}

bool ChatStore::isSentCopy(const ptc::chat_message_entity& message) {
    return message.isSelf() == 1 && message.conversation().empty() && !isFailedLine(message);
}

bool ChatStore::isFailedLine(const ptc::chat_message_entity& message) {
    return message.isSelf() == 1 && message.conversation().empty() && sequenceOf(message) == 0 &&
           !message.msgid().empty() && message.send_status() != 0 && message.send_status() != 1;
}

bool ChatStore::sameMessage(const ptc::chat_message_entity& a, const ptc::chat_message_entity& b) {
    if (sequenceOf(a) > 0 && sequenceOf(b) > 0 && sequenceOf(a) != sequenceOf(b)) return false;
    // An own message whose stamp has not come yet, and the service's copy.
    if (!a.msgid().empty() && !b.msgid().empty()) return a.msgid() == b.msgid() && a.from() == b.from();
    return a.from() == b.from() && a.timestamp() == b.timestamp() && a.type() == b.type() && a.text() == b.text() &&
           a.uuid() == b.uuid();
}

int64_t ChatStore::sequenceOf(const ptc::chat_message_entity& message) {
    return message.seq() > 0 ? static_cast<int64_t>(message.seq()) : 0;
}

bool ChatStore::before(const ptc::chat_message_entity& a, const ptc::chat_message_entity& b) {
    if (timeOf(a) != timeOf(b)) return timeOf(a) < timeOf(b);
    return sequenceOf(a) < sequenceOf(b);
}

void ChatStore::fileSentMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner) {
    const int to = message.to();
    fileMessages(to, {message});
    if (partner.id() == to) joinPartners(partner);
    raisePartner(to, timeOf(message));
}

void ChatStore::raisePartner(int partnerId, int64_t time) {
    const auto newest = [](const ptc::userinfo& p) { return static_cast<int64_t>(p.lastmsgtime()); };
    const auto own = std::find_if(partners.begin(), partners.end(),
                                  [partnerId](const ptc::userinfo& p) { return p.id() == partnerId; });
    if (own == partners.end() || newest(*own) >= time) return;
    own->set_lastmsgtime(time);
    // Before the first of those above him who is no newer than he is now.
    const auto place = std::find_if(partners.begin(), own, [&](const ptc::userinfo& p) { return newest(p) <= time; });
    if (place == own) return;
    std::rotate(place, own, std::next(own));
    ui_thread::post([] { ui_thread::dispatch("update_chat_converstation_list"); });
}

void ChatStore::joinPartners(const ptc::userinfo& partner) {
    const int id = partner.id();
    const bool known =
        std::any_of(partners.begin(), partners.end(), [id](const ptc::userinfo& p) { return p.id() == id; });
    if (!known) partners.push_back(partner);
}

void ChatStore::fileFailedMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner) {
    std::vector<ptc::chat_message_entity>& held = partnerMessages[message.to()];
    const auto same = std::find_if(held.begin(), held.end(),
                                   [&](const ptc::chat_message_entity& m) { return sameMessage(m, message); });
    if (same == held.end()) {
        fileMessages(message.to(), {message});
        if (partner.id() == message.to()) joinPartners(partner);
        keepFailedLine(message);
        raisePartner(message.to(), timeOf(message));
        return;
    }
    // Its place and time stay what they were; the database keeps the one it
    // has, under the same identity.
    if (isFailedLine(*same)) same->set_send_status(message.send_status());
}

void ChatStore::keepFailedLine(const ptc::chat_message_entity& message) {
    const int partnerId = message.to();
    const std::vector<ptc::chat_message_entity>& held = partnerMessages[partnerId];
    // The service's copy of it may have been held in its place meanwhile.
    const bool stillFailed = std::any_of(held.begin(), held.end(), [&](const ptc::chat_message_entity& m) {
        return isFailedLine(m) && m.msgid() == message.msgid() && m.from() == message.from();
    });
    if (!stillFailed || historyOwner <= 0) return;
    ChatHistory::keep(historyOwner, partnerId, {message});
    keptHeld[partnerId].insert(ChatHistory::identity(message));
}

void ChatStore::fileMessages(int partnerId, const std::vector<ptc::chat_message_entity>& messages) {
    if (MyUser::getAccountId() > 0) historyOwner = MyUser::getAccountId();
    std::vector<ptc::chat_message_entity>& held = partnerMessages[partnerId];
    std::vector<ptc::chat_message_entity>& read = lastReadMessages[partnerId];
    for (const ptc::chat_message_entity& message : messages) {
        letFailedCopyGo(held, message);
        // Brought by the last conversation read already: that copy stands
        // for it (once; two alike messages of one second stay two).
        const auto copy = std::find_if(read.begin(), read.end(),
                                       [&](const ptc::chat_message_entity& m) { return sameMessage(m, message); });
        if (copy != read.end()) {
            read.erase(copy);
            continue;
        }
        if (holds(held, message)) continue;
        held.push_back(message);
        if (held.size() > kHeldMessages) releaseOldest(partnerId, held, kReleasedAtOnce);
    }
    unkept.insert(partnerId);
    keepFiledSoon();
}

void ChatStore::releaseOldest(int partnerId, std::vector<ptc::chat_message_entity>& held, size_t count) {
    // The oldest by time, not by place: a conversation read during a burst
    // brings the service's newest while older ones still arrive after them.
    std::vector<size_t> byTime(held.size());
    std::iota(byTime.begin(), byTime.end(), 0);
    std::stable_sort(byTime.begin(), byTime.end(), [&](size_t a, size_t b) { return before(held[a], held[b]); });
    count = std::min(count, held.size());
    std::vector<bool> released(held.size(), false);
    std::vector<ptc::chat_message_entity> history;
    history.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        released[byTime[i]] = true;
        history.push_back(held[byTime[i]]);
    }
    ChatHistory::keep(historyOwner, partnerId, history);
    // Kept ones close up in their order. None is moved onto itself: a
    // string moved onto itself may come out empty.
    size_t next = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        if (released[i]) continue;
        if (next != i) held[next] = std::move(held[i]);
        ++next;
    }
    held.resize(next);
}

void ChatStore::replaceMessages(int partnerId, std::vector<ptc::chat_message_entity> messages) {
    if (MyUser::getAccountId() > 0) historyOwner = MyUser::getAccountId();
    std::vector<ptc::chat_message_entity>& held = partnerMessages[partnerId];
    // The read's copies that no held message matches may still arrive.
    std::vector<ptc::chat_message_entity> unmatched = messages;
    std::vector<ptc::chat_message_entity> older;
    if (messages.empty()) {
        older = std::move(held);
    } else {
        const ptc::chat_message_entity oldest = *std::min_element(messages.begin(), messages.end(), before);
        std::vector<ptc::chat_message_entity> later;
        for (ptc::chat_message_entity& message : held) {
            const auto copy = std::find_if(unmatched.begin(), unmatched.end(),
                                           [&](const auto& read) { return sameMessage(read, message); });
            if (copy != unmatched.end()) {
                unmatched.erase(copy); // the read's copy stands for it
                continue;
            }
            if (isSentCopy(message) && std::any_of(messages.begin(), messages.end(), [&](const auto& read) {
                    return sameSentMessage(message, read);
                })) {
                continue;
            }
            (before(message, oldest) ? older : later).push_back(std::move(message));
        }
        std::move(later.begin(), later.end(), std::back_inserter(messages));
    }
    ChatHistory::keep(historyOwner, partnerId, older);
    // Those an earlier read brought whose arrival is still to come stay
    // awaited: this read's copy of one stood for the held one, and the
    // arrival would otherwise be held beside it.
    std::vector<ptc::chat_message_entity>& awaited = lastReadMessages[partnerId];
    for (ptc::chat_message_entity& message : awaited) {
        const bool again = std::any_of(unmatched.begin(), unmatched.end(),
                                       [&](const auto& read) { return sameMessage(read, message); });
        if (!again) unmatched.push_back(std::move(message));
    }
    if (unmatched.size() > kHeldMessages) {
        std::stable_sort(unmatched.begin(), unmatched.end(), before);
        unmatched.erase(unmatched.begin(), unmatched.end() - static_cast<std::ptrdiff_t>(kHeldMessages));
    }
    awaited = std::move(unmatched);
    held = std::move(messages);
    if (held.size() > kHeldMessages) releaseOldest(partnerId, held, held.size() - kHeldMessages);
    unkept.insert(partnerId);
    keepFiledSoon();
}
