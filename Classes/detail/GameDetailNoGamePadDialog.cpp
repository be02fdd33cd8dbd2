// Placeholder: the tip for keyboard users without a gamepad.
#include "detail/GameDetailNoGamePadDialog.h"

#include <new>

GameDetailNoGamePadDialog* GameDetailNoGamePadDialog::create(cocos2d::Node* parent, std::string picture,
                                                             std::function<void()> onStartAnyway) {
    auto* dialog = new (std::nothrow) GameDetailNoGamePadDialog(parent, std::move(picture), std::move(onStartAnyway));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool GameDetailNoGamePadDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    return true;
}

void GameDetailNoGamePadDialog::startAnyway() {
    retain();
    if (onStartAnyway) onStartAnyway();
    dismiss();
    release();
}
