// Placeholder: the room chat dialog.
#include "ingame/GameRoomChatDialog.h"

#include <new>

GameRoomChatDialog* GameRoomChatDialog::create(cocos2d::Node* parent, GameSceneParam* param) {
    auto* dialog = new (std::nothrow) GameRoomChatDialog(parent, param);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
