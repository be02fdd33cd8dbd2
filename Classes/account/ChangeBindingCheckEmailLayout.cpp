/*
 * Gives the shared check step its e-mail row. The closing false keeps spaces in the new account
 * during the format check; they go only when the request is built.
 */
#include "account/ChangeBindingCheckEmailLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangeBindingCheckLayout::Member ChangeBindingCheckEmailLayout::kMember{
    {"changebindingcheckemail", "changebindingcheckemail_timer_resendtick", 180, 5,
     VerifyCodeResend::BoundAccount::Email},
    "changebinding_changebindingcheckemaillayout_",
    "changebinding_ChangeBindingCheckEmailLayout_inputemail",
    false};

ChangeBindingCheckEmailLayout* ChangeBindingCheckEmailLayout::create() {
    return createNode<ChangeBindingCheckEmailLayout>();
}
