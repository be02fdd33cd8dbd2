#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/IdQueue.h"
#include "core/ImSystem.h"
#include "core/LobbyLink.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"

#include "api/records/calls_social.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int kTimeoutMs = 10000;
constexpr int64_t kOnlineRequestSpacing = 45000; // seconds

void postDispatch(const char* name, intptr_t value = 0) {
    ui_thread::post([name, value] { ui_thread::dispatch(name, reinterpret_cast<void*>(value)); });
}

bool newerFirst(const ptc::userinfo& a, const ptc::userinfo& b) {
    return static_cast<int64_t>(a.lastmsgtime()) > static_cast<int64_t>(b.lastmsgtime());
}

// The partners of `moved` (whose times changed, or who joined) are put back
// in their places of the newest-first order. Only they are sorted, and
// merged with the others as places, not records: each record that stands
// elsewhere afterwards is moved once, straight to its place, and nothing is
// held aside but one of them. A partner record is large, so a slice of
// arrivals from hundreds of senders among thousands of partners moves those
// whose place changes, never all of them through buffers as large as the
// list. Of partners with the same time a moved one stands first, moved ones
// among themselves in the order they stood. The others are in order
// already unless someone appended to them unsorted, which is mended once
// here.
void placeNewestFirst(std::vector<ptc::userinfo>& users, const std::unordered_set<int>& moved) {
    if (moved.empty()) return;
    std::vector<size_t> movedPlaces;
    std::vector<size_t> others;
    others.reserve(users.size());
    bool othersInOrder = true;
    for (size_t i = 0; i < users.size(); ++i) {
        if (moved.count(users[i].id())) {
            movedPlaces.push_back(i);
            continue;
        }
        if (!others.empty() && newerFirst(users[i], users[others.back()])) othersInOrder = false;
        others.push_back(i);
    }
    const auto newerPlace = [&users](size_t a, size_t b) { return newerFirst(users[a], users[b]); };
    std::stable_sort(movedPlaces.begin(), movedPlaces.end(), newerPlace);
    if (!othersInOrder) std::stable_sort(others.begin(), others.end(), newerPlace);
    // from[i]: where the record that belongs at i stands now.
    std::vector<size_t> from;
    from.reserve(users.size());
    std::merge(movedPlaces.begin(), movedPlaces.end(), others.begin(), others.end(), std::back_inserter(from),
               newerPlace);
    // Each cycle of places is walked once, its first record held aside.
    constexpr size_t kPlaced = static_cast<size_t>(-1);
    for (size_t start = 0; start < from.size(); ++start) {
        if (from[start] == start || from[start] == kPlaced) continue;
        ptc::userinfo held = std::move(users[start]);
        size_t at = start;
        while (from[at] != start) {
            const size_t next = from[at];
            users[at] = std::move(users[next]);
            from[at] = kPlaced;
            at = next;
        }
        users[at] = std::move(held);
        from[at] = kPlaced;
    }
}

// Files one slice of arrivals, grouped by sender in the order of their first
// message: a new partner record for a conversation new to the client, each
// partner's time of the latest message, the unread notices and the
// messages themselves. The partners are looked through and put in order
// once for the slice, whatever number of senders it has; and filing costs
// the same however long a conversation is: nothing it held is copied.
void fileArrivedMessages(const std::vector<int>& senders,
                         const std::map<int, std::vector<ptc::chat_message_entity>>& bySender) {
    ChatStore& store = ChatStore::get();
    std::unordered_set<int> listed;
    for (ptc::userinfo& partner : store.partners) {
        const auto own = bySender.find(partner.id());
        if (own == bySender.end()) continue;
        partner.set_lastmsgtime(own->second.front().timestamp());
        listed.insert(partner.id());
    }
    std::unordered_set<int> moved = listed;
    std::unordered_set<int> joined;
    for (const int partnerId : senders) {
        if (listed.count(partnerId) || !store.partnerMessages[partnerId].empty()) continue;
        ptc::userinfo fresh;
        fresh.set_id(partnerId);
        fresh.set_lastmsgtime(bySender.at(partnerId).front().timestamp());
        store.partners.push_back(std::move(fresh));
        moved.insert(partnerId);
        joined.insert(partnerId);
    }
    placeNewestFirst(store.partners, moved);
    bool listChanged = false;
    for (const int partnerId : senders) {
        // Once for the slice, ahead of the first new sender's notice: its
        // listeners read the partners when it runs, all of them placed.
        if (!listChanged && joined.count(partnerId)) {
            postDispatch("update_chat_converstation_list");
            listChanged = true;
        }
        const std::vector<ptc::chat_message_entity>& messages = bySender.at(partnerId);
        // The user's own (read back after an outage) are nothing unread.
        const bool fromPartner = std::any_of(messages.begin(), messages.end(),
                                             [](const ptc::chat_message_entity& m) { return m.isSelf() != 1; });
        if (fromPartner) postDispatch("update_chat_converstation_new_msg_unread", partnerId);
        store.fileMessages(partnerId, messages);
    }
}

