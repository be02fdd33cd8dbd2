#include "chat/ChatPages.h"

#include "chat/MessageListScene.h"
#include "ui/PageRegistry.h"

void registerChatPages() {
    // 26: the message list.
    registerPage(26, [](const PageParams&) { return MessageListScene::create(); });
}
