// The change-question page's first step for a code sent to the bound e-mail address.
#pragma once

#include "account/ChangeQuestionCheckLayout.h"

class ChangeQuestionCheckEmailLayout : public ChangeQuestionCheckLayout {
public:
    static const Member kMember;

    static ChangeQuestionCheckEmailLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeQuestionCheckEmailLayout() : ChangeQuestionCheckLayout(kMember) {}
};
