#include "account/ChangeBindingCheckEmailLayout.h"

#include <new>

const ChangeBindingCheckLayout::Member ChangeBindingCheckEmailLayout::kMember{
    {"changebindingcheckemail", "changebindingcheckemail_timer_resendtick", 180, 5,
     VerifyCodeResend::BoundAccount::Email},
    "changebinding_changebindingcheckemaillayout_",
    "changebinding_ChangeBindingCheckEmailLayout_inputemail",
    false};

ChangeBindingCheckEmailLayout* ChangeBindingCheckEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingCheckEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
