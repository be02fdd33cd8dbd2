/*
 * Gives the shared bind step its e-mail row: its text keys, and actions 12 on entering and 53 on
 * success.
 */
#include "account/ChangeBindingBindEmailLayout.h"

#include <new>

#include "core/CreateNode.h"

const ChangeBindingBindLayout::Member ChangeBindingBindEmailLayout::kMember{
    "changebinding_changebindingbindemaillayout_", false, 12, 53};

ChangeBindingBindEmailLayout* ChangeBindingBindEmailLayout::create() {
    return createNode<ChangeBindingBindEmailLayout>();
}
