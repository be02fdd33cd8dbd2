// Placeholder: the room management dialog.
#include "ingame/GameRoomManageDialog.h"

#include <new>

GameRoomManageDialog* GameRoomManageDialog::create(GameSceneParam* param, bool canEdit, cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) GameRoomManageDialog(param, canEdit, parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
