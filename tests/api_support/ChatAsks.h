// Whether the chat's asks of the service about its partners are answered:
// none waits for a request and none is on its way (a batch's answer in, the
// next not asked for).
#pragma once

#include "core/ChatStore.h"

namespace chat_asks {

inline bool recordsAnswered() {
    const ChatStore& store = ChatStore::get();
    return !store.usersRequestInFlight && store.queuedUserIds.empty();
}

inline bool onlineStatesAnswered() {
    const ChatStore& store = ChatStore::get();
    return !store.onlineRequestInFlight && store.queuedOnlineRequests.empty();
}

} // namespace chat_asks
