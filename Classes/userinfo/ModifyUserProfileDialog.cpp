// Placeholder: the modify-profile menu.
#include "userinfo/ModifyUserProfileDialog.h"

#include <new>

ModifyUserProfileDialog* ModifyUserProfileDialog::create() {
    auto* dialog = new (std::nothrow) ModifyUserProfileDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
