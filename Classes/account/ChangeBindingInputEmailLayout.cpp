/*
 * Supplies the row that makes the shared input step ask for an e-mail address.
 */
#include "account/ChangeBindingInputEmailLayout.h"

#include <new>

#include "core/CreateNode.h"

// The 2 selects the e-mail input and format test, and leaves out the country selector.
const ChangeBindingInputLayout::Member ChangeBindingInputEmailLayout::kMember{
    "changebindinginputemail", 2, "changebinding_changebindinginputemaillayout_emailtip",
    "changebinding_changebindinginputemaillayout_emailplaceholder", "changebinding_changebindinginputemaillayout_inputemail"};

ChangeBindingInputEmailLayout* ChangeBindingInputEmailLayout::create() {
    return createNode<ChangeBindingInputEmailLayout>();
}
