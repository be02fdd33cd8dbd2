// The change-binding page's first step for an account with nothing to prove
// itself with that binds a e-mail address.
#pragma once

#include "account/ChangeBindingInputLayout.h"

class ChangeBindingInputEmailLayout : public ChangeBindingInputLayout {
public:
    static const Member kMember;

    static ChangeBindingInputEmailLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingInputEmailLayout() : ChangeBindingInputLayout(kMember) {}
};