// The open conversation's list keeps the newest messages only, as the
// conversations themselves do.
void appendToOpenConversation(const std::vector<ptc::chat_message_entity>& messages) {
    std::vector<ptc::chat_message_entity>& open = ChatStore::get().openConversation;
    open.insert(open.end(), messages.begin(), messages.end());
    if (open.size() > ChatStore::kHeldMessages) {
        open.erase(open.begin(), open.end() - static_cast<std::ptrdiff_t>(ChatStore::kHeldMessages));
    }
}

// The next batch of a queue of accounts, then in flight; none while one is
// in flight already (one request of a kind at a time) or none waits.
std::vector<int> takeBatch(IdQueue& queue, bool& inFlight, std::unordered_set<int>& inFlightIds) {
    if (inFlight || queue.empty()) return {};
    std::vector<int> batch = queue.take(ChatStore::kIdsPerRequest);
    inFlight = true;
    inFlightIds = std::unordered_set<int>(batch.begin(), batch.end());
    return batch;
}

void endBatch(bool& inFlight, std::unordered_set<int>& inFlightIds) {
    inFlight = false;
    inFlightIds.clear();
}

// A request of the call naming the batch's accounts; `answered` reads (and
// may take from) an answer of result 0 and `ret` 0, and `settle` follows
// every outcome (true for such an answer), a request that could not go out
// included.
template <class Request, class Response, class Answered>
void sendBatch(const char* module, const char* action, const std::vector<int>& batch, Answered answered,
               std::function<void(bool)> settle) {
    Request request;
    fillRequestIdentity(request, module, action);
    request.set_account_ids(IdQueue::joinList(batch));
    HttpGet* sent = request.send(
        [answered, settle](int code, const std::string&, Response* response) {
            const bool ok = code == 0 && response && response->ret() == 0;
            if (ok) answered(*response);
            settle(ok);
        },
        kTimeoutMs);
    if (!sent) settle(false);
}

// The next batch of the accounts whose online states wait.
void askNextOnlineBatch() {
    ChatStore& store = ChatStore::get();
    const std::vector<int> batch =
        takeBatch(store.queuedOnlineRequests, store.onlineRequestInFlight, store.onlineIdsInFlight);
    if (batch.empty()) return;
    const int now = static_cast<int>(std::time(nullptr));
    for (const int id : batch) store.onlineRequestStamps[std::to_string(id)].requestTime = now;
    // What was not answered may be asked again at once: a refusal or a
    // lost answer does not hide the states for the spacing.
    const auto settle = [batch](bool answered) {
        ChatStore& store = ChatStore::get();
        if (!answered) {
            for (const int id : batch) store.onlineRequestStamps.erase(std::to_string(id));
        }
        endBatch(store.onlineRequestInFlight, store.onlineIdsInFlight);
        askNextOnlineBatch();
    };
    sendBatch<ptc::GetUserOnlineStatus::request, ptc::GetUserOnlineStatus::response>(
        "Friend", "online_status", batch,
        [](ptc::GetUserOnlineStatus::response& response) {
            ChatStore& store = ChatStore::get();
            for (const ptc::online_status_entity& item : response.content()) {
                // The lobby alone says who is online; this answer gives the relation.
                store.onlineStates[item.id()].relation = item.rel();
            }
            ui_thread::dispatch("update_friend_online_status");
        },
        settle);
}

// The same of the user records.
void askNextUsersBatch() {
    ChatStore& store = ChatStore::get();
    const std::vector<int> batch = takeBatch(store.queuedUserIds, store.usersRequestInFlight, store.userIdsInFlight);
    if (batch.empty()) return;
    const int owner = MyUser::getAccountId();
    sendBatch<ptc::GetUserInfo::request, ptc::GetUserInfo::response>(
        "User", "get_users_info", batch,
        [batch, owner](ptc::GetUserInfo::response& response) {
            // Written out and kept on the worker: a batch of records is
            // some milliseconds of JSON, which the frames of a start full of
            // arrivals have none to spare for. They keep the place of their
            // coming: a record the user saves meanwhile stands over them.
            const DBUtils::SaveTurn turn = DBUtils::takeSaveTurn();
            WorkThread::getInstance()->post([users = std::move(response.mutable_users_info()), turn] {
                for (const ptc::userinfo& user : users) {
                    DBUtils::saveUserInfoAsync(user.id(), user.toJsonString(), turn);
                }
                // Announced once they are kept: the listeners read the
                // fresh records back from the database.
                postDispatch("update_chat_avatar_action");
            });
            // An account the service has no record of is answered too:
            // asking again would bring nothing more.
            if (owner == MyUser::getAccountId()) {
                ChatStore::get().userRecordsAnswered.insert(batch.begin(), batch.end());
            }
        },
        [](bool) {
            ChatStore& store = ChatStore::get();
            endBatch(store.usersRequestInFlight, store.userIdsInFlight);
            askNextUsersBatch();
        });
}

} // namespace

