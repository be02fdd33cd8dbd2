// The change-binding page's last step when a e-mail address is being bound.
#pragma once

#include "account/ChangeBindingBindLayout.h"

class ChangeBindingBindEmailLayout : public ChangeBindingBindLayout {
public:
    static const Member kMember;

    static ChangeBindingBindEmailLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingBindEmailLayout() : ChangeBindingBindLayout(kMember) {}
};
