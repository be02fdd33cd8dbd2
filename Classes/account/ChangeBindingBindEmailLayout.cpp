#include "account/ChangeBindingBindEmailLayout.h"

#include <new>

const ChangeBindingBindLayout::Member ChangeBindingBindEmailLayout::kMember{
    "changebinding_changebindingbindemaillayout_", false, 12, 53};

ChangeBindingBindEmailLayout* ChangeBindingBindEmailLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingBindEmailLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
