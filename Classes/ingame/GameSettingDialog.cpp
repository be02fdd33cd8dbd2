// Placeholder: the game settings dialog.
#include "ingame/GameSettingDialog.h"

#include <new>

GameSettingDialog* GameSettingDialog::create() {
    auto* dialog = new (std::nothrow) GameSettingDialog();
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
