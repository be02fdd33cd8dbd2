// Placeholder: the cheat item menu.
#include "ingame/GameHackMagicDialog.h"

#include <new>

GameHackMagicDialog* GameHackMagicDialog::create(GameSceneParam* param) {
    auto* dialog = new (std::nothrow) GameHackMagicDialog(param);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
