// Placeholder: the chat dialog's user-record cache.
#include "chat/ChatMessageDialog.h"

#include "core/DBUtils.h"

void ChatMessageDialog::cacheUserInfo(const ptc::userinfo& record) {
    if (record.id() > 0) {
        DBUtils::saveUserInfoAsync(record.id(), record.toJsonString());
    }
}