void Utils::onImConversations(const std::string& users, const std::string& messages) {
    onImConversations({{users, messages}});
}

void Utils::onImConversations(const std::vector<std::pair<std::string, std::string>>& deliveries) {
    ChatStore& store = ChatStore::get();
    std::vector<std::vector<ptc::userinfo>> records;
    records.reserve(deliveries.size());
    std::unordered_set<int> named;
    for (const auto& delivery : deliveries) {
        records.push_back(ptc::userinfo::parseList(delivery.first));
        for (const ptc::userinfo& user : records.back()) named.insert(user.id());
    }
    // Where each partner the deliveries name stands: a read of thousands of
    // conversations looks through the partners once, keeping the places
    // of those it names only.
    std::unordered_map<int, size_t> places;
    places.reserve(named.size());
    for (size_t i = 0; i < store.partners.size(); ++i) {
        if (named.count(store.partners[i].id())) places.emplace(store.partners[i].id(), i);
    }
    std::unordered_set<int> moved;
    std::vector<int> readUntoldYet;
    bool delivered = false;
    for (size_t d = 0; d < deliveries.size(); ++d) {
        const std::vector<ptc::userinfo>& parsed = records[d];
        if (!parsed.empty() && parsed.front().id() == MyUser::getAccountId()) {
            continue; // our own record: a delivery about ourselves
        }
        delivered = true;
        std::vector<ptc::chat_message_entity> list = ptc::chat_message_entity::parseList(deliveries[d].second);
        for (ptc::userinfo user : parsed) {
            const int64_t counted = user.unreadnum();
            // The open dialog shows this conversation and has marked it read:
            // what the service counted before the mark reached it is not unread.
            if (user.id() == store.shownPartner) user.set_unreadnum(0);
            // Read here while the service could not be told: only what came
            // after is unread. A service that lists nothing newer is told
            // now, unless it counts nothing unread already.
            if (store.readUntold.count(user.id())) {
                bool nothingNewer = false;
                user.set_unreadnum(store.unreadAfterUntoldRead(
                    user.id(), user.unreadnum(),
                    user.id() == parsed.front().id() ? list : std::vector<ptc::chat_message_entity>(), &nothingNewer));
                if (nothingNewer && counted > 0) readUntoldYet.push_back(user.id());
                if (nothingNewer && counted <= 0) store.readUntold.erase(user.id());
            }
            moved.insert(user.id());
            const auto same = places.find(user.id());
            // The service names no time of a conversation: it stands by its
            // newest message (or the time the store had for it), among those
            // the history listed and those that arrived.
            if (static_cast<int64_t>(user.lastmsgtime()) <= 0) {
                int64_t newest =
                    same != places.end() ? static_cast<int64_t>(store.partners[same->second].lastmsgtime()) : -1;
                if (user.id() == parsed.front().id()) {
                    for (const ptc::chat_message_entity& message : list) {
                        newest = std::max(newest, static_cast<int64_t>(message.timestamp()));
                    }
                }
                if (newest >= 0) user.set_lastmsgtime(newest);
            }
            if (same != places.end()) {
                store.partners[same->second] = std::move(user);
            } else {
                places.emplace(user.id(), store.partners.size());
                store.partners.push_back(std::move(user));
            }
        }
        if (!parsed.empty()) {
            store.replaceMessages(parsed.front().id(), list);
        }
        store.openConversation.clear();
        appendToOpenConversation(list);
    }
    if (!delivered) return;
    for (const int partner : readUntoldYet) ImSystem::ImSetReadConverstation(std::to_string(partner));
    placeNewestFirst(store.partners, moved);
    // An account with no entry has the zeros of one, a relation known.
    std::vector<int> idList;
    for (const ptc::userinfo& partner : store.partners) {
        const auto state = store.onlineStates.find(partner.id());
        if (state != store.onlineStates.end() && state->second.relation < 0) idList.push_back(partner.id());
    }
    if (!idList.empty()) {
        LobbyLink::queryAccountStatus(idList);
        requestFriendOnlineStatus(idList);
    }
    postDispatch("update_chat_converstation_list");
}

