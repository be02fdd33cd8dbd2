#include "account/ChangeQuestionCheckEmailLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangeQuestionCheckLayout::Member ChangeQuestionCheckEmailLayout::kMember{
    {"changequestioncheckemail", "changequestioncheckemail_timer_resendtick", 120, 5,
     VerifyCodeResend::BoundAccount::Email},
    "changequestion_changequestioncheckemail_"};

ChangeQuestionCheckEmailLayout* ChangeQuestionCheckEmailLayout::create() {
    return createNode<ChangeQuestionCheckEmailLayout>();
}
