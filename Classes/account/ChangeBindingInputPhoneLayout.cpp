/*
 * Supplies the row that makes the shared input step ask for a phone number.
 */
#include "account/ChangeBindingInputPhoneLayout.h"

#include <new>

#include "core/CreateNode.h"

// The placeholder uses a text key of the phone check step, so a change to that text shows here
// too.
const ChangeBindingInputLayout::Member ChangeBindingInputPhoneLayout::kMember{
    "changebindinginputphone", 1, "changebinding_changebindinginputphonelayout_phonetip",
    "changebinding_changebindingcheckphonelayout_phoneplaceholder", "changebinding_changebindinginputphonelayout_inputphone"};

ChangeBindingInputPhoneLayout* ChangeBindingInputPhoneLayout::create() {
    return createNode<ChangeBindingInputPhoneLayout>();
}
