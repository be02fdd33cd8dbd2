#include "account/ChangePasswordForgetPasswordCheckPhoneLayout.h"

#include <new>

const ChangePasswordForgetPasswordCheckCodeLayout::Member ChangePasswordForgetPasswordCheckPhoneLayout::kMember{
    {"changepasswordforgetpasswordcheckphone", "changepasswordforgetpasswordcheckphone_event_resendtick", 120, 3, VerifyCodeResend::BoundAccount::Phone},
    "changepassword_changepasswordforgetpasswordcheckphonelayout_", "changepassword_error_newpasswordtypewrong", 1190};

ChangePasswordForgetPasswordCheckPhoneLayout* ChangePasswordForgetPasswordCheckPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangePasswordForgetPasswordCheckPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
