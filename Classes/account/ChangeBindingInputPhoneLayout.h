// The change-binding page's first step for an account with nothing to prove
// itself with that binds a phone number.
#pragma once

#include "account/ChangeBindingInputLayout.h"

class ChangeBindingInputPhoneLayout : public ChangeBindingInputLayout {
public:
    static const Member kMember;

    static ChangeBindingInputPhoneLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingInputPhoneLayout() : ChangeBindingInputLayout(kMember) {}
};
