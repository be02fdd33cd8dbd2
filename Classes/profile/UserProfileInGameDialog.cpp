// Placeholder: a player's card over a running game.
#include "profile/UserProfileInGameDialog.h"

#include <new>

UserProfileInGameDialog* UserProfileInGameDialog::create(ptc::userinfo user) {
    auto* dialog = new (std::nothrow) UserProfileInGameDialog(std::move(user));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
