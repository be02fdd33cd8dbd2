#include "account/ChangeBindingInputEmailLayout.h"

#include <new>

const ChangeBindingInputLayout::Member ChangeBindingInputEmailLayout::kMember{
    "changebindinginputemail", 2, "changebinding_changebindinginputemaillayout_emailtip",
    "changebinding_changebindinginputemaillayout_emailplaceholder", "changebinding_changebindinginputemaillayout_inputemail"};

ChangeBindingInputEmailLayout* ChangeBindingInputEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingInputEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
