// Placeholder: the voice chat settings dialog.
#include "ingame/GameVoiceSettingDialog.h"

#include <new>

GameVoiceSettingDialog* GameVoiceSettingDialog::create() {
    auto* dialog = new (std::nothrow) GameVoiceSettingDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
