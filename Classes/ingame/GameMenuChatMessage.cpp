/*
 * Opens the chat and shows the unread total on a red dot. The dot is filled once at init and again
 * on each conversation-list event; refreshUnread takes the sum from unreadTotal and the caption
 * from dotText.
 */
#include "ingame/GameMenuChatMessage.h"

#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/Utils.h"
#include "ingame/ObserveMenu.h"
#include "ui/UIButton.h"

GameMenuChatMessage* GameMenuChatMessage::create() { return createNode<GameMenuChatMessage>(); }

bool GameMenuChatMessage::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_chat_message");
    dot = cocos2d::ui::Button::create("redpoint_number_img.png", "", "", TextureResType::PLIST);
    dot->setScale9Enabled(true);
    dot->setFocusEnabled(false);
    dot->setTouchEnabled(false);
    dot->setAnchorPoint(cocos2d::Vec2(1, 0.5f));
    dot->setPosition(cocos2d::Vec2(610, 38));
    dot->setTitleFontSize(kDotFontSize);
    dot->setVisible(false);
    addChild(dot);
    // Bound to this node, the listener is removed together with it, so the captured pointer stays
    // valid.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_chat_converstation_list",
                                             [this](cocos2d::EventCustom*) { refreshUnread(); }),
        this);
    addGamepadShortcut(kButtonRightShoulder, [this] { return ObserveMenu::allowsShortcutOf(this); });
    refreshUnread();
    return true;
}

bool GameMenuChatMessage::activate() {
    sendSceneCommand("GAMESCENE_STARNARD_OPEN_CHATMESSAGE_DIALOG");
    return true;
}

int64_t GameMenuChatMessage::unreadTotal() {
    int64_t total = 0;
    for (const auto& partner : ChatStore::get().partners) {
        if (partner.has_unreadnum() && partner.unreadnum() > 0) total += partner.unreadnum();
    }
    return total;
}

std::string GameMenuChatMessage::dotText(int64_t total) {
    // 99 shows as a number and 100 as dots; testing the limit before narrowing keeps a huge total
    // from overflowing the int.
    return total > 99 ? "..." : Utils::format("%d", static_cast<int>(total));
}

void GameMenuChatMessage::refreshUnread() {
    const int64_t total = unreadTotal();
    dot->setVisible(total > 0);
    // A hidden dot keeps its old caption and size until the next positive total.
    if (total <= 0) return;
    const std::string title = dotText(total);
    dot->setTitleText(title);
    // Without this the button keeps its texture's size; a caption 20 wide gives a dot 47.5 wide.
    dot->ignoreContentAdaptWithSize(false);
    dot->setContentSize(cocos2d::Size(Utils::getTextWidth(title, kDotFontSize) + 27.5f, 39));
}
