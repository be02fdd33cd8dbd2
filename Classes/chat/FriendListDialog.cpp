// Placeholder: the friend picker of a gift or of a room invitation.
#include "chat/FriendListDialog.h"

#include <new>

namespace {

FriendListDialog* made(FriendListDialog* dialog) {
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

} // namespace

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> chargepoints,
                                           bool singleItem) {
    return made(new (std::nothrow) FriendListDialog(parent, std::move(chargepoints), singleItem));
}

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, bool invite, ptc::chat_message_entity message) {
    return made(new (std::nothrow) FriendListDialog(parent, invite, std::move(message)));
}

FriendListDialog* FriendListDialog::create(cocos2d::Node* parent, std::vector<ptc::chargepoint_entity> svipList,
                                           std::vector<ptc::chargepoint_entity> vipList) {
    return made(new (std::nothrow) FriendListDialog(parent, std::move(svipList), std::move(vipList)));
}
