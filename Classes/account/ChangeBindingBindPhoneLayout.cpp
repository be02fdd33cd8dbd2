/*
 * Gives the shared bind step its phone row: its text keys, and actions 11 on entering and 52 on
 * success.
 */
#include "account/ChangeBindingBindPhoneLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangeBindingBindLayout::Member ChangeBindingBindPhoneLayout::kMember{
    "changebinding_changebindingbindphonelayout_", true, 11, 52};

ChangeBindingBindPhoneLayout* ChangeBindingBindPhoneLayout::create() {
    return createNode<ChangeBindingBindPhoneLayout>();
}
