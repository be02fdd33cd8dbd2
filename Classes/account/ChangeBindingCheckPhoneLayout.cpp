#include "account/ChangeBindingCheckPhoneLayout.h"

#include <new>

const ChangeBindingCheckLayout::Member ChangeBindingCheckPhoneLayout::kMember{
    {"changebindingcheckphone", "changebindingcheckphone_timer_resendtick", 180, 5,
     VerifyCodeResend::BoundAccount::Phone},
    "changebinding_changebindingcheckphonelayout_",
    "changebinding_changebindingcheckphonelayout_inputemail",
    true};

ChangeBindingCheckPhoneLayout* ChangeBindingCheckPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingCheckPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
