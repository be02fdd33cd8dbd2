// Placeholder: the arcade start choice, two buttons under the question.
#include "detail/ArcadeGameDialog.h"

#include <new>

#include "core/Utils.h"

ArcadeGameDialog* ArcadeGameDialog::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) ArcadeGameDialog(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ArcadeGameDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(Utils::getString("select_startarcade_mode_tips"));
    singleButton = addButton(Utils::getString("arcade_single_tips"), nullptr, true);
    multiButton = addButton(Utils::getString("arcade_mulit_tips"), nullptr, false);
    return true;
}
