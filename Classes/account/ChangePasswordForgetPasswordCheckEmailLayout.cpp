// Placeholder: the reset of a forgotten password by a e-mail address code.
#include "account/ChangePasswordForgetPasswordCheckEmailLayout.h"

#include <new>

#include "account/SecurityParts.h"
#include "ui/TextInput.h"

ChangePasswordForgetPasswordCheckEmailLayout* ChangePasswordForgetPasswordCheckEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangePasswordForgetPasswordCheckEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}

bool ChangePasswordForgetPasswordCheckEmailLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    codeInput = security_parts::addInput(this, cocos2d::Size(400, security_parts::kInputHeight),
                                         security_parts::kDigitsInput, "", cocos2d::Vec2(560, 700));
    return codeInput != nullptr;
}
