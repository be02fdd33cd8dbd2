// A forgotten password reset by a code sent to the bound phone.
#pragma once

#include "account/ChangePasswordForgetPasswordCheckCodeLayout.h"

class ChangePasswordForgetPasswordCheckPhoneLayout : public ChangePasswordForgetPasswordCheckCodeLayout {
public:
    static const Member kMember;
    static ChangePasswordForgetPasswordCheckPhoneLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangePasswordForgetPasswordCheckPhoneLayout() : ChangePasswordForgetPasswordCheckCodeLayout(kMember) {}
};
