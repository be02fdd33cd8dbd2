// Placeholder: the VIP purchase dialog; an empty dialog that closes on B or Escape.
#include "purchase/BuyVipDialog.h"

#include <new>

BuyVipDialog* BuyVipDialog::create(cocos2d::Node* parent, bool first, bool second) {
    auto* dialog = new (std::nothrow) BuyVipDialog(parent, first, second);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
