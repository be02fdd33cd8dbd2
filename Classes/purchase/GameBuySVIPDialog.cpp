// Placeholder: the SVIP purchase dialog; an empty dialog that closes on B or Escape.
#include "purchase/GameBuySVIPDialog.h"

#include <new>

GameBuySVIPDialog* GameBuySVIPDialog::create(cocos2d::Node* parent, bool fromWatch) {
    auto* dialog = new (std::nothrow) GameBuySVIPDialog(parent, fromWatch);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
