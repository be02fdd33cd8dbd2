/*
 * Supplies the row of values that turns the shared check step into the one for the bound phone
 * number.
 */
#include "account/ChangeBindingCheckPhoneLayout.h"

#include <new>

#include "core/CreateNode.h"

// The closing true has the new account tested with its spaces taken out.
const ChangeBindingCheckLayout::Member ChangeBindingCheckPhoneLayout::kMember{
    {"changebindingcheckphone", "changebindingcheckphone_timer_resendtick", 180, 5,
     VerifyCodeResend::BoundAccount::Phone},
    "changebinding_changebindingcheckphonelayout_",
    "changebinding_changebindingcheckphonelayout_inputemail",
    true};

ChangeBindingCheckPhoneLayout* ChangeBindingCheckPhoneLayout::create() {
    return createNode<ChangeBindingCheckPhoneLayout>();
}
