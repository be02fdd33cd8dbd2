// The change-binding page's first step for a user who proves himself by a
// code sent to the bound e-mail address.
#pragma once

#include "account/ChangeBindingCheckLayout.h"

class ChangeBindingCheckEmailLayout : public ChangeBindingCheckLayout {
public:
    static const Member kMember;

    static ChangeBindingCheckEmailLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingCheckEmailLayout() : ChangeBindingCheckLayout(kMember) {}
};
