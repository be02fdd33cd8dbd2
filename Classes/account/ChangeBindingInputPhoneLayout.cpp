#include "account/ChangeBindingInputPhoneLayout.h"

#include <new>

const ChangeBindingInputLayout::Member ChangeBindingInputPhoneLayout::kMember{
    "changebindinginputphone", 1, "changebinding_changebindinginputphonelayout_phonetip",
    "changebinding_changebindingcheckphonelayout_phoneplaceholder", "changebinding_changebindinginputphonelayout_inputphone"};

ChangeBindingInputPhoneLayout* ChangeBindingInputPhoneLayout::create() {
    auto* layout = new (std::nothrow) ChangeBindingInputPhoneLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
