#pragma once

#include "api/records/account.h"
#include "api/records/messages.h"

#include <map>
#include <string>
#include <vector>

// Online state of one account as the chat pages keep it; `online` is the
// state, the other fields belong to those pages.
struct FriendOnlineStatus {
    std::string text1;
    std::string text2;
    int value1 = 0;
    int value2 = 0;
    int online = 0;
    int value4 = 0;
};

// The process-wide chat containers, filled by the chat store functions of
// Utils on the UI thread. The sign-out reset empties all but the request
// stamps.
struct ChatStore {
    std::vector<ptc::userinfo> partners; // newest message first
    std::map<int, std::vector<ptc::chat_message_entity>> partnerMessages;
    std::vector<ptc::chat_message_entity> openConversation;
    std::vector<ptc::chat_message_entity> latestBatch;
    std::map<int, FriendOnlineStatus> onlineStates;
    std::map<std::string, FriendOnlineStatus> onlineRequestStamps; // value1: seconds of the last request

    // One request of each kind in flight; plain UI-thread flags.
    bool onlineRequestInFlight = false;
    bool usersRequestInFlight = false;

    static ChatStore& get();
    // The sign-out reset.
    void clear();
};
