// Placeholder: the game audio settings dialog; an empty dialog until
// its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameAudioSettingDialog : public Dialog {
public:
    static GameAudioSettingDialog* create();

private:
    GameAudioSettingDialog() : Dialog(nullptr) {}
};
