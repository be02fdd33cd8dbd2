// Placeholder: the players who played a game last.
#include "detail/GameDetailLastPlayDialog.h"

#include <new>

GameDetailLastPlayDialog* GameDetailLastPlayDialog::create(int gameId) {
    auto* dialog = new (std::nothrow) GameDetailLastPlayDialog(gameId);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool GameDetailLastPlayDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(1005, 0);
    return true;
}
