// Placeholder: the modify-profile menu (avatar, nickname, title, skin, background, motto, contact way, gender and birthday, address); an empty dialog until the profile dialogs are built.
#pragma once

#include "ui/Dialog.h"

class ModifyUserProfileDialog : public Dialog {
public:
    static ModifyUserProfileDialog* create();

private:
    ModifyUserProfileDialog() : Dialog(nullptr) {}
};
