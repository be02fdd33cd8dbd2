// Placeholder: the voice chat settings dialog; an empty dialog until
// its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameVoiceSettingDialog : public Dialog {
public:
    static GameVoiceSettingDialog* create();

private:
    GameVoiceSettingDialog() : Dialog(nullptr) {}
};
