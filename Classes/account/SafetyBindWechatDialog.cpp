// Placeholder: the WeChat binding dialog.
#include "account/SafetyBindWechatDialog.h"

#include <new>

SafetyBindWechatDialog* SafetyBindWechatDialog::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) SafetyBindWechatDialog(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
