#include "account/ChangeQuestionCheckPhoneLayout.h"

#include <new>

const ChangeQuestionCheckLayout::Member ChangeQuestionCheckPhoneLayout::kMember{
    {"changequestioncheckphone", "changequestioncheckphone_timer_resendtick", 120, 5,
     VerifyCodeResend::BoundAccount::Phone},
    "changequestion_changequestioncheckphone_"};

ChangeQuestionCheckPhoneLayout* ChangeQuestionCheckPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangeQuestionCheckPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
