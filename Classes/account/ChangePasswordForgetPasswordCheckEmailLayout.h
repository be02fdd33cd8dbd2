// A forgotten password reset by a code sent to the bound e-mail address.
#pragma once

#include "account/ChangePasswordForgetPasswordCheckCodeLayout.h"

class ChangePasswordForgetPasswordCheckEmailLayout : public ChangePasswordForgetPasswordCheckCodeLayout {
public:
    static const Member kMember;
    static ChangePasswordForgetPasswordCheckEmailLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangePasswordForgetPasswordCheckEmailLayout() : ChangePasswordForgetPasswordCheckCodeLayout(kMember) {}
};
