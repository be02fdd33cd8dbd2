#include "account/ChangeBindingBindPhoneLayout.h"

#include <new>

const ChangeBindingBindLayout::Member ChangeBindingBindPhoneLayout::kMember{
    "changebinding_changebindingbindphonelayout_", true, 11, 52};

ChangeBindingBindPhoneLayout* ChangeBindingBindPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingBindPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
