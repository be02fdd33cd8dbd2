#include "core/ChatStore.h"

#include <algorithm>

#include "core/DBUtils.h"

ChatStore& ChatStore::get() {
    static ChatStore store;
    return store;
}

void ChatStore::cacheUserInfo(const ptc::userinfo& record) {
    if (record.id() > 0) DBUtils::saveUserInfoAsync(record.id(), record.toJsonString());
}

ptc::userinfo ChatStore::loadCachedUserInfo(int accountId) {
    ptc::userinfo record;
    const std::string text = accountId > 0 ? DBUtils::getInstance()->getUserInfo(accountId) : std::string();
    if (!text.empty() && !record.parse(text)) record = ptc::userinfo();
    return record;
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
