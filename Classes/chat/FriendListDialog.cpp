// Placeholder: the friend picker of a gift.
#include "chat/FriendListDialog.h"

#include <new>

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                           bool singleItem) {
    auto* dialog = new (std::nothrow) FriendListDialog(parent, std::move(chargepoints), singleItem);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
