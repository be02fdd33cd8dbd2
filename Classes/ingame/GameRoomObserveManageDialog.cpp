// Placeholder: the room information dialog for a room game's spectators.
#include "ingame/GameRoomObserveManageDialog.h"

#include <new>

GameRoomObserveManageDialog* GameRoomObserveManageDialog::create(GameSceneParam* param) {
    auto* dialog = new (std::nothrow) GameRoomObserveManageDialog(param);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
