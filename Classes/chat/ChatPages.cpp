#include "chat/ChatPages.h"

#include "chat/ChatMessageDialog.h"
#include "chat/MessageListScene.h"
#include "ui/PageRegistry.h"
#include "ui/ZervaScene.h"

void registerChatPages() {
    // 26: the message list.
    registerPage(26, [](const PageParams&) { return MessageListScene::create(); });
    // The base scene's RB shortcut and the pending chat of a web page.
    ZervaScene::hooks().showChatDialog = [](cocos2d::Node* parent) {
        if (ChatMessageDialog* chat = ChatMessageDialog::create(parent)) chat->show();
    };
}
