#include "core/ChatStore.h"

ChatStore& ChatStore::get() {
    static ChatStore store;
    return store;
}

void ChatStore::clear() {
    partners.clear();
    partnerMessages.clear();
    openConversation.clear();
    latestBatch.clear();
    onlineStates.clear();
    queuedOnlineRequests.clear();
}
