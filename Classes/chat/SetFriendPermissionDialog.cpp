// Placeholder: the friend privacy dialog.
#include "chat/SetFriendPermissionDialog.h"

#include <new>

SetFriendPermissionDialog* SetFriendPermissionDialog::create(std::string) {
    auto* dialog = new (std::nothrow) SetFriendPermissionDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
