// Placeholder: the guest-account tips dialog.
#include "account/VisitorRegisterTipsDialog.h"

#include <new>

VisitorRegisterTipsDialog* VisitorRegisterTipsDialog::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) VisitorRegisterTipsDialog(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
