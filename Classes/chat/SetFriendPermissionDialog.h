// Placeholder: the friend privacy dialog; an empty dialog until its issue
// builds it.
#pragma once

#include <string>

#include "ui/Dialog.h"

class SetFriendPermissionDialog : public Dialog {
public:
    // The title chooses the setting: the localized "adv_push_set_dialog_title"
    // edits who may send messages, any other who may see the profile page.
    static SetFriendPermissionDialog* create(std::string title);

private:
    SetFriendPermissionDialog() : Dialog(nullptr) {}
};
