#pragma once

#include "api/records/account.h"
#include "api/records/messages.h"

#include <map>
#include <string>
#include <vector>

// What the chat pages know of one account. In the friend status map:
// `gameStatus` (what the account does in the lobby, empty for nothing),
// `relation` (0 none, 1 the user follows it, 2 blacklisted, 3 it follows the
// user, 4 both) and `online` (the lobby's flag, 1 online). In the request
// stamps only `requestTime` (seconds since 1970). As the result of a sent
// message, `timeFlag` names the message and `online` is 0 or the IM error.
struct FriendOnlineStatus {
    std::string timeFlag;
    std::string gameStatus;
    int requestTime = 0;
    int spare = 0;
    int relation = 0;
    int online = 0;
};

// The process-wide chat containers, filled by the chat store functions of
// Utils on the UI thread. The sign-out reset empties all but the request
// stamps and the quick phrases, which serve every later account.
struct ChatStore {
    std::vector<ptc::userinfo> partners; // newest message first
    std::map<int, std::vector<ptc::chat_message_entity>> partnerMessages;
    std::vector<ptc::chat_message_entity> openConversation;
    std::vector<ptc::chat_message_entity> latestBatch;
    std::map<int, FriendOnlineStatus> onlineStates;
    std::map<std::string, FriendOnlineStatus> onlineRequestStamps; // requestTime: the last request
    std::vector<std::string> commonSentences; // the service's quick phrases, in its order

    // One request of each kind in flight; plain UI-thread flags.
    bool onlineRequestInFlight = false;
    bool usersRequestInFlight = false;
    // The id lists of online-status requests made while one was in flight,
    // asked in turn as the answers come.
    std::vector<std::string> queuedOnlineRequests;

    static ChatStore& get();
    // The sign-out reset.
    void clear();
    // A message the service accepted: appended to its partner's messages,
    // and `partner` (a record of the message's `to`) joins the partners
    // unless one of that id is there.
    void fileSentMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner);

    // User records kept in the local database for the chat rows and the
    // profiles. A record with an id above 0 is written on the delayed-task
    // worker; a load gives the default record (id -1) for an account never
    // stored.
    static void cacheUserInfo(const ptc::userinfo& record);
    static ptc::userinfo loadCachedUserInfo(int accountId);
};
