#include "account/ChangePasswordForgetPasswordCheckPhoneLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangePasswordForgetPasswordCheckCodeLayout::Member ChangePasswordForgetPasswordCheckPhoneLayout::kMember{
    {"changepasswordforgetpasswordcheckphone", "changepasswordforgetpasswordcheckphone_event_resendtick", 120, 3, VerifyCodeResend::BoundAccount::Phone},
    "changepassword_changepasswordforgetpasswordcheckphonelayout_", "changepassword_error_newpasswordtypewrong", 1190};

ChangePasswordForgetPasswordCheckPhoneLayout* ChangePasswordForgetPasswordCheckPhoneLayout::create() {
    return createNode<ChangePasswordForgetPasswordCheckPhoneLayout>();
}
