// The change-binding page's last step when a phone number is being bound.
#pragma once

#include "account/ChangeBindingBindLayout.h"

class ChangeBindingBindPhoneLayout : public ChangeBindingBindLayout {
public:
    static const Member kMember;

    static ChangeBindingBindPhoneLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingBindPhoneLayout() : ChangeBindingBindLayout(kMember) {}
};
