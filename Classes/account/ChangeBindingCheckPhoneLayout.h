// The change-binding page's first step for a user who proves himself by a
// code sent to the bound phone number.
#pragma once

#include "account/ChangeBindingCheckLayout.h"

class ChangeBindingCheckPhoneLayout : public ChangeBindingCheckLayout {
public:
    static const Member kMember;

    static ChangeBindingCheckPhoneLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeBindingCheckPhoneLayout() : ChangeBindingCheckLayout(kMember) {}
};
