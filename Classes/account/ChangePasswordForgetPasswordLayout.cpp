// Placeholder: the reset step of a forgotten password.
#include "account/ChangePasswordForgetPasswordLayout.h"

#include <new>

ChangePasswordForgetPasswordLayout* ChangePasswordForgetPasswordLayout::create() {
    auto* layout = new (std::nothrow) ChangePasswordForgetPasswordLayout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}
