// Placeholder: the in-game player information dialog.
#include "ingame/GameUserInfoDialog.h"

#include <new>

GameUserInfoDialog* GameUserInfoDialog::create(GameSceneParam* param, int accountId, bool asMaster) {
    auto* dialog = new (std::nothrow) GameUserInfoDialog(param, accountId, asMaster);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
