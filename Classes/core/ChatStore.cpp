#include "core/ChatStore.h"

#include <algorithm>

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

void ChatStore::fileSentMessage(const ptc::chat_message_entity& message, const ptc::userinfo& partner) {
    const int to = message.to();
    partnerMessages[to].push_back(message);
    if (partner.id() != to) return;
    const bool known =
        std::any_of(partners.begin(), partners.end(), [to](const ptc::userinfo& p) { return p.id() == to; });
    if (!known) partners.push_back(partner);
}
