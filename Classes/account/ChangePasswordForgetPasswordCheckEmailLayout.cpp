#include "account/ChangePasswordForgetPasswordCheckEmailLayout.h"

#include <new>

const ChangePasswordForgetPasswordCheckCodeLayout::Member ChangePasswordForgetPasswordCheckEmailLayout::kMember{
    {"changepasswordforgetpasswordcheckemail", "changepasswordforgetpasswordcheckemail_event_resendtick", 120, 3, VerifyCodeResend::BoundAccount::Email},
    "changepassword_changepasswordforgetpasswordcheckemaillayout_", "changepassword_changepasswordchangepasswordlayout_error_newpasswordtypewrong", 1160};

ChangePasswordForgetPasswordCheckEmailLayout* ChangePasswordForgetPasswordCheckEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangePasswordForgetPasswordCheckEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
