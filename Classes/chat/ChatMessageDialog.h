// Placeholder: the chat dialog; here only the user-record cache that the
// sign-in fills, until the chat pages build the dialog.
#pragma once

#include "api/records/account.h"

class ChatMessageDialog {
public:
    // A record with an id above 0 is written into the local database's user
    // cache as JSON on the delayed-task worker.
    static void cacheUserInfo(const ptc::userinfo& record);
};
