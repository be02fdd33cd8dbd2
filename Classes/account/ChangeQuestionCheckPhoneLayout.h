// The change-question page's first step for a code sent to the bound phone number.
#pragma once

#include "account/ChangeQuestionCheckLayout.h"

class ChangeQuestionCheckPhoneLayout : public ChangeQuestionCheckLayout {
public:
    static const Member kMember;

    static ChangeQuestionCheckPhoneLayout* create();

private:
    friend struct CreateNodeAccess;
    ChangeQuestionCheckPhoneLayout() : ChangeQuestionCheckLayout(kMember) {}
};
