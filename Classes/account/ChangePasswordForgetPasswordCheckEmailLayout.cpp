#include "account/ChangePasswordForgetPasswordCheckEmailLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangePasswordForgetPasswordCheckCodeLayout::Member ChangePasswordForgetPasswordCheckEmailLayout::kMember{
    {"changepasswordforgetpasswordcheckemail", "changepasswordforgetpasswordcheckemail_event_resendtick", 120, 3, VerifyCodeResend::BoundAccount::Email},
    "changepassword_changepasswordforgetpasswordcheckemaillayout_", "changepassword_changepasswordchangepasswordlayout_error_newpasswordtypewrong", 1160};

ChangePasswordForgetPasswordCheckEmailLayout* ChangePasswordForgetPasswordCheckEmailLayout::create() {
    return createNode<ChangePasswordForgetPasswordCheckEmailLayout>();
}