void Utils::listHistoryPartners() {
    const int owner = MyUser::getAccountId();
    if (owner <= 0) return;
    WorkThread::getInstance()->post([owner] {
        std::vector<DBUtils::ChatConversation> kept = DBUtils::chatConversations(owner);
        if (kept.empty()) return;
        ui_thread::post([owner, kept = std::move(kept)] {
            // Another account signed in meanwhile: these are not its.
            if (owner != MyUser::getAccountId()) return;
            ChatStore& store = ChatStore::get();
            std::unordered_set<int> listed;
            listed.reserve(store.partners.size());
            for (const ptc::userinfo& partner : store.partners) listed.insert(partner.id());
            std::unordered_set<int> joined;
            for (const DBUtils::ChatConversation& conversation : kept) {
                if (listed.count(conversation.partner) || !joined.insert(conversation.partner).second) continue;
                ptc::userinfo partner;
                partner.set_id(conversation.partner);
                partner.set_lastmsgtime(conversation.newest);
                partner.set_unreadnum(0);
                store.partners.push_back(std::move(partner));
            }
            if (joined.empty()) return;
            placeNewestFirst(store.partners, joined);
            ui_thread::dispatch("update_chat_converstation_list");
        });
    });
}

void Utils::onImNewMessages(const std::string& json) {
    // Message texts are the users' own: the log gets the size only.
    LOG(INFO) << "JSONSTR==> " << json.size() << " bytes";
    onImNewMessages(ptc::chat_message_entity::parseList(json));
}

void Utils::onImNewMessages(const std::vector<ptc::chat_message_entity>& list) {
    ChatStore& store = ChatStore::get();
    store.latestBatch = list;
    appendToOpenConversation(list);
    // One arrival may hold messages of several conversations: each is
    // filed under its own partner, in the order of their first message.
    std::vector<int> senders;
    std::map<int, std::vector<ptc::chat_message_entity>> bySender;
    for (const ptc::chat_message_entity& message : list) {
        // The messaging glue sets `from` and `to` as the layer says; an own
        // message (read back after an outage) goes to its receiver's, and a
        // record that names no partner has no conversation to go to.
        // Only what was addressed to the account signed in now (or sent by
        // it): a message of the last account, late from a link that was
        // leaving, is not this one's, whoever its sender.
        const int me = MyUser::getAccountId();
        const bool own = message.isSelf() == 1 && message.from() == me;
        const bool anothersOwn = message.isSelf() == 1 && !own && message.from() > 0;
        if (anothersOwn || (!own && message.to() > 0 && message.to() != me)) continue;
        const int from = static_cast<int>(own ? message.to() : message.from());
        if (from <= 0 || from == me) continue;
        if (bySender.find(from) == bySender.end()) senders.push_back(from);
        bySender[from].push_back(message);
    }
    fileArrivedMessages(senders, bySender);
    postDispatch("update_chat_message_list", 1);
}

void Utils::requestFriendOnlineStatus(const std::string& ids) { requestFriendOnlineStatus(IdQueue::parseList(ids)); }

void Utils::requestFriendOnlineStatus(const std::vector<int>& ids) {
    ChatStore& store = ChatStore::get();
    // A flag put down from outside (a sign-out's reset) leaves no ids out.
    if (!store.onlineRequestInFlight) store.onlineIdsInFlight.clear();
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (const int id : ids) {
        if (store.onlineIdsInFlight.count(id)) continue; // the answer in flight will say
        // Each account is asked at most once in the spacing, in whatever
        // list it comes: a partner list refreshed again and again, or in
        // another order, does not flood the service.
        const auto stamp = store.onlineRequestStamps.find(std::to_string(id));
        if (stamp != store.onlineRequestStamps.end() && stamp->second.requestTime > 0 &&
            now < stamp->second.requestTime + kOnlineRequestSpacing) {
            continue;
        }
        store.queuedOnlineRequests.add(id);
    }
    if (!store.onlineRequestInFlight) askNextOnlineBatch();
}

void Utils::requestUsersInfo(const std::string& ids) { requestUsersInfo(IdQueue::parseList(ids)); }

void Utils::requestUsersInfo(const std::vector<int>& ids) {
    ChatStore& store = ChatStore::get();
    if (!store.usersRequestInFlight) store.userIdsInFlight.clear();
    // Asked after the answer in flight: one page's accounts do not go
    // unasked behind another's, whose rows would keep a blank face.
    for (const int id : ids) {
        if (!store.userIdsInFlight.count(id)) store.queuedUserIds.add(id);
    }
    if (!store.usersRequestInFlight) askNextUsersBatch();
}

void Utils::requestFriendPrivacy() {
    if (UserProfile::getInstance()->getAccountLoginToken().empty()) {
        return;
    }
    ptc::GetFriendPermisstion::request request;
    fillRequestIdentity(request, "Friend", "get_friend_privacy");
    request.send(
        [](int code, const std::string&, ptc::GetFriendPermisstion::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                UserProfile::getInstance()->setCustomFriendMsgPermission(response->content().new_message_remind());
                UserProfile::getInstance()->setCustomFriendPagePermission(response->content().personal_info_lookup());
            }
        },
        kTimeoutMs);
}
