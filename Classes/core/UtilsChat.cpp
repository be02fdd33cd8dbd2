#include "core/ChatStore.h"
#include "core/DBUtils.h"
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

// The first of the id lists asked for while a request was in flight.
void askNextQueuedOnlineStatus() {
    auto& queued = ChatStore::get().queuedOnlineRequests;
    if (queued.empty()) return;
    const std::string next = queued.front();
    queued.erase(queued.begin());
    Utils::requestFriendOnlineStatus(next);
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
    std::string ids;
    std::vector<int> idList;
    for (const ptc::userinfo& partner : store.partners) {
        if (store.onlineStates[partner.id()].relation < 0) {
            ids += (ids.empty() ? "" : ",") + std::to_string(partner.id());
            idList.push_back(partner.id());
        }
    }
    if (!ids.empty()) {
        LobbyLink::queryAccountStatus(idList);
        requestFriendOnlineStatus(ids);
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

void Utils::requestFriendOnlineStatus(const std::string& ids) {
    ChatStore& store = ChatStore::get();
    if (ids.empty()) {
        return;
    }
    if (store.onlineRequestInFlight) {
        // Asked once the answer in flight is in.
        auto& queued = store.queuedOnlineRequests;
        if (std::find(queued.begin(), queued.end(), ids) == queued.end()) queued.push_back(ids);
        return;
    }
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    FriendOnlineStatus& stamp = store.onlineRequestStamps[ids];
    if (stamp.requestTime > 0 && now < stamp.requestTime + kOnlineRequestSpacing) {
        askNextQueuedOnlineStatus();
        return;
    }
    store.onlineRequestInFlight = true;
    stamp.requestTime = static_cast<int>(now);
    ptc::GetUserOnlineStatus::request request;
    fillRequestIdentity(request, "Friend", "online_status");
    request.set_account_ids(ids);
    HttpGet* sent = request.send(
        [](int code, const std::string&, ptc::GetUserOnlineStatus::response* response) {
            ChatStore& store = ChatStore::get();
            if (code == 0 && response && response->ret() == 0) {
                for (const ptc::online_status_entity& item : response->content()) {
                    // The lobby alone says who is online; this answer gives the relation.
                    store.onlineStates[item.id()].relation = item.rel();
                }
                ui_thread::dispatch("update_friend_online_status");
            }
            store.onlineRequestInFlight = false;
            askNextQueuedOnlineStatus();
        },
        kTimeoutMs);
    if (!sent) {
        store.onlineRequestInFlight = false;
        askNextQueuedOnlineStatus();
    }
}

void Utils::requestUsersInfo(const std::string& ids) {
    ChatStore& store = ChatStore::get();
    if (store.usersRequestInFlight) {
        // Asked after the answer in flight: one page's accounts do not go
        // unasked behind another's, whose rows would keep a blank face.
        size_t from = 0;
        while (from <= ids.size()) {
            const size_t comma = std::min(ids.find(',', from), ids.size());
            const std::string id = ids.substr(from, comma - from);
            auto& queued = store.queuedUserIds;
            if (!id.empty() && std::find(queued.begin(), queued.end(), id) == queued.end()) queued.push_back(id);
            from = comma + 1;
        }
        return;
    }
    store.usersRequestInFlight = true;
    ptc::GetUserInfo::request request;
    fillRequestIdentity(request, "User", "get_users_info");
    request.set_account_ids(ids);
    HttpGet* sent = request.send(
        [](int code, const std::string&, ptc::GetUserInfo::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                for (const ptc::userinfo& user : response->users_info()) {
                    DBUtils::saveUserInfoAsync(user.id(), user.toJsonString());
                }
                // Announced once the worker has written them: the listeners
                // read the fresh records back from the database.
                WorkThread::getInstance()->post([] { postDispatch("update_chat_avatar_action"); });
            }
            ChatStore& store = ChatStore::get();
            store.usersRequestInFlight = false;
            std::string next;
            for (const std::string& id : store.queuedUserIds) next += (next.empty() ? "" : ",") + id;
            store.queuedUserIds.clear();
            if (!next.empty()) requestUsersInfo(next);
        },
        kTimeoutMs);
    if (!sent) {
        store.usersRequestInFlight = false;
    }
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
