// Placeholder: the profile skin dialog.
#include "profile/SkinDialog.h"

#include <new>

SkinDialog* SkinDialog::create(const ptc::GetUserSkin::response& /*skins*/, std::string currentSkinId) {
    auto* dialog = new (std::nothrow) SkinDialog(std::move(currentSkinId));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
