// Placeholder: the reset of a forgotten password by a phone code.
#include "account/ChangePasswordForgetPasswordCheckPhoneLayout.h"

#include <new>

#include "account/SecurityParts.h"
#include "ui/TextInput.h"

ChangePasswordForgetPasswordCheckPhoneLayout* ChangePasswordForgetPasswordCheckPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangePasswordForgetPasswordCheckPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}

bool ChangePasswordForgetPasswordCheckPhoneLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    codeInput = security_parts::addInput(this, cocos2d::Size(400, security_parts::kInputHeight),
                                         security_parts::kDigitsInput, "", cocos2d::Vec2(560, 700));
    return codeInput != nullptr;
}
