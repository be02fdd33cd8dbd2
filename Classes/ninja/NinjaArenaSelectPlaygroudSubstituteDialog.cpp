// Placeholder: the arena's playground and substitute of the user's setting.
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"

#include <new>

NinjaArenaSelectPlaygroudSubstituteDialog* NinjaArenaSelectPlaygroudSubstituteDialog::create(
    cocos2d::Node* parent, std::vector<ptc::ninja_bg_entity>* backgrounds,
    std::vector<ptc::ninja_sub_entity>* substitutes, ptc::ninja_playground_entity* setting) {
    auto* dialog = new (std::nothrow) NinjaArenaSelectPlaygroudSubstituteDialog(parent, backgrounds, substitutes, setting);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
