#include "chat/ChatPages.h"

#include "chat/ChatMessageDialog.h"
#include "chat/MessageListScene.h"
#include "chat/MyFriendChatScene.h"
#include "chat/VoiceFileService.h"
#include "profile/ProfileHooks.h"
#include "ui/PageRegistry.h"
#include "ui/ZervaScene.h"

void registerChatPages() {
    // 26: the message list.
    registerPage(26, [](const PageParams&) { return MessageListScene::create(); });
    // 52: the friends page at a social type.
    registerPage(52, [](const PageParams& p) { return MyFriendChatScene::create(p.params.social_type()); });
    // The base scene's RB shortcut and the pending chat of a web page.
    ZervaScene::hooks().showChatDialog = [](cocos2d::Node* parent) {
        if (ChatMessageDialog* chat = ChatMessageDialog::create(parent)) chat->show();
    };
    // A profile's conversation with its player.
    profileHooks().showChat = [](const ptc::userinfo& player) {
        if (ChatMessageDialog* chat = ChatMessageDialog::create(nullptr, player)) chat->show();
    };
    // Voice messages travel through the voice file service of the settings.
    VoiceFileService::installFromSettings();
}
