#pragma once

#include <cstdint>
#include <string>

#include "core/CreateNode.h"
#include "ingame/GameMenuItem.h"

namespace cocos2d::ui {
class Button;
}

// Opens the chat; a red dot counts the unread messages. RB opens it too.
class GameMenuChatMessage : public GameMenuItem {
public:
    static GameMenuChatMessage* create();
    bool init() override;
    bool activate() override;
    // The unread total of the chat partners; "..." above 99.
    static int64_t unreadTotal();
    static std::string dotText(int64_t total);

private:
    friend class GameMenuItem;
    friend struct ::CreateNodeAccess;
    GameMenuChatMessage() {}
    static constexpr int kButtonRightShoulder = 1016;
    static constexpr int kDotFontSize = 26;
    void refreshUnread();
    cocos2d::ui::Button* dot = nullptr;
};
