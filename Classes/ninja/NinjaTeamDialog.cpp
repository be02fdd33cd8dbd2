// Placeholder: the dialog of the user's ninja teams.
#include "ninja/NinjaTeamDialog.h"

#include <new>

NinjaTeamDialog* NinjaTeamDialog::create(cocos2d::Node* owner, ptc::ninja_playground_entity* playground,
                                         ptc::game_entity game, int mode) {
    auto* dialog = new (std::nothrow) NinjaTeamDialog(owner, playground, std::move(game), mode);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
