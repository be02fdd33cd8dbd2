// Placeholder: the game audio settings dialog.
#include "ingame/GameAudioSettingDialog.h"

#include <new>

GameAudioSettingDialog* GameAudioSettingDialog::create() {
    auto* dialog = new (std::nothrow) GameAudioSettingDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
