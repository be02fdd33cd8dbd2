// Placeholder: the hidden debug menu; an empty dialog that closes on B or Escape.
#include "settings/HideMenuDialog.h"

#include <new>

HideMenuDialog* HideMenuDialog::create(cocos2d::Node* parent) {
    auto* dialog = new (std::nothrow) HideMenuDialog(parent);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
