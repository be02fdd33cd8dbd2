// Placeholder: the game settings dialog; an empty dialog until
// its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSettingDialog : public Dialog {
public:
    static GameSettingDialog* create();

private:
    GameSettingDialog() : Dialog(nullptr) {}
};
