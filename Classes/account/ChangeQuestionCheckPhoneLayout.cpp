#include "account/ChangeQuestionCheckPhoneLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangeQuestionCheckLayout::Member ChangeQuestionCheckPhoneLayout::kMember{
    {"changequestioncheckphone", "changequestioncheckphone_timer_resendtick", 120, 5,
     VerifyCodeResend::BoundAccount::Phone},
    "changequestion_changequestioncheckphone_"};

ChangeQuestionCheckPhoneLayout* ChangeQuestionCheckPhoneLayout::create() {
    return createNode<ChangeQuestionCheckPhoneLayout>();
}
