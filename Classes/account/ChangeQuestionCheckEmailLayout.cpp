#include "account/ChangeQuestionCheckEmailLayout.h"

#include <new>

const ChangeQuestionCheckLayout::Member ChangeQuestionCheckEmailLayout::kMember{
    {"changequestioncheckemail", "changequestioncheckemail_timer_resendtick", 120, 5,
     VerifyCodeResend::BoundAccount::Email},
    "changequestion_changequestioncheckemail_"};

ChangeQuestionCheckEmailLayout* ChangeQuestionCheckEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangeQuestionCheckEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
