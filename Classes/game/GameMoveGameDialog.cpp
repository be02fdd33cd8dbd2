// Placeholder: the offer to move the running game to another device.
#include "game/GameMoveGameDialog.h"

#include <new>

GameMoveGameDialog* GameMoveGameDialog::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) GameMoveGameDialog(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
